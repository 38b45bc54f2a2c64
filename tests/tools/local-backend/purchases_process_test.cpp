// The backend's purchase and video rules against the running backend process: a store-signed
// token grants once and only to its own account, product and package; tickets run their days
// and give daily jewels where the catalogue says; the video quota follows "movieAds" on the
// shared clock, with the UTC-day reset; free gold waits for its cooldown.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/Record.h"
#include "engine/timing/Clock.h"
#include "engine/timing/FileClock.h"
#include "protocol/NetworkData.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendDb.h"
#include "support/BackendPost.h"
#include "support/GameProcess.h"
#include "support/PurchaseTokens.h"
#include "support/TempDir.h"

using P = DefineType::Protocol;
using RC = DefineType::ResponseCode;
using CT = REQ_GetVideoReward_CallType;

namespace {

using backendpost::Post;

using backenddb::Count;

// Each test gets its own directory, database, clock file and backend process. The helpers post one
// request and decode its reply, so a test body reads as a sequence of purchases, claims and clock
// moves. Time passes by rewriting the clock file while the same process keeps running, which lets
// cooldowns and day changes be tested without waiting.
class BackendPurchases : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start the shared clock at 01:00 UTC of tomorrow, so the hours of a test stay in one day.
    eng::Ticks now = eng::SystemClock().UtcNow();
    // The integer division drops the hours of the current day and the +1 moves to the next
    // midnight. At 17:00 on day 100 this gives 01:00 on day 101, which is 8 hours ahead, so
    // baseShift becomes 28800.
    eng::Ticks start = (now / eng::ticks::kPerDay + 1) * eng::ticks::kPerDay + eng::ticks::kPerHour;
    // An offset from the system clock in seconds, not a point in time. The cast comes before the
    // division so that fractions of a second are kept.
    baseShift = static_cast<double>(start - now) / eng::ticks::kPerSecond;
    // The clock file has to exist before the process starts. The variable that names it is set
    // only around that start, so it does not stay in the test's own environment.
    MoveClock(0);
    setenv("GRUMBLE_CLOCK_FILE", clockFile.c_str(), 1);
    backend = std::make_unique<gameproc::BackendProcess>(db);
    unsetenv("GRUMBLE_CLOCK_FILE");
    // A fatal failure in SetUp makes gtest skip the test body, so no helper runs against a backend
    // without a port.
    ASSERT_GT(backend->port(), 0);
  }
  // The shared clock at 01:00 of the test's day plus `seconds`.
  void MoveClock(double seconds) { ASSERT_TRUE(eng::FileClock::Write(clockFile, baseShift + seconds, eng::Ticks{0})); }

  void Create(const std::string& device) {
    Tovix::REQ_Create c;
    c.DeviceID = device;
    c.RealDeviceID = device;
    c.Type = "Guest";
    c.Platform = "Android";
    ASSERT_EQ(Post(backend->port(), P::Create_v1, c).rCode, RC::Success);
  }
  // The record is filled only on Success. After a refusal it is a default one, so check the code
  // before reading a balance or ticket from it.
  std::pair<RC, RES_BuyJewel> Buy(const std::string& device, const std::string& product, const std::string& token,
                                  std::string package = eng::Settings::instance().get("app.package_name")) {
    REQ_BuyJewel r;
    r.DeviceID = device;
    r.Platform = "Android";
    r.Package = package;
    r.ProductID = product;
    r.Token = token;
    auto reply = Post(backend->port(), P::BuyJewel_v2, r);
    RES_BuyJewel res;
    if (reply.rCode == RC::Success) res = eng::json::read<RES_BuyJewel>(reply.JSONProtocol);
    return {reply.rCode, res};
  }
  // Days left of the ticket of an item in a reply's list (-1: not listed).
  static double DaysLeft(const RES_BuyJewel& res, const std::string& item) {
    if (res.JSONData.empty()) return -1;
    std::vector<Tovix::Data_PeriodInAppItem> rows;
    // JSONData is JSON text inside the already decoded reply, so it needs a parse of its own.
    eng::json::fromJson(eng::json::parse(res.JSONData), rows);
    // RemainTicks arrives as text. It is read as a double, so the division keeps part days: twelve
    // hours left gives 0.5.
    for (const auto& r : rows)
      if (r.ItemID == item) return std::stod(r.RemainTicks) / eng::ticks::kPerDay;
    return -1;
  }
  // One request per call. Get reads the quota, while the Use types try to spend from it, so
  // repeating a Use call is not neutral.
  RES_GetVideoReward_Data Video(const std::string& device, CT type) {
    REQ_GetVideoReward r;
    r.DeviceID = device;
    r.Platform = "Android";
    r.CallType = type;
    auto reply = Post(backend->port(), P::GetVideoReward_v2, r);
    EXPECT_EQ(reply.rCode, RC::Success);
    // The failure is already recorded above. Returning a default record lets the test go on
    // instead of parsing a reply that may hold no state.
    if (reply.rCode != RC::Success) return {};
    return eng::json::read<RES_GetVideoReward_Data>(eng::json::read<RES_GetVideoReward>(reply.JSONProtocol).JSON);
  }
  // This is a claim, not a query: a successful call uses up the day's gift. The gifts of one reply
  // are added together, and a reply without gifts gives 0.
  int DailyJewels(const std::string& device) {
    REQ_PeriodInApp_GetJewel r;
    r.DeviceID = device;
    r.Platform = "Android";
    auto reply = Post(backend->port(), P::PeriodInApp_GetJewel, r);
    int jewels = 0;
    for (const auto& g : eng::json::read<RES_PeriodInApp_GetJewel>(reply.JSONProtocol).GiftData.GiftItems)
      jewels += g.Jewel;
    return jewels;
  }

  // The order of these members matters. The paths below are built from dir, so it must come first,
  // and backend stands last so that it is destroyed first, while its directory still exists.
  TempDir dir;
  std::string db = (dir.path() / "backend.db").string();
  std::string clockFile = (dir.path() / "clock.json").string();
  double baseShift = 0;
  std::unique_ptr<gameproc::BackendProcess> backend;
};

