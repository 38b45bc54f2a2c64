#pragma once
// The game's side of the room client in a match: the network registry that is the room's one
// object handler, with the networked objects (ground items and characters) and the scene views,
// the match components that exist once on every copy of the game and talk over the room through a
// fixed view id (the bot-name registry; the free-for-all phase machine and the team registry
// register theirs too).
//
// A call to a scene view goes through the call table of the component registered for that id,
// with its sender, so calls that only the master client may send are refused from anyone else.
// Calls to ids that nothing registered are refused and counted.
#include <cstdint>
#include <string>

#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/world/GroundItemNetwork.h"
#include "game/net/NetRegistry.h"
#include "realtime/RoomClient.h"

class CharacterContext;
class GroundItemContext;

class MatchNetwork {
 public:
  // Scene view ids of the match components.
  static constexpr int kAIManagerView = 1;
  static constexpr int kFFAModeView = 2;
  static constexpr int kTeam10vs10View = 3;
  static constexpr int kTeamBattleView = 4;
  static constexpr int kLeaderboardView = 5;

  // Becomes the room client's object handler, with the ground items and the characters (which
  // also hear the joining players).
  MatchNetwork(rt::RoomClient& room, CharacterContext& characters, GroundItemContext& items);
  MatchNetwork(const MatchNetwork&) = delete;
  MatchNetwork& operator=(const MatchNetwork&) = delete;

  // A scene view of a match component: its calls go through `table`, to the component `receive`
  // finds when the call arrives.
  template <class T, class Find>
  void RegisterSceneView(int viewId, const CallTable<T>& table, Find find, const std::string& missing) {
    registry_.AddSceneView(viewId, table,
                           [&table, find, missing](const CallSenders& who, const rt::RpcCall& call, std::string* why) {
                             T* target = find();
                             if (!target) {
                               *why = missing;
                               return CallRefusal::NoView;
                             }
                             return table.Receive(*target, who, call, why);
                           });
  }
  void RegisterSceneView(int viewId, const CallTableBase& table, NetRegistry::SceneReceiver receive) {
    registry_.AddSceneView(viewId, table, std::move(receive));
  }
  void UnregisterSceneView(int viewId) { registry_.RemoveSceneView(viewId); }

  NetRegistry& Registry() { return registry_; }
  CharacterNetwork& characters() { return characters_; }
  GroundItemNetwork& items() { return items_; }
  uint64_t RefusedSceneCalls() const { return registry_.RefusedSceneCalls(); }

 private:
  // The registry outlives the parts it holds.
  NetRegistry registry_;
  CharacterNetwork characters_;
  GroundItemNetwork items_;
};
