// The ground item spawner and the pickups in an offline room on the free-for-all map: caps,
// overlapping runs, the chest count, the chest draw, orbs and golem time, breakables by phase,
// pickups and their crediting, sinking, the dead zone, lava, the bot clean-up and the golem.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "ItemsFixture.h"
#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/timing/Routine.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/world/BattleAreas.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/CharacterPickups.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/GroundItemNetwork.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/WorldPool.h"
#include "realtime/RoomSession.h"
#include "support/Seams.h"

using PT = GameCharacter::PlayerType;
using RoomType = RoomTypes::RoomType;
using ItemType = Map_X::ItemType;

namespace {

// Stand-in bots of the test template "TestBot": a character with its networked identity under the
// bot container; item [0] of the data is its energy.
struct BotMaker : NetComponent {
  BotMaker() : NetComponent("test bots") {}
  bool Builds(const std::string& templateName) const override { return templateName == "TestBot"; }
  rt::RoomClient* room = nullptr;
  eng::GameObject* container = nullptr;
  // The room client and the view id go into the view, and the character gets that view. Ownership
  // questions such as IsMine in the chest test depend on this link. data[0] must hold an integer
  // energy, because at(0) throws on an empty list.
  void onNetInstantiate(rt::NetObject& o) override {
    eng::GameObject* obj = eng::GameObject::Create("AI_" + std::to_string(o.viewId()), container);
    auto* view = obj->AddComponent<CharacterNetView>();
    view->client = room;
    view->viewId = o.viewId();
    auto* gc = obj->AddComponent<GameCharacter>();
    gc->photonView = view;
    gc->currentPlayerType = PT::AI;
    gc->currentEnergy = o.instantiationData().at(0).asInt();
    gc->mSphereCollider = obj->AddComponent<eng::SphereCollider>(1.0f);
    // The reference is kept on the network object itself, so onNetDestroy can find the game object
    // again without a table of its own.
    o.userData = eng::Ref<eng::GameObject>(obj);
  }
  void onNetDestroy(rt::NetObject& o) override {
    // The pointer form of any_cast gives null instead of throwing when userData holds something
    // else, and the second test covers a reference that is empty. In both cases nothing is
    // destroyed.
    if (auto* ref = std::any_cast<eng::Ref<eng::GameObject>>(&o.userData); ref && *ref)
      eng::GameObject::Destroy(ref->get());
  }
};

// Runs the real spawner, item network and map against one offline session, with TestItemsContext
// answering for the rest of the game. Tests start work on items, let time pass with Seconds or
// engine steps, then compare three views of the result: the room's objects, the spawner's counters
// and the active children of its containers.
class GroundItems : public ::testing::Test {
 protected:
  eng::Engine engine;
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  NetRegistry registry{session, {}};
  GamePlay* root = nullptr;
  std::unique_ptr<TestItemsContext> ctx;
  BotMaker bots;
  // Built from *ctx and attached to the registry, so it is declared after both: members are
  // destroyed in reverse order, and net goes before what it was given.
  std::unique_ptr<GroundItemNetwork> net;
  GroundItemManager* items = nullptr;
  Map_X* map = nullptr;

  // The order matters: the scene fills root, the context needs root's game object, the networks
  // need the context, and both are attached before the room is joined, so they are in place for
  // the first object created there.
  void SetUp() override {
    ResetSeams();
    // A fixed seed, set before anything draws, makes each test repeat the same points and chests
    // from run to run.
    eng::Random::Seed(777);
    RegisterGroundItemTemplates();
    engine.RegisterScene("ItemsTest", [this](eng::Scene&) { root = BuildBattleRoot(); });
    engine.LoadSceneNow("ItemsTest");
    ctx = std::make_unique<TestItemsContext>(root->gameObject());
    ctx->room = &session;
    items = root->groundItemManager.get();
    items->context = ctx.get();
    bots.room = &session;
    bots.container = root->AIPlayerPos.get();
    net = std::make_unique<GroundItemNetwork>(*ctx);
    net->Attach(registry);
    bots.Attach(registry);
    // Each step towards the room is followed by a service call before its result is relied on; the
    // ASSERTs stop the set-up early rather than let tests run outside a room.
    ASSERT_TRUE(session.setOfflineMode(true));
    session.service();
    ASSERT_TRUE(session.joinRandomRoom());
    session.service();
    ASSERT_TRUE(session.inRoom());
    root->mapLoadPosition->LoadNow(MapLoadPosition::MapType::FFA);
    map = root->mapLoadPosition->map_A.get();
    ASSERT_NE(map, nullptr);
    map->Init();
    // With a zero level bonus a jewel gives its plain amount, which the exact gold figure in the
    // jewel test relies on.
    root->gameScoreManager->goldBonusPerLevel = [] { return 0.0f; };
  }
  void TearDown() override { ResetSeams(); }

