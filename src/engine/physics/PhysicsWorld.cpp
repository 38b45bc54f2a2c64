#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

using namespace physics_detail;

namespace {

constexpr int kMaskAll = kGroupStatic | kGroupBody | kGroupQuery;

// Overlaps that nothing resolves (triggers, kinematic or static against kinematic or static): their
// points are found afresh every step, and only what touches in that step is reported.
bool foundAfreshEachStep(const btCollisionObject* o0, const btCollisionObject* o1) {
  return !o0->hasContactResponse() || !o1->hasContactResponse() ||
         (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject());
}

// A touching point found without Bullet's narrowphase, as Bullet would give it: `onA` on o0,
// `onB` on o1, the normal on o1 pointing at o0.
struct QuickPoint {
  const btCollisionObject* o0;
  const btCollisionObject* o1;
  btVector3 onA, onB, normalOnB;
  btScalar distance;
};

// A sphere against a box as Bullet shapes them: the box is its inner box grown by its margin, the
// sphere its centre grown by its radius. +1: they touch, nearer than `reach` by far more than
// Bullet's own test can be off (the point is filled in); -1: as clearly apart; 0: too near the
// edge to say, for Bullet to decide.
int sphereAgainstBox(const btCollisionObject* sphereObj, const btCollisionObject* boxObj, btScalar reach,
                     QuickPoint& point) {
  const auto* sphere = static_cast<const btSphereShape*>(sphereObj->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxObj->getCollisionShape());
  const btVector3 one(1, 1, 1);
  if (sphere->getLocalScaling() != one || box->getLocalScaling() != one) return 0;
  const btVector3 inner = box->getHalfExtentsWithoutMargin();
  if (!(inner.x() > 0 && inner.y() > 0 && inner.z() > 0)) return 0;
  const btTransform& pose = boxObj->getWorldTransform();
  const btVector3 centre = sphereObj->getWorldTransform().getOrigin();
  const btVector3 p = pose.invXform(centre);  // the centre in the box's frame
  btVector3 q = p;
  q.setMax(-inner);
  q.setMin(inner);
  const btScalar grown = box->getMargin() + sphere->getRadius();
  const btVector3 off = p - q;
  const btScalar out2 = off.length2();
  btScalar distance;
  btVector3 n;  // from the box towards the centre, in the box's frame
  if (out2 > 0) {
    const btScalar e = btSqrt(out2);
    distance = e - grown;
    n = off / e;
  } else {
    int k = 0;
    btScalar depth = inner[0] - btFabs(p[0]);
    for (int i = 1; i < 3; ++i)
      if (inner[i] - btFabs(p[i]) < depth) {
        depth = inner[i] - btFabs(p[i]);
        k = i;
      }
    distance = -(depth + grown);
    n.setZero();
    n[k] = p[k] < 0 ? -1 : 1;
    q[k] = n[k] * inner[k];
  }
  // Bullet's test is off by rounding of the sizes and places involved.
  const btScalar size = btMax(btMax(btFabs(p.x()), btFabs(p.y())), btFabs(p.z())) + inner.length() + grown;
  const btScalar band = btScalar(1e-3) + btScalar(1e-5) * size;
  if (!(distance < reach - band)) return distance > reach + band ? -1 : 0;
  const btVector3 normal = pose.getBasis() * n;
  const btVector3 onBox = pose(q + n * box->getMargin());
  const btVector3 onSphere = centre - normal * sphere->getRadius();
  point.distance = distance;
  point.o0 = sphereObj;
  point.o1 = boxObj;
  point.onA = onSphere;
  point.onB = onBox;
  point.normalOnB = normal;
  return 1;
}

// Pairs are decided by the broadphase groups alone; bodies never sleep, so activity is no test.
// The broadphase keeps a pair while the boxes it keeps (grown ahead of each move) meet. A pair
// found afresh whose own boxes are further apart than a reported point can be is not tested: a
// point's distance is never less than the gap between the boxes.
class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&nearCallback);
  }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }
  btScalar reach = 0;  // the farthest point reported as touching
  // Trigger pairs of a sphere and a box are decided here unless near the edge: a trigger reports
  // only whether it is touched. The step's points of these pairs are `quick`.
  bool quickTriggers = true;
  std::vector<QuickPoint> quick;

 private:
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    Dispatcher& self = static_cast<Dispatcher&>(dispatcher);
    const btBroadphaseProxy* p0 = pair.m_pProxy0;
    const btBroadphaseProxy* p1 = pair.m_pProxy1;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const btScalar r = self.reach;
    if (foundAfreshEachStep(o0, o1)) {
      btVector3 mn0, mx0, mn1, mx1;
      o0->getCollisionShape()->getAabb(o0->getWorldTransform(), mn0, mx0);
      o1->getCollisionShape()->getAabb(o1->getWorldTransform(), mn1, mx1);
      const btVector3 grow(r, r, r);
      if (!TestAabbAgainstAabb2(mn0 - grow, mx0 + grow, mn1, mx1)) return;
    }
    // Trigger pairs of a sphere and a box (see `quick`).
    const int t0 = o0->getCollisionShape()->getShapeType(), t1 = o1->getCollisionShape()->getShapeType();
    const bool sphereFirst = t0 == SPHERE_SHAPE_PROXYTYPE && t1 == BOX_SHAPE_PROXYTYPE;
    const bool boxFirst = t0 == BOX_SHAPE_PROXYTYPE && t1 == SPHERE_SHAPE_PROXYTYPE;
    if (self.quickTriggers && (sphereFirst || boxFirst) && (!o0->hasContactResponse() || !o1->hasContactResponse()) &&
        self.needsCollision(o0, o1)) {
      // Bullet keeps no point further than the pair's breaking threshold.
      const btScalar within =
          btMin(r, (self.getDispatcherFlags() & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
                       ? btMin(o0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                               o1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
                       : gContactBreakingThreshold);
      QuickPoint point;
      const int verdict =
          sphereFirst ? sphereAgainstBox(o0, o1, within, point) : sphereAgainstBox(o1, o0, within, point);
      if (verdict > 0 && boxFirst) {  // the point as the pair has its objects
        std::swap(point.o0, point.o1);
        std::swap(point.onA, point.onB);
        point.normalOnB = -point.normalOnB;
      }
      if (verdict > 0) self.quick.push_back(point);
      if (verdict != 0) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  }
};

// Bullet moves only dynamic bodies; every other object is placed by the sync, which updates its
// box there. The step updates the boxes of the dynamic bodies alone.
class World : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!o->isStaticOrKinematicObject() && o->isActive()) updateSingleAabb(o);
    }
  }
};

// Pairs: the broadphase groups, then the colliders' contact filters.
void contactFilterOf(const btCollisionObject* o, std::uint32_t& category, std::uint32_t& mask) {
  if (o->getUserIndex() == kOwnerCollider) {
    const Collider* c = static_cast<const ColliderData*>(o->getUserPointer())->self;
    category = c->contactCategory();
    mask = c->contactMask();
  } else if (o->getUserIndex() == kOwnerBody) {
    const BodyData* bd = static_cast<const BodyData*>(o->getUserPointer());
    category = bd->contactCategory;
    mask = bd->contactMask;
  } else {
    category = 1;
    mask = ~0u;
  }
}

class ContactFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    std::uint32_t c0, m0, c1, m1;
    contactFilterOf(static_cast<const btCollisionObject*>(p0->m_clientObject), c0, m0);
    contactFilterOf(static_cast<const btCollisionObject*>(p1->m_clientObject), c1, m1);
    return (c0 & m1) != 0 && (c1 & m0) != 0;
  }
};

