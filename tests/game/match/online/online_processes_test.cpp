// Whole online matches between game processes: the room server (in this process, on a free
// loopback port), the local backend and several headless game binaries with the autopilot. Each
// game writes "online: ..." lines (driver/OnlineMatch.h) that are checked here.
//
// The games run paced at GRUMBLE_TEST_SPEED times the wall clock (default 4); the backend serves a
// balance set whose 10 vs 10 match lasts 60 s instead of 300 s, so that a whole 10 vs 10 match
// fits the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Record.h"
#include "game/app/BalanceDataManager.h"
#include "protocol/PData_Balance.h"
#include "realtime/server/Server.h"
#include "support/BackendDb.h"
#include "support/LiveProcess.h"

using namespace liveproc;
namespace fs = std::filesystem;

namespace {

std::string speed() {
  const char* s = std::getenv("GRUMBLE_TEST_SPEED");
  return s && *s ? s : "4";
}

// The number after a prefix in a line ("online: flooded 1 at 30.0" -> "at " -> 30).
double after(const std::string& line, const std::string& word) {
  size_t at = line.find(word);
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + word.size());
}

// The room of a "joined" line, without the creation second at its end: the master renames its own
// copy of the room with the current second, the others see the name the room was made with.
std::string roomOf(const std::string& joinedLine) {
  std::smatch m;
  static const std::regex re("online: joined (\\S+) as");
  if (!std::regex_search(joinedLine, m, re)) return "";
  std::string name = m[1].str();
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
  return name;
}

class OnlineProcesses : public ::testing::Test {
 protected:
  // Values of the balance set the backend serves, set by a test's fixture before the set is made.
  std::map<std::string, std::string> balanceValues;
  fs::path dir;
  std::unique_ptr<rt::server::Server> rooms;
  std::unique_ptr<ChildProcess> backend;
  int backendPort = 0;
  std::vector<std::unique_ptr<ChildProcess>> games;

  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    dir = fs::temp_directory_path() / ("grumble-online-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);

    // The built-in balance set, one version newer, with a short 10 vs 10 match.
    PData_Balance set = BalanceDataManager::LoadBuiltInSet("QA46OqbmdA", "klyO538HMz");
    set.BalanceDataVersion += 1;
    for (auto& item : set.BalanceDataList)
      if (item.KeyData == "vs10_Time") item.ValueData = "60";
    for (auto& item : set.BalanceDataList)
      if (auto it = balanceValues.find(item.KeyData); it != balanceValues.end()) item.ValueData = it->second;
    std::ofstream(dir / "balance.json") << eng::json::write(set, eng::json::EnumStyle::Number);

    rt::server::ServerConfig cfg;
    cfg.port = 0;
    cfg.core.roomListIntervalMs = 50;
    rooms = std::make_unique<rt::server::Server>(cfg);
    std::string err;
    ASSERT_TRUE(rooms->startThread(&err)) << err;

    backend = std::make_unique<ChildProcess>(
        std::string(GRUMBLE_BINARY_DIR) + "/tools/local-backend/grumbleball-backend",
        std::vector<std::string>{"--port", "0", "--db", (dir / "backend.sqlite").string(), "--balance",
                                 (dir / "balance.json").string()},
        env(), "backend");
    ASSERT_TRUE(backend->started());
    ASSERT_TRUE(waitFor(
        {backend.get()}, [&] { return !backend->lines().empty(); }, 10000));
    backendPort = std::atoi(backend->lines()[0].c_str());
    ASSERT_GT(backendPort, 0) << backend->lines()[0];
  }

