// The bot controller with a fixed seed: item seeking, the Defencer's answer to a hit, the Finder's
// danger test and the dash cool-down. Characters here are plain objects (no movement), so every
// heading the brain writes stays for the test to read.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/CharacterFixture.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/CharacterTemplates.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterAI.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/WorldPool.h"
#include "realtime/RoomSession.h"

using AI = GameCharacter_AI;

namespace {

class BotBrain : public ::testing::Test {
 protected:
  eng::Engine engine;
  TestContext ctx{"Game"};
  GroundItemManager* items = nullptr;

  void SetUp() override {
    eng::Random::Seed(20240601);
    WorldPool::RegisterTemplate("TestStar", [](eng::GameObject&) {});
    eng::GameObject* holder = eng::GameObject::Create("GroundItems", ctx.root);
    items = holder->AddComponent<GroundItemManager>();
    items->StarPointPos = eng::GameObject::Create("StarPointPos", holder);
  }

  GameCharacter* character(const std::string& name, eng::Vector3 at, bool bot) {
    eng::GameObject* obj = eng::GameObject::Create(name, ctx.root);
    obj->transform().setPosition(at);
    auto* gc = obj->AddComponent<GameCharacter>();
    gc->context = &ctx;
    gc->maxEnergy = 100;
    gc->currentEnergy = 100;
    gc->currentStateType = GameCharacter::StateType::Idle;
    obj->AddComponent<eng::SphereCollider>(1.0f);
    if (bot) {
      gc->currentPlayerType = GameCharacter::PlayerType::AI;
      auto* ai = obj->AddComponent<AI>();
      ai->groundItems = items;
      gc->gameCharacter_AI = ai;
    }
    return gc;
  }

  // A bot with the given personality, its loop started.
  AI& bot(eng::Vector3 at, AI::AIType type) {
    GameCharacter* gc = character("AI_" + std::to_string(next_++), at, true);
    AI& ai = *gc->gameCharacter_AI;
    ai.Start_AI(gc);
    ai.aiType = type;
    if (type == AI::AIType::Attacker) ai.Loop_Attacker();
    if (type == AI::AIType::Defencer) ai.Loop_Defence();
    if (type == AI::AIType::Finder) ai.Loop_Finder();
    return ai;
  }

  eng::GameObject* star(eng::Vector3 at) {
    eng::GameObject* s = WorldPool::Spawn(WorldPool::kGamePlayPool, "TestStar", &items->StarPointPos->transform());
    s->transform().setPosition(at);
    return s;
  }

  // Decision ticks: 0.5 s each, in frames of 0.125 s (exact in binary).
  void ticks(int n) {
    for (int i = 0; i < n * 4; ++i) engine.Step(0.125);
  }

  static eng::Vector3 dir(eng::Vector3 from, eng::Vector3 to) {
    eng::Vector3 d = to - from;
    d.y = 0;
    return d.normalized();
  }
  static void expectHeading(const GameCharacter& gc, eng::Vector3 want) {
    EXPECT_NEAR(gc.moveDir.x, want.x, 1e-5);
    EXPECT_NEAR(gc.moveDir.y, 0.0f, 1e-6);
    EXPECT_NEAR(gc.moveDir.z, want.z, 1e-5);
  }

