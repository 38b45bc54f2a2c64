/*
 * Keeps a local pose per node and works out the world pose only when it is read, caching it until
 * the node or an ancestor changes. Setters turn world values into local ones through the parent;
 * getters go through UpdateWorld. InvalidateTree also reports moves to a log owned by the
 * follower, which TakeMoveLog drains. The hierarchy itself lives in GameObject's child lists and
 * the scene's roots, and SetParent moves ownership between them.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::InvalidateTree() {
  worldStale_ = true;
  moved_ = true;
  Log();
  // Already stale children can be skipped because everything below a stale node is stale too:
  // UpdateWorld refreshes the parent before the child, so no fresh node sits under a stale one.
  for (auto& child : owner_->children_)
    if (!child->transform_.worldStale_) child->transform_.InvalidateTree();
}

// The log holds raw pointers, so this transform must leave it before its memory goes.
Transform::~Transform() { StopFollowingMoves(); }

// Switching logs first takes the transform out of the old one. A move made before following began
// is logged at once, so it is not lost.
void Transform::FollowMoves(std::vector<const Transform*>* log, void* tag) {
  if (moveLog_ != log) StopFollowingMoves();
  moveLog_ = log;
  followTag_ = tag;
  if (moved_) Log();
}

void Transform::StopFollowingMoves() {
  if (logged_ && moveLog_) {
    auto it = std::find(moveLog_->begin(), moveLog_->end(), this);
    if (it != moveLog_->end()) moveLog_->erase(it);
  }
  logged_ = false;
  moveLog_ = nullptr;
  followTag_ = nullptr;
}

// Empties the log, so the caller reads the entries first. Clearing logged_ along with the moved
// mark lets each transform be entered again at its next move.
void Transform::TakeMoveLog(std::vector<const Transform*>& log) {
  for (const Transform* t : log) {
    t->clearMoved();
    t->logged_ = false;
  }
  log.clear();
}

// The same steps as reading the parent chain: rotation (parent rotation × local, normalised),
// scale (parent scale × local) and position (parent position + parent rotation × (parent scale ×
// local position)).
void Transform::UpdateWorld() const {
  if (!worldStale_) return;
  const Transform* p = parent();
  if (!p) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    // The parent comes first because the lines below read its cached fields directly.
    p->UpdateWorld();
    worldRotation_ = (p->worldRotation_ * localRotation_).normalized();
    worldScale_ = Vector3::Scale(p->worldScale_, localScale_);
    // Scale applies before rotation. With an unrotated parent at x = 10 and scale 2, local x = 1
    // lands at 10 + 2 * 1 = 12.
    const Vector3 v = p->worldRotation_ * Vector3::Scale(p->worldScale_, localPosition_);
    worldPosition_ = p->worldPosition_ + v;
  }
  worldStale_ = false;
}

Vector3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  UpdateWorld();
  Vector3 v = worldRotation_ * Vector3::Scale(worldScale_, local);
  return worldPosition_ + v;
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. World x = 12 under a
// transform at 10 with scale 2 gives (12 - 10) / 2 = 1. An axis with zero scale has no inverse and
// yields 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 s = lossyScale();
  Vector3 d = rotation().inverse() * (world - position());
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::setPosition(Vector3 p) {
  Transform* par = parent();
  localPosition_ = par ? par->InverseTransformPoint(p) : p;
  Invalidate();
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::setRotation(Quaternion q) {
  Transform* p = parent();
  // Chosen so that parent rotation × local gives q back in UpdateWorld.
  localRotation_ = p ? (p->rotation().inverse() * q).normalized() : q.normalized();
  Invalidate();
}

Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::Translate(Vector3 d, bool world) {
  if (world) setPosition(position() + d);
  else setPosition(position() + rotation() * d);
}

void Transform::Rotate(Vector3 e, bool world) {
  Quaternion q = Quaternion::Euler(e);
  if (world) {
    setRotation(q * rotation());
  } else {
    // Multiplying on the right turns about the transform's own axes; the world branch multiplies
    // on the left.
    localRotation_ = (localRotation_ * q).normalized();
    Invalidate();
  }
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation stays.
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(d, up));
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_->children_[static_cast<size_t>(index)]->transform_;
}

// Walks one child name per path part, taking the first match that is not about to be destroyed.
// There is no backtracking: for "a/b", if the first "a" has no "b", a second "a" is not tried.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (auto& ch : cur->owner_->children_)
      if (ch->name_ == part && !ch->destroyPending_) {
        next = &ch->transform_;
        break;
      }
    if (!next || slash == std::string::npos) return const_cast<Transform*>(next);
    cur = next;
    start = slash + 1;
  }
  return nullptr;
}

static std::vector<std::unique_ptr<GameObject>>& siblingsOf(GameObject* g) {
  if (g->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(g->parent()->children());
  return const_cast<std::vector<std::unique_ptr<GameObject>>&>(g->scene()->roots());
}

int Transform::GetSiblingIndex() const {
  auto& sib = siblingsOf(owner_);
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& sib = siblingsOf(owner_);
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  // The index is the final position, counted after removal: moving A to 1 in A, B, C gives B, A,
  // C. The clamp is also what lets SetAsLastSibling pass a huge number.
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  auto owned = std::move(sib[static_cast<size_t>(cur)]);
  sib.erase(sib.begin() + cur);
  sib.insert(sib.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* g = owner_;
  GameObject* np = newParent ? newParent->owner_ : nullptr;
  if (np == g->parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  bool wasActive = g->activeInHierarchy();
  // World pose and scene are read before relinking, while the old parent chain can still supply
  // them.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Scene* scene = g->scene();

  auto& from = siblingsOf(g);
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == g; });
  // Ownership is moved out before the erase, which would otherwise destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  if (np) {
    g->parent_ = np;
    g->scene_ = nullptr;
    np->children_.push_back(std::move(owned));
  } else {
    g->parent_ = nullptr;
    g->scene_ = scene;
    scene->roots_.push_back(std::move(owned));
  }
  g->refreshActiveInHierarchy();
  // The kept world pose belonged to the old parent.
  InvalidateTree();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    // Dividing by the new parent's scale keeps the world size: 6 under a parent of 2 becomes local
    // 3. A zero parent axis takes the world value as it is.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    Invalidate();
  }
  bool nowActive = g->activeInHierarchy();
  // Callbacks run last, so they see the finished hierarchy and pose, and only when the active
  // state really changed.
  if (wasActive != nowActive && !g->destroyPending_) {
    if (nowActive) Engine::current().onActivated(g);
    else Engine::current().onDeactivated(g);
  }
}

}  // namespace eng
