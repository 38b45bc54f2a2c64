/*
 * Lays a fixed track of pooled tiles. LoadMapData writes the tile list, and MakeMaps walks it with
 * makePostion as a cursor, which MakeMapItem uses to place a tile and then advances for the next
 * one. Straight tiles also receive the direction of the next corner, which the drift runner probes
 * to know which way to swing.
 */
#include "game/legacy/MapCreateManager.h"

#include "engine/math/Quaternion.h"
#include "engine/pool/Pool.h"
#include "game/legacy/DriftCharacter.h"

// These texts are passed to the pool as template names, so they must match its templates exactly.
const char* MapCreateManager::Name(MapItemType t) {
  switch (t) {
    case MapItemType::None: return "";
    case MapItemType::Start_L: return "Start_L";
    case MapItemType::Start_R: return "Start_R";
    case MapItemType::Normal_L: return "Normal_L";
    case MapItemType::Normal_R: return "Normal_R";
    case MapItemType::Left: return "Left";
    case MapItemType::Right: return "Right";
    case MapItemType::End_L: return "End_L";
    case MapItemType::End_R: return "End_R";
  }
  return "";
}

void MapCreateManager::Run() {
  LoadMapData();
  MakeMaps();
}

void MapCreateManager::LoadMapData() {
  using T = MapItemType;
  MapData data;
  data.mapSize = 1;
  for (T t : {T::Start_R, T::Normal_R, T::Normal_R, T::Left, T::Normal_L, T::Normal_L, T::Right, T::Normal_R,
              T::Normal_R, T::Normal_R, T::End_R})
    data.mapItemList.push_back({t});
  mapData = std::move(data);
}

void MapCreateManager::MakeMaps() {
  makePostion = {};
  beforeItem = MapItemType::None;
  MapItemSize = mapData.mapSize;
  const auto& list = mapData.mapItemList;
  for (size_t i = 0; i < list.size(); ++i) {
    MapItemType hint = MapItemType::None;
    // The search starts after the tile itself: in the built-in list tiles 0 to 2 get Left, 4 and 5
    // get Right, and those after the last corner get None.
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[j].mapType == MapItemType::Left || list[j].mapType == MapItemType::Right) {
        hint = list[j].mapType;
        break;
      }
    MakeMapItem(list[i].mapType, hint);
  }
}

void MapCreateManager::MakeMapItem(MapItemType type, MapItemType dirType) {
  if (type == MapItemType::None) return;  // no template carries this name
  eng::GameObject* tile = eng::PoolManager::Pools("GamePlayPoolManager").Spawn(Name(type), TrackPos.get());
  tile->transform().setLocalPosition(makePostion);
  tile->transform().setLocalRotation(eng::Quaternion::identity());
  tile->transform().setLocalScale({MapItemSize, MapItemSize, MapItemSize});
  beforeItem = type;
  // _L tiles advance towards -x and _R tiles towards +z, while a corner steps along both: with
  // size 1, the Left tile at (0, 0, 3) puts the next one at (-1, 0, 4). End tiles leave the cursor
  // in place.
  switch (type) {
    case MapItemType::Start_L:
    case MapItemType::Normal_L: makePostion = makePostion + eng::Vector3{-MapItemSize, 0, 0}; break;
    case MapItemType::Start_R:
    case MapItemType::Normal_R: makePostion = makePostion + eng::Vector3{0, 0, MapItemSize}; break;
    case MapItemType::Left:
    case MapItemType::Right: makePostion = makePostion + eng::Vector3{-MapItemSize, 0, MapItemSize}; break;
    default: break;
  }
  if (type == MapItemType::Left || type == MapItemType::Right) return;
  MapItem* item = tile->GetComponent<MapItem>();
  if (!item) return;
  if (dirType == MapItemType::Right) item->Dir = DriftCharacter::TurnDir::Right;
  else if (dirType == MapItemType::Left) item->Dir = DriftCharacter::TurnDir::Left;
}
