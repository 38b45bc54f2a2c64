/*
 * Holds the process-wide screen size and implements small view components on the engine's objects.
 * The page row grows by cloning a template toggle and shrinks from its end. For the canvas, Awake
 * looks up a rectangle that was not assigned, then SetScale passes the camera's native resolution
 * and the screen size to CanvasSize and writes the result to that rectangle, doing nothing if
 * camera or rectangle is absent.
 */
#include "game/app/ViewHelpers.h"

#include <algorithm>

namespace {
int g_width = 1080;
int g_height = 1920;
}  // namespace

int AppScreen::Width() { return g_width; }
int AppScreen::Height() { return g_height; }
void AppScreen::SetSize(int width, int height) {
  g_width = width;
  g_height = height;
}

void PageControl::Awake() {
  if (indicatorBase) indicatorBase->gameObject()->SetActive(false);
}

void PageControl::SetNumberOfPages(int number) {
  int count = static_cast<int>(indicators.size());
  if (count < number) {
    if (!indicatorBase) return;
    eng::GameObject* base = indicatorBase->gameObject();
    for (int i = count; i < number; ++i) {
      eng::GameObject* clone = eng::GameObject::Create(base->name(), base->parent());
      clone->transform().setLocalScale(base->transform().localScale());
      clone->SetActive(true);
      auto* toggle = clone->AddComponent<eng::Toggle>();
      if (indicatorBase->group()) toggle->setGroup(indicatorBase->group());
      toggle->SetIsOnWithoutNotify(false);
      indicators.emplace_back(toggle);
    }
  } else if (count > number) {
    // Runs from the back, so each erase takes the last element and the indices still to visit stay
    // valid. The max stops a negative number at index 0: with 3 indicators and -1, entries 2, 1
    // and 0 go.
    for (int i = count - 1; i >= std::max(number, 0); --i) {
      if (eng::Toggle* t = indicators[i].get()) eng::GameObject::Destroy(t->gameObject());
      indicators.erase(indicators.begin() + i);
    }
  }
}

void PageControl::SetCurrentPage(int index) {
  if (index < 0 || index >= static_cast<int>(indicators.size())) return;
  if (eng::Toggle* t = indicators[index].get()) t->setIsOn(true);
}

eng::RectTransform* ViewController::CachedRectTransform() {
  if (!cachedRectTransform && gameObject()) cachedRectTransform = gameObject()->GetComponent<eng::RectTransform>();
  return cachedRectTransform.get();
}

eng::Vector2 CanvasScalerForSpriteCamera::CanvasSize(float nW, float nH, float sW, float sH) {
  // A 720 x 960 layout on a 1080 x 1920 screen has 1.33 against 1.78, so the width is kept: 720 /
  // 1080 * 1920 = 1280, giving 722 x 1282. On a 1000 x 1000 screen the height is kept, and the
  // width of 960 is cut to 720: 722 x 962.
  if (nH / nW > sH / sW) {
    float a = nH * sW / sH;
    return {std::min(a, 720.0f) + 2, nH + 2};
  }
  float a = nW / sW * sH;
  return {nW + 2, std::max(a, 960.0f) + 2};
}

void CanvasScalerForSpriteCamera::Awake() {
  if (!rectTransform && gameObject()) rectTransform = gameObject()->GetComponent<eng::RectTransform>();
}

void CanvasScalerForSpriteCamera::SetScale() {
  if (!sourceSpriteCamera || !rectTransform) return;
  rectTransform->setSizeDelta(CanvasSize(static_cast<float>(sourceSpriteCamera->nativeResolutionWidth),
                                         static_cast<float>(sourceSpriteCamera->nativeResolutionHeight),
                                         static_cast<float>(AppScreen::Width()),
                                         static_cast<float>(AppScreen::Height())));
}
