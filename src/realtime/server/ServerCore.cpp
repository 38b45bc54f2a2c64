/*
 * Applies the rules of the room and chat services without touching a socket: the transport reports
 * connects, messages, disconnects and ticks, and replies leave through Outbox. A connection starts
 * as New, an accepted Hello or ChatHello makes it a Rooms or Chat connection, and received then
 * passes its messages to the handlers of that service. Connections are grouped by an application
 * key built from the hello, and rooms, lobbies, channels and users are looked up within that
 * group. Conn and Room refer to each other, by pointer one way and by connection id the other, so
 * joinRoom and leaveRoom must change both sides together. Ending a connection is only asked for
 * here; its Conn lives until the transport calls disconnected. Nothing is locked, so calls have to
 * come from one thread at a time.
 */
#include "realtime/server/ServerCore.h"

#include <algorithm>

namespace rt::server {

using namespace rt::limits;

// The length is counted in bytes, not characters. Reading the bytes as unsigned lets UTF-8
// through: as a signed char, 0xC3 would be negative and fail the test against 0x20.
bool validName(const std::string& s) {
  if (s.empty() || s.size() > kMaxNameBytes) return false;
  for (unsigned char ch : s)
    if (ch < 0x20 || ch == 0x7f) return false;
  return true;
}

namespace {
CoreConfig withDefaults(CoreConfig c) {
  if (!c.log) c.log = stderrLog("rooms");
  if (!c.clock) c.clock = steadyClock();
  return c;
}
}  // namespace

// limited_ copies nothing from the raw argument but takes its log and clock from cfg_, so cfg_
// must be initialised first, defaults included.
Core::Core(CoreConfig config, Outbox& out)
    : cfg_(withDefaults(std::move(config))), out_(out), limited_(cfg_.log, cfg_.clock) {}

Core::~Core() = default;

size_t Core::roomCount() const {
  size_t n = 0;
  for (const auto& [key, app] : apps_) n += app.rooms.size();
  return n;
}

// Null means the connection is already gone, which callers have to expect for events that arrive
// late.
Core::Conn* Core::conn(ConnId c) {
  auto it = conns_.find(c);
  return it == conns_.end() ? nullptr : &it->second;
}

void Core::send(ConnId to, const Message& m, bool reliable) { out_.send({to}, m, reliable); }

void Core::sendMany(const std::vector<ConnId>& to, const Message& m, bool reliable) {
  if (!to.empty()) out_.send(to, m, reliable);
}

void Core::log(LogLevel l, const std::string& text) { cfg_.log(l, text); }

void Core::note(const std::string& cause, LogLevel l, const std::string& text) { limited_.write(cause, l, text); }

// Each cause has its own window, opened by its first line: the first kBurst lines are written and
// later ones only counted. With a burst of 5, 12 lines would give 5 lines and then one summary of
// 7. Windows are reset but not erased, so a cause should be one of a few fixed texts and must not
// contain a connection id.
void RateLimitedLog::write(const std::string& cause, LogLevel level, const std::string& text) {
  const int64_t now = clock_();
  Window& w = windows_[cause];
  if (w.written > 0 && now - w.start >= kWindowMs) close(cause, w);
  // A count of 0 marks a window that is not open, either because the cause is new or because close
  // has just reset it.
  if (w.written == 0) w.start = now;
  w.level = level;
  if (w.written < kBurst) {
    ++w.written;
    if (sink_) sink_(level, text);
  } else {
    ++w.suppressed;
  }
}

void RateLimitedLog::close(const std::string& cause, Window& w) {
  if (w.suppressed > 0 && sink_)
    sink_(w.level, std::to_string(w.suppressed) + " more lines of " + cause + " in the last " +
                       std::to_string(kWindowMs / 1000) + " s not shown");
  w = Window{};
}

// Without this a cause that falls silent would keep its count of hidden lines unreported until its
// next line.
void RateLimitedLog::flush() {
  const int64_t now = clock_();
  for (auto& [cause, w] : windows_)
    if (w.written > 0 && now - w.start >= kWindowMs) close(cause, w);
}

// The connection stays open and in its present state. The log gets the whole reason, while the
// client gets at most kMaxNameBytes of it.
void Core::reject(Conn& c, Kind op, ErrorCode code, const std::string& why) {
  ++stats_.rejected;
  log(LogLevel::Info,
      "connection " + std::to_string(c.id) + ": " + kindName(op) + " refused (" + errorName(code) + "): " + why);
  send(c.id, msg::OpRejected{op, code, why.substr(0, kMaxNameBytes)});
}

// The message is sent before the close is asked for, so the client can learn the cause. The log is
// limited per cause rather than per connection, which keeps many refused clients from filling it.
void Core::refuse(Conn& c, DisconnectCause cause, const std::string& why) {
  note(std::string("refusals (") + causeName(cause) + ")", LogLevel::Warning,
       "connection " + std::to_string(c.id) + " refused (" + causeName(cause) + "): " + why);
  send(c.id, msg::Refused{cause, why.substr(0, kMaxNameBytes)});
  out_.close(c.id, cause);
}

// Actor 0 stands for nobody, so passing 0 returns every member.
std::vector<ConnId> Core::membersExcept(const Room& r, int32_t actor) const {
  std::vector<ConnId> v;
  v.reserve(r.members.size());
  for (const auto& [a, m] : r.members)
    if (a != actor) v.push_back(m.conn);
  return v;
}

Core::Room* Core::findRoom(App& app, const std::string& name) {
  for (auto& r : app.rooms)
    if (r->name == name) return r.get();
  return nullptr;
}

Core::Member* Core::member(Room& r, int32_t actor) {
  auto it = r.members.find(actor);
  return it == r.members.end() ? nullptr : &it->second;
}

// Owner 0 marks an object of the room, which the current master controls. If the master changes
// from 1 to 3, control of such objects moves to 3 without any change to the objects.
int32_t Core::controller(const Room& r, const Object& o) const { return o.info.owner != 0 ? o.info.owner : r.master; }

// ------------------------------------------------------------------ connection life cycle

void Core::connected(ConnId c) {
  ++stats_.connections;
  Conn& n = conns_[c];
  // Starts from a clean state even if the id was used before. The time set below is what tick
  // measures the hello timeout from.
  n = Conn{};
  n.id = c;
  n.since = cfg_.clock();
}

// The room, lobby and chat tables hold this id, so they are cleared before the Conn is erased. A
// connection that is still New is in none of them.
void Core::disconnected(ConnId c) {
  Conn* n = conn(c);
  if (!n) return;
  if (n->type == ConnType::Rooms) {
    if (n->room) leaveRoom(*n);
    leaveLobby(*n);
  } else if (n->type == ConnType::Chat) {
    chatLeave(*n);
  }
  conns_.erase(c);
}

void Core::malformed(ConnId c, const std::string& why) {
  ++stats_.malformed;
  Conn* n = conn(c);
  if (!n) return;
  ++n->malformed;
  note("malformed packets", LogLevel::Warning,
       "connection " + std::to_string(c) + ": dropped a malformed packet: " + why);
  // The limit itself is still tolerated: with a limit of 10, the 11th malformed packet closes the
  // connection.
  if (n->malformed > cfg_.maxMalformedPerConn) {
    note("malformed senders", LogLevel::Warning,
         "connection " + std::to_string(c) + ": too many malformed packets, closing");
    out_.close(c, DisconnectCause::ProtocolViolation);
  }
}

// Both timeouts collect ids first and close afterwards, so conns_ is not changed under the loop
// even if an Outbox reports the disconnect at once.
void Core::tick() {
  int64_t now = cfg_.clock();
  std::vector<ConnId> late;
  for (auto& [id, c] : conns_)
    if (c.type == ConnType::New && now - c.since > cfg_.helloTimeoutMs) late.push_back(id);
  for (ConnId id : late) {
    note("silent connections", LogLevel::Info, "connection " + std::to_string(id) + " never said hello, closing");
    out_.close(id, DisconnectCause::HandshakeTimeout);
  }
  std::vector<ConnId> idle;
  // An idle timeout of 0 turns this check off. unplacedSince is restarted by the hello and by
  // leaving the lobby or a room, so time spent in either does not count.
  for (auto& [id, c] : conns_)
    if (cfg_.idleTimeoutMs > 0 && c.type == ConnType::Rooms && !c.inLobby && !c.room &&
        now - c.unplacedSince > cfg_.idleTimeoutMs)
      idle.push_back(id);
  for (ConnId id : idle) {
    note("idle connections", LogLevel::Info,
         "connection " + std::to_string(id) + " stayed in neither the lobby nor a room, closing");
    out_.close(id, DisconnectCause::HandshakeTimeout);
  }
  limited_.flush();
  for (auto& [key, app] : apps_) {
    // Changes only set listDirty, and however many happen within one interval, the lobby gets a
    // single list. Clearing the flag with an empty lobby loses nothing, because enterLobby sends a
    // full list.
    if (app.listDirty && now - app.lastListAt >= cfg_.roomListIntervalMs) {
      app.listDirty = false;
      app.lastListAt = now;
      sendRoomList(app, std::vector<ConnId>(app.lobby.begin(), app.lobby.end()));
    }
  }
}

void Core::received(ConnId c, const Message& m) {
  Conn* n = conn(c);
  if (!n) return;
  Kind k = kindOf(m);
  Direction d = directionOf(k);
  // Messages that only a server sends count as malformed, whatever state the connection is in.
  if (d == Direction::FromRoomServer || d == Direction::FromChatServer) {
    malformed(c, std::string("a client sent the server message ") + kindName(k));
    return;
  }
  if (n->type == ConnType::New) {
    if (k == Kind::Hello) return onHello(*n, std::get<msg::Hello>(m));
    if (k == Kind::ChatHello) return onChatHello(*n, std::get<msg::ChatHello>(m));
    refuse(*n, DisconnectCause::ProtocolViolation, std::string("expected a hello, got ") + kindName(k));
    return;
  }
  // Each service takes only its own messages: JoinRoom on a chat connection compares false with
  // true and is dropped, and so does Publish on a room connection, true with false. A second hello
  // is dropped too, so the application key cannot change under existing memberships.
  if ((n->type == ConnType::Rooms) != (d == Direction::ToRoomServer) || k == Kind::Hello || k == Kind::ChatHello) {
    malformed(c, std::string("unexpected ") + kindName(k) + " on this connection");
    return;
  }
  // The branch is picked by the message's type at compile time, so a new message without a branch
  // here is ignored silently. A return inside the lambda leaves only the lambda.
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, msg::JoinLobby>) {
          // A member has to leave its room first. Joining the lobby twice is allowed and just
          // repeats the reply and the list.
          if (n->room) return reject(*n, k, ErrorCode::NotAllowed, "in a room");
          enterLobby(*n);
        } else if constexpr (std::is_same_v<T, msg::LeaveLobby>) {
          if (!n->inLobby) return reject(*n, k, ErrorCode::NotAllowed, "not in the lobby");
          leaveLobby(*n);
          send(n->id, msg::LeftLobby{});
        } else if constexpr (std::is_same_v<T, msg::CreateRoom>) {
          onCreate(*n, x);
        } else if constexpr (std::is_same_v<T, msg::JoinRoom>) {
          onJoin(*n, x);
        } else if constexpr (std::is_same_v<T, msg::JoinRandom>) {
          onJoinRandom(*n);
        } else if constexpr (std::is_same_v<T, msg::LeaveRoom>) {
          if (!n->room) return reject(*n, k, ErrorCode::NotAllowed, "not in a room");
          leaveRoom(*n);
          send(n->id, msg::LeftRoom{});
          // LeftRoom goes out before JoinedLobby, so the client sees the two steps in order.
          if (n->autoLobby) enterLobby(*n);
        } else if constexpr (std::is_same_v<T, msg::SetRoomFlags>) {
          onSetFlags(*n, x);
        } else if constexpr (std::is_same_v<T, msg::SetProperties>) {
          onSetProperties(*n, x);
        } else if constexpr (std::is_same_v<T, msg::SetMaster>) {
          onSetMaster(*n, x);
        } else if constexpr (std::is_same_v<T, msg::Instantiate>) {
          onInstantiate(*n, x);
        } else if constexpr (std::is_same_v<T, msg::Destroy>) {
          onDestroy(*n, x);
        } else if constexpr (std::is_same_v<T, msg::TransferOwnership>) {
          onTransfer(*n, x);
        } else if constexpr (std::is_same_v<T, msg::RequestOwnership>) {
          onRequestOwnership(*n, x);
        } else if constexpr (std::is_same_v<T, msg::Rpc>) {
          onRpc(*n, x);
        } else if constexpr (std::is_same_v<T, msg::State>) {
          onState(*n, x);
        } else if constexpr (std::is_same_v<T, msg::Subscribe>) {
          onSubscribe(*n, x);
        } else if constexpr (std::is_same_v<T, msg::Unsubscribe>) {
          onUnsubscribe(*n, x);
        } else if constexpr (std::is_same_v<T, msg::Publish>) {
          onPublish(*n, x);
        } else if constexpr (std::is_same_v<T, msg::SendPrivate>) {
          onPrivate(*n, x);
        } else if constexpr (std::is_same_v<T, msg::AddFriends>) {
          onAddFriends(*n, x);
        } else if constexpr (std::is_same_v<T, msg::RemoveFriends>) {
          onRemoveFriends(*n, x);
        }
      },
      m);
}