  // Frames of 0.1 s.
  void Seconds(double s) {
    // Adding 0.5 before the cut rounds to the nearest frame count: 0.6 s gives 6 frames even if
    // the product comes out slightly below 6.
    for (int i = 0, n = static_cast<int>(s * 10 + 0.5); i < n; ++i) {
      session.service();
      engine.Step(0.1);
    }
  }
  // Matches the start of the template name only, so "ChestBox/" finds chests of every id. The
  // result is a copy of the list, which lets a caller destroy objects while looping over it; the
  // pointers still belong to the session.
  std::vector<rt::NetObject*> Objects(const std::string& prefix) {
    std::vector<rt::NetObject*> out;
    for (rt::NetObject* o : session.objects())
      if (o->templateName().rfind(prefix, 0) == 0) out.push_back(o);
    return out;
  }
  bool IsPointOf(ItemType type, eng::Vector3 p) {
    for (const auto& [key, group] : *map->AreaMapPoints)
      for (const auto& point : *Map_X::PointsOf(group, type))
        if (point->transform().position() == p) return true;
    return false;
  }
  // An absent key and a null value both come back as nullopt, so a property that was cleared reads
  // the same as one never set.
  static std::optional<std::string> Prop(rt::RoomClient& r, const std::string& key) {
    auto it = r.room()->properties.find(key);
    if (it == r.room()->properties.end() || it->second.isNull()) return std::nullopt;
    return it->second.toString();
  }
};

}  // namespace

TEST_F(GroundItems, HealKitsAndStarsFillUpToTheirCapsEvenWithOverlappingRuns) {
  items->Reset();
  items->SetGroundItem();
  items->SetGroundItem();  // a second instance beside the first: the caps hold
  Seconds(1.0);
  // No routine may be left over: both runs have to end by themselves once the caps are reached, or
  // later steps would keep creating items.
  EXPECT_EQ(eng::RunningRoutineCount(items), 0);

  // Three heal kits (HealCount "3"): room objects created at (2000, 0, 0) with their point first in
  // the data, each standing on a heal-kit point under the heal-kit container.
  auto kits = Objects(HealKit::kTemplate);
  ASSERT_EQ(kits.size(), 3u);
  EXPECT_EQ(items->CurrentHealKitCount, 3);
  EXPECT_EQ(GroundItemManager::ActiveChildren(items->HealKitPos), 3);
  for (rt::NetObject* o : kits) {
    EXPECT_TRUE(o->isRoomObject());
    EXPECT_EQ(o->position(), eng::Vector3(2000, 0, 0));
    // The object's network position is the same for each kit; the real place travels in data[0],
    // so the map check has to use that value.
    const eng::Vector3 at = o->instantiationData().at(0).asVector3();
    EXPECT_TRUE(IsPointOf(ItemType::HealKit, at));
    HealKit* kit = net->Item(o->viewId()) ? dynamic_cast<HealKit*>(net->Item(o->viewId())) : nullptr;
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->transform().parent(), &items->HealKitPos->transform());
    EXPECT_EQ(kit->HealPoint, 10);
  }

  // Four star points ("StarPointCount"), local and counted; a dropped one is not counted.
  EXPECT_EQ(GroundItemManager::ActiveChildren(items->StarPointPos), 4);
  EXPECT_EQ(items->CurrentStarPointCount, 4);
  for (const auto& star : items->StarPointPos->children()) {
    EXPECT_TRUE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, star.get()));
    EXPECT_TRUE(IsPointOf(ItemType::Star, star->transform().position()));
  }
  // Given a position, the star goes into the container but not into the counter: five active
  // children against a count of 4. A drop therefore takes no place from the spawner's own stars.
  items->Make_StarPoint(eng::Vector3{3, 1, 3});
  EXPECT_EQ(items->CurrentStarPointCount, 4);
  EXPECT_EQ(GroundItemManager::ActiveChildren(items->StarPointPos), 5);

  // A balance value that is not a number keeps the cap and is reported.
  ctx->texts["StarPointCount"] = "many";
  items->SetGroundItem();
  Seconds(0.1);
  // The 4 comes from the first run; the unreadable text leaves it as it was instead of turning it
  // into 0.
  EXPECT_EQ(items->MaxStarPointCount, 4);
  EXPECT_FALSE(ctx->warnings.empty());
}

