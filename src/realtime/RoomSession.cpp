/*
 * Runs the room client as a state machine that moves on inside service(). Each call polls the
 * link, passes every inbound item to handle() and, for messages, on to handleMessage(), which
 * updates the cached room, players and objects before it tells the listeners or the object
 * handler. Requests go the other way: a method checks state_, sends through sendRequest() and then
 * either applies the change at once or waits for the server's answer in a later service().
 * Listener callbacks may call back into the session, so state is settled before notify(), and
 * generation_ lets service() see that its connection has gone.
 */
#include "realtime/RoomSession.h"

#include <algorithm>

#include "realtime/Link.h"

namespace rt {

using namespace rt::limits;

const char* stateName(ClientState s) {
  switch (s) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Connecting: return "Connecting";
    case ClientState::Connected: return "Connected";
    case ClientState::InLobby: return "InLobby";
    case ClientState::Joining: return "Joining";
    case ClientState::InRoom: return "InRoom";
    case ClientState::Leaving: return "Leaving";
  }
  // Reached by a value that matches no case, such as an integer cast to the enum.
  return "Unknown";
}

RoomSession::RoomSession() : RoomSession(Options{}) {}

RoomSession::RoomSession(Options o) : opt_(std::move(o)) {
  if (!opt_.clock) opt_.clock = steadyClock();
  if (!opt_.log) opt_.log = stderrLog("rooms-client");
}

// Closes the link without clearRoom() or notify(), so no listener or object handler is called
// during destruction.
RoomSession::~RoomSession() {
  if (link_) link_->close(DisconnectCause::ClientRequest);
}

