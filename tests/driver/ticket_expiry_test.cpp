// The period tickets run out on the device's own clock: the game's own scenes on a fake clock, the
// four tickets granted as the backend replies to their purchases, and the Etc tab, the ticket
// checks and the interstitial pacing read at the days shown, one tick before the end and at it.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "engine/core/Settings.h"
#include "engine/timing/Clock.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/backend/ProtocolRequests.h"
#include "game/compose/PurchasesSetup.h"
#include "game/shop/ads/AdNetworkManager.h"
#include "platform/ads/Ads.h"

namespace {

using eng::Ticks;
constexpr Ticks kDay = eng::ticks::kPerDay;

struct Ticket {
  const char* id;
  const char* row;        // the tab's row: its offer object; the owned look is row + "_Buy"
  const char* daysLabel;  // the owned look's days-left label
  int days;
};
// The tab's four sold tickets and their lengths.
const Ticket kTickets[] = {{"period_item_001", "AdEarningGold_x2", "AdEarningGoldx2_Day", 7},
                           {"period_item_004", "Cash_Day7", "Cash_Day7_Day", 7},
                           {"period_item_005", "Cash_Day30", "Cash_Day30_Day", 30},
                           {"period_item_006", "RemoveInterstitialAds", "RemoveInterstitialAds_Day", 100}};

class TicketExpiry : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    language = eng::Settings::instance().get("device.language");
    eng::Settings::instance().set("device.language", "English");
    clock = std::make_shared<eng::FakeClock>(eng::DateTime::FromCivil(2026, 12, 29, 8, 0));
    eng::SetClock(clock);
    startup_test::LoopbackPort closed(false);
    temp.PointBackendAt(closed.port());
    Boot();
    Run("menu");
  }
  void TearDown() override {
    runner.reset();
    eng::SetClock(nullptr);
    eng::Settings::instance().set("device.language", language);
    StartupRun::TearDown();
  }
  void Run(const std::string& text) {
    if (!runner) runner = std::make_unique<ScriptRunner>(engine, [](const std::string&) {});
    runner->Run(Script::Parse(text));
  }
  eng::GameObject* Only(const std::string& path) {
    auto found = ScriptRunner::Matches(engine, path);
    return found.size() == 1 ? found[0] : nullptr;
  }
  // The Etc tab opened anew, as the player opens it; the days-left text of a row, or "(not owned)"
  // when its offer shows instead.
  std::string Shown(const Ticket& t) {
    Run("press BottomButton_1\npress Button_Shop_Etc");
    eng::GameObject* offer = Only(std::string("Main_Shop_Ticket/") + t.row);
    eng::GameObject* owned = Only(std::string("Main_Shop_Ticket/") + t.row + "_Buy");
    if (!offer || !owned) return "(no row)";
    if (offer->activeSelf() == owned->activeSelf()) return "(both looks or none)";
    if (offer->activeSelf()) return "(not owned)";
    eng::GameObject* label = Only(std::string("Main_Shop_Ticket/") + t.row + "_Buy/" + t.daysLabel);
    return label ? label->GetComponent<eng::Label>()->text() : "(no label)";
  }
  bool Running(const Ticket& t) { return GameStart::Instance()->localDataManager->CheckUsePeriodItem(t.id); }
  // Interstitials shown by so many match exits.
  int Interstitials(int exits) {
    const int before = PurchaseAds()->Shown(plat::AdFormat::Interstitial);
    for (int i = 0; i < exits; ++i) GameStart::Instance()->adNetworkManager->ShowInterstitial();
    return PurchaseAds()->Shown(plat::AdFormat::Interstitial) - before;
  }

  std::string language;
  std::shared_ptr<eng::FakeClock> clock;
  std::unique_ptr<ScriptRunner> runner;
};

TEST_F(TicketExpiry, EachTicketRunsItsDaysOnTheDevicesClockAndTheNoAdsTicketHoldsInterstitialsBack) {
  // The days are the store catalogue's, which the backend grants from.
  const auto catalogue = nlohmann::json::parse(eng::Settings::instance().get("store.catalogue"));
  for (const Ticket& t : kTickets) {
    int days = 0;
    for (const auto& p : catalogue)
      if (p.at("id") == t.id) days = p.at("days").get<int>();
    EXPECT_EQ(days, t.days) << t.id;
  }

  // The scheduler has an interstitial loaded, and the pacing shows some before any ticket.
  Frames(11 * 60);
  EXPECT_GE(Interstitials(4), 1);
  Frames(11 * 60);

  // All four bought now. The backend's clock runs three hours ahead: its end times are not the
  // device's, the remaining ticks are.
  const Ticks bought = clock->UtcNow();
  nlohmann::json list = nlohmann::json::array();
  for (const Ticket& t : kTickets)
    list.push_back({{"AppID", "47"},
                    {"UserID", "1"},
                    {"ItemID", t.id},
                    {"StartTicks", std::to_string(bought + 3 * eng::ticks::kPerHour)},
                    {"EndTicks", std::to_string(bought + 3 * eng::ticks::kPerHour + t.days * kDay)},
                    {"RemainTicks", std::to_string(t.days * kDay)}});
  const nlohmann::json reply = {{"Jewel", 10}, {"JSONData", list.dump()}};
  ASSERT_TRUE(Protocol_BuyJewel::GrantResponse);
  Protocol_BuyJewel::GrantResponse(DefineType::ResponseCode::Success, reply.dump());

  struct Moment {
    const char* what;
    Ticks sinceBought;  // the ticket's whole length is added when `fromEnd`
    bool fromEnd;
    const char* shown;
    bool running;
  };
  const Moment moments[] = {
      {"just bought", 0, false, nullptr, true},  // nullptr: the ticket's own days
      {"a day and a tick before the end", -kDay - 1, true, "2 days left", true},
      {"a day before the end", -kDay, true, "1 days left", true},
      {"one tick before the end", -1, true, "1 days left", true},
      {"at the end", 0, true, "(not owned)", false},
      {"a day after", kDay, true, "(not owned)", false},
  };
  for (const Ticket& t : kTickets) {
    for (const Moment& m : moments) {
      SCOPED_TRACE(std::string(t.id) + ", " + m.what);
      clock->SetUtcNow(bought + m.sinceBought + (m.fromEnd ? t.days * kDay : 0));
      const std::string expected = m.shown ? m.shown : std::to_string(t.days) + " days left";
      EXPECT_EQ(Shown(t), expected);
      EXPECT_EQ(Running(t), m.running);
      // While the no-ads ticket runs no exit counts or shows an interstitial; from its end on
      // they are counted again.
      if (std::string(t.id) == "period_item_006") {
        AdNetworkManager& net = *GameStart::Instance()->adNetworkManager;
        const int counted = net.showInterstitialCount;
        if (m.running) {
          EXPECT_EQ(Interstitials(8), 0);
          EXPECT_EQ(net.showInterstitialCount, counted);
        } else {
          Frames(11 * 60);  // the next interstitial loads
          EXPECT_GE(Interstitials(4), 1);
        }
      }
    }
  }
}

}  // namespace
