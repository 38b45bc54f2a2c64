#pragma once
// Client of the chat service: named channels (no history), private messages (the sender gets
// its own copy back), and a friend list whose online status changes are reported.
//
// Use:
//   rt::ChatSession chat;
//   chat.setListener(&myListener);
//   chat.connect({.appId = "...", .appVersion = "1", .userId = "Nick"});
//   every frame:  chat.service();   // sends what is queued and delivers the callbacks
//
// All callbacks run on the thread that calls service(), from inside that call. canChat() is
// true once the server has accepted the connection (onConnected).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "realtime/Clock.h"
#include "realtime/Log.h"
#include "realtime/Protocol.h"

namespace rt {

struct ChatSettings {
  std::string host = "127.0.0.1";
  uint16_t port = 5055;
  std::string appId;
  std::string appVersion;
  std::string userId;
  uint32_t timeoutMs = 10000;
  uint32_t connectTimeoutMs = 5000;
};

enum class ChatState { Disconnected, Connecting, Connected, Disconnecting };

class ChatListener {
 public:
  virtual ~ChatListener() = default;
  virtual void onConnected() {}
  virtual void onDisconnected(DisconnectCause) {}
  virtual void onStateChanged(ChatState) {}
  virtual void onChannelMessages(const std::string& /*channel*/, const std::vector<std::string>& /*senders*/,
                                 const std::vector<std::string>& /*messages*/) {}
  // sender is the user id the server knows the sender by; target is the addressee (for the
  // sender's own copy, the user it wrote to).
  virtual void onPrivateMessage(const std::string& /*sender*/, const std::string& /*message*/,
                                const std::string& /*target*/) {}
  virtual void onSubscribed(const std::vector<std::string>& /*channels*/, const std::vector<bool>& /*results*/) {}
  virtual void onUnsubscribed(const std::vector<std::string>& /*channels*/) {}
  virtual void onStatusUpdate(const std::string& /*user*/, ChatStatus) {}
};

class ChatClient {
 public:
  virtual ~ChatClient() = default;
  virtual void setListener(ChatListener* l) = 0;
  virtual bool connect(const ChatSettings& s) = 0;
  virtual void disconnect() = 0;
  virtual void service() = 0;
  virtual ChatState state() const = 0;
  virtual bool canChat() const = 0;
  virtual const std::string& userId() const = 0;
  virtual bool subscribe(const std::vector<std::string>& channels) = 0;
  virtual bool unsubscribe(const std::vector<std::string>& channels) = 0;
  virtual bool publish(const std::string& channel, const std::string& message) = 0;  // subscribed only
  virtual bool sendPrivateMessage(const std::string& user, const std::string& message) = 0;
  virtual bool addFriends(const std::vector<std::string>& users) = 0;
  virtual bool removeFriends(const std::vector<std::string>& users) = 0;
  virtual uint64_t malformedPackets() const = 0;
};

namespace detail {
class Link;
}

class ChatSession final : public ChatClient {
 public:
  struct Options {
    Clock clock;
    LogSink log;
  };
  ChatSession();
  explicit ChatSession(Options o);
  ~ChatSession() override;

  void setListener(ChatListener* l) override { listener_ = l; }
  bool connect(const ChatSettings& s) override;
  void disconnect() override;
  void service() override;
  ChatState state() const override { return state_; }
  bool canChat() const override { return state_ == ChatState::Connected; }
  const std::string& userId() const override { return settings_.userId; }
  bool subscribe(const std::vector<std::string>& channels) override;
  bool unsubscribe(const std::vector<std::string>& channels) override;
  bool publish(const std::string& channel, const std::string& message) override;
  bool sendPrivateMessage(const std::string& user, const std::string& message) override;
  bool addFriends(const std::vector<std::string>& users) override;
  bool removeFriends(const std::vector<std::string>& users) override;
  uint64_t malformedPackets() const override;

 private:
  void setState(ChatState s);
  void down(DisconnectCause cause);
  bool request(const Message& m);

  Options opt_;
  ChatListener* listener_ = nullptr;
  std::unique_ptr<detail::Link> link_;
  ChatSettings settings_;
  ChatState state_ = ChatState::Disconnected;
  DisconnectCause refused_ = DisconnectCause::None;
  std::vector<std::string> subscribed_;
  uint64_t generation_ = 0;
  uint64_t malformedBefore_ = 0;
};

}  // namespace rt
