// Offline mode: the same client calls work with no server.
#include <gtest/gtest.h>

#include "Harness.h"

namespace rt {
namespace {

using test::Client;

TEST(RealtimeOffline, RunsRoomsObjectsCallsAndPropertiesLocally) {
  Client c;
  RoomSession& s = c.session;
  ASSERT_TRUE(s.setOfflineMode(true));
  EXPECT_FALSE(s.connect({}));  // no connection while offline
  s.service();
  EXPECT_TRUE(s.isConnected());
  EXPECT_EQ(c.events, (std::vector<std::string>{"connectedToMaster"}));

  ASSERT_TRUE(s.joinRandomRoom());
  s.service();
  ASSERT_TRUE(s.inRoom());
  EXPECT_TRUE(c.has("createdRoom") && c.has("joinedRoom"));
  EXPECT_TRUE(s.isMasterClient());
  EXPECT_EQ(s.localActor(), 1);
  EXPECT_EQ(s.players().size(), 1u);

  // The creation callback runs before instantiate returns, on a room object as on our own.
  bool seen = false;
  c.onCreate = [&](NetObject& o) { seen = o.instantiationData().size() == 2; };
  InstantiateOptions bot;
  bot.position = {1000, 0, 0};
  bot.roomObject = true;
  bot.data = {Value(int32_t{1}), Value(eng::Vector3{3, 0, 4})};
  NetObject* o = s.instantiate("GameCharacter_AI", bot);
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(o->isMine());
  EXPECT_TRUE(o->isRoomObject());

  // Calls: the ones that include this copy run at once, with this client as the sender.
  EXPECT_TRUE(s.rpc(o->viewId(), "ToAll", RpcTarget::All, {Value(1)}));
  EXPECT_TRUE(s.rpc(o->viewId(), "ToOthers", RpcTarget::Others, {}));
  EXPECT_TRUE(s.rpc(o->viewId(), "ToMaster", RpcTarget::MasterClient, {}));
  EXPECT_TRUE(s.rpc(7, "Buffered", RpcTarget::AllBuffered, {Value("n")}));
  EXPECT_TRUE(s.rpcToPlayer(o->viewId(), "ToMe", 1, {}));
  s.service();
  EXPECT_EQ(c.callNames(), (std::vector<std::string>{"ToAll(1)@1", "ToMaster()@1", "Buffered(n)@1", "ToMe()@1"}));

  // Properties merge and notify.
  EXPECT_TRUE(s.setRoomProperties({{"FFAModeState", Value("2")}}));
  EXPECT_TRUE(s.setLocalPlayerProperties({{"MyLevel", Value("12")}}));
  s.service();
  EXPECT_EQ(s.room()->properties.at("FFAModeState"), Value("2"));
  EXPECT_EQ(s.localPlayer()->properties.at("MyLevel"), Value("12"));
  EXPECT_TRUE(c.has("roomProps") && c.has("playerProps:1"));
  EXPECT_TRUE(s.setRoomOpen(false));
  EXPECT_FALSE(s.room()->open);

  const int id = o->viewId();
  EXPECT_TRUE(s.destroy(id));
  EXPECT_EQ(s.object(id), nullptr);
  EXPECT_TRUE(c.has("destroy:100001"));

  s.disconnect();
  EXPECT_FALSE(s.offlineMode());
  EXPECT_FALSE(s.isConnected());
  EXPECT_EQ(c.events.back(), "disconnected:ClientRequest");
}

TEST(RealtimeOffline, SwitchingOffLeavesTheRoomWithoutADisconnect) {
  Client c;
  c.session.setOfflineMode(true);
  c.session.service();
  c.session.joinRoom("mine");
  c.session.service();
  ASSERT_EQ(c.session.room()->name, "mine");
  c.session.instantiate("GameCharacter", {});
  ASSERT_TRUE(c.session.setOfflineMode(false));
  EXPECT_EQ(c.events.back(), "leftRoom");
  EXPECT_TRUE(c.has("destroy:100001"));
  EXPECT_FALSE(c.has("disconnected:ClientRequest"));
  EXPECT_EQ(c.session.state(), ClientState::Disconnected);
}

}  // namespace
}  // namespace rt