float maxAbs(Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
Vector3 absV(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float atLeast(float v, float lo) { return v < lo ? lo : v; }

btTransform makePose(Vector3 p, Quaternion q) { return btTransform(toBt(q), toBt(p)); }

bool sameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// World pose of a collider's shape: its object's pose moved by the centre offset.
void colliderPose(Collider* c, Vector3& p, Quaternion& q) {
  Transform& t = c->transform();
  p = t.TransformPoint(c->center());
  q = t.rotation();
}

Rigidbody* registeredBodyAbove(Collider* c) {
  for (GameObject* g = c->gameObject(); g; g = g->parent()) {
    Rigidbody* first = g->GetComponent<Rigidbody>();  // a kept look-up: most objects have none
    if (!first) continue;
    if (first->data().registered) return first;
    for (auto& comp : g->components()) {
      if (comp->destroyPending()) continue;
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->data().registered) return b;
    }
  }
  return nullptr;
}

bool layerPasses(Collider* c, int mask) {
  int layer = c->gameObject()->layer();
  if (layer < 0 || layer > 31) return true;
  return (static_cast<unsigned>(mask) & (1u << layer)) != 0;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Raw {
    const btCollisionObject* obj;
    int child;
    btScalar fraction;
    btVector3 normal;
  };
  std::vector<Raw>& raw;                               // the world's, reused
  std::function<bool(const btCollisionObject*)> skip;  // objects not to test at all
  explicit RayCollector(std::vector<Raw>& into) : raw(into) { raw.clear(); }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    return !skip || !skip(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    raw.push_back({r.m_collisionObject, child, r.m_hitFraction, n});
    return m_closestHitFraction;  // keep every hit
  }
};

// Where the broadphase has each object (the box it was last given), by square cells of the
// ground plane, so that a short ray looks only at the objects near it. An object over more than
// kMaxCells cells is on the list of big ones, which every ray looks at.
class RayGrid {
 public:
  static constexpr float kCell = 2.0f;
  static constexpr int kMaxCells = 16;
  static constexpr int kWrap = 64;  // cells fold onto kWrap x kWrap buckets; far ones share them

  void placed(btBroadphaseProxy* p) {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    int index = o->getUserIndex3();
    if (index < 0 || index >= static_cast<int>(entries_.size()) || entries_[index].proxy != p) {
      index = static_cast<int>(entries_.size());
      if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
      } else {
        entries_.emplace_back();
      }
      entries_[index] = Entry{};
      entries_[index].proxy = p;
      o->setUserIndex3(index);
    }
    Entry& e = entries_[index];
    const btDbvtVolume& v = static_cast<btDbvtProxy*>(p)->leaf->volume;
    if (e.listed && e.mn == v.Mins() && e.mx == v.Maxs()) return;  // most moves stay inside the box
    e.mn = v.Mins();
    e.mx = v.Maxs();
    int x0, z0, x1, z1;
    bool big = !cellsOf(e.mn, e.mx, x0, z0, x1, z1);
    if (e.listed && big == e.big && (big || (x0 == e.x0 && z0 == e.z0 && x1 == e.x1 && z1 == e.z1))) return;
    unlist(index);
    e.big = big;
    e.x0 = x0, e.z0 = z0, e.x1 = x1, e.z1 = z1;
    e.listed = true;
    if (big) {
      big_.push_back(index);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) bucket(x, z).push_back(index);
  }

  void removed(btBroadphaseProxy* p) {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    int index = o->getUserIndex3();
    if (index < 0 || index >= static_cast<int>(entries_.size()) || entries_[index].proxy != p) return;
    unlist(index);
    entries_[index].proxy = nullptr;
    o->setUserIndex3(-1);
    free_.push_back(index);
  }

  // Calls f(proxy) once for every object whose box (as it was last placed: the broadphase only
  // shrinks it in between) the segment may cross; false (and no call) when the segment is too long
  // for the cells.
  template <class F>
  bool visit(const btVector3& from, const btVector3& to, F&& f) {
    btVector3 mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    int x0, z0, x1, z1;
    if (!cellsOf(mn, mx, x0, z0, x1, z1)) return false;
    ++stamp_;
    const btVector3 d = to - from;
    auto look = [&](int index) {
      Entry& e = entries_[index];
      if (e.stamp == stamp_) return;
      e.stamp = stamp_;
      if (crosses(from, d, e.mn, e.mx)) f(e.proxy);
    };
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z)
        for (int index : bucket(x, z)) look(index);
    for (int index : big_) look(index);
    return true;
  }

 private:
  struct Entry {
    btBroadphaseProxy* proxy = nullptr;
    btVector3 mn, mx;
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool big = false, listed = false;
    unsigned stamp = 0;
  };

  // The cells a box covers; false when they are too many (or the box is out of all reason).
  static bool cellsOf(const btVector3& mn, const btVector3& mx, int& x0, int& z0, int& x1, int& z1) {
    constexpr float kFar = 1.0e6f;
    if (!(mn.x() > -kFar && mn.z() > -kFar && mx.x() < kFar && mx.z() < kFar)) return false;
    constexpr float kSlack = 1.0e-3f;
    constexpr float kPerCell = 1.0f / kCell;
    x0 = static_cast<int>(std::floor((static_cast<float>(mn.x()) - kSlack) * kPerCell));
    z0 = static_cast<int>(std::floor((static_cast<float>(mn.z()) - kSlack) * kPerCell));
    x1 = static_cast<int>(std::floor((static_cast<float>(mx.x()) + kSlack) * kPerCell));
    z1 = static_cast<int>(std::floor((static_cast<float>(mx.z()) + kSlack) * kPerCell));
    const long long wide = x1 - x0 + 1, deep = z1 - z0 + 1;
    return wide <= kMaxCells && deep <= kMaxCells && wide * deep <= kMaxCells;
  }

  // Whether the segment from + t d (t in 0..1) meets the box grown by a little slack.
  static bool crosses(const btVector3& from, const btVector3& d, const btVector3& mn, const btVector3& mx) {
    constexpr float kSlack = 1.0e-3f;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
      const float lo = static_cast<float>(mn[i]) - kSlack, hi = static_cast<float>(mx[i]) + kSlack;
      const float o = static_cast<float>(from[i]), v = static_cast<float>(d[i]);
      if (v == 0) {
        if (o < lo || o > hi) return false;
        continue;
      }
      float a = (lo - o) / v, b = (hi - o) / v;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (!(t0 <= t1)) return false;
    }
    return true;
  }

  std::vector<int>& bucket(int x, int z) {
    auto wrap = [](int v) { return ((v % kWrap) + kWrap) % kWrap; };
    return buckets_[static_cast<size_t>(wrap(x) * kWrap + wrap(z))];
  }

  void unlist(int index) {
    Entry& e = entries_[index];
    if (!e.listed) return;
    e.listed = false;
    auto drop = [index](std::vector<int>& v) {
      auto it = std::find(v.begin(), v.end(), index);
      if (it != v.end()) {
        *it = v.back();
        v.pop_back();
      }
    };
    if (e.big) {
      drop(big_);
      return;
    }
    for (int x = e.x0; x <= e.x1; ++x)
      for (int z = e.z0; z <= e.z1; ++z) drop(bucket(x, z));
  }

  std::vector<Entry> entries_;
  std::vector<int> free_;
  std::vector<std::vector<int>> buckets_ = std::vector<std::vector<int>>(kWrap * kWrap);
  std::vector<int> big_;
  unsigned stamp_ = 0;
};

