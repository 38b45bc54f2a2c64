#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/app/ViewHelpers.h"

namespace {

TEST(CanvasScaler, SizesFollowTheSpriteCameraOnTheScreensShape) {
  struct Case {
    float nW, nH, sW, sH;
    eng::Vector2 size;
  };
  const Case cases[] = {
      {720, 960, 1080, 1920, {722, 1282}},  // screen taller than the layout
      {720, 960, 1536, 2048, {722, 962}},   // the same shape: the second case
      {720, 960, 2048, 1536, {722, 962}},   // layout taller than the screen: 1280 capped at 720
      {600, 960, 1080, 1620, {642, 962}},   // layout taller: the screen's shape gives 640
      {640, 960, 1600, 1200, {722, 962}},   // the cap applies to the width reached, not the layout's
      {720, 800, 1080, 1200, {722, 962}},   // second case: the height is at least 960
  };
  for (const Case& c : cases) {
    eng::Vector2 got = CanvasScalerForSpriteCamera::CanvasSize(c.nW, c.nH, c.sW, c.sH);
    EXPECT_FLOAT_EQ(got.x, c.size.x) << c.nW << "x" << c.nH << " on " << c.sW << "x" << c.sH;
    EXPECT_FLOAT_EQ(got.y, c.size.y) << c.nW << "x" << c.nH << " on " << c.sW << "x" << c.sH;
  }

  // The component sets its canvas's size when it starts.
  eng::Engine engine;
  AppScreen::SetSize(1080, 1920);
  eng::GameObject* cam = eng::GameObject::Create("SpriteCamera");
  auto* sprite = cam->AddComponent<SpriteCamera>();
  eng::GameObject* canvas = eng::GameObject::Create("Canvas");
  auto* rect = canvas->AddComponent<eng::RectTransform>();
  auto* scaler = canvas->AddComponent<CanvasScalerForSpriteCamera>();
  scaler->sourceSpriteCamera = sprite;
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 722);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 1282);
}

TEST(PageControl, IndicatorsAreClonedAndRemovedFromTheEnd) {
  eng::Engine engine;
  eng::GameObject* row = eng::GameObject::Create("Row");
  eng::GameObject* base = eng::GameObject::Create("Indicator", row);
  base->transform().setLocalScale({2, 2, 2});
  auto* group = row->AddComponent<eng::ToggleGroup>();
  auto* toggle = base->AddComponent<eng::Toggle>();
  toggle->setGroup(group);
  auto* control = row->AddComponent<PageControl>();
  control->indicatorBase = toggle;
  control->Awake();
  EXPECT_FALSE(base->activeSelf());

  control->SetNumberOfPages(3);
  ASSERT_EQ(control->indicators.size(), 3u);
  for (auto& t : control->indicators) {
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(t->gameObject()->parent(), row);
    EXPECT_FLOAT_EQ(t->transform().localScale().x, 2);
  }
  control->SetCurrentPage(1);
  EXPECT_TRUE(control->indicators[1]->isOn());
  control->SetCurrentPage(-1);
  control->SetCurrentPage(3);
  EXPECT_TRUE(control->indicators[1]->isOn());
  EXPECT_FALSE(control->indicators[0]->isOn());
  EXPECT_FALSE(control->indicators[2]->isOn());

  eng::Ref<eng::Toggle> first = control->indicators[0];
  control->SetNumberOfPages(1);
  ASSERT_EQ(control->indicators.size(), 1u);
  EXPECT_EQ(control->indicators[0].get(), first.get());
  engine.Step(1.0 / 60);
  EXPECT_EQ(row->children().size(), 2u);  // the template and the one left
}

}  // namespace
