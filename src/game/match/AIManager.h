#pragma once
// The ghost nicknames that the bots of an online match carry (`GamePlay.aiManager`). The master
// client publishes each name to every copy of the room; the bot fill takes them in order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/net/RemoteCalls.h"
#include "realtime/RoomClient.h"

class AIManager : public eng::Component {
 public:
  static constexpr const char* kAddNickName = "AddNickName_RPC";

  int maxAICount = 10;
  int aiNameIndex = 0;
  // Every name received in this run of the application, in arrival order; never cleared.
  std::vector<std::string> NickNames;

  // The room client the call travels through: the one set, else the match's.
  rt::RoomClient* client = nullptr;
  int viewId = 1;
  rt::RoomClient* Room() const;

  // Sends "AddNickName_RPC" with the name to every copy, this one included, buffered for later
  // joiners.
  void AddNickName(const std::string& n);
  // The handler on every copy: appends the name.
  void AddNickName_RPC(const std::string& n);
  // The calls of the bot-name registry's scene view: the names, from the master client.
  static const CallTable<AIManager>& Calls();
  // A received call: accepted only from the master client, with one text argument.
  bool ReceiveCall(const rt::RpcCall& call, std::string* why);
};
