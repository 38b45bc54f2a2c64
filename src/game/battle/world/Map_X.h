#pragma once
// The free-for-all map ("Map_A"): spawn points, lava areas with their danger markers, the item
// points grouped per area, three jewel patterns and the bounds of the arena. It answers the one
// question the ground item spawner asks: a random free point for an item of a given type, drawn
// from the areas that lava has not covered yet.
//
// Item points are laid out under PositionGroup: one child "Area_<k>" per area, each with children
// "Chests", "DestroyObjects", "Healkits", "Stars" and "Combos" whose children are the points. The
// lava area with index i covers area i; area 6 is open whatever the lava does.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

using MapPoints = std::vector<eng::Ref<eng::GameObject>>;

// The item points of one area.
struct MapPointGroupData {
  MapPoints Chests;
  MapPoints DestroyObjects;
  MapPoints Healkits;
  MapPoints Stars;
  MapPoints Combos;
};

class Map_X : public eng::Component {
 public:
  enum class ItemType { Chest = 0, DestroyObject = 1, HealKit = 2, Star = 3, Combo = 4 };
  static constexpr int kOpenArea = 6;
  static constexpr const char* kAreaPrefix = "Area_";

  MapPoints PlayerStartPoints;
  eng::Ref<eng::GameObject> Battle_Ground;
  eng::Ref<eng::GameObject> BoundPositon_T;
  eng::Ref<eng::GameObject> BoundPositon_B;
  eng::Ref<eng::GameObject> BoundPositon_R;
  eng::Ref<eng::GameObject> BoundPositon_L;
  std::vector<eng::Ref<eng::GameObject>> LavaAreas;
  std::vector<eng::Ref<eng::GameObject>> LavaAreaDangers;
  eng::Ref<eng::GameObject> PositionGroup;
  // Built by FindMapPoints; absent until then.
  std::optional<std::map<int, MapPointGroupData>> AreaMapPoints;
  MapPoints Gold_Pattern_0;
  MapPoints Gold_Pattern_1;
  MapPoints Gold_Pattern_2;

  // Hides every lava surface and danger marker, then collects the item points.
  void Init();
  // Rebuilds AreaMapPoints from the areas under PositionGroup, in child order. An area whose name
  // does not end in a number, or repeats a number already taken, is left out and logged.
  void FindMapPoints();
  // A random free point of the type: one of the open areas (the lava areas not flooded, in index
  // order, then area 6) is drawn, then one of its points of that type. A point is taken when an
  // item under the type's container on the ground item spawner has the same x and z. A taken
  // point, an area or list with no points, and an unknown type all give the zero vector.
  eng::Vector3 GetRandomPosition_ItemType(ItemType iType);
  // A uniformly random point of the arena's bound rectangle, at the height of the right bound.
  eng::Vector3 GetRandomPosition(ItemType itemType);

  // The point list of a type in an area record; null for an unknown type.
  static const MapPoints* PointsOf(const MapPointGroupData& group, ItemType type);
  static MapPoints* PointsOf(MapPointGroupData& group, ItemType type) {
    return const_cast<MapPoints*>(PointsOf(static_cast<const MapPointGroupData&>(group), type));
  }
  static const char* ListName(ItemType type);
};

// Shows one of its objects, drawn anew each time the component is enabled.
class MapPattern : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> objs;
  void OnEnable() override;
};