// Bullet's broadphase, telling the grid where it puts each object: the pairs it finds (for the
// boxes it is given) and their order are Bullet's own. A short ray (of no thickness) visits the
// objects the grid finds near it with Bullet's own test of each one's box and Bullet's own
// callback, instead of Bullet's walk of its trees: the same objects, in another order, which the
// ray casts do not depend on.
//
// A moved object's box is kept grown ahead of it by half its size, so that most moves stay inside
// it and look for no new pairs. A box that jumps clear of the one kept for it is kept exactly as it
// is, though, so an object moving further each time than its own size (a body with no solid
// collider is a point) would look for new pairs at every move: boxes are given to Bullet at least
// kLeast wide. The pairs kept the longer are not tested while their own boxes are apart (the
// dispatcher's near test).
class Broadphase : public btDbvtBroadphase {
 public:
  Broadphase() { setVelocityPrediction(1); }
  RayGrid grid;
  bool gridRays = true;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& cb, const btVector3& aabbMin,
               const btVector3& aabbMax) override {
    const bool thin = aabbMin.isZero() && aabbMax.isZero();
    const bool near = gridRays && thin && grid.visit(rayFrom, rayTo, [&](btBroadphaseProxy* p) {
      const btDbvtNode* leaf = static_cast<btDbvtProxy*>(p)->leaf;
      btVector3 bounds[2] = {leaf->volume.Mins() - aabbMax, leaf->volume.Maxs() - aabbMin};
      btScalar tmin = 1.f;
      if (btRayAabb2(rayFrom, cb.m_rayDirectionInverse, cb.m_signs, bounds, tmin, 0.f, cb.m_lambda_max)) cb.process(p);
    });
    if (!near) btDbvtBroadphase::rayTest(rayFrom, rayTo, cb, aabbMin, aabbMax);
  }
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override {
    btBroadphaseProxy* p = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    grid.placed(p);
    return p;
  }
  void destroyProxy(btBroadphaseProxy* p, btDispatcher* dispatcher) override {
    grid.removed(p);
    btDbvtBroadphase::destroyProxy(p, dispatcher);
  }
  static constexpr btScalar kLeast = 2;
  void setAabb(btBroadphaseProxy* p, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    btVector3 mn = aabbMin, mx = aabbMax;
    for (int i = 0; i < 3; ++i) {
      const btScalar lack = kLeast - (mx[i] - mn[i]);
      if (lack > 0) {
        mn[i] -= lack / 2;
        mx[i] += lack / 2;
      }
    }
    btDbvtBroadphase::setAabb(p, mn, mx, dispatcher);
    grid.placed(p);
  }
};

bool dynamicBody(Rigidbody* b) { return b && !b->isKinematic(); }

