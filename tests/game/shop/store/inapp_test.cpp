// The store manager: prices before and after the store starts, and a receipt that does not read is
// left with the store for another delivery instead of being dropped.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Settings.h"
#include "game/shop/store/InAppManager.h"
#include "platform/analytics/EventLog.h"
#include "platform/store/Store.h"
#include "support/Seams.h"
#include "support/TempDir.h"

namespace {

TEST(InApp, PricesReadErrorUntilTheStoreStartsAndBadReceiptsStayUnfinished) {
  SeamScope seams;
  TempDir dir;
  plat::EventLog log(dir.path() / "events.jsonl");
  plat::LocalStore store(log, dir.path());
  InAppManager inApp(store);
  EXPECT_EQ(inApp.GetPrice(InAppManager::productId2), "Error");
  inApp.BuyProductID(InAppManager::productId2);  // nothing while the store is closed
  EXPECT_EQ(store.UnfinishedCount(), 0u);
  inApp.Start();
  ASSERT_TRUE(inApp.IsInitialized());
  EXPECT_EQ(inApp.GetPrice(InAppManager::productId2), "$4.99");
  EXPECT_EQ(inApp.GetPrice("item_999"), "Error");

  struct Case {
    const char* what;
    std::string receipt;
  } unreadable[] = {
      {"not JSON", "receipt"},
      {"no payload", R"({"Store":"GooglePlay"})"},
      {"payload not JSON", R"({"Payload":"{"})"},
      {"no token", R"({"Payload":"{\"json\":\"{\\\"productId\\\":\\\"item_002\\\"}\"}"})"},
  };
  for (const auto& c : unreadable)
    EXPECT_EQ(inApp.ProcessPurchase("item_002", c.receipt), plat::ProcessResult::Pending) << c.what;

  // A receipt of the store reads: its token and product.
  std::string receipt = plat::LocalStore::MakeReceipt(eng::Settings::instance().get("store.signing_key"), "GPA.1",
                                                      "item_003", "com.tovix.grumbleball", 0);
  std::string product;
  EXPECT_FALSE(InAppManager::ReadAndroidToken(receipt, &product).empty());
  EXPECT_EQ(product, "item_003");
}

}  // namespace
