#pragma once
// Models of what the renderer would show: cameras, lights, the sky box, animators, particle
// effects and projected decals. They hold the state game code sets so tests can read it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Resources.h"
#include "engine/view/Matrix4x4.h"

namespace eng {

class Engine;

// A ray from an origin along a unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  bool orthographic() const { return orthographic_; }
  void setOrthographic(bool on) { orthographic_ = on; }
  // Vertical field of view in degrees (perspective).
  float fieldOfView() const { return fov_; }
  void setFieldOfView(float deg) { fov_ = deg; }
  // Half the view's height in world units (orthographic).
  float orthographicSize() const { return size_; }
  void setOrthographicSize(float s) { size_ = s; }
  float nearClipPlane() const { return near_; }
  void setNearClipPlane(float v) { near_ = v; }
  float farClipPlane() const { return far_; }
  void setFarClipPlane(float v) { far_ = v; }
  float aspect() const { return aspect_; }
  void setAspect(float a) { aspect_ = a; }
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c) { background_ = c; }

  // The projection from the settings above, or the one set, until reset.
  Matrix4x4 projectionMatrix() const;
  void setProjectionMatrix(const Matrix4x4& m);
  void ResetProjectionMatrix() { customProjection_ = false; }
  bool hasCustomProjection() const { return customProjection_; }

  // The screen the camera draws to, in pixels (its aspect stays its own setting).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  void setPixelSize(int width, int height);
  // Pixels from the bottom left corner of the screen; z is the distance in front of the camera
  // along its forward axis (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The ray from the near plane through a screen point (its z is not read), in world space.
  Ray ScreenPointToRay(Vector3 screen) const;

  // The first enabled camera on an active object tagged "MainCamera".
  static Camera* main();

 private:
  bool orthographic_ = false;
  float fov_ = 60, size_ = 5, near_ = 0.3f, far_ = 1000, aspect_ = 16.0f / 9.0f;
  Color background_ = Color::black();
  bool customProjection_ = false;
  Matrix4x4 projection_;
  int pixelWidth_ = 1280, pixelHeight_ = 720;
};

class Light : public Component {
 public:
  enum class Type { Directional, Point, Spot };
  Type type() const { return type_; }
  void setType(Type t) { type_ = t; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float intensity() const { return intensity_; }
  void setIntensity(float i) { intensity_ = i; }
  float range() const { return range_; }
  void setRange(float r) { range_ = r; }

 private:
  Type type_ = Type::Directional;
  Color color_ = Color::white();
  float intensity_ = 1, range_ = 10;
};

// Scene-wide render settings of the current engine.
class RenderSettings {
 public:
  explicit RenderSettings(Engine&) {}
  // An empty material: no sky box.
  static Material skybox();
  static void setSkybox(const Material& m);
  static Color ambientLight();
  static void setAmbientLight(Color c);

 private:
  static RenderSettings& current();
  Material skybox_;
  Color ambient_{0.2f, 0.2f, 0.2f, 1};
};

// Plays named states. A state starts from its beginning (or a given point) and runs for its
// length; a looping state starts over, another one holds at its end. An animator with no
// declared states takes any name.
class Animator : public Component {
 public:
  void AddState(const std::string& name, float length = 1, bool loop = false);
  bool HasState(const std::string& name) const;

  // layer -1: the first layer. Unknown names (when states are declared) change nothing.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  const std::string& currentState() const { return current_; }
  bool IsInState(const std::string& name) const { return current_ == name; }
  float normalizedTime() const { return normalizedTime_; }
  int playCount(const std::string& state) const;
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

  void SetTrigger(const std::string& name) { triggers_[name] = true; }
  void ResetTrigger(const std::string& name) { triggers_[name] = false; }
  bool GetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v) { ints_[name] = v; }
  int GetInteger(const std::string& name) const;

  void Update() override;

 private:
  struct State {
    float length;
    bool loop;
  };
  std::map<std::string, State> states_;
  std::map<std::string, int> plays_;
  std::string current_;
  float normalizedTime_ = 0;
  float speed_ = 1;
  std::map<std::string, bool> triggers_, bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
};

// A particle effect. Play and Stop act on the effects of child objects too unless told not to;
// an effect on an inactive object does not play.
class ParticleSystem : public Component {
 public:
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  int playCount() const { return plays_; }
  int stopCount() const { return stops_; }
  int clearCount() const { return clears_; }
  float time() const { return time_; }

  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  float duration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F>
  void each(bool withChildren, F f);
  bool playing_ = false, paused_ = false;
  bool loop_ = true, playOnAwake_ = false;
  float duration_ = 5, time_ = 0;
  int plays_ = 0, stops_ = 0, clears_ = 0;
};

// A decal projected down onto whatever lies below it (a ground marker).
class ProjectedDecal : public Component {
 public:
  const Material& material() const { return material_; }
  void setMaterial(const Material& m) { material_ = m; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }

  // Projects again: casts down from the decal and remembers where it lands.
  void Bake();
  int bakeCount() const { return bakes_; }
  bool projected() const { return projected_; }
  Vector3 projectedPoint() const { return point_; }
  Vector3 projectedNormal() const { return normal_; }

 private:
  Material material_;
  Color color_ = Color::white();
  float depth_ = 10;
  int bakes_ = 0;
  bool projected_ = false;
  Vector3 point_, normal_;
};

// The visual-scripting state machine on an object: it takes named events; scene content may
// attach handlers. It remembers every event it was sent.
class ScriptMachine : public Component {
 public:
  void SendEvent(const std::string& name);
  void On(const std::string& name, std::function<void()> handler) { handlers_[name] = std::move(handler); }
  const std::string& lastEvent() const { return last_; }
  const std::vector<std::string>& events() const { return events_; }

 private:
  std::string last_;
  std::vector<std::string> events_;
  std::map<std::string, std::function<void()>> handlers_;
};

namespace VisualScripting {
// Sends a named event to the state machine on `target` (nothing when it has none or is
// inactive) and records it as the last event sent in this engine.
void SendEvent(GameObject* target, const std::string& name);
std::string LastEvent();
GameObject* LastTarget();
}  // namespace VisualScripting

}  // namespace eng
