/*
 * Passes price and purchase requests to the bound slots; without a purchase slot, `done` is
 * dropped uncalled and a notice is logged.
 */
#include "game/shop/ShopStore.h"

#include "engine/core/Log.h"

std::string ShopStore::GetPrice(const std::string& productId) const {
  if (getPrice) return getPrice(productId);
  return "Error";
}

void ShopStore::BuyProductID(const std::string& productId, std::function<void(const std::string&)> done) const {
  if (buyProduct) return buyProduct(productId, std::move(done));
  eng::LogNotice("Shop", "the store is not initialised; " + productId + " is not bought");
}