// ------------------------------------------------------------------ room service: lobby

void Core::onHello(Conn& c, const msg::Hello& m) {
  if (m.protocolVersion != kProtocolVersion)
    return refuse(c, DisconnectCause::ProtocolMismatch, "protocol " + std::to_string(m.protocolVersion));
  // With no configured ids, any id that is not empty is accepted; otherwise it must match one of
  // the list exactly.
  bool known = cfg_.appIds.empty() ? !m.appId.empty()
                                   : std::find(cfg_.appIds.begin(), cfg_.appIds.end(), m.appId) != cfg_.appIds.end();
  if (!known) return refuse(c, DisconnectCause::InvalidApplication, "unknown application id");
  c.type = ConnType::Rooms;
  // Only clients with the same id, version and region share rooms and a lobby. The separator keeps
  // "ab" with "c" apart from "a" with "bc".
  c.app = m.appId + '\n' + m.appVersion + '\n' + m.region;
  c.nick = m.nickName;
  c.autoLobby = m.autoJoinLobby;
  c.unplacedSince = cfg_.clock();
  send(c.id, msg::Welcome{});
  if (c.autoLobby) enterLobby(c);
}

void Core::enterLobby(Conn& c) {
  App& app = apps_[c.app];
  c.inLobby = true;
  app.lobby.insert(c.id);
  send(c.id, msg::JoinedLobby{});
  sendRoomList(app, {c.id});
}

