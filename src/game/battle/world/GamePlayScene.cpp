/*
 * Builds the battle's object tree in code, switches the screen between menu and battle, and offers
 * a debug run that takes both match modes through that switch. BuildBattleRoot stores the parts it
 * creates in the fields of GamePlay, and the view functions reach them later through
 * GamePlay::Instance(), so they do nothing before the root exists. The debug run loads maps
 * through the root's MapLoadPosition, counts their points into MapPointCounts, and sends the text
 * both to the start-up trace and to the caller's callback.
 */
#include "game/battle/world/GamePlayScene.h"

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/timing/Routine.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/app/StartupTrace.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleAreas.h"
#include "game/battle/world/BattleMaps.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/GameController.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/InGameUI.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_TeamBattle10vs10.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/SceneBuild.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/menu/Main.h"

namespace {

using eng::GameObject;

using scene_build::child;
using scene_build::label;

// The three label lists are filled in step, so index i means the same row in Ranks, Names and
// Score. With five rows the rank labels read "1" to "5". The starting texts are those of an empty
// leaderboard, which means the rows are valid before the first Reset.
GamePlayRank* leaderboard(GameObject* display) {
  GameObject* obj = child(display, "GamePlayRank");
  auto* rank = obj->AddComponent<GamePlayRank>();
  for (int i = 0; i < kLeaderboardRows; ++i) {
    GameObject* row = child(obj, "Row_" + std::to_string(i));
    rank->Ranks.emplace_back(label(row, "Rank", std::to_string(i + 1)));
    rank->Names.emplace_back(label(row, "Name", GamePlayRank::kBlank));
    rank->Score.emplace_back(label(row, "Score", "0"));
  }
  GameObject* own = child(obj, "MyRow");
  rank->MyRank = label(own, "MyRank");
  rank->MyName = label(own, "MyName");
  rank->MyScore = label(own, "MyScore");
  rank->KillMessage = label(obj, "KillMessage");
  // Only the object is switched off; the label reference stays set, so the message can be shown
  // later without a lookup.
  rank->KillMessage->gameObject()->SetActive(false);
  return rank;
}

InGameMsg* messageBox(GameObject* display) {
  GameObject* obj = child(display, "InGameMsg", false);
  auto* msg = obj->AddComponent<InGameMsg>();
  msg->Text_Msg = label(obj, "Text_Msg");
  return msg;
}

// Builds the parts that both in-battle interfaces share, so Display must have every field assigned
// here or the template does not compile. Each display gets its own leaderboard, clock, counters
// and message box under its own object, which starts inactive.
template <class Display>
Display* display(GameObject* parent, const char* name) {
  GameObject* obj = child(parent, name, false);
  auto* d = obj->template AddComponent<Display>();
  d->gamePlayRank = leaderboard(obj);
  GameObject* time = child(obj, "Time_Team10vs10");
  time->AddComponent<TextLabel>();
  d->time_Team10vs10 = time->AddComponent<Time_Team10vs10>();
  d->Var_Star = label(obj, "Var_Star", "0");
  d->Var_Gold = label(obj, "Var_Gold", "0");
  d->Var_Chest = label(obj, "Var_Chest", "0");
  d->inGameMsg = messageBox(obj);
  return d;
}

// Fills only the free-for-all fields of the counts. A map without AreaMapPoints leaves `areas`
// empty, and Describe then writes no area lines.
void countInto(MapPointCounts& c, const Map_X& map) {
  c.startPoints = static_cast<int>(map.PlayerStartPoints.size());
  c.lavaAreas = static_cast<int>(map.LavaAreas.size());
  c.lavaAreaDangers = static_cast<int>(map.LavaAreaDangers.size());
  if (map.AreaMapPoints) {
    // The five sizes are stored by position, and Describe prints them by index with fixed words. A
    // change of order here has to be made there too.
    for (const auto& [key, group] : *map.AreaMapPoints)
      c.areas[key] = {static_cast<int>(group.Chests.size()), static_cast<int>(group.DestroyObjects.size()),
                      static_cast<int>(group.Healkits.size()), static_cast<int>(group.Stars.size()),
                      static_cast<int>(group.Combos.size())};
  }
  c.goldPatterns = {static_cast<int>(map.Gold_Pattern_0.size()), static_cast<int>(map.Gold_Pattern_1.size()),
                    static_cast<int>(map.Gold_Pattern_2.size())};
}

// Splits the text so that the trace gets one step per line. A closing line break adds no empty
// step: "a\nb\n" gives the two steps "a" and "b".
void traceLines(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) StartupTrace::Step(line);
}

