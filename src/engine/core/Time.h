#pragma once
// Frame time as game code reads it. Game time stops while the time scale is 0.

namespace eng {

struct TimeState {
  double time = 0;          // scaled game time since start
  double deltaTime = 0;     // scaled; during a fixed step, the fixed step
  double unscaledTime = 0;  // real time since start (frame-stepped in tests)
  double unscaledDeltaTime = 0;
  double timeScale = 1.0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double maximumDeltaTime = 1.0 / 3.0;  // cap of game time added in one frame
  long long frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = 60;
};

namespace Time {
const TimeState& state();
double time();
double deltaTime();
double unscaledTime();
double unscaledDeltaTime();
double timeScale();
void setTimeScale(double s);
double fixedDeltaTime();
long long frameCount();
}  // namespace Time

}  // namespace eng