TEST_F(BackendPurchases, ASignedTokenGrantsOnceAndOnlyForItsAccountProductAndPackage) {
  Create("dev-ann");
  Create("dev-ben");
  const std::string token = PurchaseToken("GPA.1001", "item_002");
  auto [code, first] = Buy("dev-ann", "item_002", token);
  ASSERT_EQ(code, RC::Success);
  EXPECT_EQ(first.Jewel, 550);
  auto [againCode, again] = Buy("dev-ann", "item_002", token);  // its reply was lost
  EXPECT_EQ(againCode, RC::Success);
  EXPECT_EQ(again.Jewel, 550);

  std::string flipped = token;
  // The character a third of the way in becomes 'A', or 'B' if it was 'A' already, so the text
  // always differs from the signed one while its length stays the same.
  flipped[token.size() / 3] = flipped[token.size() / 3] == 'A' ? 'B' : 'A';
  const std::string otherKey(64, '7');
  // An empty package means that Buy fills in the configured one. Each case departs from a good
  // purchase in one respect, which is what its refusal is pinned to.
  struct Case {
    const char* what;
    std::string device, product, token, package;
  } refused[] = {
      {"another account", "dev-ben", "item_002", token, ""},
      {"a flipped byte", "dev-ann", "item_002", flipped, ""},
      {"another key", "dev-ann", "item_002", PurchaseToken("GPA.1002", "item_002", otherKey), ""},
      {"another product", "dev-ann", "item_006", token, ""},
      {"signed for another package", "dev-ann", "item_002",
       PurchaseToken("GPA.1003", "item_002", eng::Settings::instance().get("store.signing_key"), "com.other.app"),
       "com.other.app"},
      {"sent for another package", "dev-ann", "item_002", PurchaseToken("GPA.1004", "item_002"), "com.other.app"},
      {"not a token", "dev-ann", "item_002", "receipt-1", ""},
  };
  for (const auto& c : refused) {
    auto [rc, res] =
        c.package.empty() ? Buy(c.device, c.product, c.token) : Buy(c.device, c.product, c.token, c.package);
    EXPECT_EQ(rc, RC::NotFindItem) << c.what;
  }
  // The one row is Ann's first purchase. Neither its repeat nor the refused attempts above may add
  // another.
  EXPECT_EQ(Count(db, "SELECT count(*) FROM purchases"), 1);
  // The exact balances show that the refusals paid nothing: Ben has just the 100 of this purchase,
  // and Ann has 550 + 100 = 650.
  EXPECT_EQ(Buy("dev-ben", "item_001", PurchaseToken("GPA.1005", "item_001")).second.Jewel, 100);
  EXPECT_EQ(Buy("dev-ann", "item_001", PurchaseToken("GPA.1006", "item_001")).second.Jewel, 650);
}