TEST_F(GroundItems, ChestRunsFollowTheRoomsChestCount) {
  auto chests = [&] { return Objects("ChestBox/").size(); };
  // An offline start has no chests.
  items->SetChestBox();
  Seconds(0.3);
  EXPECT_EQ(chests(), 0u);
  // The run does not even write the property, so the room shows no chest count rather than "0".
  EXPECT_FALSE(Prop(session, GroundItemManager::kMakedChestCount));

  // 4 players, 2 chests each, 7 made before: one more chest, 8 stored.
  ctx->isOnlineStart = [] { return true; };
  ctx->playerCount = 4;
  // The count is stored as text, and the run takes it from the room, not from the spawner's own
  // field. With a cap of 4 x 2 = 8 and 7 already made, one attempt is left.
  session.setRoomProperties({{GroundItemManager::kMakedChestCount, rt::Value("7")}});
  items->Reset();
  items->SetChestBox();
  Seconds(0.5);
  EXPECT_EQ(chests(), 1u);
  EXPECT_EQ(items->maxCheckCount, 8);
  EXPECT_EQ(Prop(session, GroundItemManager::kMakedChestCount), "8");
  // The room's count comes back after a reset: nothing more.
  items->Reset();
  // Reset clears only the local field. The room still holds "8", and the next run has to pick that
  // up, or it would start again from 0 and add chests beyond the cap.
  EXPECT_EQ(items->makedChestCount, 0);
  items->SetChestBox();
  Seconds(0.5);
  EXPECT_EQ(chests(), 1u);
  EXPECT_EQ(Prop(session, GroundItemManager::kMakedChestCount), "8");

  // An attempt without a free point still counts.
  session.setRoomProperties({{GroundItemManager::kMakedChestCount, rt::Value("0")}});
  // Without a map there is no point to stand on, so every attempt of the next run fails to place a
  // chest.
  ctx->freeForAllMap = [] { return nullptr; };
  items->SetChestBox();
  Seconds(0.5);
  EXPECT_EQ(chests(), 1u);
  // One run makes one attempt per player: from 0, four players bring the count to 4, not to the
  // cap of 8. The number of chests stays at 1 because none of the four was placed.
  EXPECT_EQ(Prop(session, GroundItemManager::kMakedChestCount), "4");
}

TEST_F(GroundItems, ChestDrawIsWeightedAndFallsBackTo1000) {
  using Rows = std::vector<GameBalanceData_ChestPer>;
  struct Case {
    Rows rows;
    std::set<std::string> allowed;
  };
  // An empty table and one whose weights are all zero end at "1000". A weight that is not a number
  // or is negative counts as nothing, so the other row is drawn each time; two equal weights must
  // both turn up.
  const Case cases[] = {
      {{}, {"1000"}},
      {{{"1005", "0"}, {"1006", "0"}}, {"1000"}},
      {{{"1001", "0"}, {"1002", "5"}, {"1003", "0"}}, {"1002"}},
      {{{"1001", "x"}, {"1002", "3"}}, {"1002"}},
      {{{"1001", "-4"}, {"1002", "2"}}, {"1002"}},
      {{{"1001", "1"}, {"1002", "1"}}, {"1001", "1002"}},
  };
  for (const Case& c : cases) {
    std::set<std::string> seen;
    // Sixty draws are enough for the even pair: the chance of seeing only one of the two ids is 2
    // in 2^60. For the other rows one wrong draw among the sixty fails the comparison.
    for (int i = 0; i < 60; ++i) seen.insert(GroundItemManager::DrawChestID(c.rows));
    EXPECT_EQ(seen, c.allowed);
  }

  // A zero-sum table creates the chest "1000"; an id that is not a number creates nothing.
  ctx->balance->Chest_Per = {{"1001", "0"}, {"1002", "0"}};
  items->Make_ChestBox();
  auto made = Objects("ChestBox/");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->templateName(), "ChestBox/ChestBox_1000");
  auto* chest = dynamic_cast<ChestBox*>(net->Item(made[0]->viewId()));
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->ID, 1000);
  EXPECT_EQ(chest->transform().parent(), &items->ChestBoxPos->transform());
  // The id becomes part of the template name, as in "ChestBox/ChestBox_1000", so text that is not
  // a number must not reach it. The chest count stays at the one made before, and no heal kit
  // appears under the altered path.
  ctx->balance->Chest_Per = {{"../HealKit", "1"}};
  items->Make_ChestBox();
  EXPECT_EQ(Objects("ChestBox/").size(), 1u);
  EXPECT_EQ(Objects("HealKit").size(), 0u);
}

