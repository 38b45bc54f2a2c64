#include <gtest/gtest.h>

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
