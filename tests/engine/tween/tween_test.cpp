/*
 * Creates tweens on a live engine, advances it in small fixed steps and checks the animated
 * values, the callbacks and the number of active tweens. Chained setters configure a tween, which
 * then moves as the engine steps. It drives either a setter callback or an object's transform, and
 * it ends by completing, by Kill or with its object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

using namespace eng;

namespace {
void frames(Engine& e, int n, double dt = 1.0 / 60) {
  for (int i = 0; i < n; ++i) e.Step(dt);
}
}  // namespace

TEST(Tween, UnderTimeScaleZeroOnlyTweensIgnoringTheTimeScaleAdvance) {
  Engine e;
  float game = -1, real = -1;
  bool gameDone = false, realDone = false, callDone = false;
  Tweens::To(0, 10, 1, [&](float v) { game = v; }).SetEase(Ease::Linear).OnComplete([&] { gameDone = true; });
  // SetUpdate(true) makes this tween ignore the time scale; the last argument of DelayedCall below
  // does the same.
  Tweens::To(0, 10, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] {
    realDone = true;
  });
  Tweens::DelayedCall(
      0.5f, [&] { callDone = true; }, true);
  Time::setTimeScale(0);
  // 30 frames of 1/60 s are half of the 1 s duration, so the linear tween from 0 to 10 stands near
  // 5.
  frames(e, 30);
  EXPECT_FLOAT_EQ(game, 0);
  EXPECT_NEAR(real, 5, 0.2f);
  EXPECT_TRUE(callDone);
  frames(e, 40);
  EXPECT_TRUE(realDone);
  EXPECT_FLOAT_EQ(real, 10);
  EXPECT_FALSE(gameDone);
  EXPECT_FLOAT_EQ(game, 0);
  Time::setTimeScale(1);
  // One frame more than the 60 that make up 1 s, so rounding cannot leave the tween just short of
  // its end.
  frames(e, 61);
  EXPECT_TRUE(gameDone);
  EXPECT_FLOAT_EQ(game, 10);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, PathMovePassesThroughItsWaypoints) {
  Engine e;
  auto* g = GameObject::Create("Orb");
  std::vector<Vector3> waypoints = {{2, 1, 0}, {4, 0, 3}, {1, -2, 5}};
  bool done = false;
  Tweens::DOLocalPath(g->transform(), waypoints, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  std::vector<float> closest(waypoints.size(), 1e9f);
  Vector3 prev = g->transform().localPosition();
  float maxStep = 0;
  while (!done) {
    // The straight legs between the points add up to about 10.1, so a step of 1/480 s covers about
    // 0.02. That is fine enough to sample each waypoint within the 0.03 allowed below.
    e.Step(1.0 / 480);
    Vector3 p = g->transform().localPosition();
    maxStep = std::max(maxStep, Vector3::Distance(p, prev));
    prev = p;
    for (size_t i = 0; i < waypoints.size(); ++i) closest[i] = std::min(closest[i], Vector3::Distance(p, waypoints[i]));
    // Ends the loop if the tween never completes; 1 s needs about 480 frames.
    ASSERT_LT(e.time().frameCount, 2000);
  }
  for (size_t i = 0; i < waypoints.size(); ++i) EXPECT_LT(closest[i], 0.03f) << "waypoint " << i;
  EXPECT_EQ(g->transform().localPosition(), waypoints.back());
  // An even speed: no frame jumps far ahead of the others.
  TweenPath path({{0, 0, 0}, waypoints[0], waypoints[1], waypoints[2]}, PathType::CatmullRom);
  // Length / 480 is the average distance per frame, and the factor 1.6 is the unevenness
  // tolerated. The path is rebuilt with the start point in front of the waypoints.
  EXPECT_LT(maxStep, path.Length() / 480 * 1.6f);
}

TEST(Tween, DelayLoopsCallbacksEaseAndKill) {
  Engine e;
  auto* g = GameObject::Create("Panel");
  g->transform().setLocalPosition({0, 0, 0});
  int updates = 0, steps = 0, completes = 0;
  // In steps of 0.0125 s the delay takes 20 frames and each loop 40, so the loops end at about
  // frames 60 and 100.
  Tweens::DOLocalMoveY(g->transform(), 4, 0.5f)
      .SetDelay(0.25f)
      .SetLoops(2, LoopType::Yoyo)
      .OnUpdate([&] { ++updates; })
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  frames(e, 15, 0.0125);  // delay 0.1875 of 0.25: not started
  EXPECT_EQ(updates, 0);
  frames(e, 5, 0.0125);  // 0.25 in: started at its start value
  EXPECT_NEAR(g->transform().localPosition().y, 0, 1e-4f);
  frames(e, 20, 0.0125);  // half way through the first loop, out-quad: 0.75 of the way
  EXPECT_NEAR(g->transform().localPosition().y, 3, 1e-4f);
  // Frame 62 is 0.05 into the way back. The yoyo retraces the curve in reverse, so y is 4 * (1 -
  // 0.05 * 0.05) = 3.99; starting the ease afresh from the top would give 3.61 and fail the 3.9
  // check.
  frames(e, 22, 0.0125);  // the first loop ended at the top
  EXPECT_EQ(steps, 1);
  EXPECT_GT(g->transform().localPosition().y, 3.9f);
  frames(e, 40, 0.0125);  // the yoyo came back down
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(steps, 2);
  EXPECT_FLOAT_EQ(g->transform().localPosition().y, 0);

  // Kill stops without completion; Kill(true) jumps to the end first.
  float v = 0;
  bool a = false, b = false;
  Tweener ta = Tweens::To(0, 1, 1, [&](float x) { v = x; }).OnComplete([&] { a = true; });
  Tweener tb = Tweens::DOScale(g->transform(), 2, 1).OnComplete([&] { b = true; });
  frames(e, 10);
  ta.Kill();
  tb.Kill(true);
  frames(e, 100);
  EXPECT_FALSE(a);
  EXPECT_LT(v, 1);
  EXPECT_TRUE(b);
  EXPECT_EQ(g->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(ta.IsActive());

  // A destroyed object ends its tweens quietly; Kill by target ends the others.
  auto* h = GameObject::Create("Doomed");
  bool doomedDone = false;
  Tweener th = Tweens::DOLocalMoveX(h->transform(), 5, 1).OnComplete([&] { doomedDone = true; });
  Tweens::DOLocalMoveZ(g->transform(), 5, 1);
  Tweens::DOLocalMoveX(g->transform(), 5, 1);
  frames(e, 2);
  GameObject::Destroy(h);
  // Counts just the two moves on g, since its earlier tweens have ended and th belongs to another
  // object.
  EXPECT_EQ(Tweens::Kill(g), 2);
  frames(e, 100);
  EXPECT_FALSE(doomedDone);
  EXPECT_FALSE(th.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, EndlessLoopsAndEases) {
  Engine e;
  int stepsDone = 0;
  Tweener t = Tweens::To(0, 1, 0.1f, [](float) {}).SetLoops(-1).OnStepComplete([&] { ++stepsDone; });
  // 1 s holds about ten loops of 0.1 s; the check for 9 leaves room for rounding.
  frames(e, 60);
  EXPECT_GE(stepsDone, 9);
  EXPECT_TRUE(t.IsActive());
  t.Kill();
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutCubic, Ease::OutBack, Ease::OutBounce}) {
    EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-5f);
    EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-5f);
  }
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
}
