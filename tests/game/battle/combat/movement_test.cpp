// Arrival, steering, the movement limit and the dash of the own spinner on the free-for-all arena.
#include <cmath>

#include "CombatFixture.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/battle/character/PositionRules.h"

namespace {

class Movement : public OfflineArena {
 protected:
  void TearDown() override { eng::Input::Scripted().ReleaseStick(); }
  // Drops the own spinner in at (20, 8, z) and waits until it has landed.
  GameCharacter* DropIn(float z, std::vector<Arrival>* seen = nullptr) {
    GameCharacter* gc = MakeMine({20, 8, z});
    if (!gc) return nullptr;
    bool landed = FramesUntil(
        [&] {
          Arrival s = gc->gameCharacterMovements->CurrentState;
          if (seen && (seen->empty() || seen->back() != s)) seen->push_back(s);
          return s == Arrival::Battle;
        },
        400);
    return landed ? gc : nullptr;
  }
};

// Stick directions on screen are turned by 225 degrees onto the arena: up-left runs along -z.
constexpr float kDiag = 0.70710678f;

}  // namespace

TEST_F(Movement, ASpinnerDroppedInSlidesThenLandsAsAKinematicTriggerWithTheBattleCamera) {
  std::vector<Arrival> seen;
  GameCharacter* gc = DropIn(0, &seen);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(seen, (std::vector<Arrival>{Arrival::TopDown, Arrival::Sliding, Arrival::Battle}));

  EXPECT_TRUE(gc->mSphereCollider->isTrigger());
  EXPECT_TRUE(gc->mRigidbody->isKinematic());
  EXPECT_FALSE(gc->mRigidbody->useGravity());
  EXPECT_FLOAT_EQ(gc->transform().position().y, GameCharacterMovements::kBattleHeight);
  // The camera hangs orthographic under the rig, which now trails instead of following directly.
  EXPECT_EQ(ctx.camera->transform().parent(), &ctx.rig->transform());
  EXPECT_TRUE(ctx.camera->orthographic());
  EXPECT_FLOAT_EQ(ctx.camera->orthographicSize(), 33);
  EXPECT_EQ(ctx.camera->transform().localPosition(), eng::Vector3(80, 105, 80));
  EXPECT_FLOAT_EQ(ctx.rig->speed, 15);
  EXPECT_FALSE(ctx.rig->IsDirectFollow);
  EXPECT_TRUE(gc->gameCharacterEffectController->fx_FallingImpact->gameObject()->activeSelf());
  EXPECT_FALSE(gc->gameCharacterEffectController->fx_WhiteLines->gameObject()->activeSelf());

  // The rig trails its target by frame time x 15 of the way per frame.
  ctx.rig->target = gc->gameObject();
  const eng::Vector3 rigFrom = ctx.rig->transform().position();
  Frames(1);
  const eng::Vector3 rigWant = rigFrom + (gc->transform().position() - rigFrom) * (0.02f * 15);
  EXPECT_LT(eng::Vector3::Distance(ctx.rig->transform().position(), rigWant), 1e-3f);

  // With the stick released the first direction, (-0.5, 0, 0.5) turned, runs along -z.
  const eng::Vector3 before = gc->transform().position();
  Frames(10);
  const eng::Vector3 after = gc->transform().position();
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(before.z - after.z, 10 * 0.02f * gc->speedPower * std::sqrt(0.5f), 1e-3);

  // A late state call with the slide does not take the landed copy back.
  gc->gameCharacterMovements->PunRPC_SetState(1);
  gc->gameCharacterMovements->PunRPC_SetState(0);
  EXPECT_EQ(gc->gameCharacterMovements->CurrentState, Arrival::Battle);
}

