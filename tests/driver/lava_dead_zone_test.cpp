// The lava surfaces and the fall limit inside a running offline match (start-up, menu, match).
#include <gtest/gtest.h>

#include <string>

#include "driver/OfflineMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/app/StartupTrace.h"
#include "game/app/startup/StartupFixture.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/CharacterPickups.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_X.h"
#include "game/compose/MatchSetup.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "support/Seams.h"

namespace {

// Runs one offline match on a fixed seed and checks two ways of losing energy: standing on a lava
// surface and dropping below the fall limit. The fixture boots the game's scenes in its own engine
// and steps frames by hand, so all waiting is measured in game time. The test swaps a counting
// wrapper into the item context's damage hook, moves the own spinner by setting its position, and
// compares hits and energy with the values in the spinner's own lava clock.
constexpr double kFrame = 0.02;

class BattleWiring : public ::testing::Test {
 protected:
  startup_test::TempStorage temp;
  eng::Engine engine;

  void SetUp() override {
    ResetSeams();
    StartupTrace::Clear();
    // Set before Boot so that start-up already finds the game offline; ResetSeams has to come
    // earlier still, or it would undo this.
    Seam<MatchLinks>().isInternetReachable = [] { return false; };
    GameScenes::Boot(engine);
    for (int i = 0; i < 60 && !(Main::Instance() && Main::Instance()->Started()); ++i) engine.Step(1.0 / 60);
    ASSERT_TRUE(Main::Instance() && Main::Instance()->Started()) << StartupTrace::Dump();
    ASSERT_TRUE(InstallMatch());
  }
  void TearDown() override { ResetSeams(); }

  template <class F>
  bool until(F done, double seconds) {
    // The limit is in game seconds and is tested only after the condition, so a condition that
    // already holds succeeds without a step.
    const double end = eng::Time::time() + seconds;
    while (!done()) {
      if (eng::Time::time() > end) return false;
      engine.Step(kFrame);
    }
    return true;
  }
  static GameCharacter* own() {
    GamePlay* r = GamePlay::Instance();
    // Null until a battle root exists and a character stands under it, so callers can poll this
    // from the first frame.
    if (!r || !r->CharacterPos || r->CharacterPos->children().empty()) return nullptr;
    return r->CharacterPos->children()[0]->GetComponent<GameCharacter>();
  }
};

TEST_F(BattleWiring, MapLavaHurtsAtTheLavaRateAndTheFallLimitKills) {
  OfflineMatchOptions o;
  o.seed = 7;
  o.autopilot = false;
  o.headCount = 2;
  o.playSeconds = 60;
  o.returnToMenu = false;
  o.print = [](const std::string&) {};
  OfflineMatch* run = OfflineMatch::Begin(o);
  ASSERT_TRUE(until([&] { return run->phase == OfflineMatch::Phase::Playing && own(); }, 30));
  // Full energy gives a settled starting value for the exact subtraction further down.
  ASSERT_TRUE(until([&] { return own()->currentEnergy == own()->maxEnergy; }, 5));

  // Lava hits on the own spinner, counted on their way to the character.
  GroundItemContext& items = Seam<GroundItemContext>();
  int lavaHits = 0, lavaDamage = 0;
  // The wrapper counts and then passes every hit on to this saved hook, so the energy really
  // falls.
  auto damage = items.addDamage;
  ASSERT_TRUE(damage);
  items.addDamage = [&](GameCharacter& gc, const std::string& attacker, int amount, bool ignoring) {
    // Hits on other characters or from other attackers are passed on uncounted.
    if (&gc == own() && attacker == LavaDamageClock::kAttackerName) ++lavaHits, lavaDamage += amount;
    damage(gc, attacker, amount, ignoring);
  };

  Map_X* map = GamePlay::Instance()->mapLoadPosition->map_A.get();
  ASSERT_NE(map, nullptr);
  eng::GameObject* lava = map->LavaAreas[0].get();
  lava->SetActive(true);
  GameCharacter* me = own();
  const int start = me->currentEnergy;
  eng::Vector3 at = lava->transform().position();
  // Only x and z come from the lava; the spinner keeps its own height.
  at.y = me->transform().position().y;
  me->transform().setPosition(at);

  // (It may still be dropping in from the spawn height: the first hit comes as it reaches the lava.)
  ASSERT_TRUE(until([&] { return lavaHits == 1; }, 3));
  const LavaDamageClock& clock = CharacterGroundState::Of(*me, items).lava;
  // With the first hit at time 0, the next fall at 1 and 2 intervals and a fourth at 3. Stopping
  // at 2.5 gives three hits with half an interval to spare on both sides.
  const double end = eng::Time::time() + 2.5 * clock.DamageTime;  // two more hits, one interval apart
  while (eng::Time::time() < end) engine.Step(kFrame);
  // The product is cut to a whole number for each hit, so the total is three times the cut value,
  // not the cut total.
  const int perHit = static_cast<int>(me->maxEnergy * clock.DamagePer);
  ASSERT_GT(perHit, 0);
  EXPECT_EQ(lavaHits, 3);
  EXPECT_EQ(lavaDamage, 3 * perHit);
  EXPECT_EQ(me->currentEnergy, start - 3 * perHit);
  // The wrapper refers to locals of this test, so the saved hook goes back once the counts are
  // checked.
  items.addDamage = damage;

  // Off the arena and below the fall limit: dead.
  lava->SetActive(false);
  me->transform().setPosition({0, GameCharacter::kDeadZoneY - 10, 0});
  ASSERT_TRUE(until([&] { return me->isDead; }, 5));
}

}  // namespace
