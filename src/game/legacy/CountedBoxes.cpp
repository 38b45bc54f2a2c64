/*
 * Runs four separate pieces that share little beyond pooled objects. A box loses count per hit and
 * returns itself to the pool when finished. The aiming view spawns guide balls once, then spaces,
 * scales and turns them as the drag changes, and hands them back when the aim is cleared. The
 * camera part probes the scene row by row with rays and tweens upward by the number of blocked
 * rows. The ruler spawns its labels as its own children and later despawns whatever children it
 * has.
 */
#include "game/legacy/CountedBoxes.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/tween/Tween.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"

namespace {

eng::Pool& GamePool() { return eng::PoolManager::Pools("GamePlayPoolManager"); }

// Asking the pool first keeps an object that has already gone back from being despawned twice.
void DespawnIfSpawned(eng::Pool& pool, eng::GameObject* g) {
  if (g && pool.IsSpawned(g)) pool.Despawn(g);
}

void Show(eng::GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

}  // namespace

// ---- boxes --------------------------------------------------------------------------------------

void Box::Check() {
  // Remove sets the flag and OnEnable clears it, so further hits on a removed box are ignored
  // until it is enabled again.
  if (IsCheck) return;
  bool finished = false;
  switch (CurrentType) {
    case Type::Block:
      --Count;
      SetCount();
      // A block with Count 3 goes on the third hit; one that starts at 0 or below goes on the
      // first.
      finished = Count <= 0;
      break;
    case Type::Gold:
    // These go on the first hit, whatever Count holds.
    case Type::AddBall: finished = true; break;
    case Type::Honey:
      // The label keeps its number while a honey box counts down.
      --Count;
      if (Count <= 0) {
        // Honey is paid on the last hit alone. The box is removed even when no score manager is
        // there to receive it.
        finished = true;
        GamePlay* root = GamePlay::Instance();
        if (root && root->gameScoreManager) root->gameScoreManager->AddHoney();
      }
      break;
    case Type::Block_x2:
    case Type::None: break;
  }
  if (finished) Remove();
}

void Box::Remove() {
  IsCheck = true;
  DespawnIfSpawned(GamePool(), gameObject());
}

void Box::SetCount() {
  if (CountText) CountText->setText(std::to_string(Count));
}

// ---- aiming view --------------------------------------------------------------------------------

void BallArrowView::ClearGuideBallList() {
  Show(BallArrow.get(), false);
  eng::Pool& pool = GamePool();
  for (auto& ball : guideBallList) DespawnIfSpawned(pool, ball.get());
  guideBallList.clear();
}

void BallArrowView::ShowGuideBallList() {
  Show(BallArrow.get(), true);
  // A list already at guideBallCount is kept, so DragBall can call this for every drag change
  // without spawning more balls.
  if (guideBallCount <= 0 || static_cast<int>(guideBallList.size()) >= guideBallCount) return;
  eng::Pool& pool = GamePool();
  for (int i = 0; i < guideBallCount; ++i) {
    eng::GameObject* ball = pool.Spawn(kGuideBall, gameObject());
    if (!ball) continue;
    ball->transform().setLocalPosition({0, 0, 0});
    ball->transform().setLocalScale({1, 1, 1});
    guideBallList.emplace_back(ball);
  }
}

void BallArrowView::ShowBall(eng::Vector3 startPos) {
  ClearGuideBallList();
  ShowGuideBallList();
  // The start position is applied just when the marker is hidden. To move a visible marker,
  // HideBall has to come first.
  if (StartPoint && !StartPoint->activeSelf()) {
    StartPoint->SetActive(true);
    StartPoint->transform().setPosition(startPos);
  }
}

void BallArrowView::DragBall(float distance, eng::Vector3 dir) {
  // A drag of no length, or one not pointing above minDirY, takes the aim away, arrow included.
  if (distance <= 0 || dir.y <= minDirY) {
    ClearGuideBallList();
    return;
  }
  ShowGuideBallList();
  // A longer drag spreads the balls until the gap reaches lineDistanceMax, where the scale is 1.
  // With minimum 0.2, maximum 1, sensitivity 0.1 and distance 3, the gap is 0.5 and the scale 0.2
  // + 0.8 x 0.5 = 0.6. lineDistanceMax must not be 0, as it divides here.
  const float gap = std::min(lineDistanceMin + sensitivityUpDown * distance, lineDistanceMax);
  const float scale = lineDistanceMin + (1 - lineDistanceMin) * gap / lineDistanceMax;
  const float ownY = transform().localPosition().y;
  for (size_t i = 0; i < guideBallList.size(); ++i) {
    eng::GameObject* ball = guideBallList[i].get();
    if (!ball) continue;
    ball->transform().setLocalPosition({0, defaultY + static_cast<float>(i) * gap + ownY, 0});
    ball->transform().setLocalScale({scale, scale, 1});
  }
  if (guideBallList.empty()) return;
  // The angle from +x to the drag, 0 to 180, negated below the axis.
  float a =
      std::acos(std::clamp(dir.x / std::sqrt(dir.x * dir.x + dir.y * dir.y), -1.0f, 1.0f)) * 180.0f / 3.14159265358979f;
  if (dir.y < 0) a = -a;
  // The balls lie along the view's local +y, hence the 90 taken off: a drag straight up (90) gives
  // no turn, one along +x (0) gives -90.
  transform().setRotation(eng::Quaternion::Euler(0, 0, a - 90));
}

void BallArrowView::SetBallCount(int c) {
  eng::GameObject* label = BallCountText ? BallCountText->gameObject() : nullptr;
  if (c <= 0) {
    Show(label, false);
    return;
  }
  Show(label, true);
  BallCountText->setText("x" + std::to_string(c));
}

void BallArrowView::HideBall() {
  Show(StartPoint.get(), false);
  ClearGuideBallList();
}

// ---- rising camera ------------------------------------------------------------------------------

int CameraChecker::FreeRow() const {
  const eng::Camera* cam = mCamera.get();
  if (!cam || !screenPoint) return 0;
  const float baseY = screenPoint->transform().position().y;
  for (int r = 0; r < kRows; ++r) {
    bool taken = false;
    for (int c = 0; c < kColumns && !taken; ++c) {
      // The six probes of a row run from x = -1.5 to 1.0 in steps of 0.5, and rows rise by 0.5
      // from screenPoint. Each ray passes through the probe's place on screen, so it follows the
      // camera's current view.
      const eng::Vector3 probe{static_cast<float>(c) * kSpacing - 1.5f, static_cast<float>(r) * kSpacing + baseY, 0};
      const eng::Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(probe));
      for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(ray.origin, ray.direction, 100))
        if (hit.collider && hit.collider->gameObject()->name().find("Block_") != std::string::npos) {
          taken = true;
          break;
        }
    }
    if (!taken) return r;
  }
  // 0 also stands for a missing camera or screenPoint, so callers read all these cases as no rise.
  return 0;
}

