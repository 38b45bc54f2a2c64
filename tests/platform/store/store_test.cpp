/*
 * Runs the local in-app store from catalogue parsing through purchase outcomes and signed receipts
 * to purchases left open across a restart. Recorder notes the store's callbacks and chooses the
 * answer to a delivery, while the fixture supplies the folder and the log and restores settings. A
 * restart is played by building another LocalStore on the same directory. Initialize has to run
 * before a purchase can succeed, and its callbacks arrive before it returns.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ed25519.h"
#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"
#include "platform/analytics/EventLog.h"
#include "platform/store/Store.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

struct Recorder : plat::StoreListener {
  std::vector<std::string> events;
  std::vector<std::pair<std::string, std::string>> purchases;  // product, receipt
  // Complete lets the store finish the purchase at once; Pending leaves it unfinished, to be
  // delivered again at the next start until it is confirmed.
  plat::ProcessResult answer = plat::ProcessResult::Complete;

  void OnInitializeFailed(const std::string& reason) override { events.push_back("init failed " + reason); }
  plat::ProcessResult ProcessPurchase(const std::string& product, const std::string& receipt) override {
    events.push_back("purchase " + product);
    purchases.emplace_back(product, receipt);
    return answer;
  }
  void OnPurchaseFailed(const std::string& product, const std::string& reason) override {
    events.push_back("failed " + product + " " + reason);
  }
  void OnInitialized() override { events.push_back("initialized"); }
};

// Settings of one test, put back afterwards.
class InAppStore : public ::testing::Test {
 protected:
  void Set(const std::string& key, const std::string& value) {
    // Only the first change of a key saves the old value. When store.outcomes is set twice in one
    // test, the value from before both changes is the one restored.
    if (!saved_.count(key)) saved_[key] = eng::Settings::instance().get(key);
    eng::Settings::instance().set(key, value);
  }
  // GoogleTest calls this even after a failed ASSERT in the test body, so changes to the
  // process-wide settings do not reach the next test.
  void TearDown() override {
    for (auto& [k, v] : saved_) eng::Settings::instance().set(k, v);
  }
  // Returns a copy of the events heard so far; callers that need later ones read r itself.
  std::vector<std::string> Init(plat::LocalStore& store, Recorder& r) {
    store.Initialize(&r, plat::StoreCatalogue::ProductIds());
    return r.events;
  }

  // Has to stay above log: members are built in order of declaration, and the log's path lies
  // inside this folder.
  TempDir dir;
  plat::EventLog log{dir.path() / "events.jsonl"};
  std::map<std::string, std::string> saved_;
};

// The token inside an Android receipt, read through its three layers.
json ReceiptInner(const std::string& receipt) {
  // Payload and json are strings that contain JSON text, not nested objects, so each layer needs
  // its own parse. A missing key makes at() throw, which fails the test instead of passing a null
  // on.
  json a = json::parse(receipt);
  json b = json::parse(a.at("Payload").get<std::string>());
  return json::parse(b.at("json").get<std::string>());
}

TEST_F(InAppStore, TheCatalogueRefusesEveryFaultByName) {
  auto good = plat::StoreCatalogue::FromSettings();
  ASSERT_EQ(good.products().size(), 10u);
  EXPECT_EQ(good.Find("item_002")->jewels, 550);
  EXPECT_EQ(good.Find("period_item_005")->jewels, 2000);
  EXPECT_EQ(good.Find("period_item_006")->days, 100);

  // The edits below address products by position, so they rely on the order of the configured
  // catalogue: index 0 is item_001, index 3 is item_004 and index 6 is period_item_001.
  json base = json::parse(eng::Settings::instance().get("store.catalogue"));
  struct Case {
    const char* name;
    std::function<void(json&)> edit;
    // A fragment to be found in the exception text, so the rest of the wording may change.
    const char* message;
  } cases[] = {
      {"missing product", [](json& j) { j.erase(j.begin() + 3); }, "item_004 is missing"},
      {"unknown id", [](json& j) { j[0]["id"] = "item_099"; }, "unknown product item_099"},
      {"twice", [](json& j) { j[1]["id"] = "item_001"; }, "item_001 listed twice"},
      {"no price", [](json& j) { j[2]["price"] = ""; }, "item_003 has no price"},
      {"pack with days", [](json& j) { j[0]["days"] = 3; }, "pack item_001"},
      {"ticket without days", [](json& j) { j[6].erase("days"); }, "ticket period_item_001 has no days"},
      {"negative", [](json& j) { j[7]["dailyJewels"] = -1; }, "out of range"},
      {"not integer", [](json& j) { j[0]["jewels"] = "100"; }, "not an integer"},
      {"not an array", [](json& j) { j = json::object(); }, "not a JSON array"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one fault from hiding the next.
    json j = base;
    c.edit(j);
    try {
      plat::StoreCatalogue::Parse(j.dump());
      // Reached only if Parse did not throw; an exception of another type would leave the loop and
      // fail the test as well.
      ADD_FAILURE() << c.name << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // Malformed JSON must surface as the same exception type as a bad product, not as the JSON
  // library's own parse error.
  EXPECT_THROW(plat::StoreCatalogue::Parse("[{"), std::invalid_argument);
}

TEST_F(InAppStore, ASuccessDeliversASignedAndroidReceiptThatIsNeverLogged) {
  plat::LocalStore store(log, dir.path());
  Recorder r;
  EXPECT_EQ(store.FindProduct("item_002"), nullptr);  // not before initialisation
  Init(store, r);
  ASSERT_TRUE(store.IsInitialized());
  EXPECT_EQ(store.FindProduct("item_002")->price, "$4.99");

  store.InitiatePurchase("item_002");
  // Checked with no step in between, so the delivery has to happen within InitiatePurchase.
  ASSERT_EQ(r.purchases.size(), 1u);
  json inner = ReceiptInner(r.purchases[0].second);
  EXPECT_EQ(inner["productId"], "item_002");
  EXPECT_EQ(inner["packageName"], eng::Settings::instance().get("app.package_name"));
  std::string token = inner["purchaseToken"];
  // The token is a statement and its signature, each in Base64url, joined by a dot.
  size_t dot = token.find('.');
  ASSERT_NE(dot, std::string::npos);
  auto statement = eng::Base64UrlDecode(token.substr(0, dot));
  auto signature = eng::Base64UrlDecode(token.substr(dot + 1));
  ASSERT_TRUE(statement && signature);
  // The signature is checked over the decoded bytes as they came. Parsing and dumping the
  // statement first could change spacing or key order and break the match.
  EXPECT_TRUE(eng::Ed25519Verify(eng::Settings::instance().get("backend.store_public_key"), *statement, *signature));
  json s = json::parse(*statement);
  EXPECT_EQ(s["product"], "item_002");
  EXPECT_EQ(s["order"], inner["orderId"]);
  EXPECT_EQ(store.UnfinishedCount(), 0u);  // the listener answered Complete

  // Two purchases get two orders.
  store.InitiatePurchase("item_002");
  ASSERT_EQ(r.purchases.size(), 2u);
  EXPECT_NE(ReceiptInner(r.purchases[1].second)["orderId"], inner["orderId"]);

  auto text = eng::readWholeFile(log.path());
  ASSERT_TRUE(text);
  // Twenty characters of the token are enough to search for, which also catches a shortened copy.
  // The last check finds the purchase record, so the two absences are not just those of an empty
  // log.
  EXPECT_EQ(text->find(token.substr(0, 20)), std::string::npos);
  EXPECT_EQ(text->find("purchaseToken"), std::string::npos);
  EXPECT_NE(text->find("store_purchase"), std::string::npos);
}

TEST_F(InAppStore, OutcomesComeFromTheQueueThenTheSettingThenSuccess) {
  Set("store.outcomes", "cancelled, failed");
  plat::LocalStore store(log, dir.path());
  Recorder r;
  Init(store, r);
  store.QueueOutcome(plat::PurchaseOutcome::Failed);
  // Four purchases use up the sources in order: the queued Failed, then cancelled and failed from
  // the setting, then the default success.
  for (int i = 0; i < 4; ++i) store.InitiatePurchase("item_001");
  EXPECT_EQ(r.events, (std::vector<std::string>{"initialized", "failed item_001 PurchasingUnavailable",
                                                "failed item_001 UserCancelled",
                                                "failed item_001 PurchasingUnavailable", "purchase item_001"}));
  Set("store.outcomes", "maybe");
  // The constructor reads the setting and refuses an unknown word, so a typing error shows before
  // any purchase is made.
  EXPECT_THROW(plat::LocalStore(log, dir.path()), std::invalid_argument);
}

TEST_F(InAppStore, APendingPurchaseHoldsTheStoreUntilSettledOrTheNextStart) {
  {
    plat::LocalStore store(log, dir.path());
    Recorder r;
    Init(store, r);
    store.QueueOutcome(plat::PurchaseOutcome::Pending);
    store.InitiatePurchase("period_item_004");
    EXPECT_TRUE(r.purchases.empty());
    // A different product is refused too: one pending purchase blocks the whole store, not just
    // its own item.
    store.InitiatePurchase("item_001");
    EXPECT_EQ(r.events.back(), "failed item_001 ExistingPurchasePending");
    EXPECT_TRUE(store.Settle());
    ASSERT_EQ(r.purchases.size(), 1u);
    EXPECT_EQ(r.purchases[0].first, "period_item_004");
    // The first Settle delivered the only pending purchase, so the second has nothing to do and
    // returns false.
    EXPECT_FALSE(store.Settle());

    // Left pending on purpose when the block ends, as the starting state for the two restarts that
    // follow.
    store.QueueOutcome(plat::PurchaseOutcome::Pending);
    store.InitiatePurchase("item_003");
  }
  {
    // Without the start-up switch the purchase stays pending across the restart.
    plat::LocalStore store(log, dir.path());
    Recorder r;
    Init(store, r);
    EXPECT_TRUE(r.purchases.empty());
    EXPECT_TRUE(store.HasPending());
  }
  Set("store.settle_pending", "true");
  plat::LocalStore store(log, dir.path());
  Recorder r;
  Init(store, r);
  // No Settle call is made here; with the switch on, Initialize delivers the purchase itself.
  ASSERT_EQ(r.purchases.size(), 1u);
  EXPECT_EQ(r.purchases[0].first, "item_003");
  EXPECT_EQ(store.UnfinishedCount(), 0u);
}

TEST_F(InAppStore, AnUnfinishedPurchaseComesBackAtTheNextStartUntilConfirmed) {
  std::string firstReceipt;
  {
    plat::LocalStore store(log, dir.path());
    Recorder r;
    r.answer = plat::ProcessResult::Pending;
    Init(store, r);
    store.InitiatePurchase("item_005");
    ASSERT_EQ(r.purchases.size(), 1u);
    firstReceipt = r.purchases[0].second;
    EXPECT_EQ(store.UnfinishedCount(), 1u);
    store.InitiatePurchase("item_005");  // the same product cannot be bought again meanwhile
    EXPECT_EQ(r.events.back(), "failed item_005 ExistingPurchasePending");
  }
  plat::LocalStore store(log, dir.path());
  Recorder r;
  // Still answering Pending, so the count can drop to zero only through ConfirmPendingPurchase.
  r.answer = plat::ProcessResult::Pending;
  Init(store, r);
  ASSERT_EQ(r.purchases.size(), 1u);
  EXPECT_EQ(r.purchases[0].second, firstReceipt);  // the same order and token again
  store.ConfirmPendingPurchase("item_005");
  EXPECT_EQ(store.UnfinishedCount(), 0u);

  // A third start shows that the confirmation was stored and not just held in memory by the
  // previous store.
  plat::LocalStore again(log, dir.path());
  Recorder r2;
  Init(again, r2);
  EXPECT_TRUE(r2.purchases.empty());
}

TEST_F(InAppStore, AFailedInitialisationLeavesTheStoreClosed) {
  Set("store.init", "fail");
  plat::LocalStore store(log, dir.path());
  Recorder r;
  Init(store, r);
  EXPECT_FALSE(store.IsInitialized());
  EXPECT_EQ(store.FindProduct("item_001"), nullptr);
  // The listener still gets an answer from a closed store, and the reason differs from the one
  // given for the failed initialisation.
  store.InitiatePurchase("item_001");
  EXPECT_EQ(r.events,
            (std::vector<std::string>{"init failed PurchasingUnavailable", "failed item_001 ProductUnavailable"}));
}

}  // namespace