  void TearDown() override {
    const bool show = std::getenv("GRUMBLE_TEST_SHOW") != nullptr;
    if (HasFailure() || show)
      for (auto& g : games) std::cerr << (g->exitCode() == 0 || show ? g->transcript() : g->tail(80));
    games.clear();
    backend.reset();
    if (rooms) rooms->stopThread();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::vector<std::string> env() const {
    return {"GRUMBLE_BACKEND_SCHEME=http",
            "GRUMBLE_BACKEND_HOST=127.0.0.1",
            "GRUMBLE_BACKEND_PORT=" + std::to_string(backendPort),
            "GRUMBLE_ROOMS_HOST=127.0.0.1",
            "GRUMBLE_ROOMS_PORT=" + std::to_string(rooms ? rooms->port() : 0),
            "GRUMBLE_REACHABILITY_FORCE=online",
            "GRUMBLE_LOG_ENABLED=false",
            "XDG_CONFIG_HOME=" + dir.string(),
            "XDG_DATA_HOME=" + dir.string()};
  }

  ChildProcess& game(const std::string& name, std::vector<std::string> args) {
    std::vector<std::string> all = {"--headless", "--data", (dir / name).string(), "--speed", speed()};
    all.insert(all.end(), args.begin(), args.end());
    games.push_back(
        std::make_unique<ChildProcess>(std::string(GRUMBLE_BINARY_DIR) + "/src/grumbleball", all, env(), name));
    EXPECT_TRUE(games.back()->started());
    return *games.back();
  }

  // A player that keeps out of fights and waits for "start".
  ChildProcess& evader(const std::string& name, const std::string& mode, int ladder, const std::string& nick, int seed,
                       std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--online-match",  mode,  "--ladder", std::to_string(ladder),
                                     "--nickname",      nick,  "--evade",  "--control",
                                     "--match-seconds", "200", "--seed",   std::to_string(seed)};
    args.insert(args.end(), extra.begin(), extra.end());
    return game(name, args);
  }
  // Both at the menu, then the first joins (and opens the room), then the second.
  bool joinInTurn(ChildProcess& first, ChildProcess& second) {
    if (!waitFor(
            all(), [&] { return first.has("online: ready") && second.has("online: ready"); }, 40000))
      return false;
    for (ChildProcess* g : {&first, &second}) {
      g->send("start");
      if (!waitFor(
              all(), [&] { return g->has("online: joined") || g->has("online: failed"); }, 30000))
        return false;
    }
    return first.has("online: joined") && second.has("online: joined");
  }

  std::vector<ChildProcess*> all() {
    std::vector<ChildProcess*> v{backend.get()};
    for (auto& g : games) v.push_back(g.get());
    return v;
  }
  void settleFor(int ms) {
    waitFor(
        all(), [] { return false; }, ms);
  }
  bool allDone(int ms) {
    return waitFor(
        all(),
        [&] {
          for (auto& g : games)
            if (g->running()) return false;
          return true;
        },
        ms);
  }
};

}  // namespace

