#include "game/match/AIManager.h"

#include "game/battle/world/GamePlay.h"
#include "game/match/Zarq_NetworkManager.h"

rt::RoomClient* AIManager::Room() const {
  if (client) return client;
  GamePlay* root = GamePlay::Instance();
  return root && root->zarq_NetworkManager ? &root->zarq_NetworkManager->Room() : nullptr;
}

void AIManager::AddNickName(const std::string& n) {
  rt::RoomClient* r = Room();
  if (!r || !r->inRoom()) return;
  r->rpc(viewId, kAddNickName, rt::RpcTarget::AllBuffered, {rt::Value(n)});
}

void AIManager::AddNickName_RPC(const std::string& n) { NickNames.push_back(n); }

bool AIManager::ReceiveCall(const rt::RpcCall& call, std::string* why) {
  auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  rt::RoomClient* r = Room();
  if (call.method != kAddNickName) return refuse("no such call on the bot-name registry");
  if (!r || call.sender != r->masterActor())
    return refuse("sent by actor " + std::to_string(call.sender) + ", not by the master client");
  if (call.args.size() != 1 || call.args[0].type() != rt::ValueType::String) return refuse("bad arguments");
  AddNickName_RPC(call.args[0].asString());
  return true;
}
