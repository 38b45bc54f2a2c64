#pragma once
// What the shop's jewel and ticket tabs ask of the store manager, which comes with the store
// purchases. Until the store manager binds these slots the store answers as one that is not
// initialised: every price reads "Error" and a purchase does nothing.
//
//   Seam<ShopStore>().getPrice = [store](const std::string& id) { return store->GetPrice(id); };
#include <functional>
#include <string>

#include "game/seams/SeamRegistry.h"

// The store's product ids.
namespace ShopProducts {
inline constexpr const char* productId1 = "item_001";
inline constexpr const char* productId2 = "item_002";
inline constexpr const char* productId3 = "item_003";
inline constexpr const char* productId4 = "item_004";
inline constexpr const char* productId5 = "item_005";
inline constexpr const char* productId6 = "item_006";
inline constexpr const char* productId7 = "period_item_001";   // rewarded-video gold doubled
inline constexpr const char* productId10 = "period_item_004";  // daily jewels, 7 days
inline constexpr const char* productId11 = "period_item_005";  // daily jewels, 30 days
inline constexpr const char* productId12 = "period_item_006";  // no interstitial adverts
inline constexpr const char* appStoreAddID = "tx417a_";
}  // namespace ShopProducts

struct ShopStore {
  // The localised price text of a product.
  std::function<std::string(const std::string& productId)> getPrice;
  // Buys a product; `done` (may be empty) gets the stored ticket list's JSON when the purchase
  // completes.
  std::function<void(const std::string& productId, std::function<void(const std::string& jsonData)> done)> buyProduct;

  // "Error" while unset.
  std::string GetPrice(const std::string& productId) const;
  // Nothing while unset (the store is not initialised).
  void BuyProductID(const std::string& productId, std::function<void(const std::string&)> done = {}) const;
};

// The store of the running game: Seam<ShopStore>() (ResetSeams puts the defaults back).
