#pragma once
// Turns what the engine's scenes hold into two batches for a frame: the world through the
// battle camera (arena, spinners, items, effects as simple shapes) and every canvas's widgets
// (panels, images, labels, buttons, sliders, bars, toggles, fields, clipped scroll lists, the
// stick) fitted to the window, canvases in their sorting order and objects in hierarchy order.
// It also keeps what was drawn where, so that a pointer in window pixels finds the object under
// it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/view/Matrix4x4.h"
#include "render/Batch.h"
#include "render/Layout.h"
#include "render/Looks.h"
#include "render/TextAtlas.h"

namespace eng {
class Camera;
class Light;
class Engine;
class GameObject;
class ScrollList;
class Canvas;
}  // namespace eng

namespace render {

struct DrawnTarget {
  eng::Ref<eng::GameObject> object;
  PixelRect rect;
};

struct DrawnText {
  std::string text;
  PixelRect rect;
};

struct DrawnScroll {
  eng::Ref<eng::ScrollList> list;
  PixelRect rect;
};

class SceneDrawer {
 public:
  SceneDrawer(TextAtlas& text, ShapeTable& shapes, LayoutTable& layout);

  // Builds this frame's batches from the current engine for a window of this size.
  void Build(eng::Engine& engine, int width, int height);

  const Batch& world() const { return world_; }
  const Batch& ui() const { return ui_; }
  Batch& ui() { return ui_; }
  bool hasWorld() const { return camera_ != nullptr; }
  const eng::Matrix4x4& worldMatrix() const { return worldMatrix_; }
  eng::Color background() const { return background_; }
  // The battle camera drawn this frame (null when the world was not drawn).
  eng::Camera* camera() const { return camera_; }
  int worldObjects() const { return worldCount_; }

  // The topmost object that takes pointer events under a window pixel, or null.
  eng::GameObject* HitTest(float px, float py) const;
  eng::ScrollList* ScrollAt(float px, float py) const;
  // The texts drawn this frame with the boxes they were drawn in.
  const std::vector<DrawnText>& texts() const { return texts_; }
  // Where the stick was drawn, when it was.
  std::optional<PixelRect> joystickRect() const { return joystick_; }
  // The window pixels of an object's rectangle on its canvas as drawn this frame.
  std::optional<PixelRect> PixelsOf(const eng::GameObject& g) const;

 private:
  void buildWorld(eng::Engine& engine, int width, int height);
  void buildWorldWidgets(eng::Engine& engine, int width, int height);
  void buildCanvas(eng::GameObject& root, eng::Canvas& canvas, int width, int height);
  void drawWidgets(eng::GameObject& g, const Placed& placed, const CanvasFit& fit, std::optional<Rect> clip);
  // One walk over the scenes: the root canvases, the lights, the world's objects.
  void collect(eng::GameObject& g, bool inCanvas);
  std::vector<eng::GameObject*> canvasRoots_, worldObjects_, worldWidgets_;
  eng::Light* light_ = nullptr;
  eng::Camera* firstCamera_ = nullptr;
  TextAtlas& text_;
  ShapeTable& shapes_;
  LayoutTable& layout_;
  Batch world_, ui_;
  eng::Camera* camera_ = nullptr;
  eng::Matrix4x4 worldMatrix_;
  eng::Color background_{0.08f, 0.09f, 0.12f, 1};
  int worldCount_ = 0;
  std::vector<DrawnTarget> targets_;
  std::vector<DrawnScroll> scrolls_;
  std::vector<DrawnText> texts_;
  std::optional<PixelRect> joystick_;
  struct CanvasPlacement {
    eng::Ref<eng::GameObject> root;
    CanvasFit fit;
  };
  std::vector<CanvasPlacement> canvases_;
};

// The camera the battle is seen through: the main camera, else the first active camera.
eng::Camera* FindWorldCamera(eng::Engine& engine);

}  // namespace render