TEST_F(Movement, TheHeldStickMovesAlongItsTurnedDirectionAndTheWallsStopIt) {
  GameCharacter* gc = DropIn(0);
  ASSERT_NE(gc, nullptr);
  // Up-left on screen: straight along -z, into the south wall (inner face at z = -30).
  eng::Input::Scripted().HoldStick(-kDiag, kDiag);
  Frames(5);
  const eng::Vector3 a = gc->transform().position();
  Frames(10);
  const eng::Vector3 b = gc->transform().position();
  EXPECT_NEAR(b.x, a.x, 1e-3);
  EXPECT_NEAR(a.z - b.z, 10 * 0.02f * gc->speedPower, 1e-3);
  Frames(400);
  // It stops once the wall is within the check length of its centre.
  const eng::Vector3 atWall = gc->transform().position();
  EXPECT_GT(atWall.z, -29.35f);
  EXPECT_LE(atWall.z, -BattleMaps::kFFAHalfSize + PositionRules::kCheckLength);
  EXPECT_NEAR(atWall.x, 20, 1e-3);

  // Up on screen runs diagonally toward the south-west: the wall turns it west along itself,
  // and the corner stops it.
  eng::Input::Scripted().HoldStick(0, 1);
  Frames(50);
  const eng::Vector3 sliding = gc->transform().position();
  EXPECT_LT(sliding.x, atWall.x - 1);
  EXPECT_NEAR(sliding.z, atWall.z, 0.3);
  EXPECT_GT(sliding.z, -BattleMaps::kFFAHalfSize + 0.2f);
  Frames(800);
  const eng::Vector3 corner = gc->transform().position();
  EXPECT_LE(corner.x, -BattleMaps::kFFAHalfSize + PositionRules::kCheckLength);
  EXPECT_GT(corner.x, -29.35f);
  Frames(20);
  EXPECT_EQ(gc->transform().position(), corner);

  // Released, the spinner keeps the last direction: still stuck in the corner.
  eng::Input::Scripted().ReleaseStick();
  Frames(20);
  EXPECT_EQ(gc->transform().position(), corner);
}

TEST(MovementLimit, SlidesAlongAWallStopsInACornerAndIgnoresUntaggedThings) {
  eng::Engine engine;
  auto wall = [](const std::string& name, eng::Vector3 at, eng::Vector3 size, const char* tag) {
    eng::GameObject* g = eng::GameObject::Create(name);
    g->transform().setPosition(at);
    if (tag) g->setTag(tag);
    g->AddComponent<eng::BoxCollider>(size);
  };
  wall("South", {0, 0, -1.5f}, {20, 4, 1}, "Wall");  // face at z = -1
  wall("West", {-1.5f, 0, 0}, {1, 4, 20}, "Mob");    // face at x = -1
  wall("Crate", {5, 0, 0}, {1, 4, 1}, nullptr);      // face at x = 4.5
  engine.Step(0.02);
  using PositionRules::CheckPositionArea;
  const eng::Vector3 dz{0, 0, -0.1f};
  // Far from everything: unchanged.
  EXPECT_EQ(CheckPositionArea({3, 0, 3}, {0.1f, 0, -0.1f}), eng::Vector3(0.1f, 0, -0.1f));
  // Into the wall at an angle: slid along it.
  const eng::Vector3 slid = CheckPositionArea({3, 0, -0.5f}, {0.1f, 0, -0.1f});
  EXPECT_NEAR(slid.x, 0.1f, 1e-6);
  EXPECT_NEAR(slid.z, 0.0f, 1e-6);
  // Into the corner: the slid step meets the other wall.
  EXPECT_EQ(CheckPositionArea({-0.5f, 0, -0.5f}, {-0.1f, 0, -0.1f}), eng::Vector3(0, 0, 0));
  // An untagged obstacle is not looked at.
  EXPECT_EQ(CheckPositionArea({4, 0, 0}, {0.1f, 0, 0}), eng::Vector3(0.1f, 0, 0));
  // Straight into a wall: nothing is left of the step.
  const eng::Vector3 stopped = CheckPositionArea({0, 0, -0.5f}, dz);
  EXPECT_NEAR(stopped.magnitude(), 0.0f, 1e-6);
}