TEST_F(BackendPurchases, TicketsRunTheirDaysAndGiveTheCataloguesDailyJewels) {
  Create("dev-ann");
  Create("dev-ben");
  auto [c1, week] = Buy("dev-ann", "period_item_004", PurchaseToken("GPA.1", "period_item_004"));
  ASSERT_EQ(c1, RC::Success);
  EXPECT_NEAR(DaysLeft(week, "period_item_004"), 7, 1e-6);
  // A new token for the same ticket extends it instead of replacing it: 7 + 7 = 14 days. The
  // tolerance of 1e-6 day is about 0.09 seconds.
  auto [c2, twice] = Buy("dev-ann", "period_item_004", PurchaseToken("GPA.2", "period_item_004"));
  EXPECT_NEAR(DaysLeft(twice, "period_item_004"), 14, 1e-6);
  EXPECT_EQ(twice.Jewel, 0);
  // This ticket paid nothing at purchase, so its jewels come only through the claim. The clock is
  // not moved between the two claims, which keeps them on one UTC day.
  EXPECT_EQ(DailyJewels("dev-ann"), 50);
  EXPECT_EQ(DailyJewels("dev-ann"), 0);  // once a day

  auto [c3, noAds] = Buy("dev-ben", "period_item_006", PurchaseToken("GPA.3", "period_item_006"));
  EXPECT_NEAR(DaysLeft(noAds, "period_item_006"), 100, 1e-6);
  // A running ticket does not by itself mean daily jewels: this one has 100 days left and gives
  // none.
  EXPECT_EQ(DailyJewels("dev-ben"), 0);
  auto [c4, month] = Buy("dev-ben", "period_item_005", PurchaseToken("GPA.4", "period_item_005"));
  EXPECT_EQ(month.Jewel, 2000);  // granted by the backend with the ticket
  EXPECT_NEAR(DaysLeft(month, "period_item_005"), 30, 1e-6);
  EXPECT_NEAR(DaysLeft(month, "period_item_006"), 100, 1e-6);  // the list holds every running ticket
  // The 100 come from the new ticket, since the other gave 0. The earlier empty claim did not use
  // up Ben's day either.
  EXPECT_EQ(DailyJewels("dev-ben"), 100);
  // The same token again: the same balance and tickets, no second 2000.
  auto [c5, again] = Buy("dev-ben", "period_item_005", PurchaseToken("GPA.4", "period_item_005"));
  // A repeat that was granted again would show 4000 jewels and 60 days here.
  EXPECT_EQ(c5, RC::Success);
  EXPECT_EQ(again.Jewel, 2000);
  EXPECT_NEAR(DaysLeft(again, "period_item_005"), 30, 1e-6);
}

