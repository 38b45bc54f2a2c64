// Interstitials and rewarded videos where a player meets them in a match: the game binary run by a
// script through the input layer against the local backend, then what the game shows, the ads and
// store stand-ins' event log, the local store and the backend's database.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "BackendServer.h"
#include "DataSets.h"
#include "LocalBackend.h"
#include "protocol/DefineType.h"
#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/LiveProcess.h"
#include "support/ScriptOutput.h"
#include "support/TempDir.h"

namespace {

using backenddb::Count;
using scriptout::Has;
using scriptout::Of;

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The event log's lines of these types ("ad_show", "store_purchase", ...), in order.
std::vector<std::string> Events(const std::string& log, const std::vector<std::string>& types) {
  std::vector<std::string> out;
  std::stringstream in(log);
  for (std::string line; std::getline(in, line);)
    for (const auto& t : types)
      if (Has(line, "\"type\":\"" + t + "\"")) out.push_back(line);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

double Coin(const std::string& section) {
  const size_t at = section.find("Coin = ");
  return at == std::string::npos ? -1 : std::atof(section.c_str() + at + 7);
}

// A fresh backend (with these extra options) and a fresh data folder; runs the script's text.
struct PlayRun {
  TempDir tmp;
  std::string db = tmp.str() + "/backend.db";
  std::string data = tmp.str() + "/game";
  gameproc::GameRun run;
  scriptout::Sections sections;

  void Play(const std::string& script, std::vector<std::string> backendArgs = {}) {
    const std::string file = tmp.str() + "/play.txt";
    Write(file, script);
    gameproc::BackendProcess backend(db, std::move(backendArgs));
    ASSERT_GT(backend.port(), 0);
    const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                            std::to_string(backend.port());
    run = gameproc::RunGame(env, "--headless --data '" + data + "' --script '" + file + "'");
    sections = scriptout::Split(run.out);
  }
  std::string EventLog() const { return Read(data + "/events.jsonl"); }
};

// The first login's popups closed, offline matches chosen.
constexpr const char* kToTheMenu = R"(menu
press Main_Mail_RewardJewel/Button_OK
press Main_AttendanceCheck/Button_OK
back
press Button_OnOffLineMode
)";

// An offline match started and left from its pause menu, then some time in the menu (the ads
// scheduler loads the next interstitial; a left match must not play on behind the menu).
constexpr const char* kMatchLeftByThePause = R"(press Button_Start_Offline
wait 3
press Button_GamePause
press Button_MainMenu
settle
wait 11
tree Result_Panel
)";

