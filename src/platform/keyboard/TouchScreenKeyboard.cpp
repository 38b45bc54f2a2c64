/*
 * Builds the text field and its Done button as engine objects whose listeners write to a shared
 * text and a shared ended flag. The keyboard object only reads those two back.
 */
#include "platform/keyboard/TouchScreenKeyboard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace plat {

std::unique_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(const std::string& text) {
  std::unique_ptr<TouchScreenKeyboard> k(new TouchScreenKeyboard());
  eng::GameObject* root = eng::GameObject::Create("TouchScreenKeyboard");
  root->AddComponent<eng::Canvas>()->setSortingOrder(1000);
  root->AddComponent<eng::RectTransform>();
  eng::GameObject* input = eng::GameObject::Create("Keyboard_Input", root);
  input->AddComponent<eng::RectTransform>();
  auto* field = input->AddComponent<eng::InputField>();
  // The listeners are not attached yet, so the shared text is set separately.
  field->SetTextWithoutNotify(text);
  *k->text_ = text;
  // The listeners hold these shared pointers rather than the keyboard, so they stay valid if they
  // run after it is destroyed.
  std::shared_ptr<bool> done = k->done_;
  std::shared_ptr<std::string> typed = k->text_;
  field->onValueChanged.AddListener([typed](const std::string& t) { *typed = t; });
  field->onEndEdit.AddListener([done, typed](const std::string& t) {
    *typed = t;
    *done = true;
  });
  field->ActivateInputField();
  eng::GameObject* ok = eng::GameObject::Create("Keyboard_Done", root);
  ok->AddComponent<eng::RectTransform>();
  eng::Ref<eng::InputField> f(field);
  ok->AddComponent<eng::Button>()->onClick.AddListener([f, done, typed] {
    // If the field is already gone, the text from its last change stands.
    if (f) *typed = f->text();
    *done = true;
  });
  eng::GameObject::Create("Text", ok)->AddComponent<eng::Label>()->setText("Done");
  k->object_ = root;
  k->field_ = field;
  return k;
}

TouchScreenKeyboard::~TouchScreenKeyboard() {
  if (object_) eng::GameObject::Destroy(object_.get());
}

const std::string& TouchScreenKeyboard::text() const { return *text_; }

}  // namespace plat
