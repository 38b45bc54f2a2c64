#pragma once
// The wire protocol of the room service and the chat service, described once.
//
// Transport: ENet over UDP. Channel 0 is reliable and sequenced (everything but the state
// stream); channel 1 is unreliable and sequenced (object positions and rotations).
//
// Every ENet packet holds exactly one message:
//     u8 kind | fields in the order their io() lists them
// Fields, all little-endian:
//     u8, bool (one byte, 0 or 1 only), i32, i64, f32 (IEEE-754, finite only)
//     string      u16 byte length, then UTF-8 bytes (each field has its own byte limit)
//     list<T>     u16 item count (each list has its own item limit), then the items
//     Vector3     three f32 (x, y, z);  Quaternion  four f32 (x, y, z, w)
//     Value       u8 type tag (ValueType), then: nothing (null), bool, i32 (int), i64 (long),
//                 f32 (float), f64 (double), string (limit kMaxTextBytes), Vector3, Quaternion,
//                 or list<Value> (array, limit kMaxArrayItems, nested at most kMaxValueDepth)
//     Properties  list of (string key (limit kMaxKeyBytes), Value), limit kMaxPropertyKeys;
//                 keys unique, in ascending byte order
// decode() checks every length, count, tag, range and enumeration value against these limits,
// requires the message to use every byte of the packet, and never reads past the end; anything
// else is a DecodeError. encode() applies the same checks to what it is given, so an oversized
// call is refused on the sending side.
//
// Handshake: the first message on a connection is Hello (room service) or ChatHello (chat
// service); the server answers Welcome or Refused (and then disconnects with the cause as the
// ENet disconnect data). Messages 1..63 go client -> room server, 64..127 room server -> client,
// 128..159 client -> chat server, 160..191 chat server -> client. A message sent the wrong way
// is a protocol error.
//
// Identity: a message from a client never names its sender; the server stamps the sender (the
// actor of the connection it came from) on every event it relays.
//
// View ids: actor a owns the id block a*kViewIdsPerActor + 1 .. (a+1)*kViewIdsPerActor - 1 and
// gives ids to the objects it creates (room objects too, which only the master creates). Ids
// below kViewIdsPerActor belong to objects that are part of the scene on every copy.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "realtime/Value.h"