Vector3 bodyVelocity(Rigidbody* b) { return b ? b->velocity() : Vector3{}; }

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  ContactFilter contactFilter;

  std::vector<Collider*> colliders;  // registration order
  std::vector<Rigidbody*> bodies;
  long long nextSeq = 0;
  bool aabbsStale = false;

  // What a sync looks at: the transforms of colliders and bodies that moved since the last sync
  // (each object with colliders or a body is followed, its colliders and bodies kept here by
  // object), and the colliders flagged for a new shape or a body of their own.
  std::vector<const Transform*> movedLog;
  struct Followed {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
  };
  std::map<const Transform*, Followed> followed;
  std::vector<Collider*> flagged;
  std::vector<Collider*> candidates;  // reused
  std::vector<Rigidbody*> movingBodies;
  std::vector<RayCollector::Raw> rayRaw;  // reused by ray casts
  std::vector<RaycastHit> rayBest;

  void flag(ColliderData& d) {
    if (d.flagged || !d.registered) return;
    d.flagged = true;
    flagged.push_back(d.self);
  }
  template <class T>
  static std::vector<T*>& followers(Followed& f) {
    if constexpr (std::is_same_v<T, Collider>) return f.colliders;
    else return f.bodies;
  }
  template <class T>
  void follow(T* x) {
    Transform& t = x->transform();
    Followed& f = followed[&t];
    followers<T>(f).push_back(x);
    if (f.colliders.size() + f.bodies.size() == 1) t.FollowMoves(&movedLog, &f);
  }
  template <class T>
  void unfollow(T* x) {
    Transform& t = x->transform();
    auto it = followed.find(&t);
    if (it == followed.end()) return;
    auto& v = followers<T>(it->second);
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
    if (!it->second.colliders.empty() || !it->second.bodies.empty()) return;
    t.StopFollowingMoves();
    followed.erase(it);
  }
  void unflag(ColliderData& d) {
    if (!d.flagged) return;
    d.flagged = false;
    flagged.erase(std::remove(flagged.begin(), flagged.end(), d.self), flagged.end());
  }

  // A pair of colliders touching in a step, with its points (as `a` sees them) in `points`.
  struct Pair {
    std::uint64_t ida = 0, idb = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    std::uint32_t firstPoint = 0, pointCount = 0;
    Vector3 normalSum;
  };
  // One touching point while gathering; `seq` keeps the gathering order among equal keys.
  struct PointRec {
    std::uint64_t ida, idb;
    Collider* a;
    Collider* b;
    bool trigger;
    std::uint32_t seq;
    ContactPoint cp;
  };
  std::vector<Pair> pairs;          // touching in the last step, by (ida, idb)
  std::vector<Pair> previousPairs;  // the step before, while dispatching
  std::vector<PointRec> gathered;   // reused buffers, so that a step allocates nothing once warm
  std::vector<ContactPoint> points;
  enum class Ev { Enter, Stay, Exit };
  struct Event {
    Ev kind;
    const Pair* pair;
  };
  std::vector<Event> events;
  std::vector<Ref<Component>> receivers;
  Collision collision;
  // While contacts are dispatched the pair lists stay as they are; colliders removed by the
  // callbacks lose their pairs once the dispatch is over.
  bool dispatching = false;
  std::vector<Collider*> removedWhileDispatching;

  Engine::HookId hook = 0;

  Impl() {
    world.getPairCache()->setOverlapFilterCallback(&contactFilter);
    world.setGravity(btVector3(0, 0, 0));
    world.setForceUpdateAllAabbs(false);
  }

  // ---- shapes ----

  void detachFromCompound(ColliderData& d) {
    if (!d.body) return;
    BodyData& bd = d.body->data();
    if (bd.compound)
      for (auto* part : d.parts) bd.compound->removeChildShape(part);
    markDirty(bd);
  }
  // A body whose compound is to be made again at the next sync.
  bool anyBodyDirty = false;
  void markDirty(BodyData& bd) {
    bd.dirty = true;
    anyBodyDirty = true;
  }

  void buildShape(ColliderData& d) {
    Collider* c = d.self;
    Vector3 s = c->transform().lossyScale();
    detachFromCompound(d);
    removeStandalone(d);
    d.parts.clear();
    d.partLocal.clear();
    d.root = nullptr;
    d.owned.clear();
    d.mesh.reset();
    d.builtScale = s;
    d.shapeDirty = false;
    auto own = [&](btCollisionShape* sh) {
      d.owned.emplace_back(sh);
      return sh;
    };
    auto single = [&](btCollisionShape* sh) {
      own(sh);
      d.parts.push_back(sh);
      d.partLocal.push_back(btTransform::getIdentity());
      d.root = sh;
    };
    switch (c->kind()) {
      case ColliderKind::Sphere: {
        auto* sc = static_cast<SphereCollider*>(c);
        single(new btSphereShape(atLeast(sc->radius() * maxAbs(s), 1e-4f)));
        break;
      }
      case ColliderKind::Box: {
        auto* bc = static_cast<BoxCollider*>(c);
        Vector3 he = Vector3::Scale(absV(bc->size()), absV(s)) * 0.5f;
        single(new btBoxShape(btVector3(atLeast(he.x, 1e-4f), atLeast(he.y, 1e-4f), atLeast(he.z, 1e-4f))));
        break;
      }
      case ColliderKind::Capsule: {
        auto* cc = static_cast<CapsuleCollider*>(c);
        int dir = std::clamp(cc->direction(), 0, 2);
        Vector3 as = absV(s);
        float axisScale = as[dir];
        float sideScale = dir == 0 ? std::max(as.y, as.z) : (dir == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y));
        float r = atLeast(cc->radius() * sideScale, 1e-4f);
        float cyl = std::max(0.0f, cc->height() * axisScale - 2 * r);
        if (dir == 0) single(new btCapsuleShapeX(r, cyl));
        else if (dir == 2) single(new btCapsuleShapeZ(r, cyl));
        else single(new btCapsuleShape(r, cyl));
        break;
      }
      case ColliderKind::Mesh: {
        auto* mc = static_cast<MeshCollider*>(c);
        const auto& v = mc->vertices();
        const auto& tri = mc->triangles();
        d.mesh = std::make_unique<btTriangleMesh>();
        int n = 0;
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
          int a = tri[i], b = tri[i + 1], e = tri[i + 2];
          int nv = static_cast<int>(v.size());
          if (a < 0 || b < 0 || e < 0 || a >= nv || b >= nv || e >= nv) continue;  // bad index: skipped
          d.mesh->addTriangle(toBt(Vector3::Scale(v[a], s)), toBt(Vector3::Scale(v[b], s)),
                              toBt(Vector3::Scale(v[e], s)), false);
          ++n;
        }
        if (n == 0) {
          d.mesh.reset();
          break;
        }
        auto* shape = new btBvhTriangleMeshShape(d.mesh.get(), true);
        shape->setMargin(0.01f);
        own(shape);
        d.root = shape;
        break;
      }
      case ColliderKind::BoxSet: {
        auto* bs = static_cast<BoxSetCollider*>(c);
        if (bs->boxes().empty()) break;
        auto* compound = new btCompoundShape(false, static_cast<int>(bs->boxes().size()));
        for (const auto& box : bs->boxes()) {
          Vector3 he = Vector3::Scale(absV(box.size), absV(s)) * 0.5f;
          auto* sh = own(new btBoxShape(btVector3(atLeast(he.x, 1e-4f), atLeast(he.y, 1e-4f), atLeast(he.z, 1e-4f))));
          btTransform local = makePose(Vector3::Scale(box.center, s), box.rotation.normalized());
          d.parts.push_back(sh);
          d.partLocal.push_back(local);
          compound->addChildShape(local, sh);
        }
        own(compound);
        d.root = compound;
        break;
      }
    }
    d.hasShape = d.root != nullptr;
  }

  // ---- standalone collision objects ----

  void removeStandalone(ColliderData& d) {
    if (d.inWorld && d.object) world.removeCollisionObject(d.object.get());
    d.inWorld = false;
  }

  void addStandalone(ColliderData& d) {
    removeStandalone(d);
    if (d.body || !d.hasShape) return;
    if (!d.object) d.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = d.object.get();
    o->setCollisionShape(d.root);
    int flags = 0;
    if (d.self->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= d.follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setUserPointer(&d);
    o->setUserIndex(kOwnerCollider);
    Vector3 p;
    Quaternion q;
    colliderPose(d.self, p, q);
    btTransform pose = makePose(p, q);
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    d.lastPos = p;
    d.lastRot = q;
    d.posed = true;
    int group = d.follows ? kGroupBody : kGroupStatic;
    int mask = d.follows ? kMaskAll : (kGroupBody | kGroupQuery);
    world.addCollisionObject(o, group, mask);
    o->forceActivationState(d.follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    d.inWorld = true;
  }

  // ---- bodies ----

  void removeBodyFromWorld(BodyData& bd) {
    if (bd.inWorld && bd.rb) {
      bd.velocity = fromBt(bd.rb->getLinearVelocity());
      bd.angularVelocity = fromBt(bd.rb->getAngularVelocity());
      world.removeRigidBody(bd.rb.get());
    }
    bd.inWorld = false;
  }

  void rebuildBody(BodyData& bd) {
    Rigidbody* b = bd.self;
    removeBodyFromWorld(bd);
    bd.dirty = false;
    auto compound = std::make_unique<btCompoundShape>(false);
    bd.childOwner.clear();
    bd.childLocal.clear();
    bd.childrenOffObject = false;
    bd.contactCategory = 0;
    bd.contactMask = 0;
    Transform& bt = b->transform();
    btTransform bodyPose = makePose(bt.position(), bt.rotation());
    btTransform inv = bodyPose.inverse();
    for (Collider* c : colliders) {
      ColliderData& d = c->data();
      if (d.body != b || !d.hasShape) continue;
      if (c->gameObject() != b->gameObject()) bd.childrenOffObject = true;
      bd.contactCategory |= c->contactCategory();
      bd.contactMask |= c->contactMask();
      Vector3 p;
      Quaternion q;
      colliderPose(c, p, q);
      btTransform cp = inv * makePose(p, q);
      for (size_t k = 0; k < d.parts.size(); ++k) {
        btTransform local = cp * d.partLocal[k];
        compound->addChildShape(local, d.parts[k]);
        bd.childOwner.push_back(c);
        bd.childLocal.push_back(local);
      }
    }
    if (!bd.rb) {
      btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, compound.get(), btVector3(1, 1, 1));
      bd.rb = std::make_unique<btRigidBody>(ci);
      bd.rb->setLinearVelocity(toBt(bd.velocity));
      bd.rb->setAngularVelocity(toBt(bd.angularVelocity));
    } else {
      bd.rb->setCollisionShape(compound.get());
    }
    bd.compound = std::move(compound);
    btRigidBody* rb = bd.rb.get();
    rb->setUserPointer(&bd);
    rb->setUserIndex(kOwnerBody);
    int flags =
        rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b->isKinematic()) {
      rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
      rb->setCollisionFlags(flags);
      float m = atLeast(b->mass(), 1e-7f);
      btVector3 inertia(0, 0, 0);
      int n = bd.compound->getNumChildShapes();
      if (n == 1 && bd.childLocal[0].getOrigin().isZero())
        bd.compound->getChildShape(0)->calculateLocalInertia(m, inertia);
      else if (n > 0) bd.compound->calculateLocalInertia(m, inertia);
      if (!(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0)) {
        float v = 0.4f * m * 0.25f;  // a solid ball of radius 0.5
        inertia.setValue(v, v, v);
      }
      rb->setMassProps(m, inertia);
    }
    applyFactors(bd);
    rb->updateInertiaTensor();
    rb->setDamping(0, 0);
    rb->setSleepingThresholds(0, 0);
    rb->setFriction(0.6f);
    rb->setRestitution(0.0f);
    rb->setCenterOfMassTransform(bodyPose);
    rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    int mask = bd.childOwner.empty() ? 0 : kMaskAll;
    world.addRigidBody(rb, kGroupBody, mask);
    rb->setGravity(btVector3(0, 0, 0));
    rb->forceActivationState(DISABLE_DEACTIVATION);
    bd.inWorld = true;
    bd.posed = true;
    bd.lastPos = bt.position();
    bd.lastRot = bt.rotation();
  }

  static void applyFactors(BodyData& bd) {
    unsigned c = bd.self->constraints();
    bd.rb->setLinearFactor(
        btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1));
    bd.rb->setAngularFactor(
        btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1));
  }

  // ---- contacts ----

  Collider* resolve(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kOwnerCollider) {
      auto* d = static_cast<ColliderData*>(o->getUserPointer());
      return d->registered ? d->self : nullptr;
    }
    if (o->getUserIndex() == kOwnerBody) {
      auto* bd = static_cast<BodyData*>(o->getUserPointer());
      if (bd->childOwner.empty()) return nullptr;
      if (index < 0 || index >= static_cast<int>(bd->childOwner.size())) {
        if (bd->childOwner.size() == 1) return bd->childOwner[0];
        return nullptr;
      }
      Collider* c = bd->childOwner[static_cast<size_t>(index)];
      return c->data().registered ? c : nullptr;
    }
    return nullptr;
  }

  void dropPairsOf(Collider* c) {
    if (dispatching) {
      removedWhileDispatching.push_back(c);
      return;
    }
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const Pair& p) { return p.a.get() == c || p.b.get() == c || !p.a || !p.b; }),
                pairs.end());
  }

  void dropPairsRemovedWhileDispatching() {
    if (removedWhileDispatching.empty()) return;
    auto removed = [&](const Collider* c) {
      return std::find(removedWhileDispatching.begin(), removedWhileDispatching.end(), c) !=
             removedWhileDispatching.end();
    };
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const Pair& p) { return !p.a || !p.b || removed(p.a.get()) || removed(p.b.get()); }),
                pairs.end());
    removedWhileDispatching.clear();
  }
};