// Null and repeated pointers are ignored, so a listener added twice still hears each event once.
// The session does not own listeners.
void RoomSession::addListener(RoomListener* l) {
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void RoomSession::removeListener(RoomListener* l) { std::erase(listeners_, l); }

// Calls f on every listener; listeners added or removed by a callback are respected.
template <class F>
void RoomSession::notify(F&& f) {
  // A callback may change listeners_, which would invalidate iterators into it, so the loop walks
  // a copy. The lookup then skips entries that are gone: with A and B registered, if A removes B,
  // B is not called. One added during the loop first hears the next event.
  auto snapshot = listeners_;
  for (RoomListener* l : snapshot)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

// ------------------------------------------------------------------ connection

bool RoomSession::connect(const ConnectSettings& s) {
  // True means only that an attempt has begun. The outcome comes from later service() calls, as
  // onConnectedToMaster, onJoinedLobby or onConnectFailed.
  if (link_ || offline_) {
    log(LogLevel::Warning, "connect: already connected");
    return false;
  }
  settings_ = s;
  detail::EnetLinkOptions lo;
  lo.host = s.host;
  lo.port = s.port;
  lo.timeoutMs = s.timeoutMs;
  lo.connectTimeoutMs = s.connectTimeoutMs;
  lo.clock = opt_.clock;
  lo.log = opt_.log;
  ++generation_;
  link_ = detail::makeEnetLink(lo);
  welcomed_ = false;
  // A refusal kept from an earlier connection would otherwise replace the real cause in
  // linkDown().
  refusedCause_ = DisconnectCause::None;
  state_ = ClientState::Connecting;
  return true;
}

bool RoomSession::setOfflineMode(bool on) {
  // Asking for the mode already in force succeeds and changes nothing, so a running local room
  // survives it.
  if (on == offline_) return true;
  if (on) {
    if (link_) {
      log(LogLevel::Warning, "offline mode cannot start while connected");
      return false;
    }
    offline_ = true;
    // Any earlier connection settings are replaced. With autoJoinLobby off, the Welcome branch
    // reports onConnectedToMaster, and joinLobby() is refused offline.
    settings_ = ConnectSettings{};
    settings_.appId = "offline";
    settings_.autoJoinLobby = false;
    ++generation_;
    // The offline link goes through the same Connected and Welcome steps as a real one, so the
    // session becomes usable only after service() has run.
    link_ = detail::makeOfflineLink(opt_.clock, opt_.log);
    welcomed_ = false;
    state_ = ClientState::Connecting;
    return true;
  }
  // Leaving offline mode: the local room ends (onLeftRoom), no disconnect notification.
  bool wasInRoom = state_ == ClientState::InRoom;
  clearRoom(true);
  if (link_) link_->close(DisconnectCause::ClientRequest);
  link_.reset();
  ++generation_;
  offline_ = false;
  welcomed_ = false;
  state_ = ClientState::Disconnected;
  // Told last, when link_ is empty and offline_ is false, so a callback can call connect()
  // straight away.
  if (wasInRoom) notify([](RoomListener& l) { l.onLeftRoom(); });
  return true;
}

void RoomSession::disconnect() {
  if (!link_) return;
  // Read before welcomed_ is cleared, because it picks the callback below. Calling disconnect()
  // while still Connecting gives onConnectFailed(ClientRequest); after Welcome it gives
  // onDisconnected(ClientRequest). A room that was open gets its onNetDestroy calls but no
  // onLeftRoom.
  bool wasWelcomed = welcomed_;
  clearRoom(true);
  link_->close(DisconnectCause::ClientRequest);
  link_.reset();
  ++generation_;
  offline_ = false;
  welcomed_ = false;
  state_ = ClientState::Disconnected;
  roomList_.clear();
  if (wasWelcomed) notify([](RoomListener& l) { l.onDisconnected(DisconnectCause::ClientRequest); });
  else notify([](RoomListener& l) { l.onConnectFailed(DisconnectCause::ClientRequest); });
}

// A link exists from connect() on, but requests are accepted only after the server's Welcome, so
// both are tested.
bool RoomSession::isConnected() const { return link_ && welcomed_; }

int RoomSession::pingMs() const { return link_ ? link_->pingMs() : 0; }

// The clamp rules out a division by zero and an interval of 0 ms. A rate of 20 gives 50 ms, 30
// gives 33 ms by integer division, and 0 or less counts as 1 and gives 1000 ms.
void RoomSession::setSendRate(int perSecond) { sendIntervalMs_ = 1000 / std::clamp(perSecond, 1, 1000); }

void RoomSession::setSerializationRate(int perSecond) { serializeIntervalMs_ = 1000 / std::clamp(perSecond, 1, 1000); }

// Nothing is dropped when the pause starts. The time away is measured on return, when the decision
// is made.
void RoomSession::applicationPaused(bool paused) {
  int64_t now = opt_.clock();
  if (paused) {
    pausedAt_ = now;
    return;
  }
  // A resume without a recorded pause is ignored; -1 marks that no pause is running.
  if (pausedAt_ < 0) return;
  int64_t away = now - pausedAt_;
  pausedAt_ = -1;
  // Exactly backgroundTimeoutMs away still keeps the connection. The offline link has no server to
  // time out, so it is kept however long the pause was.
  if (link_ && !offline_ && away > settings_.backgroundTimeoutMs) {
    log(LogLevel::Info, "paused for " + std::to_string(away) + " ms, dropping the connection");
    clearRoom(true);
    link_->close(DisconnectCause::BackgroundTimeout);
    link_.reset();
    ++generation_;
    bool wasWelcomed = welcomed_;
    welcomed_ = false;
    state_ = ClientState::Disconnected;
    if (wasWelcomed) notify([](RoomListener& l) { l.onDisconnected(DisconnectCause::BackgroundTimeout); });
  }
}

RoomClientStats RoomSession::stats() const {
  RoomClientStats s;
  // Counted by the session itself and carried across reconnects, while the other figures are read
  // from the current link.
  s.rejected = rejected_;
  if (link_) {
    s.malformed = link_->stats().malformed;
    s.packetsIn = link_->stats().packetsIn;
    s.packetsOut = link_->stats().packetsOut;
  }
  return s;
}

void RoomSession::service() {
  if (!link_) return;
  // A callback may disconnect() and connect() again, leaving link_ set but pointing at another
  // connection. If this starts at 3, those two calls take generation_ to 5, and the rest of the
  // old batch is discarded below instead of being applied to the new connection.
  uint64_t gen = generation_;
  // Offline, answers to what the callbacks ask arrive at once; take a few rounds of them.
  for (int round = 0; round < (offline_ ? 8 : 1); ++round) {
    std::vector<detail::Inbound> in;
    link_->poll(in);
    if (in.empty()) break;
    for (auto& i : in) {
      handle(i);
      if (gen != generation_ || !link_) return;  // a callback replaced or dropped the connection
    }
  }
  int64_t now = opt_.clock();
  if (state_ == ClientState::InRoom && !offline_ && now >= nextSerializeAt_) {
    // The next deadline counts from now, not from the missed one, so a late call causes no burst:
    // with 100 ms due at 1000 but called at 1350, the next is 1450. The send timer below works the
    // same way.
    nextSerializeAt_ = now + serializeIntervalMs_;
    sendState(now);
  }
  // Comes after sendState(), so transforms serialised in this call are handed over before a flush
  // that is due in it.
  if (now >= nextSendAt_) {
    nextSendAt_ = now + sendIntervalMs_;
    link_->flush();
  }
  // Objects driven by other clients are sampled on every call, not at the serialisation rate,
  // which keeps motion smooth between updates. Objects that are ours are left as the game set
  // them.
  if (state_ == ClientState::InRoom) {
    for (auto& [id, o] : objects_)
      if (o->info_.syncTransform && !o->mine_) o->interp_.sample(now, o->position_, o->rotation_);
  }
}

void RoomSession::sendState(int64_t now) {
  msg::State st;
  for (auto& [id, o] : objects_) {
    NetObject& n = *o;
    if (!n.mine_ || !n.info_.syncTransform) continue;
    bool moved = !(n.position_ == n.sentPosition_) || !(n.rotation_ == n.sentRotation_);
    // An object at rest is repeated once a second, because these messages are sent unreliably and
    // the last one may be lost. Last sent at 5000, it is skipped at 5900 and sent at 6000. A
    // negative sentAt_ skips this test and sends at once.
    if (!moved && n.sentAt_ >= 0 && now - n.sentAt_ < 1000) continue;
    n.sentPosition_ = n.position_;
    n.sentRotation_ = n.rotation_;
    n.sentAt_ = now;
    st.entries.push_back({n.info_.viewId, now, n.position_, n.rotation_});
    // A full message goes out straight away and the same buffer is reused. With N as the limit,
    // 2N+1 due objects make two full messages and a last one with a single entry.
    if (st.entries.size() == kMaxStateEntries) {
      link_->send(st, false);
      st.entries.clear();
    }
  }
  if (!st.entries.empty()) link_->send(st, false);
}

void RoomSession::handle(detail::Inbound& in) {
  using T = detail::Inbound::Type;
  switch (in.type) {
    // Only the transport is up at this point. The session stays in Connecting until Welcome
    // answers this Hello, which goes directly to the link because sendRequest() refuses to send
    // before Welcome.
    case T::Connected: {
      msg::Hello h;
      h.appId = settings_.appId;
      h.appVersion = settings_.appVersion;
      h.region = settings_.region;
      h.nickName = settings_.nickName;
      h.autoJoinLobby = settings_.autoJoinLobby;
      // linkDown() resets link_, so this path must return before the flush.
      if (!link_->send(h)) {
        linkDown(DisconnectCause::CannotConnect);
        return;
      }
      // Sends the greeting now instead of waiting for the send timer in service().
      link_->flush();
      return;
    }
    case T::Disconnected: linkDown(in.cause); return;
    case T::Message: handleMessage(*in.message); return;
  }
}

void RoomSession::linkDown(DisconnectCause cause) {
  bool wasWelcomed = welcomed_;
  // The server's Refused message arrives before the drop and says why it happened, so its cause
  // wins over the one the transport reports.
  if (refusedCause_ != DisconnectCause::None) cause = refusedCause_;
  clearRoom(true);
  // The link is gone and the state is Disconnected before listeners run, so they may reconnect
  // from the callback. service() then stops, as generation_ has changed.
  link_.reset();
  ++generation_;
  offline_ = false;
  welcomed_ = false;
  state_ = ClientState::Disconnected;
  roomList_.clear();
  log(LogLevel::Info, std::string(wasWelcomed ? "disconnected: " : "could not connect: ") + causeName(cause));
  if (wasWelcomed) notify([&](RoomListener& l) { l.onDisconnected(cause); });
  else notify([&](RoomListener& l) { l.onConnectFailed(cause); });
}

// Ends the local copy of a room; callers set state_ and notify listeners themselves. NetObject
// pointers handed out earlier are dead once this returns.
void RoomSession::clearRoom(bool notifyObjects) {
  // Moving the map out first means object() and objects() find nothing during onNetDestroy, and a
  // callback cannot disturb this loop. The objects themselves live until the function returns,
  // while players and room data are still readable in the callbacks.
  auto objs = std::move(objects_);
  // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
  objects_.clear();
  if (notifyObjects && handler_)
    for (auto& [id, o] : objs) handler_->onNetDestroy(*o);
  players_.clear();
  room_ = RoomState{};
  localActor_ = 0;
  master_ = 0;
  nextViewIndex_ = 1;
}

// The result points into players_ and is valid only until that vector changes. Code that notifies
// listeners therefore passes them a copy of the player.
Player* RoomSession::mutablePlayer(int actor) {
  for (auto& p : players_)
    if (p.actorNumber == actor) return &p;
  return nullptr;
}

const Player* RoomSession::player(int actor) const {
  for (const auto& p : players_)
    if (p.actorNumber == actor) return &p;
  return nullptr;
}

// Must run after each change of owner or master. Owner 0 marks a room object, which the master
// drives: if we are actor 2 and the master changes from 1 to 2, objects with owner 0 become ours,
// while those of actor 3 do not.
void RoomSession::recomputeMine() {
  for (auto& [id, o] : objects_) {
    bool mine = o->info_.owner == localActor_ || (o->info_.owner == 0 && master_ == localActor_);
    if (mine && !o->mine_) {
      o->sentAt_ = -1;  // send our transform at the next serialisation
    } else if (!mine && o->mine_) {
      // Restarts interpolation from where we left the object, so samples from before we controlled
      // it are not played back.
      o->interp_.reset(o->position_, o->rotation_);
    }
    o->mine_ = mine;
  }
}

void RoomSession::handleMessage(const Message& m) {
  std::visit(
      [&](const auto& x) {
        using M = std::decay_t<decltype(x)>;
        // Lists the messages that are accepted outside a room. Every other type counts as a room
        // event, so a new connection or lobby message must be added here or it will be dropped
        // unless we are InRoom.
        bool roomEvent = !std::is_same_v<M, msg::Welcome> && !std::is_same_v<M, msg::Refused> &&
                         !std::is_same_v<M, msg::JoinedLobby> && !std::is_same_v<M, msg::LeftLobby> &&
                         !std::is_same_v<M, msg::RoomList> && !std::is_same_v<M, msg::Joined> &&
                         !std::is_same_v<M, msg::JoinFailed> && !std::is_same_v<M, msg::LeftRoom> &&
                         !std::is_same_v<M, msg::OpRejected>;
        // Events of a room we are leaving (or have not entered) are stale.
        if (roomEvent && state_ != ClientState::InRoom) return;

        if constexpr (std::is_same_v<M, msg::Welcome>) {
          welcomed_ = true;
          state_ = ClientState::Connected;
          // With autoJoinLobby set, nothing is reported yet; the first callback is then
          // onJoinedLobby, when JoinedLobby arrives.
          if (!settings_.autoJoinLobby) notify([](RoomListener& l) { l.onConnectedToMaster(); });
        } else if constexpr (std::is_same_v<M, msg::Refused>) {
          // Only remembered here. Listeners learn of it when the link drops and linkDown() picks
          // up this cause.
          refusedCause_ = x.cause;
          log(LogLevel::Warning, std::string("refused by the server: ") + causeName(x.cause) + " " + x.message);
        } else if constexpr (std::is_same_v<M, msg::JoinedLobby>) {
          // With an automatic lobby join, a room request may go out before this message arrives.
          // createRoom() from Connected, then JoinedLobby, then JoinFailed must end in InLobby,
          // not in Connected.
          if (state_ == ClientState::Joining) stateBeforeJoin_ = ClientState::InLobby;  // back there on failure
          if (state_ == ClientState::InRoom || state_ == ClientState::Joining) return;
          state_ = ClientState::InLobby;
          notify([](RoomListener& l) { l.onJoinedLobby(); });
        } else if constexpr (std::is_same_v<M, msg::LeftLobby>) {
          if (state_ == ClientState::InLobby) state_ = ClientState::Connected;
          notify([](RoomListener& l) { l.onLeftLobby(); });
        } else if constexpr (std::is_same_v<M, msg::RoomList>) {
          roomList_.clear();
          for (const auto& r : x.rooms) roomList_.push_back({r.name, r.playerCount, r.maxPlayers, r.open});
          // The list is replaced as a whole and stored in any state, but listeners hear of it only
          // while in the lobby.
          if (state_ == ClientState::InLobby) notify([&](RoomListener& l) { l.onRoomListUpdate(roomList_); });
        } else if constexpr (std::is_same_v<M, msg::Joined>) {
          // Unless a leave was already under way, state_ is not Leaving, so the LeftRoom that
          // answers this request is ignored further down.
          if (state_ != ClientState::Joining) {
            log(LogLevel::Warning, "joined a room without asking; leaving it");
            sendRequest(msg::LeaveRoom{});
            return;
          }
          // Objects of a previous room were already reported when it was left, so this only resets
          // the data.
          clearRoom(false);
          state_ = ClientState::InRoom;
          room_.name = x.name;
          room_.maxPlayers = x.maxPlayers;
          room_.open = x.open;
          room_.visible = x.visible;
          room_.properties = x.properties;
          localActor_ = x.yourActor;
          master_ = x.masterActor;
          // Joined carries just numbers and nicknames, so player properties start empty and are
          // filled by PropertiesChanged.
          for (const auto& p : x.players) players_.push_back({p.actor, p.nickName, {}, p.actor == x.yourActor});
          // The ascending order is required by the binary search in the PlayerEntered branch.
          std::sort(players_.begin(), players_.end(),
                    [](const Player& a, const Player& b) { return a.actorNumber < b.actorNumber; });
          room_.playerCount = static_cast<int>(players_.size());
          // Makes the next service() serialise at once instead of waiting out an old deadline.
          nextSerializeAt_ = 0;
          // Callbacks come after all room fields are set, and the creator hears onCreatedRoom
          // before onJoinedRoom.
          if (x.created) notify([](RoomListener& l) { l.onCreatedRoom(); });
          notify([](RoomListener& l) { l.onJoinedRoom(); });
        } else if constexpr (std::is_same_v<M, msg::JoinFailed>) {
          // Restored before the callback, so a listener can call createRoom() directly from
          // onJoinRandomFailed.
          if (state_ == ClientState::Joining) state_ = stateBeforeJoin_;
          switch (x.op) {
            case JoinOp::Create: notify([&](RoomListener& l) { l.onCreateRoomFailed(x.code, x.message); }); break;
            case JoinOp::Join: notify([&](RoomListener& l) { l.onJoinRoomFailed(x.code, x.message); }); break;
            case JoinOp::Random: notify([&](RoomListener& l) { l.onJoinRandomFailed(x.code, x.message); }); break;
          }
        } else if constexpr (std::is_same_v<M, msg::LeftRoom>) {
          // leaveRoom() has already cleared the room and set Leaving; a LeftRoom in any other
          // state answers nothing we are waiting for.
          if (state_ != ClientState::Leaving) return;
          state_ = ClientState::Connected;
          notify([](RoomListener& l) { l.onLeftRoom(); });
          // The state is tested again because onLeftRoom may already have started a new join. In
          // that case it is Joining, and reporting onConnectedToMaster would mislead the
          // listeners.
          if (!settings_.autoJoinLobby && state_ == ClientState::Connected)
            notify([](RoomListener& l) { l.onConnectedToMaster(); });
        } else if constexpr (std::is_same_v<M, msg::OpRejected>) {
          ++rejected_;
          log(LogLevel::Info,
              std::string("server refused ") + kindName(x.op) + ": " + errorName(x.code) + " " + x.message);
          notify([&](RoomListener& l) { l.onOperationRejected(x.op, x.code, x.message); });
        } else if constexpr (std::is_same_v<M, msg::PlayerEntered>) {
          // A repeated entry is ignored, which keeps actor numbers unique in players_.
          if (player(x.player.actor)) return;
          Player p{x.player.actor, x.player.nickName, {}, false};
          // Inserts at the sorted place: with actors 1, 3 and 7 present, actor 5 goes in before 7.
          auto at = std::lower_bound(players_.begin(), players_.end(), p.actorNumber,
                                     [](const Player& a, int n) { return a.actorNumber < n; });
          players_.insert(at, p);
          room_.playerCount = static_cast<int>(players_.size());
          notify([&](RoomListener& l) { l.onPlayerEntered(p); });
        } else if constexpr (std::is_same_v<M, msg::PlayerLeft>) {
          auto it =
              std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.actorNumber == x.actor; });
          if (it == players_.end()) return;
          // Copied before the erase, since the iterator is invalid afterwards and listeners still
          // need the player's data.
          Player gone = *it;
          players_.erase(it);
          room_.playerCount = static_cast<int>(players_.size());
          // 0 means the master did not change. Otherwise ownership is settled before onPlayerLeft,
          // so a client that has just become master already sees room objects as its own.
          if (x.newMaster != 0) {
            master_ = x.newMaster;
            recomputeMine();
          }
          notify([&](RoomListener& l) { l.onPlayerLeft(gone); });
          // onPlayerLeft may have left the room or dropped the connection, so the state is checked
          // once more.
          if (x.newMaster != 0 && state_ == ClientState::InRoom) {
            if (const Player* nm = player(x.newMaster)) {
              Player copy = *nm;
              notify([&](RoomListener& l) { l.onMasterClientSwitched(copy); });
            }
          }
        } else if constexpr (std::is_same_v<M, msg::MasterChanged>) {
          // A repeat of the known master is dropped, so one change gives one
          // onMasterClientSwitched.
          if (x.actor == master_) return;
          master_ = x.actor;
          recomputeMine();
          if (const Player* nm = player(x.actor)) {
            Player copy = *nm;
            notify([&](RoomListener& l) { l.onMasterClientSwitched(copy); });
          }
        } else if constexpr (std::is_same_v<M, msg::RoomFlags>) {
          room_.open = x.open;
          room_.visible = x.visible;
        } else if constexpr (std::is_same_v<M, msg::PropertiesChanged>) {
          // Actor 0 stands for the room itself, as in setRoomProperties(). Changes for a player
          // who is not in the list are dropped.
          if (x.actor == 0) {
            mergeProperties(room_.properties, x.changes);
            notify([&](RoomListener& l) { l.onRoomPropertiesChanged(x.changes); });
          } else if (Player* p = mutablePlayer(x.actor)) {
            mergeProperties(p->properties, x.changes);
            Player copy = *p;
            notify([&](RoomListener& l) { l.onPlayerPropertiesChanged(copy, x.changes); });
          }
        } else if constexpr (std::is_same_v<M, msg::Instantiated>) {
          // A view id that is already present, for instance one of our own from instantiate(), is
          // not created again.
          if (objects_.count(x.object.viewId)) return;
          auto o = std::make_unique<NetObject>();
          o->info_ = x.object;
          o->position_ = x.object.position;
          o->rotation_ = x.object.rotation;
          o->interp_.setDelay(opt_.interpolationDelayMs);
          // The interpolator starts at the spawn pose, because service() samples it from its next
          // pass on.
          o->interp_.reset(o->position_, o->rotation_);
          o->mine_ = o->info_.owner == localActor_ || (o->info_.owner == 0 && master_ == localActor_);
          NetObject& ref = *o;
          // Stored before the handler runs, so object() already finds it inside onNetInstantiate.
          objects_[x.object.viewId] = std::move(o);
          if (handler_) handler_->onNetInstantiate(ref);
        } else if constexpr (std::is_same_v<M, msg::Destroyed>) {
          auto it = objects_.find(x.viewId);
          if (it == objects_.end()) return;
          // Taken out of the map first: during onNetDestroy the object is alive, but object() no
          // longer returns it. It is freed when this branch ends.
          auto o = std::move(it->second);
          objects_.erase(it);
          if (handler_) handler_->onNetDestroy(*o);
        } else if constexpr (std::is_same_v<M, msg::OwnerChanged>) {
          NetObject* o = object(x.viewId);
          if (!o) return;
          int before = o->info_.owner;
          // transferOwnership() sets the owner without waiting, so a confirmation that names the
          // same owner causes no second callback.
          if (before == x.owner) return;
          o->info_.owner = x.owner;
          recomputeMine();
          notify([&](RoomListener& l) { l.onOwnershipChanged(*o, before); });
        } else if constexpr (std::is_same_v<M, msg::OwnershipRequested>) {
          NetObject* o = object(x.viewId);
          const Player* p = player(x.requester);
          if (!o || !p) return;
          Player copy = *p;
          // Nothing changes hands here. A listener grants the request by calling
          // transferOwnership().
          notify([&](RoomListener& l) { l.onOwnershipRequested(*o, copy); });
        } else if constexpr (std::is_same_v<M, msg::RpcEvent>) {
          NetObject* o = object(x.viewId);
          // instantiate() numbers objects from actor * kViewIdsPerActor + 1, so smaller ids are
          // never its own. Calls to those are delivered with a null object, while a larger id
          // without an object is dropped.
          if (!o && x.viewId >= kViewIdsPerActor) {
            log(LogLevel::Debug, "call " + x.method + " for an object this copy does not have: dropped");
            return;
          }
          deliverRpc(o, RpcCall{x.viewId, x.method, x.args, x.sender});
        } else if constexpr (std::is_same_v<M, msg::StateEvent>) {
          int64_t now = opt_.clock();
          for (const auto& e : x.entries) {
            NetObject* o = object(e.viewId);
            // For our own objects the local transform is the source, so incoming state must not
            // move them.
            if (!o || o->mine_ || !o->info_.syncTransform) continue;
            // Sender 0 places the object at once and restarts its interpolation, so it jumps
            // instead of gliding. Updates from a player are buffered with both the sender's time
            // and the local arrival time.
            if (x.sender == 0) {
              o->interp_.reset(e.position, e.rotation);
              o->position_ = e.position;
              o->rotation_ = e.rotation;
            } else {
              o->interp_.push(e.time, now, e.position, e.rotation);
            }
          }
        } else {
          // Reached only while InRoom, as the room event test above has already dropped these
          // types in other states.
          ++rejected_;
          log(LogLevel::Warning, std::string("unexpected ") + kindName(M::kKind) + " from the server");
        }
      },
      m);
}

