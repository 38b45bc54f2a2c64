/*
 * Checks the camera's projection matrix in perspective, orthographic and overridden form, then the
 * state kept by animators, particle systems, the skybox, a ground decal and script machines. The
 * tests read matrices, times, flags and counters; no picture is compared. The second test runs its
 * parts one after another in a single engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/view/View.h"

using namespace eng;

TEST(ViewCamera, ProjectionFollowsTheModeUntilOneIsSet) {
  Engine e;
  auto* g = GameObject::Create("Camera_1");
  g->setTag("MainCamera");
  auto* cam = g->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->setAspect(2);
  cam->setFieldOfView(90);
  // The horizontal entry is the vertical one divided by the aspect, 1 / 2 = 0.5.
  Matrix4x4 p = cam->projectionMatrix();
  EXPECT_NEAR(p(1, 1), 1, 1e-5f);  // 1 / tan(45 degrees)
  EXPECT_NEAR(p(0, 0), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(p(3, 2), -1);

  // The battle camera: orthographic, size 33.
  cam->setOrthographic(true);
  // The size is half the visible height, so y = 33 lands on the upper edge, 1.
  cam->setOrthographicSize(33);
  Matrix4x4 o = cam->projectionMatrix();
  EXPECT_NEAR(o(1, 1), 1 / 33.0f, 1e-7f);
  EXPECT_FLOAT_EQ(o(3, 3), 1);
  Vector3 top = o.MultiplyPoint({0, 33, -10});
  EXPECT_NEAR(top.y, 1, 1e-5f);

  // A zoom: the original times a scale on the first two diagonal entries.
  Matrix4x4 scale = Matrix4x4::identity();
  scale(0, 0) = scale(1, 1) = 1.25f;
  // From here the set matrix wins over the camera's own settings. The size of 10 shows only after
  // the reset, as 1 / 10.
  cam->setProjectionMatrix(o * scale);
  cam->setOrthographicSize(10);  // a set projection stays
  EXPECT_NEAR(cam->projectionMatrix()(1, 1), 1.25f / 33.0f, 1e-7f);
  cam->ResetProjectionMatrix();
  EXPECT_NEAR(cam->projectionMatrix()(1, 1), 0.1f, 1e-7f);

  g->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(ViewModels, AnimatorParticlesSkyBoxDecalAndScriptEvents) {
  Engine e;
  auto* goldUp = GameObject::Create("GoldUp");
  auto* anim = goldUp->AddComponent<Animator>();
  anim->AddState("Idle", 1, true);
  anim->AddState("Show", 0.5f);
  anim->Play("Show", -1, 0);
  // 15 frames at the default step come to about 0.25 s, half of the 0.5 s state.
  e.RunFrames(15);
  EXPECT_EQ(anim->currentState(), "Show");
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.01f);
  anim->Play("Show", -1, 0);  // from its start again
  EXPECT_EQ(anim->normalizedTime(), 0);
  EXPECT_EQ(anim->playCount("Show"), 2);
  anim->Play("Missing");
  EXPECT_EQ(anim->currentState(), "Show");
  e.RunFrames(60);
  EXPECT_EQ(anim->normalizedTime(), 1) << "a state that does not loop holds at its end";

  auto* fx = GameObject::Create("fx_Hit_A");
  auto* spark = fx->AddComponent<ParticleSystem>();
  auto* sub = GameObject::Create("Sparks", fx)->AddComponent<ParticleSystem>();
  auto* hidden = GameObject::Create("Smoke", fx);
  auto* smoke = hidden->AddComponent<ParticleSystem>();
  // Switched off before Play, so the call that starts the active child passes this one by.
  hidden->SetActive(false);
  spark->Play();
  EXPECT_TRUE(spark->isPlaying());
  EXPECT_TRUE(sub->isPlaying());
  EXPECT_FALSE(smoke->isPlaying());
  // Reaches the children and clears them as well, while Play(false) below starts the parent system
  // alone.
  spark->Stop(true, true);
  EXPECT_TRUE(sub->isStopped());
  EXPECT_EQ(sub->clearCount(), 1);
  spark->Play(false);
  EXPECT_TRUE(spark->isPlaying());
  EXPECT_FALSE(sub->isPlaying());
  fx->SetActive(false);
  EXPECT_FALSE(spark->isPlaying());

  RenderSettings::setSkybox(Resources::LoadMaterial("SkyBoxMat"));
  EXPECT_EQ(RenderSettings::skybox().name, "SkyBoxMat");
  RenderSettings::setSkybox({});
  EXPECT_FALSE(RenderSettings::skybox());

  auto* ground = GameObject::Create("Battle_Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  // A box of height 1 centred at y = -0.5 has its top face at y = 0, the height the decal must
  // find.
  ground->AddComponent<BoxCollider>(Vector3{20, 1, 20});
  auto* spinner = GameObject::Create("Spinner");
  spinner->transform().setPosition({2, 1, 3});
  // The decal starts at the centre of this sphere, so the bake has to pass over its parent's
  // collider to reach the ground below.
  spinner->AddComponent<SphereCollider>(1.0f);
  auto* decalObj = GameObject::Create("groundDecal", spinner);
  auto* decal = decalObj->AddComponent<ProjectedDecal>();
  decal->Bake();
  ASSERT_TRUE(decal->projected()) << "the spinner's own collider is not the ground";
  EXPECT_NEAR(decal->projectedPoint().y, 0, 1e-3f);
  EXPECT_NEAR(decal->projectedPoint().x, 2, 1e-3f);
  EXPECT_EQ(decal->bakeCount(), 1);

  auto* item = GameObject::Create("CharacterItem");
  auto* fsm = item->AddComponent<ScriptMachine>();
  bool shown = false;
  fsm->On("in", [&] { shown = true; });
  VisualScripting::SendEvent(item, "in");
  // No handler is registered for "out", yet the machine still records the event.
  VisualScripting::SendEvent(item, "out");
  EXPECT_TRUE(shown);
  EXPECT_EQ(fsm->events(), (std::vector<std::string>{"in", "out"}));
  EXPECT_EQ(VisualScripting::LastEvent(), "out");
  EXPECT_EQ(VisualScripting::LastTarget(), item);
  item->SetActive(false);
  // The inactive machine keeps "out" as its last event, while the global record moves on to "in".
  VisualScripting::SendEvent(item, "in");
  EXPECT_EQ(fsm->lastEvent(), "out");
  EXPECT_EQ(VisualScripting::LastEvent(), "in");
}