// ---- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
  impl_->dispatcher.reach = contactOffset_;
  impl_->hook = engine.AddHook(Phase::FixedStep, [this] { Step(static_cast<float>(Time::fixedDeltaTime())); });
}

PhysicsWorld::~PhysicsWorld() {
  // Normally everything has unregistered already; take out what is left so Bullet holds nothing.
  for (Collider* c : impl_->colliders) {
    ColliderData& d = c->data();
    impl_->removeStandalone(d);
    impl_->unfollow(c);
    d.flagged = false;
    d.registered = false;
    d.body = nullptr;
  }
  for (Rigidbody* b : impl_->bodies) {
    impl_->removeBodyFromWorld(b->data());
    impl_->unfollow(b);
    b->data().registered = false;
  }
}

PhysicsWorld& PhysicsWorld::current() { return EngineLocal<PhysicsWorld>::get(); }
PhysicsWorld* PhysicsWorld::find() { return EngineLocal<PhysicsWorld>::find(); }

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::contactPairCount() const { return impl_->pairs.size(); }

void PhysicsWorld::addCollider(Collider* c) {
  ColliderData& d = c->data();
  if (d.registered) return;
  d.registered = true;
  d.registrationSeq = ++impl_->nextSeq;
  d.body = nullptr;
  d.follows = nullptr;
  d.shapeDirty = true;
  d.attachPending = true;
  impl_->colliders.push_back(c);
  impl_->follow(c);
  impl_->flag(d);
  attachPending_ = true;
}

void PhysicsWorld::removeCollider(Collider* c) {
  ColliderData& d = c->data();
  if (!d.registered) return;
  impl_->detachFromCompound(d);
  impl_->removeStandalone(d);
  impl_->unfollow(c);
  impl_->unflag(d);
  d.registered = false;
  d.body = nullptr;
  d.follows = nullptr;
  auto& v = impl_->colliders;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  impl_->dropPairsOf(c);
  membershipDirty_ = true;
}

void PhysicsWorld::addBody(Rigidbody* b) {
  BodyData& bd = b->data();
  if (bd.registered) return;
  bd.registered = true;
  bd.registrationSeq = ++impl_->nextSeq;
  impl_->markDirty(bd);
  impl_->bodies.push_back(b);
  impl_->follow(b);
  if (bd.hasMovePos || bd.hasMoveRot) movesPending_ = true;
  membershipDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody* b) {
  BodyData& bd = b->data();
  if (!bd.registered) return;
  impl_->removeBodyFromWorld(bd);
  impl_->unfollow(b);
  // Its colliders become scenery (or join another body) at the next sync.
  for (Collider* c : impl_->colliders) {
    ColliderData& d = c->data();
    if (d.body == b) {
      d.body = nullptr;
      d.shapeDirty = true;
      impl_->flag(d);
    }
    if (d.follows == b) {
      d.follows = nullptr;
      impl_->removeStandalone(d);
      d.shapeDirty = true;
      impl_->flag(d);
    }
  }
  bd.rb.reset();
  bd.compound.reset();
  bd.childOwner.clear();
  bd.registered = false;
  auto& v = impl_->bodies;
  v.erase(std::remove(v.begin(), v.end(), b), v.end());
  membershipDirty_ = true;
}

void PhysicsWorld::markColliderDirty(Collider* c) {
  ColliderData& d = c->data();
  if (!d.registered) return;
  d.shapeDirty = true;
  impl_->flag(d);
  membershipDirty_ = true;  // a trigger switch may move it in or out of a body
}

void PhysicsWorld::markBodyDirty(Rigidbody* b) {
  BodyData& bd = b->data();
  if (!bd.registered) return;
  impl_->markDirty(bd);
}

void PhysicsWorld::colliderBounds(const Collider* c, Vector3& mn, Vector3& mx) const {
  const ColliderData& d = const_cast<Collider*>(c)->data();
  mn = mx = Vector3{};
  if (!d.registered || !d.hasShape) return;
  btVector3 a, b;
  if (d.body) {
    const BodyData& bd = d.body->data();
    if (!bd.rb) return;
    bool first = true;
    for (size_t i = 0; i < bd.childOwner.size(); ++i) {
      if (bd.childOwner[i] != c) continue;
      btVector3 ca, cb;
      bd.compound->getChildShape(static_cast<int>(i))->getAabb(bd.rb->getWorldTransform() * bd.childLocal[i], ca, cb);
      if (first) {
        a = ca;
        b = cb;
        first = false;
      } else {
        a.setMin(ca);
        b.setMax(cb);
      }
    }
    if (first) return;
  } else if (d.object) {
    d.root->getAabb(d.object->getWorldTransform(), a, b);
  } else {
    return;
  }
  mn = fromBt(a);
  mx = fromBt(b);
}

