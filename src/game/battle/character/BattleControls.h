#pragma once
// The battle screen's controls that belong to the own character: the dash button with its
// cool-down fill, the camera rig that trails the own character, the camera zoom and the (empty)
// colour grading component.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/input/Pointer.h"
#include "engine/tween/Tween.h"
#include "engine/view/Matrix4x4.h"

namespace eng {
class Camera;
class Image;
}  // namespace eng
class GameCharacter;
class GameController;
class GamePlay;

// The dash button. A press hides the stick and starts a dash unless the button is cooling down;
// the dash runs for the own character's dashTime and the button is ready again after its
// dashDelayTime, which the fill image shows from 0 to 1.
class Button_Action : public eng::Component, public eng::PointerHandler {
 public:
  bool isRun = false;
  bool isRunButton = false;
  float m_MoveVariable = 0;
  eng::Ref<eng::Image> circleImg;
  // Shows and hides the stick; the battle root's controller when unset.
  eng::Ref<GameController> gameController;
  // The own character of the match; the battle root's own character when unset.
  std::function<GameCharacter*()> ownCharacter;
  // The end of the running dash (kept so that a reset or the tear-down cancels it).
  eng::Subscription DashEndTimer;
  eng::Tweener fillTween;

  void OnPointerDown(const eng::PointerEventData&) override;
  void OnPointerUp(const eng::PointerEventData&) override;
  void OnPointerExit(const eng::PointerEventData&) override;
  void OnEnable() override;
  void OnDestroy() override;

  void Dash();
  // The match reset: no dash runs, the button is ready and the fill is full.
  void ResetDash();

 private:
  GameCharacter* Own() const;
  GameController* Controller() const;
};

// The camera rig: follows its target, directly or by a linear interpolation per frame.
class CameraFollow : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  float speed = 0.1f;
  bool IsDirectFollow = false;
  void LateUpdate() override;
};

// A zoom on the camera's projection: the projection taken at start, scaled in x and y by `scale`.
class CameraMatrix : public eng::Component {
 public:
  float scale = 1;
  eng::Ref<eng::Camera> cam;
  eng::Matrix4x4 MatScale = eng::Matrix4x4::identity();
  eng::Matrix4x4 OriMatProjection = eng::Matrix4x4::identity();
  void Start() override;
  void Update() override;
};

// Colour grading of the battle camera; it has no settings and does nothing here.
class CameraGrading : public eng::Component {};

// Gives the battle root what these controls need when it lacks them: the dash button component
// on its "Button_Action" object (linked to the game controller) and a camera rig "CameraFollow"
// under the 3D root.
void SetUpBattleControls(GamePlay& root);

// The camera block of the match start: the rig at the own character, the battle camera
// (`GameStartManager.Camera_1`, given its zoom and grading when it lacks them) under the rig, and
// the rig's target the own character.
void AttachBattleCamera(GamePlay& root, GameCharacter& own);
