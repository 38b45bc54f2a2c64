#pragma once
// The in-app purchase facility as the game uses it: initialise the catalogue with a listener,
// look products up (price, whether they can be bought), buy one, and finish a purchase once its
// grant is safe. The listener hears, on the main thread: initialisation failed, a purchase to
// process (product and receipt text), a purchase failed, initialised.
//
// The stand-in (LocalStore) sells the products of "store.catalogue". "store.init" ("ok" or "fail")
// decides the initialisation. Each purchase takes the next outcome queued by a script or test,
// else the next of the comma list "store.outcomes", else success:
//   success    the purchase is delivered at once with an Android receipt;
//   cancelled  the listener hears a failure "UserCancelled";
//   failed     the listener hears a failure "PurchasingUnavailable";
//   pending    nothing yet: Settle delivers it, and so does the next start when
//              "store.settle_pending" is on.
// One purchase is open at a time: buying while one is pending fails with "ExistingPurchasePending".
// A delivered purchase stays unfinished until the listener answers Complete (at once or later with
// ConfirmPendingPurchase); unfinished and pending purchases are kept in "store-purchases.json" in
// the data folder and come back at the next start.
//
// The receipt is the Android form: {"Store", "TransactionID", "Payload"} where Payload is a JSON
// text whose "json" is a JSON text with "orderId", "packageName", "productId", "purchaseTime" and
// "purchaseToken". The purchase token is "<statement>.<signature>", both URL-safe Base64: the
// statement is the JSON {"order", "product", "package", "time"} and the signature its Ed25519
// signature under the secret setting "store.signing_key". Receipts and tokens are never logged.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreCatalogue.h"

namespace plat {

class EventLog;

enum class PurchaseOutcome { Success, Cancelled, Failed, Pending };
// "success", "cancelled", "failed", "pending"; nothing for another text.
std::optional<PurchaseOutcome> ParsePurchaseOutcome(const std::string& text);
const char* toString(PurchaseOutcome o);

enum class ProcessResult { Complete, Pending };

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitializeFailed(const std::string& reason) = 0;
  virtual ProcessResult ProcessPurchase(const std::string& productId, const std::string& receipt) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason) = 0;
  virtual void OnInitialized() = 0;
};

class StoreService {
 public:
  virtual ~StoreService() = default;
  // Starts the catalogue of these product ids; the listener hears OnInitialized or
  // OnInitializeFailed. A second call while initialised does nothing.
  virtual void Initialize(StoreListener* listener, const std::vector<std::string>& productIds) = 0;
  virtual bool IsInitialized() const = 0;
  // A product of the initialised catalogue; nothing before initialisation or for an unknown id.
  virtual const StoreProduct* FindProduct(const std::string& id) const = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  // Finishes a delivered purchase the listener left pending.
  virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
};

class LocalStore : public StoreService {
 public:
  // Reads "store.catalogue", "store.init", "store.outcomes", "store.settle_pending",
  // "store.signing_key" and "app.package_name". Throws std::invalid_argument for a bad catalogue.
  LocalStore(EventLog& log, std::filesystem::path dataFolder);

  void Initialize(StoreListener* listener, const std::vector<std::string>& productIds) override;
  bool IsInitialized() const override { return initialized_; }
  const StoreProduct* FindProduct(const std::string& id) const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& productId) override;

  // Delivers the pending purchase as a success; false when none is pending.
  bool Settle();
  // Queues the outcome of a coming purchase (before those of "store.outcomes").
  void QueueOutcome(PurchaseOutcome o) { queued_.push_back(o); }
  void SetInitFails(bool fails) { initFails_ = fails; }
  void SetSettlePendingAtStart(bool on) { settleAtStart_ = on; }
  // The order ids' random part (tests); it returns raw bytes.
  void SetRandomSource(std::function<std::string(size_t)> source) { random_ = std::move(source); }

  bool HasPending() const;
  size_t UnfinishedCount() const;
  std::filesystem::path StateFile() const { return dataFolder_ / "store-purchases.json"; }

  // The receipt a success delivers (also the form a test forges with another key).
  static std::string MakeReceipt(const std::string& signingKeyHex, const std::string& order,
                                 const std::string& productId, const std::string& packageName, int64_t timeTicks);

 private:
  struct Open {
    std::string order;
    std::string product;
    int64_t time = 0;
    bool pending = true;  // not delivered yet (waits for Settle)
  };
  PurchaseOutcome NextOutcome();
  void Deliver(Open& open);
  void Load();
  void Save();
  std::string Receipt(const Open& open) const;

  EventLog& log_;
  std::filesystem::path dataFolder_;
  StoreCatalogue catalogue_;
  std::string signingKey_;
  std::string packageName_;
  std::vector<std::string> outcomesSetting_;
  size_t outcomesUsed_ = 0;
  std::deque<PurchaseOutcome> queued_;
  bool initFails_ = false;
  bool settleAtStart_ = false;
  bool initialized_ = false;
  std::vector<std::string> offered_;
  StoreListener* listener_ = nullptr;
  std::vector<Open> open_;
  std::function<std::string(size_t)> random_;
};

}  // namespace plat
