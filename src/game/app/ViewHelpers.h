#pragma once
// Small view helpers of the application frame: the screen's size in pixels, a row of page
// indicators, a base view with a cached rectangle, a canvas sized to follow the 2D sprite camera,
// and an empty touch-scaling component kept in scenes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/Widgets.h"

// The screen in pixels. Our build has no window: a phone's portrait screen, 1080 x 1920, unless
// set otherwise.
namespace AppScreen {
int Width();
int Height();
void SetSize(int width, int height);
}  // namespace AppScreen

// The 2D sprite toolkit's camera: the resolution its layout was made for.
class SpriteCamera : public eng::Component {
 public:
  int nativeResolutionWidth = 720;
  int nativeResolutionHeight = 960;
};

// A row of page indicators cloned from one template toggle.
class PageControl : public eng::Component {
 public:
  eng::Ref<eng::Toggle> indicatorBase;
  std::vector<eng::Ref<eng::Toggle>> indicators;

  // Hides the template.
  void Awake() override;
  void SetNumberOfPages(int number);
  // Switches the indicator of `index` on; nothing for an index outside the list. Switching the
  // others off is the toggle group's work.
  void SetCurrentPage(int index);
};

// Base of views that read their own rectangle.
class ViewController : public eng::Component {
 public:
  // The object's rectangle, fetched on first use.
  eng::RectTransform* CachedRectTransform();
  // The base view has no title: the empty text, and setting it has no effect.
  virtual std::string Title() const { return {}; }
  virtual void SetTitle(const std::string&) {}

 private:
  eng::Ref<eng::RectTransform> cachedRectTransform;
};

// Sizes its canvas to the sprite camera's layout on the screen's shape.
class CanvasScalerForSpriteCamera : public eng::Component {
 public:
  eng::Ref<SpriteCamera> sourceSpriteCamera;
  eng::Ref<eng::RectTransform> rectTransform;

  void Awake() override;
  void Start() override { SetScale(); }
  void SetScale();

  // The canvas size for a native layout of nW x nH on a screen of sW x sH pixels: a layout taller
  // than the screen keeps its height and takes the screen's shape in width, at most 720; otherwise
  // it keeps its width and takes the screen's shape in height, at least 960; each plus 2.
  static eng::Vector2 CanvasSize(float nW, float nH, float sW, float sH);
};

// Kept in scenes for touch scaling; does nothing.
class TouchScalerStub : public eng::Component {
 public:
  void OnEnable() override {}  // intended: nothing happens when it is enabled
};
