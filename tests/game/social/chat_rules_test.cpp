// The chat client on the running game's menu root: the wire form of what it sends, which
// messages it takes (friends only, at most 10 minutes old, not one's own, known types, readable
// bodies) and what they do to the toast, the stored invites and the friends' online state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeChatClient.h"
#include "engine/core/Settings.h"
#include "engine/timing/Clock.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/battle/world/FriendHistoryManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/social/ChatMessageUI.h"
#include "game/social/Main_Friend_Panel.h"
#include "game/social/Zarq_ChatManager.h"
#include "game/types/ChatRecords.h"

namespace {

using PM = ChatTypes::PrivateMessageType;
const eng::Ticks kNoon = eng::DateTime::FromCivil(2024, 5, 1, 12, 0, 0);

std::string Body(const std::string& type, const std::string& message, eng::Ticks sent) {
  return "{\"pmType\":\"" + type + "\",\"message\":" + eng::json::Json(message).dump() + ",\"sendTimeUTC\":\"" +
         ChatWire::TimeText(sent) + "\"}";
}

std::string Invite(const std::string& room, const std::string& nick, const std::string& type = "FFA") {
  return "{\"roomType\":\"" + type + "\",\"gameRoomName\":\"" + room + "\",\"nickName\":\"" + nick +
         "\",\"sendTimeUTC\":\"2024-05-01T12:00:00Z\"}";
}

class ChatRules : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    eng::Settings::instance().set("reachability.force", "online");
    startup_test::LoopbackPort closed(false);
    temp.PointBackendAt(closed.port());
    Boot();
    for (int i = 0; i < 3600 && !(Main::Instance() && Main::Instance()->Started()); ++i) Frames(1);
    ASSERT_TRUE(Main::Instance() && Main::Instance()->Started());
    clock = std::make_shared<eng::FakeClock>(kNoon);
    eng::SetClock(clock);
    chat = Main::Instance()->zarq_ChatManager.get();
    ASSERT_NE(chat, nullptr);
    local = GameStart::Instance()->localDataManager.get();
    local->SetFriendData(
        R"([{"UserID":"2","NickName":"Ben","InventoryJSON":""},{"UserID":"3","NickName":"Cyd","InventoryJSON":""}])");
    chat->makeClient = [this] {
      auto c = std::make_unique<FakeChatClient>();
      c->sent = &sent;
      c->presence = &presence;
      fake = c.get();
      ++made;
      return c;
    };
  }
  void TearDown() override {
    eng::SetClock(nullptr);
    eng::Settings::instance().set("reachability.force", "");
    StartupRun::TearDown();
  }
  void ConnectAs(const std::string& nick) {
    GameStart::Instance()->instantDeviceID->SetNickName(nick);
    chat->Connect();
    if (fake) fake->Welcome();
  }
  void Deliver(const std::string& sender, const std::string& body) { chat->onPrivateMessage(sender, body, "Ann"); }
  ChatMessageUI& Toast() { return *GameStart::Instance()->chatMessageUI; }
  std::vector<ChatData_CreateRoom> Invites() {
    auto s = local->GetFriendCreateRoomInfo();
    return s ? ChatWire::ReadInvites(*s) : std::vector<ChatData_CreateRoom>{};
  }

  std::shared_ptr<eng::FakeClock> clock;
  Zarq_ChatManager* chat = nullptr;
  LocalDataManager* local = nullptr;
  FakeChatClient* fake = nullptr;
  int made = 0;
  std::vector<FakeChatClient::Sent> sent;
  std::vector<std::string> presence;
};

TEST_F(ChatRules, WhatGoesOutAndTheConnection) {
  // A guest has no chat at all: no client, and a send only tries to connect.
  chat->Connect();
  chat->SendPrivateMessage("Ben", PM::Chat, "hi");
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(chat->CanChat());

  ConnectAs("Ann");
  ASSERT_EQ(made, 1);
  EXPECT_EQ(fake->user, "Ann");
  // Connected: every friend is asked for its status, and the presence list gets the friends.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].user, "Ben");
  EXPECT_EQ(sent[0].body, R"({"pmType":"UserStatus_Q","message":"1","sendTimeUTC":"2024-05-01T12:00:00Z"})");
  EXPECT_EQ(sent[1].user, "Cyd");
  EXPECT_EQ(presence, (std::vector<std::string>{"-Ben", "-Cyd", "+Ben", "+Cyd"}));

  // A chat line: Base64 of its UTF-8 bytes, the enumeration by name, UTC to the second.
  sent.clear();
  clock->SetUtcNow(kNoon + 4'000'000);  // 0.4 s later: still the same second
  chat->SendPrivateMessage("Ben", PM::Chat, "h\xC3\xA9llo");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"pmType":"Chat","message":"aMOpbGxv","sendTimeUTC":"2024-05-01T12:00:00Z"})");

  // The match's invite goes through the same writer: the room type by name.
  EXPECT_EQ(
      ChatWire::Write(ChatWire::Invite(RoomTypes::RoomType::Team10v10, "Team10v10_2_35_ab12cd34", "Ann")),
      R"({"roomType":"Team10v10","gameRoomName":"Team10v10_2_35_ab12cd34","nickName":"Ann","sendTimeUTC":"2024-05-01T12:00:00Z"})");

  // A second connect keeps the client; a reconnect makes a new one.
  chat->Connect();
  EXPECT_EQ(made, 1);
  chat->ReConnect();
  EXPECT_EQ(made, 2);
}

