/*
 * Shows one chest slot of the main menu and turns taps on it into requests. SetItem takes a record
 * and switches on the look for its state; a counting chest also runs a timer that turns it to
 * ready when its end time passes. Taps on waiting, counting and locked chests open a confirmation
 * popup whose callback runs the matching Action method, while a ready chest goes straight to the
 * manager. The slot does not open chests or charge jewels for those taps itself: it passes the
 * record's Idx to MainMenuSlotManager.
 */
#include "game/chests/slots/MainChest_X.h"

#include <exception>

#include "engine/timing/Timer.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/backend/AccountLinks.h"
#include "game/chests/slots/MainMenuSlotManager.h"
#include "game/chests/slots/Main_Shop_ChestBox_MainMenuType.h"
#include "game/menu/ChestLinks.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/types/CountdownText.h"

namespace {
using Item = MainMenuSlotData_Item;

void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void setText(const eng::Ref<eng::Label>& l, const std::string& text) {
  if (l) l->setText(text);
}
int jewels() {
  GameStart* root = GameStart::Instance();
  return root && root->localDataManager ? root->localDataManager->GetJewel() : 0;
}
void logBuy(const std::string& chestId) {
  GameStart* root = GameStart::Instance();
  if (root && root->analyticsEventsManager) root->analyticsEventsManager->LogEvent("Buy_MainMenuChest_" + chestId);
}
}  // namespace

std::string MainChest_X::WaitTimeText(int openSecond) {
  std::string text = "{0}h";
  if (GameStart* root = GameStart::Instance(); root && root->localizationDataManager) {
    LocalizationDataManager& loc = *root->localizationDataManager;
    if (auto item = loc.GetData(LocalizationDataManager::LanguageName(loc.language), "T_M_ChestWaitTime"))
      text = item->Localization_Data;
  }
  // Whole hours, rounded down: 10800 seconds gives "3h" with the fallback text, and 5400 gives
  // "1h". The search resumes behind the inserted number, so every placeholder is replaced once.
  const std::string hours = std::to_string(openSecond / 3600);
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + hours.size()))
    text.replace(at, 3, hours);
  return text;
}

std::string MainChest_X::Describe() const {
  auto on = [](const eng::Ref<eng::GameObject>& g) { return g && g->activeSelf(); };
  auto text = [](const eng::Ref<eng::Label>& l) { return l ? l->text() : std::string(); };
  if (on(ChestNone)) return "empty";
  if (on(ChestWaiting)) return item.ID + " waiting " + text(ChestWaiting_T_M_ChestWaitTime);
  if (on(ChestTime))
    return item.ID + " counting " + text(ChestTime_Text_Time) + ", " + text(ChestTime_Text_Cash) + " jewels";
  if (on(ChestLocked)) return item.ID + " locked " + text(T_M_ChestWaitTime);
  if (on(ChestOpen)) return item.ID + " ready";
  return "nothing shown";
}

void MainChest_X::Hide() {
  // Stops the countdown too; otherwise its next tick would write to a hidden look and could switch
  // the slot to ready.
  ChestTimeTimer.Dispose();
  setActive(ChestNone, true);
  setActive(ChestWaiting, false);
  setActive(ChestTime, false);
  setActive(ChestLocked, false);
  setActive(ChestOpen, false);
}

bool MainChest_X::ShowIcon(const std::vector<eng::Ref<eng::GameObject>>& icons) {
  auto family = slots::Family(item.ID);
  bool shown = false;
  for (const auto& icon : icons) {
    if (!icon) continue;
    // Every icon is set, not just the match, so the icon of an earlier chest goes out. An id
    // without a family turns them all off and returns false, and SetItem then leaves out the text
    // or the countdown.
    const bool on = family && icon->name() == *family;
    icon->SetActive(on);
    shown = shown || on;
  }
  return shown;
}

void MainChest_X::SetItem(const MainMenuSlotData_Item& record) {
  item = record;
  // Only the empty marker is turned off here, and none of the other looks. When a slot changes
  // from one state to another, Hide has to run first, as in ChangeState_2_3, or two looks would be
  // on together.
  setActive(ChestNone, false);
  ChestTimeTimer.Dispose();
  switch (item.State) {
    case Item::Waiting:
      setActive(ChestWaiting, true);
      if (ShowIcon(ChestWaiting_BoxIcons)) setText(ChestWaiting_T_M_ChestWaitTime, WaitTimeText(item.OpenSecond));
      break;
    case Item::Counting:
      setActive(ChestTime, true);
      if (ShowIcon(ChestTime_BoxIcons)) StartCountdown();
      break;
    case Item::Ready:
      setActive(ChestOpen, true);
      ShowIcon(ChestOpen_BoxIcons);
      break;
    case Item::Locked:
      setActive(ChestLocked, true);
      if (ShowIcon(ChestLocked_BoxIcons)) setText(T_M_ChestWaitTime, WaitTimeText(item.OpenSecond));
      break;
    default: break;
  }
}

eng::Ticks MainChest_X::Remaining() const { return item.OpenTime - eng::DateTime::UtcNow(); }