namespace rt {

inline constexpr uint16_t kProtocolVersion = 1;

namespace limits {
inline constexpr size_t kMaxPacketBytes = 64 * 1024;        // any packet
inline constexpr size_t kMaxClientPacketBytes = 32 * 1024;  // a packet from a client
inline constexpr size_t kMaxNameBytes = 128;                // ids, versions, names, methods, channels
inline constexpr size_t kMaxKeyBytes = 64;                  // property keys
inline constexpr size_t kMaxTextBytes = 8 * 1024;           // string values and chat messages
inline constexpr size_t kMaxArrayItems = 256;
inline constexpr int kMaxValueDepth = 4;
inline constexpr size_t kMaxPropertyKeys = 256;  // per message and per table
inline constexpr size_t kMaxPlayersPerRoom = 64;
inline constexpr size_t kMaxRoomListEntries = 400;
inline constexpr size_t kMaxStateEntries = 128;
inline constexpr size_t kMaxNamesPerList = 256;  // channels or friends in one message
inline constexpr int32_t kViewIdsPerActor = 100000;
inline constexpr int32_t kMaxActorNumber = 21000;  // keeps view ids inside int32
}  // namespace limits

// Why a connection ended or could not be made. Carried as the ENet disconnect data.
enum class DisconnectCause : uint8_t {
  None = 0,
  ClientRequest = 1,       // this client called disconnect()
  Timeout = 2,             // the other side stopped answering
  CannotConnect = 3,       // no answer to the connection attempt
  InvalidApplication = 4,  // unknown application id
  ProtocolMismatch = 5,    // different protocol version
  ServerShutdown = 6,
  ProtocolViolation = 7,  // too many malformed packets, or wrong handshake
  ServerFull = 8,
  HandshakeTimeout = 9,    // connected but never said hello
  InvalidUser = 10,        // chat: missing or malformed user id
  BackgroundTimeout = 11,  // the application stayed paused longer than allowed
  Replaced = 12,           // chat: the same user id connected again; the newer connection stays
};
const char* causeName(DisconnectCause c);

// Failure codes of create/join/random join and of rejected operations.
enum class ErrorCode : uint8_t {
  Ok = 0,
  RoomExists = 1,
  RoomNotFound = 2,
  RoomFull = 3,
  RoomClosed = 4,
  NoMatch = 5,     // random join: no open room with space
  NotAllowed = 6,  // operation not allowed in the current state
  NotMaster = 7,   // only the master client may do this
  NotOwner = 8,
  InvalidArgument = 9,  // bad name, bad view id, unknown player, limits exceeded
  ServerLimit = 10,     // the server holds too many rooms, objects or buffered calls
};
const char* errorName(ErrorCode c);

enum class JoinOp : uint8_t { Create = 0, Join = 1, Random = 2 };

// Who receives a remote call.
enum class RpcTarget : uint8_t {
  All = 0,             // every copy, the sender's at once
  Others = 1,          // every other copy
  MasterClient = 2,    // the master's copy (at once when the sender is the master)
  Player = 3,          // one player (targetActor)
  AllBuffered = 4,     // All, and replayed to players who join later
  OthersBuffered = 5,  // Others, and replayed to players who join later
  Owner = 6,           // the owner of the object; for a room object: every other copy
};

enum class ChatStatus : uint8_t { Offline = 0, Online = 1 };

enum class Kind : uint8_t {
  // client -> room server
  Hello = 1,
  JoinLobby,
  LeaveLobby,
  CreateRoom,
  JoinRoom,
  JoinRandom,
  LeaveRoom,
  SetRoomFlags,
  SetProperties,
  SetMaster,
  Instantiate,
  Destroy,
  TransferOwnership,
  RequestOwnership,
  Rpc,
  State,
  // room server -> client (Welcome and Refused also answer ChatHello)
  Welcome = 64,
  Refused,
  JoinedLobby,
  LeftLobby,
  RoomList,
  Joined,
  JoinFailed,
  LeftRoom,
  PlayerEntered,
  PlayerLeft,
  MasterChanged,
  RoomFlags,
  PropertiesChanged,
  Instantiated,
  Destroyed,
  OwnerChanged,
  OwnershipRequested,
  RpcEvent,
  StateEvent,
  OpRejected,
  // client -> chat server
  ChatHello = 128,
  Subscribe,
  Unsubscribe,
  Publish,
  SendPrivate,
  AddFriends,
  RemoveFriends,
  // chat server -> client
  Subscribed = 160,
  Unsubscribed,
  ChannelMessage,
  PrivateMessage,
  StatusUpdate,
};
const char* kindName(Kind k);

namespace msg {
using namespace limits;

// ---- pieces used inside messages ----
struct RoomListEntry {
  std::string name;
  uint8_t playerCount = 0;
  uint8_t maxPlayers = 0;
  bool open = true;
  template <class F>
  void io(F& f) {
    f.str(name, kMaxNameBytes);
    f.u8(playerCount);
    f.u8(maxPlayers);
    f.boolean(open);
  }
};
struct PlayerInfo {
  int32_t actor = 0;
  std::string nickName;
  template <class F>
  void io(F& f) {
    f.i32(actor, 1, kMaxActorNumber);
    f.str(nickName, kMaxNameBytes);
  }
};
struct ObjectInfo {
  int32_t viewId = 0;
  int32_t owner = 0;  // 0: owned by the room (kept by the master)
  int32_t creator = 0;
  std::string templateName;
  eng::Vector3 position;
  eng::Quaternion rotation;
  uint8_t group = 0;
  bool syncTransform = false;
  ValueArray data;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
    f.i32(owner, 0, kMaxActorNumber);
    f.i32(creator, 0, kMaxActorNumber);
    f.str(templateName, kMaxNameBytes);
    f.vec3(position);
    f.quat(rotation);
    f.u8(group);
    f.boolean(syncTransform);
    f.values(data);
  }
};
struct StateEntry {
  int32_t viewId = 0;
  int64_t time = 0;  // the sender's clock, milliseconds
  eng::Vector3 position;
  eng::Quaternion rotation;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
    f.i64(time);
    f.vec3(position);
    f.quat(rotation);
  }
};
struct ChannelResult {
  std::string channel;
  bool ok = false;
  template <class F>
  void io(F& f) {
    f.str(channel, kMaxNameBytes);
    f.boolean(ok);
  }
};