// obj is null for a view id below kViewIdsPerActor that has no object, so the handler must allow
// for that.
void RoomSession::deliverRpc(NetObject* obj, RpcCall call) {
  if (handler_) handler_->onRpc(obj, call);
}

// True means the link took the message, not that the server agreed. A refusal comes back later as
// JoinFailed or OpRejected.
bool RoomSession::sendRequest(const Message& m, bool reliable) {
  if (!link_ || !welcomed_) {
    log(LogLevel::Warning, std::string(kindName(kindOf(m))) + ": not connected");
    return false;
  }
  return link_->send(m, reliable);
}

// ------------------------------------------------------------------ lobby and matchmaking

bool RoomSession::joinLobby() {
  // state_ stays Connected until JoinedLobby arrives.
  if (state_ != ClientState::Connected || offline_) return false;
  return sendRequest(msg::JoinLobby{});
}

bool RoomSession::leaveLobby() {
  if (state_ != ClientState::InLobby) return false;
  return sendRequest(msg::LeaveLobby{});
}

bool RoomSession::createRoom(const std::string& name, const RoomOptions& o) {
  if (state_ != ClientState::Connected && state_ != ClientState::InLobby) {
    log(LogLevel::Warning, std::string("createRoom: not possible while ") + stateName(state_));
    return false;
  }
  msg::CreateRoom m;
  m.name = name;
  // The range is limited before the value is narrowed to 8 bits. A plain cast would turn 300 into
  // 44; here it becomes kMaxPlayersPerRoom, and a negative value becomes 0.
  m.maxPlayers = static_cast<uint8_t>(std::clamp(o.maxPlayers, 0, static_cast<int>(kMaxPlayersPerRoom)));
  m.open = o.open;
  m.visible = o.visible;
  m.properties = o.properties;
  // The state changes only after the send has worked, so a failed call leaves the session as it
  // was. The answer is read in service(), when Joining is already set.
  if (!sendRequest(m)) return false;
  stateBeforeJoin_ = state_;
  state_ = ClientState::Joining;
  return true;
}

