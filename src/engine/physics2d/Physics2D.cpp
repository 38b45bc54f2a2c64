/*
 * Steps a flat scene of circles and axis-aligned boxes, reducing each pair to a Contact whose
 * normal points from the first collider to the second. Colliders enter the world's list when
 * enabled and leave it when disabled; the list holds Refs, and Step sorts the live ones by
 * creation before using them. All motion and push-out is finished before the first callback runs.
 * The trigger pairs kept from one step to the next are what tells a new overlap from a continuing
 * one.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

namespace {

// The overlap of two colliders: the normal from a to b and the depth (negative: the gap).
struct Contact {
  Vector2 normal;
  float depth = 0;
};

Vector2 Sub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Radii of 0.5 each and centres 0.8 apart give a depth of 0.2. Coincident centres have no
// direction between them, so the normal falls back to straight up instead of dividing by zero.
Contact CircleCircle(Vector2 a, float ra, Vector2 b, float rb) {
  const Vector2 d = Sub(b, a);
  const float dist = Len(d);
  Contact c;
  c.normal = dist > 1e-6f ? Vector2{d.x / dist, d.y / dist} : Vector2{0, 1};
  c.depth = ra + rb - dist;
  return c;
}

// For overlapping boxes the axis with the smaller overlap wins, as it is the shortest way out. Two
// unit boxes with centres (0.9, 0.2) apart overlap by 0.1 in x and 0.8 in y, so the normal is (1,
// 0) and the depth 0.1. Equal overlaps choose y.
Contact BoxBox(Vector2 a, Vector2 ha, Vector2 b, Vector2 hb) {
  const Vector2 d = Sub(b, a);
  const float px = ha.x + hb.x - std::fabs(d.x);
  const float py = ha.y + hb.y - std::fabs(d.y);
  Contact c;
  if (px < py) {
    c.normal = {d.x < 0 ? -1.0f : 1.0f, 0};
    c.depth = px;
  } else {
    c.normal = {0, d.y < 0 ? -1.0f : 1.0f};
    c.depth = py;
  }
  // Apart on both axes: the gap is the larger of the two (a negative depth).
  if (px < 0 && py < 0) c.depth = std::max(px, py);
  return c;
}

// Circle a against box b.
Contact CircleBox(Vector2 a, float r, Vector2 b, Vector2 hb) {
  const Vector2 local = Sub(a, b);
  const Vector2 nearest{std::clamp(local.x, -hb.x, hb.x), std::clamp(local.y, -hb.y, hb.y)};
  // Clamping leaves a point inside the box, or on its edge, unchanged, so equality means that
  // there is no outside distance to measure.
  const bool inside = nearest.x == local.x && nearest.y == local.y;
  Contact c;
  if (inside) {
    // The centre is inside the box: out through the nearest face.
    const float fx = hb.x - std::fabs(local.x), fy = hb.y - std::fabs(local.y);
    // The normal points inwards, away from the nearest face, because the circle is pushed against
    // it. In a box of half size 1, a circle of radius 0.5 at (0.8, 0) gets normal (-1, 0) and
    // depth 0.5 + 0.2 = 0.7, which takes its centre to x = 1.5, just touching from outside.
    if (fx < fy) c.normal = {local.x < 0 ? 1.0f : -1.0f, 0}, c.depth = r + fx;
    else c.normal = {0, local.y < 0 ? 1.0f : -1.0f}, c.depth = r + fy;
    return c;
  }
  const Vector2 d = Sub(nearest, local);  // from the circle's centre to the box
  const float dist = Len(d);
  c.normal = dist > 1e-6f ? Vector2{d.x / dist, d.y / dist} : Vector2{0, -1};
  c.depth = r - dist;
  return c;
}

Vector2 HalfSize(const BoxCollider2D* b) {
  const Vector3 s = b->transform().lossyScale();
  // A mirrored object has a negative scale; the absolute value keeps the half size from turning
  // negative and breaking the clamp and the overlap sums.
  return {std::fabs(b->size.x * s.x) / 2, std::fabs(b->size.y * s.y) / 2};
}

float Radius(const CircleCollider2D* c) {
  const Vector3 s = c->transform().lossyScale();
  // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale (2,
  // -3) becomes 1.5.
  return c->radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

std::optional<Contact> Test(const Collider2D* a, const Collider2D* b) {
  const auto* ca = dynamic_cast<const CircleCollider2D*>(a);
  const auto* cb = dynamic_cast<const CircleCollider2D*>(b);
  const auto* ba = dynamic_cast<const BoxCollider2D*>(a);
  const auto* bb = dynamic_cast<const BoxCollider2D*>(b);
  if (ca && cb) return CircleCircle(a->center(), Radius(ca), b->center(), Radius(cb));
  if (ba && bb) return BoxBox(a->center(), HalfSize(ba), b->center(), HalfSize(bb));
  if (ca && bb) return CircleBox(a->center(), Radius(ca), b->center(), HalfSize(bb));
  if (ba && cb) {
    Contact c = CircleBox(b->center(), Radius(cb), a->center(), HalfSize(ba));
    // CircleBox was called with the circle first, so its normal runs from b to a and is turned
    // round to keep the a to b rule.
    c.normal = {-c.normal.x, -c.normal.y};
    return c;
  }
  // Any other kind of collider has no test, and Step passes over its pairs.
  return std::nullopt;
}

bool Simulated(const Collider2D* c) {
  const Rigidbody2D* b = c->attachedRigidbody();
  // A collider without a body still takes part, as fixed scenery; HasSimulatedBody below, by
  // contrast, demands a body.
  return !b || (b->simulated && b->isActiveAndEnabled());
}

bool Moving(const Collider2D* c) {
  const Rigidbody2D* b = c->attachedRigidbody();
  return b && b->simulated && b->isActiveAndEnabled() && b->bodyType == Rigidbody2D::BodyType::Dynamic;
}

bool HasSimulatedBody(const Collider2D* c) {
  const Rigidbody2D* b = c->attachedRigidbody();
  return b && b->simulated && b->isActiveAndEnabled();
}

template <class Fn>
void ForComponents(GameObject* g, Fn fn) {
  // The components are listed before the first call because a callback may add or remove some.
  // Each is looked up and checked again just before its turn, so one disabled by an earlier
  // callback is left out.
  std::vector<Ref<Component>> list;
  for (const auto& c : g->components()) list.emplace_back(c.get());
  for (auto& r : list)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(c);
}

}  // namespace

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody2D>(); }

Vector2 Collider2D::center() const {
  const Vector3 p = transform().position();
  const Vector3 s = transform().lossyScale();
  // The offset keeps the sign of the scale, so a mirrored object also mirrors the place of its
  // collider.
  return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

void Collider2D::OnEnable() { Physics2DWorld::current().add(this); }
void Collider2D::OnDisable() {
  if (Physics2DWorld* w = Physics2DWorld::find()) w->remove(this);
}

Physics2DWorld::Physics2DWorld(Engine& engine) {
  engine.AddHook(
      Phase::FixedStep, [this] { Step(static_cast<float>(Time::fixedDeltaTime())); }, 1);
}

Physics2DWorld& Physics2DWorld::current() { return EngineLocal<Physics2DWorld>::get(); }
Physics2DWorld* Physics2DWorld::find() { return EngineLocal<Physics2DWorld>::find(); }

void Physics2DWorld::add(Collider2D* c) {
  for (const auto& r : colliders_)
    if (r.get() == c) return;
  colliders_.emplace_back(c);
}

void Physics2DWorld::remove(Collider2D* c) {
  std::erase_if(colliders_, [c](const Ref<Collider2D>& r) { return !r || r.get() == c; });
  // Pairs go with the collider: one disabled and enabled again between two steps, still
  // overlapping, counts as a new enter.
  std::erase_if(triggerPairs_, [c](const Pair& p) { return !p.a || !p.b || p.a.get() == c || p.b.get() == c; });
}

void Physics2DWorld::Step(float dt) {
  ++steps_;
  std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r; });
  std::vector<Collider2D*> live;
  for (const auto& r : colliders_)
    if (Collider2D* c = r.get(); c && c->isActiveAndEnabled() && Simulated(c)) live.push_back(c);
  // Creation order also fixes which collider of a pair comes first, and the comparison with the
  // previous trigger pairs relies on that.
  std::sort(live.begin(), live.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->creationSeq() < b->creationSeq(); });

  // Motion: each dynamic body once.
  std::vector<Rigidbody2D*> bodies;
  for (Collider2D* c : live)
    if (Moving(c)) {
      Rigidbody2D* b = c->attachedRigidbody();
      // A body with several colliders must be listed once, or it would take gravity and move once
      // for each of them.
      if (std::find(bodies.begin(), bodies.end(), b) == bodies.end()) bodies.push_back(b);
    }
  for (Rigidbody2D* b : bodies) {
    // The velocity changes first and the new one moves the body: from rest, with gravity -9.81,
    // gravityScale 1 and dt 0.02, it becomes -0.1962 and the body drops 0.003924.
    b->velocity.x += gravity.x * b->gravityScale * dt;
    b->velocity.y += gravity.y * b->gravityScale * dt;
    Vector3 p = b->transform().position();
    p.x += b->velocity.x * dt;
    p.y += b->velocity.y * dt;
    b->transform().setPosition(p);
  }

  // Push-out of solid overlaps, the moving side (both halves when both move).
  std::vector<std::pair<Collider2D*, Collider2D*>> touching;
  std::vector<std::pair<Collider2D*, Collider2D*>> overlappingTriggers;
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      Collider2D* a = live[i];
      Collider2D* b = live[j];
      Rigidbody2D* ra = a->attachedRigidbody();
      Rigidbody2D* rb = b->attachedRigidbody();
      // Colliders of one body move together, so pushing them apart would achieve nothing.
      if (ra && ra == rb) continue;
      if (!HasSimulatedBody(a) && !HasSimulatedBody(b)) continue;
      // Tested at the current positions, so pushes made for earlier pairs already count here.
      const std::optional<Contact> c = Test(a, b);
      if (!c) continue;
      if (a->isTrigger || b->isTrigger) {
        if (c->depth > 0) overlappingTriggers.emplace_back(a, b);
        continue;
      }
      // A gap within contactOffset still counts as touching, which keeps resting contacts
      // reported, but only a real overlap is pushed apart. At the default 0.01, a gap of 0.008
      // gives a contact and no push.
      if (c->depth < -contactOffset) continue;
      touching.emplace_back(a, b);
      if (c->depth <= 0) continue;
      const bool ma = Moving(a), mb = Moving(b);
      if (!ma && !mb) continue;
      const float share = ma && mb ? 0.5f : 1.0f;
      // Sign is -1 for a, which backs off against the normal, and 1 for b, which goes along it. If
      // a falls at (0, -3) onto b below, the normal is (0, -1), into is 3 and the vertical speed
      // becomes 0; speed along the surface stays.
      auto push = [&](Rigidbody2D* body, float sign) {
        Vector3 p = body->transform().position();
        p.x += sign * c->normal.x * c->depth * share;
        p.y += sign * c->normal.y * c->depth * share;
        body->transform().setPosition(p);
        // Velocity into the other side goes.
        const float into = (body->velocity.x * c->normal.x + body->velocity.y * c->normal.y) * -sign;
        if (into > 0) {
          body->velocity.x += sign * c->normal.x * into;
          body->velocity.y += sign * c->normal.y * into;
        }
      };
      if (ma) push(ra, -1);
      if (mb) push(rb, 1);
    }

  // Trigger enters: pairs new in this step.
  std::vector<Pair> now;
  for (const auto& pair : overlappingTriggers) {
    Collider2D* a = pair.first;
    Collider2D* b = pair.second;
    now.push_back({a, b});
    const bool known = std::any_of(triggerPairs_.begin(), triggerPairs_.end(),
                                   [&](const Pair& p) { return p.a.get() == a && p.b.get() == b; });
    if (known) continue;
    Ref<Collider2D> ra = a, rb = b;
    ForComponents(a->gameObject(), [&](Component* c) {
      if (Collider2D* other = rb.get()) c->OnTriggerEnter2D(other);
    });
    ForComponents(b->gameObject(), [&](Component* c) {
      if (Collider2D* other = ra.get()) c->OnTriggerEnter2D(other);
    });
  }
  triggerPairs_ = std::move(now);

  // Contacts: every step they touch.
  for (const auto& pair : touching) {
    Collider2D* a = pair.first;
    Collider2D* b = pair.second;
    Ref<Collider2D> ra = a, rb = b;
    // The pushes may have moved both sides since the pair was noted, so the normal is worked out
    // afresh.
    const std::optional<Contact> c = Test(a, b);
    const Vector2 n = c ? c->normal : Vector2{0, 1};
    ForComponents(a->gameObject(), [&](Component* comp) {
      if (ra && rb) comp->OnCollisionStay2D(Collision2D{ra.get(), rb.get(), n});
    });
    ForComponents(b->gameObject(), [&](Component* comp) {
      if (ra && rb) comp->OnCollisionStay2D(Collision2D{rb.get(), ra.get(), {-n.x, -n.y}});
    });
  }
}

}  // namespace eng
