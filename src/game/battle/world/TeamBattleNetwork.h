#pragma once
// The team battle's side of the room service: every copy of a networked crown becomes an object
// from the template "Crown" and runs its creation handler; calls to the scene views of the team
// manager and the crown display reach them (when their sender may send them); every character
// copy made in the room gets its team battle part with this game's context. One part of the room's
// network registry; the scene views are there while it is.
#include <cstdint>
#include <string>

#include "game/net/NetRegistry.h"
#include "realtime/RoomClient.h"

class TeamBattleContext;
class Crown;

// Registers the template "Crown" once per process; registering again changes nothing.
void RegisterTeamBattleTemplates();

class TeamBattleNetwork : public NetComponent {
 public:
  // Works through context.Room(), the registry's room.
  explicit TeamBattleNetwork(TeamBattleContext& context);
  ~TeamBattleNetwork() override;

  bool Builds(const std::string& templateName) const override;
  void onNetInstantiate(rt::NetObject& object) override;
  void onOtherInstantiated(rt::NetObject& object) override;
  void onNetDestroy(rt::NetObject& object) override;

  Crown* CrownOf(int viewId) const;

 protected:
  // The scene views of the team manager and the crown display.
  void OnAttached(NetRegistry& registry) override;
  void OnDetaching(NetRegistry& registry) override;

 private:
  TeamBattleContext& context_;
};