TEST_F(OnlineProcesses, FreeForAllPlayersMeetByLadderLevelAndPlayTheMatchThroughTheMasterLeaving) {
  // Ann opens the room; Ben and Cyd are in her ladder group and join it; Dot is far below and
  // gets a room of her own. Ann leaves after the first flood: the room goes on under a new master.
  ChildProcess& ann = game("ann", {"--online-match", "ffa", "--ladder", "1200", "--nickname", "Ann", "--evade",
                                   "--control", "--match-seconds", "200", "--seed", "11"});
  ChildProcess& ben = game("ben", {"--online-match", "ffa", "--ladder", "1300", "--nickname", "Ben", "--evade",
                                   "--control", "--match-seconds", "200", "--seed", "12"});
  ChildProcess& cyd = game("cyd", {"--online-match", "ffa", "--ladder", "1400", "--nickname", "Cyd", "--control",
                                   "--match-seconds", "200", "--seed", "13"});
  ChildProcess& dot = game("dot", {"--online-match", "ffa", "--ladder", "100", "--nickname", "Dot", "--control",
                                   "--match-seconds", "3", "--seed", "14"});
  const std::vector<ChildProcess*> players{&ann, &ben, &cyd, &dot};
  ASSERT_TRUE(waitFor(
      all(),
      [&] {
        for (ChildProcess* g : players)
          if (!g->has("online: ready")) return false;
        return true;
      },
      40000));

  auto startAndJoin = [&](std::vector<ChildProcess*> gs) {
    for (ChildProcess* g : gs) g->send("start");
    return waitFor(
        all(),
        [&] {
          for (ChildProcess* g : gs)
            if (!g->has("online: joined") && !g->has("online: failed")) return false;
          return true;
        },
        30000);
  };
  ASSERT_TRUE(startAndJoin({&ann}));
  ASSERT_TRUE(ann.has("online: joined")) << ann.transcript();
  const std::string room = roomOf(ann.line(ann.find("online: joined")));
  EXPECT_NE(ann.line(ann.find("online: joined")).find("as master"), std::string::npos);
  EXPECT_EQ(room.rfind("FFA_0_1200_", 0), 0u) << room;
  ASSERT_TRUE(startAndJoin({&dot}));
  ASSERT_TRUE(startAndJoin({&ben, &cyd}));

  // The first flood on the master's clock, then Ann leaves.
  ASSERT_TRUE(waitFor(
      all(), [&] { return ann.has("online: flooded 1") || !ann.running(); }, 30000));
  ann.send("leave");
  ASSERT_TRUE(waitFor(
      all(), [&] { return !ann.running(); }, 30000));
  // The new master runs a whole cycle and floods the second area; then everyone leaves.
  ASSERT_TRUE(waitFor(
      all(),
      [&] {
        for (ChildProcess* g : {&ben, &cyd})
          if (g->has("online: master now") && g->find("online: flooded 2", g->find("online: master now")) >= 0)
            return true;
        return !ben.running() && !cyd.running();
      },
      30000));
  for (ChildProcess* g : {&ben, &cyd}) g->send("leave");
  ASSERT_TRUE(allDone(30000));

  for (ChildProcess* g : players) {
    EXPECT_EQ(g->exitCode(), 0) << g->name();
    // The result panel, or the chest screen that comes before it when chests were collected.
    EXPECT_TRUE(g->has("online: result ")) << g->name();
    EXPECT_TRUE(g->has("online: done")) << g->name();
  }
  // The room by ladder level.
  for (ChildProcess* g : {&ben, &cyd}) {
    const std::string joined = g->line(g->find("online: joined"));
    EXPECT_EQ(roomOf(joined), room) << g->name();
    EXPECT_NE(joined.find("as guest"), std::string::npos) << joined;
  }
  const std::string dotRoom = roomOf(dot.line(dot.find("online: joined")));
  EXPECT_EQ(dotRoom.rfind("FFA_0_100_", 0), 0u) << dotRoom;
  EXPECT_NE(dot.line(dot.find("online: joined")).find("as master"), std::string::npos);

  // The master filled the room with bots (ten spinners with the own one).
  int mostBots = 0;
  for (int i = ann.find("online: characters"); i >= 0; i = ann.find("online: characters", i + 1))
    mostBots = std::max(mostBots, static_cast<int>(after(ann.line(i), "bots ")));
  EXPECT_GE(mostBots, 9);
  // The players saw each other's spinners move.
  EXPECT_TRUE(ann.has("online: saw Ben move") || ann.has("online: saw Cyd move"));
  EXPECT_TRUE(ben.has("online: saw Ann move"));
  EXPECT_TRUE(cyd.has("online: saw Ann move") || cyd.has("online: saw Ben move"));
  // Each name was registered with the backend before its match (the ghost names of the bots).
  for (auto [game, name] : {std::pair{&ann, "Ann"}, std::pair{&ben, "Ben"}, std::pair{&cyd, "Cyd"}})
    EXPECT_TRUE(game->has(std::string("online: nickname ") + name + " registered")) << name;

  // The lava cycle on the master's clock: Lock_1 at 10 s, the first flood and Lock_2 at 30 s; the
  // guests, joining in the middle, follow the same phases and see the flood while they play (Ben
  // keeps out of fights; Cyd hunts and may be down by then).
  EXPECT_NEAR(after(ann.line(ann.find("online: phase Lock_1")), "at "), 10.0, 0.1);
  EXPECT_NEAR(after(ann.line(ann.find("online: phase Lock_2")), "at "), 30.0, 0.1);
  EXPECT_NEAR(after(ann.line(ann.find("online: flooded 1")), "at "), 30.0, 0.1);
  for (ChildProcess* g : {&ben, &cyd}) {
    EXPECT_TRUE(g->has("online: phase Lock_1")) << g->name();
    if (g == &ben || g->has("online: phase Lock_2")) {
      EXPECT_TRUE(g->has("online: flooded 1")) << g->name();
    }
  }

  // Ann left: the room went to another player (passing on again from any player who was leaving
  // too) and the one that kept it ran the interrupted cycle again in full, then flooded the second
  // area.
  ChildProcess* next = nullptr;
  int handedAt = -1, flood2 = -1;
  for (ChildProcess* g : {&ben, &cyd}) {
    for (int i = g->find("online: master now"); i >= 0; i = g->find("online: master now", i + 1)) {
      const int f = g->find("online: flooded 2", static_cast<size_t>(i));
      if (f >= 0) {
        next = g;
        handedAt = i;
        flood2 = f;
      }
    }
  }
  ASSERT_TRUE(next) << "nobody kept the room and flooded the second area";
  EXPECT_NEAR(after(next->line(flood2), "at ") - after(next->line(handedAt), "at "), 20.0, 0.5);

  // A guest's kill is decided on the copy that owns the victim and counted on the guest's; the
  // autopilot's fights may or may not end in one here (the knock-out test below makes one).
  if (cyd.has("online: kills")) {
    std::cout << "a guest's kill was counted: " << cyd.line(cyd.find("online: kills")) << "\n";
  }
}

