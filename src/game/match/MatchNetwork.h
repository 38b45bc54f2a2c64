#pragma once
// The game's side of the room client in a match: the networked objects (ground items first, then
// the characters) and the scene views, the match components that exist once on every copy of the
// game and talk over the room through a fixed view id (the bot-name registry; the free-for-all
// phase machine and the team registry register theirs too).
//
// A call to a scene view is handed to the handler registered for that id together with its
// sender, so a handler can refuse calls that only the master client may send. Calls to ids that
// nothing registered are refused and counted.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/world/GroundItemNetwork.h"
#include "realtime/RoomClient.h"

class CharacterContext;
class GroundItemContext;

class MatchNetwork : public rt::ObjectHandler {
 public:
  // Scene view ids of the match components.
  static constexpr int kAIManagerView = 1;
  static constexpr int kFFAModeView = 2;
  static constexpr int kTeam10vs10View = 3;
  static constexpr int kTeamBattleView = 4;

  // A scene-view call handler; false (with the reason) refuses the call.
  using SceneHandler = std::function<bool(const rt::RpcCall& call, std::string* why)>;

  MatchNetwork(rt::RoomClient& room, CharacterContext& characters, GroundItemContext& items);
  ~MatchNetwork() override;
  MatchNetwork(const MatchNetwork&) = delete;
  MatchNetwork& operator=(const MatchNetwork&) = delete;

  // Becomes the room client's object handler (and lets the characters hear joining players).
  void Attach();
  void Detach();

  void RegisterSceneView(int viewId, SceneHandler handler);
  void UnregisterSceneView(int viewId);

  void onNetInstantiate(rt::NetObject& object) override;
  void onNetDestroy(rt::NetObject& object) override;
  void onRpc(rt::NetObject* object, const rt::RpcCall& call) override;

  CharacterNetwork& characters() { return characters_; }
  GroundItemNetwork& items() { return items_; }
  uint64_t RefusedSceneCalls() const { return refused_; }

 private:
  rt::RoomClient& room_;
  CharacterNetwork characters_;
  GroundItemNetwork items_;
  std::map<int, SceneHandler> scene_;
  bool attached_ = false;
  uint64_t refused_ = 0;
};
