/*
 * Spreads bot nicknames through the room as a buffered remote call and collects them in NickNames
 * on each copy. AddNickName sends; ReceiveCall checks an incoming call against the table and hands
 * the name to AddNickName_RPC.
 */
#include "game/match/AIManager.h"

#include <algorithm>

#include "game/battle/world/GamePlay.h"
#include "game/match/Zarq_NetworkManager.h"

// Null when no client is set and the battle root or its network manager is missing.
rt::RoomClient* AIManager::Room() const {
  if (client) return client;
  GamePlay* root = GamePlay::Instance();
  return root && root->zarq_NetworkManager ? &root->zarq_NetworkManager->Room() : nullptr;
}

void AIManager::AddNickName(const std::string& n) {
  rt::RoomClient* r = Room();
  // Outside a room the name is dropped without being kept for later.
  if (!r || !r->inRoom()) return;
  r->rpc(viewId, kAddNickName, rt::RpcTarget::AllBuffered, {rt::Value(n)});
}

void AIManager::AddNickName_RPC(const std::string& n) {
  // Each new master sends its ghost list again (buffered for newcomers): a name is kept once.
  if (std::find(NickNames.begin(), NickNames.end(), n) == NickNames.end()) NickNames.push_back(n);
}

const CallTable<AIManager>& AIManager::Calls() {
  static const CallTable<AIManager> table = [] {
    CallTable<AIManager> t("bot names");
    t.Add(kAddNickName, CallSender::Master, {CallArg::String},
          [](AIManager& m, const rt::RpcCall& c) { m.AddNickName_RPC(c.args[0].asString()); });
    return t;
  }();
  return table;
}

bool AIManager::ReceiveCall(const rt::RpcCall& call, std::string* why) {
  // The sender is judged against the current room, and the result is true only if the table gave
  // no refusal.
  return Calls().Receive(*this, CallSenders::Of(Room(), nullptr), call, why) == CallRefusal::None;
}