TEST_F(OnlineProcesses, AKnockOutDecidedOnTheVictimsCopyIsCountedOnTheKillersOnce) {
  // Fay's spinner hits Eve's as a contact does (the hit goes to Eve's game, which takes the
  // damage); Eve's game decides the knock-out and Fay's counts the kill. No bots: only Fay's hits
  // can knock Eve out.
  ChildProcess& eve = evader("eve", "ffa", 700, "Eve", 31, {"--heads", "2"});
  ChildProcess& fay = evader("fay", "ffa", 700, "Fay", 32, {"--heads", "2"});
  ASSERT_TRUE(joinInTurn(eve, fay));
  ASSERT_TRUE(waitFor(
      all(), [&] { return fay.has("online: saw Eve move"); }, 30000));
  ASSERT_EQ(roomOf(fay.line(fay.find("online: joined"))), roomOf(eve.line(eve.find("online: joined"))));

  // Hits until Eve is out (the spawn shields block the first ones).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!fay.has("online: kills 1") && !eve.has("online: knocked out") && std::chrono::steady_clock::now() < until) {
    fay.send("strike Eve");
    waitFor(
        all(), [] { return false; }, 200);
  }
  ASSERT_TRUE(waitFor(
      all(), [&] { return fay.has("online: kills 1") || !fay.running(); }, 10000))
      << "no kill was counted";
  EXPECT_TRUE(eve.has("online: knocked out"));
  EXPECT_TRUE(fay.has("online: struck Eve"));
  std::cout << fay.count("online: struck Eve") << " hits knocked Eve out\n";
  fay.send("leave");
  ASSERT_TRUE(allDone(30000));
  for (ChildProcess* g : {&eve, &fay}) {
    EXPECT_EQ(g->exitCode(), 0) << g->name();
    EXPECT_TRUE(g->has("online: result ")) << g->name();
  }
  // Counted once, and on Fay's game only.
  EXPECT_EQ(fay.count("online: kills "), 1);
  EXPECT_NE(fay.line(fay.find("online: result ")).find(" kills 1 "), std::string::npos)
      << fay.line(fay.find("online: result "));
  EXPECT_FALSE(eve.has("online: kills "));
}

// The rows of the last "online: board" line before line `before` (all lines when -1).
std::vector<std::pair<std::string, int>> boardBefore(const ChildProcess& g, int before = -1) {
  std::string last;
  const int end = before < 0 ? static_cast<int>(g.lines().size()) : before;
  for (int i = 0; i < end; ++i)
    if (g.lines()[static_cast<size_t>(i)].rfind("online: board ", 0) == 0) last = g.lines()[static_cast<size_t>(i)];
  std::vector<std::pair<std::string, int>> rows;
  if (last.empty()) return rows;
  std::stringstream in(last.substr(std::string("online: board ").size()));
  std::string row;
  while (std::getline(in, row, ',')) {
    while (!row.empty() && row.front() == ' ') row.erase(0, 1);
    const size_t space = row.rfind(' ');
    if (space != std::string::npos) rows.emplace_back(row.substr(0, space), std::atoi(row.c_str() + space + 1));
  }
  return rows;
}
bool boardHas(const ChildProcess& g, const std::string& name, int atLeast = 0) {
  for (const auto& [n, score] : boardBefore(g))
    if (n == name && score >= atLeast) return true;
  return false;
}