// Brings the Bullet side in line with the scene: who belongs to which body, rebuilt shapes,
// and poses of everything game code may have moved.
void PhysicsWorld::syncAll() {
  Impl& m = *impl_;
  auto bySeq = [](const Collider* a, const Collider* b) {
    return const_cast<Collider*>(a)->data().registrationSeq < const_cast<Collider*>(b)->data().registrationSeq;
  };
  std::sort(m.flagged.begin(), m.flagged.end(), bySeq);
  if (membershipDirty_ || attachPending_) {
    bool all = membershipDirty_;
    membershipDirty_ = attachPending_ = false;
    auto look = [&](Collider* c) {
      ColliderData& d = c->data();
      if (!all && !d.attachPending) return;
      d.attachPending = false;
      Rigidbody* above = registeredBodyAbove(c);
      bool solidChild = above && !c->isTrigger() && c->kind() != ColliderKind::Mesh;
      Rigidbody* body = solidChild ? above : nullptr;
      Rigidbody* follows = solidChild ? nullptr : above;
      if (body != d.body || follows != d.follows) {
        m.detachFromCompound(d);
        m.removeStandalone(d);
        d.body = body;
        d.follows = follows;
        if (body) m.markDirty(body->data());
        d.shapeDirty = true;
        m.flag(d);
      }
    };
    if (all) {
      for (Collider* c : m.colliders) look(c);
      std::sort(m.flagged.begin(), m.flagged.end(), bySeq);
    } else {
      // New colliders are flagged, and sorted above.
      for (size_t i = 0, n = m.flagged.size(); i < n; ++i) look(m.flagged[i]);
    }
  }
  // The colliders to look at, in registration order: the flagged ones and those that moved.
  auto& cand = m.candidates;
  cand.clear();
  for (Collider* c : m.flagged) {
    c->data().flagged = false;
    cand.push_back(c);
  }
  m.flagged.clear();
  const size_t flaggedCount = cand.size();
  for (const Transform* t : m.movedLog)
    if (t->moved())
      for (Collider* c : static_cast<Impl::Followed*>(t->followTag())->colliders) cand.push_back(c);
  if (cand.size() > flaggedCount) {
    std::sort(cand.begin(), cand.end(), bySeq);
    cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
  }
  // Only objects that moved since the last sync can have a new scale or pose.
  for (Collider* c : cand) {
    ColliderData& d = c->data();
    if (d.shapeDirty || (c->transform().moved() && c->transform().lossyScale() != d.builtScale)) {
      m.buildShape(d);
      if (d.body) m.markDirty(d.body->data());
      else m.addStandalone(d);
    } else if (!d.body && d.hasShape && !d.inWorld) {
      m.addStandalone(d);
    }
  }
  if (m.anyBodyDirty) {
    m.anyBodyDirty = false;
    for (Rigidbody* b : m.bodies)
      if (b->data().dirty || !b->data().rb) m.rebuildBody(b->data());
  }

  // Poses, of the bodies that may have moved: a body is followed like a collider, so one whose
  // transform is clear (and whose solid colliders on other objects are) is where Bullet has it.
  auto& moving = m.movingBodies;
  moving.clear();
  if (movesPending_) {
    movesPending_ = false;
    moving = m.bodies;
  } else {
    for (const Transform* t : m.movedLog) {
      if (!t->moved()) continue;
      auto* f = static_cast<Impl::Followed*>(t->followTag());
      for (Rigidbody* b : f->bodies) moving.push_back(b);
      for (Collider* c : f->colliders)
        if (Rigidbody* b = c->data().body; b && b->data().childrenOffObject) moving.push_back(b);
    }
    if (moving.size() > 1) {
      std::sort(moving.begin(), moving.end(),
                [](Rigidbody* a, Rigidbody* b) { return a->data().registrationSeq < b->data().registrationSeq; });
      moving.erase(std::unique(moving.begin(), moving.end()), moving.end());
    }
  }
  for (Rigidbody* b : moving) {
    BodyData& bd = b->data();
    Transform& t = b->transform();
    if (bd.hasMovePos) {
      t.setPosition(bd.movePos);
      bd.hasMovePos = false;
    }
    if (bd.hasMoveRot) {
      t.setRotation(bd.moveRot);
      bd.hasMoveRot = false;
    }
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    btRigidBody* rb = bd.rb.get();
    bool moved = !(p == bd.lastPos && q == bd.lastRot);
    if (moved) {
      btTransform pose = makePose(p, q);
      if (b->isKinematic()) {
        rb->setWorldTransform(pose);  // Bullet derives the kinematic velocity from the move
      } else {
        rb->setCenterOfMassTransform(pose);
      }
      m.world.updateSingleAabb(rb);
      bd.lastPos = p;
      bd.lastRot = q;
    }
    bool childMoved = t.moved();
    if (bd.childrenOffObject && !childMoved)
      for (Collider* c : bd.childOwner)
        if (c->transform().moved()) {
          childMoved = true;
          break;
        }
    if (bd.childrenOffObject && childMoved) {
      btTransform inv = makePose(p, q).inverse();
      bool changed = false;
      for (size_t i = 0; i < bd.childOwner.size();) {
        Collider* c = bd.childOwner[i];
        ColliderData& d = c->data();
        Vector3 cp;
        Quaternion cq;
        colliderPose(c, cp, cq);
        btTransform base = inv * makePose(cp, cq);
        for (size_t k = 0; k < d.parts.size(); ++k, ++i) {
          btTransform local = base * d.partLocal[k];
          if (!sameTransform(local, bd.childLocal[i])) {
            bd.childLocal[i] = local;
            bd.compound->updateChildTransform(static_cast<int>(i), local, false);
            changed = true;
          }
        }
      }
      if (changed) {
        bd.compound->recalculateLocalAabb();
        m.world.updateSingleAabb(rb);
      }
    }
  }
  for (Collider* c : cand) {
    ColliderData& d = c->data();
    if (!d.inWorld || !c->transform().moved()) continue;
    Vector3 p;
    Quaternion q;
    colliderPose(c, p, q);
    if (p == d.lastPos && q == d.lastRot) continue;
    btTransform pose = makePose(p, q);
    d.object->setWorldTransform(pose);
    if (!d.follows) d.object->setInterpolationWorldTransform(pose);
    m.world.updateSingleAabb(d.object.get());
    d.lastPos = p;
    d.lastRot = q;
  }
  Transform::TakeMoveLog(m.movedLog);
}

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  if (dt <= 0) return;
  syncAll();

  // Velocities: pending forces and impulses, gravity, drag.
  for (Rigidbody* b : m.bodies) {
    BodyData& bd = b->data();
    btRigidBody* rb = bd.rb.get();
    if (b->isKinematic()) {
      bd.pendingForce = bd.pendingImpulse = bd.pendingTorque = bd.pendingAngularImpulse = Vector3{};
      continue;
    }
    float invMass = static_cast<float>(rb->getInvMass());
    btVector3 v = rb->getLinearVelocity();
    Vector3 acc = bd.pendingForce * invMass;
    if (b->useGravity()) acc += gravity_;
    v += toBt(bd.pendingImpulse * invMass + acc * dt);
    v *= rb->getLinearFactor();
    v *= btScalar(1.0f / (1.0f + b->drag() * dt));
    btVector3 w = rb->getAngularVelocity();
    btVector3 angularImpulse = toBt(bd.pendingAngularImpulse + bd.pendingTorque * dt);
    w += rb->getInvInertiaTensorWorld() * angularImpulse;
    w *= rb->getAngularFactor();
    w *= btScalar(1.0f / (1.0f + b->angularDrag() * dt));
    float wl = static_cast<float>(w.length());
    if (wl > b->maxAngularVelocity() && wl > 0) w *= btScalar(b->maxAngularVelocity() / wl);
    rb->setLinearVelocity(v);
    rb->setAngularVelocity(w);
    bd.pendingForce = bd.pendingImpulse = bd.pendingTorque = bd.pendingAngularImpulse = Vector3{};
  }

  // Overlaps that nothing resolves may sink deep into each other, where Bullet would keep stale
  // points; they are found afresh every step.
  for (int i = 0, n = m.dispatcher.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* man = m.dispatcher.getManifoldByIndexInternal(i);
    if (foundAfreshEachStep(man->getBody0(), man->getBody1())) man->clearManifold();
  }
  m.dispatcher.quick.clear();
  m.dispatcher.quickTriggers = quickTriggers_;
  m.world.stepSimulation(dt, 0);
  ++steps_;
  m.aabbsStale = true;

  // Dynamic bodies carry their transforms.
  for (Rigidbody* b : m.bodies) {
    BodyData& bd = b->data();
    if (b->isKinematic()) continue;
    const btTransform& wt = bd.rb->getWorldTransform();
    Transform& t = b->transform();
    t.setPosition(fromBt(wt.getOrigin()));
    t.setRotation(fromBt(wt.getRotation()));
    bd.lastPos = t.position();
    bd.lastRot = t.rotation();
  }

  gatherAndDispatch();
}

