/*
 * Checks the drift runner and the controls around it in small parts, from the arithmetic of a
 * single step to touches passing through the play manager. Tests of the runner alone put it on one
 * long floor tile and set its fields or call its methods directly, while the track and touch tests
 * build a battle root with RunnerKit. Every test creates its Engine before any object, since
 * objects and pools live in the current engine. Time passes only when a test steps the engine, so
 * the effect of a direct call can be checked before the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RunnerKit.h"
#include "engine/input/ScriptedInput.h"
#include "engine/timing/Timer.h"

using namespace eng;
using namespace runner_kit;
using State = DriftCharacter::State;
using Dir = DriftCharacter::TurnDir;

namespace {

// A runner standing at the origin of one long straight tile marked `dir`.
DriftCharacter* RunnerOnFloor(Dir dir = Dir::None) {
  auto* floor = GameObject::Create("Floor");
  auto* box = floor->AddComponent<BoxCollider>(Vector3{2, 1, 200});
  // Lowering the box by half its height puts its top at y 0. The runner's probe, at y -0.25, is
  // then inside the tile and finds its MapItem.
  box->setCenter({0, -0.5f, 0});
  floor->AddComponent<MapItem>()->Dir = dir;
  return MakeRunner(nullptr)->GetComponent<DriftCharacter>();
}

float Yaw(const Quaternion& q) {
  // Euler angles come back as 0 to 360, so a left turn reads as 270. Folding it to -90 lets the
  // tables use signed angles.
  float y = q.eulerAngles().y;
  return y > 180 ? y - 360 : y;
}

}  // namespace

// One step of the movement from a given state, speed and gauge.
TEST(LeftoverRunner, StepTableOfSpeedsGaugesAndStates) {
  struct Case {
    const char* what;
    State state;
    float speed, gauge, dt;
    int steps;
    State wantState;
    float wantSpeed, wantGauge;
  };
  // The rates behind the rows: Move gains 0.1 speed a second, so 0.95 plus a 1 s step would be
  // 1.05 and is capped at 1. Drift adds 10 gauge a second, so 0.1 s gives 1, and 99.5 stops at
  // 100. Boost spends 50 a second, so 0.1 s takes 10 down to 5.
  const Case cases[] = {
      {"move from rest reaches 1 after 10 s", State::Move, 0, 0, 0.1f, 100, State::Move, 1, 0},
      {"move never passes MoveSpeed", State::Move, 0.95f, 0, 1, 1, State::Move, 1, 0},
      {"drift drops a fast runner to 0.8 and fills", State::Drift, 1, 0, 0.1f, 1, State::Drift, 0.8f, 1},
      {"drift fills no further than 100", State::Drift, 0.8f, 99.5f, 0.1f, 1, State::Drift, 0.8f, 100},
      {"boost spends 50 a second at 2", State::Boost, 1, 10, 0.1f, 1, State::Boost, 2, 5},
      {"boost with an empty gauge ends in Move", State::Boost, 1, 0, 0.1f, 1, State::Move, 2, 0},
      {"one frame at 2, then Move caps at 1", State::Boost, 1, 0, 0.1f, 2, State::Move, 1, 0},
      {"None changes nothing", State::None, 0.3f, 7, 0.1f, 3, State::None, 0.3f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    DriftCharacter* r = RunnerOnFloor();
    // The fields are set directly rather than through Move or Drift, so that only Step acts on
    // them.
    r->CurrentState = c.state;
    r->CurrentSpeed = c.speed;
    r->CurrentBoostGauge = c.gauge;
    float travelled = 0;
    for (int i = 0; i < c.steps; ++i) {
      r->Step(c.dt);
      // The speed is read after the step because Step updates it before moving. In the first drift
      // row the runner covers 0.8 * 0.1 = 0.08, not 0.1.
      travelled += r->CurrentSpeed * c.dt;
    }
    EXPECT_EQ(r->CurrentState, c.wantState);
    EXPECT_NEAR(r->CurrentSpeed, c.wantSpeed, 1e-4f);
    EXPECT_NEAR(r->CurrentBoostGauge, c.wantGauge, 1e-3f);
    EXPECT_NEAR(r->transform().position().z, travelled, 1e-3f);
  }
}

TEST(LeftoverRunner, MoveRunsOneStepPerFrameAndOffTheTrackStopsWithGameOver) {
  Engine e;
  DriftCharacter* once = RunnerOnFloor();
  DriftCharacter* twice = MakeRunner(nullptr)->GetComponent<DriftCharacter>();
  // The floor is 2 wide, so x 0.5 is still on it, and both runners cross the same tile.
  twice->transform().setPosition({0.5f, 0, 0});
  once->Move();
  twice->Move();
  twice->Move();
  EXPECT_EQ(twice->Log(), (std::vector<std::string>{"Move ()", "Move ()"}));
  // 110 frames of 0.1 s are 11 s, enough for both to reach full speed after 10 s. If the second
  // Move had added a second step per frame, the two z values would differ.
  e.RunFrames(110, 0.1);
  EXPECT_GT(once->transform().position().z, 1.0f);
  EXPECT_FLOAT_EQ(twice->transform().position().z, once->transform().position().z);
  EXPECT_FLOAT_EQ(once->CurrentSpeed, 1.0f);

  // Placed off the track: the first step moves it, finds no tile, logs and stops.
  DriftCharacter* lost = MakeRunner(nullptr)->GetComponent<DriftCharacter>();
  lost->transform().setPosition({50, 0, 0});
  lost->CurrentSpeed = 1;
  lost->Move();
  // Two frames are run but only one step counts: the runner moves 1 * 0.1, then probes, finds
  // nothing and stops its timer. That is why z stays at 0.1.
  e.RunFrames(2, 0.1);
  ASSERT_EQ(lost->Log().back(), "Game Over!!");
  EXPECT_FALSE(lost->moveTimer.Active());
  const Vector3 where = lost->transform().position();
  EXPECT_NEAR(where.z, 0.1f, 1e-4f);
  e.RunFrames(10, 0.1);
  EXPECT_EQ(lost->transform().position(), where);
  // One "Move ()" and one "Game Over!!"; the extra frames add no further lines.
  EXPECT_EQ(lost->Log().size(), 2u);
}

// A press reads the tile under the probe: a new direction swings the model a quarter in 0.1 s,
// the direction already taken changes nothing; a release turns the body after the model.
TEST(LeftoverRunner, DriftSwingsOnlyIntoANewCornerAndBoostTurnsTheBody) {
  // `tile` is the direction marked on the floor, `taken` the one the runner already holds, and
  // `yaw` the model's angle after the swing.
  struct Case {
    Dir tile, taken;
    bool swings;
    float yaw;
  };
  const Case cases[] = {
      {Dir::Left, Dir::None, true, -90},
      {Dir::Right, Dir::Left, true, 90},
      {Dir::Left, Dir::Left, false, 0},
      {Dir::None, Dir::Right, false, 0},  // a new "none" is read but turns nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DriftCharacter::Name(c.tile) + std::string(" after ") + DriftCharacter::Name(c.taken));
    Engine e;
    DriftCharacter* r = RunnerOnFloor(c.tile);
    r->CurrentTurnDir = c.taken;
    r->CurrentState = State::Move;
    r->Drift();
    EXPECT_FALSE(r->IsTurn);
    EXPECT_EQ(r->CurrentTurnDir, c.tile);
    EXPECT_EQ(r->CurrentState, c.swings ? State::Drift : State::Move);
    EXPECT_EQ(r->driftTweenerSet, c.swings);
    // 0.12 s, a little more than the swing takes, so the model has reached its final angle.
    e.RunFrames(12, 0.01);
    EXPECT_NEAR(Yaw(r->Character3D->transform().localRotation()), c.yaw, 0.5f);
    r->Boost();
    EXPECT_EQ(r->CurrentState, State::Boost);
    // Boost hands the model's angle over to the body: the body takes the yaw and the model's local
    // rotation returns to 0. The model's world yaw stays the same, so nothing jumps on screen.
    EXPECT_NEAR(Yaw(r->transform().rotation()), c.yaw, 0.5f);
    EXPECT_NEAR(Yaw(r->Character3D->transform().rotation()), c.yaw, 0.5f);
    EXPECT_NEAR(Yaw(r->Character3D->transform().localRotation()), 0, 0.01f);
    EXPECT_EQ(r->Log(), (std::vector<std::string>{"Drift ()", "Boost ()"}));
  }
}

TEST(LeftoverRunner, TrackLaysElevenTilesWithCornerHints) {
  Engine e;
  Battle b = MakeBattle(e);
  // Run sets the size back to 1 itself, so a value given beforehand does not stretch the positions
  // or scales below.
  b.track->MapItemSize = 3;
  b.track->Run();
  EXPECT_EQ(b.track->MapItemSize, 1);
  EXPECT_EQ(b.track->beforeItem, MapCreateManager::MapItemType::End_R);
  struct Tile {
    const char* name;
    Vector3 at;
    Dir dir;
  };
  // A corner fills two squares, so the next tile starts beyond the second: Left at z 3 also covers
  // z 4, and the row goes on from x -1, z 4. The straight tiles before a corner carry its
  // direction, which is what a press reads; the corners and the last stretch carry None.
  const Tile want[] = {
      {"Start_R", {0, 0, 0}, Dir::Left},   {"Normal_R", {0, 0, 1}, Dir::Left},   {"Normal_R", {0, 0, 2}, Dir::Left},
      {"Left", {0, 0, 3}, Dir::None},      {"Normal_L", {-1, 0, 4}, Dir::Right}, {"Normal_L", {-2, 0, 4}, Dir::Right},
      {"Right", {-3, 0, 4}, Dir::None},    {"Normal_R", {-4, 0, 5}, Dir::None},  {"Normal_R", {-4, 0, 6}, Dir::None},
      {"Normal_R", {-4, 0, 7}, Dir::None}, {"End_R", {-4, 0, 8}, Dir::None},
  };
  Transform& track = b.track->TrackPos->transform();
  ASSERT_EQ(track.childCount(), 11);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    GameObject* tile = track.GetChild(i)->gameObject();
    EXPECT_EQ(tile->name(), want[i].name);
    EXPECT_EQ(tile->transform().localPosition(), want[i].at);
    EXPECT_EQ(tile->transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(tile->GetComponent<MapItem>()->Dir, want[i].dir);
  }
  EXPECT_EQ(b.track->makePostion, (Vector3{-4, 0, 8}));
  // Each tile came from the pool, and nothing else was spawned.
  EXPECT_EQ(PoolManager::Pools("GamePlayPoolManager").SpawnedCount(), 11);
}

// The touch area relays only touches on itself; the play manager latches presses and turns
// releases into the race's start and boosts; a cancel is a release.
TEST(LeftoverRunner, TouchAreaRelaysItsOwnTouchesToThePlayManager) {
  Engine e;
  Battle b = MakeBattle(e);
  b.track->Run();
  EXPECT_FALSE(b.play->gameCharacter);  // nothing but the first setting makes a runner
  b.play->FirstSetting();
  DriftCharacter* r = b.play->gameCharacter.get();
  ASSERT_NE(r, nullptr);
  // The runner is placed under CharacterPos, not under the track.
  EXPECT_EQ(r->transform().parent(), &b.play->CharacterPos->transform());
  EXPECT_EQ(b.timeline->CurrentGamePlayState(), GameTimelineManager::GamePlayState::Ready);
  auto& in = Input::Scripted();
  auto frame = [&] { e.Step(1.0 / 60); };

  // Outside the match state GamePlay a release does nothing.
  in.TouchUp(b.touchArea);
  frame();
  EXPECT_EQ(r->CurrentState, State::None);

  b.timeline->SetState(GameTimelineManager::State::GamePlay);
  auto* other = GameObject::Create("Other");
  // Neither a touch on another object nor one on nothing reaches the play manager, so the runner
  // stays in None.
  in.TouchUp(other);
  in.TouchUp(nullptr);
  frame();
  EXPECT_EQ(r->CurrentState, State::None);
  // The first release on the area itself starts the race, and the area keeps the index of the
  // finger that made it.
  in.TouchUp(b.touchArea, 3);
  frame();
  EXPECT_EQ(b.drag->fingerIndex, 3);
  EXPECT_EQ(b.timeline->CurrentGamePlayState(), GameTimelineManager::GamePlayState::Race);
  EXPECT_EQ(r->CurrentState, State::Move);

  in.TouchDown(b.touchArea, 1);
  frame();
  // The play manager still holds the first press, so this one logs no second "Drift ()".
  in.TouchDown(b.touchArea, 1);  // still latched
  frame();
  EXPECT_EQ(r->Log(), (std::vector<std::string>{"Move ()", "Drift ()"}));
  in.TouchCancel(b.touchArea, 1);
  frame();
  // The boost took the frame's step at 2 and, its small gauge spent, went back to Move.
  EXPECT_EQ(r->Log().back(), "Boost ()");
  // At most two drift frames fill about 0.33 of gauge, while one boost frame costs 50 / 60, about
  // 0.83, so a single step empties it. The speed still reads 2 because Move applies its cap only
  // in the next step.
  EXPECT_FLOAT_EQ(r->CurrentSpeed, 2);
  EXPECT_EQ(r->CurrentState, State::Move);
  EXPECT_FALSE(b.play->isTouchDown);

  // A disabled touch area stops listening.
  b.drag->setEnabled(false);
  in.TouchDown(b.touchArea);
  frame();
  EXPECT_EQ(r->Log().back(), "Boost ()");
  EXPECT_FALSE(b.play->isTouchDown);
}

TEST(LeftoverRunner, CameraCarrierFollowsTheDiagonalAndGaugeFills) {
  Engine e;
  auto* world = GameObject::Create("Gameplay_3D");
  auto* cam = GameObject::Create("Camera_0", world);
  cam->transform().setPosition({1, 5, -3});
  auto* carrierObj = GameObject::Create("Carrier");
  auto* carrier = carrierObj->AddComponent<CameraUpMove>();
  auto* mover = GameObject::Create("Mover")->AddComponent<CharacterMover>();
  mover->transform().setPosition({-4, 0, 8});
  carrier->CharacterMover = mover;
  carrier->Camera_0 = cam;
  carrier->Gameplay_3D = world;
  carrier->StartFollow();
  // 2 is the mean of the mover's x -4 and z 8. That puts the carrier at (2, 0, 2), the point of
  // the line x = z closest to the mover.
  EXPECT_FLOAT_EQ(carrier->calc, 2);
  EXPECT_EQ(carrierObj->transform().localPosition(), (Vector3{2, 0, 2}));
  EXPECT_EQ(cam->transform().parent(), &carrierObj->transform());
  // The camera keeps its world position when it joins the carrier at the origin and is then
  // carried along by (2, 0, 2): (1, 5, -3) becomes (3, 5, -1).
  EXPECT_EQ(cam->transform().position(), (Vector3{3, 5, -1}));
  carrier->StopFollow();
  EXPECT_EQ(cam->transform().parent(), &world->transform());
  EXPECT_EQ(carrierObj->transform().localPosition(), (Vector3{0, 0, 0}));
  // The camera must leave the carrier before the carrier returns to the origin, or it would be
  // pulled back to (1, 5, -3).
  EXPECT_EQ(cam->transform().position(), (Vector3{3, 5, -1}));

  auto* ui = GameObject::Create("Booster");
  auto* booster = ui->AddComponent<BoosterUI>();
  booster->Gauge = GameObject::Create("Gauge", ui)->AddComponent<Image>();
  // The gauge takes a fraction from 0 to 1, unlike the runner's own gauge, which runs to 100.
  booster->SetGauge(0.25f);
  EXPECT_FLOAT_EQ(booster->Gauge->fillAmount(), 0.25f);
  booster->Reset();
  EXPECT_FLOAT_EQ(booster->Gauge->fillAmount(), 0);
}