bool RoomSession::joinRoom(const std::string& name) {
  // Offline there is no server holding rooms to join, so the named room is created locally.
  if (offline_) return createRoom(name, {});
  if (state_ != ClientState::Connected && state_ != ClientState::InLobby) {
    log(LogLevel::Warning, std::string("joinRoom: not possible while ") + stateName(state_));
    return false;
  }
  if (!sendRequest(msg::JoinRoom{name})) return false;
  stateBeforeJoin_ = state_;
  state_ = ClientState::Joining;
  return true;
}

bool RoomSession::joinRandomRoom() {
  if (offline_) return createRoom("offline room", {});
  if (state_ != ClientState::Connected && state_ != ClientState::InLobby) {
    log(LogLevel::Warning, std::string("joinRandomRoom: not possible while ") + stateName(state_));
    return false;
  }
  if (!sendRequest(msg::JoinRandom{})) return false;
  stateBeforeJoin_ = state_;
  state_ = ClientState::Joining;
  return true;
}

bool RoomSession::leaveRoom() {
  if (state_ != ClientState::InRoom) return false;
  if (!sendRequest(msg::LeaveRoom{})) return false;
  // The local room ends now, but onLeftRoom waits for the server's LeftRoom. Room events that
  // arrive in between find Leaving and are dropped.
  clearRoom(true);
  state_ = ClientState::Leaving;
  return true;
}