// ---- client -> room server ----
struct Hello {
  static constexpr Kind kKind = Kind::Hello;
  uint16_t protocolVersion = kProtocolVersion;
  std::string appId, appVersion, region, nickName;
  bool autoJoinLobby = true;
  template <class F>
  void io(F& f) {
    f.u16(protocolVersion);
    f.str(appId, kMaxNameBytes);
    f.str(appVersion, kMaxNameBytes);
    f.str(region, kMaxNameBytes);
    f.str(nickName, kMaxNameBytes);
    f.boolean(autoJoinLobby);
  }
};
struct JoinLobby {
  static constexpr Kind kKind = Kind::JoinLobby;
  template <class F>
  void io(F&) {}
};
struct LeaveLobby {
  static constexpr Kind kKind = Kind::LeaveLobby;
  template <class F>
  void io(F&) {}
};
struct CreateRoom {
  static constexpr Kind kKind = Kind::CreateRoom;
  std::string name;        // empty: the server makes one up
  uint8_t maxPlayers = 0;  // 0: the server's limit
  bool open = true, visible = true;
  Properties properties;
  template <class F>
  void io(F& f) {
    f.str(name, kMaxNameBytes);
    f.u8(maxPlayers, 0, kMaxPlayersPerRoom);
    f.boolean(open);
    f.boolean(visible);
    f.props(properties);
  }
};
struct JoinRoom {
  static constexpr Kind kKind = Kind::JoinRoom;
  std::string name;
  template <class F>
  void io(F& f) {
    f.str(name, kMaxNameBytes);
  }
};
struct JoinRandom {
  static constexpr Kind kKind = Kind::JoinRandom;
  template <class F>
  void io(F&) {}
};
struct LeaveRoom {
  static constexpr Kind kKind = Kind::LeaveRoom;
  template <class F>
  void io(F&) {}
};
struct SetRoomFlags {
  static constexpr Kind kKind = Kind::SetRoomFlags;
  bool setOpen = false, open = true, setVisible = false, visible = true;
  template <class F>
  void io(F& f) {
    f.boolean(setOpen);
    f.boolean(open);
    f.boolean(setVisible);
    f.boolean(visible);
  }
};
struct SetProperties {
  static constexpr Kind kKind = Kind::SetProperties;
  int32_t actor = 0;  // 0: the room; otherwise the sender's own actor number
  Properties changes;
  template <class F>
  void io(F& f) {
    f.i32(actor, 0, kMaxActorNumber);
    f.props(changes);
  }
};
struct SetMaster {
  static constexpr Kind kKind = Kind::SetMaster;
  int32_t actor = 0;
  template <class F>
  void io(F& f) {
    f.i32(actor, 1, kMaxActorNumber);
  }
};
struct Instantiate {
  static constexpr Kind kKind = Kind::Instantiate;
  int32_t viewId = 0;
  std::string templateName;
  eng::Vector3 position;
  eng::Quaternion rotation;
  uint8_t group = 0;
  bool roomObject = false;
  bool syncTransform = false;
  ValueArray data;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
    f.str(templateName, kMaxNameBytes);
    f.vec3(position);
    f.quat(rotation);
    f.u8(group);
    f.boolean(roomObject);
    f.boolean(syncTransform);
    f.values(data);
  }
};
struct Destroy {
  static constexpr Kind kKind = Kind::Destroy;
  int32_t viewId = 0;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
  }
};
struct TransferOwnership {
  static constexpr Kind kKind = Kind::TransferOwnership;
  int32_t viewId = 0, actor = 0;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
    f.i32(actor, 1, kMaxActorNumber);
  }
};
struct RequestOwnership {
  static constexpr Kind kKind = Kind::RequestOwnership;
  int32_t viewId = 0;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
  }
};
struct Rpc {
  static constexpr Kind kKind = Kind::Rpc;
  int32_t viewId = 0;
  std::string method;
  RpcTarget target = RpcTarget::All;
  int32_t targetActor = 0;  // for RpcTarget::Player
  bool ranLocally = false;  // the sender has already run it on its own copy
  ValueArray args;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
    f.str(method, kMaxNameBytes);
    f.e8(target, RpcTarget::Owner);
    f.i32(targetActor, 0, kMaxActorNumber);
    f.boolean(ranLocally);
    f.values(args);
  }
};
struct State {
  static constexpr Kind kKind = Kind::State;
  std::vector<StateEntry> entries;
  template <class F>
  void io(F& f) {
    f.list(entries, kMaxStateEntries);
  }
};

