/*
 * Puts a localised text, with its size and font, on whichever label its object carries, and
 * switches objects on or off by device language. Every SetText overload turns its values into
 * strings and ends in Fill, which looks the item up through GameStart's LocalizationDataManager.
 * Nothing is shown if that manager does not exist yet or the object is inactive, so SetText has to
 * be called again later.
 */
#include "game/app/LocalizationItem.h"

#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "game/app/GameStart.h"
#include "game/app/LocalStorage.h"

void LocalizationItem::SetText() { Fill(true, {}); }

void LocalizationItem::SetText(int value) {
  const std::string v = std::to_string(value);
  // Fill gets pointers to local strings, which is enough because it uses them only during the
  // call.
  Fill(false, {&v, nullptr});
}

void LocalizationItem::SetText(const std::string& value) { Fill(false, {&value, nullptr}); }

void LocalizationItem::SetText(int first, int second) {
  const std::string a = std::to_string(first), b = std::to_string(second);
  Fill(false, {&a, &b});
}

void LocalizationItem::SetText(const std::string& first, const std::string& second) { Fill(false, {&first, &second}); }

// The first kind found wins: Label, then TextMesh, then RichText. Members already set are kept and
// not searched for again. The object must exist, which Fill checks beforehand.
void LocalizationItem::FindLabel() {
  eng::GameObject* go = gameObject();
  if (!t) t = go->GetComponent<eng::Label>();
  if (!t && !textMesh) textMesh = go->GetComponent<eng::TextMesh>();
  if (!t && !textMesh && !richTextLabel) richTextLabel = go->GetComponent<eng::RichText>();
}

void LocalizationItem::Fill(bool plain, Replace replace) {
  eng::GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy()) return;
  GameStart* root = GameStart::Instance();
  LocalizationDataManager* texts = root ? root->localizationDataManager.get() : nullptr;
  if (!texts) return;
  language = texts->language;
  FindLabel();
  auto item = texts->GetData(LocalizationDataManager::LanguageName(language), key);
  if (!item) return;
  // A text with a "{0}" mark waits for an overload that brings a value; the plain call leaves the
  // label as it is.
  if (plain && item->Localization_Data.find("{0}") != std::string::npos) return;
  fontSize = item->Localization_Size;
  fontIndex = item->Localization_FontIndex;

  std::string text = item->Localization_Data;
  // "{0}/{1}" with 3 and 5 becomes "3/5". A null pointer leaves its mark in the text.
  if (replace.first) text = eng::text::ReplaceAll(text, "{0}", *replace.first);
  if (replace.second) text = eng::text::ReplaceAll(text, "{1}", *replace.second);

  auto badFont = [&](size_t count) {
    texts->storage().report("LocalizationItem.SetText / text " + key + " names font " + std::to_string(fontIndex) +
                            " of " + std::to_string(count));
  };
  const auto index = static_cast<size_t>(fontIndex);
  if (t) {
    t->setFontSize(fontSize);
    // Valid indexes run from 0 to size - 1. Outside them the label keeps its previous font and
    // text, and only the size has changed.
    if (fontIndex < 0 || index >= texts->fonts.size()) return badFont(texts->fonts.size());
    t->setFont(texts->fonts[index]);
    t->setText(text);
  } else if (textMesh) {
    textMesh->setSize(static_cast<float>(fontSize));
    textMesh->setFontSize(fontSize);
    if (fontIndex < 0 || index >= texts->fonts.size()) return badFont(texts->fonts.size());
    textMesh->setFont(texts->fonts[index]);
    textMesh->setText(text);
  } else if (richTextLabel) {
    richTextLabel->setFontSize(fontSize);
    if (fontIndex < 0 || index >= texts->richTextFonts.size()) return badFont(texts->richTextFonts.size());
    richTextLabel->setFont(texts->richTextFonts[index]);
    richTextLabel->setText(text);
  }
}

void LocalizationOnOff::OnEnable() {
  const SystemLanguage device = LocalizationDataManager::DeviceLanguage() == SystemLanguage::Korean
                                    ? SystemLanguage::Korean
                                    : SystemLanguage::English;
  // DeviceLanguage answers only Korean or English, so an object whose selectLanguage is Unknown is
  // switched off on every device.
  gameObject()->SetActive(device == selectLanguage);
}
