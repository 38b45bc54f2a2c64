/*
 * Runs the dash button, the trailing camera rig and the camera zoom, and wires them into a battle.
 * SetUpBattleControls creates the button component and the rig where the battle root lacks them;
 * AttachBattleCamera then needs that rig to place it at the own character and hang the camera
 * under it. A press goes through OnPointerDown to Dash, which starts two independent clocks: a
 * timer that ends the dash and a tween that ends the cool-down.
 */
#include "game/battle/character/BattleControls.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/timing/Timer.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GameController.h"
#include "game/battle/world/GamePlay.h"

// ---- the dash button ---------------------------------------------------------------------------------

GameCharacter* Button_Action::Own() const {
  // An injected lookup wins even when it returns null; the battle root is asked when no lookup is
  // set.
  if (ownCharacter) return ownCharacter();
  GamePlay* root = GamePlay::Instance();
  return root && root->gameCharacterManager ? root->gameCharacterManager->gameCharacter.get() : nullptr;
}

GameController* Button_Action::Controller() const {
  if (gameController) return gameController.get();
  GamePlay* root = GamePlay::Instance();
  return root ? root->gameController.get() : nullptr;
}

void Button_Action::OnPointerDown(const eng::PointerEventData&) {
  // The stick goes off on each press, even when Dash refuses it during the cool-down; pointer up
  // or exit turns it on again.
  if (GameController* c = Controller()) c->Disable_Joystick();
  Dash();
}

void Button_Action::OnPointerUp(const eng::PointerEventData&) {
  if (GameController* c = Controller()) c->Enable_Joystick();
}

void Button_Action::OnPointerExit(const eng::PointerEventData&) {
  if (GameController* c = Controller()) c->Enable_Joystick();
}

void Button_Action::OnEnable() {
  isRun = false;
  isRunButton = false;
}

void Button_Action::OnDestroy() {
  DashEndTimer.Dispose();
  fillTween.Kill();
}

void Button_Action::Dash() {
  // isRunButton covers the cool-down and isRun the dash itself. With dashTime 0.5 and
  // dashDelayTime 2, the dash ends after 0.5 but presses are refused until 2.
  if (isRunButton) return;
  GameCharacter* own = Own();
  if (!own) return;
  isRun = true;
  isRunButton = true;
  own->SetCanDashAttack(true);

  m_MoveVariable = 0;
  if (circleImg) circleImg->setFillAmount(0);
  eng::Ref<Button_Action> self(this);
  // OnEnable clears the flags without stopping the tween, so an older fill may still run here;
  // left alive, it would write the image too and ready the button early.
  fillTween.Kill();
  fillTween = eng::Tweens::To(0, 1, own->dashDelayTime,
                              [self](float v) {
                                if (!self) return;
                                self->m_MoveVariable = v;
                                if (self->circleImg) self->circleImg->setFillAmount(v);
                              })
                  .SetTarget(this)
                  .OnComplete([self] {
                    if (self) self->isRunButton = false;
                  });

  // The character can be gone before the dash ends, so the timer tests this Ref before it takes
  // the dash attack back.
  eng::Ref<GameCharacter> who(own);
  DashEndTimer = eng::Timer::Once(
      own->dashTime,
      [this, who] {
        isRun = false;
        if (who) who->SetCanDashAttack(false);
      },
      eng::TimeKind::Scaled, this);
}

void Button_Action::ResetDash() {
  // Both clocks stop before the flags are set, so neither can change the reset state later.
  DashEndTimer.Dispose();
  fillTween.Kill();
  isRun = false;
  isRunButton = false;
  m_MoveVariable = 1;
  if (circleImg) circleImg->setFillAmount(1);
}

// ---- the camera -------------------------------------------------------------------------------------------

void CameraFollow::LateUpdate() {
  if (!target) return;
  eng::Transform& t = transform();
  const eng::Vector3 goal = target->transform().position();
  if (IsDirectFollow) {
    t.setPosition(goal);
    return;
  }
  // The step is a share of the remaining distance: with speed 0.1 and a frame of 0.02 s, f is
  // 0.002, or 0.2 percent of the gap.
  const float f = static_cast<float>(eng::Time::deltaTime()) * speed;
  t.setPosition(eng::Vector3::Lerp(t.position(), goal, f));
}

void CameraMatrix::Start() {
  if (!cam) cam = gameObject()->GetComponent<eng::Camera>();
  if (cam) OriMatProjection = cam->projectionMatrix();
}

void CameraMatrix::Update() {
  if (!cam) return;
  MatScale.m[0][0] = scale;
  MatScale.m[1][1] = scale;
  // Built from the projection saved in Start, not from the current one, so the zoom does not
  // compound: scale 2 stays 2 on each frame instead of growing to 4 and 8.
  cam->setProjectionMatrix(OriMatProjection * MatScale);
}

// ---- the battle root's controls -------------------------------------------------------------------------

void SetUpBattleControls(GamePlay& root) {
  if (root.Button_Action && !root.Button_Action->GetComponent<Button_Action>()) {
    auto* button = root.Button_Action->AddComponent<Button_Action>();
    eng::GameObject* fill = eng::GameObject::Create("circleImg", root.Button_Action.get());
    button->circleImg = fill->AddComponent<eng::Image>();
    button->circleImg->setType(eng::Image::Type::Filled);
    button->gameController = root.gameController;
  }
  // Runs after the button component exists, and keeps a button that the controller already has.
  if (root.gameController && root.Button_Action && !root.gameController->button_Action)
    root.gameController->button_Action = root.Button_Action->GetComponent<Button_Action>();
  if (!root.cameraFollow) {
    eng::GameObject* parent = root.Transform_3D ? root.Transform_3D.get() : root.gameObject();
    root.cameraFollow = eng::GameObject::Create("CameraFollow", parent)->AddComponent<CameraFollow>();
  }
}

void AttachBattleCamera(GamePlay& root, GameCharacter& own) {
  CameraFollow* rig = root.cameraFollow.get();
  if (!rig) return;
  // Placing the rig on the character first spares the match start a slow glide from the rig's old
  // position.
  rig->transform().setPosition(own.transform().position());
  rig->target = own.gameObject();
  eng::Camera* cam = own.Context().BattleCamera();
  if (!cam) return;
  eng::GameObject* camObj = cam->gameObject();
  camObj->transform().SetParent(&rig->transform(), false);
  if (!camObj->GetComponent<CameraMatrix>()) camObj->AddComponent<CameraMatrix>()->cam = cam;
  if (!camObj->GetComponent<CameraGrading>()) camObj->AddComponent<CameraGrading>();
}
