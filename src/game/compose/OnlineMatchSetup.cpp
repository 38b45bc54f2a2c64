/*
 * Runs the base match install, then hooks the free-for-all phase machine and the 10 vs 10 manager
 * to the room client: each gets its view id, listens to the room and answers the calls sent to its
 * scene view. The match start, the upkeep and the battle links reach the 10 vs 10 manager through
 * callbacks that test an eng::Ref first, so a call without a manager does nothing or gets a
 * neutral answer. The menu's start controls are built apart from this, on the menu root.
 */
#include "game/compose/OnlineMatchSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/InGameUI.h"
#include "game/battle/world/TeamResults.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/compose/MatchSetup.h"
#include "game/match/GameStartManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MasterClientManager_FFAMode.h"
#include "game/match/MatchNetwork.h"
#include "game/match/RoomMatchmaker.h"
#include "game/match/Team10vs10Manager.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "game/menu/StartControls.h"

bool InstallOnlineMatch() {
  GamePlay* root = GamePlay::Instance();
  return root && InstallOnlineMatch(*root);
}

bool InstallOnlineMatch(GamePlay& root) {
  // The network manager and the phase machine are dereferenced below, so the base install has to
  // succeed and leave both on the root. On a false return none of the online links are set.
  if (!InstallMatch(root) || !root.zarq_NetworkManager || !root.masterClientManager) return false;
  Zarq_NetworkManager& net = *root.zarq_NetworkManager;
  eng::Ref<GamePlay> r(&root);

  // The matchmaker and the connection.
  MatchmakerOf(net);

  // The free-for-all phase machine.
  if (MasterClientManager_FFAMode* ffa = root.masterClientManager->masterClientManager_FFAMode.get()) {
    ffa->viewId = MatchNetwork::kFFAModeView;
    ffa->Listen(net.Room());
    eng::Ref<MasterClientManager_FFAMode> f(ffa);
    net.Network().RegisterSceneView(MatchNetwork::kFFAModeView, MasterClientManager_FFAMode::Calls(),
                                    [f](const CallSenders& who, const rt::RpcCall& call, std::string* why) {
                                      // The registration can outlast the phase machine, so the
                                      // call is refused with a reason instead of reaching a dead
                                      // object.
                                      if (!f) {
                                        *why = "no phase machine";
                                        return CallRefusal::NoView;
                                      }
                                      return f->Receive(who, call, why);
                                    });
  }

  // The 10 vs 10 clock and registry.
  if (!root.team10vs10Manager) {
    // Created only when the root has none. The steps after this block run on each install and also
    // serve a manager that was already there.
    auto* m = eng::GameObject::Create("Team10vs10Manager", root.gameObject())->AddComponent<Team10vs10Manager>();
    m->result_TeamBattle_Panel = root.gameObject()->GetComponentInChildren<Result_TeamBattle_Panel>(true);
    if (root.time_Team10vs10) m->Time_Team10vs10 = root.time_Team10vs10->gameObject()->GetComponent<TextLabel>();
    root.team10vs10Manager = m;
  }
  Team10vs10Manager& team = *root.team10vs10Manager;
  team.viewId = MatchNetwork::kTeam10vs10View;
  team.Listen(net.Room());
  eng::Ref<Team10vs10Manager> t(&team);
  net.Network().RegisterSceneView(MatchNetwork::kTeam10vs10View, Team10vs10Manager::Calls(),
                                  [t](const CallSenders& who, const rt::RpcCall& call, std::string* why) {
                                    if (!t) {
                                      *why = "no 10 vs 10 manager";
                                      return CallRefusal::NoView;
                                    }
                                    return t->Receive(who, call, why);
                                  });

  if (GameStartManager* start = root.gameStartManager.get()) {
    // Start and stop are handed over as callbacks, so the match start needs no direct link to the
    // 10 vs 10 manager.
    start->team10vs10Start = [t] {
      if (t) t->CallGameStart();
    };
    start->team10vs10Stop = [t] {
      if (t) t->GameStop();
    };
  }
  // The cast drops the fraction: 59.9 left reads as 59. Without a manager the answer is 0.
  root.masterClientManager->team10vs10RemainTime = [t] { return t ? static_cast<int>(t->GetRemainTime()) : 0; };

  BattleLinks& links = Seam<BattleLinks>();
  links.whereMyTeam = [t](GameCharacter& gc) { return t ? t->WhereMyTeam(gc) : RoomTypes::Team::None; };
  links.setMyPosition = [t](GameCharacter& gc) {
    if (t) t->SetMyPostion(&gc);
  };
  links.setTeam10vs10ClockLabel = [t](TextLabel* label) {
    if (t) t->Time_Team10vs10 = label;
  };
  return true;
}

bool InstallStartControls(Main& main) {
  // gameModeUI marks the controls as built, which keeps a second call from adding another set.
  if (main.gameModeUI) return true;
  eng::GameObject* parent = main.Main_UI ? main.Main_UI.get() : main.gameObject();
  // The canvas is preferred as parent; without it the controls go straight under Main_UI, or under
  // the menu's own object when that is unset.
  if (eng::Transform* canvas = parent->transform().Find("Main_UI_Canvas")) parent = canvas->gameObject();
  BuildStartControls(main, parent);
  return main.gameModeUI != nullptr;
}
