// The block games' pieces: counted boxes, the aiming view's guide balls, the camera that rises
// over rows of blocks (real colliders, rays through its screen points) and the distance ruler.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/pool/Pool.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/legacy/CountedBoxes.h"

using namespace eng;

namespace {

// Sets up a battle root with a score manager, which honey boxes pay into, and registers templates
// for boxes, guide balls and ruler labels. The labels have a pool of their own, so the ruler's
// spawn counts are not mixed with the others.
class LeftoverBoxes : public ::testing::Test {
 protected:
  Engine engine;
  GameScoreManager* score = nullptr;
  Pool& pool = PoolManager::Pools("GamePlayPoolManager");

  void SetUp() override {
    auto* battle = GameObject::Create("GamePlay");
    GamePlay* root = battle->AddComponent<GamePlay>();
    score = battle->AddComponent<GameScoreManager>();
    root->gameScoreManager = score;
    pool.RegisterTemplate("Box", Prefab("Box", [](GameObject* parent) {
                            auto* g = GameObject::Create("Box", parent);
                            g->AddComponent<Box>()->CountText = g->AddComponent<TextMesh>();
                            return g;
                          }));
    pool.RegisterTemplate("GuideBall", Prefab("GuideBall", [](GameObject* parent) {
                            auto* g = GameObject::Create("GuideBall", parent);
                            g->AddComponent<Ball>();
                            return g;
                          }));
    PoolManager::Pools(Text_DistanceList::kPool)
        .RegisterTemplate("Text_Distance", Prefab("Text_Distance", [](GameObject* parent) {
                            auto* g = GameObject::Create("Text_Distance", parent);
                            g->AddComponent<Text_Distance>()->distanceText = g->AddComponent<TextMesh>();
                            return g;
                          }));
    engine.Step(0.02);
  }
  Box* Spawn(Box::Type type, int count) {
    Box* b = pool.Spawn("Box")->GetComponent<Box>();
    b->CurrentType = type;
    b->Count = count;
    // Type and count are set first, then SetCount writes the label. The honey and gold cases rely
    // on that starting text, since later hits leave it unchanged.
    b->SetCount();
    return b;
  }
  void Wait(double seconds) {
    // Runs whole frames of 0.05 s, so delayed moves advance through the engine's own clock.
    const double end = Time::time() + seconds;
    while (Time::time() < end - 1e-9) engine.Step(0.05);
  }
};

TEST_F(LeftoverBoxes, HitsCountDownByTypeAndAFinishedBoxGoes) {
  struct Case {
    const char* what;
    Box::Type type;
    int count, hits;
    bool gone;
    int countAfter;
    const char* label;
    int honey;
  };
  // Blocks and honey boxes lose one per hit and finish at 0, and honey pays 1 only on finishing: 3
  // with two hits leaves 1 and pays nothing. Gold and add-ball boxes finish on the first hit with
  // their count of 5 untouched. In the last case three hits on a count of 1 must stop at 0, not
  // reach -2.
  const Case cases[] = {
      {"a block of 1 ends in one hit", Box::Type::Block, 1, 1, true, 0, "0", 0},
      {"a block of 3 counts on its label", Box::Type::Block, 3, 2, false, 1, "1", 0},
      {"a honey box of 1 ends and pays", Box::Type::Honey, 1, 1, true, 0, "1", 1},
      {"a honey box keeps its old label", Box::Type::Honey, 3, 2, false, 1, "3", 0},
      {"gold ends at once", Box::Type::Gold, 5, 1, true, 5, "5", 0},
      {"add-ball ends at once", Box::Type::AddBall, 5, 1, true, 5, "5", 0},
      {"a double block never reacts", Box::Type::Block_x2, 2, 4, false, 2, "2", 0},
      {"a finished box ignores later hits", Box::Type::Block, 1, 3, true, 0, "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The score carries over from case to case, so the payment is measured as a difference.
    const int honeyBefore = score->currentHoney.value();
    Box* b = Spawn(c.type, c.count);
    for (int i = 0; i < c.hits; ++i) b->Check();
    EXPECT_EQ(!pool.IsSpawned(b->gameObject()), c.gone);
    EXPECT_EQ(b->IsCheck, c.gone);
    EXPECT_EQ(b->Count, c.countAfter);
    EXPECT_EQ(b->CountText->text(), c.label);
    EXPECT_EQ(score->currentHoney.value() - honeyBefore, c.honey);
    // Finished boxes have already gone back to the pool by themselves; the others are returned
    // here before the next case.
    if (!c.gone) pool.Despawn(b->gameObject());
  }
  // Spawned again, a box takes hits again.
  Box* again = Spawn(Box::Type::Block, 1);
  // The pool may hand back a box that was finished earlier, so spawning has to clear the flag or
  // the box would ignore hits.
  EXPECT_FALSE(again->IsCheck);
}

TEST_F(LeftoverBoxes, TheAimingViewLaysItsGuideBallsAlongTheDrag) {
  auto* obj = GameObject::Create("BallArrowView");
  BallArrowView* view = obj->AddComponent<BallArrowView>();
  view->BallArrow = GameObject::Create("BallArrow", obj);
  view->StartPoint = GameObject::Create("StartPoint");
  // The marker must start inactive, because ShowBall places it only in that state; the second call
  // below leaves it where it was.
  view->StartPoint->SetActive(false);
  view->BallCountText = GameObject::Create("Count", obj)->AddComponent<TextMesh>();
  view->guideBallCount = 4;
  view->lineDistanceMin = 0.2f;
  view->lineDistanceMax = 1.0f;
  view->sensitivityUpDown = 0.1f;
  view->minDirY = 0.1f;
  view->defaultY = 0.5f;
  obj->transform().setLocalPosition({0, 1, 0});

  view->ShowBall({2, 3, 0});
  EXPECT_EQ(view->guideBallList.size(), 4u);
  EXPECT_EQ(view->StartPoint->transform().position(), (Vector3{2, 3, 0}));
  view->ShowBall({9, 9, 0});
  EXPECT_EQ(view->StartPoint->transform().position(), (Vector3{2, 3, 0})) << "an active marker stays";
  // Had the second ShowBall kept the first set out, eight balls would be spawned here.
  EXPECT_EQ(pool.SpawnedCount("GuideBall"), 4) << "fresh balls, the old ones back in the pool";

  view->DragBall(4, {1, 1, 0});  // gap min(0.2 + 0.4, 1) = 0.6, scale 0.2 + 0.8 * 0.6 = 0.68
  ASSERT_EQ(view->guideBallList.size(), 4u);
  const Transform& third = view->guideBallList[2]->transform();
  // Ball i sits at 0.5 + i * gap + 1, so the third one, with index 2 and gap 0.6, is at 2.7.
  EXPECT_NEAR(third.localPosition().y, 0.5f + 2 * 0.6f + 1, 1e-5);
  EXPECT_NEAR(third.localScale().x, 0.68f, 1e-5);
  EXPECT_FLOAT_EQ(third.localScale().z, 1);
  // A drag up and to the right turns the view 45 degrees clockwise. That is -45, which reads back
  // as 315 because the angles are reported from 0 to 360. The mirrored drag below gives a plain
  // 45.
  EXPECT_NEAR(obj->transform().eulerAngles().z, 360 - 45, 1e-3);
  // Uncapped, the gap would be 0.2 + 100 * 0.1 = 10.2; held at 1.0, it puts the second ball at
  // 2.5.
  view->DragBall(100, {-1, 1, 0});  // the gap stops at the maximum
  EXPECT_NEAR(view->guideBallList[1]->transform().localPosition().y, 0.5f + 1.0f + 1, 1e-5);
  EXPECT_NEAR(obj->transform().eulerAngles().z, 45, 1e-3);

  // The limit itself already counts as too flat: the arrow is hidden and the balls return to the
  // pool.
  view->DragBall(4, {1, 0.1f, 0});  // dir.y at minDirY
  EXPECT_TRUE(view->guideBallList.empty());
  EXPECT_FALSE(view->BallArrow->activeSelf());
  EXPECT_EQ(pool.SpawnedCount("GuideBall"), 0);

  view->SetBallCount(3);
  EXPECT_EQ(view->BallCountText->text(), "x3");
  // Zero hides the label instead of showing "x0".
  view->SetBallCount(0);
  EXPECT_FALSE(view->BallCountText->gameObject()->activeSelf());
  // An upward drag comes first, so that HideBall is not merely called on the state the flat drag
  // left behind.
  view->DragBall(1, {0, 1, 0});
  view->HideBall();
  EXPECT_FALSE(view->StartPoint->activeSelf());
  EXPECT_TRUE(view->guideBallList.empty());
}

TEST_F(LeftoverBoxes, TheCameraRisesToTheFirstFreeRowAndChoosesItsDepth) {
  auto* rig = GameObject::Create("CameraMovePos");
  auto* camObj = GameObject::Create("Camera", rig);
  camObj->transform().setLocalPosition({0, 2, -15});
  auto* checker = rig->AddComponent<CameraChecker>();
  checker->mCamera = camObj->AddComponent<Camera>();
  checker->cameraMovePos = rig;
  checker->screenPoint = GameObject::Create("ScreenPoint");
  // Rows 0 and 1 hold a block in some column; row 2 is free.
  auto block = [](const std::string& name, Vector3 at) {
    // The object's name decides whether it counts as a block, since the wall below has the same
    // collider. At 0.4 high, with rows 0.5 apart, a box covers the height of a single row.
    auto* b = GameObject::Create(name);
    b->transform().setPosition(at);
    b->AddComponent<BoxCollider>(Vector3{0.4f, 0.4f, 0.4f});
    return b;
  };
  block("Block_1", {-1.5f, 0, 0});
  block("Block_2", {0.5f, 0.5f, 0});
  block("Wall", {0, 1.0f, 0});  // not a block: the row stays free
  engine.Step(0.02);
  // Blocks stand at heights 0 and 0.5, so row 2 is the first free one. The carrier then rises to 2
  // * 0.5 = 1.0.
  EXPECT_EQ(checker->FreeRow(), 2);
  checker->CheckCameraPosition();
  Wait(0.6);
  EXPECT_NEAR(rig->transform().localPosition().y, 1.0f, 1e-4);
  EXPECT_NEAR(camObj->transform().localPosition().z, -15, 1e-4) << "1 + 6 reaches only the first depth";

  // Every row taken: no rise, the depth from the carrier's height.
  for (int r = 0; r < 10; ++r) block("Block_row" + std::to_string(r), {1.0f, 0.5f * r, 0});
  // The first half left the carrier at 1.0. Placing it at 3.5 by hand gives the no-rise case a
  // height of its own to keep, and one that leads to a different depth.
  rig->transform().setLocalPosition({0, 3.5f, 0});
  checker->screenPoint->transform().setPosition({0, 0, 0});
  engine.Step(0.02);
  checker->CheckCameraPosition();
  Wait(0.6);
  EXPECT_NEAR(rig->transform().localPosition().y, 3.5f, 1e-4);
  EXPECT_NEAR(camObj->transform().localPosition().z, -17.5f, 1e-4) << "3.5 + 6 passes the second depth";
  // Reset lowers the carrier back to height 0 over time, hence the wait before the check.
  checker->Reset();
  Wait(0.6);
  EXPECT_NEAR(rig->transform().localPosition().y, 0.0f, 1e-4);
}

TEST_F(LeftoverBoxes, TheRulerLaysAHundredLabelsEachCall) {
  auto* obj = GameObject::Create("Text_DistanceList");
  Text_DistanceList* ruler = obj->AddComponent<Text_DistanceList>();
  ruler->SetDistance();
  ASSERT_EQ(obj->children().size(), 100u);
  const GameObject* first = obj->children().front().get();
  // Label number i reads i * 10, so the hundred labels run from 10 to 1000.
  EXPECT_EQ(first->GetComponent<Text_Distance>()->distanceText->text(), "10");
  EXPECT_EQ(first->transform().localPosition(), (Vector3{-0.288f, 4.5f, 0}));
  EXPECT_EQ(obj->children().back()->GetComponent<Text_Distance>()->distanceText->text(), "1000");
  // A second call adds another hundred without returning the first set, which makes 200; Reset has
  // to give back both sets.
  ruler->SetDistance();
  EXPECT_EQ(PoolManager::Pools(Text_DistanceList::kPool).SpawnedCount(), 200);
  ruler->Reset();
  EXPECT_EQ(PoolManager::Pools(Text_DistanceList::kPool).SpawnedCount(), 0);
}

}  // namespace
