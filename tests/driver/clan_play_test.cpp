// The clan sub-tab played through the input layer by two games against the local backend process
// and the chat service: Ann (in this process, scripted) creates "Lions" for coins; Ben (the game
// binary, three runs on one data folder) joins it, and each sees the other's lines on the clan
// chat at once and from the stored notes; Ann expels Ben, who then finds himself barred, and
// leaves the clan last. The local stores and the backend agree on members and coins after.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "engine/core/Settings.h"
#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/menu/Main.h"
#include "realtime/server/Server.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

std::string Query(const std::string& db, const std::string& sql) {
  sqlite3* h = nullptr;
  std::string out = "(none)";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(h, 2000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ClanPlay : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    rt::server::ServerConfig cfg;
    cfg.port = 0;
    rooms = std::make_unique<rt::server::Server>(cfg);
    ASSERT_TRUE(rooms->startThread());
    backend = std::make_unique<gameproc::BackendProcess>(
        db, std::vector<std::string>{"--account", "ann-device=Ann", "--account", "ben-device=Ben", "--friends",
                                     "Ann,Ben", "--coins", "Ann=20000"});
    ASSERT_GT(backend->port(), 0);
    auto& s = eng::Settings::instance();
    for (const char* k : {"rooms.port", "device.id_source", "reachability.force"}) saved.emplace_back(k, s.get(k));
    s.set("rooms.port", std::to_string(rooms->port()));
    s.set("device.id_source", "fixed:ann-device");
    s.set("reachability.force", "online");
    temp.PointBackendAt(backend->port());
    Boot();
    runner = std::make_unique<ScriptRunner>(engine, [this](const std::string& l) { out += l + "\n"; });
  }
  void TearDown() override {
    if (ben.joinable()) ben.join();
    runner.reset();
    for (auto& [k, v] : saved) eng::Settings::instance().set(k, v);
    StartupRun::TearDown();
  }
  // Ann's commands; their output.
  std::string Ann(const std::string& text) {
    out.clear();
    try {
      runner->Run(Script::Parse(text));
    } catch (const ScriptError& e) {
      ADD_FAILURE() << "Ann's script: " << e.what() << "\n" << out;
    }
    return out;
  }
  // A run of Ben's game on his data folder, beside Ann's frames; his output.
  std::string Ben(const std::string& script) {
    const std::string file = dir.str() + "/ben.txt";
    std::ofstream(file) << script;
    std::atomic<bool> done{false};
    gameproc::GameRun run;
    const std::string env = "GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" + std::to_string(backend->port()) +
                            " GRUMBLE_ROOMS_HOST=127.0.0.1 GRUMBLE_ROOMS_PORT=" + std::to_string(rooms->port()) +
                            " GRUMBLE_REACHABILITY_FORCE=online GRUMBLE_DEVICE_ID_SOURCE=fixed:ben-device";
    ben = std::thread([&] {
      run = gameproc::RunGame(env, "--headless --data '" + dir.str() + "/Ben' --script '" + file + "'");
      done = true;
    });
    whileBen(done);
    ben.join();
    EXPECT_EQ(run.exitCode(), 0) << run.out;
    return run.out;
  }
  // Starts a run of Ben's game and returns at once; FinishBen() gives its output.
  void StartBen(const std::string& script) {
    const std::string file = dir.str() + "/ben.txt";
    std::ofstream(file) << script;
    const std::string env = "GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" + std::to_string(backend->port()) +
                            " GRUMBLE_ROOMS_HOST=127.0.0.1 GRUMBLE_ROOMS_PORT=" + std::to_string(rooms->port()) +
                            " GRUMBLE_REACHABILITY_FORCE=online GRUMBLE_DEVICE_ID_SOURCE=fixed:ben-device";
    benDone = false;
    ben = std::thread([this, env, file] {
      benRun = gameproc::RunGame(env, "--headless --data '" + dir.str() + "/Ben' --script '" + file + "'");
      benDone = true;
    });
  }
  std::string FinishBen() {
    whileBen(benDone);
    ben.join();
    EXPECT_EQ(benRun.exitCode(), 0) << benRun.out;
    return benRun.out;
  }
  // Ann's game runs on (her chat client answers) until Ben's run has ended.
  void whileBen(const std::atomic<bool>& done) {
    for (int i = 0; i < 120000 && !done; ++i) {
      Frames(1);
      usleep(1000);
    }
  }

  TempDir dir;
  std::string db = dir.str() + "/backend.db";
  std::unique_ptr<rt::server::Server> rooms;
  std::unique_ptr<gameproc::BackendProcess> backend;
  std::vector<std::pair<std::string, std::string>> saved;
  std::unique_ptr<ScriptRunner> runner;
  std::string out;
  std::thread ben;
  std::atomic<bool> benDone{false};
  gameproc::GameRun benRun;
};

