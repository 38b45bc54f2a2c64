/*
 * Connects collider components to the physics world and tells it when their shape or filter
 * changes. Enabling registers the collider and stores a weak reference to the world, through which
 * the later calls go, so a collider may outlive its world. Setters change the component's own
 * fields and then call markShapeDirty(), which leaves the rebuilding to the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

Collider::Collider(ColliderKind kind) : kind_(kind), data_(std::make_unique<physics_detail::ColliderData>(this)) {}

Collider::~Collider() {
  // Covers a collider destroyed while still registered, so that the world keeps no pointer to it.
  if (data_->registered)
    if (auto w = data_->world.lock()) w->removeCollider(this);
}

void Collider::OnEnable() {
  PhysicsWorld& w = PhysicsWorld::current();
  data_->world = EngineLocal<PhysicsWorld>::weak();
  w.addCollider(this);
}

void Collider::OnDisable() {
  if (auto w = data_->world.lock()) w->removeCollider(this);
}

void Collider::setIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  markShapeDirty();
}

void Collider::setCenter(Vector3 c) {
  center_ = c;
  markShapeDirty();
}

void Collider::setContactFilter(std::uint32_t category, std::uint32_t mask) {
  if (category == contactCategory_ && mask == contactMask_) return;
  contactCategory_ = category;
  contactMask_ = mask;
  markShapeDirty();  // placed again, so that its pairs are made anew
}

void Collider::markShapeDirty() {
  // Set even when unregistered, so values changed before enabling are not lost; only a registered
  // collider is also reported to the world.
  data_->shapeDirty = true;
  if (data_->registered)
    if (auto w = data_->world.lock()) w->markColliderDirty(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Once registered, the answer is the recorded link: body for a solid part of a body's compound,
  // follows for a trigger or mesh. Before that, the search below starts at the collider's own
  // object and the nearest body wins.
  if (data_->registered) return data_->body ? data_->body : data_->follows;
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* b = g->GetComponent<Rigidbody>()) return b;
  return nullptr;
}

void Collider::bounds(Vector3& min, Vector3& max) const {
  // Without a live world the caller gets a zero box at the origin, not stale values.
  min = max = Vector3{};
  if (auto w = data_->world.lock()) w->colliderBounds(this, min, max);
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  // Taken by value and moved, so a caller that passes temporaries avoids copying the arrays.
  // Indices are not checked here.
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  markShapeDirty();
}

void BoxSetCollider::AddBox(Vector3 center, Vector3 size, Quaternion rotation) {
  boxes_.push_back({center, size, rotation});
  markShapeDirty();
}

void BoxSetCollider::ClearBoxes() {
  boxes_.clear();
  markShapeDirty();
}

}  // namespace eng
