/*
 * Draws the jewel packs and period tickets and starts their purchases. Prices are asked of the
 * ShopStore seam at each draw, and a ticket counts as owned when the stored list gives it an end
 * later than the current UTC ticks. A ticket click hands the store a completion step, which
 * redraws the whole tab through Show. That redraw reads the stored list again and does not use the
 * JSON it receives, so the list must be saved before the completion runs.
 */
#include "game/shop/ShopTabs.h"

#include "engine/core/Settings.h"
#include "engine/json/Record.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationItem.h"
#include "game/menu/UIPopUpManager.h"
#include "game/shop/ShopAccess.h"
#include "game/shop/ShopStore.h"
#include "platform/shell/Shell.h"
#include "protocol/ProtocolRecords.h"

namespace sa = shop_access;

namespace {
// The position is the pack number shared by the price labels and the buy clicks; both must keep
// using this one order, or a label would price a different pack from the one bought.
const char* const kPacks[6] = {ShopProducts::productId1, ShopProducts::productId2, ShopProducts::productId3,
                               ShopProducts::productId4, ShopProducts::productId5, ShopProducts::productId6};
}  // namespace

void Main_Shop_BuyJewel::SetDatas() {
  for (size_t k = 0; k < Cash_Price.size(); ++k)
    if (Cash_Price[k]) Cash_Price[k]->setText(Seam<ShopStore>().GetPrice(kPacks[k]));
}

void Main_Shop_BuyJewel::Click_Buy_Jewel(int k) {
  if (k < 0 || k >= 6 || !sa::Reachable()) return;
  Seam<ShopStore>().BuyProductID(kPacks[k]);
}

void Main_Shop_BuyJewel::Click_ShowCashInfo() {
  plat::Shell::OpenURL(eng::Settings::instance().get("shop.cash_info_url"));
}

// ---- tickets ----------------------------------------------------------------------------------------

std::optional<int64_t> Main_Shop_Ticket::Remaining(const std::optional<std::string>& ticketList,
                                                   const std::string& productId, int64_t nowTicks, bool ios) {
  if (!ticketList) return std::nullopt;
  std::string id = productId;
  if (ios) {
    const std::string prefix = ShopProducts::appStoreAddID;
    // Takes out each occurrence, not just a leading one, so "tx417a_period_item_001" becomes
    // "period_item_001", the form compared with the list.
    for (size_t at = id.find(prefix); at != std::string::npos; at = id.find(prefix)) id.erase(at, prefix.size());
  }
  std::vector<Tovix::Data_PeriodInAppItem> list;
  try {
    list = eng::json::read<std::vector<Tovix::Data_PeriodInAppItem>>(*ticketList);
  } catch (const std::exception& e) {
    // One unreadable list counts as no ticket at all, and the tab still draws.
    sa::ReportOnce(std::string("the stored ticket list does not read: ") + e.what());
    return std::nullopt;
  }
  std::optional<int64_t> remaining;
  for (const auto& item : list) {
    if (item.ItemID != id) continue;
    try {
      size_t used = 0;
      const long long end = std::stoll(item.EndTicks, &used);
      // stoll stops at the first character that is not a digit, so "123abc" would pass as 123. The
      // throw sends it to the same report as text that is no number or is out of range.
      if (used != item.EndTicks.size()) throw std::invalid_argument("trailing text");
      // An end of 1500 at tick 1000 leaves 500; an expired ticket gives zero or less. A later
      // match overwrites this value, but a later match with an unreadable end leaves it standing.
      remaining = static_cast<int64_t>(end) - nowTicks;
    } catch (const std::exception&) {
      sa::ReportOnce("a stored ticket of " + id + " has an end that is not a number");
    }
  }
  return remaining;
}

int64_t Main_Shop_Ticket::DaysLeft(int64_t remainingTicks) {
  // Adds a day only for a remainder, so exactly two days stay 2. Testing the remainder also avoids
  // the overflow that adding almost a day before dividing could cause.
  return remainingTicks / kTicksPerDay + (remainingTicks % kTicksPerDay != 0 ? 1 : 0);
}

