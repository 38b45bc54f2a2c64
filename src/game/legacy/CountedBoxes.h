#pragma once
// Pieces of earlier block games on this framework: boxes that count hits down and pay honey, an
// aiming view that lays guide balls along a drag, a camera that rises to the lowest row free of
// blocks, and a ruler of distance labels. Nothing in the arena game places them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"

class Box : public eng::Component {
 public:
  enum class Type { None = 0, Block = 1, Block_x2 = 2, Gold = 3, AddBall = 4, Honey = 5 };
  Type CurrentType = Type::Block;
  int Count = 0;
  eng::Ref<eng::TextWidget> CountText;
  eng::Ref<eng::TintedSprite> boxImage;  // no step reads it
  bool IsCheck = false;

  void OnEnable() override { IsCheck = false; }
  // One hit.
  void Check();
  void Remove();
  void SetCount();
  void SetColor() {}
};

class BallArrowView : public eng::Component {
 public:
  static constexpr const char* kGuideBall = "GuideBall";
  eng::Ref<eng::GameObject> BallArrow;
  eng::Ref<eng::GameObject> StartPoint;
  eng::Ref<eng::TextWidget> BallCountText;
  int guideBallCount = 0;
  float lineDistanceMin = 0;
  float lineDistanceMax = 1;
  float sensitivityUpDown = 0;
  float minDirY = 0;
  float defaultY = 0;
  std::vector<eng::Ref<eng::GameObject>> guideBallList;

  void ShowBall(eng::Vector3 startPos);
  void ShowGuideBallList();
  void DragBall(float distance, eng::Vector3 dir);
  void SetBallCount(int c);
  void HideBall();
  void ClearGuideBallList();
};

class Ball : public eng::Component {};
class Block : public eng::Component {};
class BlockBufferManager : public eng::Component {};
class BlockMover : public eng::Component {};
class BlockPositionSetter : public eng::Component {};

class BlockItem : public eng::Component {
 public:
  enum class ColorType { Color_0, Color_1, Color_2, Color_3, Color_4, Color_5, Color_6, Color_7, Color_8, None };
  int posX = 0;
  int posY = 0;
  ColorType colorType = ColorType::None;
};

class CameraChecker : public eng::Component {
 public:
  static constexpr int kRows = 10;
  static constexpr int kColumns = 6;
  static constexpr float kSpacing = 0.5f;
  static constexpr float kMoveSeconds = 0.5f;
  eng::Ref<eng::Camera> mCamera;
  eng::Ref<eng::GameObject> screenPoint;
  eng::Ref<eng::GameObject> cameraMovePos;
  float depth_1_Y = 6, depth_1_Z = -15;
  float depth_2_Y = 9, depth_2_Z = -17.5f;
  float depth_3_Y = 12, depth_3_Z = -20;

  void Reset();
  void CheckCameraPosition();
  // The first row whose six probes meet no block (0 when all are taken).
  int FreeRow() const;
};

class Text_Distance : public eng::Component {
 public:
  eng::Ref<eng::TextMesh> distanceText;
};

class Text_DistanceList : public eng::Component {
 public:
  static constexpr const char* kPool = "PoolManager_Block";
  static constexpr int kLabels = 100;
  void SetDistance();
  void Reset();
};