TEST_F(GroundItems, GolemTimeStopsNewOrbsButTheRoutineRunsItsAttempts) {
  items->Reset();
  items->SetGroundItem();  // the orb cap: 3 x "OrbCount" [0]
  Seconds(0.1);
  EXPECT_EQ(items->MaxComboCount, 6);
  // Ends the item run that was only needed to set the cap, so the routine count below speaks for
  // the orb routine alone.
  items->StopGroundItem();

  session.setRoomProperties({{GroundItemManager::kGolemTime, rt::Value("1")}});
  items->SetCombo();
  engine.RunFrames(8);
  // The routine has finished although it made no orb. If failed attempts did not count, it would
  // still be waiting here for a cap it cannot reach.
  EXPECT_EQ(eng::RunningRoutineCount(items), 0);
  EXPECT_TRUE(Objects("ComboOrbs/").empty());

  // A null value clears the golem time, and orbs may be made again.
  session.setRoomProperties({{GroundItemManager::kGolemTime, rt::Value()}});
  items->SetCombo();
  items->SetCombo();
  engine.RunFrames(8);
  auto orbs = Objects("ComboOrbs/");
  // Two runs side by side still stop at 6, so each has to look at the shared count before it makes
  // an orb.
  EXPECT_EQ(orbs.size(), 6u);
  EXPECT_EQ(GroundItemManager::ActiveChildren(items->ComboPos), 6);
  for (rt::NetObject* o : orbs) {
    const std::string& t = o->templateName();
    EXPECT_TRUE(t == "ComboOrbs/Orb_Red" || t == "ComboOrbs/Orb_Blue" || t == "ComboOrbs/Orb_Green") << t;
  }
  // Taken orbs are counted again by the next count run.
  items->StopCombo();
  items->SetGroundItem();
  // Read straight after the call with no frame stepped in between: the counting is done inside
  // SetGroundItem, before the run first waits.
  EXPECT_EQ(items->CurrentComboCount, 6);
}

TEST_F(GroundItems, BreakablesByPhaseWithTheAttackAverageAsEnergy) {
  using S = GroundItemContext::FFAState;
  ctx->roomAttackAverage = [] { return 7; };
  struct Case {
    S state;
    // A multiset, so that making the same breakable twice shows up as a difference.
    std::multiset<std::string> made;  // "<id>:<energy>"
  };
  const Case cases[] = {
      {S::Lock_3, {"1000:17", "1019:21"}},  // 7 x 2.5 = 17.5, 7 x 3 = 21
      {S::Lock_All, {"1019:21"}},
      {S::FightTime, {}},
  };
  for (const Case& c : cases) {
    // Clears what the previous case made, and the short wait after it lets the removals go
    // through; otherwise leftovers would be counted for this case.
    for (rt::NetObject* o : Objects("DestroyObjects/")) session.destroy(o->viewId());
    Seconds(0.1);
    // The state is copied into the lambda because ctx keeps the lambda after this loop's variables
    // are gone.
    ctx->ffaState = [s = c.state] { return s; };
    items->Reset();
    items->SetDestroyObjects();
    engine.RunFrames(5);
    std::multiset<std::string> made;
    for (rt::NetObject* o : Objects("DestroyObjects/")) {
      const auto& d = o->instantiationData();
      EXPECT_TRUE(IsPointOf(ItemType::DestroyObject, d.at(0).asVector3()));
      // The last four characters of the template name are the id, joined with the energy in
      // data[1], for example "1000" and 17 to "1000:17".
      made.insert(o->templateName().substr(o->templateName().size() - 4) + ":" + std::to_string(d.at(1).asInt()));
    }
    EXPECT_EQ(made, c.made) << static_cast<int>(c.state);
  }
}