  int next_ = 0;
};

TEST_F(BotBrain, WithoutAnEnemyEveryPersonalityHeadsForTheNearestStarUntilItIsGone) {
  for (AI::AIType type : {AI::AIType::Attacker, AI::AIType::Defencer, AI::AIType::Finder}) {
    SCOPED_TRACE(static_cast<int>(type));
    const eng::Vector3 home{100.0f * next_, 0, 0};
    eng::GameObject* far = star(home + eng::Vector3{-9, 0, 0});
    eng::GameObject* nearest = star(home + eng::Vector3{3, 0, 3});
    eng::GameObject* middle = star(home + eng::Vector3{0, 0, -6});
    AI& ai = bot(home, type);
    GameCharacter& gc = *ai.gameCharacter;

    ticks(1);
    EXPECT_EQ(ai.state, AI::State::Search);
    EXPECT_EQ(ai.StarPoint.get(), nearest);
    expectHeading(gc, dir(home, nearest->transform().position()));

    // Taken by someone else: back to None, then the next nearest.
    WorldPool::Despawn(WorldPool::kGamePlayPool, nearest);
    ticks(1);
    EXPECT_EQ(ai.state, AI::State::None);
    EXPECT_FALSE(ai.StarPoint);
    ticks(1);
    EXPECT_EQ(ai.state, AI::State::Search);
    EXPECT_EQ(ai.StarPoint.get(), middle);
    expectHeading(gc, dir(home, middle->transform().position()));
    ai.Stop_AI();
    for (eng::GameObject* s : {far, middle}) WorldPool::Despawn(WorldPool::kGamePlayPool, s);
  }
}

TEST_F(BotBrain, DefencerTurnsToCombatWhenHitAndLetsGoBeyondItsSearchArea) {
  star({0, 0, 8});
  AI& defencer = bot({0, 0, 0}, AI::AIType::Defencer);
  GameCharacter* attacker = character("Player_1", {3, 0, 0}, false);

  // An enemy within reach does not draw a Defencer by itself.
  ticks(3);
  EXPECT_EQ(defencer.state, AI::State::Search);
  expectHeading(*defencer.gameCharacter, {0, 0, 1});

  defencer.OnDamaged(attacker->gameObject());
  EXPECT_EQ(defencer.state, AI::State::Combat);
  ticks(1);
  EXPECT_EQ(defencer.state, AI::State::Combat);
  expectHeading(*defencer.gameCharacter, {1, 0, 0});

  // The attacker leaves the 7-unit search area: the fight is off.
  attacker->transform().setPosition({12, 0, 0});
  ticks(1);
  EXPECT_EQ(defencer.state, AI::State::None);
  EXPECT_FALSE(defencer.Enemy);

  // Other personalities do not answer a hit this way.
  AI& attackerBot = bot({50, 0, 0}, AI::AIType::Attacker);
  attackerBot.OnDamaged(attacker->gameObject());
  EXPECT_EQ(attackerBot.state, AI::State::None);
  EXPECT_FALSE(attackerBot.Enemy);
}

TEST_F(BotBrain, FinderAtFullEnergyNeverFleesButAHurtFinderDoes) {
  AI& finder = bot({0, 0, 0}, AI::AIType::Finder);
  character("Player_1", {0, 0, 3}, false);
  for (int i = 0; i < 40; ++i) {
    ticks(1);
    ASSERT_NE(finder.state, AI::State::BungOff) << "tick " << i;
    ASSERT_NE(finder.state, AI::State::Combat) << "tick " << i;
    ASSERT_FALSE(finder.isRun);
  }

  // Any energy lost: each check notices the danger with probability 0.5, and then it flees.
  finder.gameCharacter->currentEnergy = 99;
  int fledAfter = -1;
  for (int i = 0; i < 20 && fledAfter < 0; ++i) {
    ticks(1);
    if (finder.state == AI::State::BungOff) fledAfter = i;
  }
  ASSERT_GE(fledAfter, 0);
  expectHeading(*finder.gameCharacter, {0, 0, -1});
}

TEST_F(BotBrain, DashRunsForTheDashTimeAndOnlyAfterTheCoolDown) {
  AI& ai = bot({0, 0, 0}, AI::AIType::Attacker);
  ai.Stop_AI();
  GameCharacter& gc = *ai.gameCharacter;
  gc.dashTime = 1.0f;
  gc.dashDelayTime = 3.0f;
  ai.dashPer = 1.0f;  // every attempt succeeds
  ai.Dash();
  EXPECT_TRUE(ai.isRun);
  ticks(3);  // 1.5 s
  EXPECT_FALSE(ai.isRun);
  ai.Dash();  // still cooling down
  EXPECT_FALSE(ai.isRun);
  ticks(4);  // 3.5 s after the first dash
  ai.Dash();
  EXPECT_TRUE(ai.isRun);

  ai.dashPer = 0.0f;  // a draw above 0 never dashes
  ai.isPossibleDash = true;
  ai.isRun = false;
  ai.Dash();
  EXPECT_FALSE(ai.isRun);
}

// The same answer through the damage of a real hit, with the characters of an offline room.
TEST(BotInARoom, ADefencerHitByAPlayerTakesItAsItsEnemy) {
  eng::Engine engine;
  eng::Random::Seed(77);
  RegisterCharacterTemplates();
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  TestContext ctx{"Game"};
  ctx.room = &session;
  ctx.profile = AnnProfile();
  NetRegistry registry{session, {}};
  CharacterNetwork net{ctx};
  net.Attach(registry);
  ASSERT_TRUE(session.setOfflineMode(true));
  session.service();
  ASSERT_TRUE(session.joinRandomRoom());
  session.service();
  auto* manager = ctx.root->AddComponent<GameCharacterManager>();
  manager->context = &ctx;
  GameCharacter* player = manager->MakeMyGameCharacter();
  ASSERT_NE(player, nullptr);

  CharacterData::BotInput b;
  b.position = {0, 0, 0};
  b.nickName = "AI_0";
  rt::InstantiateOptions o;
  o.position = {1000, 0, 0};
  o.roomObject = true;
  o.data = CharacterData::MakeBot(b);
  rt::NetObject* obj = session.instantiate(CharacterNetwork::kBotTemplate, o);
  ASSERT_NE(obj, nullptr);
  GameCharacter* bot = net.Character(obj->viewId());
  ASSERT_TRUE(bot && bot->gameCharacter_AI);
  AI& ai = *bot->gameCharacter_AI;
  ai.aiType = AI::AIType::Defencer;
  ai.Loop_Defence();
  bot->isShield = false;
  player->isShield = false;

  const int before = bot->currentEnergy;
  bot->AddDamage(player->gameObject()->name(), 5, false);
  EXPECT_LT(bot->currentEnergy, before);
  EXPECT_EQ(ai.state, AI::State::Combat);
  EXPECT_EQ(ai.Enemy.get(), player->gameObject());
}

TEST(BotHeading, IsNormalisedBeforeItsHeightIsDropped) {
  struct Case {
    eng::Vector3 from, to;
    float length;
  };
  const Case cases[] = {
      {{0, 0, 0}, {3, 0, 4}, 1.0f},
      {{0, 0, 0}, {0, 3, 4}, 0.8f},  // a target above: shorter than 1
      {{0, 5, 0}, {3, 1, 0}, 0.6f},  // below
      {{1, 1, 1}, {1, 1, 1}, 0.0f},  // on the spot
  };
  for (const Case& c : cases) {
    eng::Vector3 h = AI::Heading(c.from, c.to);
    EXPECT_FLOAT_EQ(h.y, 0.0f);
    EXPECT_NEAR(h.magnitude(), c.length, 1e-5);
  }
}

}  // namespace
