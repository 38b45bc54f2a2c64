#pragma once
// A chat client that records what the game sends and lets a test deliver what the service would.
#include <string>
#include <utility>
#include <vector>

#include "realtime/ChatClient.h"

class FakeChatClient : public rt::ChatClient {
 public:
  struct Sent {
    std::string user;
    std::string body;
  };
  // Shared with the test, which keeps a pointer while the game owns the client.
  std::vector<Sent>* sent = nullptr;
  std::vector<std::string>* presence = nullptr;
  rt::ChatListener* listener = nullptr;
  rt::ChatState st = rt::ChatState::Disconnected;
  std::string user;

  void setListener(rt::ChatListener* l) override { listener = l; }
  bool connect(const rt::ChatSettings& s) override {
    user = s.userId;
    st = rt::ChatState::Connecting;
    return true;
  }
  void disconnect() override { st = rt::ChatState::Disconnected; }
  void service() override {}
  rt::ChatState state() const override { return st; }
  bool canChat() const override { return st == rt::ChatState::Connected; }
  const std::string& userId() const override { return user; }
  bool subscribe(const std::vector<std::string>&) override { return true; }
  bool unsubscribe(const std::vector<std::string>&) override { return true; }
  bool publish(const std::string&, const std::string&) override { return true; }
  bool sendPrivateMessage(const std::string& to, const std::string& body) override {
    if (sent) sent->push_back({to, body});
    return true;
  }
  bool addFriends(const std::vector<std::string>& users) override {
    if (presence)
      for (const auto& u : users) presence->push_back("+" + u);
    return true;
  }
  bool removeFriends(const std::vector<std::string>& users) override {
    if (presence)
      for (const auto& u : users) presence->push_back("-" + u);
    return true;
  }
  uint64_t malformedPackets() const override { return 0; }
  // The service accepted the connection.
  void Welcome() {
    st = rt::ChatState::Connected;
    if (listener) listener->onConnected();
  }
};
