// The climbing game's point spawner on a battle root of its own: alternating walls, heights,
// the delayed removal of retired points and the background colour.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/legacy/ClimbPoints.h"
#include "game/legacy/DriftCharacter.h"

using namespace eng;

namespace {

// Builds a battle root by hand with the climber at height 2 and the walls at x = -3 and 3. With
// distances from 2 to 4, a ranged point lies between heights 4 and 6.
class LeftoverClimb : public ::testing::Test {
 protected:
  Engine engine;
  GamePlayManager* play = nullptr;
  ClimbPointManager* climb = nullptr;
  GameObject* climber = nullptr;
  // Members are initialised in declaration order, so the engine already exists when this looks up
  // the pool.
  Pool& pool = PoolManager::Pools(ClimbPointManager::kPool);

  void SetUp() override {
    // A fixed seed makes the drawn heights repeatable; the tests still check ranges, not
    // particular draws.
    Random::Seed(11);
    pool.RegisterTemplate(ClimbPointManager::kTemplate, Prefab(ClimbPointManager::kTemplate, [](GameObject* parent) {
                            auto* g = GameObject::Create(ClimbPointManager::kTemplate, parent);
                            g->AddComponent<ClimbPoint>();
                            // The Animator sits on the first child because State looks for it at
                            // child 0.
                            auto* look = GameObject::Create("Look", g);
                            look->AddComponent<Animator>();
                            return g;
                          }));
    auto* obj = GameObject::Create("GamePlay");
    GamePlay* root = obj->AddComponent<GamePlay>();
    play = obj->AddComponent<GamePlayManager>();
    root->gamePlayManager = play;
    climber = GameObject::Create("Climber", obj);
    climber->transform().setPosition({0, 2, 0});
    play->gameCharacter = climber->AddComponent<DriftCharacter>();
    play->BackGround = GameObject::Create("BackGround", obj)->AddComponent<TintedSprite>();

    auto* manager = GameObject::Create("ClimbPointManager", obj);
    climb = manager->AddComponent<ClimbPointManager>();
    climb->DistanceMin = 2;
    climb->DistanceMax = 4;
    climb->LeftWallPos = GameObject::Create("LeftWall", manager);
    climb->LeftWallPos->transform().setPosition({-3, 0, 0});
    climb->RightWallPos = GameObject::Create("RightWall", manager);
    climb->RightWallPos->transform().setPosition({3, 0, 0});
    climb->ClimbPos = GameObject::Create("ClimbPos", manager);
    engine.Step(1.0 / 60);
  }
  void Wait(double seconds) {
    // Steps until the clock reaches the target. The small tolerance keeps rounding in the summed
    // 0.05 s steps from adding an extra frame.
    const double end = Time::time() + seconds;
    while (Time::time() < end - 1e-9) engine.Step(0.05);
  }
  static const std::string& State(GameObject* point) {
    return point->transform().GetChild(0)->gameObject()->GetComponent<Animator>()->currentState();
  }
};

TEST_F(LeftoverClimb, PointsAlternateWallsAtTheirHeightsUnderTheContainer) {
  climb->NextClimbPoint();
  GameObject* first = climb->climbPoint.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().parent(), &climb->ClimbPos->transform());
  // Level 1: exactly 1.5 above the climber, at the left wall's offset.
  EXPECT_FLOAT_EQ(first->transform().position().y, 3.5f);
  // Points sit 0.32 inward from their wall: -2.68 on the left here, and 2.68 on the right below.
  EXPECT_FLOAT_EQ(first->transform().position().x, -3 + 0.32f);
  EXPECT_FLOAT_EQ(first->transform().position().z, -2);
  EXPECT_EQ(State(first), "ClimbPoint_ON");
  // The direction names the side of the next point, not of the one just placed: it reads Right
  // after a left point.
  EXPECT_EQ(climb->CurrentDirType, ClimbPointManager::DirType::Right);

  climb->NextClimbPoint();
  GameObject* second = climb->climbPoint.get();
  ASSERT_NE(second, first);
  EXPECT_FLOAT_EQ(second->transform().position().x, 3 - 0.32f);
  // The right wall draws from the range even at level 1, where the left wall uses the fixed 1.5.
  EXPECT_GE(second->transform().position().y, 2 + 2.0f);
  EXPECT_LE(second->transform().position().y, 2 + 4.0f);
  EXPECT_EQ(State(first), "ClimbPoint_OFF");
  EXPECT_EQ(State(second), "ClimbPoint_ON");