// ------------------------------------------------------------------ the room

void RoomSession::setRoomNameLocal(const std::string& name) {
  // Changes the local copy only; nothing is sent, so other clients keep the name they have.
  if (inRoom()) room_.name = name;
}

bool RoomSession::setRoomOpen(bool open) {
  if (!isMasterClient()) return false;
  // The first pair carries the open flag and is switched on; the second, for visibility, is
  // switched off. setRoomVisible() does the reverse, so neither call disturbs the other's setting.
  if (!sendRequest(msg::SetRoomFlags{true, open, false, true})) return false;
  room_.open = open;
  return true;
}

bool RoomSession::setRoomVisible(bool visible) {
  if (!isMasterClient()) return false;
  if (!sendRequest(msg::SetRoomFlags{false, true, true, visible})) return false;
  room_.visible = visible;
  return true;
}

bool RoomSession::setRoomProperties(const Properties& changes) {
  if (!isMasterClient()) {
    log(LogLevel::Warning, "setRoomProperties: only the master client may set room properties");
    return false;
  }
  // Applied and reported locally as soon as the send works, without waiting for the server. Null
  // values in changes remove keys, see mergeProperties().
  if (!sendRequest(msg::SetProperties{0, changes})) return false;
  mergeProperties(room_.properties, changes);
  notify([&](RoomListener& l) { l.onRoomPropertiesChanged(changes); });
  return true;
}

