#pragma once
// The component of each 10 vs 10 map ("Map_B", "Map_B-2"): which map it is, the spawn points of
// the two teams and the item points of the map.
#include "engine/core/Component.h"
#include "game/battle/world/Map_X.h"
#include "game/types/RoomTypes.h"

class Map_TeamBattle10vs10 : public eng::Component {
 public:
  RoomTypes::MapType CurrentMapType = RoomTypes::MapType::Team10v10Map1;
  MapPoints Red_Players;
  MapPoints Blue_Players;
  MapPoints HealKitPoints;
  MapPoints StarPoints;
};
