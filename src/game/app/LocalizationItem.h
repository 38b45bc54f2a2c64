#pragma once
// The text binder of a label: holds a localisation key and, whenever the label becomes visible,
// fills the label on the same object with that key's text in the chosen language, with the text's
// font size and font. The SetText overloads with arguments replace every "{0}" (and then every
// "{1}") of the stored text; the plain SetText leaves texts with a "{0}" to them.
//
// Nothing happens while the object is not active in the hierarchy, or when the key has no text
// (the label keeps what it shows).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/app/LocalizationDataManager.h"

class LocalizationItem : public eng::Component {
 public:
  std::string key;
  SystemLanguage language = SystemLanguage::Unknown;  // of the last fill
  int fontSize = 0;
  int fontIndex = 0;

  void OnEnable() override { SetText(); }

  void SetText();
  void SetText(int value);
  void SetText(const std::string& value);
  void SetText(const char* value) { SetText(std::string(value ? value : "")); }
  void SetText(int first, int second);
  void SetText(const std::string& first, const std::string& second);

 private:
  struct Replace {
    const std::string* first = nullptr;
    const std::string* second = nullptr;
  };
  void Fill(bool plain, Replace replace);
  void FindLabel();

  // The label on the same object, remembered once found: one of the three kinds.
  eng::Ref<eng::Label> t;
  eng::Ref<eng::TextMesh> textMesh;
  eng::Ref<eng::RichText> richTextLabel;
};

// Shows its object only on a device of one language (Korean on a Korean device, English on every
// other), checked every time it is enabled.
class LocalizationOnOff : public eng::Component {
 public:
  SystemLanguage selectLanguage = SystemLanguage::English;
  void OnEnable() override;
};