// Does nothing outside the lobby, so joinRoom and disconnected can call it unchecked. The client
// is not told here; the LeaveLobby branch of received does that.
void Core::leaveLobby(Conn& c) {
  if (!c.inLobby) return;
  c.inLobby = false;
  c.unplacedSince = cfg_.clock();
  apps_[c.app].lobby.erase(c.id);
}

// Sends the whole list, not the differences. Hidden rooms are skipped before the size test and so
// take no entry, while closed rooms are listed with their open flag. Past kMaxRoomListEntries the
// rooms created last are left out.
void Core::sendRoomList(App& app, const std::vector<ConnId>& to) {
  if (to.empty()) return;
  msg::RoomList list;
  for (const auto& r : app.rooms) {
    if (!r->visible) continue;
    if (list.rooms.size() >= kMaxRoomListEntries) break;
    list.rooms.push_back({r->name, static_cast<uint8_t>(r->members.size()), r->maxPlayers, r->open});
  }
  sendMany(to, list);
}

// Once this returns true, c.room is not null and the handler may dereference it.
bool Core::roomRequest(Conn& c, Kind k) {
  if (c.room) return true;
  reject(c, k, ErrorCode::NotAllowed, "not in a room");
  return false;
}

// ------------------------------------------------------------------ room service: rooms

