/*
 * Builds the 3 vs 3 parts under a battle root, loads and removes their map, and runs the join and
 * stop steps. The root's members are the shared state: each builder tests its member first and
 * fills it last. AddTeamBattle3vs3 has to come before LoadTeamBattle3vs3Map, because the team
 * manager is what remembers the map. Without a manager the loader still builds a map, but a second
 * load builds another and the unload finds none. The join and stop steps reach the same parts
 * through the context.
 */
#include "game/battle/world/TeamBattleScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/Map_TeamBattle3vs3.h"
#include "game/battle/world/TeamBattleClock.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/battle/world/TeamResults.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/match/TeamBattleManager.h"

namespace {

using eng::GameObject;

GameObject* child(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  if (!active) g->SetActive(false);
  return g;
}

TextLabel* label(GameObject* parent, const std::string& name, const std::string& text) {
  auto* l = child(parent, name)->AddComponent<TextLabel>();
  l->setText(text);
  return l;
}

}  // namespace

// Each part has its own guard, so a root that holds some of the parts gets just the missing ones.
// The context goes to parts made in this call; a later call with another context leaves the
// existing ones on the first. The search for the victory panel stands outside the guards, so a
// repeated call can still link a panel that was built later.
void AddTeamBattle3vs3(GamePlay& root, TeamBattleContext* context) {
  GameObject* rootObj = root.gameObject();
  if (!root.teamBattleManager) {
    auto* manager = child(rootObj, "TeamBattleManager")->AddComponent<TeamBattleManager>();
    manager->context = context;
    root.teamBattleManager = manager;
  }
  // The displays hang under the 2D transform when the root has one, otherwise directly under the
  // root, where the manager always goes.
  GameObject* overlay = root.Transform_2D ? root.Transform_2D.get() : rootObj;
  if (!root.crownUI) {
    GameObject* obj = child(overlay, "CrownUI");
    auto* crowns = obj->AddComponent<CrownUI>();
    crowns->context = context;
    crowns->TeamBattle_Action_Start = child(obj, "TeamBattle_Action_Start", false);
    crowns->TeamBattle_Action_Draw = child(obj, "TeamBattle_Action_Draw", false);
    crowns->TeamBattle_Action_Defeat = child(obj, "TeamBattle_Action_Defeat", false);
    crowns->TeamBattle_Action_Victory = child(obj, "TeamBattle_Action_Victory", false);
    crowns->Text_Crown_Red = label(obj, "Text_Crown_Red", "0");
    crowns->Text_Crown_Blue = label(obj, "Text_Crown_Blue", "0");
    crowns->Progress_Bar_Red = child(obj, "Progress_Bar_Red")->AddComponent<eng::SpriteProgressBar>();
    crowns->Progress_Bar_Blue = child(obj, "Progress_Bar_Blue")->AddComponent<eng::SpriteProgressBar>();
    crowns->Progress_Bar_Red->setValue(0);
    crowns->Progress_Bar_Blue->setValue(0);
    root.crownUI = crowns;
  }
  // The victory panel of the battle display, when it has been built.
  if (!root.crownUI->result_TeamBattle_Panel)
    root.crownUI->result_TeamBattle_Panel = rootObj->GetComponentInChildren<Result_TeamBattle_Panel>(true);
  if (!root.text_EndTime) {
    GameObject* obj = child(overlay, "Text_EndTime");
    auto* clock = obj->AddComponent<Text_EndTime>();
    clock->context = context;
    clock->endTimeText = label(obj, "EndTimeText", Text_EndTime::kZero);
    root.text_EndTime = clock;
  }
}

Map_TeamBattle3vs3* LoadTeamBattle3vs3Map(GamePlay& root, TeamBattleContext* context) {
  TeamBattleManager* manager = root.teamBattleManager.get();
  // A kept map also keeps the context it was built with; the argument is ignored then.
  if (manager && manager->map_TeamBattle3vs3) return manager->map_TeamBattle3vs3.get();
  GameObject* parent = root.MapPos ? root.MapPos.get() : root.gameObject();
  Map_TeamBattle3vs3* map = BuildTeamBattle3vs3Map(parent, context);
  if (manager) manager->map_TeamBattle3vs3 = map;
  return map;
}

void UnloadTeamBattle3vs3Map(GamePlay& root) {
  TeamBattleManager* manager = root.teamBattleManager.get();
  if (!manager || !manager->map_TeamBattle3vs3) return;
  GameObject::Destroy(manager->map_TeamBattle3vs3->gameObject());
  // Cleared after the destroy, which needs the member to find the object. If it stayed set, the
  // next load could return the removed map instead of building one.
  manager->map_TeamBattle3vs3 = nullptr;
}

void TeamBattle3vs3AfterJoin(TeamBattleContext& context) {
  TeamBattleManager* manager = context.Manager();
  if (!manager) {
    context.Warn("no team manager for the 3 vs 3 room");
    return;
  }
  manager->ScanUsers();
  manager->SetMyLevelProperty();
}

void TeamBattle3vs3Stop(TeamBattleContext& context) {
  // The spawners stop before the pooled objects are cleared, otherwise a running timer could
  // refill a point that was just emptied. Each part is looked up separately and skipped without a
  // warning when absent. The map object itself stays until UnloadTeamBattle3vs3Map.
  if (Map_TeamBattle3vs3* map = context.Map()) {
    map->GameStop();
    map->PoolingDelete();
  }
  if (TeamBattleManager* manager = context.Manager()) manager->Reset();
  if (CrownUI* crowns = context.Crowns()) crowns->Reset();
  if (Text_EndTime* clock = context.Clock()) clock->TimeStop();
}