TEST_F(ChatRules, WhichMessagesCount) {
  ConnectAs("Ann");
  const std::string hello64 = ChatWire::ToBase64("hello");
  struct Case {
    const char* what;
    std::string sender;
    std::string body;
    eng::Ticks now;
    bool shown;
  };
  const eng::Ticks tenMinutes = 10 * eng::ticks::kPerMinute;
  const Case cases[] = {
      {"a friend's line", "Ben", Body("Chat", hello64, kNoon), kNoon, true},
      {"exactly 10 minutes old", "Ben", Body("Chat", hello64, kNoon), kNoon + tenMinutes, true},
      {"one tick older", "Ben", Body("Chat", hello64, kNoon), kNoon + tenMinutes + 1, false},
      {"one's own", "Ann", Body("Chat", hello64, kNoon), kNoon, false},
      {"a stranger's", "Zed", Body("Chat", hello64, kNoon), kNoon, false},
      {"type 7", "Ben", R"({"pmType":7,"message":"aGVsbG8=","sendTimeUTC":"2024-05-01T12:00:00Z"})", kNoon, false},
      {"not JSON", "Ben", "{nope", kNoon, false},
      {"no time", "Ben", R"({"pmType":"Chat","message":"aGVsbG8="})", kNoon, false},
      {"a time not in the wire form", "Ben", R"({"pmType":"Chat","message":"aGVsbG8=","sendTimeUTC":"yesterday"})",
       kNoon, false},
      {"a line that is not Base64", "Ben", Body("Chat", "***", kNoon), kNoon, false},
  };
  for (const Case& c : cases) {
    Toast().gameObject()->SetActive(false);
    clock->SetUtcNow(c.now);
    Deliver(c.sender, c.body);
    EXPECT_EQ(Toast().IsShown(), c.shown) << c.what;
    if (c.shown) {
      EXPECT_EQ(Toast().Text_Name->text(), c.sender) << c.what;
      EXPECT_EQ(Toast().Text_Normal->text(), "hello") << c.what;
    }
  }
  // Each unreadable body was dropped alone; the next good one still shows.
  EXPECT_EQ(chat->DroppedMessages(), 4);
  Toast().gameObject()->SetActive(false);
  clock->SetUtcNow(kNoon);
  Deliver("Cyd", "[1,2]");
  Deliver("Cyd", Body("Chat", hello64, kNoon));
  EXPECT_TRUE(Toast().IsShown());
  EXPECT_EQ(Toast().Text_Name->text(), "Cyd");
}

TEST_F(ChatRules, InvitesAreKeyedOnTheSenderAndMustFitTheirRoomType) {
  ConnectAs("Ann");
  // A stranger's invite stores nothing.
  Deliver("Zed", Body("JoinRoom", Invite("FFA_0_12_aa", "Zed"), kNoon));
  EXPECT_TRUE(Invites().empty());
  EXPECT_FALSE(Toast().IsShown());
  // Two from a friend leave the newer one, under the sender, whatever name the invite carries.
  Deliver("Ben", Body("JoinRoom", Invite("FFA_0_12_aa", "Ben"), kNoon));
  Deliver("Ben", Body("JoinRoom", Invite("FFA_0_13_bb", "Cyd"), kNoon));
  Deliver("Cyd", Body("JoinRoom", Invite("Team10v10_2_35_ab12cd34", "Cyd", "Team10v10"), kNoon));
  auto invites = Invites();
  ASSERT_EQ(invites.size(), 2u);
  EXPECT_EQ(invites[0].nickName, "Ben");
  EXPECT_EQ(invites[0].gameRoomName, "FFA_0_13_bb");
  EXPECT_EQ(invites[1].nickName, "Cyd");
  EXPECT_EQ(invites[1].roomType, RoomTypes::RoomType::Team10v10);
  EXPECT_TRUE(Toast().IsShown());
  EXPECT_EQ(Toast().Text_Normal->text(), "A friend invited you to a room!");
  // An invite whose map field does not fit its room type, or that cannot be read, is dropped.
  const int dropped = chat->DroppedMessages();
  Deliver("Ben", Body("JoinRoom", Invite("FFA_1_12_cc", "Ben"), kNoon));
  Deliver("Ben", Body("JoinRoom", Invite("Team10v10_0_12_cc", "Ben", "Team10v10"), kNoon));
  Deliver("Ben", Body("JoinRoom", "{\"roomType\":\"Golf\"}", kNoon));
  EXPECT_EQ(chat->DroppedMessages(), dropped + 3);
  EXPECT_EQ(Invites()[0].gameRoomName, "FFA_0_13_bb");
  // OutRoom removes that friend's invite only; a stranger's changes nothing.
  Deliver("Zed", Body("OutRoom", "", kNoon));
  Deliver("Ben", Body("OutRoom", "", kNoon));
  invites = Invites();
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(invites[0].nickName, "Cyd");
}

