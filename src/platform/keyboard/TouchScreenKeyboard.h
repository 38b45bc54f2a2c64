#pragma once
// The phone's on-screen keyboard, as a stand-in of our own: opening it puts a text field with the
// focus over everything on screen ("TouchScreenKeyboard/Keyboard_Input"), which takes what the
// player types (the keys, or the scripted run's `type`); Return or the "Done" button ends the entry.
// The game polls done() and reads text(), as it would on a phone. Closing (or destroying the
// object) takes the keyboard off the screen.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace eng {
class GameObject;
class InputField;
}  // namespace eng

namespace plat {

class TouchScreenKeyboard {
 public:
  // Opens a keyboard with the text in its field.
  static std::unique_ptr<TouchScreenKeyboard> Open(const std::string& text);
  ~TouchScreenKeyboard();
  TouchScreenKeyboard(const TouchScreenKeyboard&) = delete;
  TouchScreenKeyboard& operator=(const TouchScreenKeyboard&) = delete;

  // True once the entry has ended (Return or Done).
  bool done() const { return *done_; }
  const std::string& text() const;
  // The keyboard's object on screen (null once it is gone).
  eng::GameObject* object() const { return object_.get(); }

 private:
  TouchScreenKeyboard() = default;
  eng::Ref<eng::GameObject> object_;
  eng::Ref<eng::InputField> field_;
  std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
  std::shared_ptr<std::string> text_ = std::make_shared<std::string>();
};

}  // namespace plat