void Main_Shop_Ticket::Show() {
  const ShopStore& store = Seam<ShopStore>();
  auto price = [&](RowIndex r, const char* id) {
    if (rows[r].price) rows[r].price->setText(store.GetPrice(id));
  };
  price(AdEarningGold_x2, ShopProducts::productId7);
  price(Cash_Day7, ShopProducts::productId10);
  price(Cash_Day30, ShopProducts::productId11);
  price(RemoveInterstitialAds, ShopProducts::productId12);
  // Durations are fixed texts set for five rows, while prices and ownership are drawn for four:
  // RemoveVideo gets only its duration here.
  const std::pair<RowIndex, int> durations[] = {
      {AdEarningGold_x2, 7}, {RemoveVideo, 30}, {Cash_Day7, 7}, {Cash_Day30, 30}, {RemoveInterstitialAds, 100}};
  for (auto [r, days] : durations)
    if (rows[r].duration) rows[r].duration->SetText(days);
  SetView_AdEarningGold_x2();
  SetView_Cash_Day7();
  SetView_Cash_Day30();
  SetView_RemoveInterstitialAds();
}

void Main_Shop_Ticket::SetView_AdEarningGold_x2() { SetView(AdEarningGold_x2, ShopProducts::productId7); }
void Main_Shop_Ticket::SetView_Cash_Day7() { SetView(Cash_Day7, ShopProducts::productId10); }
void Main_Shop_Ticket::SetView_Cash_Day30() { SetView(Cash_Day30, ShopProducts::productId11); }
void Main_Shop_Ticket::SetView_RemoveInterstitialAds() { SetView(RemoveInterstitialAds, ShopProducts::productId12); }

void Main_Shop_Ticket::SetView(RowIndex r, const char* productId) {
  LocalDataManager* local = sa::Local();
  std::optional<int64_t> remaining;
  if (local) {
    const bool ios = local->storage().isIOS();
    // The iOS prefix added here is taken off again in Remaining, so both platforms look for the
    // same id in the list.
    const std::string id = ios ? std::string(ShopProducts::appStoreAddID) + productId : std::string(productId);
    remaining = Remaining(local->GetUserDatas(REQ_UserDatas_DataType::Ticket), id, local->storage().utcNowTicks(), ios);
  }
  Row& row = rows[r];
  // Exactly zero ticks left is expired. No local data or no matching ticket also leads to the
  // offer, and an owned ticket shows at least 1 day.
  const bool owned = remaining && *remaining > 0;
  if (row.offer) row.offer->SetActive(!owned);
  if (row.owned) row.owned->SetActive(owned);
  if (owned && row.daysLeft) row.daysLeft->SetText(std::to_string(DaysLeft(*remaining)));
}

void Main_Shop_Ticket::BuyComplete(const char* handler, const std::string& jsonData) {
  sa::LogName(std::string(handler) + " / " + jsonData);
  Show();
}

namespace {
void buyTicket(Main_Shop_Ticket* tab, const char* productId, const char* handler) {
  // A purchase can finish after the tab is gone, so the completion tests the reference before
  // using it.
  eng::Ref<Main_Shop_Ticket> self(tab);
  Seam<ShopStore>().BuyProductID(productId, [self, handler](const std::string& json) {
    if (self) self->BuyComplete(handler, json);
  });
}
}  // namespace

void Main_Shop_Ticket::Click_AdEarningGold_x2() {
  buyTicket(this, ShopProducts::productId7, "BuyComplete_AdEarningGold_x2");
}
void Main_Shop_Ticket::Click_Cash_Day7() { buyTicket(this, ShopProducts::productId10, "BuyComplete_Cash_Day7"); }
void Main_Shop_Ticket::Click_Cash_Day30() { buyTicket(this, ShopProducts::productId11, "BuyComplete_Cash_Day30"); }
void Main_Shop_Ticket::Click_RemoveInterstitialAds() {
  buyTicket(this, ShopProducts::productId12, "BuyComplete_RemoveInterstitialAds");
}

void Main_Shop_Ticket::Click_Shop_Etc_Help() {
  if (UIPopUpManager* popups = sa::Popups()) popups->Show(UIPopUpManager::PopUpType::Main_TicketHelp);
}
