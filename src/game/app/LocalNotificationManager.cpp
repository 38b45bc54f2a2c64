/*
 * Turns the stored slot list into scheduled notifications. OnPause drives the pass: it fetches the
 * JSON through StoredSlotList, decodes it with ReadSlots and ParseDateTime, and hands each running
 * slot with time left to Set_LocalNotification. The decoding helpers throw on malformed input, and
 * OnPause is the single place that catches, so one bad slot ends the pass before anything is
 * scheduled. Start must run before taps are recorded, and OnDestroy undoes its registration.
 */
#include "game/app/LocalNotificationManager.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/ZarqErrorManager.h"

namespace {

// Reads exactly count digits and moves i past them, so "2024" with count 4 gives 2024. Signs,
// blanks and shorter numbers throw; ranges such as month 13 are not checked here.
int digits(const std::string& s, size_t& i, size_t count) {
  if (i + count > s.size()) throw std::invalid_argument("not a date and time: " + s);
  int v = 0;
  for (size_t k = 0; k < count; ++k, ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) throw std::invalid_argument("not a date and time: " + s);
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

void expect(const std::string& s, size_t& i, char c) {
  if (i >= s.size() || s[i] != c) throw std::invalid_argument("not a date and time: " + s);
  ++i;
}

}  // namespace

LocalNotificationManager::~LocalNotificationManager() { OnDestroy(); }

// Runs from the destructor as well, so the id is zeroed to make a second call do nothing. The
// handler captures this and must be removed before the object goes.
void LocalNotificationManager::OnDestroy() {
  if (clickListener_) service_.NotificationClicked.RemoveListener(clickListener_);
  clickListener_ = 0;
}

eng::Ticks LocalNotificationManager::ParseDateTime(const std::string& s) {
  size_t i = 0;
  int year = digits(s, i, 4);
  expect(s, i, '-');
  int month = digits(s, i, 2);
  expect(s, i, '-');
  int day = digits(s, i, 2);
  expect(s, i, 'T');
  int hour = digits(s, i, 2);
  expect(s, i, ':');
  int minute = digits(s, i, 2);
  expect(s, i, ':');
  int second = digits(s, i, 2);
  eng::Ticks fraction = 0;
  // The fraction is scaled to seven digits, the tick resolution: ".5" reads as 5 with n = 1, and
  // six multiplications make it 5000000 ticks, half a second.
  if (i < s.size() && s[i] == '.') {
    ++i;
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      if (++n > 7) throw std::invalid_argument("not a date and time: " + s);
      fraction = fraction * 10 + (s[i++] - '0');
    }
    if (n == 0) throw std::invalid_argument("not a date and time: " + s);
    for (; n < 7; ++n) fraction *= 10;
  }
  // The offset is subtracted to reach UTC: 09:30 with "+09:00" becomes 00:30. Text without "Z" or
  // an offset is taken as UTC already.
  eng::Ticks offset = 0;
  if (i < s.size() && s[i] == 'Z') {
    ++i;
  } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    int sign = s[i++] == '-' ? -1 : 1;
    int oh = digits(s, i, 2);
    expect(s, i, ':');
    int om = digits(s, i, 2);
    offset = sign * (oh * eng::ticks::kPerHour + om * eng::ticks::kPerMinute);
  }
  if (i != s.size()) throw std::invalid_argument("not a date and time: " + s);
  // FromCivil throws std::out_of_range for a date or time that does not exist.
  return eng::DateTime::FromCivil(year, month, day, hour, minute, second) + fraction - offset;
}