TEST_F(OnlineProcesses, EveryBoardHoldsEveryRowALateJoinerGetsThemAllAndAForgedRowIsRefused) {
  // Ann plays (she takes stars), Ben keeps out of the way; Cat comes in later.
  ChildProcess& ann = game("ann", {"--online-match", "ffa", "--ladder", "900", "--nickname", "Ann", "--control",
                                   "--match-seconds", "200", "--seed", "41"});
  ChildProcess& ben = evader("ben", "ffa", 900, "Ben", 42);
  ChildProcess& cat = evader("cat", "ffa", 900, "Cat", 43);
  ASSERT_TRUE(joinInTurn(ann, ben));
  ASSERT_TRUE(waitFor(
      all(), [&] { return boardHas(ann, "Ann") && boardHas(ann, "Ben") && boardHas(ben, "Ann"); }, 20000));

  // A star on Ann's game reaches Ben's board within a second.
  ASSERT_TRUE(waitFor(
      all(), [&] { return boardHas(ann, "Ann", 1) || !ann.running(); }, 60000))
      << "Ann took no star";
  int annStars = 0;
  for (const auto& [n, score] : boardBefore(ann))
    if (n == "Ann") annStars = score;
  ASSERT_GE(annStars, 1);
  EXPECT_TRUE(waitFor(
      all(), [&] { return boardHas(ben, "Ann", annStars); }, 1000))
      << "Ben's board has no row of Ann with " << annStars;

  // Cat joins the running match: every character's owner sends her its row.
  ASSERT_TRUE(waitFor(
      all(), [&] { return cat.has("online: ready"); }, 40000));
  cat.send("start");
  ASSERT_TRUE(waitFor(
      all(), [&] { return cat.has("online: joined") || cat.has("online: failed"); }, 30000));
  ASSERT_TRUE(cat.has("online: joined"));
  if (roomOf(cat.line(cat.find("online: joined"))) == roomOf(ann.line(ann.find("online: joined")))) {
    // Her board fills at once with the rows of the players and bots already there.
    EXPECT_TRUE(waitFor(
        all(), [&] { return boardHas(cat, "Ann") && boardBefore(cat).size() >= boardBefore(ann).size(); }, 5000))
        << "the late joiner's board misses rows";
  } else {
    std::cout << "Cat found another room (the first one was closed); the late-joiner rows are not checked\n";
  }

  // Ben sends a row about Ann: Ann's game refuses it (and logs it); no board shows it.
  auto refusedRows = [](const ChildProcess& g) {
    const int at = [&] {
      int last = -1;
      for (size_t i = 0; i < g.lines().size(); ++i)
        if (g.lines()[i].rfind("online: refused rows ", 0) == 0) last = static_cast<int>(i);
      return last;
    }();
    return at < 0 ? 0 : std::atoi(g.line(at).c_str() + std::string("online: refused rows ").size());
  };
  const int refusedBefore = refusedRows(ann);
  ben.send("forge-row Ann 999");
  EXPECT_TRUE(waitFor(
      all(), [&] { return refusedRows(ann) > refusedBefore; }, 5000))
      << "Ann's game took a row about her from Ben";
  settleFor(500);
  EXPECT_FALSE(boardHas(ann, "Ann", 999));
  EXPECT_FALSE(boardHas(cat, "Ann", 999));
  EXPECT_FALSE(boardHas(ben, "Ann", 999));

  for (ChildProcess* g : {&ann, &ben, &cat}) g->send("leave");
  ASSERT_TRUE(allDone(30000));
  // Each game keeps the other players it met, never a bot nor itself.
  const std::string annMet = ann.line(ann.find("online: history"));
  const std::string benMet = ben.line(ben.find("online: history"));
  EXPECT_NE(annMet.find("Ben"), std::string::npos) << annMet;
  EXPECT_EQ(annMet.find("Ann"), std::string::npos) << annMet;
  EXPECT_NE(benMet.find("Ann"), std::string::npos) << benMet;
  for (const std::string& met : {annMet, benMet}) EXPECT_EQ(met.find("User_"), std::string::npos) << met;
}