void PhysicsWorld::gatherAndDispatch() {
  Impl& m = *impl_;
  using Pair = Impl::Pair;
  using PointRec = Impl::PointRec;
  using Ev = Impl::Ev;
  // A pair that turns from solid to trigger (or back) ends as one kind and starts as the other.
  auto pairLess = [](const Pair& x, const Pair& y) {
    if (x.ida != y.ida) return x.ida < y.ida;
    if (x.idb != y.idb) return x.idb < y.idb;
    return x.trigger < y.trigger;
  };
  auto& cur = m.gathered;
  cur.clear();
  auto gather = [&](const btCollisionObject* o0, const btCollisionObject* o1, int index0, int index1,
                    const btVector3& onA, const btVector3& onB, const btVector3& normalOnB, btScalar distance) {
    if (distance > contactOffset_) return;
    Collider* c0 = m.resolve(o0, index0);
    Collider* c1 = m.resolve(o1, index1);
    if (!c0 || !c1 || c0 == c1) return;
    Rigidbody* r0 = c0->attachedRigidbody();
    Rigidbody* r1 = c1->attachedRigidbody();
    if (r0 && r0 == r1) return;
    bool trigger = c0->isTrigger() || c1->isTrigger();
    if (!trigger && !dynamicBody(r0) && !dynamicBody(r1)) return;
    if (!r0 && !r1) return;
    bool swap = c1->instanceId() < c0->instanceId();
    Collider* a = swap ? c1 : c0;
    Collider* b = swap ? c0 : c1;
    // Bullet's normal points from object 1 to object 0.
    Vector3 n0 = fromBt(normalOnB);
    PointRec r;
    r.ida = a->instanceId();
    r.idb = b->instanceId();
    r.a = a;
    r.b = b;
    r.trigger = trigger;
    r.seq = static_cast<std::uint32_t>(cur.size());
    r.cp.point = (fromBt(onA) + fromBt(onB)) * 0.5f;
    r.cp.normal = swap ? -n0 : n0;
    r.cp.separation = static_cast<float>(distance);
    r.cp.thisCollider = a;
    r.cp.otherCollider = b;
    cur.push_back(r);
  };
  int nm = m.dispatcher.getNumManifolds();
  for (int i = 0; i < nm; ++i) {
    btPersistentManifold* man = m.dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0, n = man->getNumContacts(); j < n; ++j) {
      const btManifoldPoint& pt = man->getContactPoint(j);
      gather(man->getBody0(), man->getBody1(), pt.m_index0, pt.m_index1, pt.getPositionWorldOnA(),
             pt.getPositionWorldOnB(), pt.m_normalWorldOnB, pt.getDistance());
    }
  }
  for (const QuickPoint& q : m.dispatcher.quick) gather(q.o0, q.o1, -1, -1, q.onA, q.onB, q.normalOnB, q.distance);
  m.dispatcher.quick.clear();
  // By pair, and within a pair in the order Bullet gave the points.
  std::sort(cur.begin(), cur.end(), [](const PointRec& x, const PointRec& y) {
    if (x.ida != y.ida) return x.ida < y.ida;
    if (x.idb != y.idb) return x.idb < y.idb;
    if (x.trigger != y.trigger) return x.trigger < y.trigger;
    return x.seq < y.seq;
  });
  // Merge the points of one pair.
  m.previousPairs.swap(m.pairs);
  std::vector<Pair>& previous = m.previousPairs;
  m.pairs.clear();
  m.points.clear();
  for (const auto& r : cur) {
    Pair* last = m.pairs.empty() ? nullptr : &m.pairs.back();
    if (last && last->ida == r.ida && last->idb == r.idb && last->trigger == r.trigger) {
      last->normalSum += r.cp.normal;
    } else {
      Pair p;
      p.ida = r.ida;
      p.idb = r.idb;
      p.a = Ref<Collider>(r.a);
      p.b = Ref<Collider>(r.b);
      p.trigger = r.trigger;
      p.firstPoint = static_cast<std::uint32_t>(m.points.size());
      p.normalSum = r.cp.normal;
      m.pairs.push_back(std::move(p));
      last = &m.pairs.back();
    }
    m.points.push_back(r.cp);
    ++last->pointCount;
  }

  auto& events = m.events;
  events.clear();
  // Exits first, then the current pairs in order: enter on the first step, stay on every step.
  {
    size_t i = 0, j = 0;
    auto less = pairLess;
    while (i < previous.size()) {
      if (j < m.pairs.size() && less(m.pairs[j], previous[i])) {
        ++j;
      } else if (j < m.pairs.size() && !less(previous[i], m.pairs[j])) {
        ++i;
        ++j;
      } else {
        events.push_back({Ev::Exit, &previous[i]});
        ++i;
      }
    }
    i = 0;
    for (auto& p : m.pairs) {
      while (i < previous.size() && less(previous[i], p)) ++i;
      bool existed = i < previous.size() && !less(p, previous[i]);
      if (!existed) events.push_back({Ev::Enter, &p});
      events.push_back({Ev::Stay, &p});
    }
  }
  if (events.empty()) {
    previous.clear();
    return;
  }

  // Callbacks may add, remove or move colliders: the lists stay put until the dispatch is over.
  m.dispatching = true;
  auto live = [](const Ref<Collider>& r) { return r && r->data().registered; };
  // The collision one side sees, made once that side has a component to receive it.
  auto makeCollision = [&](const Pair& p, bool forA, Ev kind) {
    Collision& col = m.collision;
    Collider* self = forA ? p.a.get() : p.b.get();
    Collider* other = forA ? p.b.get() : p.a.get();
    col.collider = other;
    col.thisCollider = self;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = other->gameObject();
    col.relativeVelocity = bodyVelocity(other->attachedRigidbody()) - bodyVelocity(self->attachedRigidbody());
    col.contacts.clear();
    if (kind == Ev::Exit) {
      col.normal = Vector3{};
      return;
    }
    Vector3 sum = forA ? p.normalSum : -p.normalSum;
    col.normal = sum.normalized();
    for (std::uint32_t k = 0; k < p.pointCount; ++k) {
      ContactPoint q = m.points[p.firstPoint + k];
      if (!forA) {
        q.normal = -q.normal;
        q.thisCollider = self;
        q.otherCollider = other;
      }
      col.contacts.push_back(q);
    }
  };
  auto deliver = [&](const Pair& p, bool forA, Ev kind) {
    const Ref<Collider>& rs = forA ? p.a : p.b;
    const Ref<Collider>& ro = forA ? p.b : p.a;
    Collider* self = rs.get();
    Collider* other = ro.get();
    GameObject* objs[2] = {self->gameObject(), nullptr};
    int count = 1;
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
      objs[count++] = rb->gameObject();
    bool built = false;
    const int slot = (p.trigger ? 0 : 3) + (kind == Ev::Enter ? 0 : kind == Ev::Stay ? 1 : 2);
    const std::uint8_t lacking = static_cast<std::uint8_t>(Component::kLacksTriggerEnter << slot);
    for (int k = 0; k < count; ++k) {
      auto& comps = m.receivers;
      comps.clear();
      for (auto& c : objs[k]->components())
        if (!(c->lacksContact_ & lacking)) comps.emplace_back(c.get());
      for (auto& rc : comps) {
        if (!live(rs) || !live(ro)) return;
        Component* c = rc.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (p.trigger) {
          if (kind == Ev::Enter) c->OnTriggerEnter(other);
          else if (kind == Ev::Stay) c->OnTriggerStay(other);
          else c->OnTriggerExit(other);
        } else {
          if (!built) {
            makeCollision(p, forA, kind);
            built = true;
          }
          const Collision& col = m.collision;
          if (kind == Ev::Enter) c->OnCollisionEnter(col);
          else if (kind == Ev::Stay) c->OnCollisionStay(col);
          else c->OnCollisionExit(col);
        }
      }
    }
  };
  for (const auto& e : events) {
    const Pair& p = *e.pair;
    if (!live(p.a) || !live(p.b)) continue;
    deliver(p, true, e.kind);
    if (live(p.a) && live(p.b)) deliver(p, false, e.kind);
  }
  m.receivers.clear();
  previous.clear();
  m.dispatching = false;
  m.dropPairsRemovedWhileDispatching();
}

// ---- queries ------------------------------------------------------------------------------------

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::vector<std::pair<const btCollisionObject*, int>> raw;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (w0->getCollisionObject() == probe) raw.emplace_back(w1->getCollisionObject(), index1);
    else raw.emplace_back(w0->getCollisionObject(), index0);
    (void)cp;
    return 0;
  }
};