TEST_F(ClanPlay, CreateJoinChatExpelAndLeaveBetweenTwoGames) {
  // Ann creates "Lions" for 10,000 of her 20,000 coins (and the menu's idle gold) and is its master.
  std::string a = Ann("menu\npress BottomButton_3\nsettle\npress Button_Clan");
  LocalDataManager* local = GameStart::Instance()->localDataManager.get();
  const double before = local->GetCoin();
  EXPECT_GE(before, 20000);
  EXPECT_LT(before, 20100);
  a =
      Ann("press InputField_ClanName_Create\ntype Lions\nkey Return\npress Button_Create\nsettle\n"
          "tree Main_SocialClanJoining_Panel\ntree Text_Gold");
  EXPECT_TRUE(Has(a, "Text_Title_Name \"Lions\"")) << a;
  EXPECT_TRUE(Has(a, "Text_UserCount \"1/50\"")) << a;
  EXPECT_TRUE(Has(a, "Text_Name \"Ann\"")) << a;
  EXPECT_TRUE(Has(a, "Icon_Master")) << a;
  EXPECT_EQ(local->GetClanName(), "Lions");
  EXPECT_EQ(local->GetCoin(), before - 10000);
  EXPECT_TRUE(Has(a, "Text_Gold \"" + LocalizationDataManager::NumberToCommaNumber(before - 10000) + "\"")) << a;

  // Ben joins by name and sees Ann first, with the master mark.
  std::string b =
      Ben("menu\npress BottomButton_3\nsettle\npress Button_Clan\nsettle\npress InputField_ClanName_Join\ntype Lions\n"
          "key Return\npress Button_Join\nsettle\ntree Main_SocialClanJoining_Panel\nstored MyClanName\n");
  EXPECT_TRUE(Has(b, "Text_UserCount \"2/50\"")) << b;
  const size_t annRow = b.find("Text_Name \"Ann\""), benRow = b.find("Text_Name \"Ben\"");
  ASSERT_NE(annRow, std::string::npos) << b;
  EXPECT_LT(annRow, benRow) << b;
  EXPECT_TRUE(Has(b.substr(0, benRow), "Icon_Master")) << b;
  EXPECT_TRUE(Has(b, "MyClanName = Lions")) << b;

  // Ben comes back online and writes; Ann's line reaches him at once and from the notes.
  StartBen(
      "menu\npress BottomButton_3\nsettle\nuntil Main_Friend_Panel_ScrollViewFriendList Online 60\n"
      "press Button_Clan\nsettle\npress Button_Write\ntype hi\nkey Return\nsettle\n"
      "until ScrollView_Note \"Ann : h\xC3\xA9llo\" 60\ntree ScrollView_Note\n"
      "press BottomButton_1\npress BottomButton_3\nsettle\ntree ScrollView_Note\n"
      "press Button_Write\ntype ok\nkey Return\nsettle\nwait 1\n");
  a =
      Ann("until ScrollView_Note \"Ben : hi\" 90\npress BottomButton_1\npress BottomButton_3\nsettle\n"
          "tree Main_SocialClanJoining_Panel\npress Button_Write\ntype h\xC3\xA9llo\nkey Return\nsettle\n"
          "until ScrollView_Note \"Ben : ok\" 90");
  EXPECT_TRUE(Has(a, "Text_UserCount \"2/50\"")) << a;
  b = FinishBen();
  const std::string seen = "TextNote \"Ann : h\xC3\xA9llo\"";
  ASSERT_TRUE(Has(b, "shows \"Ann : h\xC3\xA9llo\"")) << b;
  const size_t reopened = b.find("press BottomButton_1");
  ASSERT_NE(reopened, std::string::npos) << b;
  EXPECT_TRUE(Has(b.substr(0, reopened), seen)) << b;
  EXPECT_TRUE(Has(b.substr(reopened), seen)) << b;

  // Ann, the master, expels Ben.
  a =
      Ann("press \"ScrollView/Content/Cell 1\"\ntree Main_UserInformation_Clan\npress Button_Remove\n"
          "tree Main_ClanForcedExpulsion\npress Main_ClanForcedExpulsion/Button_Yes\nsettle\n"
          "tree Main_SocialClanJoining_Panel");
  EXPECT_TRUE(Has(a, "Text_UserName \"Ben\"")) << a;
  EXPECT_TRUE(Has(a, "Button_Remove [button]")) << a;
  EXPECT_TRUE(Has(a, "\"Remove Ben from the clan?\"")) << a;
  EXPECT_TRUE(Has(a, "Text_UserCount \"1/50\"")) << a;

  // Ben's next opening shows the panel without a clan, and his join the blacklist warning.
  b =
      Ben("menu\npress BottomButton_3\nsettle\npress Button_Clan\nsettle\ntree Main_SocialClanNotJoining_Panel\n"
          "press InputField_ClanName_Join\ntype Lions\nkey Return\npress Button_Join\nsettle\n"
          "tree Main_SocialClanNotJoining_Panel\nstored MyClanID MyClanName\n");
  EXPECT_TRUE(Has(b, "Main_SocialClanNotJoining_Panel")) << b;
  EXPECT_TRUE(Has(b, "Text_ClanJoinBlacklist \"You were expelled from that clan.\"")) << b;
  EXPECT_TRUE(Has(b, "MyClanID = 0")) << b;

  // Ann leaves last: the panel without a clan, and the clan is gone.
  a = Ann("press Button_Leave\npress Main_ClanLeave_Panel/Button_Yes\nsettle\ntree Main_SocialClanNotJoining_Panel");
  EXPECT_TRUE(Has(a, "Button_Create")) << a;
  EXPECT_EQ(local->GetClanID(), 0);
  EXPECT_EQ(local->GetClanName(), "");
  EXPECT_EQ(Query(db, "SELECT count(*) FROM clans"), "0");
  EXPECT_EQ(Query(db, "SELECT count(*) FROM clan_members"), "0");
  // Coins: the backend holds what Ann's store has after the price.
  auto goods = eng::json::read<std::vector<std::string>>(
      Query(db,
            "SELECT data FROM user_data u JOIN accounts a ON a.unique_id = u.unique_id"
            " WHERE a.nickname = 'Ann' AND u.category = 'Goods'"));
  ASSERT_FALSE(goods.empty());
  EXPECT_DOUBLE_EQ(std::stod(goods[0]), local->GetCoin());
  EXPECT_LT(local->GetCoin(), before - 9900);
  EXPECT_EQ(Query(db,
                  "SELECT data FROM user_data u JOIN accounts a ON a.unique_id = u.unique_id"
                  " WHERE a.nickname = 'Ann' AND u.category = 'Clan'"),
            "[\"0\",\"\"]");
}

}  // namespace