TEST_F(OnlineProcesses, TeamBattlePlayersTakeOppositeSidesAndTheClockEndsTheMatchOnceForBoth) {
  ChildProcess& ann = evader("ann", "10v10", 1200, "Ann", 21);
  ChildProcess& ben = evader("ben", "10v10", 1250, "Ben", 22);
  ASSERT_TRUE(joinInTurn(ann, ben));
  ASSERT_TRUE(allDone(60000));

  for (ChildProcess* g : {&ann, &ben}) {
    EXPECT_EQ(g->exitCode(), 0) << g->name();
    EXPECT_TRUE(g->has("online: result ")) << g->name();
  }
  const std::string room = roomOf(ann.line(ann.find("online: joined")));
  EXPECT_EQ(room.rfind("Team10v10_1_1200_", 0), 0u) << room;
  EXPECT_EQ(roomOf(ben.line(ben.find("online: joined"))), room);
  EXPECT_NE(ben.line(ben.find("online: joined")).find("as guest"), std::string::npos);
  // Ann registered first; Ben's side had the lower sum and took the other one.
  const std::string annTeam = ann.line(ann.find("online: team "));
  const std::string benTeam = ben.line(ben.find("online: team "));
  ASSERT_FALSE(annTeam.empty());
  ASSERT_FALSE(benTeam.empty());
  EXPECT_NE(annTeam, benTeam);
  EXPECT_EQ(annTeam.find("None"), std::string::npos);
  EXPECT_EQ(benTeam.find("None"), std::string::npos);
  // The clock ended the match once on each copy whose spinner was still in play, at the same
  // moment (Ben's clock follows Ann's), and the match end led to the result. A spinner knocked
  // out before the end goes to its game over and result without the match end (the bots of the
  // other side can catch an evading spinner).
  std::vector<ChildProcess*> inPlay;
  for (ChildProcess* g : {&ann, &ben}) {
    const int out = g->find("online: knocked out");
    if (out >= 0 && (g->find("online: match end ") < 0 || out < g->find("online: match end "))) {
      EXPECT_EQ(g->count("online: match end "), 0) << g->name();
      EXPECT_LT(out, g->find("online: result ")) << g->name();
      std::cout << g->name() << " was knocked out before the clock ended the match\n";
      continue;
    }
    inPlay.push_back(g);
    EXPECT_EQ(g->count("online: match end "), 1) << g->name();
    EXPECT_LT(g->find("online: match end 1"), g->find("online: result ")) << g->name();
  }
  ASSERT_FALSE(inPlay.empty()) << "both spinners were knocked out before the end";
  // The clocks count game time; when both games kept their pace, the two ends came together.
  const double wanted = std::atof(speed().c_str()) * 0.9;
  if (inPlay.size() == 2 && after(ann.line(ann.find("online: pace ")), "pace ") >= wanted &&
      after(ben.line(ben.find("online: pace ")), "pace ") >= wanted) {
    const auto gap = ann.timeOf(ann.find("online: match end 1")) - ben.timeOf(ben.find("online: match end 1"));
    EXPECT_LT(std::abs(std::chrono::duration<double>(gap).count()), 3.0);
  } else {
    std::cout << "the ends are not compared in wall time (a game fell behind its pace or was knocked out)\n";
  }
  // The MVP panel: only for the player who heads the shared board with more stars than the second.
  int mvps = 0;
  for (ChildProcess* g : {&ann, &ben}) {
    const int shown = g->find("online: mvp shown");
    if (shown < 0) continue;
    ++mvps;
    const auto rows = boardBefore(*g, shown);
    ASSERT_FALSE(rows.empty()) << g->name();
    EXPECT_EQ(rows[0].first, g == &ann ? "Ann" : "Ben") << g->name();
    if (rows.size() > 1) {
      EXPECT_GT(rows[0].second, rows[1].second) << g->name();
    }
  }
  EXPECT_LE(mvps, 1);
}

// Chests come often and several per player, so that the own spinner, going for them, collects
// some whatever the other player's path crosses.
class OnlineChests : public OnlineProcesses {
 protected:
  void SetUp() override {
    balanceValues = {{"Chest_Count", "4"}, {"Chest_CoolTime", "2"}};
    OnlineProcesses::SetUp();
  }
};

// The number after "<name> " in a line ("chests opened 3" -> 3).
double valueIn(const std::string& line, const std::string& name) { return after(line, name + " "); }

