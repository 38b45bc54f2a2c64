// The chat service end to end: presence of friends, private messages, channels.
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"

namespace rt {
namespace {

struct ChatUser : ChatListener {
  ChatSession chat{ChatSession::Options{{}, silentLog()}};
  std::vector<std::string> events;
  std::map<std::string, ChatStatus> status;

  ChatUser() { chat.setListener(this); }
  bool connect(uint16_t port, const std::string& user) {
    ChatSettings s;
    s.port = port;
    s.appId = "chat-app";
    s.appVersion = "1";
    s.userId = user;
    return chat.connect(s);
  }
  bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

  void onConnected() override { events.push_back("connected"); }
  void onDisconnected(DisconnectCause c) override { events.push_back(std::string("disconnected:") + causeName(c)); }
  void onChannelMessages(const std::string& ch, const std::vector<std::string>& from,
                         const std::vector<std::string>& msgs) override {
    for (size_t i = 0; i < msgs.size(); ++i) events.push_back("channel:" + ch + ":" + from[i] + ":" + msgs[i]);
  }
  void onPrivateMessage(const std::string& from, const std::string& m, const std::string& to) override {
    events.push_back("private:" + from + "->" + to + ":" + m);
  }
  void onSubscribed(const std::vector<std::string>& chs, const std::vector<bool>& ok) override {
    for (size_t i = 0; i < chs.size(); ++i) events.push_back("subscribed:" + chs[i] + (ok[i] ? "" : ":failed"));
  }
  void onStatusUpdate(const std::string& user, ChatStatus s) override { status[user] = s; }
};

class RealtimeChat : public ::testing::Test {
 protected:
  test::TestServer server;
  bool pump(const std::vector<ChatUser*>& us, const std::function<bool()>& pred, int ms = 3000) {
    std::vector<std::function<void()>> svc;
    for (ChatUser* u : us) svc.push_back([u] { u->chat.service(); });
    return test::pumpUntil(svc, pred, ms);
  }
  void connectAll(const std::vector<std::pair<ChatUser*, std::string>>& us) {
    std::vector<ChatUser*> all;
    for (auto& [u, name] : us) {
      ASSERT_TRUE(u->connect(server.port(), name));
      all.push_back(u);
    }
    ASSERT_TRUE(
        pump(all, [&] { return std::all_of(all.begin(), all.end(), [](ChatUser* u) { return u->chat.canChat(); }); }));
  }
};

TEST_F(RealtimeChat, FriendsSeeEachOtherComeAndGo) {
  ChatUser alice, bob;
  connectAll({{&alice, "alice"}, {&bob, "bob"}});
  ASSERT_TRUE(alice.chat.addFriends({"bob", "nobody"}));
  ASSERT_TRUE(bob.chat.addFriends({"alice"}));
  ASSERT_TRUE(pump({&alice, &bob}, [&] {
    return alice.status.count("bob") && bob.status.count("alice") && alice.status.count("nobody");
  }));
  EXPECT_EQ(alice.status["bob"], ChatStatus::Online);
  EXPECT_EQ(bob.status["alice"], ChatStatus::Online);
  EXPECT_EQ(alice.status["nobody"], ChatStatus::Offline);

  bob.chat.disconnect();
  EXPECT_TRUE(bob.has("disconnected:ClientRequest"));
  ASSERT_TRUE(pump({&alice}, [&] { return alice.status["bob"] == ChatStatus::Offline; }));
  ASSERT_TRUE(bob.connect(server.port(), "bob"));
  ASSERT_TRUE(pump({&alice, &bob}, [&] { return alice.status["bob"] == ChatStatus::Online; }));
}

TEST_F(RealtimeChat, PrivateMessagesCarryTheirSenderAndEchoToIt) {
  ChatUser alice, bob, carol;
  connectAll({{&alice, "alice"}, {&bob, "bob"}, {&carol, "carol"}});
  ASSERT_TRUE(alice.chat.sendPrivateMessage("bob", "{\"pmType\":\"Chat\"}"));
  ASSERT_TRUE(alice.chat.sendPrivateMessage("ghost", "to nobody"));
  const std::string m = "private:alice->bob:{\"pmType\":\"Chat\"}";
  ASSERT_TRUE(pump({&alice, &bob, &carol},
                   [&] { return bob.has(m) && alice.has(m) && alice.has("private:alice->ghost:to nobody"); }));
  test::pumpUntil(
      {[&] { carol.chat.service(); }}, [] { return false; }, 50);
  EXPECT_EQ(std::count_if(bob.events.begin(), bob.events.end(),
                          [](const std::string& e) { return e.rfind("private:", 0) == 0; }),
            1);
  EXPECT_EQ(std::count_if(carol.events.begin(), carol.events.end(),
                          [](const std::string& e) { return e.rfind("private:", 0) == 0; }),
            0);
}

TEST_F(RealtimeChat, ChannelMessagesReachSubscribersOnly) {
  ChatUser alice, bob, carol;
  connectAll({{&alice, "alice"}, {&bob, "bob"}, {&carol, "carol"}});
  std::vector<ChatUser*> all{&alice, &bob, &carol};
  alice.chat.subscribe({"Clan_A"});
  bob.chat.subscribe({"Clan_A"});
  carol.chat.subscribe({"Clan_B", ""});
  ASSERT_TRUE(pump(all, [&] {
    return alice.has("subscribed:Clan_A") && bob.has("subscribed:Clan_A") && carol.has("subscribed::failed");
  }));
  EXPECT_FALSE(carol.chat.publish("Clan_A", "sneak"));  // not subscribed there
  ASSERT_TRUE(alice.chat.publish("Clan_A", "aGk="));
  const std::string line = "channel:Clan_A:alice:aGk=";
  ASSERT_TRUE(pump(all, [&] { return alice.has(line) && bob.has(line); }));
  test::pumpUntil(
      {[&] { carol.chat.service(); }}, [] { return false; }, 50);
  EXPECT_FALSE(carol.has(line));

  bob.chat.unsubscribe({"Clan_A"});
  test::pumpUntil(
      {[&] { bob.chat.service(); }}, [] { return false; }, 50);
  ASSERT_TRUE(alice.chat.publish("Clan_A", "again"));
  ASSERT_TRUE(pump(all, [&] { return alice.has("channel:Clan_A:alice:again"); }));
  test::pumpUntil(
      {[&] { bob.chat.service(); }}, [] { return false; }, 50);
  EXPECT_FALSE(bob.has("channel:Clan_A:alice:again"));
}

TEST_F(RealtimeChat, ASecondConnectionOfAUserReplacesTheFirst) {
  ChatUser first, watcher;
  connectAll({{&first, "Ann"}, {&watcher, "Ben"}});
  ASSERT_TRUE(watcher.chat.addFriends({"Ann"}));
  ASSERT_TRUE(first.chat.subscribe({"Clan"}));
  ASSERT_TRUE(pump({&first, &watcher}, [&] { return watcher.status.count("Ann") && first.has("subscribed:Clan"); }));
  // Ann again (a reconnect that came before the server noticed the old connection go): the old
  // connection is closed with a cause of its own, the new one works, and Ann never looked offline.
  ChatUser second;
  ASSERT_TRUE(second.connect(server.port(), "Ann"));
  ASSERT_TRUE(
      pump({&first, &second, &watcher}, [&] { return second.chat.canChat() && first.has("disconnected:Replaced"); }));
  EXPECT_FALSE(first.chat.canChat());
  EXPECT_EQ(watcher.status["Ann"], ChatStatus::Online);
  ASSERT_TRUE(watcher.chat.sendPrivateMessage("Ann", "hi"));
  ASSERT_TRUE(pump({&first, &second, &watcher}, [&] { return second.has("private:Ben->Ann:hi"); }));
  EXPECT_FALSE(first.has("private:Ben->Ann:hi"));
  // The old connection's channel went with it.
  ASSERT_TRUE(watcher.chat.subscribe({"Clan"}));
  ASSERT_TRUE(pump({&second, &watcher}, [&] { return watcher.has("subscribed:Clan"); }));
  ASSERT_TRUE(watcher.chat.publish("Clan", "note"));
  ASSERT_TRUE(pump({&first, &second, &watcher}, [&] { return watcher.has("channel:Clan:Ben:note"); }));
  EXPECT_FALSE(first.has("channel:Clan:Ben:note"));
  // Leaving for good is seen as offline.
  second.chat.disconnect();
  ASSERT_TRUE(pump({&watcher}, [&] { return watcher.status["Ann"] == ChatStatus::Offline; }));
}

TEST_F(RealtimeChat, AUserWithoutAnIdIsRefused) {
  ChatUser nobody;
  ASSERT_TRUE(nobody.connect(server.port(), ""));
  ASSERT_TRUE(pump({&nobody}, [&] { return nobody.has("disconnected:InvalidUser"); }));
  EXPECT_FALSE(nobody.chat.canChat());
  EXPECT_FALSE(nobody.chat.sendPrivateMessage("bob", "x"));
}

}  // namespace
}  // namespace rt