// The parameters are taken by value because a coroutine keeps them in its frame across each wait,
// while a reference to a caller's local could end before the run does. The text collected in `all`
// lives in that same frame, which is why `note` may capture it by reference.
eng::Routine debugRun(eng::Ref<GamePlay> root, int holdFrames, std::function<void(const std::string&)> done) {
  std::string all;
  auto note = [&all](const std::string& text) {
    traceLines(text);
    all += text;
  };
  MapLoadPosition* loader = root ? root->mapLoadPosition.get() : nullptr;
  if (!loader) {
    note("battle display: no map loader\n");
    // The callback is called on this early end too, so a caller waiting for the result still gets
    // one, here the single line about the missing loader.
    if (done) done(all);
    co_return;
  }
  // The map is read only after this wait, since the load runs as a routine of its own.
  co_await eng::StartRoutine(loader, loader->MapLoad_Coroutine(MapLoadPosition::MapType::FFA),
                             MapLoadPosition::kRoutineName);
  if (loader->map_A) {
    loader->map_A->Init();
    note(CountMapPoints(*loader->map_A, MapLoadPosition::kMapFFA).Describe());
  } else {
    note("battle display: Map_A did not load\n");
  }
  EnterBattleView();
  if (root->inGameUI_TeamBattle) root->inGameUI_TeamBattle->SetDisable();
  if (root->inGameUI_FreeForAll) root->inGameUI_FreeForAll->SetEnable();
  // Looked up through the root after SetEnable, because the parts set by BuildBattleRoot stand in
  // only until a display is switched on.
  if (root->gamePlayRank) root->gamePlayRank->Reset();
  note("battle display entered: free-for-all\n");
  co_await eng::WaitFrames{holdFrames};
  if (root->inGameUI_FreeForAll) root->inGameUI_FreeForAll->SetDisable();
  // The free-for-all map is given back before the 10 vs 10 load below starts, so the second half
  // of the run begins with the loader reset.
  loader->Reset();
  LeaveBattleView();
  note("battle display left: free-for-all\n");

  co_await eng::StartRoutine(loader, loader->MapLoad_Coroutine(MapLoadPosition::MapType::Team10vs10),
                             MapLoadPosition::kRoutineName);
  // One load serves both variants; the loop selects each in turn and counts it. Type 2 is selected
  // last, so it is the variant in place when the view is entered below. A variant that is not
  // there is passed over without a line.
  for (int type : {1, 2}) {
    loader->SetMapType_Team10vs10(type);
    const auto& map = type == 1 ? loader->Map_TeamBattle10vs10_Type_A : loader->Map_TeamBattle10vs10_Type_B;
    if (map)
      note(CountMapPoints(*map, type == 1 ? MapLoadPosition::kMap10vs10_A : MapLoadPosition::kMap10vs10_B).Describe());
  }
  EnterBattleView();
  // The free-for-all display needs no switching off here, as the first half of the run has already
  // done that.
  if (root->inGameUI_TeamBattle) root->inGameUI_TeamBattle->SetEnable();
  if (root->gamePlayRank) root->gamePlayRank->Reset();
  note("battle display entered: 10 vs 10\n");
  co_await eng::WaitFrames{holdFrames};
  if (root->inGameUI_TeamBattle) root->inGameUI_TeamBattle->SetDisable();
  loader->Reset();
  LeaveBattleView();
  note("battle display left: 10 vs 10\n");
  if (done) done(all);
}

