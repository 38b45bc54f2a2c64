#pragma once
// The ground items' side of the room service: every copy of a networked ground item (heal kits,
// chests, combo orbs, breakable objects) becomes an object built from its template, takes its
// networked identity and runs its creation handler; "PunRPC_DestroyItem" reaches the item; the
// network removal takes the object with it. One part of the room's network registry.
//
// Templates: "HealKit", "ChestBox/ChestBox_<id>", "StarPoint" and "Jewel_0" to "Jewel_5" (pooled),
// and, where nothing better is registered, stand-ins for "ComboOrbs/Orb_Red|Blue|Green" and
// "DestroyObjects/DestroyObjects_1000" to "_1019" that only stand where they were placed.
#include <cstdint>
#include <string>
#include <vector>

#include "game/net/NetRegistry.h"
#include "realtime/RoomClient.h"

class GroundItemContext;
class NetGroundItem;

// Registers the ground item templates once per process; registering again changes nothing.
void RegisterGroundItemTemplates();
// The chest ids that have a chest template.
const std::vector<int>& ChestTemplateIds();

class GroundItemNetwork : public NetComponent {
 public:
  static bool IsGroundItemTemplate(const std::string& templateName);

  // Works through context.Room(), the registry's room.
  explicit GroundItemNetwork(GroundItemContext& context);

  bool Builds(const std::string& templateName) const override { return IsGroundItemTemplate(templateName); }
  void onNetInstantiate(rt::NetObject& object) override;
  void onNetDestroy(rt::NetObject& object) override;
  CallRefusal ReceiveObjectCall(rt::NetObject& object, const CallSenders& who, const rt::RpcCall& call,
                                std::string* why) override;
  const CallTableBase* ObjectCalls() const override;

  NetGroundItem* Item(int viewId) const;

 private:
  GroundItemContext& context_;
};