void Core::onCreate(Conn& c, const msg::CreateRoom& m) {
  // Failures are reported as JoinFailed with the operation that failed, not as the general
  // OpRejected, so reject is not used and the counter is raised here.
  auto fail = [&](ErrorCode code, const std::string& why) {
    ++stats_.rejected;
    send(c.id, msg::JoinFailed{JoinOp::Create, code, why});
  };
  if (c.room) return fail(ErrorCode::NotAllowed, "already in a room");
  App& app = apps_[c.app];
  std::string name = m.name;
  if (name.empty()) {
    // Clients may have picked such a name themselves: if "room-1" is taken, the counter moves on
    // and "room-2" is tried.
    do name = "room-" + std::to_string(++app.generatedNames);
    while (findRoom(app, name));
  }
  if (!validName(name)) return fail(ErrorCode::InvalidArgument, "bad room name");
  if (findRoom(app, name)) return fail(ErrorCode::RoomExists, "a room of that name exists");
  if (app.rooms.size() >= cfg_.maxRoomsPerApp) return fail(ErrorCode::ServerLimit, "too many rooms");
  // Merging into an empty table drops the null values, so the size test below measures what will
  // be stored.
  Properties props;
  mergeProperties(props, m.properties);
  if (encodedSize(props) > cfg_.maxRoomPropertyBytes)
    return fail(ErrorCode::InvalidArgument, "room properties too large");
  auto room = std::make_unique<Room>();
  room->app = c.app;
  room->name = name;
  // A maximum of 0 asks for the server's own limit.
  room->maxPlayers = m.maxPlayers == 0 ? static_cast<uint8_t>(kMaxPlayersPerRoom) : m.maxPlayers;
  room->open = m.open;
  room->visible = m.visible;
  room->props = std::move(props);
  // The reference is taken before the pointer is moved. It stays valid, as does Conn::room,
  // because the vector holds pointers and can grow without moving the Room.
  Room& r = *room;
  app.rooms.push_back(std::move(room));
  log(LogLevel::Debug, "room '" + name + "' created");
  joinRoom(c, r, true);
}

void Core::onJoin(Conn& c, const msg::JoinRoom& m) {
  auto fail = [&](ErrorCode code, const std::string& why) {
    ++stats_.rejected;
    send(c.id, msg::JoinFailed{JoinOp::Join, code, why});
  };
  if (c.room) return fail(ErrorCode::NotAllowed, "already in a room");
  Room* r = findRoom(apps_[c.app], m.name);
  if (!r) return fail(ErrorCode::RoomNotFound, "no room of that name");
  if (!r->open) return fail(ErrorCode::RoomClosed, "the room is closed");
  // Actor numbers are not given out again within a room, so a long-lived room can run out of them
  // and report itself full with seats still free.
  if (r->members.size() >= r->maxPlayers || r->nextActor > kMaxActorNumber)
    return fail(ErrorCode::RoomFull, "the room is full");
  joinRoom(c, *r, false);
}

void Core::onJoinRandom(Conn& c) {
  if (c.room) {
    ++stats_.rejected;
    return send(c.id, msg::JoinFailed{JoinOp::Random, ErrorCode::NotAllowed, "already in a room"});
  }
  // The first room that fits, in order of creation, is taken. The tests match onJoin's, with the
  // addition that hidden rooms are passed over.
  for (auto& r : apps_[c.app].rooms) {
    if (r->open && r->visible && r->members.size() < r->maxPlayers && r->nextActor <= kMaxActorNumber)
      return joinRoom(c, *r, false);
  }
  // Finding no room is an ordinary outcome and is not counted in stats_.rejected.
  send(c.id, msg::JoinFailed{JoinOp::Random, ErrorCode::NoMatch, "no open room with space"});
}

// The callers have checked that there is space and that c is in no room. The newcomer first gets
// Joined, then player properties, objects, their last states and the buffered calls; the others
// hear of it last.
void Core::joinRoom(Conn& c, Room& r, bool created) {
  leaveLobby(c);
  int32_t actor = r.nextActor++;
  c.room = &r;
  c.actor = actor;
  r.members[actor] = Member{c.id, actor, c.nick, {}};
  // Only the room's first member finds no master here, which makes the creator the master.
  if (r.master == 0) r.master = actor;
  apps_[c.app].listDirty = true;

  msg::Joined j;
  j.name = r.name;
  j.maxPlayers = r.maxPlayers;
  j.open = r.open;
  j.visible = r.visible;
  j.created = created;
  j.properties = r.props;
  j.yourActor = actor;
  j.masterActor = r.master;
  for (const auto& [a, m] : r.members) j.players.push_back({a, m.nick});
  send(c.id, j);
  // Joined carries only the numbers and names of the players, so their properties follow, one
  // message for each player that has some.
  for (const auto& [a, m] : r.members)
    if (a != actor && !m.props.empty()) send(c.id, msg::PropertiesChanged{a, m.props});

  // Existing objects before any call that may refer to them.
  std::vector<const Object*> objs;
  for (const auto& [id, o] : r.objects) objs.push_back(&o);
  // Sorting by seq gives the newcomer the objects in the order they were created, whatever order
  // the map holds them in.
  std::sort(objs.begin(), objs.end(), [](const Object* a, const Object* b) { return a->seq < b->seq; });
  msg::StateEvent states;
  for (const Object* o : objs) {
    send(c.id, msg::Instantiated{o->info});
    if (o->hasState) {
      states.entries.push_back(o->last);
      // A full batch is sent at once and the rest after the loop: with room for 3 entries, 7
      // states go out as 3, 3 and 1.
      if (states.entries.size() == kMaxStateEntries) {
        send(c.id, states);
        states.entries.clear();
      }
    }
  }
  if (!states.entries.empty()) send(c.id, states);
  for (const auto& b : r.buffered) send(c.id, b.event);

  sendMany(membersExcept(r, actor), msg::PlayerEntered{{actor, c.nick}});
}