// An absent or null "ItemList" gives nothing, while an empty array gives an empty vector. The JSON
// library's own exceptions also leave through here.
std::optional<std::vector<LocalNotificationManager::Slot>> LocalNotificationManager::ReadSlots(
    const std::string& json) {
  nlohmann::json doc = nlohmann::json::parse(json);
  if (!doc.is_object()) throw std::invalid_argument("the slot list is not a JSON object");
  auto list = doc.find("ItemList");
  if (list == doc.end() || list->is_null()) return std::nullopt;
  if (!list->is_array()) throw std::invalid_argument("ItemList is not a list");
  std::vector<Slot> slots;
  for (const auto& item : *list) {
    if (!item.is_object()) throw std::invalid_argument("a slot is not a JSON object");
    Slot s;
    // Missing fields keep the Slot defaults, so a slot without "State" has 0 and is not counted as
    // running. A null "State" throws, unlike a null "ID" or "OpenTime".
    if (auto id = item.find("ID"); id != item.end() && !id->is_null()) s.ID = id->get<std::string>();
    if (auto st = item.find("State"); st != item.end()) s.State = st->get<int>();
    if (auto t = item.find("OpenTime"); t != item.end() && !t->is_null())
      s.OpenTime = t->is_string() ? ParseDateTime(t->get<std::string>()) : t->get<eng::Ticks>();
    slots.push_back(std::move(s));
  }
  return slots;
}

std::optional<std::string> LocalNotificationManager::StoredSlotList() {
  if (ReadSlotList) return ReadSlotList();
  GameStart* root = GameStart::Instance();
  if (!root || !root->localDataManager) return std::nullopt;
  return root->localDataManager->GetUserDatas("MainMenuSlot");
}

// Gives empty text when the table or the key is missing; OnPause still schedules the notification
// then.
std::string LocalNotificationManager::Text(const std::string& key) {
  if (Localize) return Localize(key);
  GameStart* root = GameStart::Instance();
  if (!root || !root->localizationDataManager) return {};
  LocalizationDataManager& loc = *root->localizationDataManager;
  auto item = loc.GetData(LocalizationDataManager::LanguageName(loc.language), key);
  return item ? item->Localization_Data : std::string();
}

// The handler is added before Initialize, so a tap raised during initialisation already finds it.
void LocalNotificationManager::Start() {
  clickListener_ =
      service_.NotificationClicked.AddListener([this](const plat::LocalNotification& n) { OnNotificationClicked(n); });
  Initialize();
}

void LocalNotificationManager::Initialize() {
  bool ok = service_.Initialize(true, 0, false);
  eng::LogInfo("notification", std::string("LocalNotification Initialize = ") + (ok ? "Success" : "Fail"));
  m_notificationsEnabled = service_.AreNotificationsEnabled();
  service_.SetBadge(0);
}

void LocalNotificationManager::AllClear_LocalNotification() {
  service_.CancelAll();
  service_.SetBadge(0);
}

// Each call takes the next id, so three running slots in one pass get 1004, 1005 and 1006.
void LocalNotificationManager::Set_LocalNotification(int second, const std::string& title, const std::string& text) {
  service_.ScheduleNotification(second, title, text, ScheduledNotificationId, -1);
  ++ScheduledNotificationId;
}

void LocalNotificationManager::OnPause() {
  // Step marks passed along with a failure: malformed JSON, for example, is reported with 1, 2 and
  // 3.
  std::vector<std::string> hints;
  try {
    // Numbering restarts on each pass, so the ids do not grow with every trip to the background.
    ScheduledNotificationId = kFirstId;
    hints.push_back("1");
    hints.push_back("2");
    std::optional<std::string> stored = StoredSlotList();
    if (!stored) return;
    hints.push_back("3");
    std::optional<std::vector<Slot>> slots = ReadSlots(*stored);
    if (!slots || slots->empty()) {
      hints.push_back("4");
      return;
    }
    for (const Slot& slot : *slots) {
      if (slot.State != kCountingState) continue;
      // A chest that can already be opened needs no notification. Less than a second left passes
      // this test and is scheduled with 0 seconds, as the division below drops fractions: 90.7
      // seconds become 90.
      eng::Ticks d = slot.OpenTime - eng::DateTime::UtcNow();
      if (d <= 0) continue;
      std::string title = Text("LocalPushTitle");
      std::string text = Text("LocalPush" + slot.ID);
      // A date beyond what an int of seconds holds waits as long as the service allows.
      eng::Ticks seconds = std::min<eng::Ticks>(d / eng::ticks::kPerSecond, std::numeric_limits<int>::max());
      Set_LocalNotification(static_cast<int>(seconds), title, text);
    }
    hints.push_back("4");
  } catch (const std::exception& e) {
    if (Report) Report(e.what(), hints);
    else ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::LocalNotificationManager, e.what(), &hints);
  }
}
