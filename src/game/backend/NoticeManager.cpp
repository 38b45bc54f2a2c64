/*
 * Keeps one server notice on the device and shows it in a popup. SetNoticeData writes the version
 * to the player preferences and the first item as JSON to the local store; VersionCheck copies the
 * version back into the static set, and ShowNotice reads the item back and fills the popup. The
 * popup's check box writes the preference that IsShowToday reads, so both sides must build the key
 * from the same notice ID. The preferences and the local store are reached through GameStart, and
 * the code that uses them copes with their absence.
 */
#include "game/backend/NoticeManager.h"

#include "engine/json/Record.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Clock.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/StaticSet.h"
#include "game/backend/AccountLinks.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

namespace {

// Null until both the root and its local data manager exist, so callers must test the result.
eng::PlayerPrefs* Prefs() {
  GameStart* root = GameStart::Instance();
  return root && root->localDataManager ? &root->localDataManager->storage().prefs() : nullptr;
}

// A day of the month is at least 1, so it can never equal the -1 that stands for "not hidden".
int TodayUtc() { return eng::DateTime::DayOfMonth(eng::DateTime::UtcNow()); }

// A failed write is reported and not thrown, so callers carry on after it.
void SetPrefInt(const std::string& key, int value) {
  eng::PlayerPrefs* prefs = Prefs();
  if (!prefs) return;
  try {
    prefs->setInt(key, value);
  } catch (const std::exception& e) {
    Seam<AccountLinks>().Report(ZarqErrorManager::ErrorTitle::SaveFileStore,
                                "NoticeManager / " + key + " / " + e.what());
  }
}

}  // namespace

void NoticeManager::VersionCheck() {
  eng::PlayerPrefs* prefs = Prefs();
  GameStart* root = GameStart::Instance();
  if (!prefs || !root || !root->staticSet) return;
  int version = prefs->getInt(kVersionPref, -1);
  // A negative or absent version leaves the static set's value as it was.
  if (version >= 0) root->staticSet->NoticeDataVersion = version;
}

void NoticeManager::SetNoticeData(const std::optional<Tovix::PData_Notice>& pData) {
  if (!pData || pData->NoticeDataList.empty()) return;
  GameStart* root = GameStart::Instance();
  if (!root || !root->localDataManager) return;
  SetPrefInt(kVersionPref, pData->NoticeDataVersion);
  root->localDataManager->SetNoticeData(eng::json::write(pData->NoticeDataList.front(), eng::json::EnumStyle::Number));
}

// With 14 stored, the notice is held back while the UTC day is 14 and shown again on 15. Without
// preferences it counts as showable.
bool NoticeManager::IsShowToday(int id) {
  eng::PlayerPrefs* prefs = Prefs();
  if (!prefs) return true;
  int stored = prefs->getInt(kDayPrefPrefix + std::to_string(id), -1);
  return stored == -1 || stored != TodayUtc();
}

void NoticeManager::ShowNotice() {
  if (onlyOne) return;
  GameStart* root = GameStart::Instance();
  if (!root || !root->localDataManager) return;
  auto text = root->localDataManager->GetNoticeData();
  if (!text) return;
  Tovix::PData_NoticeItem item;
  try {
    item = eng::json::read<Tovix::PData_NoticeItem>(*text);
  } catch (const eng::json::Error& e) {
    Seam<AccountLinks>().Report(
        ZarqErrorManager::ErrorTitle::SaveFileStore,
        std::string("NoticeManager / ShowNotice / the stored notice cannot be read: ") + e.what());
    return;
  }
  // Tested before onlyOne is set, so a notice hidden for today does not use up this run's showing.
  if (!IsShowToday(item.ID)) return;
  onlyOne = true;
  Main* m = Main::Instance();
  UIPopUp* popup = m && m->uiPopUpManager ? m->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_Notice) : nullptr;
  // The cast gives null both for a missing popup and for one of another class.
  if (auto* notice = dynamic_cast<Main_Notice*>(popup)) {
    notice->SetContent(item.NoticeDetail);
    // CheckToggle builds its preference key from this ID.
    notice->ID = item.ID;
  }
}

// ---- the popup ------------------------------------------------------------------------------------

void Main_Notice::Show() {
  UIPopUp::Show();
  // A notifying change could run CheckToggle, which would store -1 and undo an earlier choice to
  // hide the notice.
  if (toggle) toggle->SetIsOnWithoutNotify(false);
}

void Main_Notice::SetContent(const std::string& text) {
  if (contentText) contentText->setText(text);
}

// A missing check box counts as off and stores -1.
void Main_Notice::CheckToggle() {
  const bool on = toggle && toggle->isOn();
  SetPrefInt(NoticeManager::kDayPrefPrefix + std::to_string(ID), on ? TodayUtc() : -1);
}

void Main_Notice::RegisterTemplate() {
  if (eng::Resources::Exists(kTemplate)) return;
  eng::Resources::Register(kTemplate, [](eng::GameObject* parent) {
    eng::GameObject* obj = eng::GameObject::Create(kTemplate, parent);
    obj->AddComponent<eng::RectTransform>();
    auto* popup = obj->AddComponent<Main_Notice>();
    eng::GameObject* box = eng::GameObject::Create("Toggle", obj);
    box->AddComponent<eng::RectTransform>();
    popup->toggle = box->AddComponent<eng::Toggle>();
    eng::GameObject* text = eng::GameObject::Create("Text_Content", obj);
    text->AddComponent<eng::RectTransform>();
    popup->contentText = text->AddComponent<eng::Label>();
    eng::Ref<Main_Notice> ref(popup);
    // The listener holds a reference and tests it before each use, since the check box event may
    // fire when the popup is gone.
    popup->toggle->onValueChanged.AddListener([ref](bool) {
      if (ref) ref->CheckToggle();
    });
    return obj;
  });
}