void Core::leaveRoom(Conn& c) {
  Room* rp = c.room;
  if (!rp) return;
  Room& r = *rp;
  int32_t actor = c.actor;
  // The connection is detached before anything else, so it does not point at the room if the room
  // is erased below.
  c.room = nullptr;
  c.actor = 0;
  c.unplacedSince = cfg_.clock();
  r.members.erase(actor);
  App& app = apps_[r.app];
  app.listDirty = true;

  if (r.members.empty()) {
    log(LogLevel::Debug, "room '" + r.name + "' closed (empty)");
    auto it = std::find_if(app.rooms.begin(), app.rooms.end(), [&](const auto& p) { return p.get() == &r; });
    // This destroys the Room that r refers to, so nothing may use r afterwards. Nobody is left to
    // be told about its objects.
    if (it != app.rooms.end()) app.rooms.erase(it);
    return;
  }
  std::vector<ConnId> rest = membersExcept(r, 0);
  // The leaver's objects go with it; so do its buffered calls.
  std::vector<int32_t> gone;
  // The ids are collected first because destroyObject erases from the map being walked. Room
  // objects have owner 0 and stay.
  for (const auto& [id, o] : r.objects)
    if (o.info.owner == actor) gone.push_back(id);
  for (int32_t id : gone) destroyObject(r, id, rest);
  // destroyObject removed the calls made on the leaver's objects; this removes the leaver's calls
  // on all others.
  std::erase_if(r.buffered, [&](const Buffered& b) { return b.sender == actor; });

  // A new master of 0 tells the clients that the master has not changed.
  msg::PlayerLeft left{actor, 0};
  if (r.master == actor) {
    // The first entry of members takes over. The change travels inside PlayerLeft, so no
    // MasterChanged follows.
    r.master = r.members.begin()->first;
    left.newMaster = r.master;
  }
  sendMany(rest, left);
}

void Core::destroyObject(Room& r, int32_t viewId, const std::vector<ConnId>& tell) {
  r.objects.erase(viewId);
  // Calls kept for this object must go with it, or a later newcomer would be sent calls for an
  // object it was never given.
  std::erase_if(r.buffered, [&](const Buffered& b) { return b.event.viewId == viewId; });
  sendMany(tell, msg::Destroyed{viewId});
}

void Core::onSetFlags(Conn& c, const msg::SetRoomFlags& m) {
  if (!roomRequest(c, Kind::SetRoomFlags)) return;
  Room& r = *c.room;
  if (r.master != c.actor)
    return reject(c, Kind::SetRoomFlags, ErrorCode::NotMaster, "only the master may open or hide the room");
  // The set flags say which of the two values the sender meant; the other keeps its present value.
  if (m.setOpen) r.open = m.open;
  if (m.setVisible) r.visible = m.visible;
  apps_[r.app].listDirty = true;
  // The sender has applied the change already; an echo could undo a newer change of its own.
  sendMany(membersExcept(r, c.actor), msg::RoomFlags{r.open, r.visible});
}

void Core::onSetProperties(Conn& c, const msg::SetProperties& m) {
  if (!roomRequest(c, Kind::SetProperties)) return;
  Room& r = *c.room;
  Properties* table = nullptr;
  size_t limit = 0;
  std::string why;
  // Actor 0 addresses the room's table, any other number that player's. The table is looked up
  // even when the sender has no right to it, because the refusal below needs the stored values.
  if (m.actor == 0) {
    if (r.master != c.actor) why = "only the master may set room properties";
    table = &r.props;
    limit = cfg_.maxRoomPropertyBytes;
  } else {
    if (m.actor != c.actor) why = "a player may set only its own properties";
    Member* mem = member(r, m.actor);
    if (!mem) why = "no such player";
    else table = &mem->props;
    limit = cfg_.maxPlayerPropertyBytes;
  }
  Properties merged;
  if (why.empty()) {
    // The change is tried on a copy, so one that is too large leaves the stored table as it was.
    // The limits apply to the result, so a request may remove keys to make space for others.
    merged = *table;
    mergeProperties(merged, m.changes);
    if (merged.size() > kMaxPropertyKeys || encodedSize(merged) > limit) why = "property table too large";
  }
  if (!why.empty()) {
    // The error code is chosen by looking for the word "master" in the reason, so rewording a
    // reason above can change the code the client receives.
    reject(c, Kind::SetProperties,
           why.find("master") != std::string::npos ? ErrorCode::NotMaster : ErrorCode::InvalidArgument, why);
    // Put the sender's copy back in step with the server.
    if (!table) return;
    // Each key the sender tried to change gets its stored value back, or null if there was none,
    // which removes it. With score 3 stored, a refused change of score to 5 and team to 1 returns
    // score 3 and team null.
    msg::PropertiesChanged restore{m.actor, {}};
    for (const auto& [k, v] : m.changes) {
      auto it = table->find(k);
      restore.changes[k] = it != table->end() ? it->second : Value();
    }
    send(c.id, restore);
    return;
  }
  *table = std::move(merged);
  // The others receive only the changes, with nulls included so that they can remove those keys
  // from their copies.
  sendMany(membersExcept(r, c.actor), msg::PropertiesChanged{m.actor, m.changes});
}