// Waits for the menu to have started, then runs the view once on the battle root.
eng::Routine waitForMenuThenRun(int holdFrames, std::function<void(const std::string&)> done) {
  // Checked again until all three conditions hold: the battle root exists, the menu exists and the
  // menu has started. The null test on the menu has to come before the call to Started.
  co_await eng::WaitUntil{[] {
    Main* menu = Main::Instance();
    return GamePlay::Instance() && menu && menu->Started();
  }};
  // The wait above has just shown that the root exists, so it can be dereferenced. The run is
  // started as a separate routine, and this one ends without waiting for it.
  RunBattleDisplayCheck(*GamePlay::Instance(), holdFrames, std::move(done));
}

}  // namespace

// The tree is built from the top down, world first and overlay second, because later steps use
// parts of earlier ones: the score labels at the end point into the free-for-all display.
GamePlay* BuildBattleRoot(GameObject* gamePlayObject) {
  BattleMaps::Register();
  GameObject* rootObj = gamePlayObject ? gamePlayObject : GameObject::Create("GamePlay");
  rootObj->setName("GamePlay");
  // Built inactive, so that every component wakes with its references set, also outside a scene
  // build.
  rootObj->SetActive(false);
  auto* root = rootObj->AddComponent<GamePlay>();
  root->gameTimelineManager = rootObj->AddComponent<GameTimelineManager>();
  auto* controller = rootObj->AddComponent<GameController>();
  root->gameController = controller;
  root->gamePlayManager = rootObj->AddComponent<GamePlayManager>();
  root->gameScoreManager = child(rootObj, "GameScoreManager")->AddComponent<GameScoreManager>();

  // ---- the 3D world ----
  GameObject* world = child(rootObj, "Transform_3D");
  root->Transform_3D = world;
  GameObject* loaderObj = child(world, "MapLoadPosition");
  root->mapLoadPosition = loaderObj->AddComponent<MapLoadPosition>();
  root->MapPos = loaderObj;
  root->CharacterPos = child(world, "CharacterPos");
  root->AIPlayerPos = child(world, "AIPlayerPos");
  root->OtherPlayerPos = child(world, "OtherPlayerPos");
  root->DestroyBufferPos = child(world, "DestroyBufferPos");
  root->HoneyPos = child(world, "HoneyPos");
  // Whatever falls off the arena ends in the dead zone, a wide slab whose top is the fall limit.
  GameObject* deadZone = child(world, "DeadZone");
  // The collider is 100 high and centred on the object, so placing it 50 below kDeadZoneY puts its
  // top exactly at that height. If the height changes, this offset must stay half of it.
  deadZone->transform().setLocalPosition({0, GameCharacter::kDeadZoneY - 50, 0});
  // A trigger reports contact without holding bodies up, so a falling character enters the slab
  // instead of landing on it. It reaches 2000 units from the centre along x and z.
  deadZone->AddComponent<eng::BoxCollider>(eng::Vector3{4000, 100, 4000})->setIsTrigger(true);
  deadZone->AddComponent<DeadZone>();
  GameObject* itemsObj = child(world, "GroundItemManager");
  auto* items = itemsObj->AddComponent<GroundItemManager>();
  // The containers are added in index order, so JewelPos[i] is the object "JewelPos_i" and the
  // list has kJewelKinds entries.
  for (int i = 0; i < GroundItemManager::kJewelKinds; ++i)
    items->JewelPos.emplace_back(child(itemsObj, "JewelPos_" + std::to_string(i)));
  items->StarPointPos = child(itemsObj, "StarPointPos");
  items->HealKitPos = child(itemsObj, "HealKitPos");
  items->ChestBoxPos = child(itemsObj, "ChestBoxPos");
  items->DestroyObjectPos = child(itemsObj, "DestroyObjectPos");
  items->ComboPos = child(itemsObj, "ComboPos");
  root->groundItemManager = items;
  root->CharacterDummy = child(world, "CharacterDummy");
  root->AuraPartsDummy = child(world, "AuraPartsDummy");
  root->mainMenuMap = child(world, "MainMenuMap");
  // Starts off like the 2D layer below; EnterBattleView switches both on.
  root->inGameDirectionalLight = child(world, "InGameDirectionalLight", false);
  root->SkyBoxMat = "SkyBox_Battle";

  // ---- the 2D overlay ----
  GameObject* overlay = child(rootObj, "Transform_2D");
  root->Transform_2D = overlay;
  // No field of the root holds this layer. FindGamePlay2D finds it again by its name directly
  // under the overlay, so moving or renaming it would stop the view switch from reaching it.
  GameObject* layer = child(overlay, kGamePlay2DName, false);
  GameObject* stick = child(layer, "Joystick");
  controller->touchStickControl = stick->AddComponent<eng::Joystick>();
  root->Joystick = stick;
  root->Button_Action = child(layer, "Button_Action");

  GameObject* centre = child(layer, "GameMessageText", false);
  auto* message = centre->AddComponent<GameMessageText>();
  centre->AddComponent<eng::Animator>()->AddState(GameMessageText::kAnimState);
  message->messageText = label(centre, "MessageText");
  root->gameMessageText = message;

  GameObject* guideObj = child(layer, "GuideTalkUI");
  auto* guide = guideObj->AddComponent<GuideTalkUI>();
  GameObject* mover = child(guideObj, "Mover");
  // The label hangs under the mover, so moving that one object carries the text along. It starts
  // at the lowered position.
  mover->transform().setLocalPosition({0, GuideTalkUI::kDownY, 0});
  guide->Mover = mover;
  guide->MessageText = label(mover, "MessageText");
  root->guideTalkUI = guide;

  auto* ffa = display<InGameUI_FreeForAll>(layer, "InGameUI_FreeForAll");
  root->inGameUI_FreeForAll = ffa;
  auto* team = display<InGameUI_TeamBattle>(layer, "InGameUI_TeamBattle");
  GameObject* teamObj = team->gameObject();
  team->Var_StarTeam_Red = label(teamObj, "Var_StarTeam_Red", "0");
  team->Var_StarTeam_Blue = label(teamObj, "Var_StarTeam_Blue", "0");
  // The three result objects start hidden, so switching the display on does not by itself show an
  // outcome.
  team->TeamBattle_Action_Victory = child(teamObj, "TeamBattle_Action_Victory", false);
  team->TeamBattle_Action_Defeat = child(teamObj, "TeamBattle_Action_Defeat", false);
  team->TeamBattle_Action_Draw = child(teamObj, "TeamBattle_Action_Draw", false);
  // Red and blue icons are added in pairs, so both lists have the same length and index i is the
  // same place on either side.
  for (int i = 0; i < kTeamIcons; ++i) {
    team->TeamIcon_Red.emplace_back(child(teamObj, "TeamIcon_Red_" + std::to_string(i), false));
    team->TeamIcon_Blue.emplace_back(child(teamObj, "TeamIcon_Blue_" + std::to_string(i), false));
  }
  root->inGameUI_TeamBattle = team;
  // Until a display is switched on, the free-for-all display's parts stand in.
  root->gamePlayRank = ffa->gamePlayRank;
  root->time_Team10vs10 = ffa->time_Team10vs10;
  root->inGameMsg = ffa->inGameMsg;

  GameScoreManager& score = *root->gameScoreManager;
  GameObject* scoreLabels = child(overlay, "ScoreLabels");
  score.Var_ClimbCount = label(scoreLabels, "Var_ClimbCount", "0");
  score.Var_BestScore = label(scoreLabels, "Var_BestScore", "0");
  // These are references to the free-for-all display's own labels, so GameScoreManager writes
  // straight into that display. The climb count and best score have labels of their own under
  // "ScoreLabels".
  score.Var_Star = ffa->Var_Star;
  score.Var_Gold = ffa->Var_Gold;
  score.Var_Chest = ffa->Var_Chest;
  // The components wake here, so any new reference has to be set above this line.
  rootObj->SetActive(true);
  return root;
}

