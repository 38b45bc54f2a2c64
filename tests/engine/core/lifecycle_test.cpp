#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

class Probe : public Component {
 public:
  explicit Probe(std::string id, int order = 0) : id_(std::move(id)), order_(order) {}
  int executionOrder() const override { return order_; }
  void Awake() override { g_log.push_back(id_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(id_ + ".OnEnable"); }
  void Start() override { g_log.push_back(id_ + ".Start"); }
  void Update() override { g_log.push_back(id_ + ".Update"); }
  void OnDisable() override { g_log.push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id_ + ".OnDestroy"); }

 private:
  std::string id_;
  int order_;
};
}  // namespace

TEST(Lifecycle, SceneComponentsAllAwakeBeforeAnyStartInExecutionOrder) {
  g_log.clear();
  Engine e;
  e.RegisterScene("S", [](Scene&) {
    auto* a = GameObject::Create("A");
    a->AddComponent<Probe>("rest");
    auto* root = GameObject::Create("Root");
    root->AddComponent<Probe>("root", -100);
    GameObject::Create("Child", root)->AddComponent<Probe>("set", -50);
  });
  e.LoadScene("S");
  e.Step(1.0 / 60);
  std::vector<std::string> want = {"root.Awake", "root.OnEnable", "set.Awake",  "set.OnEnable",
                                   "rest.Awake", "rest.OnEnable", "root.Start", "set.Start",
                                   "rest.Start", "root.Update",   "set.Update", "rest.Update"};
  EXPECT_EQ(g_log, want);
}