void Core::onSetMaster(Conn& c, const msg::SetMaster& m) {
  if (!roomRequest(c, Kind::SetMaster)) return;
  Room& r = *c.room;
  if (r.master != c.actor) return reject(c, Kind::SetMaster, ErrorCode::NotMaster, "only the master may hand over");
  if (!member(r, m.actor)) return reject(c, Kind::SetMaster, ErrorCode::InvalidArgument, "no such player");
  if (m.actor == r.master) return;
  r.master = m.actor;
  // Everyone is told, the sender included, unlike the room flags. Naming the present master again
  // has returned above without a message.
  sendMany(membersExcept(r, 0), msg::MasterChanged{m.actor});
}

void Core::onInstantiate(Conn& c, const msg::Instantiate& m) {
  if (!roomRequest(c, Kind::Instantiate)) return;
  Room& r = *c.room;
  if (m.roomObject && r.master != c.actor)
    return reject(c, Kind::Instantiate, ErrorCode::NotMaster, "only the master may create room objects");
  // Each actor may use only the ids of its own block. With blocks of 1000, actor 3 would have 3001
  // to 3999: 3000 fails the remainder test and 4001 the division. This keeps two clients from
  // picking the same id without asking the server.
  if (m.viewId / kViewIdsPerActor != c.actor || m.viewId % kViewIdsPerActor == 0)
    return reject(c, Kind::Instantiate, ErrorCode::InvalidArgument, "view id outside the sender's block");
  if (r.objects.count(m.viewId)) return reject(c, Kind::Instantiate, ErrorCode::InvalidArgument, "view id in use");
  if (!validName(m.templateName)) return reject(c, Kind::Instantiate, ErrorCode::InvalidArgument, "bad template name");
  if (r.objects.size() >= cfg_.maxObjectsPerRoom)
    return reject(c, Kind::Instantiate, ErrorCode::ServerLimit, "too many objects");
  Object o;
  // A room object gets owner 0 so that it follows the master and outlives its creator's stay; the
  // creator's number is still recorded beside it.
  o.info = msg::ObjectInfo{
      m.viewId, m.roomObject ? 0 : c.actor, c.actor, m.templateName, m.position, m.rotation, m.group, m.syncTransform,
      m.data};
  // The sequence number is what joinRoom sorts by when it replays the objects.
  o.seq = r.nextSeq++;
  auto& stored = r.objects[m.viewId] = std::move(o);
  sendMany(membersExcept(r, c.actor), msg::Instantiated{stored.info});
}

void Core::onDestroy(Conn& c, const msg::Destroy& m) {
  if (!roomRequest(c, Kind::Destroy)) return;
  Room& r = *c.room;
  auto it = r.objects.find(m.viewId);
  if (it == r.objects.end()) return;  // already gone (a race with another destroy): nothing to do
  // Owner 0 matches no actor, so a room object can be destroyed only by the master.
  if (it->second.info.owner != c.actor && r.master != c.actor)
    return reject(c, Kind::Destroy, ErrorCode::NotOwner, "only the owner or the master may destroy an object");
  destroyObject(r, m.viewId, membersExcept(r, c.actor));
}

void Core::onTransfer(Conn& c, const msg::TransferOwnership& m) {
  if (!roomRequest(c, Kind::TransferOwnership)) return;
  Room& r = *c.room;
  auto it = r.objects.find(m.viewId);
  if (it == r.objects.end()) return reject(c, Kind::TransferOwnership, ErrorCode::InvalidArgument, "no such object");
  if (controller(r, it->second) != c.actor && r.master != c.actor)
    return reject(c, Kind::TransferOwnership, ErrorCode::NotOwner,
                  "only the owner or the master may hand an object over");
  if (!member(r, m.actor)) return reject(c, Kind::TransferOwnership, ErrorCode::InvalidArgument, "no such player");
  // A room object handed over becomes that player's own: it no longer follows the master and is
  // destroyed when the player leaves.
  it->second.info.owner = m.actor;
  sendMany(membersExcept(r, 0), msg::OwnerChanged{m.viewId, m.actor});
}

void Core::onRequestOwnership(Conn& c, const msg::RequestOwnership& m) {
  if (!roomRequest(c, Kind::RequestOwnership)) return;
  Room& r = *c.room;
  auto it = r.objects.find(m.viewId);
  if (it == r.objects.end()) return reject(c, Kind::RequestOwnership, ErrorCode::InvalidArgument, "no such object");
  int32_t ctl = controller(r, it->second);
  Member* owner = member(r, ctl);
  // The server does not decide on a request; it passes it to whoever controls the object, and that
  // client may answer with a transfer. A request from the controller itself is dropped without a
  // reply.
  if (!owner || ctl == c.actor) return;
  send(owner->conn, msg::OwnershipRequested{m.viewId, c.actor});
}

