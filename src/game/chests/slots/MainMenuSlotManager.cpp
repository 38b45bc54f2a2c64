/*
 * Keeps the stored slot list and the slot views in step. A request leaves through Send; its reply
 * comes back to Protocol_MainMenuSlot_Complete, where StoreReply writes the new list through
 * SetUserDatas and SetMainMenuSlotItems then draws from the stored copy. Storing must therefore
 * come before drawing. RestoredReply takes the same path but leaves out the popups and the count
 * of waiting registrations.
 */
#include "game/chests/slots/MainMenuSlotManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/text/Number.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/battle/world/GamePlay.h"
#include "game/chests/ChestBoxManager.h"
#include "game/chests/Result_Chest.h"
#include "game/chests/slots/MainChest_X.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/rewards/RewardPopups.h"

namespace {
using RC = DefineType::ResponseCode;
using CT = REQ_MainMenuSlot_CallType;

LocalDataManager* store() {
  GameStart* root = GameStart::Instance();
  return root ? root->localDataManager.get() : nullptr;
}

// Numbers travel as text too: a chest of six hours is registered as ["Chest_1004","21600"].
std::string jsonArray(const std::vector<std::string>& args) {
  eng::json::Json a = eng::json::Json::array();
  for (const auto& s : args) a.push_back(s);
  return a.dump();
}
}  // namespace

// Parse errors pass through to the caller, so a new caller needs its own catch, as IsMaxSlot and
// SetMainMenuSlotItems have.
std::optional<MainMenuSlotData> MainMenuSlotManager::Stored() {
  LocalDataManager* s = store();
  if (!s) return std::nullopt;
  auto text = s->GetUserDatas(slots::kCategory);
  if (!text) return std::nullopt;
  return MainMenuSlotData::Parse(*text);
}

// Empty or unreadable text returns before anything is written, so the list stored earlier stays in
// place.
void MainMenuSlotManager::SetUserDatas(const std::string& category, const std::string& json, bool fromBackend) {
  if (json.empty()) return;
  MainMenuSlotData data;
  try {
    data = MainMenuSlotData::Parse(json);
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::MainMenuSlotManager,
                             std::string("a slot list that does not read: ") + e.what());
    return;
  }
  // The clock is read once for the whole list, so slots with equal RemainSecond get the same
  // OpenTime.
  const eng::Ticks now = eng::DateTime::UtcNow();
  for (size_t i = 0; i < data.ItemList.size(); ++i) {
    MainMenuSlotData_Item& s = data.ItemList[i];
    s.Idx = static_cast<int32_t>(i);
    // Turns a remaining time into a fixed end time, so that later redraws can work out what is
    // left from the clock. The cast makes the product 64-bit: 21600 seconds are 216,000,000,000
    // ticks. A local re-store reaches this only for entries whose OpenTime is still 0.
    if (fromBackend || s.OpenTime == 0)
      s.OpenTime = now + static_cast<eng::Ticks>(s.RemainSecond) * eng::ticks::kPerSecond;
  }
  if (LocalDataManager* s = store()) s->SetUserDatas(category, data.Write());
}

// A list that is absent or does not read counts as not full.
bool MainMenuSlotManager::IsMaxSlot() {
  try {
    auto stored = Stored();
    return stored && stored->ItemList.size() > 4;
  } catch (const std::exception&) {
    return false;
  }
}

// The hints record how far the redraw got: the last number in the report names the step in which
// the exception was thrown. With no stored list the method ends after hiding the views, so the
// menu shows no old slots.
void MainMenuSlotManager::SetMainMenuSlotItems() {
  std::vector<std::string> hints;
  try {
    hints.push_back("1");
    for (auto& view : MainChestList)
      if (view) view->Hide();
    hints.push_back("2");
    auto stored = Stored();
    if (!stored) return;
    MainMenuSlotData data = *stored;
    hints.push_back("3");
    int openPosition = -1;
    bool counting = false;
    const eng::Ticks now = eng::DateTime::UtcNow();
    for (size_t i = 0; i < data.ItemList.size(); ++i) {
      const auto& s = data.ItemList[i];
      // A counting slot whose time has run out no longer counts here, so it does not keep the
      // waiting slots locked.
      if (s.State == MainMenuSlotData_Item::Counting && s.OpenTime > now) counting = true;
      if (s.State == MainMenuSlotData_Item::Opened) openPosition = static_cast<int>(i);
    }
    hints.push_back("4");
    // Locked is set in the working copy only and is not written back. The stored state stays
    // Waiting, so a redraw after the running timer has ended shows these slots as waiting again.
    if (counting)
      for (auto& s : data.ItemList)
        if (s.State == MainMenuSlotData_Item::Waiting) s.State = MainMenuSlotData_Item::Locked;
    hints.push_back("5");
    for (size_t i = 0; i < data.ItemList.size(); ++i) {
      // A list longer than the views ends the redraw here: the earlier slots are already drawn,
      // the error is reported below, and the opening step is not reached.
      if (i >= MainChestList.size() || !MainChestList[i])
        throw std::out_of_range("slot " + std::to_string(i) + " has no view (" + std::to_string(MainChestList.size()) +
                                " views)");
      MainChestList[i]->SetItem(data.ItemList[i]);
    }
    hints.push_back("6");
    // Comes after the loop, which has already thrown if this position had no view, so the index
    // needs no test of its own. If several slots are marked opened, the last one is taken.
    if (openPosition >= 0) MainChestList[static_cast<size_t>(openPosition)]->OpenChestBox_Jewel();
    hints.push_back("7");
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::MainMenuSlotManager, e.what(), &hints);
  }
}