TEST_F(ChatRules, WhereAndStatusAreAnsweredToFriendsOnly) {
  ConnectAs("Ann");
  sent.clear();
  Deliver("Zed", Body("Where_Q", "", kNoon));
  Deliver("Zed", Body("UserStatus_Q", "1", kNoon));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(chat->CheckUserStatus("Zed"), ChatTypes::UserStatus::Offline);

  Deliver("Ben", Body("Where_Q", "", kNoon));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].user, "Ben");
  EXPECT_EQ(sent[0].body, R"({"pmType":"Where_A","message":"NoRoom","sendTimeUTC":"2024-05-01T12:00:00Z"})");

  Deliver("Ben", Body("UserStatus_Q", "1", kNoon));
  EXPECT_EQ(chat->CheckUserStatus("Ben"), ChatTypes::UserStatus::Online);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].body, R"({"pmType":"UserStatus_A","message":"1","sendTimeUTC":"2024-05-01T12:00:00Z"})");
  Deliver("Cyd", Body("UserStatus_A", "2", kNoon));
  EXPECT_EQ(chat->CheckUserStatus("Cyd"), ChatTypes::UserStatus::Gaming);
  Deliver("Cyd", Body("UserStatus_A", "soon", kNoon));
  EXPECT_EQ(chat->CheckUserStatus("Cyd"), ChatTypes::UserStatus::Gaming);
  // The service says a friend went away: Offline.
  chat->onStatusUpdate("Ben", rt::ChatStatus::Offline);
  EXPECT_EQ(chat->CheckUserStatus("Ben"), ChatTypes::UserStatus::Offline);
  // A new connection starts with no statuses.
  Deliver("Ben", Body("UserStatus_Q", "1", kNoon));
  chat->ReConnect();
  EXPECT_EQ(chat->CheckUserStatus("Ben"), ChatTypes::UserStatus::Offline);
}

TEST_F(ChatRules, TheToastHides3Point5SecondsAfterTheLastLine) {
  ConnectAs("Ann");
  const std::string line = Body("Chat", ChatWire::ToBase64("one"), kNoon);
  Deliver("Ben", line);
  Frames(120);  // 2 s
  Deliver("Cyd", Body("Chat", ChatWire::ToBase64("two"), kNoon));
  Frames(200);  // 3.33 s after the second
  EXPECT_TRUE(Toast().IsShown());
  EXPECT_EQ(Toast().Text_Name->text(), "Cyd");
  Frames(12);
  EXPECT_FALSE(Toast().IsShown());
}

TEST_F(ChatRules, TheAfterMatchPopupListsTheMatchsPlayersAndClosesAfterTheLastRequest) {
  FriendHistoryManager* history = GamePlay::Instance()->friendHistoryManager.get();
  ASSERT_NE(history, nullptr);
  history->ResetData();
  history->AddData("Dan", "25", "Owls");
  history->AddData("Eve", "3", "");
  history->AddData("Dan", "25", "Owls");
  Seam<MatchLinks>().ShowFriendHistoryPopup();
  auto* popup = dynamic_cast<Main_InGameFriendHistory*>(
      Main::Instance()->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Main_InGameFriendHistory));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen());
  ASSERT_EQ(popup->memberList.size(), 2u);
  EXPECT_EQ(popup->memberList[0].Name, "Dan");
  Frames(2);
  auto* first = dynamic_cast<Item_FriendHistory*>(popup->ScrollView->cellAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Cell 0");
  EXPECT_EQ(first->Icon->sprite().name, "ClassesImage/Rank_17");
  first->Click_AddFriend();
  ASSERT_EQ(popup->memberList.size(), 1u);
  EXPECT_TRUE(popup->IsOpen());
  dynamic_cast<Item_FriendHistory*>(popup->ScrollView->cellAt(0))->Click_AddFriend();
  EXPECT_FALSE(popup->IsOpen()) << "the last request closes the popup";
}

}  // namespace
