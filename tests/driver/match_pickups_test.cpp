// Pickups as played: offline free-for-all matches on the real map, the own spinner steered only
// through the input layer's stick and moved by the game's own movement and physics. A landed
// spinner rolls over a star point, a jewel and a heal kit and takes each; in a seeded match the
// bots take map stars too, and no landed spinner ever leaves its landed height.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "driver/MatchAutopilot.h"
#include "driver/OfflineMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/character/GameCharacterMovements.h"
#include "game/battle/world/BattleGeometry.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/Result_Panel.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/chests/Result_Chest.h"
#include "game/compose/GameScenes.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "realtime/RoomClient.h"
#include "support/Seams.h"

namespace {

// Plays offline matches in 0.05 s steps and checks what rolling over an item does to the spinner,
// the match score and, at the end, the stored player data. Two tests place items near the own
// spinner and steer onto them with the scripted stick; the third lets the autopilot play and
// inspects all spinners before each step. Items are created either directly by the ground item
// manager or as room objects, which are then found again by their view id. The chest test goes on
// through the chest screen and the result panel to the menu.
constexpr double kFrame = 0.05;

class MatchPickupsTest : public ::testing::Test {
 protected:
  startup_test::TempStorage temp;
  eng::Engine engine;

  void SetUp() override {
    ResetSeams();
    GameScenes::Boot(engine);
    for (int i = 0; i < 60 && !(Main::Instance() && Main::Instance()->Started()); ++i) engine.Step(1.0 / 60);
    ASSERT_TRUE(Main::Instance() && Main::Instance()->Started());
  }
  void TearDown() override {
    // The scripted input is reached through a static call and not through the fixture, so a stick
    // still held would carry over into the next test.
    eng::Input::Scripted().ReleaseStick();
    ResetSeams();
  }

  static GamePlay& root() { return *GamePlay::Instance(); }
  static GameCharacter* own() {
    GamePlay* r = GamePlay::Instance();
    // Null as long as the battle root, its character manager or the own character is missing;
    // callers test this before they dereference it.
    return r && r->gameCharacterManager ? r->gameCharacterManager->gameCharacter.get() : nullptr;
  }
  static bool landed(const GameCharacter& gc) {
    // Landed means that the movement state is Battle; a character without a movement component
    // counts as not landed.
    return gc.gameCharacterMovements &&
           gc.gameCharacterMovements->CurrentState == GameCharacterMovements::State::Battle;
  }

  template <class F>
  bool until(F done, double seconds, const std::function<void()>& eachFrame = {}) {
    // Each round tests the condition, then the time limit, then calls eachFrame and steps. Input
    // set in eachFrame therefore acts on the step right after it, and eachFrame is not called
    // again once the condition holds.
    const double end = eng::Time::time() + seconds;
    while (!done()) {
      if (eng::Time::time() > end) return false;
      if (eachFrame) eachFrame();
      engine.Step(kFrame);
    }
    return true;
  }

  OfflineMatch* begin(uint64_t seed, bool autopilot, double seconds) {
    OfflineMatchOptions o;
    o.seed = seed;
    // With the autopilot off, the stick is left to the test; steerOnto relies on that.
    o.autopilot = autopilot;
    o.playSeconds = seconds;
    o.returnToMenu = false;
    o.print = [](const std::string&) {};
    return OfflineMatch::Begin(o);
  }

