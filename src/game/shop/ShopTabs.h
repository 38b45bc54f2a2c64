#pragma once
// The store fronts of the shop page: the jewel packs (Crystal tab) and the period tickets (Etc
// tab). Prices come from the store each time they are drawn (ShopStore.h: "Error" while the store
// is not initialised), ownership from the stored ticket list (the user-data category Ticket).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

class LocalizationItem;

class Main_Shop_BuyJewel : public eng::Component {
 public:
  std::array<eng::Ref<eng::Label>, 6> Cash_Price;  // Cash_Price_0 .. Cash_Price_5

  void SetDatas();
  // With a connection, buys pack k (0 to 5).
  void Click_Buy_Jewel(int k);
  // Opens the cash-information page (the setting "shop.cash_info_url") in the browser.
  void Click_ShowCashInfo();
};

class Main_Shop_Ticket : public eng::Component {
 public:
  // One row of the tab.
  struct Row {
    eng::Ref<eng::GameObject> offer;  // shown while not owned
    eng::Ref<eng::GameObject> owned;  // shown while owned
    eng::Ref<LocalizationItem> duration;
    eng::Ref<LocalizationItem> daysLeft;
    eng::Ref<eng::Label> price;
  };
  enum RowIndex { AdEarningGold_x2, AdEarningGold_x3, RemoveVideo, Cash_Day7, Cash_Day30, RemoveInterstitialAds };
  std::array<Row, 6> rows;

  static constexpr int64_t kTicksPerDay = 864'000'000'000;

  void Show();
  void SetView_AdEarningGold_x2();
  void SetView_Cash_Day7();
  void SetView_Cash_Day30();
  void SetView_RemoveInterstitialAds();
  void Click_AdEarningGold_x2();
  void Click_Cash_Day7();
  void Click_Cash_Day30();
  void Click_RemoveInterstitialAds();
  // Every purchase's completion: logs the handler's name and the list, then Show.
  void BuyComplete(const char* handler, const std::string& jsonData);
  void Click_Shop_Etc_Help();

  // The ticks left of a product in a stored ticket list (the last matching entry decides);
  // nothing when the list has none. The store id loses its iOS prefix first when `ios`.
  static std::optional<int64_t> Remaining(const std::optional<std::string>& ticketList, const std::string& productId,
                                          int64_t nowTicks, bool ios);
  // Days left, taken upward: one tick is 1 day, 36 hours 2.
  static int64_t DaysLeft(int64_t remainingTicks);

 private:
  void SetView(RowIndex row, const char* productId);
};
