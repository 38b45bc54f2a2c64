// Where widgets and world points land on the window: rectangles from anchors, pivots and sizes
// on a canvas, the canvas's reference resolution fitted into windows of other shapes, and world
// points through perspective and orthographic cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "render/Layout.h"

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using render::CanvasFit;
using render::Rect;

struct RectCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // on a 1280 x 720 canvas, y up
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.what; }

class WidgetRectTest : public ::testing::TestWithParam<RectCase> {
 protected:
  eng::Engine engine;
};

TEST_P(WidgetRectTest, TheRectangleFollowsAnchorsPivotAndSize) {
  const RectCase& c = GetParam();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<eng::Canvas>();
  canvas->AddComponent<eng::RectTransform>();  // a canvas's own rectangle is its resolution
  GameObject* w = GameObject::Create("Widget", canvas);
  auto* rt = w->AddComponent<eng::RectTransform>();
  rt->setAnchorMin(c.anchorMin);
  rt->setAnchorMax(c.anchorMax);
  rt->setPivot(c.pivot);
  rt->setSizeDelta(c.size);
  rt->setAnchoredPosition(c.position);
  Rect r = render::WidgetRect(*w);
  EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
  EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
  EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.what;
  EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetRectTest,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        RectCase{"top right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-24, -16}, {240, 48}, {1016, 656, 240, 48}},
        RectCase{"bottom left, pivot at its centre",
                 {0, 0},
                 {0, 0},
                 {0.5f, 0.5f},
                 {180, 170},
                 {240, 240},
                 {60, 50, 240, 240}},
        RectCase{"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 96}, {0, 0, 1280, 96}},
        RectCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 48}, {0, -96}, {0, 96, 1280, 624}},
        RectCase{
            "a quarter of the width", {0.25f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -20}, {328, 10, 304, 700}},
        RectCase{"pivot off centre moves the box, not the point",
                 {0.5f, 0},
                 {0.5f, 0},
                 {0.5f, 0},
                 {0, 128},
                 {400, 104},
                 {440, 128, 400, 104}}),
    [](const ::testing::TestParamInfo<RectCase>& c) { return "Case" + std::to_string(c.index); });

TEST(WidgetRect, ChildrenSitInTheirParentsRectangleAndObjectsWithoutOneFillIt) {
  eng::Engine engine;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<eng::Canvas>()->setReferenceResolution({800, 600});
  GameObject* bar = GameObject::Create("Bar", canvas);
  auto* barRect = bar->AddComponent<eng::RectTransform>();
  barRect->setAnchorMin({0, 0});
  barRect->setAnchorMax({1, 0});
  barRect->setPivot({0.5f, 0});
  barRect->setSizeDelta({0, 100});
  barRect->setAnchoredPosition({0, 0});
  GameObject* tab = GameObject::Create("Tab", bar);
  auto* tabRect = tab->AddComponent<eng::RectTransform>();
  tabRect->setAnchorMin({0.5f, 0});
  tabRect->setAnchorMax({0.75f, 1});
  tabRect->setSizeDelta({-10, -10});
  tabRect->setAnchoredPosition({0, 0});
  GameObject* plain = GameObject::Create("Plain", tab);  // no rectangle of its own
  EXPECT_EQ(render::WidgetRect(*bar), (Rect{0, 0, 800, 100}));
  EXPECT_EQ(render::WidgetRect(*tab), (Rect{405, 5, 190, 90}));
  EXPECT_EQ(render::WidgetRect(*plain), render::WidgetRect(*tab));
  EXPECT_EQ(render::CanvasOf(*plain), canvas->GetComponent<eng::Canvas>());
}

struct FitCase {
  int width, height;
  float scale, offsetX, offsetY;
};

