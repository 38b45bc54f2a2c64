#pragma once
// The track builder of the drift runner: lays one fixed track of tiles spawned from the game-play
// pool under its track container.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

// The tile types, shared by the builder and its records. `_L` tiles run along -x, `_R` tiles
// along +z; Left and Right are corners.
struct MapItemTypes {
  enum class MapItemType {
    None = 0,
    Start_L = 1,
    Start_R = 2,
    Normal_L = 3,
    Normal_R = 4,
    Left = 5,
    Right = 6,
    End_L = 7,
    End_R = 8
  };
};

struct MapData_Item {
  MapItemTypes::MapItemType mapType = MapItemTypes::MapItemType::None;
};

struct MapData {
  float mapSize = 0;
  std::vector<MapData_Item> mapItemList;  // in track order
};

class MapCreateManager : public eng::Component, public MapItemTypes {
 public:
  // The template name of a tile type ("Start_L", ...); empty for None.
  static const char* Name(MapItemType t);

  float MapItemSize = 1;
  eng::Ref<eng::GameObject> TrackPos;
  MapData mapData;
  eng::Vector3 makePostion{};
  MapItemType beforeItem = MapItemType::None;

  void Run();
  void Reset() {}
  void LoadMapData();
  void MakeMaps();
  // Lays one tile of `type`; `dirType` is the next corner ahead of it.
  void MakeMapItem(MapItemType type, MapItemType dirType);
};