bool RoomSession::setLocalPlayerProperties(const Properties& changes) {
  // Any player may set their own properties; unlike room properties, this does not need the
  // master.
  Player* me = inRoom() ? mutablePlayer(localActor_) : nullptr;
  if (!me) return false;
  if (!sendRequest(msg::SetProperties{localActor_, changes})) return false;
  mergeProperties(me->properties, changes);
  Player copy = *me;
  notify([&](RoomListener& l) { l.onPlayerPropertiesChanged(copy, changes); });
  return true;
}

bool RoomSession::setMasterClient(int actor) {
  if (!isMasterClient() || !player(actor)) return false;
  // master_ is left alone until the server announces the change, so isMasterClient() stays true
  // for now.
  return sendRequest(msg::SetMaster{actor});
}

// ------------------------------------------------------------------ objects

NetObject* RoomSession::instantiate(const std::string& templateName, const InstantiateOptions& o) {
  if (!inRoom()) {
    log(LogLevel::Warning, "instantiate " + templateName + ": not in a room");
    return nullptr;
  }
  if (o.roomObject && !isMasterClient()) {
    log(LogLevel::Warning, "instantiate " + templateName + ": only the master creates room objects");
    return nullptr;
  }
  // Each actor numbers objects in its own range, so clients can pick ids without asking the
  // server. With K for kViewIdsPerActor, actor 2 uses 2K+1 to 2K+K-1.
  int32_t base = localActor_ * kViewIdsPerActor;
  while (nextViewIndex_ < kViewIdsPerActor && objects_.count(base + nextViewIndex_)) ++nextViewIndex_;
  if (nextViewIndex_ >= kViewIdsPerActor) {
    log(LogLevel::Error, "instantiate " + templateName + ": no view ids left");
    return nullptr;
  }
  // The index only grows while in a room, so the id of a destroyed object is not given out again
  // there. It is used up even if the send below fails.
  int32_t viewId = base + nextViewIndex_++;
  msg::Instantiate m{viewId, templateName, o.position, o.rotation, o.group, o.roomObject, o.syncTransform, o.data};
  if (!sendRequest(m)) return nullptr;
  auto obj = std::make_unique<NetObject>();
  // Owner 0 makes it a room object that follows the master; the local actor is still recorded in
  // the third field.
  obj->info_ = msg::ObjectInfo{viewId,      o.roomObject ? 0 : localActor_,
                               localActor_, templateName,
                               o.position,  o.rotation,
                               o.group,     o.syncTransform,
                               o.data};
  obj->position_ = o.position;
  obj->rotation_ = o.rotation;
  // True in both cases: either we own it, or it is a room object and only the master gets this
  // far.
  obj->mine_ = true;
  obj->interp_.setDelay(opt_.interpolationDelayMs);
  NetObject& ref = *obj;
  objects_[viewId] = std::move(obj);
  if (handler_) handler_->onNetInstantiate(ref);
  // Looked up again because the handler may have destroyed the object, in which case the caller
  // gets null instead of a dangling pointer.
  return object(viewId);
}