TEST_F(OnlineChests, TheOwnSpinnerPicksUpChestsAndGameOverOpensThemOnTheChestScreenThenTheMenu) {
  // Ann goes for the chests and keeps away from Ben; Ben keeps away from her. No bots.
  ChildProcess& ann = evader("ann", "ffa", 1500, "Ann", 51, {"--heads", "2", "--seek-chests"});
  ChildProcess& ben = evader("ben", "ffa", 1500, "Ben", 52, {"--heads", "2"});
  ASSERT_TRUE(joinInTurn(ann, ben));
  auto collected = [&] {
    const int at = [&] {
      int last = -1;
      for (int i = ann.find("online: chests on the ground"); i >= 0;
           i = ann.find("online: chests on the ground", i + 1))
        last = i;
      return last;
    }();
    return at < 0 ? 0 : static_cast<int>(valueIn(ann.line(at), "collected"));
  };
  ASSERT_TRUE(waitFor(
      all(), [&] { return collected() >= 2 || !ann.running(); }, 60000))
      << "the own spinner picked up no chest";
  ASSERT_GE(collected(), 1);
  ann.send("leave");
  ben.send("leave");
  ASSERT_TRUE(allDone(120000));
  ASSERT_EQ(ann.exitCode(), 0);

  // Game over opened the chest screen over the hidden battle overlay, menu page, tab bar and
  // result panel, the coins already credited.
  const int chests = collected();
  const int shown = ann.find("online: result chests ");
  ASSERT_GE(shown, 0) << ann.transcript();
  EXPECT_EQ(ann.line(shown), "online: result chests " + std::to_string(chests));
  EXPECT_EQ(ann.line(ann.find("online: screen over ")),
            "online: screen over battle overlay hidden, menu page hidden, tab bar hidden, result panel hidden");
  // A closed chest for each reward the collected chests hold (at least one each).
  EXPECT_GE(ann.count("online: chest "), chests);
  for (int i = ann.find("online: chest "); i >= 0; i = ann.find("online: chest ", i + 1))
    EXPECT_NE(ann.line(i).find(" box ChestBox/Chest_"), std::string::npos) << ann.line(i);
  // The back key left it up; the tap and open-all opened every chest and listed the rewards.
  EXPECT_TRUE(ann.has("online: back key kept the screen"));
  EXPECT_GE(ann.count("online: opened "), 1);
  EXPECT_TRUE(ann.has("online: present box "));
  EXPECT_LT(ann.find("online: chests closed"), ann.find("online: result score "));
  // OK led to the result panel, whose main button led to the menu.
  const std::string credited = ann.line(ann.find("online: credited coins "));
  const std::string menu = ann.line(ann.find("online: menu shown "));
  ASSERT_FALSE(menu.empty()) << ann.transcript();
  const double before = valueIn(ann.line(ann.find("online: joined ")), "coins");
  const double chestCoins = valueIn(credited, "credited coins");
  const double matchGold = valueIn(credited, "match gold");
  EXPECT_NEAR(valueIn(menu, "(coins"), before + matchGold + chestCoins + valueIn(menu, "honey box gold"), 0.01)
      << credited << "\n"
      << menu;
  EXPECT_EQ(valueIn(menu, "chests opened"), chests) << menu;
  EXPECT_TRUE(ann.has("online: done"));

  // The backend holds the same: the coins in the goods; the ladder
  // score, chest-open count and kills in the player's record; the best score on the ranking.
  const std::string db = (dir / "backend.sqlite").string();
  const std::string annId = backenddb::QueryOne(db, "SELECT unique_id FROM accounts WHERE nickname = 'Ann'");
  ASSERT_FALSE(annId.empty());
  auto stored = [&](const std::string& category) {
    return eng::json::read<std::vector<std::string>>(backenddb::QueryOne(
        db, "SELECT data FROM user_data WHERE unique_id = " + annId + " AND category = '" + category + "'"));
  };
  const std::vector<std::string> goods = stored("Goods");
  const std::vector<std::string> exp = stored("UserExp");
  ASSERT_FALSE(goods.empty());
  ASSERT_EQ(exp.size(), 76u);
  EXPECT_NEAR(std::atof(goods[0].c_str()), valueIn(menu, "(coins"), 0.01) << menu;
  EXPECT_EQ(std::atoi(exp[3].c_str()), valueIn(menu, "ladder")) << menu;
  EXPECT_EQ(std::atoi(exp[4].c_str()), chests);
  EXPECT_EQ(std::atoi(exp[75].c_str()), valueIn(menu, "kills")) << menu;
  EXPECT_EQ(backenddb::QueryOne(db, "SELECT best_score FROM ranks WHERE unique_id = " + annId),
            std::to_string(static_cast<int>(valueIn(menu, "best score"))));
}