TEST(AdsPlay, TwoMatchesLeftByThePauseMenuShowOneInterstitialAndNoneOnceTheNoAdsTicketRuns) {
  PlayRun p;
  const std::string balance = p.tmp.str() + "/balance.json";
  Write(
      balance,
      R"({"BalanceDataVersion": 2, "BalanceDataList": [{"KeyData": "Interstitial", "ValueData": "{\"min\":2,\"max\":2}"}]})");
  std::string script = std::string(kToTheMenu) + "wait 11\n" + kMatchLeftByThePause + kMatchLeftByThePause +
                       "press BottomButton_1\nsettle\npress Button_Shop_Etc\npress RemoveInterstitialAds/Button_Buy\n"
                       "settle\ntree Main_Shop_Ticket/RemoveInterstitialAds_Buy\nback\n" +
                       kMatchLeftByThePause + kMatchLeftByThePause + "show\nstored UserDatas_Ticket\n";
  ASSERT_NO_FATAL_FAILURE(p.Play(script, {"--balance", balance}));
  SCOPED_TRACE(p.run.out);
  // Every match showed its pause button (a press of a hidden one stops the run).
  ASSERT_EQ(p.run.exitCode(), 0);

  // No left match reached its game over behind the menu.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Of(p.sections, "tree Result_Panel", i).rfind("  Result_Panel (inactive)\n", 0), 0u) << i;
  EXPECT_FALSE(Has(Of(p.sections, "show"), "Result_Panel"));

  // The second exit shows the one interstitial and the ticket is bought after it; another one is
  // loaded after the showing, and the ticket keeps it back at the fourth exit.
  const auto events = Events(p.EventLog(), {"ad_show", "store_purchase", "ad_load"});
  std::vector<std::string> kinds;
  for (const auto& e : events)
    if (Has(e, "\"format\":\"interstitial\"") || Has(e, "store_purchase"))
      kinds.push_back(Has(e, "ad_show") ? "show" : Has(e, "ad_load") ? "load" : "purchase");
  ASSERT_EQ(std::count(kinds.begin(), kinds.end(), "show"), 1) << ::testing::PrintToString(kinds);
  const auto show = std::find(kinds.begin(), kinds.end(), "show");
  EXPECT_EQ(std::count(show, kinds.end(), "purchase"), 1);
  EXPECT_GE(std::count(show, kinds.end(), "load"), 1);
  for (const auto& e : events) {
    if (Has(e, "store_purchase")) {
      EXPECT_TRUE(Has(e, "\"product\":\"period_item_006\",\"result\":\"success\""));
    }
  }

  EXPECT_TRUE(Has(Of(p.sections, "tree Main_Shop_Ticket/RemoveInterstitialAds_Buy"), "\"100 days left\""));
  EXPECT_TRUE(Has(Of(p.sections, "stored UserDatas_Ticket"), "\"ItemID\":\"period_item_006\""));
  EXPECT_EQ(Count(p.db, "SELECT count(*) FROM period_items WHERE item_id = 'period_item_006'"), 1);
}

TEST(AdsPlay, TheResultPanelOfAFinishedMatchPaysAWatchedVideoOnceAndShowsTheNewCoins) {
  PlayRun p;
  // The free gold is claimed first: while it can be claimed the panel offers it instead of the video.
  const std::string script = std::string(kToTheMenu) + R"(press BottomButton_1
settle
press Button_GetFreeGold
settle
back
back
press Button_Start_Offline
wait 31
press ExitButton
wait 10
tree Result_Panel/ButtonVideoGold
stored Coin
ads watched
press Result_Panel/ButtonVideoGold
wait 0.2
settle
tree Result_Panel/Text_Gold
stored Coin
backend Goods
)";
  ASSERT_NO_FATAL_FAILURE(p.Play(script));
  SCOPED_TRACE(p.run.out);
  ASSERT_EQ(p.run.exitCode(), 0);

  EXPECT_EQ(Of(p.sections, "tree Result_Panel/ButtonVideoGold"), "  ButtonVideoGold [button]\n");
  const double before = Coin(Of(p.sections, "stored Coin", 0));
  const double after = Coin(Of(p.sections, "stored Coin", 1));
  EXPECT_NEAR(after - before, 727.2727, 1e-3);
  // The panel's coin label follows the payment, grouped and rounded to the whole coin.
  const long long whole = static_cast<long long>(after);
  std::string grouped = std::to_string(std::llround(after));
  for (int at = static_cast<int>(grouped.size()) - 3; at > 0; at -= 3) grouped.insert(static_cast<size_t>(at), ",");
  EXPECT_EQ(Of(p.sections, "tree Result_Panel/Text_Gold"), "  Text_Gold \"" + grouped + "\"\n");
  // One video counted by the backend (4 a batch, 1 more batch a day: 14 before), and the coins kept.
  EXPECT_EQ(Count(p.db, "SELECT count + 10 * extra FROM counters WHERE kind = 'Video'"), 13);
  EXPECT_TRUE(Has(Of(p.sections, "backend Goods"), "[\"" + std::to_string(whole)));
}

