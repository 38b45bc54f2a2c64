// The cup conveyor on the 2D layer: lumps fall into cups and score once, coupons, the cups that
// leave the row pay the stored coins and the match gold, lumps fade and go, the belt wraps.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/pool/Pool.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameLocalDataManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/data/DataSetFixture.h"
#include "game/legacy/CupConveyor.h"

using namespace eng;

namespace {

constexpr const char* kPool = "GamePlayPoolManager";

// Fixture that builds the battle in code on top of the data set run: a coin store, a score
// manager, and pool templates for lumps and cups. The tests read results from `coins` and `score`
// and take objects from the pool through SpawnCup and DropLump. Nothing falls or fades until Wait
// steps the engine.
class LeftoverConveyor : public data_test::DataSetTest {
 protected:
  GameScoreManager* score = nullptr;
  GameLocalDataManager* coins = nullptr;

  void SetUp() override {
    DataSetTest::SetUp();
    data_test::GameRun& game = Start();
    coins = game.root->gameObject()->AddComponent<GameLocalDataManager>(game.storage, *game.local,
                                                                        [] { return std::string("d"); });
    game.root->gameLocalDataManager = coins;
    auto* battle = GameObject::Create("GamePlay");
    GamePlay* root = battle->AddComponent<GamePlay>();
    score = battle->AddComponent<GameScoreManager>();
    // With no bonus per level, the gold paid equals the cup's own amount, so a cup worth 25 shows
    // up as exactly 25 in the payout test.
    score->goldBonusPerLevel = [] { return 0.0f; };
    score->goldLevel = [] { return 1; };
    root->gameScoreManager = score;
    Pool& pool = PoolManager::Pools(kPool);
    pool.RegisterTemplate("Sugar", Prefab("Sugar", [](GameObject* parent) {
                            auto* g = GameObject::Create("Sugar", parent);
                            g->AddComponent<CircleCollider2D>()->radius = 0.2f;
                            Sugar* s = g->AddComponent<Sugar>();
                            s->rigidbody2D = g->AddComponent<Rigidbody2D>();
                            s->image = g->AddComponent<TintedSprite>();
                            return g;
                          }));
    pool.RegisterTemplate("Cup", Prefab("Cup", [](GameObject* parent) {
                            auto* g = GameObject::Create("Cup", parent);
                            Cup* cup = g->AddComponent<Cup>();
                            cup->Images_Cup = g->AddComponent<TintedSprite>();
                            // A distinct cup colour makes the copy onto the lump visible when the
                            // first test compares the two colours.
                            cup->Images_Cup->setColor(Color::FromBytes(200, 120, 40));
                            cup->ScaleUpText = GameObject::Create("ScaleUpText", g)->AddComponent<Label>();
                            cup->CoffeeCouPon = GameObject::Create("CouPon", g);
                            // A bottom to land on and the trigger inside.
                            auto* bottom = GameObject::Create("Bottom", g);
                            // The bottom is 0.1 high and centred at -0.55, so its top lies at
                            // -0.5. A lump of radius 0.2 therefore comes to rest with its centre
                            // at -0.3, the height the first test expects.
                            bottom->transform().setLocalPosition({0, -0.55f, 0});
                            bottom->AddComponent<BoxCollider2D>()->size = {1, 0.1f};
                            auto* inner = GameObject::Create("Inner", g);
                            auto* trigger = inner->AddComponent<BoxCollider2D>();
                            // The trigger spans -0.4 to 0.4 around the cup's centre. A resting
                            // lump reaches from -0.5 to -0.1, so it overlaps the trigger without
                            // needing to be exactly centred.
                            trigger->size = {0.8f, 0.8f};
                            trigger->isTrigger = true;
                            cup->cup_Inner = inner->AddComponent<Cup_Inner>();
                            cup->cup_Inner->cup = cup;
                            return g;
                          }));
    // One frame runs before the test body so that the battle root has recorded itself by the time
    // cups and lumps look for it.
    run->engine.Step(0.02);
  }