TEST_F(GroundItems, HealKitTouchedByTwoCharactersInOneStepHealsOne) {
  items->Make_HealKit();
  auto kits = Objects(HealKit::kTemplate);
  ASSERT_EQ(kits.size(), 1u);
  // The kit has to finish rising first: its position is read next and the characters are placed
  // there, so both touch it in the same step.
  Seconds(0.6);  // risen
  HealKit* kit = dynamic_cast<HealKit*>(net->Item(kits[0]->viewId()));
  ASSERT_NE(kit, nullptr);
  const eng::Vector3 at = kit->transform().position();
  GameCharacter* a = BareCharacter("A", at, PT::Player);
  GameCharacter* b = BareCharacter("B", at + eng::Vector3{0.2f, 0, 0}, PT::OtherPlayer);
  a->currentHealingPlus = b->currentHealingPlus = 1.5f;
  session.service();
  engine.Step(0.02);
  // The sum leaves open which of the two is reached first. Both start at 50: one heal gives 50 +
  // 65 = 115, two would give 130, none 100.
  EXPECT_EQ(a->currentEnergy + b->currentEnergy, 50 + 65);  // one of them got 10 x 1.5
  EXPECT_EQ(items->CurrentHealKitCount, 0);
  Seconds(0.1);
  EXPECT_TRUE(Objects(HealKit::kTemplate).empty());
}

TEST_F(GroundItems, HealAddsTheFactoredKitUpToTheMaximum) {
  struct Case {
    int energy, max;
    float factor;
    int kit, expected;
  };
  const Case cases[] = {
      {50, 100, 1.5f, 10, 65},   {50, 100, 1.0f, 10, 60},  {95, 100, 1.5f, 10, 100},
      {100, 100, 1.5f, 10, 100}, {50, 100, 1.29f, 10, 62},  // 12.9 is cut to 12
  };
  GameCharacter* gc = BareCharacter("C", {0, 50, 0}, PT::OtherPlayer);
  for (const Case& c : cases) {
    // One character serves all cases, so all three inputs are set anew each time. In the third
    // case 95 + 15 would be 110 and stops at the maximum of 100.
    gc->currentEnergy = c.energy;
    gc->maxEnergy = c.max;
    gc->currentHealingPlus = c.factor;
    ctx->AddEnergy(*gc, c.kit);
    EXPECT_EQ(gc->currentEnergy, c.expected) << c.energy << " + " << c.kit << " x " << c.factor;
  }
  EXPECT_EQ(CharacterPickups::HealAmount(10, 1.5f), 15);
}

TEST_F(GroundItems, LavaHitsAtOnceAndThenOncePerInterval) {
  eng::GameObject* lava = eng::GameObject::Create("Lava");
  lava->transform().setPosition({0, -100, 0});
  lava->AddComponent<eng::BoxCollider>(eng::Vector3{10, 2, 10})->setIsTrigger(true);
  lava->AddComponent<LavaArea>()->context = ctx.get();
  BareCharacter("C", {0, -100, 0}, PT::Player);
  // Small steps of 1/60 s show that hits follow the interval and not the frames: 120 steps bring
  // three hits, not 120.
  for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);  // 2 s
  // One hit on contact and two more within 2 s; a timer that waited for its first interval would
  // give one fewer.
  EXPECT_EQ(ctx->damages, (std::vector<std::string>(3, "C<Lava:5!")));
}

TEST_F(GroundItems, UntakenPickupsSinkAndLeave) {
  eng::GameObject* star = items->Make_StarPoint(eng::Vector3{3, 1, 3});
  eng::GameObject* jewel = items->Make_Jewel(4, eng::Vector3{5, 1, 5});
  ASSERT_TRUE(star && jewel);
  EXPECT_EQ(jewel->GetComponent<GroundItem_Jewel>()->exp, 20);
  items->Make_HealKit();
  ASSERT_EQ(Objects(HealKit::kTemplate).size(), 1u);
  // The star starts 5 below its place, 1 - 5 = -4, and reaches height 1 within the first 0.6 s.
  EXPECT_FLOAT_EQ(star->transform().position().y, -4.0f);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(star->transform().position().y, 1.0f);
  Seconds(9.8);  // 10.4 s
  EXPECT_TRUE(star->activeSelf());
  // Still 0 with the star lying there, since a star made at a given position is not counted.
  EXPECT_EQ(items->CurrentStarPointCount, 0);
  Seconds(0.2);  // 10.6 s: back in the pool, still under the container, and the count lowered
  EXPECT_FALSE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, star));
  EXPECT_FALSE(star->activeSelf());
  // A pooled star stays a child of the container while inactive, which is why the counts elsewhere
  // use ActiveChildren and not the number of children.
  EXPECT_EQ(star->transform().parent(), &items->StarPointPos->transform());
  EXPECT_EQ(items->CurrentStarPointCount, -1);
  EXPECT_FALSE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, jewel));
  // The pool hands the star out again: it shows anew and sinks 10 s later.
  EXPECT_EQ(items->Make_StarPoint(eng::Vector3{4, 1, 4}), star);
  // Back at 1 - 5 = -4: the reused object starts its rise from the beginning and keeps nothing of
  // its earlier state.
  EXPECT_FLOAT_EQ(star->transform().position().y, -4.0f);

  ASSERT_EQ(Objects(HealKit::kTemplate).size(), 1u);
  Seconds(19.7);  // 30.3 s
  EXPECT_EQ(Objects(HealKit::kTemplate).size(), 1u);
  // This brings the time to 30.7 s. The kit was still there at 30.3 s, about three times as long
  // as a star stays.
  Seconds(0.4);
  EXPECT_TRUE(Objects(HealKit::kTemplate).empty());
}