void Core::onRpc(Conn& c, const msg::Rpc& m) {
  if (!roomRequest(c, Kind::Rpc)) return;
  Room& r = *c.room;
  const Object* obj = nullptr;
  // Lower ids lie in no member's block, so no object is looked up and obj stays null.
  if (m.viewId >= kViewIdsPerActor) {
    auto it = r.objects.find(m.viewId);
    if (it == r.objects.end()) {
      // The object was destroyed while the call was on its way.
      log(LogLevel::Debug, "call " + m.method + " for a missing object " + std::to_string(m.viewId) + " dropped");
      return;
    }
    obj = &it->second;
  }
  ++stats_.rpcsRelayed;
  msg::RpcEvent ev{c.actor, m.viewId, m.method, m.args};
  std::vector<ConnId> to;
  // Adds one recipient, leaving out an actor that is gone and a sender that has already run the
  // call itself.
  auto one = [&](int32_t actor) {
    if (actor == c.actor && m.ranLocally) return;
    if (Member* mem = member(r, actor)) to.push_back(mem->conn);
  };
  switch (m.target) {
    case RpcTarget::All:
    // With members 1, 2 and 3, a call from 2 that it already ran goes to 1 and 3; otherwise the
    // server sends it to 2 as well.
    case RpcTarget::AllBuffered: to = membersExcept(r, m.ranLocally ? c.actor : 0); break;
    case RpcTarget::Others:
    case RpcTarget::OthersBuffered: to = membersExcept(r, c.actor); break;
    case RpcTarget::MasterClient: one(r.master); break;
    case RpcTarget::Player:
      if (!member(r, m.targetActor)) return reject(c, Kind::Rpc, ErrorCode::InvalidArgument, "no such player");
      one(m.targetActor);
      break;
    case RpcTarget::Owner:
      if (!obj || obj->info.owner == 0) to = membersExcept(r, c.actor);  // the room's: every other copy
      else one(obj->info.owner);
      break;
  }
  if (m.target == RpcTarget::AllBuffered || m.target == RpcTarget::OthersBuffered) {
    // A full buffer costs only the replay to later newcomers: the sender is told, and the call
    // still goes to the present members below.
    if (r.buffered.size() >= cfg_.maxBufferedCallsPerRoom)
      reject(c, Kind::Rpc, ErrorCode::ServerLimit, "too many buffered calls; delivered but not kept");
    else r.buffered.push_back({c.actor, ev});
  }
  stats_.rpcDeliveries += to.size();
  sendMany(to, ev);
}

void Core::onState(Conn& c, const msg::State& m) {
  if (!c.room) return;  // late packets after leaving: nothing to relay
  Room& r = *c.room;
  msg::StateEvent ev{c.actor, {}};
  for (const auto& e : m.entries) {
    auto it = r.objects.find(e.viewId);
    // Entries are dropped one by one without a reply. A client may still be sending states for an
    // object that was just destroyed or handed to someone else.
    if (it == r.objects.end() || !it->second.info.syncTransform || controller(r, it->second) != c.actor) continue;
    it->second.hasState = true;
    // The latest state is kept so that joinRoom can place the object correctly for a newcomer.
    it->second.last = e;
    ev.entries.push_back(e);
  }
  if (ev.entries.empty()) return;
  ++stats_.statesRelayed;
  // States are sent unreliably, since a later one replaces any that is lost.
  sendMany(membersExcept(r, c.actor), ev, false);
}

// ------------------------------------------------------------------ chat service

void Core::onChatHello(Conn& c, const msg::ChatHello& m) {
  if (m.protocolVersion != kProtocolVersion)
    return refuse(c, DisconnectCause::ProtocolMismatch, "protocol " + std::to_string(m.protocolVersion));
  bool known = cfg_.appIds.empty() ? !m.appId.empty()
                                   : std::find(cfg_.appIds.begin(), cfg_.appIds.end(), m.appId) != cfg_.appIds.end();
  if (!known) return refuse(c, DisconnectCause::InvalidApplication, "unknown application id");
  if (!validName(m.userId)) return refuse(c, DisconnectCause::InvalidUser, "missing or malformed user id");
  c.type = ConnType::Chat;
  // Unlike the room key this one leaves the region out, so users of different regions can chat.
  c.app = m.appId + '\n' + m.appVersion;
  c.user = m.userId;
  ChatApp& app = chatApps_[c.app];
  // A user id has one connection: a new one replaces (closes) the connections it had, so that a
  // client that reconnects is never locked out by its own stale connection.
  if (auto it = app.users.find(c.user); it != app.users.end()) {
    // A copy is walked because replaceChat erases from the stored set.
    const std::set<ConnId> old = it->second;
    for (ConnId o : old)
      if (Conn* prev = conn(o)) replaceChat(*prev);
  }
  auto& conns = app.users[c.user];
  // The set is empty for a first connection and also after a replacement, so watchers are sent
  // Online in both cases.
  bool cameOnline = conns.empty();
  conns.insert(c.id);
  send(c.id, msg::Welcome{});
  if (cameOnline) {
    auto w = app.watchers.find(c.user);
    if (w != app.watchers.end())
      sendMany(std::vector<ConnId>(w->second.begin(), w->second.end()), msg::StatusUpdate{c.user, ChatStatus::Online});
  }
}

void Core::replaceChat(Conn& c) {
  log(LogLevel::Info, "connection " + std::to_string(c.id) + ": chat user \"" + c.user +
                          "\" connected again; this connection is replaced");
  ChatApp& app = chatApps_[c.app];
  // Its channels and presence list go; the user stays online through the new connection.
  if (auto u = app.users.find(c.user); u != app.users.end()) u->second.erase(c.id);
  // With the user cleared, chatLeave still removes the channels and watched friends but finds no
  // user entry, so it does not announce the user as offline.
  c.user.clear();
  chatLeave(c);
  // As New, the connection is not passed to chatLeave a second time when disconnected is called
  // for it.
  c.type = ConnType::New;
  send(c.id, msg::Refused{DisconnectCause::Replaced, "the same user connected again"});
  out_.close(c.id, DisconnectCause::Replaced);
}