TEST(Lifecycle, DestroyIsDeferredAndReferencesGoNull) {
  g_log.clear();
  Engine e;
  auto* g = GameObject::Create("G");
  auto* p = g->AddComponent<Probe>("p");
  Ref<GameObject> ref(g);
  Ref<Probe> pref(p);
  e.Step(0.1);
  GameObject::Destroy(g);
  EXPECT_TRUE(ref);
  EXPECT_EQ(GameObject::Find("G"), g);
  e.Step(0.1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  EXPECT_EQ(GameObject::Find("G"), nullptr);
  EXPECT_EQ(g_log.back(), "p.OnDestroy");
}

TEST(Lifecycle, InactiveObjectsAwakeOnFirstActivationAndFindSkipsThem) {
  g_log.clear();
  Engine e;
  auto* parent = GameObject::Create("P");
  parent->SetActive(false);
  auto* child = GameObject::Create("C", parent);
  child->AddComponent<Probe>("c");
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(GameObject::Find("C"), nullptr);
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  EXPECT_EQ(GameObject::Find("C"), child);
  parent->SetActive(false);
  EXPECT_EQ(g_log.back(), "c.OnDisable");
}

TEST(Lifecycle, KeptObjectsSurviveSceneLoadsAndTransformsCompose) {
  Engine e;
  e.RegisterScene("A", [](Scene&) { GameObject::Create("InA"); });
  e.RegisterScene("B", [](Scene&) { GameObject::Create("InB"); });
  e.LoadSceneNow("A");
  auto* keep = GameObject::Create("Keep");
  GameObject::DontDestroyOnLoad(keep);
  auto op = e.LoadSceneAsync("B");
  EXPECT_FALSE(op->isDone);
  e.Step(0.1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(GameObject::Find("InA"), nullptr);
  EXPECT_NE(GameObject::Find("InB"), nullptr);
  EXPECT_EQ(GameObject::Find("Keep"), keep);

  auto* child = GameObject::Create("Child", keep);
  keep->transform().setPosition({10, 0, 0});
  keep->transform().setRotation(Quaternion::Euler(0, 90, 0));
  child->transform().setLocalPosition({0, 0, 1});
  Vector3 w = child->transform().position();
  EXPECT_NEAR(w.x, 11.0f, 1e-4f);
  EXPECT_NEAR(w.z, 0.0f, 1e-4f);
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 11.0f, 1e-4f);
}

namespace {
// A component that looks for components of its object when it goes.
class Seeker : public Component {
 public:
  explicit Seeker(std::string id) : id_(std::move(id)) {}
  void OnDestroy() override {
    Seeker* s = gameObject()->GetComponent<Seeker>();
    g_log.push_back(id_ + " sees " + (s ? s->id_ : "none"));
  }
  std::string id_;
};
class Other : public Component {};
}  // namespace

// Look-ups are kept per object: each answer, a miss included, must follow additions and the
// start of every destruction, also one in the middle of an object's own teardown.
TEST(Lifecycle, ComponentLookUpsFollowAdditionsAndDestruction) {
  g_log.clear();
  Engine e;
  auto* g = GameObject::Create("G");
  EXPECT_EQ(g->GetComponent<Seeker>(), nullptr);
  auto* a = g->AddComponent<Seeker>("a");
  EXPECT_EQ(g->GetComponent<Seeker>(), a);
  EXPECT_EQ(g->GetComponent<Other>(), nullptr);
  auto* o = g->AddComponent<Other>();
  EXPECT_EQ(g->GetComponent<Other>(), o);
  EXPECT_EQ(g->GetComponent<Component>(), a);
  auto* b = g->AddComponent<Seeker>("b");
  EXPECT_EQ(g->GetComponent<Seeker>(), a);

  // A component's destruction is deferred: it is found until the end of the frame.
  GameObject::Destroy(a);
  EXPECT_EQ(g->GetComponent<Seeker>(), a);
  e.Step(0.1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a sees b"}));
  EXPECT_EQ(g->GetComponent<Seeker>(), b);
  EXPECT_EQ(g->GetComponent<Component>(), o);

  // The whole object: each component, as it goes, no longer finds itself.
  g->AddComponent<Seeker>("c");
  g_log.clear();
  GameObject::Destroy(g);
  e.Step(0.1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b sees c", "c sees none"}));
}

// Components waiting to start (disabled, or on an inactive object) start in the first frame in
// which they are enabled and active, in execution order among those that awoke later, also when
// one of them is enabled by another's Start.
TEST(Lifecycle, WaitingComponentsStartInExecutionOrderWithNewOnes) {
  g_log.clear();
  Engine e;
  auto* g = GameObject::Create("G");
  auto* late = g->AddComponent<Probe>("late", 5);
  late->setEnabled(false);
  auto* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>("hidden", -5);
  e.Step(0.1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late.Start"), 0);

  // An earlier waiting one, a new one in between, and one switched on by a Start.
  class Enabler : public Component {
   public:
    Component* target = nullptr;
    int executionOrder() const override { return -1; }
    void Start() override {
      g_log.push_back("enabler.Start");
      target->setEnabled(true);
    }
  };
  g_log.clear();
  hidden->SetActive(true);
  g->AddComponent<Probe>("fresh", 0);
  g->AddComponent<Enabler>()->target = late;
  e.Step(0.1);
  std::vector<std::string> starts;
  for (const auto& l : g_log)
    if (l.size() > 6 && l.compare(l.size() - 6, 6, ".Start") == 0) starts.push_back(l);
  EXPECT_EQ(starts, (std::vector<std::string>{"hidden.Start", "enabler.Start", "fresh.Start", "late.Start"}));
}

namespace {
// Only a late update of its own, and only a fixed one.
class LateOnly : public Component {
 public:
  void LateUpdate() override { g_log.push_back("late.LateUpdate"); }
};
class FixedOnly : public Component {
 public:
  int executionOrder() const override { return -3; }
  void FixedUpdate() override { g_log.push_back("fixed.FixedUpdate"); }
};
}  // namespace

// The per-frame passes leave out components without the callback, and keep the execution order
// through additions, destruction, late starts and components that lack one callback but have
// another.
TEST(Lifecycle, PerFramePassesKeepTheirOrderWhileLeavingOutComponentsWithoutTheCallback) {
  g_log.clear();
  Engine e;
  auto* g = GameObject::Create("G");
  g->AddComponent<LateOnly>();
  auto* b = g->AddComponent<Probe>("b");
  g->AddComponent<FixedOnly>();
  g->AddComponent<Probe>("c", 2);
  auto frame = [&] {
    g_log.clear();
    e.Step(0.02);
    return g_log;
  };
  EXPECT_EQ(frame(), (std::vector<std::string>{"b.Start", "c.Start", "b.Update", "c.Update", "fixed.FixedUpdate",
                                               "late.LateUpdate"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"b.Update", "c.Update", "fixed.FixedUpdate", "late.LateUpdate"}));

  // A new one ahead of the others, one destroyed, one switched off.
  g->AddComponent<Probe>("a", -1);
  GameObject::Destroy(b);
  EXPECT_EQ(frame(), (std::vector<std::string>{"a.Start", "a.Update", "b.Update", "c.Update", "fixed.FixedUpdate",
                                               "late.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "c.Update", "fixed.FixedUpdate", "late.LateUpdate"}));
  g->GetComponent<LateOnly>()->setEnabled(false);
  EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "c.Update", "fixed.FixedUpdate"}));
  g->GetComponent<LateOnly>()->setEnabled(true);
  EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "c.Update", "fixed.FixedUpdate", "late.LateUpdate"}));
  // One that waited switched off for frames starts in its place among the others.
  auto* waited = g->AddComponent<Probe>("w", 1);
  waited->setEnabled(false);
  EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "c.Update", "fixed.FixedUpdate", "late.LateUpdate"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"a.Update", "c.Update", "fixed.FixedUpdate", "late.LateUpdate"}));
  waited->setEnabled(true);
  EXPECT_EQ(frame(), (std::vector<std::string>{"w.Start", "a.Update", "w.Update", "c.Update", "fixed.FixedUpdate",
                                               "late.LateUpdate"}));
  EXPECT_EQ(e.componentCount(), 5u);
}