// The game killed (SIGKILL) while the backend holds the reply of a watched jewel video: the backend
// applied the video but the reply never arrived. The next start sends the kept request again, gets
// the kept reply and pays the 5 jewels once, as jewels, without a popup; the backend counted one
// video and keeps the same balance.
TEST(AdsPlay, AJewelVideoWhoseReplyWasHeldWhenTheGameWasKilledIsPaidOnceAfterTheRestart) {
  TempDir tmp;
  localbackend::BackendConfig config;
  config.dbPath = tmp.str() + "/backend.db";
  localbackend::LocalBackend backend(config);
  localbackend::InstallDataSets(backend, localbackend::DataSetOptions{});
  localbackend::BackendServer server(backend, localbackend::ServerOptions{});
  server.Start();

  std::mutex m;
  std::condition_variable cv;
  bool held = false, released = false;
  backend.SetInterceptor([&](const localbackend::ReceivedRequest& r) -> std::optional<localbackend::HttpAnswer> {
    if (r.kind != static_cast<int>(DefineType::Protocol::GetVideoReward_v2) || !Has(r.record, "\"CallType\":1"))
      return std::nullopt;
    std::unique_lock<std::mutex> lock(m);
    if (!released) {
      held = true;
      cv.notify_all();
      cv.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
    }
    return std::nullopt;  // handled now: applied and kept, but the client is gone
  });

  const std::string data = tmp.str() + "/game";
  const std::vector<std::string> env{
      "DISPLAY=", "WAYLAND_DISPLAY=", "GRUMBLE_DEVICE_FREE_DISK_MB=", "GRUMBLE_BACKEND_HOST=127.0.0.1",
      "GRUMBLE_BACKEND_PORT=" + std::to_string(server.port())};
  auto game = [&](const std::string& name, const std::string& script) {
    const std::string file = tmp.str() + "/" + name + ".txt";
    Write(file, script);
    return std::make_unique<liveproc::ChildProcess>(
        gameproc::Binary(), std::vector<std::string>{"--headless", "--data", data, "--script", file}, env, name);
  };

  auto first = game("first", std::string(kToTheMenu) + R"(press BottomButton_1
settle
stored Jewel Coin
press Button_GetFreeJewel_Video
until Main_Shop_Panel/Menu_Text_Cash "the reply is held" 120
)");
  ASSERT_TRUE(first->started());
  {
    std::unique_lock<std::mutex> lock(m);
    const bool got = cv.wait_for(lock, std::chrono::seconds(60), [&] { return held; });
    first->poll();
    ASSERT_TRUE(got) << first->tail(40);
  }
  first->signal(SIGKILL);
  first->waitExit(5000);
  {
    std::lock_guard<std::mutex> lock(m);
    released = true;
  }
  cv.notify_all();
  const auto before = scriptout::Split(Joined(first->lines()));
  const std::string start = Of(before, "stored Jewel Coin");
  ASSERT_TRUE(Has(start, "Jewel = ")) << first->tail(40);
  const int jewels = std::atoi(start.c_str() + start.find("Jewel = ") + 8);

  auto second = game("second", R"(menu
settle
stored Jewel Coin FreeGold_PendingVideoType
backend Goods
show
)");
  ASSERT_TRUE(second->waitExit(120000));
  const std::string out = Joined(second->lines());
  SCOPED_TRACE(out);
  ASSERT_EQ(second->exitCode(), 0);
  const auto after = scriptout::Split(out);
  const std::string stored = Of(after, "stored Jewel Coin FreeGold_PendingVideoType");
  EXPECT_TRUE(Has(stored, "Jewel = " + std::to_string(jewels + 5) + "\n"));
  EXPECT_TRUE(Has(stored, start.substr(start.find("  Coin = "))));  // no gold instead
  EXPECT_TRUE(Has(stored, "FreeGold_PendingVideoType = \n") || Has(stored, "FreeGold_PendingVideoType: (none)"));
  EXPECT_TRUE(Has(Of(after, "backend Goods"), "\"" + std::to_string(jewels + 5) + "\"]"));
  EXPECT_FALSE(Has(Of(after, "show"), "RewardGold"));
  // The request came twice and was applied once: the second time it got the kept reply.
  EXPECT_EQ(backend.ReplayCount(), 1);
  EXPECT_EQ(Count(config.dbPath, "SELECT count + 10 * extra FROM counters WHERE kind = 'Video'"), 13);
  backend.SetInterceptor(nullptr);
  server.Stop();
}

}  // namespace