// Each channel and friend of a connection is mirrored in the application's channels and watchers,
// and the connection's own sets show which entries to clean. Entries left empty are erased so that
// the maps do not keep growing.
void Core::chatLeave(Conn& c) {
  ChatApp& app = chatApps_[c.app];
  for (const auto& ch : c.channels) {
    auto it = app.channels.find(ch);
    if (it == app.channels.end()) continue;
    it->second.erase(c.id);
    if (it->second.empty()) app.channels.erase(it);
  }
  for (const auto& f : c.friends) {
    auto it = app.watchers.find(f);
    if (it == app.watchers.end()) continue;
    it->second.erase(c.id);
    if (it->second.empty()) app.watchers.erase(it);
  }
  auto u = app.users.find(c.user);
  if (u == app.users.end()) return;
  u->second.erase(c.id);
  // Watchers hear Offline only when the user's last connection has gone.
  if (!u->second.empty()) return;
  app.users.erase(u);
  auto w = app.watchers.find(c.user);
  if (w != app.watchers.end())
    sendMany(std::vector<ConnId>(w->second.begin(), w->second.end()), msg::StatusUpdate{c.user, ChatStatus::Offline});
}

void Core::onSubscribe(Conn& c, const msg::Subscribe& m) {
  ChatApp& app = chatApps_[c.app];
  msg::Subscribed res;
  for (const auto& ch : m.channels) {
    // A channel already subscribed succeeds even at the limit. With a limit of 2 and a and b
    // subscribed, asking for b and c gives true for b and false for c.
    bool ok = validName(ch) && (c.channels.count(ch) || c.channels.size() < cfg_.maxChannelsPerUser);
    if (ok) {
      c.channels.insert(ch);
      app.channels[ch].insert(c.id);
    }
    res.results.push_back({ch, ok});
  }
  send(c.id, res);
}

void Core::onUnsubscribe(Conn& c, const msg::Unsubscribe& m) {
  ChatApp& app = chatApps_[c.app];
  msg::Unsubscribed res;
  for (const auto& ch : m.channels) {
    // Channels that were not subscribed are left out of the reply.
    if (!c.channels.erase(ch)) continue;
    auto it = app.channels.find(ch);
    if (it != app.channels.end()) {
      it->second.erase(c.id);
      if (it->second.empty()) app.channels.erase(it);
    }
    res.channels.push_back(ch);
  }
  send(c.id, res);
}

void Core::onPublish(Conn& c, const msg::Publish& m) {
  if (!c.channels.count(m.channel))
    return reject(c, Kind::Publish, ErrorCode::NotAllowed, "publish to a channel not subscribed");
  ChatApp& app = chatApps_[c.app];
  // A subscription has put the sender in this set, so the lookup creates no entry, and the sender
  // gets its own message back.
  const auto& subs = app.channels[m.channel];
  ++stats_.chatMessages;
  sendMany(std::vector<ConnId>(subs.begin(), subs.end()), msg::ChannelMessage{m.channel, c.user, m.message});
}

void Core::onPrivate(Conn& c, const msg::SendPrivate& m) {
  if (!validName(m.target)) return reject(c, Kind::SendPrivate, ErrorCode::InvalidArgument, "bad user id");
  ChatApp& app = chatApps_[c.app];
  // The sender's own connection gets a copy as well, and the set keeps a message to oneself from
  // arriving twice. If the target is offline the message is neither kept nor reported as
  // undelivered.
  std::set<ConnId> to;
  if (auto it = app.users.find(m.target); it != app.users.end()) to.insert(it->second.begin(), it->second.end());
  if (auto it = app.users.find(c.user); it != app.users.end()) to.insert(it->second.begin(), it->second.end());
  ++stats_.chatMessages;
  sendMany(std::vector<ConnId>(to.begin(), to.end()), msg::PrivateMessage{c.user, m.target, m.message});
}

void Core::onAddFriends(Conn& c, const msg::AddFriends& m) {
  ChatApp& app = chatApps_[c.app];
  for (const auto& f : m.users) {
    if (!validName(f)) continue;
    // Adding a friend again takes no place in the list but still sends the present status. The
    // name need not belong to a connected user; the watcher entry waits for it to appear.
    if (!c.friends.count(f)) {
      if (c.friends.size() >= cfg_.maxFriendsPerUser) {
        reject(c, Kind::AddFriends, ErrorCode::ServerLimit, "friend list full");
        // One rejection covers the rest of the list, while the friends added before it are kept.
        break;
      }
      c.friends.insert(f);
      app.watchers[f].insert(c.id);
    }
    bool online = app.users.count(f) > 0;
    send(c.id, msg::StatusUpdate{f, online ? ChatStatus::Online : ChatStatus::Offline});
  }
}

void Core::onRemoveFriends(Conn& c, const msg::RemoveFriends& m) {
  ChatApp& app = chatApps_[c.app];
  for (const auto& f : m.users) {
    // Both sides of the link are removed, the friend set and the watcher entry, and no reply is
    // sent.
    if (!c.friends.erase(f)) continue;
    auto it = app.watchers.find(f);
    if (it == app.watchers.end()) continue;
    it->second.erase(c.id);
    if (it->second.empty()) app.watchers.erase(it);
  }
}

}  // namespace rt::server
