// Two games on one backend, one room server and its chat service, as two friends play them: Ben's
// game (the online match run) waits until Ann is online and opens a free-for-all room; Ann's game
// plays the social tab's sample script through the input layer: Ben shows Online, his invite
// brings the join button, Ann joins his room, leaves the match, finds Ben among the match's
// players and in her history, writes him a line he sees on his toast, and sees him Offline once
// his game quits.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "realtime/server/Server.h"
#include "support/BackendDb.h"
#include "support/LiveProcess.h"
#include "support/ScriptOutput.h"

namespace {

namespace fs = std::filesystem;
using liveproc::ChildProcess;
using liveproc::waitFor;
using scriptout::Has;
using scriptout::Of;

class SocialTwoGames : public ::testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    dir = fs::temp_directory_path() / ("grumble-social-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    rt::server::ServerConfig cfg;
    cfg.port = 0;
    rooms = std::make_unique<rt::server::Server>(cfg);
    std::string err;
    ASSERT_TRUE(rooms->startThread(&err)) << err;
    backend = std::make_unique<ChildProcess>(
        std::string(GRUMBLE_BINARY_DIR) + "/tools/local-backend/grumbleball-backend",
        std::vector<std::string>{"--port", "0", "--db", db(), "--account", "ann-device=Ann", "--account",
                                 "ben-device=Ben", "--account", "cyd-device=Cyd", "--friends", "Ann,Ben", "--request",
                                 "Cyd>Ann"},
        std::vector<std::string>{}, "backend");
    ASSERT_TRUE(waitFor(
        {backend.get()}, [&] { return !backend->lines().empty(); }, 10000));
    backendPort = std::atoi(backend->lines()[0].c_str());
    ASSERT_GT(backendPort, 0);
  }
  void TearDown() override {
    if (HasFailure())
      for (ChildProcess* g : {ben.get(), ann.get()})
        if (g) std::cerr << g->tail(120);
    ann.reset();
    ben.reset();
    backend.reset();
    if (rooms) rooms->stopThread();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string db() const { return (dir / "backend.db").string(); }
  std::unique_ptr<ChildProcess> Game(const std::string& name, const std::string& device,
                                     std::vector<std::string> args) {
    std::vector<std::string> all = {"--headless", "--data", (dir / name).string()};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(
        std::string(GRUMBLE_BINARY_DIR) + "/src/grumbleball", all,
        std::vector<std::string>{"GRUMBLE_BACKEND_SCHEME=http", "GRUMBLE_BACKEND_HOST=127.0.0.1",
                                 "GRUMBLE_BACKEND_PORT=" + std::to_string(backendPort), "GRUMBLE_ROOMS_HOST=127.0.0.1",
                                 "GRUMBLE_ROOMS_PORT=" + std::to_string(rooms->port()),
                                 "GRUMBLE_REACHABILITY_FORCE=online", "GRUMBLE_DEVICE_ID_SOURCE=fixed:" + device,
                                 "GRUMBLE_LOG_ENABLED=false", "XDG_CONFIG_HOME=" + dir.string(),
                                 "XDG_DATA_HOME=" + dir.string()},
        name);
  }
  std::vector<ChildProcess*> all() { return {backend.get(), ben.get(), ann.get()}; }

  fs::path dir;
  std::unique_ptr<rt::server::Server> rooms;
  std::unique_ptr<ChildProcess> backend, ben, ann;
  int backendPort = 0;
};

TEST_F(SocialTwoGames, AnnJoinsBensRoomFromTheFriendListMeetsHimWritesHimAndSeesHimGoOffline) {
  ben = Game("Ben", "ben-device",
             {"--online-match", "ffa", "--wait-friend", "Ann", "--evade", "--heads", "2", "--control",
              "--match-seconds", "300"});
  ann = Game("Ann", "ann-device", {"--script", std::string(GRUMBLE_SOURCE_DIR) + "/docs/scripts/social.txt"});
  ASSERT_TRUE(ben->started() && ann->started());
  ben->send("start");

  // Ben's game opens the room once Ann is online, Ann's joins it: two players in it.
  ASSERT_TRUE(waitFor(
      all(), [&] { return ben->has("online: joined") || !ben->running(); }, 120000));
  EXPECT_TRUE(ben->has("online: friend Ann online"));
  EXPECT_NE(ben->line(ben->find("online: joined")).find(" as master"), std::string::npos);
  // Ann's line reaches Ben's toast, under her name, for 3.5 s.
  const std::string line = "online: toast Ann: h\xC3\xA9llo";
  ASSERT_TRUE(waitFor(
      all(),
      [&] { return (ben->has(line) && ben->find("online: toast hidden", ben->find(line)) >= 0) || !ann->running(); },
      180000));
  ben->send("leave");
  ASSERT_TRUE(waitFor(
      all(), [&] { return !ben->running() && !ann->running(); }, 120000));
  EXPECT_EQ(ben->exitCode(), 0);
  ASSERT_EQ(ann->exitCode(), 0);

  bool twoPlayers = false;
  for (int i = ben->find("online: characters"); i >= 0; i = ben->find("online: characters", i + 1))
    twoPlayers = twoPlayers || Has(ben->line(i), "(players 2,");
  EXPECT_TRUE(twoPlayers) << "Ann's game never came into Ben's room";
  // Ann's game invited Ben when it joined, as every game that enters a room invites its friends.
  EXPECT_EQ(ben->line(ben->find("online: toast ")), "online: toast Ann: A friend invited you to a room!");
  ASSERT_TRUE(ben->has(line));
  EXPECT_EQ(ben->line(ben->find("online: toast hidden", ben->find(line))), "online: toast hidden after 3.5");

  std::string out;
  for (const std::string& l : ann->lines()) out += l + "\n";
  const scriptout::Sections s = scriptout::Split(out, true);
  const std::string online = Of(s, "tree Main_Friend_Panel_ScrollViewFriendList");
  EXPECT_TRUE(Has(online, "Text_UserName \"Ben\"")) << online;
  EXPECT_TRUE(Has(online, "Text_UserState \"Online\"")) << online;
  EXPECT_TRUE(Has(Of(s, "tree ChatMessageUI"), "\"A friend invited you to a room!\"")) << Of(s, "tree ChatMessageUI");
  EXPECT_TRUE(Has(Of(s, "tree Main_Friend_Panel_ScrollViewFriendList", 1), "Button_JoinOn [button]"));
  EXPECT_TRUE(Has(Of(s, "tree Main_InGameFriendHistory"), "\"Ben\"")) << Of(s, "tree Main_InGameFriendHistory");
  EXPECT_TRUE(Has(Of(s, "tree Main_Friend_Panel_ScrollViewFriendHistory"), "\"Ben\""))
      << Of(s, "tree Main_Friend_Panel_ScrollViewFriendHistory");
  const std::string offline = Of(s, "tree Main_Friend_Panel_ScrollViewFriendList", 2);
  EXPECT_TRUE(Has(offline, "Text_UserState \"Offline\"")) << offline;
  const std::string stored = Of(s, "stored UserFriendData FriendHistoryData");
  EXPECT_TRUE(Has(stored, "UserFriendData = ") && Has(stored, "\"NickName\":\"Ben\"")) << stored;
  EXPECT_TRUE(Has(stored.substr(stored.find("FriendHistoryData")), "\"NickName\":\"Ben\"")) << stored;
  // The friendship on the backend, both ways.
  EXPECT_EQ(backenddb::QueryOne(db(),
                                "SELECT COUNT(*) FROM friends f JOIN accounts a ON a.unique_id = f.unique_id "
                                "JOIN accounts b ON b.unique_id = f.friend_id WHERE "
                                "(a.nickname = 'Ann' AND b.nickname = 'Ben') OR (a.nickname = 'Ben' AND "
                                "b.nickname = 'Ann')"),
            "2");
}

}  // namespace
