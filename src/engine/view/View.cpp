/*
 * Works out camera projections and screen mapping, and moves the state of animators, particle
 * effects, decals and script events on without drawing anything. Both directions of the camera
 * mapping go through projectionMatrix(), so a custom matrix changes them too. Play calls set state
 * that the Update methods then advance by Time::deltaTime(), while counters record what was asked
 * for. Render settings and the last event sent through VisualScripting are held through
 * EngineLocal rather than in a component.
 */
#include "engine/view/View.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

// ---- camera -------------------------------------------------------------------------------------

void Camera::setPixelSize(int width, int height) {
  // Sizes of zero or less become 1, because ScreenPointToRay divides by them.
  pixelWidth_ = width > 0 ? width : 1;
  pixelHeight_ = height > 0 ? height : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = transform();
  // Camera space: x right, y up, z forward.
  const Vector3 local = t.rotation().inverse() * (world - t.position());
  // The projection looks down -z, as the renderer's view does.
  const Matrix4x4 p = projectionMatrix();
  // With the perspective matrix built below, c[3] works out as local.z, so dividing by it shrinks
  // distant points.
  const float v[4] = {local.x, local.y, -local.z, 1};
  float c[4];
  for (int i = 0; i < 4; ++i) c[i] = p.m[i][0] * v[0] + p.m[i][1] * v[1] + p.m[i][2] * v[2] + p.m[i][3] * v[3];
  // Keeps the division finite for a point level with the camera, where w would be zero.
  const float w = std::fabs(c[3]) > 1e-12f ? c[3] : 1e-12f;
  const float nx = c[0] / w, ny = c[1] / w;
  // Maps the range -1 to 1 onto pixels: at a width of 1280, nx 0 gives 640 and nx 0.5 gives 960.
  return {(nx + 1) * 0.5f * static_cast<float>(pixelWidth_), (ny + 1) * 0.5f * static_cast<float>(pixelHeight_),
          local.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Transform& t = transform();
  const float nx = 2 * screen.x / static_cast<float>(pixelWidth_) - 1;
  const float ny = 2 * screen.y / static_cast<float>(pixelHeight_) - 1;
  const Matrix4x4 p = projectionMatrix();
  Vector3 localOrigin, localDir;
  // A zero here means w does not depend on depth, so a custom parallel matrix gets parallel rays
  // even when orthographic_ is off.
  if (orthographic_ || p.m[3][2] == 0) {
    // Parallel rays: x and y from the view's half sizes.
    localOrigin = {nx / p.m[0][0], ny / p.m[1][1], near_};
    localDir = {0, 0, 1};
  } else {
    // Dividing by the matrix scales undoes the projection at depth 1. With a 60 degree view, ny 1
    // gives 1 / 1.732, about 0.577, the tangent of 30 degrees.
    localDir = Vector3{nx / p.m[0][0], ny / p.m[1][1], 1}.normalized();
    // Stretches the unit direction until its z equals near_, so the origin lies on the near plane
    // and not at a distance of near_ along a slanted ray.
    localOrigin = localDir * (near_ / localDir.z);
  }
  return {t.position() + t.rotation() * localOrigin, (t.rotation() * localDir).normalized()};
}

Matrix4x4 Camera::projectionMatrix() const {
  if (customProjection_) return projection_;
  Matrix4x4 p;
  float n = near_, f = far_;
  if (orthographic_) {
    // A zero size would make the scales below infinite.
    float s = size_ != 0 ? size_ : 1e-6f;
    p.m[0][0] = 1 / (s * aspect_);
    p.m[1][1] = 1 / s;
    // This row takes z = -near to -1 and z = -far to 1, so the two planes must differ.
    p.m[2][2] = -2 / (f - n);
    p.m[2][3] = -(f + n) / (f - n);
    p.m[3][3] = 1;
  } else {
    float t = 1 / std::tan(fov_ * mathf::Deg2Rad * 0.5f);
    p.m[0][0] = t / aspect_;
    p.m[1][1] = t;
    p.m[2][2] = (f + n) / (n - f);
    p.m[2][3] = 2 * f * n / (n - f);
    // Puts -z into w, which makes the later division a perspective one; ScreenPointToRay also
    // reads this entry to tell the two kinds apart.
    p.m[3][2] = -1;
  }
  return p;
}

void Camera::setProjectionMatrix(const Matrix4x4& m) {
  projection_ = m;
  customProjection_ = true;
}

Camera* Camera::main() {
  Camera* found = nullptr;
  Engine::current().ForEachObject([&](GameObject& g) {
    // The walk has no early exit, so once a camera is found the remaining objects are passed over.
    // A tagged object whose cameras are all inactive does not end the search.
    if (found || g.tag() != "MainCamera") return;
    for (auto* c : g.GetComponents<Camera>())
      if (c->isActiveAndEnabled()) {
        found = c;
        return;
      }
  });
  return found;
}

// ---- render settings ----------------------------------------------------------------------------

RenderSettings& RenderSettings::current() { return EngineLocal<RenderSettings>::get(); }
Material RenderSettings::skybox() { return current().skybox_; }
void RenderSettings::setSkybox(const Material& m) { current().skybox_ = m; }
Color RenderSettings::ambientLight() { return current().ambient_; }
void RenderSettings::setAmbientLight(Color c) { current().ambient_ = c; }

// ---- animator -----------------------------------------------------------------------------------

void Animator::AddState(const std::string& name, float length, bool loop) {
  // The length must stay above zero because Update divides by it. Adding a name again replaces its
  // length and loop flag.
  states_[name] = State{length > 0 ? length : 1e-3f, loop};
}

bool Animator::HasState(const std::string& name) const { return states_.count(name) > 0; }

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  (void)layer;
  if (!states_.empty() && !HasState(state)) return;
  current_ = state;
  // Playing the current state again restarts it here. A start point above 1 is kept as given until
  // the next Update wraps or caps it.
  normalizedTime_ = normalizedTime < 0 ? 0 : normalizedTime;
  ++plays_[state];
}

