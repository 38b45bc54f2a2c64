/*
 * Asks the backend for the day's attendance reward, shows the attendance popup and adds the jewels
 * when the reply grants them. The manager skips the request if today's day is already noted,
 * checks the reply, then hands the day list to the popup. The popup's SetDatas draws the slots,
 * finds the amount of the last collected one and pays it out.
 */
#include "game/menu/rewards/DailyReward.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "engine/timing/Clock.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/backend/ProtocolRequests.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/rewards/RewardCommon.h"
#include "game/menu/rewards/RewardPopups.h"

namespace {

eng::PlayerPrefs* prefs() {
  LocalDataManager* store = rewards::Store();
  return store ? &store->storage().prefs() : nullptr;
}

int today() { return eng::DateTime::DayOfMonth(eng::DateTime::LocalNow()); }

UIPopUpManager* popups() {
  Main* main = Main::Instance();
  return main ? main->uiPopUpManager.get() : nullptr;
}

// The state may arrive as the enum's number or as its name; a value of another kind counts as not
// collected.
bool isAlreadyGet(const eng::json::Json& v) {
  if (v.is_number_integer()) return v.get<int>() == static_cast<int>(RES_DailyReward_Type::AlreadyGet);
  if (v.is_string()) return v.get<std::string>() == "AlreadyGet";
  return false;
}

}  // namespace

// Throws on a list that is not an object; the reply handler catches this and drops the reply.
int DailyRewardManager::CollectedDays(const std::string& rewardListDataJSON) {
  eng::json::Json days = eng::json::parse(rewardListDataJSON);
  if (!days.is_object()) throw std::invalid_argument("the day list is not an object");
  int n = 0;
  for (const auto& [key, value] : days.items())
    if (isAlreadyGet(value)) ++n;
  return n;
}

void DailyRewardManager::CheckDailyReward() {
  eng::PlayerPrefs* p = prefs();
  // The default of -1 matches no day of the month, so a fresh installation goes on to the request.
  // So does a missing store.
  if (p && p->getInt(kPrefKey, -1) == today()) return;
  eng::Ref<DailyRewardManager> self(this);
  Protocol_DailyReward::Request([self](DefineType::ResponseCode code, const std::string& text) {
    if (self) self->Protocol_DailyReward_Complete(code, text);
  });
}

void DailyRewardManager::Protocol_DailyReward_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  if (rCode != DefineType::ResponseCode::Success) return;
  RES_DailyReward res;
  int n = 0;
  try {
    res = eng::json::read<RES_DailyReward>(rDataStr);
    n = CollectedDays(res.rewardListDataJSON);
  } catch (const std::exception& e) {
    eng::LogWarning("rewards", std::string("an attendance reply that does not read: ") + e.what());
    return;
  }
  // Checked before the popup opens or the day is noted, so a dropped reply leaves no trace and the
  // next check asks again.
  if (n > kMaxDays) {
    eng::LogWarning("rewards", "an attendance reply with " + std::to_string(n) + " collected days is dropped");
    return;
  }
  UIPopUpManager* m = popups();
  auto* popup =
      m ? dynamic_cast<Main_AttendanceCheck*>(m->Show(UIPopUpManager::PopUpType::Main_AttendanceCheck)) : nullptr;
  const bool isGet = res.rewardType == RES_DailyReward_Type::Get;
  // Only a granted reward notes the day; after another result the next check sends a request
  // again.
  if (isGet)
    if (eng::PlayerPrefs* p = prefs()) p->setInt(kPrefKey, today());
  if (popup) popup->SetDatas(res.rewardListDataJSON, isGet);
}

// Works in two passes, first writing the amounts and clearing the marks, then setting marks.
// Returns the jewels added, or 0 when nothing was granted or the data cannot be read.
int Main_AttendanceCheck::SetDatas(const std::string& jsonData, bool isGet) {
  eng::json::Json days;
  std::vector<std::string> table;
  try {
    days = eng::json::parse(jsonData);
    if (auto text = rewards::BalanceText("Attendance")) table = eng::json::read<std::vector<std::string>>(*text);
  } catch (const std::exception& e) {
    eng::LogWarning("rewards", std::string("the attendance days cannot be read: ") + e.what());
    return 0;
  }
  const size_t slots = DayClear.size();
  // Bounded by both the table and the slots, since either may be shorter; the label lists are
  // checked separately.
  for (size_t k = 0; k < table.size() && k < slots; ++k) {
    if (k < DayText.size() && DayText[k]) DayText[k]->setText(std::to_string(k + 1));
    if (k < DayCount.size() && DayCount[k]) DayCount[k]->setText(table[k]);
    if (DayClear[k]) DayClear[k]->SetActive(false);
  }
  size_t j = 0;
  int last = 0;
  if (days.is_object()) {
    for (const auto& [key, value] : days.items()) {
      if (j >= slots) break;
      // Slots are marked by how many days are collected, not by their keys, so `j` moves only on a
      // collected day and the marks have no gaps.
      if (!isAlreadyGet(value)) continue;
      if (DayClear[j]) DayClear[j]->SetActive(true);
      // The amount is read back from the label, so the first pass must have run. With amounts
      // "10", "20", "30" and two collected days, `last` ends as 20. Text that is not a number
      // gives 0.
      const std::string amount = j < DayCount.size() && DayCount[j] ? DayCount[j]->text() : std::string();
      last = eng::text::ParseInt32(amount).value_or(0);
      ++j;
    }
  }
  // Without a grant the call only redraws; the balance stays as it is.
  if (!isGet) return 0;
  if (LocalDataManager* store = rewards::Store()) store->SetJewel(store->GetJewel() + last);
  UIPopUpManager* m = popups();
  // The jewel popup uses the same class as the gold one, so its amount goes through SetGold and
  // its texts are set here to the cash wording.
  if (auto* jewel = m ? dynamic_cast<Main_Mail_RewardGold*>(m->Show(UIPopUpManager::PopUpType::Main_Mail_RewardJewel))
                      : nullptr) {
    jewel->SetGold(last);
    if (jewel->Text_Normal) jewel->Text_Normal->setText(rewards::LocalText("RewardCash_Normal"));
    if (jewel->Text_Title) jewel->Text_Title->setText(rewards::LocalText("RewardCash_Title"));
  }
  return last;
}