TEST(CanvasFit, TheLayoutKeepsItsProportionsAtAnyWindowSize) {
  const FitCase cases[] = {
      {1280, 720, 1, 0, 0},        // the reference itself
      {1920, 1080, 1.5f, 0, 0},    // same shape, larger
      {640, 360, 0.5f, 0, 0},      // same shape, smaller
      {1280, 1024, 1, 0, 152},     // taller: bars above and below
      {2560, 720, 1, 640, 0},      // wider: bars at the sides
      {800, 800, 0.625f, 0, 175},  // square
  };
  for (const FitCase& c : cases) {
    CanvasFit f = CanvasFit::For({1280, 720}, c.width, c.height);
    EXPECT_FLOAT_EQ(f.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(f.offsetX, c.offsetX) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(f.offsetY, c.offsetY) << c.width << "x" << c.height;
    // The canvas's corners land on the fitted area's corners (y flips: pixels go down).
    Vector2 bottomLeft = f.ToPixel({0, 0}), topRight = f.ToPixel({1280, 720});
    EXPECT_FLOAT_EQ(bottomLeft.x, c.offsetX);
    EXPECT_FLOAT_EQ(bottomLeft.y, c.height - c.offsetY);
    EXPECT_FLOAT_EQ(topRight.x, c.width - c.offsetX);
    EXPECT_FLOAT_EQ(topRight.y, c.offsetY);
    // Pixels back to the canvas give the same point.
    Vector2 back = f.ToCanvas(f.ToPixel({321, 123}).x, f.ToPixel({321, 123}).y);
    EXPECT_NEAR(back.x, 321, 1e-3);
    EXPECT_NEAR(back.y, 123, 1e-3);
  }
  // A rectangle: its top edge in pixels comes from the canvas's top.
  CanvasFit f = CanvasFit::For({1280, 720}, 1280, 720);
  render::PixelRect p = f.ToPixels({1016, 656, 240, 48});
  EXPECT_FLOAT_EQ(p.x, 1016);
  EXPECT_FLOAT_EQ(p.y, 16);
  EXPECT_FLOAT_EQ(p.w, 240);
  EXPECT_FLOAT_EQ(p.h, 48);
}

class ProjectionTest : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::Camera* camera = nullptr;
  void SetUp() override {
    GameObject* g = GameObject::Create("Camera");
    camera = g->AddComponent<eng::Camera>();
    // Above and behind the origin, looking down at it.
    g->transform().setPosition({0, 20, -20});
    g->transform().LookAt({0, 0, 0});
  }
  Vector2 at(Vector3 world, int w = 1280, int h = 720) {
    auto p = render::WorldToPixel(*camera, world, w, h);
    EXPECT_TRUE(p.has_value());
    return p.value_or(Vector2{-1, -1});
  }
};

TEST_F(ProjectionTest, WorldPointsLandWhereTheCameraSeesThem) {
  Vector2 centre = at({0, 0, 0});
  EXPECT_NEAR(centre.x, 640, 0.01);
  EXPECT_NEAR(centre.y, 360, 0.01);
  // Right in the world is right on screen, farther away is higher up, and nearer is lower.
  EXPECT_GT(at({5, 0, 0}).x, 640);
  EXPECT_LT(at({-5, 0, 0}).x, 640);
  EXPECT_LT(at({0, 0, 5}).y, 360);
  EXPECT_GT(at({0, 0, -5}).y, 360);
  // Perspective: the same step looks smaller farther away.
  float nearStep = at({1, 0, -5}).x - at({0, 0, -5}).x, farStep = at({1, 0, 5}).x - at({0, 0, 5}).x;
  EXPECT_GT(nearStep, farStep);
  // Behind the camera: nowhere.
  EXPECT_FALSE(render::WorldToPixel(*camera, {0, 20, -30}, 1280, 720).has_value());
}

TEST_F(ProjectionTest, TheWindowsShapeDecidesTheAspectAndOrthographicKeepsSizes) {
  // The vertical view is the same in a wider window; the horizontal one widens with it.
  Vector2 narrow = at({5, 0, 0}, 720, 720), wide = at({5, 0, 0}, 1440, 720);
  EXPECT_NEAR(narrow.x - 360, wide.x - 720, 0.01);
  EXPECT_NEAR(at({0, 0, 5}, 720, 720).y, at({0, 0, 5}, 1440, 720).y, 0.01);
  camera->setOrthographic(true);
  camera->setOrthographicSize(10);
  float nearStep = at({1, 0, -5}).x - at({0, 0, -5}).x, farStep = at({1, 0, 5}).x - at({0, 0, 5}).x;
  EXPECT_NEAR(nearStep, farStep, 1e-3);
  EXPECT_NEAR(nearStep, 360.0f / 10.0f, 1e-3);  // half the height is ten units
}

}  // namespace
