#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Joystick.h"
#include "engine/input/Pointer.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchGesture.h"
#include "engine/ui/Widgets.h"

using namespace eng;

namespace {
// Records what the game would read each frame.
class Reader : public Component {
 public:
  std::vector<std::string> log;
  Joystick* stick = nullptr;
  void Update() override {
    std::string s = std::to_string(Time::frameCount()) + ":";
    if (stick && stick->pressed()) s += " stick " + std::to_string(stick->x()).substr(0, 4);
    if (Input::backKeyDown()) s += " back";
    if (Input::touchCount()) s += " touches " + std::to_string(Input::touchCount());
    log.push_back(s);
  }
};

class Pad : public Component, public PointerHandler {
 public:
  std::string events;
  void OnPointerDown(const PointerEventData&) override { events += "D"; }
  void OnPointerUp(const PointerEventData&) override { events += "U"; }
  void OnPointerClick(const PointerEventData&) override { events += "C"; }
  void OnPointerExit(const PointerEventData&) override { events += "X"; }
};
}  // namespace

TEST(Input, ScriptedStickBackKeyAndTouchesFrameByFrame) {
  Engine e;
  auto* ui = GameObject::Create("Joystick");
  auto* stick = ui->AddComponent<Joystick>();
  auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
  reader->stick = stick;
  ScriptedInput& in = Input::Scripted();
  in.At(2, [](ScriptedInput& s) { s.HoldStick(0.5f, -1); });
  in.At(3, [](ScriptedInput& s) {
    s.PressBack();
    s.SetTouchCount(2);
  });
  in.At(5, [](ScriptedInput& s) {
    s.ReleaseStick();
    s.SetTouchCount(0);
  });
  e.RunFrames(5);
  EXPECT_EQ(reader->log, (std::vector<std::string>{"1:", "2: stick 0.44", "3: stick 0.44 back touches 2",
                                                   "4: stick 0.44 touches 2", "5:"}))
      << "the stick is kept to the unit circle; the back key is down for one frame only";
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape) == false);

  // A hidden stick (alpha 0) still reads; an inactive one reads released.
  in.HoldStick(0, 1);
  e.Step(1.0 / 60);
  stick->setRingTouchColor({1, 1, 1, 0});
  EXPECT_FALSE(stick->shown());
  EXPECT_TRUE(stick->pressed());
  ui->SetActive(false);
  EXPECT_FALSE(stick->pressed());
}

TEST(Input, PointerEventsReachTheNearestHandlerAndSkipInactiveObjects) {
  Engine e;
  auto* button = GameObject::Create("Button_Action");
  auto* pad = button->AddComponent<Pad>();
  auto* icon = GameObject::Create("Icon", button);  // no handler: goes up to the button
  ScriptedInput& in = Input::Scripted();
  in.PointerDown(icon);
  in.PointerExit(button);
  e.Step(1.0 / 60);
  EXPECT_EQ(pad->events, "DX");
  in.Tap(button);
  e.Step(1.0 / 60);
  EXPECT_EQ(pad->events, "DXDUC");
  pad->setEnabled(false);
  EXPECT_EQ(EventSystem::Send(button, PointerEvent::Click), nullptr);
  pad->setEnabled(true);
  button->SetActive(false);
  EXPECT_EQ(EventSystem::Send(button, PointerEvent::Click), nullptr);
  EXPECT_EQ(pad->events, "DXDUC");
}

// Typed text and the edit keys go to the field that has the text focus, through the input phase.
TEST(Input, TypedTextReachesTheFocusedFieldOnly) {
  Engine e;
  auto* canvas = GameObject::Create("Canvas");
  auto* name = GameObject::Create("Name", canvas)->AddComponent<InputField>();
  auto* other = GameObject::Create("Other", canvas)->AddComponent<InputField>();
  std::string ended;
  name->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  ScriptedInput& in = Input::Scripted();

  in.TypeText("lost");  // nothing focused: nobody takes it
  e.Step(1.0 / 60);
  EXPECT_EQ(EventSystem::FocusedText(), nullptr);
  EXPECT_EQ(name->text(), "");

  in.Tap(name->gameObject());  // a click gives the focus
  e.Step(1.0 / 60);
  EXPECT_EQ(EventSystem::FocusedText(), name);
  in.TypeText("Ann");
  in.TypeText("ie");
  e.Step(1.0 / 60);
  EXPECT_EQ(name->text(), "Annie");
  EXPECT_EQ(other->text(), "");

  in.PressKey(KeyCode::Backspace);
  e.Step(1.0 / 60);
  e.Step(1.0 / 60);  // the key is up again: one character only
  EXPECT_EQ(name->text(), "Anni");
  in.PressKey(KeyCode::Return);
  e.Step(1.0 / 60);
  EXPECT_EQ(ended, "Anni");
  EXPECT_FALSE(name->isFocused());

  // A focused field that is not interactable, or on an inactive object, takes nothing.
  other->ActivateInputField();
  other->setInteractable(false);
  in.TypeText("x");
  e.Step(1.0 / 60);
  EXPECT_EQ(other->text(), "");
  other->setInteractable(true);
  other->ActivateInputField();
  canvas->SetActive(false);
  EXPECT_EQ(EventSystem::FocusedText(), nullptr);
}

