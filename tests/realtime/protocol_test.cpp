// The wire protocol: round trips keep every field, malformed packets are refused with a reason,
// limits hold on both sides; the value type and the transform interpolation.
#include <gtest/gtest.h>

#include <cstring>

#include "realtime/Interpolation.h"
#include "realtime/Protocol.h"

namespace rt {
namespace {

std::vector<uint8_t> bytes(const Message& m) {
  auto b = encode(m);
  EXPECT_TRUE(b.has_value());
  return b.value_or(std::vector<uint8_t>{});
}

ValueArray everyKindOfValue() {
  return {Value(),
          Value(true),
          Value(int32_t{-7}),
          Value(int64_t{1} << 40),
          Value(1.5f),
          Value(2.25),
          Value("näme"),
          Value(eng::Vector3{1, 2, 3}),
          Value(eng::Quaternion{0, 0.7071f, 0, 0.7071f}),
          Value(ValueArray{Value(1), Value(ValueArray{Value("deep")})})};
}

TEST(RealtimeProtocol, RoundTripKeepsEveryField) {
  msg::Rpc rpc{200001, "PunRPC_BeHit", RpcTarget::Owner, 0, true, everyKindOfValue()};
  msg::Joined joined;
  joined.name = "FFA_0_1200_abcd7";
  joined.maxPlayers = 6;
  joined.open = false;
  joined.created = true;
  joined.properties = {{"FFAModeState", Value("3")}, {"OpenLava_1", Value("1")}};
  joined.yourActor = 2;
  joined.masterActor = 1;
  joined.players = {{1, "a"}, {2, "b"}};
  msg::Instantiated inst{{100001, 0, 1, "GameCharacter_AI", {1000, 0, 0}, {}, 0, true, everyKindOfValue()}};
  msg::StateEvent state{3, {{300001, 123456789, {1, 2, 3}, {0, 0, 0, 1}}}};
  const std::vector<Message> all = {
      msg::Hello{kProtocolVersion, "app", "1Main", "kr", "nick", false},
      msg::CreateRoom{"room", 20, true, false, {{"k", Value(int32_t{1})}}},
      rpc,
      joined,
      inst,
      state,
      msg::RoomList{{{"a", 1, 6, true}, {"b", 6, 6, false}}},
      msg::JoinFailed{JoinOp::Random, ErrorCode::NoMatch, "none"},
      msg::PlayerLeft{1, 2},
      msg::PropertiesChanged{2, {{"gone", Value()}}},
      msg::OpRejected{Kind::SetRoomFlags, ErrorCode::NotMaster, "no"},
      msg::ChatHello{kProtocolVersion, "chat", "1", "user"},
      msg::Subscribed{{{"clan", true}, {"", false}}},
      msg::PrivateMessage{"alice", "bob", std::string(limits::kMaxTextBytes, 'x')},
      msg::StatusUpdate{"bob", ChatStatus::Online},
  };
  for (const auto& m : all) {
    SCOPED_TRACE(kindName(kindOf(m)));
    auto b = bytes(m);
    auto d = decode(b.data(), b.size());
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(kindOf(*d.message), kindOf(m));
    EXPECT_EQ(bytes(*d.message), b);  // canonical: nothing lost, nothing added
  }
  auto b = bytes(rpc);
  auto back = std::get<msg::Rpc>(*decode(b.data(), b.size()).message);
  EXPECT_EQ(back.method, "PunRPC_BeHit");
  EXPECT_EQ(back.target, RpcTarget::Owner);
  EXPECT_TRUE(back.ranLocally);
  ASSERT_EQ(back.args.size(), everyKindOfValue().size());
  EXPECT_EQ(back.args, everyKindOfValue());
}

// Builds a packet by hand: a kind byte followed by raw pieces.
struct Packet {
  std::vector<uint8_t> b;
  explicit Packet(Kind k) { b.push_back(static_cast<uint8_t>(k)); }
  template <class T>
  Packet& put(T v) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
    return *this;
  }
  Packet& str(const std::string& s) {
    put<uint16_t>(static_cast<uint16_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
};

// An Rpc packet up to (not including) its argument list.
Packet rpcHead() {
  Packet p(Kind::Rpc);
  p.put<int32_t>(100001).str("m").put<uint8_t>(0).put<int32_t>(0).put<uint8_t>(0);
  return p;
}

TEST(RealtimeProtocol, MalformedPacketsAreRefusedWithAReason) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"unknown kind", {250}});
  cases.push_back({"trailing byte", [] {
                     auto b = bytes(msg::Destroy{5});
                     b.push_back(0);
                     return b;
                   }()});
  cases.push_back({"bool not 0 or 1", Packet(Kind::RoomFlags).put<uint8_t>(2).put<uint8_t>(1).b});
  cases.push_back({"i32 out of range", Packet(Kind::Destroy).put<int32_t>(0).b});
  cases.push_back({"enumeration", Packet(Kind::StatusUpdate).str("u").put<uint8_t>(9).b});
  cases.push_back({"string over limit", Packet(Kind::JoinRoom).str(std::string(limits::kMaxNameBytes + 1, 'r')).b});
  cases.push_back({"string longer than packet", Packet(Kind::JoinRoom).put<uint16_t>(500).b});
  cases.push_back({"list count over limit", Packet(Kind::RoomList).put<uint16_t>(60000).b});
  cases.push_back({"list count beyond the bytes", Packet(Kind::AddFriends).put<uint16_t>(200).b});
  cases.push_back({"unknown value tag", rpcHead().put<uint16_t>(1).put<uint8_t>(77).b});
  cases.push_back({"non-finite float", rpcHead().put<uint16_t>(1).put<uint8_t>(4).put<float>(INFINITY).b});
  {
    Packet p = rpcHead();
    p.put<uint16_t>(1);
    for (int i = 0; i <= limits::kMaxValueDepth; ++i) p.put<uint8_t>(9).put<uint16_t>(1);
    p.put<uint8_t>(0);
    cases.push_back({"arrays too deep", p.b});
  }
  cases.push_back({"property keys out of order", Packet(Kind::PropertiesChanged)
                                                     .put<int32_t>(0)
                                                     .put<uint16_t>(2)
                                                     .str("b")
                                                     .put<uint8_t>(0)
                                                     .str("a")
                                                     .put<uint8_t>(0)
                                                     .b});
  cases.push_back(
      {"oversized packet", std::vector<uint8_t>(limits::kMaxPacketBytes + 1, static_cast<uint8_t>(Kind::JoinLobby))});

