#pragma once
// The climbing game's point spawner: points alternate between a left and a right wall, each a
// random height above the climber; a retired point switches off and leaves 3 s later, and each
// new point refreshes the background colour.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"

// Carried by the point template "ClimbPoint"; its first child holds the animator with the states
// "ClimbPoint_ON" and "ClimbPoint_OFF".
class ClimbPoint : public eng::Component {};

class ClimbPointManager : public eng::Component {
 public:
  enum class DirType { Left = 0, Right = 1 };
  static constexpr const char* kPool = "GamePlayPoolManager";
  static constexpr const char* kTemplate = "ClimbPoint";
  static constexpr double kRemoveSeconds = 3.0;

  DirType CurrentDirType = DirType::Left;
  float DistanceMin = 0;
  float DistanceMax = 0;
  float SafeZone = 0;  // no step reads it
  eng::Ref<eng::GameObject> LeftWallPos;
  eng::Ref<eng::GameObject> RightWallPos;
  eng::Ref<eng::GameObject> ClimbPos;
  eng::Ref<eng::GameObject> climbPoint;
  eng::Subscription deleteTimer;  // the latest pending removal

  void Reset();
  void NextClimbPoint();
  void PlayEffect_Hit(eng::Vector3 pos);
  void PlayEffect_Arrival();
};