// Returns null when the root, its overlay or the layer is missing, so callers have to test the
// result.
GameObject* FindGamePlay2D() {
  GamePlay* root = GamePlay::Instance();
  if (!root || !root->Transform_2D) return nullptr;
  eng::Transform* t = root->Transform_2D->transform().Find(kGamePlay2DName);
  return t ? t->gameObject() : nullptr;
}

// Each part is tested on its own, so a missing menu or light does not keep the others from
// switching. Calling it twice leaves the same state as calling it once.
void EnterBattleView() {
  GamePlay* root = GamePlay::Instance();
  if (!root) return;
  if (GameObject* layer = FindGamePlay2D()) layer->SetActive(true);
  if (root->inGameDirectionalLight) root->inGameDirectionalLight->SetActive(true);
  if (root->mainMenuMap) root->mainMenuMap->SetActive(false);
  if (Main* menu = Main::Instance(); menu && menu->Main_UI) menu->Main_UI->SetActive(false);
}

// Touches the same four objects as EnterBattleView, and an object added to one function belongs in
// the other as well. The displays and the loaded map are left alone; the debug run disables and
// resets those itself before calling this.
void LeaveBattleView() {
  GamePlay* root = GamePlay::Instance();
  if (!root) return;
  if (GameObject* layer = FindGamePlay2D()) layer->SetActive(false);
  if (root->inGameDirectionalLight) root->inGameDirectionalLight->SetActive(false);
  if (root->mainMenuMap) root->mainMenuMap->SetActive(true);
  if (Main* menu = Main::Instance(); menu && menu->Main_UI) menu->Main_UI->SetActive(true);
}