bool RoomSession::destroy(int viewId) {
  NetObject* o = object(viewId);
  if (!o) return false;
  // A room object has owner 0, which is no player's number, so only the master can destroy it.
  if (o->info_.owner != localActor_ && !isMasterClient()) {
    log(LogLevel::Warning, "destroy " + std::to_string(viewId) + ": only the owner or the master may destroy it");
    return false;
  }
  if (!sendRequest(msg::Destroy{viewId})) return false;
  auto it = objects_.find(viewId);
  auto owned = std::move(it->second);
  objects_.erase(it);
  if (handler_) handler_->onNetDestroy(*owned);
  return true;
}

// The session keeps ownership. The pointer is valid until the object is destroyed or the room is
// cleared.
NetObject* RoomSession::object(int viewId) {
  auto it = objects_.find(viewId);
  return it == objects_.end() ? nullptr : it->second.get();
}

// A snapshot in ascending view id order, so the caller may destroy objects while walking it, as
// long as it does not touch the destroyed ones again.
std::vector<NetObject*> RoomSession::objects() {
  std::vector<NetObject*> v;
  for (auto& [id, o] : objects_) v.push_back(o.get());
  return v;
}

bool RoomSession::transferOwnership(int viewId, int actor) {
  NetObject* o = object(viewId);
  if (!o || !player(actor)) return false;
  // The client that drives the object may give it away, and so may the master for any object.
  if (!o->mine_ && !isMasterClient()) return false;
  if (!sendRequest(msg::TransferOwnership{viewId, actor})) return false;
  int before = o->info_.owner;
  o->info_.owner = actor;
  recomputeMine();
  // Giving an object to its current owner still sends the message but reports no change.
  if (before != actor) notify([&](RoomListener& l) { l.onOwnershipChanged(*o, before); });
  return true;
}