TEST_F(BackendPurchases, TheVideoQuotaPausesAfterABatchAndComesBackWithTheUtcDay) {
  Create("dev-ann");
  auto state = Video("dev-ann", CT::Get);
  // VideoOneTicks counts the videos left in the current batch, and VideoDayTicks the further
  // batches left today. That makes 4 + 1 * 4 = 8 videos a day.
  EXPECT_EQ(state.VideoOneTicks, 4);
  EXPECT_EQ(state.VideoDayTicks, 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Video("dev-ann", CT::Use_Video).IsVideoOK) << "video " << i + 1;
  MoveClock(29 * 60);
  auto paused = Video("dev-ann", CT::Use_Video);
  EXPECT_FALSE(paused.IsVideoOK);
  EXPECT_EQ(paused.VideoOneTicks, 0);
  EXPECT_EQ(paused.VideoDayTicks, 1);  // the refusal changed nothing
  // The pause lasts 30 minutes and the clock stands at 29, so at most 60 seconds may be left. A
  // range is used because real time may pass between the requests.
  EXPECT_GT(paused.VideoRemainSeconds, 0);
  EXPECT_LE(paused.VideoRemainSeconds, 60);
  MoveClock(30 * 60);
  auto fifth = Video("dev-ann", CT::Use_Video);
  EXPECT_TRUE(fifth.IsVideoOK);
  // The fifth video opens the second batch: the day count goes from 1 to 0, the batch is refilled
  // to 4, and this video takes it to 3.
  EXPECT_EQ(fifth.VideoOneTicks, 3);
  EXPECT_EQ(fifth.VideoDayTicks, 0);
  // Two videos in a row are two videos.
  EXPECT_TRUE(Video("dev-ann", CT::Use_Video).IsVideoOK);
  // The sixth left 2, so this seventh leaves 1. A backend that took quick repeats for one request
  // would show a higher number.
  EXPECT_EQ(Video("dev-ann", CT::Use_Video).VideoOneTicks, 1);
  EXPECT_TRUE(Video("dev-ann", CT::Use_Video).IsVideoOK);  // the eighth
  // Five hours is far beyond the pause, so the refusal can only come from the day's batches being
  // used up.
  MoveClock(5 * 3600);
  auto ninth = Video("dev-ann", CT::Use_Video);
  EXPECT_FALSE(ninth.IsVideoOK);
  EXPECT_EQ(ninth.VideoOneTicks, 0);
  EXPECT_EQ(ninth.VideoDayTicks, 0);
  MoveClock(23 * 3600 + 60);  // 00:01 of the next UTC day
  // A plain Get already shows the renewed quota; no video has to be used first.
  auto nextDay = Video("dev-ann", CT::Get);
  EXPECT_EQ(nextDay.VideoOneTicks, 4);
  EXPECT_EQ(nextDay.VideoDayTicks, 1);
  EXPECT_EQ(nextDay.VideoRemainSeconds, 0);
  EXPECT_TRUE(Video("dev-ann", CT::Use_Video).IsVideoOK);
}

TEST_F(BackendPurchases, FreeGoldWaitsForItsCooldown) {
  Create("dev-ann");
  auto first = Video("dev-ann", CT::Use_FreeGold);
  EXPECT_TRUE(first.IsFreeGoldOK);
  // The first use is granted at once and starts the full wait of 14400 seconds.
  EXPECT_EQ(first.FreeGoldRemainSeconds, 4 * 3600);
  MoveClock(4 * 3600 - 60);
  auto early = Video("dev-ann", CT::Use_FreeGold);
  EXPECT_FALSE(early.IsFreeGoldOK);
  EXPECT_LE(early.FreeGoldRemainSeconds, 60);
  // The refused try is not counted, so the count still holds only the first use.
  EXPECT_EQ(early.FreeGoldCount, 1);
  MoveClock(4 * 3600);
  EXPECT_TRUE(Video("dev-ann", CT::Use_FreeGold).IsFreeGoldOK);
}

}  // namespace
