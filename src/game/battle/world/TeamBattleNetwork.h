#pragma once
// The team battle's side of the room service: every copy of a networked crown becomes an object
// from the template "Crown" and runs its creation handler; calls to the scene views of the team
// manager and the crown display reach them (when their sender may send them); every character
// copy created through it gets its team battle part with this game's context. Objects of every
// other template, and their calls, go on to the next handler.
//
// A 3 vs 3 game chains it in front of the match network (ground items, characters, the other scene
// views), which then sees everything that is not the team battle's.
#include <cstdint>
#include <string>

#include "realtime/RoomClient.h"

class TeamBattleContext;
class Crown;

// Registers the template "Crown" once per process; registering again changes nothing.
void RegisterTeamBattleTemplates();

class TeamBattleNetwork : public rt::ObjectHandler {
 public:
  // Works through context.Room(); `next` receives everything that is not the team battle's.
  TeamBattleNetwork(TeamBattleContext& context, rt::ObjectHandler* next);
  ~TeamBattleNetwork() override;
  TeamBattleNetwork(const TeamBattleNetwork&) = delete;
  TeamBattleNetwork& operator=(const TeamBattleNetwork&) = delete;

  // Becomes the room client's object handler; Detach hands the room to `next` again.
  void Attach();
  void Detach();

  void onNetInstantiate(rt::NetObject& object) override;
  void onNetDestroy(rt::NetObject& object) override;
  void onRpc(rt::NetObject* object, const rt::RpcCall& call) override;

  Crown* CrownOf(int viewId) const;
  uint64_t RefusedCalls() const { return refused_; }

 private:
  void Refuse(const rt::RpcCall& call, const std::string& why);

  TeamBattleContext& context_;
  rt::ObjectHandler* next_;
  rt::RoomClient* attachedTo_ = nullptr;
  uint64_t refused_ = 0;
};
