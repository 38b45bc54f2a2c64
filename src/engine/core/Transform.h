#pragma once
// Position, rotation and scale of a scene object, relative to its parent, with world accessors.
// The world pose is kept once computed and computed again only after a local change of the
// object or of an ancestor, or a change of parent: the values are the same, bit for bit, as
// walking the parent chain on every read, since they are computed by the same steps.
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    Invalidate();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Invalidate();
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    Invalidate();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) {
    localRotation_ = Quaternion::Euler(e);
    Invalidate();
  }

  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  void Translate(Vector3 d, bool world = false);
  void Rotate(Vector3 eulerDeg, bool world = false);
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

  // Hierarchy.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // Child by name, or by a "a/b/c" path, among children regardless of their active flag.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* other) const;

  // Set by every change of the world pose (a local change of this object or of an ancestor, a
  // re-parent); cleared by the one reader that follows moves (the physics world) once it has
  // taken the pose. An object whose flag is clear has the world pose it had when it was cleared.
  bool moved() const { return moved_; }
  void clearMoved() const {
    UpdateWorld();
    moved_ = false;
  }

  // Move following, for that reader: a followed transform is put on the reader's log when its
  // moved flag turns on (or at once, when it is on already), and stays there, once, until the
  // reader takes the log with TakeMoveLog. So every followed transform whose flag is on is on the
  // log, and the reader need not look at the others. `tag` is the reader's own.
  void FollowMoves(std::vector<const Transform*>* log, void* tag);
  void StopFollowingMoves();
  void* followTag() const { return followTag_; }
  // Clears the moved flag of every transform on the log and empties it.
  static void TakeMoveLog(std::vector<const Transform*>& log);
  ~Transform();

 private:
  // Marks the kept world pose of this object and of everything under it as stale. A stale
  // object's descendants are all stale, so the walk stops at the first one already marked.
  void Invalidate() {
    if (!worldStale_) InvalidateTree();
  }
  void InvalidateTree();
  void UpdateWorld() const;
  void Log() const {
    if (moveLog_ && !logged_) {
      moveLog_->push_back(this);
      logged_ = true;
    }
  }

  GameObject* owner_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable bool worldStale_ = true;
  mutable bool moved_ = true;  // set whenever worldStale_ is
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
  std::vector<const Transform*>* moveLog_ = nullptr;
  void* followTag_ = nullptr;
  mutable bool logged_ = false;  // on moveLog_
};

}  // namespace eng
