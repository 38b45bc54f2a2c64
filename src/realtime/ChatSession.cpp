/*
 * Runs one chat connection at a time over a link and turns what the link delivers into state
 * changes and listener calls. connect() only creates the link; service() then polls it, sends the
 * hello once the link is up, and moves to Connected when the server's Welcome arrives. Requests
 * are refused before that point. Both ways of ending a connection drop the link and raise
 * generation_, which lets a running service() notice that its link is gone.
 */
#include <algorithm>

#include "realtime/ChatClient.h"
#include "realtime/Link.h"

namespace rt {

ChatSession::ChatSession() : ChatSession(Options{}) {}

ChatSession::ChatSession(Options o) : opt_(std::move(o)) {
  // Fills in whatever the caller left empty, so the code below can call opt_.log without testing
  // it.
  if (!opt_.clock) opt_.clock = steadyClock();
  if (!opt_.log) opt_.log = stderrLog("chat-client");
}

ChatSession::~ChatSession() {
  if (link_) link_->close(DisconnectCause::ClientRequest);
}

// state_ changes before the callback, so a listener that asks state() sees the new value. Setting
// the same state again reports nothing.
void ChatSession::setState(ChatState s) {
  if (s == state_) return;
  state_ = s;
  if (listener_) listener_->onStateChanged(s);
}

// An existing link means a connection is open or under way, so a second call returns false and
// changes nothing. The outcome of the attempt arrives later through service().
bool ChatSession::connect(const ChatSettings& s) {
  if (link_) return false;
  settings_ = s;
  detail::EnetLinkOptions lo;
  lo.host = s.host;
  lo.port = s.port;
  lo.timeoutMs = s.timeoutMs;
  lo.connectTimeoutMs = s.connectTimeoutMs;
  lo.clock = opt_.clock;
  lo.log = opt_.log;
  link_ = detail::makeEnetLink(lo);
  ++generation_;
  refused_ = DisconnectCause::None;
  subscribed_.clear();
  setState(ChatState::Connecting);
  return true;
}

void ChatSession::disconnect() {
  if (!link_) return;
  malformedBefore_ += link_->stats().malformed;
  link_->close(DisconnectCause::ClientRequest);
  link_.reset();
  ++generation_;
  subscribed_.clear();
  bool was = state_ != ChatState::Disconnected;
  setState(ChatState::Disconnected);
  if (was && listener_) listener_->onDisconnected(DisconnectCause::ClientRequest);
}

// A refusal recorded earlier replaces the link's own cause. The link is dropped before the
// listener is called, so the listener can call connect() from onDisconnected.
void ChatSession::down(DisconnectCause cause) {
  if (refused_ != DisconnectCause::None) cause = refused_;
  if (link_) malformedBefore_ += link_->stats().malformed;
  link_.reset();
  ++generation_;
  subscribed_.clear();
  opt_.log(LogLevel::Info, std::string("chat disconnected: ") + causeName(cause));
  setState(ChatState::Disconnected);
  if (listener_) listener_->onDisconnected(cause);
}

// The count runs across connections: 3 from earlier links and 2 on the present one give 5. That is
// why disconnect() and down() add the link's count before dropping it.
uint64_t ChatSession::malformedPackets() const { return malformedBefore_ + (link_ ? link_->stats().malformed : 0); }

// Nothing is kept for later: before Welcome the request is dropped and the caller gets false.
bool ChatSession::request(const Message& m) {
  if (!link_ || state_ != ChatState::Connected) return false;
  return link_->send(m);
}

void ChatSession::service() {
  if (!link_) return;
  uint64_t gen = generation_;
  std::vector<detail::Inbound> in;
  link_->poll(in);
  for (auto& i : in) {
    using T = detail::Inbound::Type;
    if (i.type == T::Connected) {
      msg::ChatHello h;
      h.appId = settings_.appId;
      h.appVersion = settings_.appVersion;
      h.userId = settings_.userId;
      if (!link_->send(h)) {
        down(DisconnectCause::InvalidUser);
        return;
      }
      link_->flush();
      continue;
    }
    if (i.type == T::Disconnected) {
      down(i.cause);
      return;
    }
    std::visit(
        [&](const auto& x) {
          using M = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<M, msg::Welcome>) {
            setState(ChatState::Connected);
            if (listener_) listener_->onConnected();
          } else if constexpr (std::is_same_v<M, msg::Refused>) {
            // Only notes the cause. The state changes when the link reports Disconnected and
            // down() picks the cause up.
            refused_ = x.cause;
            opt_.log(LogLevel::Warning, std::string("chat refused: ") + causeName(x.cause) + " " + x.message);
          } else if constexpr (std::is_same_v<M, msg::Subscribed>) {
            std::vector<std::string> names;
            std::vector<bool> ok;
            for (const auto& r : x.results) {
              names.push_back(r.channel);
              ok.push_back(r.ok);
              // A channel is listed once even if the server confirms it twice; refused ones are
              // reported to the listener but not listed.
              if (r.ok && std::find(subscribed_.begin(), subscribed_.end(), r.channel) == subscribed_.end())
                subscribed_.push_back(r.channel);
            }
            if (listener_) listener_->onSubscribed(names, ok);
          } else if constexpr (std::is_same_v<M, msg::Unsubscribed>) {
            for (const auto& c : x.channels) std::erase(subscribed_, c);
            if (listener_) listener_->onUnsubscribed(x.channels);
          } else if constexpr (std::is_same_v<M, msg::ChannelMessage>) {
            if (listener_) listener_->onChannelMessages(x.channel, {x.sender}, {x.message});
          } else if constexpr (std::is_same_v<M, msg::PrivateMessage>) {
            if (listener_) listener_->onPrivateMessage(x.sender, x.message, x.target);
          } else if constexpr (std::is_same_v<M, msg::StatusUpdate>) {
            if (listener_) listener_->onStatusUpdate(x.user, x.status);
          } else if constexpr (std::is_same_v<M, msg::OpRejected>) {
            opt_.log(LogLevel::Info, std::string("chat server refused ") + kindName(x.op) + ": " + x.message);
          } else {
            opt_.log(LogLevel::Warning, std::string("unexpected ") + kindName(M::kKind) + " from the chat server");
          }
        },
        *i.message);
    // A callback may have called disconnect() and then connect(), taking generation_ from 1 to 3.
    // link_ is then set again, but the remaining items belong to the old link, so they are
    // dropped.
    if (gen != generation_ || !link_) return;
  }
  if (link_) link_->flush();
}

bool ChatSession::subscribe(const std::vector<std::string>& channels) { return request(msg::Subscribe{channels}); }

bool ChatSession::unsubscribe(const std::vector<std::string>& channels) { return request(msg::Unsubscribe{channels}); }

bool ChatSession::publish(const std::string& channel, const std::string& message) {
  // subscribed_ is filled by the server's answer, so publishing right after subscribe() returns
  // false until service() has handled that answer.
  if (std::find(subscribed_.begin(), subscribed_.end(), channel) == subscribed_.end()) {
    opt_.log(LogLevel::Warning, "publish: not subscribed to '" + channel + "'");
    return false;
  }
  return request(msg::Publish{channel, message});
}

bool ChatSession::sendPrivateMessage(const std::string& user, const std::string& message) {
  return request(msg::SendPrivate{user, message});
}

bool ChatSession::addFriends(const std::vector<std::string>& users) { return request(msg::AddFriends{users}); }

bool ChatSession::removeFriends(const std::vector<std::string>& users) { return request(msg::RemoveFriends{users}); }

}  // namespace rt