// ---- room server -> client ----
struct Welcome {
  static constexpr Kind kKind = Kind::Welcome;
  uint16_t protocolVersion = kProtocolVersion;
  template <class F>
  void io(F& f) {
    f.u16(protocolVersion);
  }
};
struct Refused {
  static constexpr Kind kKind = Kind::Refused;
  DisconnectCause cause = DisconnectCause::None;
  std::string message;
  template <class F>
  void io(F& f) {
    f.e8(cause, DisconnectCause::Replaced);
    f.str(message, kMaxNameBytes);
  }
};
struct JoinedLobby {
  static constexpr Kind kKind = Kind::JoinedLobby;
  template <class F>
  void io(F&) {}
};
struct LeftLobby {
  static constexpr Kind kKind = Kind::LeftLobby;
  template <class F>
  void io(F&) {}
};
struct RoomList {
  static constexpr Kind kKind = Kind::RoomList;
  std::vector<RoomListEntry> rooms;
  template <class F>
  void io(F& f) {
    f.list(rooms, kMaxRoomListEntries);
  }
};
// Followed, in this order, by one PropertiesChanged per player that has properties, one
// Instantiated per existing object (in creation order), one StateEvent with the last known
// positions, and the buffered calls (in the order they were sent).
struct Joined {
  static constexpr Kind kKind = Kind::Joined;
  std::string name;
  uint8_t maxPlayers = 0;
  bool open = true, visible = true;
  bool created = false;  // this client created the room
  Properties properties;
  int32_t yourActor = 0;
  int32_t masterActor = 0;
  std::vector<PlayerInfo> players;  // ascending actor numbers, this client included
  template <class F>
  void io(F& f) {
    f.str(name, kMaxNameBytes);
    f.u8(maxPlayers, 0, kMaxPlayersPerRoom);
    f.boolean(open);
    f.boolean(visible);
    f.boolean(created);
    f.props(properties);
    f.i32(yourActor, 1, kMaxActorNumber);
    f.i32(masterActor, 1, kMaxActorNumber);
    f.list(players, kMaxPlayersPerRoom);
  }
};
struct JoinFailed {
  static constexpr Kind kKind = Kind::JoinFailed;
  JoinOp op = JoinOp::Join;
  ErrorCode code = ErrorCode::Ok;
  std::string message;
  template <class F>
  void io(F& f) {
    f.e8(op, JoinOp::Random);
    f.e8(code, ErrorCode::ServerLimit);
    f.str(message, kMaxNameBytes);
  }
};
struct LeftRoom {
  static constexpr Kind kKind = Kind::LeftRoom;
  template <class F>
  void io(F&) {}
};
struct PlayerEntered {
  static constexpr Kind kKind = Kind::PlayerEntered;
  PlayerInfo player;
  template <class F>
  void io(F& f) {
    player.io(f);
  }
};
// Sent after the Destroyed events of the leaver's objects. newMaster is set (non-zero) when the
// leaver was the master client: the server has chosen the player with the lowest actor number.
struct PlayerLeft {
  static constexpr Kind kKind = Kind::PlayerLeft;
  int32_t actor = 0;
  int32_t newMaster = 0;
  template <class F>
  void io(F& f) {
    f.i32(actor, 1, kMaxActorNumber);
    f.i32(newMaster, 0, kMaxActorNumber);
  }
};
struct MasterChanged {
  static constexpr Kind kKind = Kind::MasterChanged;
  int32_t actor = 0;
  template <class F>
  void io(F& f) {
    f.i32(actor, 1, kMaxActorNumber);
  }
};
struct RoomFlags {
  static constexpr Kind kKind = Kind::RoomFlags;
  bool open = true, visible = true;
  template <class F>
  void io(F& f) {
    f.boolean(open);
    f.boolean(visible);
  }
};
struct PropertiesChanged {
  static constexpr Kind kKind = Kind::PropertiesChanged;
  int32_t actor = 0;   // 0: the room
  Properties changes;  // null values: removed keys
  template <class F>
  void io(F& f) {
    f.i32(actor, 0, kMaxActorNumber);
    f.props(changes);
  }
};
struct Instantiated {
  static constexpr Kind kKind = Kind::Instantiated;
  ObjectInfo object;
  template <class F>
  void io(F& f) {
    object.io(f);
  }
};
struct Destroyed {
  static constexpr Kind kKind = Kind::Destroyed;
  int32_t viewId = 0;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
  }
};
struct OwnerChanged {
  static constexpr Kind kKind = Kind::OwnerChanged;
  int32_t viewId = 0, owner = 0;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
    f.i32(owner, 0, kMaxActorNumber);
  }
};
struct OwnershipRequested {
  static constexpr Kind kKind = Kind::OwnershipRequested;
  int32_t viewId = 0, requester = 0;
  template <class F>
  void io(F& f) {
    f.i32(viewId, 1, INT32_MAX);
    f.i32(requester, 1, kMaxActorNumber);
  }
};
struct RpcEvent {
  static constexpr Kind kKind = Kind::RpcEvent;
  int32_t sender = 0;
  int32_t viewId = 0;
  std::string method;
  ValueArray args;
  template <class F>
  void io(F& f) {
    f.i32(sender, 1, kMaxActorNumber);
    f.i32(viewId, 1, INT32_MAX);
    f.str(method, kMaxNameBytes);
    f.values(args);
  }
};
struct StateEvent {
  static constexpr Kind kKind = Kind::StateEvent;
  int32_t sender = 0;  // 0: the server's record of the last positions (sent to a joiner)
  std::vector<StateEntry> entries;
  template <class F>
  void io(F& f) {
    f.i32(sender, 0, kMaxActorNumber);
    f.list(entries, kMaxStateEntries * 4);
  }
};
struct OpRejected {
  static constexpr Kind kKind = Kind::OpRejected;
  Kind op = Kind::Hello;
  ErrorCode code = ErrorCode::Ok;
  std::string message;
  template <class F>
  void io(F& f) {
    f.kind(op);
    f.e8(code, ErrorCode::ServerLimit);
    f.str(message, kMaxNameBytes);
  }
};

