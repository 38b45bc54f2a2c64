#pragma once
// The ground items' side of the room service: every copy of a networked ground item (heal kits,
// chests, combo orbs, breakable objects) becomes an object built from its template, takes its
// networked identity and runs its creation handler; "PunRPC_DestroyItem" reaches the item; the
// network removal takes the object with it. Objects of every other template, and their calls, go
// on to the next handler (the characters' network).
//
// Templates: "HealKit", "ChestBox/ChestBox_<id>", "StarPoint" and "Jewel_0" to "Jewel_5" (pooled),
// and, where nothing better is registered, stand-ins for "ComboOrbs/Orb_Red|Blue|Green" and
// "DestroyObjects/DestroyObjects_1000" to "_1019" that only stand where they were placed.
#include <cstdint>
#include <string>
#include <vector>

#include "realtime/RoomClient.h"

class GroundItemContext;
class NetGroundItem;

// Registers the ground item templates once per process; registering again changes nothing.
void RegisterGroundItemTemplates();
// The chest ids that have a chest template.
const std::vector<int>& ChestTemplateIds();

class GroundItemNetwork : public rt::ObjectHandler {
 public:
  static bool IsGroundItemTemplate(const std::string& templateName);

  // Works through context.Room(); `next` receives everything that is not a ground item.
  GroundItemNetwork(GroundItemContext& context, rt::ObjectHandler* next);
  ~GroundItemNetwork() override;
  GroundItemNetwork(const GroundItemNetwork&) = delete;
  GroundItemNetwork& operator=(const GroundItemNetwork&) = delete;

  // Becomes the room client's object handler; Detach hands the room to `next` again.
  void Attach();
  void Detach();

  void onNetInstantiate(rt::NetObject& object) override;
  void onNetDestroy(rt::NetObject& object) override;
  void onRpc(rt::NetObject* object, const rt::RpcCall& call) override;

  NetGroundItem* Item(int viewId) const;
  uint64_t RefusedCalls() const { return refused_; }

 private:
  void Refuse(const rt::RpcCall& call, const std::string& why);

  GroundItemContext& context_;
  rt::ObjectHandler* next_;
  rt::RoomClient* attachedTo_ = nullptr;
  uint64_t refused_ = 0;
};