TEST_F(GroundItems, StarPointsCreditByRoomTypeAndCharacter) {
  struct Case {
    RoomType room;
    PT type;
    // Expected values after one touch: the character's own star points, its team star points, the
    // score manager's star points, and the spawner's counter, which starts each case at 0.
    int carried, team, score, count;
  };
  // In the free-for-all the pickup lowers the spawner's counter; in the team rooms it stays at 0.
  // The score rises only for the own player, while a bot's star is carried here because this
  // client is the master.
  const Case cases[] = {
      {RoomType::FFA, PT::Player, 1, 0, 1, -1},
      {RoomType::FFA, PT::OtherPlayer, 0, 0, 0, -1},
      {RoomType::FFA, PT::AI, 1, 0, 0, -1},  // this client is the master
      {RoomType::Team10v10, PT::OtherPlayer, 1, 1, 0, 0},
      {RoomType::Team10v10, PT::Player, 1, 1, 1, 0},
      {RoomType::Team3v3, PT::Player, 0, 0, 1, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    ctx->roomType = c.room;
    GameScoreManager& score = *root->gameScoreManager;
    // The score manager and the counter are shared by all cases, so both go back to 0; each
    // character is new and needs no reset.
    score.currentStarPoint = 0;
    items->CurrentStarPointCount = 0;
    eng::GameObject* star = items->Make_StarPoint(eng::Vector3{1, 1, static_cast<float>(n)});
    // The character stands far above the star and the trigger is called by hand, so physics adds
    // no second touch. n is raised here, which makes the failure messages count cases from 1.
    GameCharacter* gc = BareCharacter("C" + std::to_string(n++), {0, 80, 0}, c.type);
    star->GetComponent<StarPoint>()->OnTriggerEnter(gc->mSphereCollider.get());
    EXPECT_EQ(gc->currentStarPoint, c.carried) << n;
    EXPECT_EQ(gc->teamStarPoint.value(), c.team) << n;
    EXPECT_EQ(score.currentStarPoint.value(), c.score) << n;
    EXPECT_EQ(items->CurrentStarPointCount, c.count) << n;
    EXPECT_FALSE(star->activeSelf()) << n;
    // A second touch in the same step finds it gone.
    star->GetComponent<StarPoint>()->OnTriggerEnter(gc->mSphereCollider.get());
    EXPECT_EQ(gc->currentStarPoint, c.carried) << n;
  }
}

TEST_F(GroundItems, JewelGoldOnlyForTheOwnCharacter) {
  GameScoreManager& score = *root->gameScoreManager;
  score.currentGold = 0.0;
  for (PT type : {PT::OtherPlayer, PT::AI, PT::Player}) {
    eng::GameObject* jewel = items->Make_Jewel(3, eng::Vector3{2, 1, 2});
    GameCharacter* gc = BareCharacter("J", {0, 80, 0}, type);
    jewel->GetComponent<GroundItem_Jewel>()->OnTriggerEnter(gc->mSphereCollider.get());
    // Whoever takes it, the jewel goes back to the pool; only the gold and the sound depend on the
    // character.
    EXPECT_FALSE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, jewel));
  }
  // Three jewels were taken and one paid: 10 in total, where paying for each would give 30.
  EXPECT_DOUBLE_EQ(score.currentGold.value(), 10.0);
  EXPECT_EQ(ctx->sounds, std::vector<int>{static_cast<int>(GroundItemContext::Sound::Jewelry)});
  // A kind without a jewel yields null instead of an object, so callers have to check the result.
  EXPECT_EQ(items->Make_Jewel(6, {}), nullptr);
}

