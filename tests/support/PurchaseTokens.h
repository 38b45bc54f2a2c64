#pragma once
// Purchase tokens as the store stand-in issues them (signed with the "store.signing_key"
// setting for the "app.package_name" package), for tests that send grant requests themselves.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "engine/timing/Clock.h"
#include "platform/store/Store.h"

// The purchase token of an order of a product; another key or package when given.
inline std::string PurchaseToken(const std::string& order, const std::string& product,
                                 const std::string& signingKey = eng::Settings::instance().get("store.signing_key"),
                                 const std::string& package = eng::Settings::instance().get("app.package_name")) {
  std::string receipt = plat::LocalStore::MakeReceipt(signingKey, order, product, package, eng::ticks::kUnixEpoch);
  auto payload = nlohmann::json::parse(nlohmann::json::parse(receipt)["Payload"].get<std::string>());
  return nlohmann::json::parse(payload["json"].get<std::string>())["purchaseToken"].get<std::string>();
}