int Animator::playCount(const std::string& state) const {
  auto it = plays_.find(state);
  return it == plays_.end() ? 0 : it->second;
}

bool Animator::GetTrigger(const std::string& name) const {
  auto it = triggers_.find(name);
  // Reading a trigger does not use it up: it stays set until ResetTrigger. A name that was never
  // set reads as false.
  return it != triggers_.end() && it->second;
}
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0 : it->second;
}
int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

void Animator::Update() {
  if (current_.empty()) return;
  auto it = states_.find(current_);
  // A state that was never declared runs as a one-second state that holds at its end.
  float length = it == states_.end() ? 1 : it->second.length;
  bool loop = it != states_.end() && it->second.loop;
  // Time is counted in fractions of the state: with length 2 and speed 1, a frame of 0.5 seconds
  // adds 0.25.
  normalizedTime_ += static_cast<float>(Time::deltaTime()) * speed_ / length;
  // Keeps only the fraction, so 2.25 becomes 0.25; with a negative speed, -0.25 wraps to 0.75.
  if (loop) normalizedTime_ -= std::floor(normalizedTime_);
  else if (normalizedTime_ > 1) normalizedTime_ = 1;
}

// ---- particles ----------------------------------------------------------------------------------

template <class F>
void ParticleSystem::each(bool withChildren, F f) {
  // This effect goes first, and the check against this below keeps it from being handled twice if
  // the child search returns it as well.
  f(*this);
  if (!withChildren) return;
  for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (ps != this) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  each(withChildren, [](ParticleSystem& ps) {
    // Tested for each effect by itself, so a disabled parent does not keep its enabled children
    // from playing.
    if (!ps.gameObject()->activeInHierarchy() || !ps.enabled()) return;
    // Resuming keeps time_ and does not count as a new play.
    if (ps.paused_) {
      ps.paused_ = false;
      ps.playing_ = true;
      return;
    }
    if (ps.playing_) return;
    ps.playing_ = true;
    ps.time_ = 0;
    ++ps.plays_;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  each(withChildren, [clear](ParticleSystem& ps) {
    ps.playing_ = false;
    ps.paused_ = false;
    // Counts every request, even for an effect that was not playing. time_ keeps its value until
    // the next fresh Play.
    ++ps.stops_;
    if (clear) ++ps.clears_;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  each(withChildren, [](ParticleSystem& ps) { ++ps.clears_; });
}

void ParticleSystem::Pause(bool withChildren) {
  each(withChildren, [](ParticleSystem& ps) {
    // A stopped effect must not become paused, or the next Play would resume it without resetting
    // time_ or counting the play.
    if (!ps.playing_) return;
    ps.playing_ = false;
    ps.paused_ = true;
  });
}

void ParticleSystem::OnEnable() {
  // Starts this effect alone; a child effect follows its own playOnAwake_ in its own OnEnable.
  if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() {
  // Unlike Stop, this leaves stops_ alone. Clearing paused_ makes a later Play start from zero.
  playing_ = false;
  paused_ = false;
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += static_cast<float>(Time::deltaTime());
  // A looping effect keeps the overshoot: with duration 5, a time of 5.25 becomes 0.25. With a
  // duration of zero, time_ just keeps growing.
  if (!loop_ && time_ >= duration_) playing_ = false;
  else if (loop_ && duration_ > 0 && time_ >= duration_) time_ -= duration_;
}

// ---- decal --------------------------------------------------------------------------------------

void ProjectedDecal::Bake() {
  ++bakes_;
  // Cleared before the cast so that a miss reads as not projected; point_ and normal_ then still
  // hold the previous landing.
  projected_ = false;
  Transform& t = transform();
  Vector3 from = t.position();
  // Starting 0.05 higher lets the ray meet ground level with the decal, and the longer reach makes
  // up for it: a depth of 10 casts 10.05 and still ends 10 below.
  for (const auto& hit : Physics::RaycastAll(from + Vector3::up() * 0.05f, Vector3::down(), depth_ + 0.05f,
                                             Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
    Transform& other = hit.collider->transform();
    if (t.IsChildOf(&other) || other.IsChildOf(&t)) continue;  // its own spinner
    projected_ = true;
    point_ = hit.point;
    normal_ = hit.normal;
    return;
  }
}

// ---- visual scripting ---------------------------------------------------------------------------

void ScriptMachine::SendEvent(const std::string& name) {
  // Recorded before the handler runs, so a handler sees its own event as the last one, and events
  // without a handler are kept too.
  last_ = name;
  events_.push_back(name);
  auto it = handlers_.find(name);
  if (it != handlers_.end() && it->second) {
    // Calls a copy, so a handler that replaces itself through On does not destroy the function
    // while it is running.
    auto fn = it->second;
    fn();
  }
}

namespace {
struct SentEvents {
  explicit SentEvents(Engine&) {}
  std::string last;
  Ref<GameObject> target;
};
}  // namespace

namespace VisualScripting {

void SendEvent(GameObject* target, const std::string& name) {
  auto& rec = EngineLocal<SentEvents>::get();
  // Recorded before the target is checked, so LastEvent and LastTarget also cover events that no
  // machine received.
  rec.last = name;
  rec.target = Ref<GameObject>(target);
  if (!target || !target->activeInHierarchy()) return;
  for (auto* m : target->GetComponents<ScriptMachine>())
    if (m->isActiveAndEnabled()) m->SendEvent(name);
}

std::string LastEvent() {
  auto* rec = EngineLocal<SentEvents>::find();
  return rec ? rec->last : std::string();
}

GameObject* LastTarget() {
  auto* rec = EngineLocal<SentEvents>::find();
  return rec ? rec->target.get() : nullptr;
}

}  // namespace VisualScripting

}  // namespace eng
