/*
 * Takes a purchase from the buy call to its grant. BuyProductID notes the product and its
 * completion and hands over to the store, which answers through ProcessPurchase. That method reads
 * the purchase token out of the receipt and queues the backend request, whose reply ends in
 * Protocol_BuyJewel_Complete. The noted product and completion link the two halves, so they must
 * be set before the store is asked.
 */
#include "game/shop/store/InAppManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/ProtocolRequests.h"

InAppManager::InAppManager(plat::StoreService& store) : store_(store) {}

std::vector<std::string> InAppManager::ProductIds() {
  return {productId1, productId2, productId3,  productId4,  productId5,
          productId6, productId7, productId10, productId11, productId12};
}

void InAppManager::Start() {
  // The Android build sells the plain ids.
  if (!store_.IsInitialized()) store_.Initialize(this, ProductIds());
  // Covers a store that was initialized earlier and so gets no Initialize call here; one that
  // becomes ready later sets the flag through OnInitialized.
  initialized_ = store_.IsInitialized();
}

std::string InAppManager::GetPrice(const std::string& productId) const {
  if (!initialized_) return "Error";
  const plat::StoreProduct* p = store_.FindProduct(productId);
  return p ? p->price : "Error";
}

void InAppManager::BuyProductID(const std::string& productId) { BuyProductID(productId, nullptr); }

void InAppManager::BuyProductID(const std::string& productId, Completion completion) {
  // A new call replaces the pair of the previous purchase, even when the checks below stop it
  // before it reaches the store.
  InAppCompleteCallback = std::move(completion);
  buyInAppItem = productId;
  try {
    if (!initialized_) return;
    const plat::StoreProduct* p = store_.FindProduct(productId);
    if (!p || !p->available) return;
    store_.InitiatePurchase(productId);
  } catch (const std::exception& e) {
    eng::LogWarning("InAppManager", std::string("BuyProductID: ") + e.what());
  }
}

// The receipt is JSON whose "Payload" is a string of JSON, whose "json" is again a string of JSON
// with the product id and the token. Parsing runs without exceptions: a level that fails gives a
// discarded value, text() turns that into an empty string, and so the result is an empty token.
std::string InAppManager::ReadAndroidToken(const std::string& receipt, std::string* productId) {
  using nlohmann::json;
  auto text = [](const json& j, const char* key) -> std::string {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  json a = json::parse(receipt, nullptr, false);
  json b = json::parse(text(a, "Payload"), nullptr, false);
  json c = json::parse(text(b, "json"), nullptr, false);
  if (productId) *productId = text(c, "productId");
  return text(c, "purchaseToken");
}

plat::ProcessResult InAppManager::ProcessPurchase(const std::string& productId, const std::string& receipt) {
  eng::LogInfo("InAppManager", "ProcessPurchase: PASS. Product: '" + productId + "'");
  std::string receiptProduct;
  const std::string token = ReadAndroidToken(receipt, &receiptProduct);
  if (token.empty() || receiptProduct.empty()) {
    // Left unfinished: the store delivers it again at the next start.
    eng::LogWarning("InAppManager", "ProcessPurchase: the receipt of " + productId +
                                        " does not read; it stays with the store for another delivery");
    return plat::ProcessResult::Pending;
  }
  // The purchase this receipt belongs to: the one in progress when it is that product, else a
  // pack-like delivery (a purchase of an earlier run) with no completion.
  Completion completion = productId == buyInAppItem ? InAppCompleteCallback : nullptr;
  eng::Ref<InAppManager> self(this);
  // The grant is asked for the product named inside the receipt, while the completion above was
  // matched by the id the store passed in.
  Protocol_BuyJewel::Request(
      [self, receiptProduct, completion](DefineType::ResponseCode code, const std::string& json) {
        if (self) self->Protocol_BuyJewel_Complete(code, json, receiptProduct, completion);
      },
      receiptProduct, token);
  if (GameStart* root = GameStart::Instance(); root && root->analyticsEventsManager)
    root->analyticsEventsManager->LogEvent("Buy_InApp_" + productId);
  return plat::ProcessResult::Complete;
}

void InAppManager::OnInitializeFailed(const std::string& reason) {
  eng::LogInfo("InAppManager", "OnInitializeFailed InitializationFailureReason:" + reason);
}

void InAppManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
  eng::LogInfo("InAppManager", "OnPurchaseFailed: " + productId + ", " + reason);
}

void InAppManager::Protocol_BuyJewel_Complete(DefineType::ResponseCode code, const std::string& json,
                                              const std::string& productId, const Completion& completion) {
  using RC = DefineType::ResponseCode;
  if (code == RC::Fail || code == RC::NotFindItem || code == RC::NotFindUser) {
    if (showPurchaseError) showPurchaseError();
    return;
  }
  // Other refusals end here with no popup; only the three codes above open one.
  if (code != RC::Success) return;
  // The balance and the tickets were stored from the reply already (the grant handler).
  if (redrawGoods) redrawGoods();
  // A prefix test: "period_item_004" is a ticket, "item_004" is a jewel pack and returns before
  // the completion.
  const bool ticket = productId.rfind("period_", 0) == 0;
  if (!ticket) return;
  std::string tickets = "[]";
  if (GameStart* root = GameStart::Instance(); root && root->localDataManager) {
    auto stored = root->localDataManager->GetUserDatas(REQ_UserDatas_DataType::Ticket);
    nlohmann::json reply = nlohmann::json::parse(json, nullptr, false);
    // A reply with no ticket list empties the stored tickets, and the completion gets "[]". With a
    // list, the completion gets the stored copy.
    bool listed = reply.is_object() && reply.contains("JSONData") && reply["JSONData"].is_string() &&
                  !reply["JSONData"].get<std::string>().empty();
    if (!listed) root->localDataManager->SetUserDatas(REQ_UserDatas_DataType::Ticket, "[]");
    else if (stored) tickets = *stored;
  }
  if (completion) completion(tickets);
}
