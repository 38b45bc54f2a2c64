/*
 * Runs the shop page: its four tabs, the balances shown, the chest offers, and the two services
 * paid in jewels (nickname change and stat reset). A chest purchase goes from the click to a
 * confirm popup and from its callback to Run_BuyOpenBox; the green offers then ask the backend
 * first, the others pay at once, and both end in PayAndOpen. greenAsk_ holds the one green request
 * under way, and the other jewel payments on this page wait until it is answered. Price and
 * balance are read again at each step, since either may change between a click and its
 * confirmation.
 */
#include "game/shop/Main_Shop_Panel.h"

#include <cmath>

#include "engine/json/Record.h"
#include "engine/timing/Clock.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/UserDatasManager.h"
#include "game/equipment/upgrade/UpgradeStats.h"
#include "game/menu/ChestLinks.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/panels/NickNameEntry.h"
#include "game/menu/panels/UserExp.h"
#include "game/shop/ShopAccess.h"
#include "game/shop/ShopPopups.h"
#include "game/shop/ShopSkins.h"
#include "game/shop/ShopStore.h"
#include "game/shop/ShopTabs.h"

namespace sa = shop_access;
using PopUpType = UIPopUpManager::PopUpType;

namespace {

// The setOn and setText helpers skip an empty reference, so a page that lacks some of its widgets
// still works.
void setOn(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
template <class W>
void setOn(const eng::Ref<W>& w, bool on) {
  if (w) w->gameObject()->SetActive(on);
}
void setText(const eng::Ref<eng::Label>& l, const std::string& text) {
  if (l) l->setText(text);
}

// The price (element 2) of an offer's record; nothing when it does not read.
std::optional<int> priceOf(const char* record) { return sa::BalanceElementInt(record, 2); }

GameStart* root() { return GameStart::Instance(); }

}  // namespace

// The offer's numeric value is the row index, so the rows must stay in the order of the Offer
// values. The last column is the use type sent to the backend for the green offers (0 to 2); -1
// marks an offer that is paid for without asking.
const Main_Shop_Panel::OfferInfo& Main_Shop_Panel::Info(Offer offer) {
  static const OfferInfo table[kOfferCount] = {
      {Offer::Green1, "Click_BuyOpenBox_1", "Shop_Chest_1", 24, 1003, "Buy_GreenChest_1", 0},
      {Offer::Green2, "Click_BuyOpenBox_2", "Shop_Chest_2", 24, 1003, "Buy_GreenChest_2", 1},
      {Offer::Green3, "Click_BuyOpenBox_3", "Shop_Chest_3", 24, 1003, "Buy_GreenChest_3", 2},
      {Offer::Advanced, "Click_BuyOpenBox_Advanced", "Shop_Chest_4", 26, 1004, "Buy_Chest_1", -1},
      {Offer::Premium, "Click_BuyOpenBox_Premium", "Shop_Chest_5", 27, 1005, "Buy_Chest_2", -1},
      {Offer::Legendary, "Click_BuyOpenBox_Legendary", "Shop_Chest_6", 28, 1006, "Buy_Chest_3", -1},
      {Offer::Character_Advanced, "Click_BuyOpenBox_Character_Advanced", "Shop_Chest_7", 51, 1104, "Buy_Chest_7", -1},
      {Offer::Character_Premium, "Click_BuyOpenBox_Character_Premium", "Shop_Chest_8", 52, 1105, "Buy_Chest_8", -1},
      {Offer::Character_Legendary, "Click_BuyOpenBox_Character_Legendary", "Shop_Chest_9", 53, 1106, "Buy_Chest_9", -1},
  };
  return table[static_cast<int>(offer)];
}

// Null when any link on the way is missing or the bar's shop panel is of another type, so callers
// must test the result.
Main_Shop_Panel* Main_Shop_Panel::Current() {
  Main* main = Main::Instance();
  if (!main || !main->main_Bottom_Panel || !main->main_Bottom_Panel->main_Shop_Panel) return nullptr;
  return dynamic_cast<Main_Shop_Panel*>(main->main_Bottom_Panel->main_Shop_Panel.get());
}

// ---- the page -------------------------------------------------------------------------------------

void Main_Shop_Panel::Show() {
  gameObject()->SetActive(true);
  setOn(Select, true);
  setOn(NoneSelect, false);
  if (main_FreeGold) main_FreeGold->Show();
  SetGoods();
  if (main_Shop_BuyJewel) main_Shop_BuyJewel->SetDatas();
  // Opening the page lands on the normal tab, which also brings the green counts up to date.
  Click_Shop_Normal();
}

void Main_Shop_Panel::Hide() {
  sa::PlayClick();
  setOn(Select, false);
  setOn(NoneSelect, true);
  gameObject()->SetActive(false);
  if (main_FreeGold) main_FreeGold->Hide();
}

// Called again after each payment so the labels follow the new balances. A price that cannot be
// read leaves its label as it was.
void Main_Shop_Panel::SetGoods() {
  setText(Menu_Text_Cash, sa::Grouped(static_cast<double>(sa::Jewels())));
  setText(Menu_Text_Gold, sa::Grouped(sa::Coins()));
  if (auto v = sa::Balance("Shop_ChangeName")) setText(Text_ChangeNickName, sa::Grouped(*v));
  if (auto v = sa::Balance("Shop_ResetStatus")) setText(Text_ResetStatusCount, sa::Grouped(*v));
  SetChestBoxText();
}

void Main_Shop_Panel::SetChestBoxText() {
  // Both lists are indexed by the offer's numeric value; only the first three offers, the green
  // ones, have a count label.
  const eng::Ref<eng::Label>* counts[3] = {&ChestBox_1_Count, &ChestBox_2_Count, &ChestBox_3_Count};
  const eng::Ref<eng::Label>* cash[9] = {&ChestBox_1_Cash, &ChestBox_2_Cash, &ChestBox_3_Cash,
                                         &ChestBox_4_Cash, &ChestBox_5_Cash, &ChestBox_6_Cash,
                                         &ChestBox_7_Cash, &ChestBox_8_Cash, &ChestBox_9_Cash};
  for (int i = 0; i < kOfferCount; ++i) {
    const char* record = Info(static_cast<Offer>(i)).record;
    auto a = sa::BalanceArray(record);
    // Elements 2 (price) and 3 (chest count) are read below, so a record needs at least four. With
    // 100 and 5 there, a green offer shows "100" and "X 5". A bad record is reported and skipped,
    // and the other offers are still filled in.
    if (!a || a->size() < 4) {
      sa::ReportOnce(std::string("balance value ") + record + " is missing or too short");
      continue;
    }
    // Prices as stored, without grouping.
    setText(*cash[i], (*a)[2]);
    if (i < 3) setText(*counts[i], "X " + (*a)[3]);
  }
}

// Each of the four tab methods sets all the views and all the on/off button pairs, so the result
// does not depend on which tab was open before. A new tab has to be added to every one of them.
void Main_Shop_Panel::Click_Shop_Normal() {
  setOn(Shop_Normal, true);
  setOn(Shop_Spinner, false);
  setOn(Shop_Etc, false);
  setOn(Shop_Crystal, false);
  setOn(Shop_Normal_on, true);
  setOn(Shop_Normal_off, false);
  setOn(Spinner_on, false);
  setOn(Spinner_off, true);
  setOn(Etc_on, false);
  setOn(Etc_off, true);
  setOn(Crystal_on, false);
  setOn(Crystal_off, true);
  // The x2 mark follows the period item productId7 and stays off while there is no local data.
  setOn(VideoGold_x2, sa::Local() && sa::Local()->CheckUsePeriodItem(ShopProducts::productId7));
  setOn(VideoGold_x3, false);
  setOn(VideoGold_x5, false);
  // The green offers show their stored counts from the first opening on.
  SetGreenBox();
}

void Main_Shop_Panel::Click_Shop_Spinner() {
  setOn(Shop_Normal, false);
  setOn(Shop_Spinner, true);
  setOn(Shop_Etc, false);
  setOn(Shop_Crystal, false);
  setOn(Shop_Normal_on, false);
  setOn(Shop_Normal_off, true);
  setOn(Spinner_on, true);
  setOn(Spinner_off, false);
  setOn(Etc_on, false);
  setOn(Etc_off, true);
  setOn(Crystal_on, false);
  setOn(Crystal_off, true);
  // The skin list is refreshed each time its tab opens, as the ticket list is in Click_Shop_Etc.
  if (main_Shop_Skin) main_Shop_Skin->Show();
}

void Main_Shop_Panel::Click_Shop_Etc() {
  setOn(Shop_Normal, false);
  setOn(Shop_Spinner, false);
  setOn(Shop_Etc, true);
  setOn(Shop_Crystal, false);
  setOn(Shop_Normal_on, false);
  setOn(Shop_Normal_off, true);
  setOn(Spinner_on, false);
  setOn(Spinner_off, true);
  setOn(Etc_on, true);
  setOn(Etc_off, false);
  setOn(Crystal_on, false);
  setOn(Crystal_off, true);
  if (main_Shop_Ticket) main_Shop_Ticket->Show();
}

// Only switches views: Show has already called SetDatas on main_Shop_BuyJewel.
void Main_Shop_Panel::Click_Shop_Crystal() {
  setOn(Shop_Normal, false);
  setOn(Shop_Spinner, false);
  setOn(Shop_Etc, false);
  setOn(Shop_Crystal, true);
  setOn(Shop_Normal_on, false);
  setOn(Shop_Normal_off, true);
  setOn(Spinner_on, false);
  setOn(Spinner_off, true);
  setOn(Etc_on, false);
  setOn(Etc_off, true);
  setOn(Crystal_on, true);
  setOn(Crystal_off, false);
}

// Like the two video buttons below, the click is logged even when the reachability test then stops
// it.
void Main_Shop_Panel::Click_GetFreeGold() {
  sa::LogName("Click_GetFreeGold");
  if (sa::Reachable() && main_FreeGold) main_FreeGold->Click_Button_Free();
}

void Main_Shop_Panel::Click_GetFreeGold_Video() {
  sa::LogName("Click_GetFreeGold_Video");
  if (sa::Reachable() && main_FreeGold) main_FreeGold->Click_Button_Video();
}

void Main_Shop_Panel::Click_GetFreeJewel_Video() {
  sa::LogName("Click_GetFreeJewel_Video");
  if (sa::Reachable() && main_FreeGold) main_FreeGold->Click_Button_Video_Cash();
}

// ---- chest offers -----------------------------------------------------------------------------------

void Main_Shop_Panel::Click_BuyOpenBox(Offer offer) {
  const OfferInfo& info = Info(offer);
  sa::LogName(info.click);
  // An unreadable price does not stop the popup; it is treated as unaffordable and shown as "-".
  const std::optional<int> price = priceOf(info.record);
  UIPopUpManager* popups = sa::Popups();
  if (!popups) return;
  auto* popup = dynamic_cast<Main_Shop_ChestBox_AType*>(popups->Show(info.popUpType));
  if (!popup) return;
  eng::Ref<Main_Shop_Panel> self(this);
  // The callback is set even when the jewels are short, because Run_BuyOpenBox makes its own test
  // before anything is paid. The Ref covers a page that is gone by the time the player confirms.
  popup->CallBack = [self, offer] {
    if (self) self->Run_BuyOpenBox(offer);
  };
  // With 250 jewels and a price of 300 the popup shows 300 in Text_NoCach; with 300 jewels or more
  // it shows it in Text_Cash.
  const bool short_ = !price || sa::Jewels() < *price;
  setOn(popup->Text_Cash, !short_);
  setOn(popup->Text_NoCach, short_);
  const std::string shown = price ? std::to_string(*price) : std::string("-");
  setText(short_ ? popup->Text_NoCach : popup->Text_Cash, shown);
}

void Main_Shop_Panel::Run_BuyOpenBox(Offer offer) {
  const OfferInfo& info = Info(offer);
  // The jewels of a waiting green ask are spoken for.
  if (GreenAskWaiting()) return;
  const std::optional<int> price = priceOf(info.record);
  if (!price || sa::Jewels() < *price) return;
  // No daily count applies to these offers, so they are paid for and opened right here.
  if (info.useType < 0) {
    sa::LogEvent(info.event);
    PayAndOpen(info, *price);
    return;
  }
  // Set before the request goes out, because the completion ignores a reply when no ask is noted.
  greenAsk_ = offer;
  eng::Ref<Main_Shop_Panel> self(this);
  // The reply is matched by a number counted from 1: Green2 has use type 1, so k is 2, and the
  // completion gets back to the offer with k - 1.
  const int k = info.useType + 1;
  Protocol_GetGreenChestCount::Request(
      [self, k](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (self) self->Protocol_GetGreenChestCount_Complete(k, rCode, rDataStr);
      },
      info.useType);
}

// Callers must have checked the price against the balance, as nothing is tested here. The jewels
// are taken before the labels are redrawn and the chests opened, so both happen with the new
// balance in place.
void Main_Shop_Panel::PayAndOpen(const OfferInfo& info, int price) {
  sa::SetJewels(sa::Jewels() - price);
  if (UserDatasManager* u = sa::UserDatas()) u->Update_FreeGold();
  SetGoods();
  std::vector<int> ids;
  // The count is read again for the list.
  const int n = sa::BalanceElementInt(info.record, 3).value_or(0);
  // The list holds one id per chest: a count of 3 for chest 1003 gives 1003 three times.
  for (int i = 0; i < n; ++i) ids.push_back(info.chestId);
  Seam<ChestLinks>().OpenShopChests(ids);
}

void Main_Shop_Panel::Protocol_GetGreenChestCount_Complete(int k, DefineType::ResponseCode rCode,
                                                           const std::string& rDataStr) {
  // Only the ask this page sent is answered here; whatever it was, the hold ends.
  if (!greenAsk_ || static_cast<int>(*greenAsk_) != k - 1) return;
  // Cleared ahead of every early return below, so a failed or unreadable reply cannot keep the
  // page's other jewel payments blocked.
  greenAsk_.reset();
  if (rCode != DefineType::ResponseCode::Success) return;
  RES_GetGreenChestCount res;
  try {
    // Reading throws on a malformed reply; the stored counts and the jewels are then left
    // untouched.
    res = eng::json::read<RES_GetGreenChestCount>(rDataStr);
  } catch (const std::exception& e) {
    sa::ReportOnce(std::string("green chest reply does not read: ") + e.what());
    return;
  }
  // The day's reset runs before the reply's counts are stored, so the backend's counts stand.
  ResetGreenDay();
  if (LocalDataManager* local = sa::Local()) {
    local->SetGreenBoxCount(0, res.remainCount_A);
    local->SetGreenBoxCount(1, res.remainCount_B);
    local->SetGreenBoxCount(2, res.remainCount_C);
  }
  // Drawn before isGet is tested, so a refused purchase still shows the counts the backend sent.
  DrawGreenBox();
  if (!res.isGet) return;
  const OfferInfo& info = Info(static_cast<Offer>(k - 1));
  sa::LogEvent(info.event);
  // The balance may have changed while the request was under way, so price and jewels are compared
  // once more before paying.
  const std::optional<int> price = priceOf(info.record);
  if (!price || sa::Jewels() < *price) return;
  PayAndOpen(info, *price);
}

// The reset has to come first, or the labels would show the previous day's counts.
void Main_Shop_Panel::SetGreenBox() {
  ResetGreenDay();
  DrawGreenBox();
}

// Refills the three green counts when the stored time stamp is from another day, judged in UTC. A
// missing or unreadable stamp counts as another day, so a first run starts with full counts.
void Main_Shop_Panel::ResetGreenDay() {
  LocalDataManager* local = sa::Local();
  if (!local) return;
  const eng::Ticks now = local->storage().utcNowTicks();
  std::optional<eng::Ticks> stored;
  if (auto text = local->GetData(kGreenBoxResetDate)) {
    try {
      // Throws on text that is not a number or does not fit; the stamp is then treated as absent.
      stored = std::stoll(*text);
    } catch (const std::exception&) {
      stored.reset();
    }
  }
  bool sameDay = false;
  if (stored) {
    try {
      // Only the day of the month is compared.
      sameDay = eng::DateTime::DayOfMonth(*stored) == eng::DateTime::DayOfMonth(now);
    } catch (const std::exception&) {
      sameDay = false;
    }
  }
  if (sameDay) return;
  // The new stamp makes later calls on the same day return early, so counts used up today are not
  // refilled. Element 4 of the offer's record is the daily limit; it reads as 0 when missing.
  local->SetData(kGreenBoxResetDate, std::to_string(now));
  for (int k = 0; k < 3; ++k)
    local->SetGreenBoxCount(k, sa::BalanceElementInt(Info(static_cast<Offer>(k)).record, 4).value_or(0));
}

void Main_Shop_Panel::DrawGreenBox() {
  LocalDataManager* local = sa::Local();
  if (!local) return;
  // Everything goes off first, so that the loop below leaves exactly one of the two views on for
  // each offer.
  for (size_t i = 0; i < GreenChestBoxs.size(); ++i) {
    setOn(GreenChestBoxs[i], false);
    setOn(GreenChestBoxs_NeedCount[i], false);
  }
  for (int k = 0; k < 3; ++k) {
    const int limit = sa::BalanceElementInt(Info(static_cast<Offer>(k)).record, 4).value_or(0);
    const int count = local->GetGreenBoxCount(k);
    const size_t i = static_cast<size_t>(k);
    // With a limit of 5, a count of 2 turns on the normal view with "2/5", and a count of 0 the
    // NeedCount view with "0/5". The text goes to both labels, whichever view is on.
    setOn(count < 1 ? GreenChestBoxs_NeedCount[i] : GreenChestBoxs[i], true);
    const std::string text = std::to_string(count) + "/" + std::to_string(limit);
    setText(ChestBox_BuyCounts[i], text);
    setText(ChestBox_BuyCounts_NeedCount[i], text);
  }
}

// ---- nickname change and stat reset ---------------------------------------------------------------

void Main_Shop_Panel::AskJewelSpend(const char* priceKey, void (Main_Shop_Panel::*confirm)()) {
  // A waiting green ask may still take its price from the balance, so no other spending is offered
  // until it is answered.
  if (GreenAskWaiting()) return;
  const std::optional<int> price = sa::BalanceInt(priceKey);
  // The question does not open at all when the price is unreadable or the jewels are short.
  if (!price || sa::Jewels() < *price) return;
  UIPopUpManager* popups = sa::Popups();
  auto* popup =
      popups ? dynamic_cast<Main_QuestionBuy_ShopItem*>(popups->Show(PopUpType::Main_QuestionBuy_ShopItem)) : nullptr;
  if (!popup) return;
  eng::Ref<Main_Shop_Panel> self(this);
  // The member pointer lets both services share one question popup. Nothing is paid here; the
  // confirm method repeats the checks and takes the jewels.
  popup->CallBack = [self, confirm] {
    if (Main_Shop_Panel* panel = self.get()) (panel->*confirm)();
  };
}

void Main_Shop_Panel::Click_ChangeNickName() {
  if (!sa::Reachable()) return;
  AskJewelSpend("Shop_ChangeName", &Main_Shop_Panel::Click_ChangeNickName_CallBack);
}

void Main_Shop_Panel::Click_ChangeNickName_CallBack() {
  // The balance is checked again: it may have changed while the question was open.
  const std::optional<int> price = sa::BalanceInt("Shop_ChangeName");
  if (!price || sa::Jewels() < *price || GreenAskWaiting()) return;
  sa::LogEvent("Buy_ChangeNickName");
  sa::SetJewels(sa::Jewels() - *price);
  InstantDeviceID* device = root() ? root()->instantDeviceID.get() : nullptr;
  if (device) {
    // The player gets a default name made from the device id, such as User_42 for id 42, before
    // the name entry opens at the end. Whoever leaves that entry without typing still has a name.
    const std::string name = "User_" + std::to_string(device->GetUniqueID());
    device->SetNickName(name);
    Tovix::Protocol_RegistNickName::Request(nullptr, name);
  }
  if (UserDatasManager* u = sa::UserDatas()) u->Update_FreeGold();
  SetGoods();
  if (Main* main = Main::Instance(); main && main->main_SetNickName) main->main_SetNickName->Show();
}

// Reachability is tested in the callback, after the player has confirmed.
void Main_Shop_Panel::Click_InitStats() {
  AskJewelSpend("Shop_ResetStatus", &Main_Shop_Panel::Click_InitStats_CallBack);
}

// Adds up what the upgrades above level 1 cost. It only reads the levels and changes nothing;
// without balance data or stored levels the refund is 0.
double Main_Shop_Panel::StatResetRefund() {
  GameStart* r = root();
  GameBalanceManager* balance = r ? r->gameBalanceManager.get() : nullptr;
  GameLocalDataManager* levels = r ? r->gameLocalDataManager.get() : nullptr;
  if (!balance || !levels) return 0;
  double refund = 0;
  for (size_t row = 0; row < balance->outGameUpgradeStatus.size(); ++row) {
    const int level = levels->GetUpgradeLevel(static_cast<int>(row));
    // Cost(row, i) is taken as the step from level i to i + 1, so level 4 gives back the costs for
    // 1, 2 and 3, and level 1 gives back nothing.
    for (int i = 1; i < level; ++i)
      refund += static_cast<double>(upgrade_stats::Cost(balance->outGameUpgradeStatus[row], i));
  }
  return refund;
}

void Main_Shop_Panel::Click_InitStats_CallBack() {
  sa::LogEvent("Buy_InitStats");
  if (!sa::Reachable()) return;
  const std::optional<int> price = sa::BalanceInt("Shop_ResetStatus");
  if (!price || sa::Jewels() < *price || GreenAskWaiting()) return;
  sa::SetJewels(sa::Jewels() - *price);
  // Must be worked out before the levels are set back: with every row at level 1 the sum would be
  // 0.
  const double refund = StatResetRefund();
  GameStart* r = root();
  GameBalanceManager* balance = r ? r->gameBalanceManager.get() : nullptr;
  GameLocalDataManager* levels = r ? r->gameLocalDataManager.get() : nullptr;
  if (balance && levels)
    for (size_t row = 0; row < balance->outGameUpgradeStatus.size(); ++row)
      levels->SetUpgradeLevel(static_cast<int>(row), 1);
  // The refund is added to the coins held now, so nothing the player already had is lost.
  sa::SetCoins(refund + sa::Coins());
  if (Main* main = Main::Instance(); main && main->userExp) {
    main->userExp->Reset();
    main->userExp->SetView();
  }
  // Called once the levels, coins and jewels all have their new values, so the update cannot pick
  // up a half-finished reset.
  if (UserDatasManager* u = sa::UserDatas()) u->Update_UserUpgrade();
  SetGoods();
}
