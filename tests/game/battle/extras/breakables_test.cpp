// Breakable objects in an offline room: creation, energy and hits, the combo multiplier, breaking
// per kind (sounds, flying off or sinking, the removal) and the drops.
#include <gtest/gtest.h>

#include "ExtrasFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/world/DestroyObjects.h"
#include "game/battle/world/GroundItemManager.h"

using PT = GameCharacter::PlayerType;

namespace {

// Fixture in which each breakable id used below has the same drop row, so the expected drops do
// not depend on the kind.
class Breakables : public ExtrasTest {
 protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    // 2 star points, 1 jewel of type 0 and 3 of type 5.
    const char* drops = R"(["1","0","0","2","1","0","0","0","0","3"])";
    // Counted from 0, entry 3 of the row is the star points and entries 4 to 9 are the jewels of
    // kinds 0 to 5. The texts are keyed by id, so a test using an id outside 1000 to 1019 has to
    // add its own.
    for (int id = 1000; id < 1020; ++id) items.texts["DestroyObjects_" + std::to_string(id)] = drops;
    items.texts["Orb_DestroyObjAtkPer"] = "3";
  }
  // The place travels in the data, position first and energy second; RoomObject itself creates at
  // (2000, 0, 0). The result is null when the room object is not of this type.
  DestroyObjects_X* Make(int id, int energy, eng::Vector3 pos = {10, 0, -4}) {
    return RoomObject<DestroyObjects_X>("DestroyObjects/DestroyObjects_" + std::to_string(id),
                                        {rt::Value(pos), rt::Value(static_cast<int32_t>(energy))});
  }
  // Calls the trigger handler directly, so one call is one hit, however many physics steps run.
  static void Hit(DestroyObjects_X* obj, GameCharacter* gc) { obj->OnTriggerEnter(gc->mSphereCollider.get()); }
  // Active items under a container, with their positions.
  static std::vector<eng::Vector3> Standing(const eng::Ref<eng::GameObject>& container) {
    std::vector<eng::Vector3> out;
    // Inactive children are skipped, so just the items in play count as drops.
    for (auto& c : container->children())
      if (c->activeSelf()) out.push_back(c->transform().position());
    return out;
  }
  GroundItemManager& Items() { return *root->groundItemManager; }
};

TEST_F(Breakables, CreatedWithNoEnergyItStartsWithOneAndTheBarKeepsItsPlace) {
  DestroyObjects_X* obj = Make(1004, 0);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->MaxEnergy, 1);
  EXPECT_EQ(obj->CurrentEnergy, 1);
  EXPECT_EQ(obj->transform().parent(), &Items().DestroyObjectPos->transform());
  EXPECT_TRUE(obj->StatusInfo->activeSelf());
  EXPECT_TRUE(obj->Shadow->activeSelf());
  // The object is turned; the bar stays upright.
  const eng::Quaternion bar = obj->StatusInfo->transform().rotation();
  // A unit quaternion with x, y and z at 0 is no rotation whatever the sign of w, so w needs no
  // check.
  EXPECT_NEAR(bar.x, 0, 1e-5);
  EXPECT_NEAR(bar.y, 0, 1e-5);
  EXPECT_NEAR(bar.z, 0, 1e-5);
  Seconds(0.6);
  EXPECT_NEAR(obj->transform().position().y, 0.0f, 1e-4);

  // Set before the creation, because the bar is expected hidden from the start when the own
  // character is not in battle.
  rec.ownInBattle = false;
  DestroyObjects_X* hidden = Make(1001, 40);
  EXPECT_EQ(hidden->MaxEnergy, 40);
  EXPECT_FALSE(hidden->StatusInfo->activeSelf());
}

TEST_F(Breakables, AHitOfTwoBreaksItAndAHitOfOneDoesNot) {
  GameCharacter* weak = Bare("Weak", PT::AI, 1);
  GameCharacter* strong = Bare("Strong", PT::AI, 2);
  DestroyObjects_X* a = Make(1004, 0);
  DestroyObjects_X* b = Make(1004, 0);

  // Energy 1 less 1 leaves 0, which does not break it; the hit of 2 on the other object goes past
  // 0 and does. A hit that is survived bounces the spinner, a breaking one logs no bounce.
  Hit(a, weak);
  EXPECT_EQ(a->CurrentEnergy, 0);
  EXPECT_FALSE(a->isGet);
  EXPECT_FLOAT_EQ(a->EnergyBar->value(), 0.0f);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"bounce:Weak"}));
  EXPECT_TRUE(Standing(Items().StarPointPos).empty());

  Hit(b, strong);
  EXPECT_TRUE(b->isGet);
  // A bot's break: no sound here, the drops all the same.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"bounce:Weak"}));
  EXPECT_EQ(Standing(Items().StarPointPos).size(), 2u);

  // At exactly 0 left, the next hit breaks it.
  Hit(a, weak);
  EXPECT_TRUE(a->isGet);
  // Both objects drop into the same container: 2 stars from each make 4.
  EXPECT_EQ(Standing(Items().StarPointPos).size(), 4u);
}