// ---- client -> chat server ----
struct ChatHello {
  static constexpr Kind kKind = Kind::ChatHello;
  uint16_t protocolVersion = kProtocolVersion;
  std::string appId, appVersion, userId;
  template <class F>
  void io(F& f) {
    f.u16(protocolVersion);
    f.str(appId, kMaxNameBytes);
    f.str(appVersion, kMaxNameBytes);
    f.str(userId, kMaxNameBytes);
  }
};
struct Subscribe {
  static constexpr Kind kKind = Kind::Subscribe;
  std::vector<std::string> channels;
  template <class F>
  void io(F& f) {
    f.strings(channels, kMaxNamesPerList, kMaxNameBytes);
  }
};
struct Unsubscribe {
  static constexpr Kind kKind = Kind::Unsubscribe;
  std::vector<std::string> channels;
  template <class F>
  void io(F& f) {
    f.strings(channels, kMaxNamesPerList, kMaxNameBytes);
  }
};
struct Publish {
  static constexpr Kind kKind = Kind::Publish;
  std::string channel, message;
  template <class F>
  void io(F& f) {
    f.str(channel, kMaxNameBytes);
    f.str(message, kMaxTextBytes);
  }
};
struct SendPrivate {
  static constexpr Kind kKind = Kind::SendPrivate;
  std::string target, message;
  template <class F>
  void io(F& f) {
    f.str(target, kMaxNameBytes);
    f.str(message, kMaxTextBytes);
  }
};
struct AddFriends {
  static constexpr Kind kKind = Kind::AddFriends;
  std::vector<std::string> users;
  template <class F>
  void io(F& f) {
    f.strings(users, kMaxNamesPerList, kMaxNameBytes);
  }
};
struct RemoveFriends {
  static constexpr Kind kKind = Kind::RemoveFriends;
  std::vector<std::string> users;
  template <class F>
  void io(F& f) {
    f.strings(users, kMaxNamesPerList, kMaxNameBytes);
  }
};

