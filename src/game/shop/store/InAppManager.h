#pragma once
// The in-app purchases on the persistent root: the ten products, the store's listener, and the
// grant request that turns a store receipt into jewels or a period ticket at the backend.
//
// A purchase is finished with the store as soon as its grant request is queued: the persistent
// request queue then carries it to the backend, across restarts. A receipt that cannot be read is
// reported and left unfinished, so the store delivers it again. Each grant reply is handled with
// its own purchase's product and completion (two purchases in a row stay apart); what it grants
// is stored by the request class's grant handler for every reply, restored ones included. A reply
// that refuses the purchase opens the purchase-error popup. Receipts are never logged.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "platform/store/Store.h"
#include "protocol/DefineType.h"

class InAppManager : public eng::Component, public plat::StoreListener {
 public:
  using Completion = std::function<void(const std::string& ticketJson)>;

  explicit InAppManager(plat::StoreService& store);

  static inline std::string productId1 = "item_001";
  static inline std::string productId2 = "item_002";
  static inline std::string productId3 = "item_003";
  static inline std::string productId4 = "item_004";
  static inline std::string productId5 = "item_005";
  static inline std::string productId6 = "item_006";
  static inline std::string productId7 = "period_item_001";
  static inline std::string productId10 = "period_item_004";
  static inline std::string productId11 = "period_item_005";
  static inline std::string productId12 = "period_item_006";
  static inline std::string appStoreAddID = "tx417a_";

  Completion InAppCompleteCallback;
  std::string buyInAppItem;

  // What a grant reply shows, set by the screens that show it: the shop's balance labels
  // (`Main_Shop_Panel.SetGoods`) and the purchase-error popup (type 25).
  std::function<void()> redrawGoods;
  std::function<void()> showPurchaseError;

  void Start() override;

  std::string GetPrice(const std::string& productId) const;
  bool IsInitialized() const { return initialized_; }
  void BuyProductID(const std::string& productId);
  void BuyProductID(const std::string& productId, Completion completion);
  // Inert on the Android build.
  void RestorePurchase() {}
  // The grant reply of a purchase of `productId` with its completion (none for a pack).
  void Protocol_BuyJewel_Complete(DefineType::ResponseCode code, const std::string& json, const std::string& productId,
                                  const Completion& completion);

  // The store's listener.
  void OnInitializeFailed(const std::string& reason) override;
  plat::ProcessResult ProcessPurchase(const std::string& productId, const std::string& receipt) override;
  void OnPurchaseFailed(const std::string& productId, const std::string& reason) override;
  void OnInitialized() override { initialized_ = true; }

  // The ten product ids in catalogue order.
  static std::vector<std::string> ProductIds();
  // The purchase token of an Android receipt (three nested JSON texts); empty when unreadable.
  static std::string ReadAndroidToken(const std::string& receipt, std::string* productId = nullptr);

 private:
  plat::StoreService& store_;
  bool initialized_ = false;
};
