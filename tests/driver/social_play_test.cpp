// The social tab played through the input layer against the local backend process and the chat
// service: Ann's game (in-process, scripted) and Ben, a second chat user on the same service.
// Ann sees her friend list from the backend, Ben's online state and invite, writes Ben a line on
// the on-screen keyboard, and accepts Cyd's request.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "engine/core/Settings.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/StaticSet.h"
#include "game/app/startup/StartupFixture.h"
#include "game/menu/Main.h"
#include "game/social/ChatMessageUI.h"
#include "game/social/Zarq_ChatManager.h"
#include "game/types/ChatRecords.h"
#include "realtime/ChatClient.h"
#include "realtime/server/Server.h"
#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

struct Ben : rt::ChatListener {
  rt::ChatSession chat;
  std::vector<std::string> lines;  // "sender|body"
  Ben() { chat.setListener(this); }
  void onPrivateMessage(const std::string& from, const std::string& m, const std::string&) override {
    if (from != "Ben") lines.push_back(from + "|" + m);
  }
  bool Heard(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  }
};

class SocialPlay : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    rt::server::ServerConfig cfg;
    cfg.port = 0;
    rooms = std::make_unique<rt::server::Server>(cfg);
    ASSERT_TRUE(rooms->startThread());
    backend = std::make_unique<gameproc::BackendProcess>(
        (dir.path() / "backend.db").string(),
        std::vector<std::string>{"--account", "ann-device=Ann", "--account", "ben-device=Ben", "--account",
                                 "cyd-device=Cyd", "--account", "dan-device=Dan", "--friends", "Ann,Ben", "--request",
                                 "Cyd>Ann"});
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
    runner.reset();
    for (auto& [k, v] : saved) eng::Settings::instance().set(k, v);
    StartupRun::TearDown();
  }
  std::string Run(const std::string& text) {
    out.clear();
    runner->Run(Script::Parse(text));
    return out;
  }
  // Frames (and Ben's client) until the condition holds, at most `frames` frames.
  bool Until(const std::function<bool()>& pred, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      ben.chat.service();
      Frames(1);
      usleep(2000);
    }
    return pred();
  }
  void Say(const std::string& to, ChatTypes::PrivateMessageType type, const std::string& message) {
    ChatData_PrivateMessage pm{type, message, ChatWire::NowText()};
    ben.chat.sendPrivateMessage(to, ChatWire::Write(pm));
  }

  TempDir dir;
  std::unique_ptr<rt::server::Server> rooms;
  std::unique_ptr<gameproc::BackendProcess> backend;
  std::vector<std::pair<std::string, std::string>> saved;
  std::unique_ptr<ScriptRunner> runner;
  std::string out;
  Ben ben;
};

TEST_F(SocialPlay, FriendsOnlineStateInviteChatAndARequestAccepted) {
  Run("menu");
  LocalDataManager* local = GameStart::Instance()->localDataManager.get();
  Main* main = Main::Instance();
  ASSERT_TRUE(Until([&] { return main->zarq_ChatManager->CanChat(); }))
      << "Ann's chat connects once she has her nickname";

  // Tab 3 opens on the friends page: the header row and Ben, offline.
  std::string tree = Run("press BottomButton_3\nsettle\ntree Main_Friend_Panel_ScrollViewFriendList");
  EXPECT_NE(tree.find("\"1/50\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("Text_UserName \"Ben\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("Text_UserState \"Offline\""), std::string::npos) << tree;
  ASSERT_TRUE(local->GetFriendData().has_value());
  EXPECT_NE(local->GetFriendData()->find("\"NickName\":\"Ben\""), std::string::npos);

  // Ben comes online and asks: Ann answers and shows him online.
  rt::ChatSettings cs;
  cs.port = rooms->port();
  cs.appId = eng::Settings::instance().get("chat.app_id");
  cs.appVersion = std::to_string(GameStart::Instance()->staticSet->GameServerVersion.value());
  cs.userId = "Ben";
  ASSERT_TRUE(ben.chat.connect(cs));
  ASSERT_TRUE(Until([&] { return ben.chat.canChat(); }));
  Say("Ann", ChatTypes::PrivateMessageType::UserStatus_Q, "1");
  ASSERT_TRUE(Until([&] { return ben.Heard("\"UserStatus_A\""); })) << ben.lines.size();
  tree = Run("tree Main_Friend_Panel_ScrollViewFriendList");
  EXPECT_NE(tree.find("Text_UserState \"Online\""), std::string::npos) << tree;

  // Ben opens a room: the toast, and the join button on his row.
  ChatData_CreateRoom invite = ChatWire::Invite(RoomTypes::RoomType::FFA, "FFA_0_1_ab12cd34", "Ben");
  Say("Ann", ChatTypes::PrivateMessageType::JoinRoom, ChatWire::Write(invite));
  ASSERT_TRUE(Until([&] { return GameStart::Instance()->chatMessageUI->IsShown(); }));
  EXPECT_EQ(GameStart::Instance()->chatMessageUI->Text_Normal->text(), "A friend invited you to a room!");
  tree = Run("tree Main_Friend_Panel_ScrollViewFriendList");
  EXPECT_NE(tree.find("Button_JoinOn [button]"), std::string::npos) << tree;

  // Ann's message button opens the keyboard; the typed line reaches Ben as Base64.
  Run("press \"Cell 1/Item_1/Button_Message\"\ntype h\xC3\xA9llo\nkey Return\nwait 0.1");
  ASSERT_TRUE(Until([&] { return ben.Heard("\"message\":\"aMOpbGxv\""); })) << out;

  // Cyd's request: accepted, and Cyd is a friend in the stored list after the next showing.
  tree = Run("press Button_FriendRequest\nsettle\ntree Main_Friend_Panel_ScrollViewFriendRequest");
  EXPECT_NE(tree.find("Text_UserName \"Cyd\""), std::string::npos) << tree;
  Run("press \"Main_Friend_Panel_ScrollViewFriendRequest/ScrollView/Content/Cell 0/Item_1/Button_Accept\"\nsettle");
  tree = Run("press Button_FriendList\nsettle\ntree Main_Friend_Panel_ScrollViewFriendList");
  EXPECT_NE(tree.find("\"2/50\""), std::string::npos) << tree;
  EXPECT_NE(local->GetFriendData()->find("\"NickName\":\"Cyd\""), std::string::npos);

  // The back key closes the tab; it opens again on the friends sub-tab.
  Run("back\npress BottomButton_3");
  EXPECT_TRUE(main->zarq_ChatManager->CanChat());
}

}  // namespace

