/*
 * Moves the camera carrier with the runner, turns picked touches into play-manager calls and fills
 * the boost gauge. The camera is a child of the carrier between StartFollow and StopFollow, and
 * Follow has to be called again for each new position. Touch subscriptions last from OnEnable to
 * OnDisable.
 */
#include "game/legacy/RunnerControls.h"

#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"

void CameraUpMove::StartFollow() {
  if (eng::GameObject* cam = Camera_0.get()) cam->transform().SetParent(&transform(), true);
  Follow();
}

void CameraUpMove::Follow() {
  ::CharacterMover* mover = CharacterMover.get();
  if (!mover) return;
  const eng::Vector3 p = mover->transform().position();
  // The mean of x and z is the nearest point on the line x = z: a runner at x = -4, z = 10 puts
  // the carrier at 3, 0, 3.
  calc = (p.x + p.z) * 0.5f;
  transform().setLocalPosition({calc, 0, calc});
}

// The camera leaves the carrier before the carrier returns to the origin; in the other order it
// would be dragged along.
void CameraUpMove::StopFollow() {
  if (eng::GameObject* cam = Camera_0.get())
    cam->transform().SetParent(Gameplay_3D ? &Gameplay_3D->transform() : nullptr, true);
  transform().setLocalPosition({0, 0, 0});
}

void TouchDrag::OnEnable() {
  down_ = eng::TouchGestures::On(eng::GestureEvent::TouchDown, [this](const eng::Gesture& g) { Handle(g, true); });
  up_ = eng::TouchGestures::On(eng::GestureEvent::TouchUp, [this](const eng::Gesture& g) { Handle(g, false); });
  // A cancelled touch counts as a release; otherwise the play manager would keep its touch flag
  // set and ignore the next press.
  cancel_ = eng::TouchGestures::On(eng::GestureEvent::Cancel, [this](const eng::Gesture& g) { Handle(g, false); });
}

void TouchDrag::OnDisable() {
  down_.Dispose();
  up_.Dispose();
  cancel_.Dispose();
}

void TouchDrag::OnDestroy() { OnDisable(); }

void TouchDrag::Handle(const eng::Gesture& g, bool down) {
  if (!g.pickedObject || g.pickedObject != gameObject()) return;
  fingerIndex = g.fingerIndex;
  GamePlay* root = GamePlay::Instance();
  GamePlayManager* play = root ? root->gamePlayManager.get() : nullptr;
  if (!play) return;
  if (down) play->On_TouchDown();
  else play->On_TouchUp();
}

void BoosterUI::Reset() {
  if (Gauge) Gauge->setFillAmount(0);
}

void BoosterUI::SetGauge(float per) {
  if (Gauge) Gauge->setFillAmount(per);
}