TEST_F(Breakables, TheDropsScatterAroundTheObject) {
  DestroyObjects_X* obj = Make(1003, 1, {10, 0, -4});
  Seconds(0.6);
  Hit(obj, Bare("Bot", PT::AI, 5));
  const auto stars = Standing(Items().StarPointPos);
  const auto jewels0 = Standing(Items().JewelPos[0]);
  const auto jewels5 = Standing(Items().JewelPos[5]);
  EXPECT_EQ(stars.size(), 2u);
  EXPECT_EQ(jewels0.size(), 1u);
  EXPECT_EQ(jewels5.size(), 3u);
  for (int k = 1; k < 5; ++k) EXPECT_TRUE(Standing(Items().JewelPos[k]).empty());
  for (const auto* group : {&stars, &jewels0, &jewels5})
    for (const eng::Vector3& p : *group) {
      // The offsets are taken from the object's place, x = 10 and z = -4, so p.z + 4 is the
      // distance along z.
      EXPECT_LE(std::abs(p.x - 10), 5.0f);
      EXPECT_LE(std::abs(p.z + 4), 5.0f);
    }
}

TEST_F(Breakables, WhileAComboRunsEachHitCountsByTheFactor) {
  GameCharacter* gc = Bare("Bot", PT::AI, 1);
  auto* combo = gc->gameObject()->AddComponent<GameCharacterComboController>();
  // Bare leaves this field unset, so the test has to link the controller itself.
  gc->gameCharacterComboController = combo;
  DestroyObjects_X* obj = Make(1002, 10);
  Hit(obj, gc);
  EXPECT_EQ(obj->CurrentEnergy, 9);
  // The first hit took 10 to 9 at plain damage 1. With the factor 3 from the balance text the next
  // takes 1 x 3, leaving 6.
  combo->CurrentComboType = GameCharacterComboController::ComboType::Playing_Blue;
  Hit(obj, gc);
  EXPECT_EQ(obj->CurrentEnergy, 6);
}

TEST_F(Breakables, TheOwnCharacterBreakingItHearsTheKindsScreamAndTheObjectLeaves) {
  struct Case {
    int id;
    const char* scream;
    bool flies;
  };
  const Case cases[] = {{1000, "ScreamMan", true},   {1004, "ScreamGoat", true}, {1005, "ScreamGoat", true},
                        {1006, "ScreamHorse", true}, {1007, "ScreamPig", true},  {1010, "ScreamMan", true},
                        {1011, "ScreamMan", false},  {1019, "ScreamMan", false}};
  GameCharacter* own = Bare("Ann", PT::Player, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // One character serves all the cases, so the log is emptied for each to compare it whole.
    rec.log.clear();
    DestroyObjects_X* obj = Make(c.id, 5);
    // The reference turns false once the object is destroyed; the raw pointer may be used only
    // while it still holds.
    eng::Ref<DestroyObjects_X> ref(obj);
    Seconds(0.6);
    Hit(obj, own);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"sound:Crash", "spark:Ann", std::string("sound:") + c.scream}));
    EXPECT_FALSE(obj->StatusInfo->activeSelf());
    EXPECT_FALSE(obj->Shadow->activeSelf());
    // Later contacts do nothing.
    Hit(obj, own);
    EXPECT_EQ(rec.log.size(), 3u);
    if (c.flies) {
      EXPECT_FALSE(obj->rig->isKinematic());
      EXPECT_TRUE(obj->rig->useGravity());
      EXPECT_FALSE(obj->collider->isTrigger());
      // The flight counts real time: a stopped game does not hold it.
      eng::Time::setTimeScale(0);
      Seconds(0.8);
      // Still there 0.8 s after the break and gone by 1.2 s. A failed assertion leaves the test
      // before the time scale is restored, and TearDown then does it.
      ASSERT_TRUE(ref);
      Seconds(0.4);
      eng::Time::setTimeScale(1);
    } else {
      EXPECT_FALSE(obj->collider->enabled());
      const float y = obj->transform().localPosition().y;
      Seconds(1.8);
      // A sinking object stays longer, past 1.8 s but not 2.2 s. The check must come before the
      // pointer is read again.
      ASSERT_TRUE(ref);
      EXPECT_LT(obj->transform().localPosition().y, y - 10);
      Seconds(0.4);
    }
    EXPECT_FALSE(ref);
  }
  // The removed objects must have left the room's own list too, not just the scene.
  EXPECT_EQ(session.objects().size(), 0u);
}

TEST_F(Breakables, AnOpeningLavaAreaAsksForTheRemoval) {
  DestroyObjects_X* obj = Make(1008, 5);
  eng::Ref<DestroyObjects_X> ref(obj);
  obj->DestroyItem_toLava();
  Seconds(0.1);
  EXPECT_FALSE(ref);
}

}  // namespace
