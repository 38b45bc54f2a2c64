// The window's two data tables: shapes and colours by resource path (with a placeholder for
// paths it does not know, logged once), and widget placements by the end of an object's path.
// The shipped tables are loaded too, so a broken data file fails here rather than on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"
#include "render/Layout.h"
#include "render/Looks.h"

namespace {

using eng::GameObject;
using render::LayoutTable;
using render::Shape;
using render::ShapeTable;

TEST(ShapeTable, ExactNamesThenTheLongestPrefixAndAPlaceholderLoggedOnce) {
  ShapeTable t;
  std::string error;
  ASSERT_TRUE(t.LoadText(R"({"objects": {
      "Skin_*": {"shape": "top", "color": "#112233"},
      "Skin_8*": {"shape": "top", "color": "#445566"},
      "Skin_80001": {"shape": "top", "color": "#FF0000"},
      "HealKit": {"shape": "box", "color": "#00FF0080", "size": 2}},
    "sprites": {"Icon_Gold": "#FFD700"}})",
                         &error))
      << error;
  struct Case {
    const char* name;
    bool found;
    eng::Color color;
  };
  const Case cases[] = {
      {"Skin_80001", true, eng::Color::FromBytes(255, 0, 0)},         // exact beats every prefix
      {"Skin_80002", true, eng::Color::FromBytes(0x44, 0x55, 0x66)},  // the longer prefix
      {"Skin_70000", true, eng::Color::FromBytes(0x11, 0x22, 0x33)},
      {"HealKit", true, eng::Color::FromBytes(0, 255, 0, 128)},
      {"HealKit_2", false, {}},  // exact entries are not prefixes
      {"Wall", false, {}},
  };
  for (const Case& c : cases) {
    auto look = t.Find(c.name);
    ASSERT_EQ(look.has_value(), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(look->color, c.color) << c.name;
    }
  }
  EXPECT_EQ(t.Find("HealKit")->size, 2);

  // A path the table does not know: a placeholder every time, logged only the first.
  EXPECT_EQ(t.ForPath("Effects/Unknown").shape, Shape::Placeholder);
  EXPECT_EQ(t.ForPath("Effects/Unknown").shape, Shape::Placeholder);
  EXPECT_EQ(t.ForPath("Skin_80001").shape, Shape::Top);
  EXPECT_EQ(t.unknownLogged(), std::vector<std::string>{"Effects/Unknown"});

  // Sprites: the table's colour, else a steady one made from the name.
  EXPECT_EQ(t.SpriteColor("Icon_Gold"), eng::Color::FromBytes(255, 215, 0));
  EXPECT_EQ(t.SpriteColor("Icon_Other"), t.SpriteColor("Icon_Other"));
  EXPECT_NE(t.SpriteColor("Icon_Other"), t.SpriteColor("Icon_Another"));
}

TEST(ShapeTable, BadTablesAreRefusedWithAReason) {
  const char* bad[] = {"", "[1, 2]", "{\"objects\": {\"X\": {\"shape\": \"teapot\"}}}", "{not json"};
  for (const char* text : bad) {
    ShapeTable t;
    std::string error;
    EXPECT_FALSE(t.LoadText(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  EXPECT_FALSE(render::ParseColor("#12345").has_value());
  EXPECT_FALSE(render::ParseColor("123456").has_value());
  EXPECT_FALSE(render::ParseColor("#GG0000").has_value());
}

TEST(LayoutTable, TheLongestMatchingPathEndPlacesTheWidgetOnce) {
  eng::Engine engine;
  LayoutTable t;
  std::string error;
  ASSERT_TRUE(t.LoadText(R"({"reference": [1000, 500], "keys": {"Space": "Button_Action"}, "widgets": {
      "Text": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "Bar/*/Text": {"anchor": [0.5, 0.5], "size": [10, 10]},
      "Canvas/Bar": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "pos": [0, 0], "size": [0, 80]},
      "Hud": {"canvas": true},
      "Hud/Stick": {"anchor": [0, 0], "pos": [100, 100], "size": [150, 150]}}})",
                         &error))
      << error;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<eng::Canvas>()->setReferenceResolution({1000, 500});
  GameObject* bar = GameObject::Create("Bar", canvas);
  GameObject* tab = GameObject::Create("Tab", bar);
  GameObject* tabText = GameObject::Create("Text", tab);
  GameObject* loose = GameObject::Create("Text", canvas);
  GameObject* hud = GameObject::Create("Hud");
  GameObject* stick = GameObject::Create("Stick", hud);
  tab->AddComponent<eng::RectTransform>()->setSizeDelta({200, 60});

  t.Apply(*canvas);
  t.Apply(*hud);
  EXPECT_EQ(render::WidgetRect(*bar), (render::Rect{0, 0, 1000, 80}));
  EXPECT_EQ(render::WidgetRect(*tabText).w, 10);                           // "Bar/*/Text" beats "Text"
  EXPECT_EQ(render::WidgetRect(*loose), (render::Rect{0, 0, 1000, 500}));  // "Text" fills
  ASSERT_NE(hud->GetComponent<eng::Canvas>(), nullptr);                    // the table made it a canvas
  EXPECT_EQ(render::WidgetRect(*stick), (render::Rect{25, 25, 150, 150}));
  EXPECT_EQ(t.KeyTarget("Space"), "Button_Action");
  EXPECT_EQ(t.KeyTarget("Return"), "");

  // Once placed, the game may move a widget; the table does not put it back.
  bar->GetComponent<eng::RectTransform>()->setAnchoredPosition({0, 30});
  t.Apply(*canvas);
  EXPECT_EQ(render::WidgetRect(*bar).y, 30);
  // A new object of the same path is placed.
  GameObject::Destroy(bar);
  engine.Step(1.0 / 60);
  GameObject* again = GameObject::Create("Bar", canvas);
  t.Apply(*canvas);
  EXPECT_EQ(render::WidgetRect(*again), (render::Rect{0, 0, 1000, 80}));
}

TEST(LayoutTable, TheShippedTablesLoad) {
  eng::Resources::SetDataFolder(std::string(GRUMBLE_SOURCE_DIR) + "/data");
  std::string error;
  LayoutTable layout;
  EXPECT_TRUE(layout.Load(&error)) << error;
  ShapeTable shapes;
  EXPECT_TRUE(shapes.Load(&error)) << error;
  EXPECT_EQ(shapes.Find("Skin_80000")->shape, Shape::Top);
  EXPECT_EQ(layout.KeyTarget("Space"), "Button_Action");
  eng::Resources::SetDataFolder("");
}

}  // namespace