// One field has the text focus at a time: tapping a second field while the first has it moves the
// typing there, and the first ends its edit with what it holds.
TEST(Input, TappingASecondFieldMovesTheTypingThere) {
  Engine e;
  auto* canvas = GameObject::Create("Canvas");
  auto* first = GameObject::Create("First", canvas)->AddComponent<InputField>();
  auto* second = GameObject::Create("Second", canvas)->AddComponent<InputField>();
  std::vector<std::string> ended;
  first->onEndEdit.AddListener([&](const std::string& t) { ended.push_back("first " + t); });
  second->onEndEdit.AddListener([&](const std::string& t) { ended.push_back("second " + t); });
  ScriptedInput& in = Input::Scripted();
  auto type = [&](GameObject* field, const char* text) {
    in.Tap(field);
    e.Step(1.0 / 60);
    in.TypeText(text);
    e.Step(1.0 / 60);
  };

  type(first->gameObject(), "Lions");
  type(second->gameObject(), "Tigers");
  EXPECT_EQ(first->text(), "Lions");
  EXPECT_EQ(second->text(), "Tigers");
  EXPECT_FALSE(first->isFocused());
  EXPECT_TRUE(second->isFocused());
  EXPECT_EQ(EventSystem::FocusedText(), second);
  EXPECT_EQ(ended, std::vector<std::string>{"first Lions"});

  // Back to the first: its text goes on from where it was; a Backspace edits it alone.
  type(first->gameObject(), "!");
  in.PressKey(KeyCode::Backspace);
  e.Step(1.0 / 60);
  e.Step(1.0 / 60);
  EXPECT_EQ(first->text(), "Lions");
  EXPECT_EQ(second->text(), "Tigers");
  EXPECT_EQ(ended, (std::vector<std::string>{"first Lions", "second Tigers"}));
  // Tapping the focused field again keeps its edit going.
  type(first->gameObject(), "s");
  EXPECT_EQ(first->text(), "Lionss");
  EXPECT_EQ(ended.size(), 2u);
}

// Scripted gestures arrive in the next frame's input phase, with their finger and picked object,
// to the listeners of their own event only; a disposed listener hears nothing more.
TEST(Input, TouchGesturesReachTheirListenersWithFingerAndPickedObject) {
  Engine e;
  auto* area = GameObject::Create("Area");
  std::vector<std::string> heard;
  auto name = [](const Gesture& g) { return g.pickedObject ? g.pickedObject->name() : std::string("-"); };
  Subscription down = TouchGestures::On(GestureEvent::TouchDown, [&](const Gesture& g) {
    heard.push_back("down " + name(g) + " " + std::to_string(g.fingerIndex));
  });
  Subscription up =
      TouchGestures::On(GestureEvent::TouchUp, [&](const Gesture& g) { heard.push_back("up " + name(g)); });
  Subscription cancel =
      TouchGestures::On(GestureEvent::Cancel, [&](const Gesture& g) { heard.push_back("cancel " + name(g)); });
  auto& in = Input::Scripted();
  in.TouchDown(area, 2);
  EXPECT_TRUE(heard.empty());
  e.Step(1.0 / 60);
  in.TouchUp(nullptr);
  in.TouchCancel(area, 1);
  e.Step(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"down Area 2", "up -", "cancel Area"}));
  EXPECT_EQ(TouchGestures::ListenerCount(), 3);
  down.Dispose();
  in.TouchDown(area);
  e.Step(1.0 / 60);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(TouchGestures::ListenerCount(), 2);
}