  Pool& pool() { return PoolManager::Pools(kPool); }
  // The scale is both the label and the points for a lump: 2 shows as "2X" and adds 2 to the
  // score.
  Cup* SpawnCup(Vector3 at, int scale = 1) {
    GameObject* g = pool().Spawn("Cup", at);
    Cup* cup = g->GetComponent<Cup>();
    cup->SetScale(scale);
    return cup;
  }
  Sugar* DropLump(Vector3 at) {
    GameObject* g = pool().Spawn("Sugar", at);
    Sugar* s = g->GetComponent<Sugar>();
    // Clearing the velocity makes each drop start from rest, whatever the pooled body was doing
    // before.
    s->rigidbody2D->velocity = {};
    s->Show();
    return s;
  }
  void Wait(double seconds) {
    // The end is measured on the game clock, not in wall time. The small tolerance keeps rounding
    // in the summed 0.02 steps from costing an extra frame.
    const double end = Time::time() + seconds;
    while (Time::time() < end - 1e-9) run->engine.Step(0.02);
  }
};

TEST_F(LeftoverConveyor, LumpsFallIntoCupsAndScoreOnceEach) {
  Cup* cup = SpawnCup({0, 0, 0}, 2);
  EXPECT_EQ(cup->ScaleUpText->text(), "2X");
  Sugar* lump = DropLump({0, 3, 0});
  Wait(1.5);
  EXPECT_TRUE(lump->isGetScore);
  EXPECT_TRUE(cup->IsInSugar);
  EXPECT_EQ(score->currentScore.value(), 2);
  EXPECT_EQ(lump->image->color(), cup->Images_Cup->color()) << "the lump takes the cup's colour";
  EXPECT_NEAR(lump->transform().position().y, -0.3f, 0.05f) << "it rests on the cup's bottom";

  // Lifted out and dropped into another cup: no second score.
  Cup* other = SpawnCup({3, 0, 0}, 5);
  // The lump is moved without going back to the pool, so its isGetScore flag survives. Without
  // that flag the cup of scale 5 would raise the score from 2 to 7 here.
  lump->transform().setPosition({3, 3, 0});
  lump->rigidbody2D->velocity = {};
  Wait(1.5);
  EXPECT_EQ(score->currentScore.value(), 2);
  EXPECT_FALSE(other->IsInSugar);

  // A coupon is used once; a hidden lump leaves the simulation.
  other->IsCoupon = 1;
  other->CoffeeCouPon->SetActive(true);
  Sugar* second = DropLump({3, 3, 0});
  // This one hangs above the first cup, whose scale is 2. If it fell in, the score below would be
  // 9.
  Sugar* hidden = DropLump({0, 3, 0});
  hidden->Hide();
  Wait(1.5);
  EXPECT_EQ(other->IsCoupon, 2);
  EXPECT_FALSE(other->CoffeeCouPon->activeSelf());
  // 2 from the first lump plus 5 from the second, and nothing from the hidden one.
  EXPECT_EQ(score->currentScore.value(), 7);
  EXPECT_FLOAT_EQ(hidden->transform().position().y, 3) << "not simulated: it does not fall";
  EXPECT_FLOAT_EQ(hidden->image->color().a, 0.2f);
  Sugar* third = DropLump({3, 3, 0});
  Wait(1.5);
  EXPECT_EQ(other->IsCoupon, 2);
  EXPECT_TRUE(second->isGetScore && third->isGetScore);
}

TEST_F(LeftoverConveyor, CupsPastTheLinePayOneAtATimeWithOrWithoutSugar) {
  auto* rowObj = GameObject::Create("CoffeCupPos");
  CoffeCupPos* row = rowObj->AddComponent<CoffeCupPos>();
  row->LeftAnchor = GameObject::Create("LeftAnchor", rowObj);
  row->LeftAnchor->transform().setPosition({-5, 0, 0});
  // StartMove works out both ends of the row. The delete line falls on the left anchor at x -5, so
  // the anchor has to be in place before the call.
  row->StartMove();
  EXPECT_EQ(row->makeCupPos, (Vector3{4.5f, 0, 0}));
  EXPECT_EQ(row->deleteCupPos, (Vector3{-5, 0, 0}));

  Cup* waiting = SpawnCup({-2, 0, 0});
  // Cups are put in the list by hand, which lets the test choose their order and which of them are
  // past the line.
  row->cups.emplace_back(waiting->gameObject());
  row->DeleteCup();
  EXPECT_EQ(row->cups.size(), 1u) << "no cup past the line: nothing";
  EXPECT_DOUBLE_EQ(coins->coin.value(), 0);

  Cup* front = SpawnCup({-6, 0, 0});
  front->goodGold = 25;
  front->IsInSugar = true;
  Cup* next = SpawnCup({-7, 0, 0});
  row->cups.emplace_back(front->gameObject());
  row->cups.emplace_back(next->gameObject());
  // The list now holds cups at x -2, -6 and -7. The call passes over the first, which is still in
  // the row, and removes only the one at -6; the cup at -7 is further out but comes later in the
  // list, so it waits for the next call.
  row->DeleteCup();
  EXPECT_EQ(row->cups.size(), 2u);
  EXPECT_FALSE(pool().IsSpawned(front->gameObject()));
  EXPECT_TRUE(pool().IsSpawned(next->gameObject()));
  // A cup with sugar pays its goodGold, and the same 25 goes to both the stored coins and the
  // match gold.
  EXPECT_DOUBLE_EQ(coins->coin.value(), 25);
  EXPECT_DOUBLE_EQ(score->currentGold.value(), 25);
  row->DeleteCup();  // no sugar: badGold
  // 25 + 10, where the 10 is the badGold the spawned cup already carries, as the test sets none.
  EXPECT_DOUBLE_EQ(coins->coin.value(), 35);
  EXPECT_DOUBLE_EQ(score->currentGold.value(), 35);
  // The cup still short of the line is the one that remains.
  EXPECT_EQ(row->cups.size(), 1u);
}

TEST_F(LeftoverConveyor, LumpsFadeOnceAndTheAreasTakeThem) {
  // The floor that fades lumps lying on it, and the refresh trigger below the belt.
  auto* floor = GameObject::Create("DeleteBallArea");
  floor->transform().setPosition({10, -2, 0});
  // This collider is solid, so a lump lands on it and lies there, while the refresh zone is a
  // trigger that lumps fall through.
  floor->AddComponent<BoxCollider2D>()->size = {4, 1};
  floor->AddComponent<DeleteBallArea>();
  auto* refresh = GameObject::Create("RefreshBallArea");
  refresh->transform().setPosition({-10, -2, 0});
  auto* zone = refresh->AddComponent<BoxCollider2D>();
  zone->size = {4, 1};
  zone->isTrigger = true;
  refresh->AddComponent<RefreshBallArea>();

  Sugar* onFloor = DropLump({10, 0, 0});
  Wait(1);
  EXPECT_TRUE(onFloor->isDelete);
  onFloor->Delete();  // a second call starts no second fade
  Wait(0.3);
  EXPECT_FALSE(pool().IsSpawned(onFloor->gameObject()));

  // Both lumps start above the refresh zone, which spans x -12 to -8. Delete runs on this one
  // first, so it is already fading when it could meet the zone.
  Sugar* fading = DropLump({-10, 0.5f, 0});
  fading->Delete();
  Sugar* plain = DropLump({-9, 0.5f, 0});
  Wait(0.1);
  EXPECT_TRUE(pool().IsSpawned(fading->gameObject())) << "a fading lump is left to its fade";
  // By now both are back in the pool by different routes: the plain lump through the zone, the
  // other through its own fade.
  Wait(0.5);
  EXPECT_FALSE(pool().IsSpawned(plain->gameObject()));
  EXPECT_FALSE(pool().IsSpawned(fading->gameObject()));
}

TEST_F(LeftoverConveyor, TheBeltLoopsAndWrapsItsImagesByTwenty) {
  auto* beltObj = GameObject::Create("ConveyorBelt");
  ConveyorBelt* belt = beltObj->AddComponent<ConveyorBelt>();
  belt->CheckPos = GameObject::Create("CheckPos", beltObj);
  belt->CheckPos->transform().setPosition({-6, 0, 0});
  belt->MovingPos = GameObject::Create("MovingPos", beltObj);
  for (int i = 0; i < 4; ++i) {
    auto* img = GameObject::Create("Img_" + std::to_string(i), belt->MovingPos.get());
    // The images start at x -5, 0, 5 and 10. The offsets in y and z tell a wrapped image from an
    // untouched one, because wrapping sets both to 0.
    img->transform().setLocalPosition({-5.0f + 5.0f * static_cast<float>(i), 0.5f, 0.25f});
    belt->Imgs.emplace_back(img);
  }
  belt->StartMove();
  Wait(2.0);
  // The belt covers 4 units in 2 s, moving left.
  EXPECT_NEAR(belt->MovingPos->transform().localPosition().x, -4, 1e-3);
  Wait(2.0);
  EXPECT_NEAR(belt->MovingPos->transform().localPosition().x, -8, 1e-3) << "each loop goes on from the last";
  const Vector3 wrapped = belt->Imgs[0]->transform().localPosition();
  // With the belt at -8 the first image would stand at x -13, past the check line at -6, so 20 has
  // been added to its local x: -5 + 20 = 15. The third stands at 5 - 8 = -3 and is left alone.
  EXPECT_FLOAT_EQ(wrapped.x, 15);
  EXPECT_FLOAT_EQ(wrapped.y, 0);
  EXPECT_FLOAT_EQ(wrapped.z, 0);
  EXPECT_FLOAT_EQ(belt->Imgs[2]->transform().localPosition().y, 0.5f) << "an image short of the line stays";
  belt->StopMove();
  const float stopped = belt->MovingPos->transform().localPosition().x;
  Wait(1);
  EXPECT_FLOAT_EQ(belt->MovingPos->transform().localPosition().x, stopped);
}

}  // namespace