TEST_F(GroundItems, DeadZoneRemovesLoosePickupsAndKillsCharacters) {
  auto* zone = eng::GameObject::Create("DeadZone")->AddComponent<DeadZone>();
  zone->context = ctx.get();
  eng::GameObject* star = items->Make_StarPoint({1, 1, 1});
  eng::GameObject* jewel = items->Make_Jewel(0, {2, 1, 2});
  items->Make_HealKit();
  // A single row with weight 1 makes the draw certain, so exactly this chest stands in the zone's
  // way.
  ctx->balance->Chest_Per = {{"1001", "1"}};
  items->Make_ChestBox();
  ASSERT_EQ(Objects("HealKit").size(), 1u);
  ASSERT_EQ(Objects("ChestBox/").size(), 1u);
  // Takes the first object with the prefix and does not check for an empty list; the two ASSERTs
  // above make sure there is one of each.
  auto colliderOf = [&](const std::string& prefix) {
    return net->Item(Objects(prefix)[0]->viewId())->gameObject()->GetComponent<eng::Collider>();
  };
  GameCharacter* gc = BareCharacter("Faller", {0, 90, 0}, PT::Player);

  zone->OnTriggerEnter(star->GetComponent<eng::Collider>());
  zone->OnTriggerEnter(jewel->GetComponent<eng::Collider>());
  zone->OnTriggerEnter(colliderOf("ChestBox/"));
  zone->OnTriggerEnter(colliderOf("HealKit"));
  zone->OnTriggerEnter(gc->mSphereCollider.get());
  Seconds(0.1);
  EXPECT_FALSE(star->activeSelf());
  EXPECT_FALSE(jewel->activeSelf());
  EXPECT_TRUE(Objects("HealKit").empty());
  // The chest stays although it touched the zone like the others: the zone removes stars, jewels
  // and heal kits, not chests.
  EXPECT_EQ(Objects("ChestBox/").size(), 1u);
  EXPECT_EQ(ctx->deaths, std::vector<std::string>{"Faller"});
}

TEST_F(GroundItems, BotCleanUpRemovesTheBotsWithoutEnergy) {
  rt::InstantiateOptions o;
  o.roomObject = true;
  // Zero, positive and negative energy: the clean-up has to take both 0 and -3, so a test for
  // exactly zero would not be enough.
  for (int energy : {0, 12, -3}) {
    o.data = {rt::Value(energy)};
    ASSERT_NE(session.instantiate("TestBot", o), nullptr);
  }
  // A child of the bot container without a character must be passed over; the three idle checks
  // below, not four, show that it is.
  eng::GameObject::Create("NotABot", root->AIPlayerPos.get());
  items->CheckTrashGO();
  Seconds(0.1);
  EXPECT_EQ(ctx->idleChecks.size(), 3u);
  ASSERT_EQ(Objects("TestBot").size(), 1u);
  EXPECT_EQ(Objects("TestBot")[0]->instantiationData()[0].asInt(), 12);
}

TEST_F(GroundItems, GolemTransformsOnceAndScalesTheDamageOnce) {
  GameCharacter* gc = BareCharacter("G", {0, 70, 0}, PT::OtherPlayer);
  eng::GameObject* golem = eng::GameObject::Create("GolemRoot", gc->gameObject());
  gc->currentDamagePower = 10;
  ctx->TransformGolem(*gc);
  // The power goes from 10 to 12 with the first transformation.
  EXPECT_EQ(gc->currentDamagePower, 12);
  EXPECT_TRUE(golem->activeSelf());
  EXPECT_EQ(golem->transform().localPosition(), eng::Vector3(0, 3.63f, 0));
  // The second call finds IsTransformation already set and leaves the power alone; without that
  // flag each call would raise it again.
  ctx->TransformGolem(*gc);
  EXPECT_EQ(gc->currentDamagePower, 12);
  EXPECT_TRUE(gc->gameObject()->GetComponent<CharacterGroundState>()->golem.IsTransformation);
}