void CameraChecker::CheckCameraPosition() {
  if (!cameraMovePos) return;
  // The rise is added to the present height: with rows 0 to 2 blocked, FreeRow gives 3 and the
  // target lies 1.5 higher.
  const float target = static_cast<float>(FreeRow()) * kSpacing + cameraMovePos->transform().localPosition().y;
  eng::Tweens::DOLocalMoveY(cameraMovePos->transform(), target, kMoveSeconds);
  const float v = target + 6;
  if (!mCamera) return;
  eng::Transform& cam = mCamera->transform();
  // The highest threshold is tested first, since a value above it passes the lower ones too. With
  // the default depths, target 3 gives v = 9 and z = -17.5; below depth_1_Y the z stays as it is.
  if (v >= depth_3_Y) eng::Tweens::DOLocalMoveZ(cam, depth_3_Z, kMoveSeconds);
  else if (v >= depth_2_Y) eng::Tweens::DOLocalMoveZ(cam, depth_2_Z, kMoveSeconds);
  else if (v >= depth_1_Y) eng::Tweens::DOLocalMoveZ(cam, depth_1_Z, kMoveSeconds);
}

void CameraChecker::Reset() {
  // Back to the origin first, because CheckCameraPosition adds its rise to the current height.
  if (cameraMovePos) cameraMovePos->transform().setLocalPosition({0, 0, 0});
  CheckCameraPosition();
}

// ---- ruler --------------------------------------------------------------------------------------

void Text_DistanceList::SetDistance() {
  eng::Pool& pool = eng::PoolManager::Pools(kPool);
  for (int i = 1; i <= kLabels; ++i) {
    eng::GameObject* label = pool.Spawn("Text_Distance", gameObject());
    if (!label) continue;
    label->transform().setLocalScale({1, 1, 1});
    // Labels stand 5 units apart while their numbers step by 10: the first is at 4.5 reading 10,
    // the hundredth at 499.5 reading 1000.
    label->transform().setLocalPosition({-0.288f, static_cast<float>(i) * 5 - 0.5f, 0});
    if (auto* d = label->GetComponent<Text_Distance>(); d && d->distanceText)
      d->distanceText->setText(std::to_string(10 * i));
  }
}

void Text_DistanceList::Reset() {
  eng::Pool& pool = eng::PoolManager::Pools(kPool);
  // The children are copied before any despawn, since a despawn may change the child list being
  // walked.
  std::vector<eng::GameObject*> labels;
  for (const auto& child : gameObject()->children()) labels.push_back(child.get());
  for (eng::GameObject* g : labels) DespawnIfSpawned(pool, g);
}