bool RoomSession::requestOwnership(int viewId) {
  NetObject* o = object(viewId);
  // Refused for an object that is already ours. If it is granted, the result arrives as
  // OwnerChanged.
  if (!o || o->mine_) return false;
  return sendRequest(msg::RequestOwnership{viewId});
}

// ------------------------------------------------------------------ remote calls

bool RoomSession::rpc(int viewId, const std::string& method, RpcTarget target, ValueArray args) {
  // RpcTarget::Player needs an actor number that this call does not take; rpcToPlayer() serves
  // that case.
  if (!inRoom() || target == RpcTarget::Player) return false;
  NetObject* obj = object(viewId);
  if (!obj && viewId >= kViewIdsPerActor) {
    log(LogLevel::Warning, "call " + method + ": no object " + std::to_string(viewId));
    return false;
  }
  // The defaults describe Others: send it, do not run it here. For MasterClient and Owner exactly
  // one of the two is true, so the master calling MasterClient runs it locally and sends nothing.
  bool local = false, remote = true;
  switch (target) {
    case RpcTarget::All:
    case RpcTarget::AllBuffered: local = true; break;
    case RpcTarget::Others:
    case RpcTarget::OthersBuffered: break;
    case RpcTarget::MasterClient:
      local = isMasterClient();
      remote = !local;
      break;
    case RpcTarget::Owner:
      local = obj && obj->info_.owner == localActor_;
      remote = !local;
      break;
    case RpcTarget::Player: return false;
  }
  // Sent before the local run, so when the send fails a call to All does not happen on this client
  // alone. args is copied into the message because the next step moves it.
  if (remote && !sendRequest(msg::Rpc{viewId, method, target, 0, local, args})) return false;
  // The local run takes place inside this call, not in the next service().
  if (local) deliverRpc(obj, RpcCall{viewId, method, std::move(args), localActor_});
  return true;
}

bool RoomSession::rpcToPlayer(int viewId, const std::string& method, int actor, ValueArray args) {
  if (!inRoom() || !player(actor)) return false;
  NetObject* obj = object(viewId);
  if (!obj && viewId >= kViewIdsPerActor) return false;
  // A call to ourselves is delivered directly, with no message to the server.
  if (actor == localActor_) {
    deliverRpc(obj, RpcCall{viewId, method, std::move(args), localActor_});
    return true;
  }
  return sendRequest(msg::Rpc{viewId, method, RpcTarget::Player, actor, false, args});
}

}  // namespace rt