  // Holds the stick towards the item each frame until `taken` says it is gone.
  bool steerOnto(eng::GameObject& item, const std::function<bool()>& taken) {
    return until(taken, 8, [&] {
      GameCharacter* gc = own();
      if (!gc) return;
      // The direction is worked out anew on each frame from the current positions, so drift or a
      // knock is corrected. The stick stays held when the wait ends.
      const eng::Vector2 s = MatchAutopilot::StickFor(item.transform().position() - gc->transform().position());
      eng::Input::Scripted().HoldStick(s.x, s.y);
    });
  }
};

TEST_F(MatchPickupsTest, TheOwnLandedSpinnerRollsOverAStarAJewelAndAHealKitAndTakesEach) {
  OfflineMatch* run = begin(7, false, 120);
  // The own character can exist before it has come down, so the wait also asks for the landed
  // state; pickups and the height check below need it.
  ASSERT_TRUE(until([&] { return run->phase == OfflineMatch::Phase::Playing && own() && landed(*own()); }, 30));
  GameCharacter& gc = *own();
  GroundItemManager& items = *root().groundItemManager;
  GameScoreManager& score = *root().gameScoreManager;
  EXPECT_NEAR(gc.transform().position().y, BattleGeometry::kLandedHeight, 1e-3);

  // Each item 6 units from the spinner, towards the middle of the arena.
  auto nearby = [&](float height) {
    // A spinner at x 10, z 0 gets its item at x 4, z 0. From x 3 the point passes the middle and
    // lies at x -3, still 6 units away.
    eng::Vector3 here = gc.transform().position();
    eng::Vector3 toMiddle{-here.x, 0, -here.z};
    // Within one unit of the middle the direction is too short to rely on, and at the middle
    // itself it has no length to normalize, so the x axis is used.
    if (toMiddle.sqrMagnitude() < 1) toMiddle = {1, 0, 0};
    const eng::Vector3 p = here + toMiddle.normalized() * 6.0f;
    return eng::Vector3{p.x, height, p.z};
  };

  // A star point where the map's item points stand.
  {
    // Both the spinner's own count and the match score are noted, because one pickup has to raise
    // the two of them.
    const int carried = gc.currentStarPoint;
    const int counted = score.currentStarPoint.value();
    eng::GameObject* star = items.Make_StarPoint(nearby(BattleGeometry::kItemHeight));
    ASSERT_TRUE(star);
    ASSERT_TRUE(steerOnto(*star, [&] { return !star->activeSelf(); })) << "the star point was never touched";
    // At least one more, not exactly one: the spinner may roll over other stars on its way. The
    // rise also ties the pickup to this spinner, which the star's disappearance alone would not.
    EXPECT_GE(gc.currentStarPoint, carried + 1);
    EXPECT_GE(score.currentStarPoint.value(), counted + 1);
    EXPECT_EQ(gc.StatusInfo->StarCount->text(), std::to_string(gc.currentStarPoint));
  }
  // A jewel where a death drops them.
  {
    const double gold = score.currentGold.value();
    eng::GameObject* jewel = items.Make_Jewel(2, nearby(BattleGeometry::kJewelDropHeight));
    ASSERT_TRUE(jewel);
    ASSERT_GT(jewel->GetComponent<GroundItem_Jewel>()->exp, 0);
    ASSERT_TRUE(steerOnto(*jewel, [&] { return !jewel->activeSelf(); })) << "the jewel was never touched";
    EXPECT_GT(score.currentGold.value(), gold);
  }
  // A heal kit the room's master (this offline client) puts down.
  {
    // Half energy leaves room for healing; at full energy the rise awaited below could not show.
    gc.SetEnergy(gc.maxEnergy / 2);
    const int before = gc.currentEnergy;
    rt::InstantiateOptions o;
    // The room object itself is created far away at x 2000, while the spot near the spinner
    // travels as its first data value.
    o.position = {2000, 0, 0};
    o.roomObject = true;
    o.data = {rt::Value(nearby(BattleGeometry::kItemHeight))};
    rt::NetObject* net = root().zarq_NetworkManager->Room().instantiate(HealKit::kTemplate, o);
    ASSERT_TRUE(net);
    // The id is copied now because the room is expected to drop the object once the kit is taken;
    // after that only the id is used to look it up.
    const int viewId = net->viewId();
    HealKit* kit = nullptr;
    // The room hands back its network object, not the kit in the scene, so the kit is found among
    // the container's children by the same view id.
    for (const auto& c : items.HealKitPos->children())
      if (auto* k = c->GetComponent<HealKit>(); k && k->viewId == viewId) kit = k;
    ASSERT_TRUE(kit);
    ASSERT_TRUE(steerOnto(*kit->gameObject(), [&] { return gc.currentEnergy > before; }))
        << "the heal kit was never touched";
    EXPECT_LE(gc.currentEnergy, gc.maxEnergy);
    // The removal may come some frames after the healing, so it gets up to 2 s. The result is
    // ignored here because the next line makes the check with its own message.
    until([&] { return root().zarq_NetworkManager->Room().object(viewId) == nullptr; }, 2);
    EXPECT_EQ(root().zarq_NetworkManager->Room().object(viewId), nullptr) << "the taken kit stays in the room";
  }
  EXPECT_NEAR(gc.transform().position().y, BattleGeometry::kLandedHeight, 1e-3);
}

TEST_F(MatchPickupsTest, BotsTakeMapStarsAndNoLandedSpinnerLeavesItsHeight) {
  OfflineMatch* run = begin(7, true, 30);
  int botStars = 0;
  int offHeight = 0;
  std::string offWho;
  auto watch = [&] {
    GamePlay* r = GamePlay::Instance();
    // The watch runs from the first frame of the wait, when there may be no battle root yet.
    if (!r) return;
    for (eng::GameObject* container : {r->CharacterPos.get(), r->AIPlayerPos.get()}) {
      if (!container) continue;
      for (const auto& child : container->children()) {
        auto* gc = child ? child->GetComponent<GameCharacter>() : nullptr;
        // Dead, inactive and still falling spinners are left out, since the fixed height is
        // expected only of a landed one.
        if (!gc || gc->isDead || !child->activeSelf() || !landed(*gc)) continue;
        if (std::abs(gc->transform().position().y - BattleGeometry::kLandedHeight) > 1e-3f) {
          ++offHeight;
          // Only the first offender is described, while offHeight counts every frame and spinner
          // that is off.
          if (offWho.empty())
            offWho = gc->NickName + " at height " + std::to_string(gc->transform().position().y) + " at " +
                     std::to_string(eng::Time::time()) + " s";
        }
        // Only children of the AI container count here, so the own spinner's stars cannot satisfy
        // the check. The maximum is kept, so a bot that later dies still counts.
        if (container == r->AIPlayerPos.get()) botStars = std::max(botStars, gc->currentStarPoint);
      }
    }
  };
  // The 60 s cover the 30 s of play and the time before it; either end condition stops the watch.
  ASSERT_TRUE(until([&] { return run->phase == OfflineMatch::Phase::Ending || run->Finished(); }, 60, watch));
  EXPECT_GE(botStars, 1) << "no bot took a map star in 30 s";
  EXPECT_EQ(offHeight, 0) << offWho;
}

TEST_F(MatchPickupsTest, AChestTakenInPlayOpensOnTheChestScreenThenTheResultStoresTheMatchAndTheMenuComesBack) {
  LocalDataManager& store = *GameStart::Instance()->localDataManager;
  // Read before the match starts, because the stored kill count is a running total to which this
  // match is added.
  const int killsBefore = store.GetKillCount();
  OfflineMatch* run = begin(11, false, 120);
  ASSERT_TRUE(until([&] { return run->phase == OfflineMatch::Phase::Playing && own() && landed(*own()); }, 30));
  GameCharacter& gc = *own();
  GameScoreManager& score = *root().gameScoreManager;

  // A chest the master (this offline client) puts beside the spinner; the spinner rolls over it.
  eng::Vector3 at = gc.transform().position();
  // Moves a fifth of the way towards the middle and then 3 along z: from x 10, z -5 the chest lies
  // at x 8, z -1, about 4.5 units away.
  at = {at.x * 0.8f, BattleGeometry::kItemHeight, at.z * 0.8f + 3};
  rt::InstantiateOptions o;
  o.position = {2000, 0, 0};
  o.roomObject = true;
  o.data = {rt::Value(at)};
  rt::NetObject* net =
      root().zarq_NetworkManager->Room().instantiate(std::string(ChestBox::kTemplatePrefix) + "1004", o);
  ASSERT_TRUE(net);
  eng::GameObject* chest = nullptr;
  for (const auto& c : root().groundItemManager->ChestBoxPos->children())
    if (auto* box = c->GetComponent<ChestBox>(); box && box->viewId == net->viewId()) chest = c.get();
  ASSERT_TRUE(chest);
  ASSERT_TRUE(steerOnto(*chest, [&] { return !score.ChestBoxList.empty(); })) << "the chest was never touched";
  EXPECT_EQ(score.ChestBoxList, std::vector<int>{1004});
  eng::Input::Scripted().ReleaseStick();

  // The match ends as the exit button ends it; the chest screen opens instead of the result.
  root().gameClearManager->GameOver();
  Result_Chest* screen = nullptr;
  ASSERT_TRUE(until(
      [&] {
        // The cast gives null while no such screen is cached, so the wait simply goes on until it
        // exists and is open.
        screen = dynamic_cast<Result_Chest*>(
            Main::Instance()->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Result_Chest));
        return screen && screen->IsOpen();
      },
      10));
  EXPECT_FALSE(Main::Instance()->result_Panel->gameObject()->activeSelf());
  // Open all, then OK: the result panel stores the match.
  eng::Input::Scripted().Tap(screen->Button_CheatOpen.get());
  ASSERT_TRUE(until([&] { return screen->Button_OK->activeInHierarchy(); }, 10));
  // These are read before OK is tapped, so the stored values are compared with what the match had
  // reached and not with anything changed by the result panel.
  const int ladder = score.LadderScore;
  const int kills = score.currentKillCount.value();
  const int stars = score.currentStarPoint.value();
  eng::Input::Scripted().Tap(screen->Button_OK.get());
  Result_Panel& panel = *Main::Instance()->result_Panel;
  // The wait includes the end of the counting, so the score text is read at its final value.
  ASSERT_TRUE(until([&] { return panel.gameObject()->activeSelf() && panel.CountingDone(); }, 20));
  EXPECT_EQ(store.GetLadderScore(), ladder);
  EXPECT_EQ(store.GetKillCount(), killsBefore + kills);
  // A best score may come from an earlier match, so it is only required to be no lower than this
  // match's stars.
  EXPECT_GE(store.GetBestScore(), stars);
  EXPECT_EQ(panel.text_Score->text(), std::to_string(stars));
  const double coins = store.GetCoin();
  EXPECT_GT(coins, 0);

  // The panel's menu button, pressed through the input layer, leads back to the menu.
  ASSERT_TRUE(panel.Button_Main_Center->activeInHierarchy());
  eng::Input::Scripted().Tap(panel.Button_Main_Center.get());
  ASSERT_TRUE(until([&] { return Main::Instance()->Main_UI->activeSelf() && !panel.gameObject()->activeSelf(); }, 2));
  // Closing the panel must not pay out again, so the coins equal those stored when the counting
  // ended.
  EXPECT_DOUBLE_EQ(store.GetCoin(), coins);
}

}  // namespace
