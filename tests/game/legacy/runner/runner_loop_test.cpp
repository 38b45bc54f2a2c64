#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "RunnerKit.h"
#include "engine/input/ScriptedInput.h"

using namespace eng;
using namespace runner_kit;
using State = DriftCharacter::State;

namespace {

std::string Describe(const DriftCharacter& r) {
  const Vector3 p = r.transform().position();
  char line[160];
  std::snprintf(line, sizeof line, "%-5s speed %.2f gauge %5.1f turn %-5s at (%.2f, %.2f, %.2f)",
                DriftCharacter::Name(r.CurrentState), r.CurrentSpeed, r.CurrentBoostGauge,
                DriftCharacter::Name(r.CurrentTurnDir), p.x, p.y, p.z);
  return line;
}

}  // namespace

// The whole run in the frame loop with the physics world: the track is laid, the runner is
// spawned by the play manager's first setting, and a player's touches on the touch area start
// it, drift it into both corners and boost it out; past the last tile it stops with "Game Over!!".
TEST(LeftoverRunnerLoop, TouchesDriftAndBoostTheRunnerAlongTheTrackToItsEnd) {
  Engine e;
  Battle b = MakeBattle(e);
  b.track->Run();
  std::printf("track:");
  Transform& track = b.track->TrackPos->transform();
  for (int i = 0; i < track.childCount(); ++i) {
    GameObject* t = track.GetChild(i)->gameObject();
    const Vector3 p = t->transform().position();
    std::printf(" %s(%g,%g,%g)%s", t->name().c_str(), p.x, p.y, p.z,
                DriftCharacter::Name(t->GetComponent<MapItem>()->Dir));
  }
  std::printf("\n");
  b.play->FirstSetting();
  b.timeline->SetState(GameTimelineManager::State::GamePlay);
  DriftCharacter* r = b.play->gameCharacter.get();
  ASSERT_NE(r, nullptr);

  auto& in = Input::Scripted();
  in.TouchUp(b.touchArea);  // the first release starts the race
  // When to press and release: a press on the straight before each corner, held into the corner,
  // released on the square the corner turns into.
  int phase = 0;
  std::vector<State> seen;
  int lastSecond = -1;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    e.Step(1.0 / 60);
    const Vector3 p = r->transform().position();
    if (seen.empty() || seen.back() != r->CurrentState) seen.push_back(r->CurrentState);
    const int second = static_cast<int>(Time::time());
    if (second != lastSecond) {
      lastSecond = second;
      std::printf("t=%2d %s\n", second, Describe(*r).c_str());
    }
    if (phase == 0 && p.z >= 2.4f) in.TouchDown(b.touchArea), ++phase;
    else if (phase == 1 && p.z >= 3.95f) in.TouchUp(b.touchArea), ++phase;
    else if (phase == 2 && p.x <= -2.4f) in.TouchDown(b.touchArea), ++phase;
    else if (phase == 3 && p.x <= -3.95f) in.TouchUp(b.touchArea), ++phase;
    if (!r->Log().empty() && r->Log().back() == "Game Over!!") break;
  }
  std::printf("end  %s\n", Describe(*r).c_str());
  ASSERT_EQ(phase, 4);
  ASSERT_FALSE(r->Log().empty());
  EXPECT_EQ(r->Log().back(), "Game Over!!");
  EXPECT_EQ(r->Log(),
            (std::vector<std::string>{"Move ()", "Drift ()", "Boost ()", "Drift ()", "Boost ()", "Game Over!!"}));
  EXPECT_EQ(seen, (std::vector<State>{State::Move, State::Drift, State::Boost, State::Move, State::Drift, State::Boost,
                                      State::Move}));
  const Vector3 end = r->transform().position();
  EXPECT_NEAR(end.x, -4, 0.1f);
  EXPECT_GT(end.z, 8.5f);
  EXPECT_LT(end.z, 8.65f);  // the probe leaves the last tile at 8.6
  EXPECT_FALSE(r->moveTimer.Active());
  // Stopped for good: more frames move nothing.
  e.RunFrames(30);
  EXPECT_EQ(r->transform().position(), end);
}