bool wantTriggers(QueryTriggerInteraction t, bool global) {
  if (t == QueryTriggerInteraction::Ignore) return false;
  if (t == QueryTriggerInteraction::Collide) return true;
  return global;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers, const ColliderFilter* only) {
  std::vector<RaycastHit> out;
  Vector3 dir = direction.normalized();
  if (dir == Vector3{} || !(maxDistance > 0)) return out;
  float len = std::min(maxDistance, 1.0e6f);
  syncAll();
  Impl& m = *impl_;
  if (m.aabbsStale) {
    m.world.updateAabbs();
    m.aabbsStale = false;
  }
  btVector3 from = toBt(origin), to = toBt(origin + dir * len);
  bool hitTriggers = wantTriggers(triggers, queriesHitTriggers_);
  const bool filtered = only && *only;
  // A collider this cast reports: triggers as asked, on the layers asked, and the filter's.
  auto accepted = [&](const Collider* c) {
    return !(c->isTrigger() && !hitTriggers) && layerPasses(const_cast<Collider*>(c), layerMask) &&
           (!filtered || (*only)(*c));
  };
  auto looked = [&](const Collider* c) { return c && c->data().registered && accepted(c); };
  RayCollector cb(m.rayRaw);
  cb.m_collisionFilterGroup = kGroupQuery;
  cb.m_collisionFilterMask = kMaskAll;
  // With a filter, objects none of whose colliders pass are not tested; the others are tested
  // whole, as without it, so that the hits of the colliders that pass stay the same.
  if (filtered)
    cb.skip = [&](const btCollisionObject* o) {
      if (o->getUserIndex() == kOwnerCollider)
        return !looked(static_cast<const ColliderData*>(o->getUserPointer())->self);
      if (o->getUserIndex() == kOwnerBody) {
        for (const Collider* c : static_cast<const BodyData*>(o->getUserPointer())->childOwner)
          if (looked(c)) return false;
      }
      return true;
    };
  m.broadphase.gridRays = gridRays_;
  m.world.rayTest(from, to, cb);
  // The nearest hit of each collider (the first of equals), then all by distance and id.
  auto& best = m.rayBest;
  best.clear();
  for (const auto& r : cb.raw) {
    Collider* c = m.resolve(r.obj, r.child);
    if (!c || !accepted(c)) continue;
    float dist = static_cast<float>(r.fraction) * len;
    auto it = std::find_if(best.begin(), best.end(), [c](const RaycastHit& h) { return h.collider == c; });
    if (it != best.end() && it->distance <= dist) continue;
    RaycastHit h;
    h.collider = c;
    h.distance = dist;
    h.point = origin + dir * dist;
    h.normal = fromBt(r.normal).normalized();
    if (it != best.end()) *it = h;
    else best.push_back(h);
  }
  std::sort(best.begin(), best.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->instanceId() < b.collider->instanceId();
  });
  out.assign(best.begin(), best.end());
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius >= 0)) return {};
  btSphereShape sphere(atLeast(radius, 1e-4f));
  return overlap(&sphere, center, Quaternion::identity(), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int layerMask, QueryTriggerInteraction triggers) {
  if (!(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0)) return {};
  btBoxShape box(toBt({atLeast(halfExtents.x, 1e-4f), atLeast(halfExtents.y, 1e-4f), atLeast(halfExtents.z, 1e-4f)}));
  box.setMargin(0);
  return overlap(&box, center, orientation, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlap(void* probeShape, Vector3 center, Quaternion orientation, int layerMask,
                                             QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  syncAll();
  Impl& m = *impl_;
  if (m.aabbsStale) {
    m.world.updateAabbs();
    m.aabbsStale = false;
  }
  btCollisionObject probe;
  probe.setCollisionShape(static_cast<btCollisionShape*>(probeShape));
  probe.setWorldTransform(makePose(center, orientation.normalized()));
  OverlapCollector cb;
  cb.probe = &probe;
  cb.m_collisionFilterGroup = kGroupQuery;
  cb.m_collisionFilterMask = kMaskAll;
  m.world.contactTest(&probe, cb);
  bool hitTriggers = wantTriggers(triggers, queriesHitTriggers_);
  std::map<std::uint64_t, Collider*> found;
  for (const auto& [obj, index] : cb.raw) {
    Collider* c = m.resolve(obj, index);
    if (!c || (c->isTrigger() && !hitTriggers) || !layerPasses(c, layerMask)) continue;
    found[c->instanceId()] = c;
  }
  for (auto& [id, c] : found) out.push_back(c);
  return out;
}

namespace {
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  struct Raw {
    const btCollisionObject* obj;
    int child;
    btScalar fraction;
    btVector3 normal;
    btVector3 point;
  };
  std::vector<Raw> raw;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    raw.push_back({r.m_hitCollisionObject, child, r.m_hitFraction, n, r.m_hitPointLocal});
    return m_closestHitFraction;  // keep every hit; the nearest accepted one is chosen after filtering
  }
};
}  // namespace

bool PhysicsWorld::BoxCast(Vector3 origin, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                           Quaternion orientation, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  if (!(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0)) return false;
  btBoxShape box(toBt({atLeast(halfExtents.x, 1e-4f), atLeast(halfExtents.y, 1e-4f), atLeast(halfExtents.z, 1e-4f)}));
  box.setMargin(0);
  return sweep(&box, origin, orientation, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
  if (!(radius >= 0)) return false;
  btSphereShape sphere(atLeast(radius, 1e-4f));
  return sweep(&sphere, origin, Quaternion::identity(), direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::sweep(void* convexShape, Vector3 origin, Quaternion orientation, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  Vector3 dir = direction.normalized();
  if (dir == Vector3{} || !(maxDistance > 0)) return false;
  float len = std::min(maxDistance, 1.0e6f);
  syncAll();
  Impl& m = *impl_;
  if (m.aabbsStale) {
    m.world.updateAabbs();
    m.aabbsStale = false;
  }
  btQuaternion q = toBt(orientation.normalized());
  btTransform from(q, toBt(origin)), to(q, toBt(origin + dir * len));
  SweepCollector cb;
  cb.m_collisionFilterGroup = kGroupQuery;
  cb.m_collisionFilterMask = kMaskAll;
  m.world.convexSweepTest(static_cast<btConvexShape*>(convexShape), from, to, cb);
  bool hitTriggers = wantTriggers(triggers, queriesHitTriggers_);
  bool found = false;
  for (const auto& r : cb.raw) {
    Collider* c = m.resolve(r.obj, r.child);
    if (!c || (c->isTrigger() && !hitTriggers) || !layerPasses(c, layerMask)) continue;
    float dist = static_cast<float>(r.fraction) * len;
    if (found && (hit.distance < dist || (hit.distance == dist && hit.collider->instanceId() < c->instanceId())))
      continue;
    found = true;
    hit.collider = c;
    hit.distance = dist;
    hit.point = fromBt(r.point);
    hit.normal = fromBt(r.normal).normalized();
  }
  return found;
}

// ---- Physics facade -----------------------------------------------------------------------------

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
const std::string& RaycastHit::tag() const {
  static const std::string none;
  return collider ? collider->gameObject()->tag() : none;
}

namespace Physics {

Vector3 gravity() { return PhysicsWorld::current().gravity(); }
void setGravity(Vector3 g) { PhysicsWorld::current().setGravity(g); }
bool queriesHitTriggers() { return PhysicsWorld::current().queriesHitTriggers(); }
void setQueriesHitTriggers(bool on) { PhysicsWorld::current().setQueriesHitTriggers(on); }

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
  return PhysicsWorld::current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers, const ColliderFilter& only) {
  return PhysicsWorld::current().RaycastAll(origin, direction, maxDistance, layerMask, triggers, &only);
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
  auto hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit h;
  return Raycast(origin, direction, h, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::current().OverlapSphere(center, radius, layerMask, triggers);
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                  QueryTriggerInteraction triggers) {
  return PhysicsWorld::current().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit, Quaternion orientation,
             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::current().BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, layerMask,
                                         triggers);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                QueryTriggerInteraction triggers) {
  return PhysicsWorld::current().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

long long stepCount() {
  PhysicsWorld* w = PhysicsWorld::find();
  return w ? w->stepCount() : 0;
}

}  // namespace Physics

}  // namespace eng