TEST_F(GroundItems, TeamBattleItemsTakeTheMatchStartsPositions) {
  ctx->roomType = RoomType::Team10v10;
  // Without the position source nothing is placed.
  items->Make_HealKit();
  items->Make_StarPoint();
  EXPECT_TRUE(Objects(HealKit::kTemplate).empty());
  EXPECT_EQ(GroundItemManager::ActiveChildren(items->StarPointPos), 0);

  std::vector<GroundItemContext::GroundItemType> asked;
  float x = 0;
  // Records each kind asked for and moves x on by 3 per call, so no two items are given the same
  // place.
  ctx->getRandomPosition = [&](GroundItemContext::GroundItemType t) {
    asked.push_back(t);
    return eng::Vector3{x += 3, 1, -7};
  };
  items->Make_HealKit();
  items->Make_StarPoint();
  items->Make_ChestBox();
  items->Make_Combo();  // free-for-all only
  using T = GroundItemContext::GroundItemType;
  // One question per item, in the order of the calls. The chest asks with None, having no kind of
  // its own here, and the orb call asks nothing because it stops before needing a place.
  EXPECT_EQ(asked, (std::vector<T>{T::HealKit, T::Star, T::None}));
  auto kits = Objects(HealKit::kTemplate);
  ASSERT_EQ(kits.size(), 1u);
  // A team battle kit heals 25, against 10 in the free-for-all.
  EXPECT_EQ(dynamic_cast<HealKit*>(net->Item(kits[0]->viewId()))->HealPoint, 25);
  auto chests = Objects("ChestBox/");
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0]->templateName(), "ChestBox/ChestBox_1101");
  EXPECT_TRUE(Objects("ComboOrbs/").empty());
}

TEST_F(GroundItems, ChestsAndHealsCountOnTheOwnPlayersOwningCopy) {
  // An owned copy of the own player's character, and a character copy this client does not own.
  rt::InstantiateOptions o;
  o.data = {rt::Value(50)};
  // Made without roomObject, unlike the bots of the clean-up test, so the object belongs to this
  // client and IsMine holds for its character.
  rt::NetObject* mine = session.instantiate("TestBot", o);
  ASSERT_NE(mine, nullptr);
  GameCharacter* own = nullptr;
  for (const auto& c : root->AIPlayerPos->children()) own = c->GetComponent<GameCharacter>();
  ASSERT_TRUE(own && own->IsMine());
  // BotMaker marks its characters as AI; the change to Player makes this one both owned and the
  // own player, and the chest credit needs both.
  own->currentPlayerType = PT::Player;
  own->maxEnergy = 100;
  GameCharacter* other = BareCharacter("Other", {0, 80, 0}, PT::OtherPlayer);

  ctx->balance->Chest_Per = {{"1002", "1"}};
  items->Make_ChestBox();
  items->Make_ChestBox();
  auto chests = Objects("ChestBox/");
  ASSERT_EQ(chests.size(), 2u);
  auto* first = dynamic_cast<ChestBox*>(net->Item(chests[0]->viewId()));
  auto* second = dynamic_cast<ChestBox*>(net->Item(chests[1]->viewId()));
  // The other player's touch marks the chest as taken on this copy but adds nothing to the list.
  first->OnTriggerEnter(other->mSphereCollider.get());
  first->OnTriggerEnter(own->mSphereCollider.get());  // already taken on this copy
  second->OnTriggerEnter(own->mSphereCollider.get());
  EXPECT_TRUE(first->isGet && second->isGet);
  // One entry from two chests: only the second was credited, since the own character came too late
  // for the first.
  EXPECT_EQ(root->gameScoreManager->ChestBoxList, std::vector<int>{1002});
  // A taken chest is moved away and hung under the destroy buffer at once, so it is out of play
  // while its removal still has to pass through the room.
  EXPECT_EQ(first->transform().position(), eng::Vector3(1000, 0, 0));
  EXPECT_EQ(first->transform().parent(), &root->DestroyBufferPos->transform());
  Seconds(0.1);
  EXPECT_TRUE(Objects("ChestBox/").empty());

  // The owning copy's heal goes through the energy setter.
  ctx->AddEnergy(*own, 10);
  EXPECT_EQ(own->currentEnergy, 60);
  using S = GroundItemContext::Sound;
  // One chest sound for two taken chests: the one the other player took is silent here.
  EXPECT_EQ(ctx->sounds, (std::vector<int>{static_cast<int>(S::ChestGet), static_cast<int>(S::Heal)}));
}
