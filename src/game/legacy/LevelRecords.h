#pragma once
// Level records of earlier games on this framework: a map of gates, objects, natives and
// patriarchs with its balance rows, gate movement patterns, the scene components that hold the
// same data while a level is edited, and a few empty markers. Nothing in the game reads or writes
// them; the map-item spawn table they sit beside lives with the character balance records.
//
// As JSON every record is an object whose members are the fields, in declared order. Numbers the
// level editor typed in stay text where the old files keep them as text.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/json/Record.h"

struct JSON_Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;
  GB_RECORD(JSON_Vector3, x, y, z)
};

struct JSON_Map_Balance {
  std::string Level;
  std::string MinimumRescueCount;
  GB_RECORD(JSON_Map_Balance, Level, MinimumRescueCount)
};

struct JSON_Map_Gate {
  std::string ID;  // text here, a number on the scene component
  std::string Speed;
  std::string AILevel;
  std::string AnimationPatternName;
  std::string PrefabName;
  JSON_Vector3 Position;
  GB_RECORD(JSON_Map_Gate, ID, Speed, AILevel, AnimationPatternName, PrefabName, Position)
};

struct JSON_Map_Object {
  std::string Type;
  std::string PrefabName;
  JSON_Vector3 Position;
  JSON_Vector3 Scale;
  JSON_Vector3 Rotation;
  GB_RECORD(JSON_Map_Object, Type, PrefabName, Position, Scale, Rotation)
};

struct JSON_Map_Native {
  std::string Speed;
  std::string PrefabName;
  JSON_Vector3 Position;
  GB_RECORD(JSON_Map_Native, Speed, PrefabName, Position)
};

struct JSON_Map_Patriarch {
  std::string Speed;
  JSON_Vector3 Position;
  GB_RECORD(JSON_Map_Patriarch, Speed, Position)
};

struct JSON_Map {
  std::vector<JSON_Map_Balance> balances;
  std::vector<JSON_Map_Gate> gates;
  std::vector<JSON_Map_Object> objects;
  std::vector<JSON_Map_Native> natives;
  std::vector<JSON_Map_Patriarch> patriarchs;
  GB_RECORD(JSON_Map, balances, gates, objects, natives, patriarchs)
};

struct JSON_GatePattern_Pattern {
  int ID = 0;
  float Size = 0;
  float Time = 0;
  int MoveType = 0;
  float AI_Speed = 0;
  float AI_Time = 0;
  std::vector<JSON_Vector3> MoveList;
  GB_RECORD(JSON_GatePattern_Pattern, ID, Size, Time, MoveType, AI_Speed, AI_Time, MoveList)
};

struct JSON_GatePattern {
  std::vector<JSON_GatePattern_Pattern> gate_pattern;
  GB_RECORD(JSON_GatePattern, gate_pattern)
};

// Scene components holding a level while it is edited; positions come from their objects.
class MapData_Balance : public eng::Component {
 public:
  std::string Level;
  std::string MinimumRescueCount;
};

class MapData_Gate : public eng::Component {
 public:
  int ID = 0;
  std::string Speed;
  std::string AILevel;
  std::string AnimationPatternName;
  std::string PrefabName;
};

class MapData_Native : public eng::Component {
 public:
  std::string Speed;
  std::string PrefabName;
};

class MapData_Object : public eng::Component {
 public:
  std::string Type;
  std::string PrefabName;
};

// Spelled as the old scenes spell it.
class MapData_Patiarch : public eng::Component {
 public:
  std::string Speed;
};

class MapToJSONConverter : public eng::Component {
 public:
  std::string JSONString;  // the level as JSON text
};

class FloorPlaneSizeManager : public eng::Component {
 public:
  int mapSizeLevel = 4;
  float mapSizeDefault = 2;
  void ReduceMapSize() {}
  void SetMapSize() {}
};

class GateAI : public eng::Component {};
class GameOverLine : public eng::Component {};
class EndCollider : public eng::Component {};
