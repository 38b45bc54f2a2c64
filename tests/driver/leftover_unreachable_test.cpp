// The leftovers of earlier games are built but nothing a player does reaches them: through every
// tab of the bottom bar and a whole offline match to the result panel and back, with the game's
// own wiring, none of their components exists, the time scale stays 1 and the two selections
// they write stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/OfflineMatch.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/legacy/ClimbPoints.h"
#include "game/legacy/DriftCharacter.h"
#include "game/legacy/FrameworkAids.h"
#include "game/legacy/ItemSelectors.h"
#include "game/legacy/LevelRecords.h"
#include "game/legacy/MapCreateManager.h"
#include "game/legacy/PrototypeControls.h"
#include "game/legacy/RunnerControls.h"
#include "support/Seams.h"

namespace {

// Counts components of a fixed list of types across the engine's two scenes and expects zero at
// the menu, after a visit to the bottom tabs, during an offline match and after it. A probe object
// first proves that the count can see such a component at all, since a zero from a blind count
// would mean nothing. Two stored selections are read at the start and compared at the end, and the
// time scale is followed through the match.
template <class... T>
int CountIn(eng::Scene& scene) {
  int n = 0;
  // The fold adds one tree search per listed type for each root. The argument true takes in
  // inactive objects, so a hidden component counts as well.
  for (const auto& root : scene.roots()) ((n += static_cast<int>(root->GetComponentsInChildren<T>(true).size())), ...);
  return n;
}

template <class... T>
int CountEverywhere(eng::Engine& e) {
  // Both scenes are added up because an object held in the kept scene would not show up under the
  // active scene's roots.
  return CountIn<T...>(e.activeScene()) + CountIn<T...>(e.keptScene());
}

int Leftovers(eng::Engine& e) {
  // Only types named here, or types derived from them, are noticed; a further leftover class has
  // to be added to this list to be covered.
  return CountEverywhere<DriftCharacter, MapItem, MapCreateManager, CameraUpMove, CharacterMover, TouchDrag, BoosterUI,
                         ClimbPointManager, ClimbPoint, ItemSelectorCell, Item_Hammer, DummyPlayDoves, ComboManager,
                         CooldownButton, Button_SpeedUp, InGameLvUp, GaugeBar, TargetController, SpecialAttack,
                         SpecialItemButton, WeaponManager, SpringTween, BoxCaster, SphereCaster, GameFSMManager,
                         DemoPlayManager, UIColorSwitcher, UnitColorSetting, MapData_Balance, MapData_Gate,
                         MapData_Native, MapData_Object, MapData_Patiarch, MapToJSONConverter, GateAI, EndCollider,
                         GameOverLine, FloorPlaneSizeManager>(e);
}

class LeftoverReach : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    ResetSeams();
    startup_test::LoopbackPort closed(false);
    temp.PointBackendAt(closed.port());
    // Boot comes last, so start-up runs with fresh seams and with the backend address already
    // changed.
    Boot();
  }
  void TearDown() override {
    ResetSeams();
    StartupRun::TearDown();
  }
};

TEST_F(LeftoverReach, NoTabNorAMatchReachesTheLeftovers) {
  std::vector<std::string> out;
  ScriptRunner runner(engine, [&](const std::string& line) { out.push_back(line); });
  ASSERT_NO_THROW(runner.Run(Script::Parse("menu\n")));
  LocalDataManager& store = *GameStart::Instance()->localDataManager;
  // Read after the menu is up, so values that start-up itself writes belong to the baseline.
  const auto character = store.GetData("SelectCharacterItem");
  const auto flag = store.GetData("SelectFlagItem");
  EXPECT_EQ(Leftovers(engine), 0);
  {  // the count sees one, inactive and deep in a tree
    auto* probe = eng::GameObject::Create("Probe");
    // Item_Symbol is not named in the list, so the expected 1 also shows that a component is found
    // through a listed base type, and is counted just once.
    eng::GameObject::Create("Deep", eng::GameObject::Create("Inner", probe))->AddComponent<Item_Symbol>();
    probe->SetActive(false);
    EXPECT_EQ(Leftovers(engine), 1);
    eng::GameObject::Destroy(probe);
    // The step lets the destruction take effect before the count is taken again.
    engine.Step(1.0 / 60);
    EXPECT_EQ(Leftovers(engine), 0);
  }

  std::string tabs;
  // For tab 1 this adds "press BottomButton_1", a wait of half a second, "back" and another wait,
  // so each tab starts from the menu again.
  for (int tab = 1; tab <= 4; ++tab)
    tabs += "press BottomButton_" + std::to_string(tab) + "\nwait 0.5\nback\nwait 0.5\n";
  ASSERT_NO_THROW(runner.Run(Script::Parse(tabs)));
  EXPECT_EQ(Leftovers(engine), 0);
  EXPECT_DOUBLE_EQ(eng::Time::timeScale(), 1);

  OfflineMatchOptions o;
  o.seed = 7;
  o.playSeconds = 20;
  o.print = [](const std::string&) {};
  OfflineMatch* match = OfflineMatch::Begin(o);
  int most = 0;
  double scale = 1;
  // At most 7200 steps of 1/60 s, which is 120 s of game time for 20 s of play plus the way in and
  // out. A match that hangs ends the loop and fails the assertion below.
  for (int i = 0; i < 60 * 120 && !match->Finished(); ++i) {
    engine.Step(1.0 / 60);
    // Searching both scenes for every type is heavy, so it is done on every 30th step, twice per
    // game second; the largest count is kept, so a component that is gone by the end still fails
    // the test.
    if (i % 30 == 0) most = std::max(most, Leftovers(engine));
    scale = std::max(scale, eng::Time::timeScale());
  }
  ASSERT_TRUE(match->Finished());
  EXPECT_TRUE(match->result.ended);
  EXPECT_TRUE(match->result.backAtMenu);
  EXPECT_EQ(most, 0);
  EXPECT_EQ(Leftovers(engine), 0);
  EXPECT_DOUBLE_EQ(scale, 1);
  EXPECT_EQ(store.GetData("SelectCharacterItem"), character);
  EXPECT_EQ(store.GetData("SelectFlagItem"), flag);
}

}  // namespace