MapPointCounts CountMapPoints(const Map_X& map, const std::string& name) {
  MapPointCounts c;
  c.map = name;
  countInto(c, map);
  return c;
}

// Sets only the 10 vs 10 fields. Describe relies on this split between the two overloads to tell
// the kinds of map apart.
MapPointCounts CountMapPoints(const Map_TeamBattle10vs10& map, const std::string& name) {
  MapPointCounts c;
  c.map = name;
  c.redPlayers = static_cast<int>(map.Red_Players.size());
  c.bluePlayers = static_cast<int>(map.Blue_Players.size());
  c.healKitPoints = static_cast<int>(map.HealKitPoints.size());
  c.starPoints = static_cast<int>(map.StarPoints.size());
  return c;
}

std::string MapPointCounts::Describe() const {
  std::ostringstream out;
  // The kind of map is not stored but read from the counts: one value above zero among these four
  // selects the single 10 vs 10 line. When all four are zero, the free-for-all form is written.
  if (redPlayers || bluePlayers || healKitPoints || starPoints) {
    out << map << ": Red_Players " << redPlayers << " Blue_Players " << bluePlayers << " HealKitPoints "
        << healKitPoints << " StarPoints " << starPoints << "\n";
    return out.str();
  }
  out << map << ": PlayerStartPoints " << startPoints << " LavaAreas " << lavaAreas << " LavaAreaDangers "
      << lavaAreaDangers << " Gold_Patterns " << goldPatterns[0] << "/" << goldPatterns[1] << "/" << goldPatterns[2]
      << "\n";
  // The areas sit in an ordered map, so their lines come out by rising key and two runs over the
  // same map can be compared line by line.
  for (const auto& [key, n] : areas)
    out << map << ": " << Map_X::kAreaPrefix << key << " Chests " << n[0] << " DestroyObjects " << n[1] << " Healkits "
        << n[2] << " Stars " << n[3] << " Combos " << n[4] << "\n";
  return out.str();
}

void DebugEnterBattleDisplay(int holdFrames, std::function<void(const std::string&)> done) {
  // Started without an owner, because the battle root may not exist yet at this point.
  eng::StartRoutine(nullptr, waitForMenuThenRun(holdFrames, std::move(done)), "DebugEnterBattleDisplay");
}

void RunBattleDisplayCheck(GamePlay& root, int holdFrames, std::function<void(const std::string&)> done) {
  StartupTrace::Step("battle display: debug run begins");
  // The root owns this routine, and the routine holds the root through a Ref, which debugRun tests
  // before its first use.
  eng::StartRoutine(&root, debugRun(eng::Ref<GamePlay>(&root), holdFrames, std::move(done)), "DebugEnterBattleDisplay");
}