void MainChest_X::StartCountdown() {
  const eng::Ticks left = Remaining();
  setText(ChestTime_Text_Cash, std::to_string(slots::CountingPrice(left)));
  // An end time already past switches the look at once and starts no timer. The manager is asked
  // to refresh only when the time runs out during a tick.
  if (left <= 0) {
    ChangeState_2_3();
    return;
  }
  setText(ChestTime_Text_Time, LongToTime(left));
  ChestTimeTimer = eng::Timer::Interval(
      0.5,
      [this] {
        // Worked out anew from the end time on every tick, not counted down by 0.5. The timer runs
        // on scaled time, so a slowed or paused game delays the labels but does not shift the
        // moment the chest is due.
        const eng::Ticks t = Remaining();
        if (t > 0) {
          setText(ChestTime_Text_Cash, std::to_string(slots::CountingPrice(t)));
          setText(ChestTime_Text_Time, LongToTime(t));
          return;
        }
        ChestTimeTimer.Dispose();
        setText(ChestTime_Text_Cash, std::to_string(slots::CountingPrice(t)));
        ChangeState_2_3();
        if (manager) manager->SetMainMenuSlotItems();
      },
      eng::TimeKind::Scaled, this);
}

void MainChest_X::ChangeState_2_3() {
  Hide();
  // Works on a copy because SetItem assigns to item. Only this view changes; the stored slot data
  // is not touched here.
  MainMenuSlotData_Item ready = item;
  ready.State = Item::Ready;
  SetItem(ready);
}

Main_Shop_ChestBox_MainMenuType* MainChest_X::OpenPopUp(int variant) {
  auto type = slots::PopUpTypeOf(item.ID, variant);
  Main* main = Main::Instance();
  if (!type || !main || !main->uiPopUpManager) return nullptr;
  return dynamic_cast<Main_Shop_ChestBox_MainMenuType*>(main->uiPopUpManager->Show(*type));
}

void MainChest_X::Click_ChestWaiting() {
  auto* popup = OpenPopUp(1);
  if (!popup) return;
  // The popup may stay open longer than this view exists, so its callback holds a reference that
  // is tested before use.
  eng::Ref<MainChest_X> self(this);
  popup->item = item;
  popup->CallBack = [self] {
    if (self) self->Action_ChestWaiting();
  };
  setText(popup->Text_OpenTime, WaitTimeText(item.OpenSecond));
}

void MainChest_X::Action_ChestWaiting() {
  if (manager) manager->StartTimeSlotItem(std::to_string(item.Idx));
}

void MainChest_X::Click_ChestTime() {
  auto* popup = OpenPopUp(2);
  if (!popup) return;
  eng::Ref<MainChest_X> self(this);
  popup->CallBack = [self] {
    if (self) self->Action_ChestTime();
  };
  popup->item = item;
  popup->SetChestTimeTimer();
}

void MainChest_X::Action_ChestTime() {
  // The price of now, from the slot's own end time (never read back from a label).
  if (jewels() < slots::CountingPrice(Remaining())) return;
  if (manager) manager->OpenSlotItem_Jewel(std::to_string(item.Idx));
  logBuy(item.ID);
}

void MainChest_X::Click_ChestOpen() {
  if (manager) manager->OpenSlotItem_Time(std::to_string(item.Idx));
}

void MainChest_X::Click_ChestLocked() {
  std::vector<std::string> hints;
  try {
    static const int order[] = {1007, 1008, 1004, 1005, 1006, 1107, 1108, 1104, 1105, 1106};
    Main_Shop_ChestBox_MainMenuType* popup = nullptr;
    for (size_t i = 0; i < std::size(order) && !popup; ++i) {
      // Leaves a trail for the error report: each id tried adds its position. For 1004, third in
      // the order, a popup that fails to open is reported with 1, 2, 3. An id outside the table
      // matches nothing and returns quietly.
      hints.push_back(std::to_string(i + 1));
      if (item.ID == slots::kChestPrefix + std::to_string(order[i])) {
        popup = OpenPopUp(3);
        if (!popup) throw std::runtime_error("no locked popup for " + item.ID);
      }
    }
    hints.push_back("11");
    if (!popup) return;
    eng::Ref<MainChest_X> self(this);
    popup->CallBack = [self] {
      if (self) self->Action_ChestLocked();
    };
    popup->item = item;
    popup->SetJewel_Time();
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::MainChest_X, e.what(), &hints);
  }
}

void MainChest_X::Action_ChestLocked() {
  // The chest is not counting yet, so the price comes from its full opening time and not from the
  // time remaining.
  if (jewels() < slots::WaitingPrice(item.OpenSecond)) return;
  if (manager) manager->OpenSlotItem_Jewel(std::to_string(item.Idx));
  logBuy(item.ID);
}

void MainChest_X::OpenChestBox_Jewel() {
  Hide();
  // Idx and the chest number are needed after the calls below, so they are read from a copy that a
  // change to item cannot affect.
  const MainMenuSlotData_Item opened = item;
  if (manager) {
    try {
      if (auto stored = MainMenuSlotManager::Stored()) {
        auto& list = stored->ItemList;
        // Idx is used as the position in the stored list; one outside the list removes nothing.
        if (opened.Idx >= 0 && static_cast<size_t>(opened.Idx) < list.size()) list.erase(list.begin() + opened.Idx);
        manager->SetUserDatas(slots::kCategory, stored->Write(), false);
      }
    } catch (const std::exception& e) {
      ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::MainChest_X, e.what());
      // If removing the record throws, the chest is not opened either, so a failure here does not
      // hand out its contents while the record may still be stored.
      return;
    }
  }
  if (auto n = opened.ChestNumber()) Seam<ChestLinks>().OpenShopChests({*n});
  if (manager) manager->SetMainMenuSlotItems();
}