TEST_F(Movement, TheDashAddsItsPowerUntilItEndsAndTheButtonIsReadyAgainAfterItsDelay) {
  GameCharacter* gc = DropIn(15);
  ASSERT_NE(gc, nullptr);
  eng::Input::Scripted().HoldStick(-kDiag, kDiag);
  Frames(5);
  ASSERT_FLOAT_EQ(gc->dashTime, 3.5f);
  ASSERT_FLOAT_EQ(gc->dashDelayTime, 5.5f);
  auto speedOver = [&](int frames) {
    const float z = gc->transform().position().z;
    Frames(frames);
    return (z - gc->transform().position().z) / (frames * 0.02f);
  };
  EXPECT_NEAR(speedOver(10), gc->speedPower, 1e-3);

  Button_Action& button = *ctx.button;
  eng::EventSystem::Send(button.gameObject(), eng::PointerEvent::Down);
  EXPECT_TRUE(button.isRun);
  EXPECT_TRUE(button.isRunButton);
  EXPECT_TRUE(gc->CanDashAttack);
  EXPECT_FLOAT_EQ(button.circleImg->fillAmount(), 0);
  Frames(1);
  EXPECT_NEAR(speedOver(10), gc->speedPower + gc->dashPower, 1e-3);
  EXPECT_TRUE(gc->isPlay_Wind);
  EXPECT_TRUE(gc->gameCharacterEffectController->fx_Dash->gameObject()->activeSelf());

  // 3.5 s after the press the dash is over; pressing while the button cools down does nothing.
  Frames(158);
  EXPECT_TRUE(button.isRun);
  Frames(10);
  EXPECT_FALSE(button.isRun);
  EXPECT_FALSE(gc->CanDashAttack);
  EXPECT_NEAR(speedOver(5), gc->speedPower, 1e-3);
  button.Dash();
  EXPECT_FALSE(button.isRun);
  EXPECT_GT(button.circleImg->fillAmount(), 0.5f);
  EXPECT_LT(button.circleImg->fillAmount(), 1.0f);

  // Ready again 5.5 s after the press, with the fill full.
  Frames(80);
  EXPECT_TRUE(button.isRunButton);
  Frames(20);
  EXPECT_FALSE(button.isRunButton);
  EXPECT_FLOAT_EQ(button.circleImg->fillAmount(), 1);
  button.Dash();
  EXPECT_TRUE(button.isRun);
  // A reset of the match cancels the running dash and its end.
  button.ResetDash();
  EXPECT_FALSE(button.isRun);
  EXPECT_FALSE(button.DashEndTimer.Active());
}

TEST_F(Movement, InTeamRoomsTheDashMultipliesTheSpeedAndTheDashPadWinsWithoutBeingExtended) {
  ctx.roomType = RoomTypes::RoomType::Team10v10;
  ctx.balance->vs10_DashSpeed = 3;
  ctx.balance->vs10_DashTime = 2;
  GameCharacter* gc = manager->MakeMyGameCharacter_Team10vs10();
  ASSERT_NE(gc, nullptr);
  Landed(*gc, {0, 0, -20});
  eng::Input::Scripted().HoldStick(0, 1);  // no turn in team rooms: straight along +z
  Frames(2);
  auto speedOver = [&](int frames) {
    const eng::Vector3 p = gc->transform().position();
    Frames(frames);
    const eng::Vector3 q = gc->transform().position();
    EXPECT_NEAR(q.x, p.x, 1e-4);
    return (q.z - p.z) / (frames * 0.02f);
  };
  const float base = gc->speedPower;
  EXPECT_NEAR(speedOver(5), base, 1e-3);
  ctx.button->Dash();
  EXPECT_NEAR(speedOver(5), base * gc->dashPower, 1e-3);
  gc->Map_SpeedUp();
  EXPECT_NEAR(speedOver(5), base * 3, 1e-3);
  // Touching the pad again during the boost does not restart it: it ends 2 s after the first touch.
  gc->Map_SpeedUp();
  Frames(88);
  EXPECT_TRUE(gc->IsMapSpeedUp);
  Frames(10);
  EXPECT_FALSE(gc->IsMapSpeedUp);
  EXPECT_NEAR(speedOver(5), base * gc->dashPower, 1e-3);  // the dash still runs
}