// When `send` is set it takes the request over completely, and its owner has to deliver the reply.
// Otherwise the reply goes through a Ref, so one that arrives after this component is gone is
// dropped.
void MainMenuSlotManager::Send(REQ_MainMenuSlot_CallType type, const std::vector<std::string>& args) {
  const std::string json = jsonArray(args);
  if (send) return send(type, json);
  eng::Ref<MainMenuSlotManager> self(this);
  Protocol_MainMenuSlot::Request(
      [self](RC code, const std::string& text) {
        if (self) self->Protocol_MainMenuSlot_Complete(code, text);
      },
      type, json);
}

// The opening time is the fourth field of the chest's balance record, in minutes: "180" is sent as
// "10800" seconds. Without a battle, a record or a usable number, the chest is still registered,
// with 0 seconds. The bound of a million minutes keeps the product within int. The id is
// remembered for the reward box shown on success.
void MainMenuSlotManager::RegisterSlotItem(const std::string& chestId) {
  registerSlotID = chestId;
  MainMenuSlotData_Item probe;
  probe.ID = chestId;
  int minutes = 0;
  GamePlay* battle = GamePlay::Instance();
  if (auto n = probe.ChestNumber(); n && battle && battle->chestBoxManager)
    if (auto record = battle->chestBoxManager->GetBalanceData_ChestBox(*n); record && record->chestBase.size() > 3)
      if (auto m = eng::text::ParseInt64(record->chestBase[3]); m && *m > 0 && *m < 1'000'000)
        minutes = static_cast<int>(*m);
  // Raised before sending, so that a reply delivered during the call already finds it counted.
  ++registrationsWaiting_;
  Send(CT::Register_Chest, {chestId, std::to_string(minutes * 60)});
}

void MainMenuSlotManager::StartTimeSlotItem(const std::string& idx) { Send(CT::Start_Time_Chest, {idx}); }
void MainMenuSlotManager::OpenSlotItem_Time(const std::string& idx) { Send(CT::Open_Time_Chest, {idx}); }
void MainMenuSlotManager::OpenSlotItem_Jewel(const std::string& idx) { Send(CT::Open_Jewel_Cheat, {idx}); }

// AlreadyItem and NotFindItem are stored like Success, so their list replaces the local one. True
// means that the reply itself was read; if the list inside it does not read, SetUserDatas reports
// that and the earlier list stays.
bool MainMenuSlotManager::StoreReply(RC rCode, const std::string& rDataStr, RES_MainMenuSlot& res) {
  if (rCode != RC::Success && rCode != RC::AlreadyItem && rCode != RC::NotFindItem) return false;
  try {
    res = eng::json::read<RES_MainMenuSlot>(rDataStr);
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::MainMenuSlotManager,
                             std::string("a slot reply that does not read: ") + e.what());
    return false;
  }
  SetUserDatas(slots::kCategory, res.JSON);
  return true;
}

void MainMenuSlotManager::Protocol_MainMenuSlot_Complete(RC rCode, const std::string& rDataStr) {
  RES_MainMenuSlot res;
  const bool stored = StoreReply(rCode, rDataStr, res);
  // Whatever the answer, a registration is no longer waiting once a register reply came.
  if (registrationsWaiting_ > 0 && (!stored || res.CallType == CT::Register_Chest)) --registrationsWaiting_;
  if (!stored) return;
  // The jewel balance and the popups belong to Success alone. The other two accepted codes go
  // straight to the redraw.
  if (rCode == RC::Success) {
    if (res.CallType == CT::Open_Jewel_Cheat) {
      if (LocalDataManager* s = store()) s->SetJewel(res.Jewel);
    } else if (res.CallType == CT::Register_Chest) {
      Main* main = Main::Instance();
      UIPopUpManager* popups = main ? main->uiPopUpManager.get() : nullptr;
      if (popups)
        if (auto* screen = dynamic_cast<Result_Chest*>(popups->Cached(UIPopUpManager::PopUpType::Result_Chest_Shop)))
          screen->CheckMaxSlot();
      if (popups)
        if (auto* box = dynamic_cast<Main_RewardBox*>(popups->Show(UIPopUpManager::PopUpType::Main_RewardBox)))
          box->SetItem(registerSlotID);
    }
  }
  SetMainMenuSlotItems();
}

// The count of waiting registrations is left alone, because it starts at 0 in each run and does
// not include requests from an earlier one.
void MainMenuSlotManager::RestoredReply(RC rCode, const std::string& rDataStr) {
  RES_MainMenuSlot res;
  if (!StoreReply(rCode, rDataStr, res)) return;
  SetMainMenuSlotItems();
}