  for (const auto& [name, b] : cases) {
    SCOPED_TRACE(name);
    auto d = decode(b.data(), b.size());
    EXPECT_FALSE(d);
    EXPECT_FALSE(d.error.empty());
  }
}

TEST(RealtimeProtocol, EveryTruncationOfAValidPacketIsRefused) {
  auto b = bytes(msg::Rpc{100001, "PunRPC_SetTeam", RpcTarget::All, 0, false, everyKindOfValue()});
  for (size_t n = 0; n < b.size(); ++n) EXPECT_FALSE(decode(b.data(), n)) << "prefix of " << n << " bytes";
}

TEST(RealtimeProtocol, EncodeRefusesWhatTheDecoderWouldRefuse) {
  std::string err;
  EXPECT_FALSE(encode(msg::JoinRoom{std::string(limits::kMaxNameBytes + 1, 'n')}, &err));
  EXPECT_NE(err.find("limit"), std::string::npos);
  EXPECT_FALSE(encode(msg::Rpc{100001, "m", RpcTarget::All, 0, false, ValueArray(limits::kMaxArrayItems + 1)}));
  EXPECT_FALSE(encode(msg::Rpc{100001, "m", RpcTarget::All, 0, false, {Value(std::nanf(""))}}));
  EXPECT_FALSE(encode(msg::Destroy{0}));
  ValueArray deep{Value(1)};
  for (int i = 0; i < limits::kMaxValueDepth + 1; ++i) deep = ValueArray{Value(deep)};
  EXPECT_FALSE(encode(msg::Rpc{100001, "m", RpcTarget::All, 0, false, deep}));
}

TEST(RealtimeValue, TypedReadsAreStrictAndNumericReadsConvert) {
  Value i(int32_t{2});
  EXPECT_EQ(i.asInt(), 2);
  EXPECT_THROW(i.asFloat(), TypeError);
  EXPECT_THROW(Value("2").toInt(), TypeError);
  EXPECT_EQ(Value(2.9f).toInt(), 2);
  EXPECT_EQ(Value(-2.9).toInt(), -2);
  EXPECT_EQ(Value(int64_t{1} << 40).toInt(), INT32_MAX);
  EXPECT_EQ(Value(ValueArray{Value(1), Value("a")}).toString(), "[1, a]");

  Properties p{{"a", Value("1")}, {"b", Value("2")}};
  EXPECT_TRUE(mergeProperties(p, {{"a", Value()}, {"c", Value("3")}}));
  EXPECT_EQ(p, (Properties{{"b", Value("2")}, {"c", Value("3")}}));
  EXPECT_FALSE(mergeProperties(p, {{"b", Value("2")}}));
}

TEST(RealtimeInterpolation, PlaysBackBetweenSnapshotsAFixedDelayBehind) {
  TransformInterpolator in(100);
  in.reset({0, 0, 0}, eng::Quaternion::identity());
  // Sender clock runs 5000 ms ahead of ours; snapshots every 100 ms, the second one late.
  in.push(5000, 0, {0, 0, 0}, eng::Quaternion::identity());
  in.push(5100, 130, {10, 0, 0}, eng::Quaternion::Euler(0, 90, 0));
  in.push(5050, 140, {99, 99, 99}, eng::Quaternion::identity());  // older than the newest: ignored
  eng::Vector3 p;
  eng::Quaternion q;
  in.sample(150, p, q);  // playback time 5050: halfway
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(q.eulerAngles().y, 45, 0.1);
  in.sample(1000, p, q);  // past the newest: hold it
  EXPECT_EQ(p, (eng::Vector3{10, 0, 0}));
  in.sample(-500, p, q);  // before the oldest
  EXPECT_EQ(p, (eng::Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace rt