  // Past level 1 the left wall uses the range too.
  play->PlayLevel = 3;
  climb->NextClimbPoint();
  const float y = climb->climbPoint->transform().position().y;
  // The fixed height of 3.5 would fall below this bound, so the check tells the two rules apart.
  EXPECT_GE(y, 4.0f);
  EXPECT_LE(y, 6.0f);
  EXPECT_EQ(climb->CurrentDirType, ClimbPointManager::DirType::Right);
}

TEST_F(LeftoverClimb, RetiredPointsLeaveThreeSecondsAfterAndResetCancelsOnlyTheLatest) {
  climb->NextClimbPoint();
  GameObject* a = climb->climbPoint.get();
  climb->NextClimbPoint();  // a retires at 0 s
  GameObject* b = climb->climbPoint.get();
  Wait(1);
  climb->NextClimbPoint();  // b retires at 1 s
  // The clock is now about 3.05 s past the first retirement: a's removal at 3 s has run, while b's
  // is not due until 4 s.
  Wait(2.05);
  EXPECT_FALSE(pool.IsSpawned(a)) << "the earlier removal still runs";
  EXPECT_TRUE(pool.IsSpawned(b));
  Wait(1);
  EXPECT_FALSE(pool.IsSpawned(b));

  // Two retired, then Reset: the first goes, the latest stays.
  climb->NextClimbPoint();
  GameObject* c = climb->climbPoint.get();
  climb->NextClimbPoint();
  GameObject* d = climb->climbPoint.get();
  // This retires d, with c retired one call earlier. Reset then drops the newest pending removal,
  // so d stays spawned even after its three seconds.
  climb->NextClimbPoint();
  climb->Reset();
  EXPECT_EQ(climb->climbPoint.get(), nullptr);
  EXPECT_EQ(climb->CurrentDirType, ClimbPointManager::DirType::Left);
  Wait(3.1);
  EXPECT_FALSE(pool.IsSpawned(c));
  EXPECT_TRUE(pool.IsSpawned(d));
}

TEST_F(LeftoverClimb, APointDespawnedElsewhereIsNotTakenAgainWhenTheTemplateIsReused) {
  climb->NextClimbPoint();
  GameObject* a = climb->climbPoint.get();
  climb->NextClimbPoint();
  // a already has a removal pending from the call before, and despawning it by hand leaves that
  // removal to come due.
  ASSERT_TRUE(pool.Despawn(a));
  // The pool hands the same instance out again as the new current point.
  climb->NextClimbPoint();
  // The pointer is the same as before, so comparing objects could not tell the old use from the
  // new one. Waiting 3.1 s goes past the moment when the first removal was due.
  ASSERT_EQ(climb->climbPoint.get(), a);
  Wait(3.1);
  EXPECT_TRUE(pool.IsSpawned(a)) << "the old removal must not take the current point";
}

TEST_F(LeftoverClimb, TheBackgroundBlendsBetweenNeighbouringThresholds) {
  const auto& colours = play->backGroundColors;
  auto mid = [](Color a, Color b) { return Color{(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 1}; };
  struct Case {
    int count;
    Color want;
  };
  // Thresholds lie 10 apart, from 0 for colours[0] to 50 for colours[5]. A count of 45 is halfway
  // from 40 to 50 and so gives the average of colours 4 and 5. Counts outside that span take the
  // nearest end colour.
  const Case cases[] = {{-3, colours[0]},
                        {0, colours[0]},
                        {5, mid(colours[0], colours[1])},
                        {10, colours[1]},
                        {45, mid(colours[4], colours[5])},
                        {50, colours[5]},
                        {999, colours[5]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    play->climbCount = c.count;
    const Color got = play->BackGroundColor();
    EXPECT_NEAR(got.r, c.want.r, 1e-5);
    EXPECT_NEAR(got.g, c.want.g, 1e-5);
    EXPECT_NEAR(got.b, c.want.b, 1e-5);
  }
  // Each new point refreshes the sprite.
  play->climbCount = 20;
  climb->NextClimbPoint();
  // 20 falls exactly on the third threshold, so no blending is involved and the colours can be
  // compared without a tolerance.
  EXPECT_EQ(play->BackGround->color(), colours[2]);
}

}  // namespace