namespace {

TEST_F(SocialPlay, AFriendWhoNeverOpenedHisFriendsPageStillAnswersAndShowsOnline) {
  // Ben is online first. Ann's game has no stored friend list (she never opened tab 3): its
  // connection fetches the list, asks Ben, and answers his question as a friend's.
  ASSERT_TRUE(Until([] { return GameStart::Instance() && GameStart::Instance()->staticSet; }));
  rt::ChatSettings cs;
  cs.port = rooms->port();
  cs.appId = eng::Settings::instance().get("chat.app_id");
  cs.appVersion = std::to_string(GameStart::Instance()->staticSet->GameServerVersion.value());
  cs.userId = "Ben";
  ASSERT_TRUE(ben.chat.connect(cs));
  ASSERT_TRUE(Until([&] { return ben.chat.canChat(); }));

  Run("menu");
  LocalDataManager* local = GameStart::Instance()->localDataManager.get();
  ASSERT_TRUE(Until([&] { return ben.Heard("\"UserStatus_Q\""); })) << "Ann's game never asked Ben";
  ASSERT_TRUE(local->GetFriendData().has_value());
  EXPECT_NE(local->GetFriendData()->find("\"NickName\":\"Ben\""), std::string::npos);
  Say("Ann", ChatTypes::PrivateMessageType::UserStatus_A, "1");
  ben.lines.clear();
  Say("Ann", ChatTypes::PrivateMessageType::UserStatus_Q, "1");
  ASSERT_TRUE(Until([&] { return ben.Heard("\"UserStatus_A\""); })) << "Ann's game did not answer Ben";

  const std::string tree = Run("press BottomButton_3\nsettle\ntree Main_Friend_Panel_ScrollViewFriendList");
  EXPECT_NE(tree.find("Text_UserState \"Online\""), std::string::npos) << tree;
}

}  // namespace

namespace {

TEST_F(SocialPlay, TheRecentPlayersTabSendsARequestAndDropsThePlayerWhateverTheBackendSays) {
  Run("menu");
  LocalDataManager* local = GameStart::Instance()->localDataManager.get();
  // Met in matches, in meeting order: Zed (no such account on the backend), then Dan.
  local->SetFriendHistory(
      R"([{"FriendUserID":"","Ticks":"1","AppID":"","NickName":"Zed","UserLevel":"3","MVPCount":"0","ClanName":""},)"
      R"({"FriendUserID":"","Ticks":"2","AppID":"","NickName":"Dan","UserLevel":"7","MVPCount":"0","ClanName":""}])");
  const std::string list = "Main_Friend_Panel_ScrollViewFriendHistory";
  const std::string first = "\"" + list + "/ScrollView/Content/Cell 0/Item_1/Button_Add\"";
  std::string tree = Run("press BottomButton_3\nsettle\npress Button_FriendHistory\nsettle\ntree " + list);
  // The last met comes first.
  ASSERT_NE(tree.find("Text_UserName \"Dan\""), std::string::npos) << tree;
  EXPECT_LT(tree.find("\"Dan\""), tree.find("\"Zed\"")) << tree;

  // Dan: the request reaches the backend and he leaves the tab and the stored list.
  tree = Run("press " + first + "\nsettle\ntree " + list);
  EXPECT_EQ(tree.find("\"Dan\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("\"Zed\""), std::string::npos) << tree;
  const std::string db = (dir.path() / "backend.db").string();
  EXPECT_EQ(backenddb::QueryOne(db,
                                "SELECT COUNT(*) FROM friend_requests r JOIN accounts a ON a.unique_id = r.from_id "
                                "JOIN accounts b ON b.unique_id = r.to_id WHERE a.nickname = 'Ann' AND b.nickname = "
                                "'Dan'"),
            "1");
  // Zed: the backend knows no such player; he goes all the same, and nothing is stored for him.
  tree = Run("press " + first + "\nsettle\ntree " + list);
  EXPECT_EQ(tree.find("\"Zed\""), std::string::npos) << tree;
  EXPECT_EQ(local->GetFriendHistory().value_or(""), "[]");
  EXPECT_EQ(backenddb::QueryOne(db,
                                "SELECT COUNT(*) FROM friend_requests r JOIN accounts a ON a.unique_id = "
                                "r.from_id WHERE a.nickname = 'Ann'"),
            "1");
}

}  // namespace
