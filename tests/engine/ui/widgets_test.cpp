/*
 * Exercises toggles, buttons, a slider, an input field, an image, rect layout and the text dump of
 * a widget tree. Most steps set a property and check the resulting value and the change callbacks,
 * whose calls are logged or counted. Taps are queued through Input::Scripted() and followed by an
 * engine step before their effect is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Widgets.h"

using namespace eng;

TEST(Widgets, TogglesInAGroupKeepOneOnAndReportChanges) {
  Engine e;
  auto* tabs = GameObject::Create("Tabs");
  auto* group = tabs->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    auto* g = GameObject::Create("Tab" + std::to_string(i), tabs);
    auto* tg = g->AddComponent<Toggle>();
    tg->setGroup(group);
    // Captures i by value because the loop variable is gone by the time the listener runs.
    tg->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.push_back(tg);
  }
  t[0]->setIsOn(true);
  // Turning one toggle on switches the other off first, so "0-" is logged before "2+".
  t[2]->setIsOn(true);
  EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
  t[2]->setIsOn(false);  // the last one on stays on
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[2]}));
  Input::Scripted().Tap(t[1]->gameObject());
  e.Step(1.0 / 60);
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_FALSE(t[2]->isOn());
  t[0]->setInteractable(false);
  Input::Scripted().Tap(t[0]->gameObject());
  e.Step(1.0 / 60);
  EXPECT_FALSE(t[0]->isOn());
  // Once this is allowed, the same setIsOn(false) that was refused above can leave the group with
  // none on.
  group->setAllowSwitchOff(true);
  t[1]->setIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(Widgets, ButtonsSlidersInputFieldsAndPictures) {
  Engine e;
  auto* g = GameObject::Create("Button_Rank");
  auto* b = g->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Input::Scripted().Tap(g);
  e.Step(1.0 / 60);
  b->setInteractable(false);
  // A disabled button ignores a direct Click too, so clicks stays at the 1 from the tap.
  b->Click();
  EXPECT_EQ(clicks, 1);

  auto* s = GameObject::Create("Slider")->AddComponent<Slider>();
  std::vector<float> values;
  s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  s->setMaxValue(10);
  s->setWholeNumbers(true);
  // With whole numbers 3.6 becomes 4, and 42 is held at the maximum of 10. The silent set to 1 is
  // missing from the log but does move the normalized value to 1 / 10.
  s->setValue(3.6f);
  s->setValue(42);
  s->SetValueWithoutNotify(1);
  EXPECT_EQ(values, (std::vector<float>{4, 10}));
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.1f);

  auto* field = GameObject::Create("inputField_SetNickName")->AddComponent<InputField>();
  // The limit counts bytes, not characters. "Grumble" fills all 7, so "ball" adds nothing, and
  // after Backspace one free byte is too few for a three-byte character.
  field->setCharacterLimit(7);
  std::string ended;
  int changes = 0;
  field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  field->Type("Grumble");
  field->Type("ball");
  EXPECT_EQ(field->text(), "Grumble");
  field->Backspace();
  field->Type("\xED\x95\x9C");  // one three-byte character does not fit in the last byte
  EXPECT_EQ(field->text(), "Grumbl");
  field->DeactivateInputField();
  EXPECT_EQ(ended, "Grumbl");
  // One change for the first Type and one for Backspace; input that is refused does not notify.
  EXPECT_EQ(changes, 2);
  field->SetTextWithoutNotify("");
  EXPECT_EQ(changes, 2);

  auto* img = GameObject::Create("circleImg")->AddComponent<Image>();
  img->setFillAmount(1.7f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  img->setFillAmount(-1);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0);
  img->setSprite(Resources::LoadSprite("ChestBox/Grade_Back_1"));
  EXPECT_EQ(img->sprite().name, "ChestBox/Grade_Back_1");
}

TEST(Widgets, RectOffsetsCoverTheParentAndTheTreeDumpShowsEveryWidget) {
  Engine e;
  auto* canvas = GameObject::Create("Main_UI_Canvas");
  canvas->AddComponent<Canvas>();
  auto* canvasRect = canvas->AddComponent<RectTransform>();
  canvasRect->setSizeDelta({1280, 720});
  auto* popup = GameObject::Create("Main_Notice", canvas);
  auto* rt = popup->AddComponent<RectTransform>();
  // Anchors at (0,0) and (1,1) stretch the rect over its parent, so offsets of zero mean exactly
  // the parent's size.
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({1, 1});
  popup->transform().setLocalPosition({0, 0, -300});
  rt->setOffsetMin({0, 0});
  rt->setOffsetMax({0, 0});
  EXPECT_EQ(rt->size(), (Vector2{1280, 720}));
  EXPECT_EQ(rt->offsetMin(), (Vector2{0, 0}));
  EXPECT_EQ(popup->transform().localPosition(), (Vector3{0, 0, -300}));
  // Moving the lower left corner by (10, 20) shrinks the size to 1280 - 10 by 720 - 20 and shifts
  // the centre by half as much, (5, 10).
  rt->setOffsetMin({10, 20});
  EXPECT_EQ(rt->size(), (Vector2{1270, 700}));
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{5, 10}));

  auto* title = GameObject::Create("Title", popup);
  auto* label = title->AddComponent<Label>();
  label->setText("Kills 5");
  label->setFont({"NanumGothic"});
  label->setFontSize(30);
  auto* bar = GameObject::Create("EnergyBar", popup);
  bar->AddComponent<SpriteProgressBar>()->setValue(0.5f);
  bar->SetActive(false);
  GameObject::Create("Ok", popup)->AddComponent<Button>()->setInteractable(false);
  // The match is exact, so a change to the dump format has to be made here as well. Children are
  // indented by two spaces, inactive ones are still listed, and Main_Notice shows no brackets
  // although it has a RectTransform.
  EXPECT_EQ(DumpWidgetTree(canvas),
            "Main_UI_Canvas [Canvas order=0]\n"
            "  Main_Notice\n"
            "    Title [Label text=\"Kills 5\" font=\"NanumGothic\" size=30 color=#FFFFFFFF]\n"
            "    EnergyBar (inactive) [SpriteProgressBar value=0.5 sprite=\"\" color=#FFFFFFFF]\n"
            "    Ok [Button disabled listeners=0]\n");
}