// ---- chat server -> client ----
struct Subscribed {
  static constexpr Kind kKind = Kind::Subscribed;
  std::vector<ChannelResult> results;
  template <class F>
  void io(F& f) {
    f.list(results, kMaxNamesPerList);
  }
};
struct Unsubscribed {
  static constexpr Kind kKind = Kind::Unsubscribed;
  std::vector<std::string> channels;
  template <class F>
  void io(F& f) {
    f.strings(channels, kMaxNamesPerList, kMaxNameBytes);
  }
};
struct ChannelMessage {
  static constexpr Kind kKind = Kind::ChannelMessage;
  std::string channel, sender, message;
  template <class F>
  void io(F& f) {
    f.str(channel, kMaxNameBytes);
    f.str(sender, kMaxNameBytes);
    f.str(message, kMaxTextBytes);
  }
};
struct PrivateMessage {
  static constexpr Kind kKind = Kind::PrivateMessage;
  std::string sender, target, message;
  template <class F>
  void io(F& f) {
    f.str(sender, kMaxNameBytes);
    f.str(target, kMaxNameBytes);
    f.str(message, kMaxTextBytes);
  }
};
struct StatusUpdate {
  static constexpr Kind kKind = Kind::StatusUpdate;
  std::string user;
  ChatStatus status = ChatStatus::Offline;
  template <class F>
  void io(F& f) {
    f.str(user, kMaxNameBytes);
    f.e8(status, ChatStatus::Online);
  }
};
}  // namespace msg

using Message =
    std::variant<msg::Hello, msg::JoinLobby, msg::LeaveLobby, msg::CreateRoom, msg::JoinRoom, msg::JoinRandom,
                 msg::LeaveRoom, msg::SetRoomFlags, msg::SetProperties, msg::SetMaster, msg::Instantiate, msg::Destroy,
                 msg::TransferOwnership, msg::RequestOwnership, msg::Rpc, msg::State, msg::Welcome, msg::Refused,
                 msg::JoinedLobby, msg::LeftLobby, msg::RoomList, msg::Joined, msg::JoinFailed, msg::LeftRoom,
                 msg::PlayerEntered, msg::PlayerLeft, msg::MasterChanged, msg::RoomFlags, msg::PropertiesChanged,
                 msg::Instantiated, msg::Destroyed, msg::OwnerChanged, msg::OwnershipRequested, msg::RpcEvent,
                 msg::StateEvent, msg::OpRejected, msg::ChatHello, msg::Subscribe, msg::Unsubscribe, msg::Publish,
                 msg::SendPrivate, msg::AddFriends, msg::RemoveFriends, msg::Subscribed, msg::Unsubscribed,
                 msg::ChannelMessage, msg::PrivateMessage, msg::StatusUpdate>;

Kind kindOf(const Message& m);

// Which side may send a kind.
enum class Direction : uint8_t { ToRoomServer, FromRoomServer, ToChatServer, FromChatServer };
Direction directionOf(Kind k);

struct DecodeResult {
  std::optional<Message> message;  // set on success
  std::string error;               // why decoding failed
  explicit operator bool() const { return message.has_value(); }
};

// Decodes one packet. Never throws and never reads outside [data, data + size).
DecodeResult decode(const uint8_t* data, size_t size);

// Encodes one message; std::nullopt (with *error set) when a field breaks its limit.
std::optional<std::vector<uint8_t>> encode(const Message& m, std::string* error = nullptr);

// Byte size of the encoded properties (for server-side table limits).
size_t encodedSize(const Properties& p);
size_t encodedSize(const ValueArray& a);

}  // namespace rt
