/*
 * Slides an object's local y to a target over time, driven by a per-frame timer. The returned
 * subscription owns the slide, and disposing it stops the motion where it is.
 */
#include "game/battle/world/WorldWidgets.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/timing/Timer.h"

namespace WorldTween {

namespace {
// A running slide: ends itself once it has arrived.
struct Slide final : eng::Disposable {
  eng::Subscription frames;
  bool done = false;
  void Dispose() override {
    done = true;
    frames.Dispose();
  }
  bool Alive() const override { return !done; }
};
}  // namespace

eng::Subscription SlideLocalY(eng::Transform& t, float toY, float seconds) {
  eng::GameObject* owner = t.gameObject();
  eng::Ref<eng::GameObject> target(owner);
  const float fromY = t.localPosition().y;
  auto apply = [target, fromY, toY](float k) {
    eng::GameObject* g = target.get();
    if (!g) return;
    // The position is read afresh each frame, so x and z changes made elsewhere survive.
    eng::Vector3 p = g->transform().localPosition();
    p.y = fromY + (toY - fromY) * k;
    g->transform().setLocalPosition(p);
  };
  auto slide = std::make_shared<Slide>();
  // Arrives at once and keeps a zero duration out of the division below.
  if (seconds <= 0) {
    apply(1.0f);
    slide->done = true;
    return eng::Subscription(slide);
  }
  // The slide owns the frame callback; a strong reference back would form a cycle and keep both
  // alive.
  std::weak_ptr<Slide> weak = slide;
  auto elapsed = std::make_shared<double>(0.0);
  slide->frames = eng::Timer::EveryFrame(
      [apply, elapsed, seconds, weak]() {
        *elapsed += eng::Time::deltaTime();
        // Halfway, u = 0.5 gives 0.75, so a slide from 0 to 100 stands at 75.
        float u = static_cast<float>(std::min(1.0, *elapsed / seconds));
        apply(u * (2.0f - u));  // out-quad
        if (u >= 1.0f)
          if (auto s = weak.lock()) s->Dispose();
      },
      owner);
  return eng::Subscription(slide);
}

}  // namespace WorldTween
