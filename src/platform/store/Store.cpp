/*
 * Runs purchases against a list of open orders that is mirrored in a state file. A purchase is
 * checked, given an outcome, added to the list, saved and then delivered; it leaves the list when
 * the listener answers Complete or ConfirmPendingPurchase is called. Initialize reads the list
 * back and delivers again whatever is not pending, so a listener must expect the same order more
 * than once. Listener calls are made directly from these methods, and a listener may call back
 * into the store while one is running.
 */
#include "platform/store/Store.h"

#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Ed25519.h"
#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"
#include "engine/timing/Clock.h"
#include "platform/analytics/EventLog.h"

namespace plat {

using nlohmann::json;
using nlohmann::ordered_json;

std::optional<PurchaseOutcome> ParsePurchaseOutcome(const std::string& text) {
  if (text == "success") return PurchaseOutcome::Success;
  if (text == "cancelled") return PurchaseOutcome::Cancelled;
  if (text == "failed") return PurchaseOutcome::Failed;
  if (text == "pending") return PurchaseOutcome::Pending;
  return std::nullopt;
}

const char* toString(PurchaseOutcome o) {
  switch (o) {
    case PurchaseOutcome::Success: return "success";
    case PurchaseOutcome::Cancelled: return "cancelled";
    case PurchaseOutcome::Failed: return "failed";
    case PurchaseOutcome::Pending: return "pending";
  }
  return "?";
}

namespace {

// Spaces around items are trimmed and empty items dropped: "success, ,failed" gives two items.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

std::string SystemRandom(size_t n) {
  std::random_device device;
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(device() & 0xFF);
  return out;
}

std::string Digits(const std::string& bytes) {
  std::string out;
  // One decimal digit per byte, its value modulo 10: 255 gives 5 and 16 gives 6. The 16 bytes of
  // an order id therefore become 16 digits.
  for (unsigned char c : bytes) out += std::to_string(c % 10);
  return out;
}

}  // namespace

LocalStore::LocalStore(EventLog& log, std::filesystem::path dataFolder)
    : log_(log), dataFolder_(std::move(dataFolder)), catalogue_(StoreCatalogue::FromSettings()) {
  const auto& s = eng::Settings::instance();
  signingKey_ = s.get("store.signing_key");
  packageName_ = s.get("app.package_name");
  initFails_ = s.get("store.init") == "fail";
  settleAtStart_ = s.getBool("store.settle_pending");
  for (const auto& item : SplitList(s.get("store.outcomes"))) {
    // Checking each word here is what lets NextOutcome dereference the parsed result without a
    // test.
    if (!ParsePurchaseOutcome(item)) throw std::invalid_argument("store.outcomes: unknown outcome \"" + item + "\"");
    outcomesSetting_.push_back(item);
  }
}

std::string LocalStore::MakeReceipt(const std::string& signingKeyHex, const std::string& order,
                                    const std::string& productId, const std::string& packageName, int64_t timeTicks) {
  ordered_json statement = {{"order", order}, {"product", productId}, {"package", packageName}, {"time", timeTicks}};
  // The signature is made over these exact bytes, and the same bytes are encoded into the token,
  // so a verifier must check the decoded text as it stands and not a re-serialised copy.
  std::string text = statement.dump();
  std::string token = eng::Base64UrlEncode(text) + "." + eng::Base64UrlEncode(eng::Ed25519Sign(signingKeyHex, text));
  ordered_json inner = {
      {"orderId", order},       {"packageName", packageName},
      {"productId", productId}, {"purchaseTime", (timeTicks - eng::ticks::kUnixEpoch) / eng::ticks::kPerMillisecond},
      {"purchaseState", 0},     {"purchaseToken", token}};
  // Both dumps nest JSON as text inside JSON, so a reader has to parse three times: the receipt,
  // its Payload, then the "json" within.
  ordered_json payload = {{"json", inner.dump()}, {"signature", ""}};
  ordered_json receipt = {{"Store", "GooglePlay"}, {"TransactionID", order}, {"Payload", payload.dump()}};
  return receipt.dump();
}

std::string LocalStore::Receipt(const Open& open) const {
  // Built anew for each delivery from the stored order and time, so a repeated delivery under the
  // same key and package name carries the same receipt.
  return MakeReceipt(signingKey_, open.order, open.product, packageName_, open.time);
}

void LocalStore::Load() {
  open_.clear();
  auto text = eng::readWholeFile(StateFile());
  if (!text) return;
  // With exceptions turned off, broken text yields a discarded value, which is not an array and so
  // ends in the log entry below with an empty list.
  json doc = json::parse(*text, nullptr, false);
  if (!doc.is_array()) {
    log_.Append("store_state_unreadable");
    return;
  }
  for (const auto& row : doc) {
    if (!row.is_object() || !row.contains("order") || !row.contains("product")) continue;
    Open o;
    o.order = row.value("order", "");
    o.product = row.value("product", "");
    o.time = row.value("time", int64_t{0});
    o.pending = row.value("pending", false);
    // Rows without an order id, or whose product the catalogue does not know, are dropped; the
    // Save in Initialize then removes them from the file too.
    if (!o.order.empty() && catalogue_.Find(o.product)) open_.push_back(o);
  }
}

void LocalStore::Save() {
  json doc = json::array();
  for (const auto& o : open_)
    doc.push_back({{"order", o.order}, {"product", o.product}, {"time", o.time}, {"pending", o.pending}});
  try {
    const std::string text = doc.dump();
    // Each start saves what it read back; a file that holds it already is left as it is.
    std::optional<std::string> stored;
    try {
      stored = eng::readWholeFile(StateFile());
    } catch (const std::exception&) {
      // unreadable: written again below
    }
    // With no file, or one that could not be read, the optional is empty and never equals the
    // text, so the write goes ahead.
    if (stored == text) return;
    std::filesystem::create_directories(dataFolder_);
    eng::writeFileAtomic(StateFile(), text);
  } catch (const std::exception& e) {
    // A failed save is logged and not thrown: the purchase carries on from the list in memory, but
    // the file does not hold the change.
    log_.Append("store_state_not_saved", {{"error", e.what()}});
  }
}

void LocalStore::Initialize(StoreListener* listener, const std::vector<std::string>& productIds) {
  if (initialized_) return;
  listener_ = listener;
  // The store stays uninitialised after this failure, so a later call can try again.
  if (initFails_) {
    log_.Append("store_init", {{"result", "fail"}});
    if (listener_) listener_->OnInitializeFailed("PurchasingUnavailable");
    return;
  }
  offered_.clear();
  for (const auto& id : productIds)
    if (catalogue_.Find(id)) offered_.push_back(id);
  // Set before the listener is told, so FindProduct already answers inside OnInitialized.
  initialized_ = true;
  log_.Append("store_init", {{"result", "ok"}, {"products", offered_.size()}});
  if (listener_) listener_->OnInitialized();

  // What the last run left open comes back now.
  Load();
  for (auto& o : open_)
    if (o.pending && settleAtStart_) o.pending = false;
  Save();
  // Deliver can erase from the open list, and so can a listener that confirms a purchase, which
  // would invalidate a loop over the list itself. The due entries are copied first and delivered
  // from the copies.
  std::vector<Open> due;
  for (const auto& o : open_)
    if (!o.pending) due.push_back(o);
  for (auto& o : due) Deliver(o);
}

const StoreProduct* LocalStore::FindProduct(const std::string& id) const {
  if (!initialized_) return nullptr;
  for (const auto& o : offered_)
    if (o == id) return catalogue_.Find(id);
  return nullptr;
}

PurchaseOutcome LocalStore::NextOutcome() {
  if (!queued_.empty()) {
    auto o = queued_.front();
    queued_.pop_front();
    return o;
  }
  // Once the setting's list is used up, each further purchase succeeds; the list does not start
  // over.
  if (outcomesUsed_ < outcomesSetting_.size()) return *ParsePurchaseOutcome(outcomesSetting_[outcomesUsed_++]);
  return PurchaseOutcome::Success;
}

bool LocalStore::HasPending() const {
  for (const auto& o : open_)
    if (o.pending) return true;
  return false;
}

size_t LocalStore::UnfinishedCount() const { return open_.size(); }

void LocalStore::InitiatePurchase(const std::string& productId) {
  const StoreProduct* product = FindProduct(productId);
  auto fail = [&](const char* reason) {
    log_.Append("store_purchase", {{"product", productId}, {"result", "failed"}, {"reason", reason}});
    if (listener_) listener_->OnPurchaseFailed(productId, reason);
  };
  if (!product || !product->available) return fail("ProductUnavailable");
  // A pending purchase blocks all products, whereas a delivered but unfinished one blocks only its
  // own product, through the loop below. These refusals come before NextOutcome, so they use up no
  // planned outcome.
  if (HasPending()) return fail("ExistingPurchasePending");
  for (const auto& o : open_)
    if (o.product == productId) return fail("ExistingPurchasePending");

  PurchaseOutcome outcome = NextOutcome();
  if (outcome == PurchaseOutcome::Cancelled) return fail("UserCancelled");
  if (outcome == PurchaseOutcome::Failed) return fail("PurchasingUnavailable");

  Open o;
  o.order = "GPA." + Digits(random_ ? random_(16) : SystemRandom(16));
  o.product = productId;
  o.time = eng::DateTime::UtcNow();
  o.pending = outcome == PurchaseOutcome::Pending;
  // Listed and saved before delivery, so that if the process ends before the listener completes
  // it, the next start finds the order in the saved file and delivers it again.
  open_.push_back(o);
  Save();
  log_.Append("store_purchase", {{"product", productId}, {"result", toString(outcome)}});
  if (!o.pending) Deliver(o);
}

bool LocalStore::Settle() {
  for (auto& o : open_) {
    if (!o.pending) continue;
    o.pending = false;
    Save();
    // Deliver may erase the entry that o refers to, so it is given a copy. Returning straight
    // after also avoids going on with a loop whose iterators may no longer be valid; one call
    // settles one purchase.
    Open copy = o;
    log_.Append("store_settle", {{"product", copy.product}});
    Deliver(copy);
    return true;
  }
  return false;
}

void LocalStore::Deliver(Open& open) {
  // Without a listener the purchase counts as not completed and stays open.
  ProcessResult result = listener_ ? listener_->ProcessPurchase(open.product, Receipt(open)) : ProcessResult::Pending;
  log_.Append("store_deliver",
              {{"product", open.product}, {"result", result == ProcessResult::Complete ? "complete" : "pending"}});
  if (result == ProcessResult::Complete) {
    // The entry is searched by order id because the argument is the caller's copy, not the element
    // in the list. If the listener has already confirmed it during the call, nothing matches and
    // nothing is erased.
    for (auto it = open_.begin(); it != open_.end(); ++it)
      if (it->order == open.order) {
        open_.erase(it);
        break;
      }
    Save();
  }
}

void LocalStore::ConfirmPendingPurchase(const std::string& productId) {
  for (auto it = open_.begin(); it != open_.end(); ++it)
    if (it->product == productId && !it->pending) {
      open_.erase(it);
      Save();
      log_.Append("store_confirm", {{"product", productId}});
      return;
    }
}

}  // namespace plat
