// The room service end to end: a server on a loopback port and several clients.
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"

namespace rt {
namespace {

using test::Client;
using test::pump;
using test::RawPeer;
using test::settle;

class RealtimeRooms : public ::testing::Test {
 protected:
  test::TestServer server;

  // Connects each client and waits until it sits in the lobby.
  void connectAll(const std::vector<Client*>& cs) {
    int n = 0;
    for (Client* c : cs) ASSERT_TRUE(c->connect(server.port(), "p" + std::to_string(++n)));
    ASSERT_TRUE(
        pump(cs, [&] { return std::all_of(cs.begin(), cs.end(), [](Client* c) { return c->session.inLobby(); }); }));
  }
  // a creates room `name`; the others join it in order.
  void fillRoom(const std::string& name, const std::vector<Client*>& cs, int maxPlayers = 0) {
    ASSERT_TRUE(cs[0]->session.createRoom(name, {maxPlayers}));
    ASSERT_TRUE(pump(cs, [&] { return cs[0]->session.inRoom(); }));
    for (size_t i = 1; i < cs.size(); ++i) {
      ASSERT_TRUE(cs[i]->session.joinRoom(name));
      ASSERT_TRUE(pump(cs, [&] { return cs[i]->session.inRoom(); }));
    }
    ASSERT_TRUE(pump(cs, [&] {
      return std::all_of(cs.begin(), cs.end(), [&](Client* c) { return c->session.players().size() == cs.size(); });
    }));
  }
  // The hand-made peer says hello and joins a room; returns its actor number.
  int rawJoin(RawPeer& r, const std::string& room, const std::vector<Client*>& cs) {
    EXPECT_TRUE(test::pumpUntil({[&] { r.service(); }}, [&] { return r.connected; }));
    r.send(msg::Hello{kProtocolVersion, "test-app", "1", "", "raw", false});
    r.send(msg::JoinRoom{room});
    auto svc = test::servicesOf(cs);
    svc.push_back([&] { r.service(); });
    EXPECT_TRUE(test::pumpUntil(svc, [&] { return r.last<msg::Joined>() != nullptr; }));
    const msg::Joined* j = r.last<msg::Joined>();
    return j ? j->yourActor : 0;
  }
};

TEST_F(RealtimeRooms, LobbyListShowsRoomsAsTheyOpenFillAndClose) {
  Client watcher, a, b, hidden;
  connectAll({&watcher, &a, &b, &hidden});
  std::vector<Client*> all{&watcher, &a, &b, &hidden};
  EXPECT_TRUE(watcher.has("joinedLobby"));
  EXPECT_FALSE(watcher.has("connectedToMaster"));  // auto-join lobby: the lobby instead
  ASSERT_FALSE(watcher.lists.empty());
  EXPECT_TRUE(watcher.lists.back().empty());

  auto listed = [&](const std::string& name) -> const RoomInfo* {
    for (const auto& r : watcher.session.roomList())
      if (r.name == name) return &r;
    return nullptr;
  };
  ASSERT_TRUE(hidden.session.createRoom("secret", {4, true, false}));
  ASSERT_TRUE(a.session.createRoom("FFA_0_1200_x1", {2}));
  ASSERT_TRUE(pump(all, [&] { return listed("FFA_0_1200_x1") != nullptr; }));
  EXPECT_EQ(listed("FFA_0_1200_x1")->playerCount, 1);
  EXPECT_EQ(listed("FFA_0_1200_x1")->maxPlayers, 2);

  ASSERT_TRUE(b.session.joinRoom("FFA_0_1200_x1"));
  ASSERT_TRUE(pump(all, [&] { return listed("FFA_0_1200_x1")->playerCount == 2; }));
  ASSERT_TRUE(a.session.setRoomOpen(false));
  ASSERT_TRUE(pump(all, [&] { return !listed("FFA_0_1200_x1")->open; }));
  EXPECT_EQ(listed("secret"), nullptr);  // hidden rooms are never listed
  EXPECT_EQ(watcher.session.roomList().size(), 1u);

  // Leaving goes back to the lobby; the empty room disappears from the list.
  ASSERT_TRUE(a.session.leaveRoom());
  ASSERT_TRUE(b.session.leaveRoom());
  ASSERT_TRUE(
      pump(all, [&] { return listed("FFA_0_1200_x1") == nullptr && a.session.inLobby() && b.session.inLobby(); }));
  EXPECT_TRUE(a.has("leftRoom"));

  // Without the auto-joined lobby: connected-to-master, on connecting and after leaving a room.
  Client plain;
  ASSERT_TRUE(plain.connect(server.port(), "plain", /*autoLobby=*/false));
  ASSERT_TRUE(pump({&plain}, [&] { return plain.has("connectedToMaster"); }));
  EXPECT_FALSE(plain.has("joinedLobby"));
  ASSERT_TRUE(plain.session.joinRandomRoom());  // the only open, visible room with space: none
  ASSERT_TRUE(pump({&plain}, [&] { return plain.has("randomFailed:NoMatch"); }));
  ASSERT_TRUE(plain.session.createRoom("", {}));  // the server names it
  ASSERT_TRUE(pump({&plain}, [&] { return plain.session.inRoom(); }));
  EXPECT_FALSE(plain.session.room()->name.empty());
  ASSERT_TRUE(plain.session.leaveRoom());
  ASSERT_TRUE(pump({&plain}, [&] { return plain.count("connectedToMaster") == 2; }));
  EXPECT_TRUE(plain.lists.empty());
}

TEST_F(RealtimeRooms, JoiningAFullClosedOrMissingRoomFails) {
  Client a, b, c, d;
  connectAll({&a, &b, &c, &d});
  std::vector<Client*> all{&a, &b, &c, &d};
  fillRoom("full", {&a, &b}, 2);
  ASSERT_TRUE(c.session.createRoom("closed", {}));
  ASSERT_TRUE(pump(all, [&] { return c.session.inRoom(); }));
  ASSERT_TRUE(c.session.setRoomOpen(false));
  settle(all, 50);

  struct Case {
    std::function<bool()> request;
    std::string expected;
  };
  std::vector<Case> cases = {
      {[&] { return d.session.joinRoom("full"); }, "joinFailed:RoomFull"},
      {[&] { return d.session.joinRoom("closed"); }, "joinFailed:RoomClosed"},
      {[&] { return d.session.joinRoom("nowhere"); }, "joinFailed:RoomNotFound"},
      {[&] { return d.session.createRoom("full", {}); }, "createFailed:RoomExists"},
      {[&] { return d.session.joinRandomRoom(); }, "randomFailed:NoMatch"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.expected);
    ASSERT_TRUE(cs.request());
    EXPECT_TRUE(pump(all, [&] { return d.has(cs.expected); }));
    EXPECT_TRUE(d.session.inLobby());  // a failed join leaves the client where it was
  }
  EXPECT_EQ(a.session.players().size(), 2u);
}

TEST_F(RealtimeRooms, MasterLeavingPromotesTheNextPlayerAndRoomObjectsSurvive) {
  Client a, b, c, late;
  connectAll({&a, &b, &c, &late});
  std::vector<Client*> all{&a, &b, &c, &late};
  fillRoom("r", {&a, &b, &c});
  EXPECT_TRUE(a.session.isMasterClient());

  InstantiateOptions roomObj;
  roomObj.roomObject = true;
  EXPECT_EQ(b.session.instantiate("Bot", roomObj), nullptr);  // only the master creates them
  NetObject* bot = a.session.instantiate("Bot", roomObj);
  NetObject* mine = a.session.instantiate("Mine", {});
  ASSERT_TRUE(bot && mine);
  int botId = bot->viewId(), mineId = mine->viewId();
  ASSERT_TRUE(pump(all, [&] { return b.session.object(mineId) && c.session.object(mineId); }));
  EXPECT_FALSE(b.session.object(botId)->isMine());

  a.session.disconnect();
  ASSERT_TRUE(pump(all, [&] { return b.has("master:2") && c.has("master:2"); }));
  for (Client* x : {&b, &c}) {
    EXPECT_TRUE(x->has("left:1"));
    EXPECT_TRUE(x->has("destroy:" + std::to_string(mineId)));  // the leaver's own object goes
    ASSERT_NE(x->session.object(botId), nullptr);              // the room's stays
    EXPECT_EQ(x->session.masterActor(), 2);
  }
  EXPECT_TRUE(b.session.object(botId)->isMine());  // control moved with the master role
  EXPECT_FALSE(c.session.object(botId)->isMine());
  // The master is already the new one when the left notification runs.
  auto leftAt = std::find(b.events.begin(), b.events.end(), "left:1");
  EXPECT_EQ(*(leftAt + 1), "master:2");

  ASSERT_TRUE(late.session.joinRoom("r"));
  ASSERT_TRUE(pump(all, [&] { return late.session.inRoom() && late.session.object(botId); }));
  EXPECT_EQ(late.session.object(mineId), nullptr);

  // Hand-over by the master; a non-master cannot.
  EXPECT_FALSE(c.session.setMasterClient(3));
  ASSERT_TRUE(b.session.setMasterClient(3));
  ASSERT_TRUE(pump(all, [&] {
    return late.session.masterActor() == 3 && b.session.masterActor() == 3 && c.session.masterActor() == 3;
  }));
  EXPECT_TRUE(c.session.object(botId)->isMine());
  EXPECT_TRUE(c.session.destroy(botId));
  ASSERT_TRUE(pump(all, [&] { return !late.session.object(botId) && !b.session.object(botId); }));
}

TEST_F(RealtimeRooms, BufferedCallsReachALateJoinerAfterTheObjects) {
  Client a, b, late;
  connectAll({&a, &b, &late});
  std::vector<Client*> all{&a, &b, &late};
  fillRoom("r", {&a, &b});
  InstantiateOptions o;
  o.roomObject = true;
  o.data = {Value(int32_t{1})};
  NetObject* bot = a.session.instantiate("GameCharacter_AI", o);
  ASSERT_TRUE(bot);
  const int scene = 5;  // a view that is part of the scene on every copy
  ASSERT_TRUE(a.session.rpc(scene, "AddNickName_RPC", RpcTarget::AllBuffered, {Value("ghost1")}));
  ASSERT_TRUE(a.session.rpc(bot->viewId(), "PunRPC_SetNickName", RpcTarget::OthersBuffered, {Value("bot1")}));
  ASSERT_TRUE(a.session.rpc(scene, "Live", RpcTarget::All, {}));  // not kept
  NetObject* tmp = a.session.instantiate("Tmp", {});
  ASSERT_TRUE(a.session.rpc(tmp->viewId(), "OnTmp", RpcTarget::AllBuffered, {}));
  const int tmpId = tmp->viewId();
  ASSERT_TRUE(a.session.destroy(tmpId));  // its buffered call goes with it
  // The sender ran its own AllBuffered copy at once.
  EXPECT_EQ(a.callNames().front(), "AddNickName_RPC(ghost1)@1");
  ASSERT_TRUE(pump(all, [&] { return b.calls.size() == 4 && b.has("destroy:" + std::to_string(tmpId)); }));

  ASSERT_TRUE(late.session.joinRoom("r"));
  ASSERT_TRUE(pump(all, [&] { return late.calls.size() >= 2; }));
  settle(all, 50);
  std::vector<std::string> order;
  for (const auto& e : late.events)
    if (e.rfind("instantiate:", 0) == 0 || e.rfind("rpc:", 0) == 0 || e == "joinedRoom") order.push_back(e);
  EXPECT_EQ(order, (std::vector<std::string>{"joinedRoom", "instantiate:GameCharacter_AI", "rpc:AddNickName_RPC",
                                             "rpc:PunRPC_SetNickName"}));
  EXPECT_EQ(late.calls[0].sender, 1);
  ASSERT_EQ(late.session.object(bot->viewId())->instantiationData().size(), 1u);
}

TEST_F(RealtimeRooms, CallsFromOneSenderArriveInTheOrderSent) {
  Client a, b, c;
  connectAll({&a, &b, &c});
  std::vector<Client*> all{&a, &b, &c};
  fillRoom("r", {&b, &a, &c});  // b is the master
  NetObject* obj = a.session.instantiate("GameCharacter", {});
  const int n = 300;
  for (int i = 0; i < n; ++i) {
    switch (i % 3) {
      case 0: ASSERT_TRUE(a.session.rpc(obj->viewId(), "Seq", RpcTarget::Others, {Value(i)})); break;
      case 1: ASSERT_TRUE(a.session.rpc(obj->viewId(), "Seq", RpcTarget::MasterClient, {Value(i)})); break;
      case 2: ASSERT_TRUE(a.session.rpcToPlayer(obj->viewId(), "Seq", b.session.localActor(), {Value(i)})); break;
    }
    if (i % 50 == 0) settle(all, 2);
  }
  ASSERT_TRUE(pump(all, [&] { return b.calls.size() == n; }));
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(b.calls[i].args.at(0).asInt(), i);
    ASSERT_EQ(b.calls[i].sender, a.session.localActor());
  }
  EXPECT_EQ(c.calls.size(), static_cast<size_t>(n / 3));  // only the Others share
}

TEST_F(RealtimeRooms, AClientCannotActAsAnotherSenderOrAsTheMaster) {
  Client a, b;
  connectAll({&a, &b});
  std::vector<Client*> all{&a, &b};
  fillRoom("r", {&a, &b});
  NetObject* aObj = a.session.instantiate("GameCharacter", {});
  ASSERT_TRUE(a.session.setLocalPlayerProperties({{"MyLevel", Value("5")}}));
  ASSERT_TRUE(pump(all, [&] { return b.session.object(aObj->viewId()) != nullptr; }));

  RawPeer raw(server.port());
  int me = rawJoin(raw, "r", all);
  ASSERT_EQ(me, 3);
  ASSERT_TRUE(pump(all, [&] { return b.has("entered:3"); }));
  auto before = server.stats().core;

  // A server event claiming to come from actor 1: not something a client may send.
  raw.send(msg::RpcEvent{1, aObj->viewId(), "Spoofed", {}});
  // Requests only the master or the owner may make.
  const std::vector<Message> forbidden = {
      msg::SetRoomFlags{true, false, true, false},
      msg::SetProperties{0, {{"FFAModeState", Value("8")}}},
      msg::SetProperties{1, {{"MyLevel", Value("999")}}},
      msg::SetMaster{3},
      msg::Instantiate{1 * limits::kViewIdsPerActor + 77, "Fake", {}, {}, 0, false, false, {}},
      msg::Instantiate{3 * limits::kViewIdsPerActor + 1, "Bot", {}, {}, 0, true, false, {}},
      msg::Destroy{aObj->viewId()},
      msg::TransferOwnership{aObj->viewId(), 3},
  };
  for (const auto& m : forbidden) raw.send(m);
  // A genuine call: it carries the raw peer's own actor number, whatever it says inside.
  raw.send(msg::Rpc{aObj->viewId(), "Genuine", RpcTarget::Others, 0, false, {Value("I am actor 1")}});
  auto svc = test::servicesOf(all);
  svc.push_back([&] { raw.service(); });
  ASSERT_TRUE(test::pumpUntil(svc, [&] { return b.calls.size() == 1 && a.calls.size() == 1; }));
  test::pumpUntil(
      svc, [] { return false; }, 100);

  for (Client* x : all) {
    ASSERT_EQ(x->calls.size(), 1u);
    EXPECT_EQ(x->calls[0].method, "Genuine");
    EXPECT_EQ(x->calls[0].sender, 3);
    EXPECT_TRUE(x->session.room()->open);
    EXPECT_TRUE(x->session.room()->visible);
    EXPECT_EQ(x->session.masterActor(), 1);
    EXPECT_EQ(x->session.room()->properties.count("FFAModeState"), 0u);
    EXPECT_EQ(x->session.player(1)->properties.at("MyLevel"), Value("5"));
    ASSERT_NE(x->session.object(aObj->viewId()), nullptr);
    EXPECT_EQ(x->session.object(aObj->viewId())->ownerActor(), 1);
    EXPECT_EQ(x->created.size(), 1u);  // no fake objects
  }
  auto after = server.stats().core;
  EXPECT_EQ(after.malformed - before.malformed, 1u);
  EXPECT_EQ(after.rejected - before.rejected, forbidden.size());
  EXPECT_EQ(raw.count<msg::OpRejected>(), forbidden.size());
}

TEST_F(RealtimeRooms, MalformedPacketsAreCountedLoggedAndDropped) {
  Client a;
  connectAll({&a});
  RawPeer raw(server.port());
  ASSERT_TRUE(test::pumpUntil({[&] { raw.service(); }}, [&] { return raw.connected; }));
  raw.send(msg::Hello{kProtocolVersion, "test-app", "1", "", "raw", true});
  raw.sendBytes({0xff, 1, 2, 3});                                              // unknown kind
  raw.sendBytes({static_cast<uint8_t>(Kind::JoinRoom), 200, 0});               // truncated string
  raw.sendBytes(std::vector<uint8_t>(limits::kMaxClientPacketBytes + 10, 4));  // oversized
  auto svc = std::vector<std::function<void()>>{[&] { raw.service(); }, [&] { a.session.service(); }};
  ASSERT_TRUE(test::pumpUntil(svc, [&] { return server.stats().core.malformed == 3; }));
  EXPECT_TRUE(server.logs.contains("malformed"));
  EXPECT_FALSE(raw.disconnected);

  // The server goes on serving.
  ASSERT_TRUE(a.session.createRoom("still-here", {}));
  ASSERT_TRUE(test::pumpUntil(svc, [&] { return a.session.inRoom(); }));

  // A peer that keeps sending garbage is cut off.
  for (int i = 0; i < 40; ++i) raw.sendBytes({0xfe});
  ASSERT_TRUE(test::pumpUntil(svc, [&] { return raw.disconnected; }));
  EXPECT_EQ(raw.disconnectData, static_cast<uint32_t>(DisconnectCause::ProtocolViolation));
}

TEST(RealtimeTimeouts, SilentPeersAreDroppedAndSilentServersDetected) {
  test::TestServer server(/*peerTimeoutMs=*/400, /*helloTimeoutMs=*/300);
  Client a, b;
  ASSERT_TRUE(a.connect(server.port(), "a"));
  ASSERT_TRUE(b.connect(server.port(), "b"));
  ASSERT_TRUE(pump({&a, &b}, [&] { return a.session.inLobby() && b.session.inLobby(); }));
  a.session.createRoom("r", {});
  ASSERT_TRUE(pump({&a, &b}, [&] { return a.session.inRoom(); }));
  b.session.joinRoom("r");
  ASSERT_TRUE(pump({&a, &b}, [&] { return b.session.players().size() == 2; }));

  // a stops servicing (a frozen game): the server drops it and b becomes master.
  ASSERT_TRUE(pump(
      {&b}, [&] { return b.has("left:1") && b.has("master:2"); }, 3000));

  // A peer that connects but never says hello is closed.
  RawPeer silent(server.port());
  ASSERT_TRUE(test::pumpUntil(
      {[&] { silent.service(); }}, [&] { return silent.disconnected; }, 3000));
  EXPECT_EQ(silent.disconnectData, static_cast<uint32_t>(DisconnectCause::HandshakeTimeout));

  // A client paused for longer than its background time-out drops the connection on resume.
  Client sleeper;
  ConnectSettings cs;
  cs.port = server.port();
  cs.appId = "test-app";
  cs.backgroundTimeoutMs = 30;
  ASSERT_TRUE(sleeper.session.connect(cs));
  ASSERT_TRUE(pump({&sleeper}, [&] { return sleeper.session.inLobby(); }));
  sleeper.session.applicationPaused(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  sleeper.session.applicationPaused(false);
  EXPECT_EQ(sleeper.events.back(), "disconnected:BackgroundTimeout");

  // The server shutting down tells its clients so.
  server.server->stopThread();
  ASSERT_TRUE(pump({&b}, [&] { return b.has("disconnected:ServerShutdown"); }));
  EXPECT_FALSE(b.session.isConnected());
  EXPECT_FALSE(b.session.inRoom());
}

// A fake server: accepts, welcomes, sends one garbage packet, then goes silent.
TEST(RealtimeTimeouts, ClientDropsBadServerPacketsAndNoticesASilentServer) {
  detail::initEnet();
  ENetAddress addr{};
  enet_address_set_host_ip(&addr, "127.0.0.1");
  addr.port = 0;
  ENetHost* host = enet_host_create(&addr, 4, detail::kChannelCount, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetAddress bound{};
  enet_socket_get_address(host->socket, &bound);

  Client c;
  ConnectSettings s;
  s.port = bound.port;
  s.appId = "test-app";
  s.autoJoinLobby = false;
  s.timeoutMs = 400;
  ASSERT_TRUE(c.session.connect(s));
  bool welcomed = false;
  auto fakeServer = [&] {
    ENetEvent ev;
    while (!welcomed && enet_host_service(host, &ev, 0) > 0) {
      if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
      enet_packet_destroy(ev.packet);
      for (const auto& b : {*encode(msg::Welcome{}), std::vector<uint8_t>{0x40, 0x01}})
        enet_peer_send(ev.peer, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
      enet_host_flush(host);
      welcomed = true;
    }
  };
  ASSERT_TRUE(test::pumpUntil({fakeServer, [&] { c.session.service(); }},
                              [&] { return c.has("connectedToMaster") && c.session.stats().malformed == 1; }));
  EXPECT_TRUE(c.session.isConnected());
  // Nobody services the fake server any more.
  ASSERT_TRUE(pump(
      {&c}, [&] { return c.has("disconnected:Timeout"); }, 4000));
  enet_host_destroy(host);

  // And a port where nobody listens: failed to connect.
  Client d;
  s.connectTimeoutMs = 300;
  ASSERT_TRUE(d.session.connect(s));
  ASSERT_TRUE(pump({&d}, [&] { return d.has("connectFailed:CannotConnect"); }));
  EXPECT_FALSE(d.has("disconnected:CannotConnect"));
}

TEST_F(RealtimeRooms, PropertiesMergeAndReachEveryoneIncludingLateJoiners) {
  Client a, b, late;
  connectAll({&a, &b, &late});
  std::vector<Client*> all{&a, &b, &late};
  fillRoom("r", {&a, &b});
  EXPECT_FALSE(b.session.setRoomProperties({{"X", Value("1")}}));  // master only
  ASSERT_TRUE(a.session.setRoomProperties({{"FFAModeState", Value("2")}, {"OpenLava_0", Value("1")}}));
  ASSERT_TRUE(a.session.setRoomProperties({{"OpenLava_0", Value()}, {"GolemTime", Value("1")}}));
  ASSERT_TRUE(b.session.setLocalPlayerProperties({{"MyLevel", Value("40")}}));
  const Properties expected{{"FFAModeState", Value("2")}, {"GolemTime", Value("1")}};
  ASSERT_TRUE(pump(
      all, [&] { return b.session.room()->properties == expected && a.session.player(2)->properties.size() == 1; }));
  EXPECT_EQ(a.session.room()->properties, expected);
  EXPECT_EQ(b.count("roomProps"), 2u);
  // The setter hears of its own changes once, inside the call; no echo comes back to undo a
  // newer change with an older one.
  settle(all, 50);
  EXPECT_EQ(a.count("roomProps"), 2u);
  EXPECT_EQ(b.count("playerProps:2"), 1u);

  // The local room name can change without telling anyone.
  a.session.setRoomNameLocal("FFA_0_1500_x");
  ASSERT_TRUE(late.session.joinRoom("r"));
  ASSERT_TRUE(pump(all, [&] {
    return late.session.inRoom() && late.session.player(2) && !late.session.player(2)->properties.empty();
  }));
  EXPECT_EQ(late.session.room()->properties, expected);
  EXPECT_EQ(late.session.room()->name, "r");
  EXPECT_EQ(late.session.player(2)->properties.at("MyLevel"), Value("40"));
  EXPECT_EQ(a.session.room()->name, "FFA_0_1500_x");
}

TEST_F(RealtimeRooms, OwnershipRequestsTransfersAndCallsToTheOwner) {
  Client a, b, c;
  connectAll({&a, &b, &c});
  std::vector<Client*> all{&a, &b, &c};
  fillRoom("r", {&a, &b, &c});
  NetObject* item = a.session.instantiate("Item", {});
  InstantiateOptions ro;
  ro.roomObject = true;
  NetObject* bot = a.session.instantiate("Bot", ro);
  int itemId = item->viewId(), botId = bot->viewId();
  ASSERT_TRUE(pump(all, [&] { return b.session.object(botId) && c.session.object(botId); }));

  ASSERT_TRUE(b.session.requestOwnership(itemId));
  std::string asked = "ownershipRequested:" + std::to_string(itemId) + ":2";
  ASSERT_TRUE(pump(all, [&] { return a.has(asked); }));
  ASSERT_TRUE(a.session.transferOwnership(itemId, 2));
  ASSERT_TRUE(
      pump(all, [&] { return b.session.object(itemId)->isMine() && c.session.object(itemId)->ownerActor() == 2; }));
  EXPECT_FALSE(a.session.object(itemId)->isMine());

  // To the owner: a player's object reaches only its owner; a room object every other copy.
  ASSERT_TRUE(c.session.rpc(itemId, "PunRPC_BeHit", RpcTarget::Owner, {}));
  ASSERT_TRUE(c.session.rpc(botId, "PunRPC_BeHit", RpcTarget::Owner, {}));
  ASSERT_TRUE(b.session.rpc(itemId, "Self", RpcTarget::Owner, {}));  // the owner itself: at once
  ASSERT_TRUE(pump(all, [&] { return a.calls.size() == 1 && b.calls.size() == 3; }));
  settle(all, 50);
  EXPECT_EQ(a.callNames(), (std::vector<std::string>{"PunRPC_BeHit()@3"}));
  EXPECT_EQ(b.callNames(), (std::vector<std::string>{"Self()@2", "PunRPC_BeHit()@3", "PunRPC_BeHit()@3"}));
  EXPECT_TRUE(c.calls.empty());
}

TEST_F(RealtimeRooms, StateStreamInterpolatesOnOtherCopiesAndPingIsKnown) {
  Client a, b, late;
  connectAll({&a, &b, &late});
  std::vector<Client*> all{&a, &b, &late};
  for (Client* x : all) {  // the game's rates
    x->session.setSendRate(20);
    x->session.setSerializationRate(10);
  }
  fillRoom("r", {&a, &b});
  InstantiateOptions o;
  o.syncTransform = true;
  o.position = {2000, 0, 0};
  eng::Vector3 createdAt;
  b.onCreate = [&](NetObject& x) { createdAt = x.position(); };
  NetObject* me = a.session.instantiate("GameCharacter", o);
  me->setTransform({0, 0, 0}, eng::Quaternion::identity());  // placed by its creator afterwards
  ASSERT_TRUE(pump(all, [&] { return b.session.object(me->viewId()) != nullptr; }));
  NetObject* copy = b.session.object(me->viewId());
  EXPECT_EQ(createdAt, (eng::Vector3{2000, 0, 0}));  // the copy starts where it was created

  // Move along x at 10 units per second for a while, as the owner's frame loop would.
  auto start = std::chrono::steady_clock::now();
  std::vector<float> seen;
  auto moveAndWatch = [&] {
    float t = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    me->setTransform({std::min(t * 10.0f, 6.0f), 0, 0}, eng::Quaternion::identity());
    a.session.service();
    b.session.service();
    late.session.service();
    if (seen.empty() || copy->position().x != seen.back()) seen.push_back(copy->position().x);
  };
  ASSERT_TRUE(test::pumpUntil(
      {moveAndWatch}, [&] { return copy->position().x == 6.0f; }, 3000));
  // The copy moved through in-between positions, not in one jump.
  EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](float x) { return x > 0.5f && x < 5.5f; }), 5);
  EXPECT_TRUE(std::is_sorted(seen.begin() + 1, seen.end()));
  EXPECT_GT(a.session.pingMs(), 0);

  // A late joiner starts at the last position the stream carried.
  ASSERT_TRUE(late.session.joinRoom("r"));
  ASSERT_TRUE(pump(all, [&] { return late.session.object(me->viewId()) != nullptr; }));
  EXPECT_EQ(late.session.object(me->viewId())->position(), (eng::Vector3{6, 0, 0}));
}

}  // namespace
}  // namespace rt
