// 3 vs 3 matching in an offline room: the slot assignment, the room-property write, the own slot,
// and the crown drop with the checks of its sender; then the own player's death and respawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "TeamBattleFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "game/battle/world/TeamBattlePoints.h"
#include "game/match/TeamBattle3vs3Links.h"

using Team = RoomTypes::Team;

namespace {

// Levels in the room's player order -> the level in each slot 0 to 5.
std::vector<int> slotLevels(const std::vector<int>& levels) {
  // Levels make the expected lists easy to read, but they can't tell equal players apart;
  // slotPlayers below covers ties. Each player goes in with position -1, and AssignSlots has to
  // return a slot from 0 to 5, because the position is used directly as an index.
  std::vector<DataPlayerLevel> players;
  for (size_t i = 0; i < levels.size(); ++i) players.push_back({static_cast<int>(i) + 1, levels[i], -1});
  // A slot that nobody received stays -1 and so fails the comparison with the expected list.
  std::vector<int> bySlot(6, -1);
  for (const DataPlayerLevel& d : TeamBattleManager::AssignSlots(players))
    bySlot[static_cast<size_t>(d.position)] = d.level;
  return bySlot;
}

// The same assignment, reported as player numbers. They count from 0 here, so each entry is the
// player's index in the room order, which shows how equal levels are ordered.
std::vector<int> slotPlayers(const std::vector<int>& levels) {
  std::vector<DataPlayerLevel> players;
  for (size_t i = 0; i < levels.size(); ++i) players.push_back({static_cast<int>(i), levels[i], -1});
  std::vector<int> bySlot(6, -1);
  for (const DataPlayerLevel& d : TeamBattleManager::AssignSlots(players))
    bySlot[static_cast<size_t>(d.position)] = d.player;
  return bySlot;
}

// Builds the call by hand, so a test can name any actor number as the sender without a second
// client.
rt::RpcCall managerCall(const std::string& method, rt::ValueArray args, int sender) {
  return rt::RpcCall{TeamBattleViews::kTeamBattleManager, method, std::move(args), sender};
}

}  // namespace

// Slots 0 to 2 are Red and 3 to 5 are Blue. The weakest and strongest form Red's pair, the second
// weakest and second strongest Blue's. For 10 to 60 that is 10 + 60 = 70 against 20 + 50 = 70, so
// 40 goes to Red's slot 2 and 30 to Blue's slot 5. With 100 on top, Red's pair is 110 against 70,
// and 40 goes to Blue.
TEST(TeamBattleSlots, StrengthsSplitIntoTwoBalancedTeams) {
  // Equal pair sums: the stronger middle player goes to Red.
  EXPECT_EQ(slotLevels({10, 20, 30, 40, 50, 60}), (std::vector<int>{10, 60, 40, 20, 50, 30}));
  // The Blue pair is weaker and gets the stronger middle player.
  EXPECT_EQ(slotLevels({10, 20, 30, 40, 50, 100}), (std::vector<int>{10, 100, 30, 20, 50, 40}));
  // The room's order does not matter, only the strengths.
  EXPECT_EQ(slotLevels({60, 10, 50, 20, 40, 30}), (std::vector<int>{10, 60, 40, 20, 50, 30}));
  // Six equal strengths: sorted positions 0..5 (the room's order) take slots 0, 3, 2, 5, 4, 1.
  EXPECT_EQ(slotPlayers({7, 7, 7, 7, 7, 7}), (std::vector<int>{0, 5, 2, 1, 4, 3}));
  // Blue's pair is weaker: the stronger middle player joins it, unless the middle levels are
  // equal, when the earlier one takes slot 2.
  EXPECT_EQ(slotPlayers({1, 3, 5, 6, 7, 8}), (std::vector<int>{0, 5, 3, 1, 4, 2}));
  // In this case and the one above, Red's pair is 1 + 8 = 9 and Blue's is 3 + 7 = 10. That sends
  // the 6 above to Red's slot 2. Here both middle levels are 5, so the room order decides: player
  // 2 takes slot 2 and player 3 slot 5.
  EXPECT_EQ(slotPlayers({1, 3, 5, 5, 7, 8}), (std::vector<int>{0, 5, 2, 1, 4, 3}));
}

class TeamBattleMatching : public TeamBattleGame {};

TEST_F(TeamBattleMatching, TheRoomPropertyWriteSendsOnlyWhatChanged) {
  // Counts notifications, not keys: the seven properties written together below count as one.
  struct Counter : rt::RoomListener {
    int writes = 0;
    void onRoomPropertiesChanged(const rt::Properties&) override { ++writes; }
  } counter;
  session.addListener(&counter);
  std::vector<CPropertyData> datas{{"State", "GameStart"}};
  for (int s = 0; s < 6; ++s) datas.push_back({"Player_" + std::to_string(s), std::to_string(s + 1)});
  teams().SetRoomCustomProperties(datas);
  teams().SetRoomCustomProperties(datas);  // identical: nothing sent
  EXPECT_EQ(counter.writes, 1);
  EXPECT_EQ(ctx->RoomPropertyText("Player_4"), "5");
  // "State" keeps its value and only "Player_4" goes from 5 to 9, which is enough for a second
  // write.
  teams().SetRoomCustomProperties({{"State", "GameStart"}, {"Player_4", "9"}});
  EXPECT_EQ(counter.writes, 2);
  // The counter is a local and the session outlives it, so it must be unregistered before the test
  // returns.
  session.removeListener(&counter);
}

TEST_F(TeamBattleMatching, ACharacterMadeInTheRoomIsAPlayerWithAModelFullEnergyAndAShieldThatEnds) {
  GameCharacter* gc = makeOwnCharacter();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->currentPlayerType, GameCharacter::PlayerType::Player);
  EXPECT_TRUE(gc->Spinner);
  EXPECT_GT(gc->maxEnergy, 0);
  EXPECT_EQ(gc->currentEnergy, gc->maxEnergy);
  EXPECT_GT(gc->currentDamagePower, 0);
  EXPECT_EQ(gc->StatusInfo->CrownCount->text(), "0");
  EXPECT_TRUE(gc->StatusInfo->CrownCount->gameObject()->activeSelf());
  EXPECT_FALSE(gc->StatusInfo->StarCount->gameObject()->activeSelf());
  EXPECT_TRUE(gc->isShield);
  // The two steps bracket the end of the shield between 6.8 and 7.2 s.
  seconds(6.8);
  EXPECT_TRUE(gc->isShield);
  seconds(0.4);
  EXPECT_FALSE(gc->isShield);
}

TEST_F(TeamBattleMatching, TheOwnSlotGivesTeamPlaceAndTeamLook) {
  GameCharacter* gc = makeOwnCharacter();
  ASSERT_NE(gc, nullptr);
  const std::string me = std::to_string(session.localActor());
  // Another actor holds slot 0, so the search has to match the own actor number and not just take
  // the first filled slot.
  teams().SetRoomCustomProperties({{"State", "GameStart"}, {"Player_0", "77"}, {"Player_4", me}});
  teams().SetMyPostion();
  EXPECT_EQ(teams().PlayerNum, 4);
  EXPECT_EQ(teams().CurrentTeam, Team::Blue);
  EXPECT_EQ(gc->CurrentTeam, Team::Blue);
  const eng::Vector3 start = map->Players[4]->transform().position();
  EXPECT_FLOAT_EQ(gc->transform().position().x, start.x);
  EXPECT_FLOAT_EQ(gc->transform().position().z, start.z);
  EXPECT_FLOAT_EQ(gc->transform().localPosition().y, 1.0f);

  // No slot holds this client: no team, and the character stays.
  teams().SetRoomCustomProperties({{"Player_4", "77"}});
  // Properties that are not named in a write stay, so slot 0 still holds 77 and now slot 4 does
  // too; a new search must clear the earlier result.
  teams().SetMyPostion();
  EXPECT_EQ(teams().PlayerNum, -1);
  EXPECT_EQ(teams().CurrentTeam, Team::None);
  EXPECT_TRUE(ctx->warned("no 3 vs 3 slot"));
}

TEST_F(TeamBattleMatching, ACrownDropIsCheckedAgainstWhatTheSendersCharacterCarries) {
  GameCharacter* gc = makeOwnCharacter();
  ASSERT_NE(gc, nullptr);
  gc->CurrentTeam = Team::Red;
  // The team's count and the crowns a character carries are separate numbers, so both are set to 2
  // here; an accepted drop has to lower both.
  crowns().Reset();
  crowns().AddRed();
  crowns().AddRed();
  TeamBattleCharacter::AddCrownPoint(*gc);
  TeamBattleCharacter::AddCrownPoint(*gc);
  ASSERT_EQ(gc->crownPoint, 2);
  const eng::Vector3 at{4, 0, -6};
  const int me = session.localActor();
  struct Case {
    rt::ValueArray args;
    int sender;
    bool accepted;
  };
  // The order matters: the accepted call uses up both crowns, and that is why the same request for
  // 2 is refused afterwards.
  const Case cases[] = {
      {{rt::Value(at), rt::Value(2)}, me + 1, false},  // owns no character
      {{rt::Value(at), rt::Value(0)}, me, false},     {{rt::Value(at), rt::Value(-4)}, me, false},
      {{rt::Value(4), rt::Value(2)}, me, false},   // no position
      {{rt::Value(at), rt::Value(50)}, me, true},  // clamped to the 2 it carries
      {{rt::Value(at), rt::Value(2)}, me, false},  // nothing left to drop
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(teams().ReceiveCall(managerCall(TeamBattleManager::kSpawnCrown, c.args, c.sender), &why), c.accepted)
        << c.sender << ": " << why;
  }
  // Two crowns, not 50: the clamped amount is what gets spawned. Each may land up to 2 units from
  // the requested position along x and z.
  std::vector<Crown*> dropped = roomCrowns();
  ASSERT_EQ(dropped.size(), 2u);
  for (Crown* crown : dropped) {
    const eng::Vector3 p = crown->transform().position();
    EXPECT_LE(std::abs(p.x - at.x), 2.0f);
    EXPECT_LE(std::abs(p.z - at.z), 2.0f);
    EXPECT_FLOAT_EQ(crown->transform().localScale().x, Crown::kDropScale);
  }
  EXPECT_EQ(gc->crownPoint, 0);
  EXPECT_EQ(crowns().RedCount, 0);  // the master took the two off Red
}

TEST_F(TeamBattleMatching, TheOwnPlayerDiesDropsItsCrownsAndRespawnsOnItsSlot) {
  GameCharacter* gc = makeOwnCharacter();
  ASSERT_NE(gc, nullptr);
  teams().SetRoomCustomProperties({{"Player_1", std::to_string(session.localActor())}});
  teams().SetMyPostion();
  crowns().Reset();
  crowns().AddRed();
  crowns().AddRed();
  crowns().AddRed();
  TeamBattleCharacter::AddCrownPoint(*gc);
  TeamBattleCharacter::AddCrownPoint(*gc);
  // Moves the character off its slot and empties its energy, so that the return to the slot and
  // the refill can be seen later.
  gc->transform().setPosition({9, 1, 9});
  gc->SetEnergy(0);
  LinkTeamBattle3vs3(*ctx, *chars);
  gc->Dead();
  EXPECT_TRUE(gc->isDead);
  EXPECT_FALSE(gc->Spinner_Root->activeSelf());
  EXPECT_FALSE(gc->AuraPartsRoot->activeSelf());
  EXPECT_FALSE(gc->StatusInfo->gameObject()->activeSelf());
  EXPECT_FALSE(gc->mSphereCollider->enabled());
  // No time passes between the death and these checks: in the offline room the drop reaches the
  // master at once. Red had 3 and the character carried 2, so 1 is left.
  EXPECT_EQ(roomCrowns().size(), 2u);
  EXPECT_EQ(gc->crownPoint, 0);
  EXPECT_EQ(crowns().RedCount, 1);

  seconds(1.1);  // back on slot 1, still hidden
  const eng::Vector3 start = map->Players[1]->transform().position();
  EXPECT_FLOAT_EQ(gc->transform().position().x, start.x);
  EXPECT_FALSE(gc->Spinner_Root->activeSelf());
  // The clock is now at 5.9 s: about 1 s until the return plus 5 s hidden, so the respawn is due
  // at about 6 s.
  seconds(4.8);
  EXPECT_TRUE(gc->isDead);
  seconds(0.3);  // 5 s after the return: alive again
  EXPECT_FALSE(gc->isDead);
  EXPECT_TRUE(gc->Spinner_Root->activeSelf());
  EXPECT_TRUE(gc->StatusInfo->gameObject()->activeSelf());
  EXPECT_FALSE(gc->AuraPartsRoot->activeSelf());
  EXPECT_TRUE(gc->mSphereCollider->enabled());
  EXPECT_EQ(gc->currentEnergy, gc->maxEnergy);
  EXPECT_TRUE(gc->isShield);
  EXPECT_EQ(gc->moveDir, eng::Vector3(0, 0, 0));

  // A death without crowns drops none and leaves the count.
  gc->Dead();
  // These are still the two crowns from the first death.
  EXPECT_EQ(roomCrowns().size(), 2u);
  EXPECT_EQ(crowns().RedCount, 1);
}

TEST_F(TeamBattleMatching, CrownCountsComeFromTheMasterOnly) {
  GameCharacter* gc = makeOwnCharacter();
  ASSERT_NE(gc, nullptr);
  const int me = session.localActor();
  // Addresses the character's own view with an empty argument list, so only the sender decides
  // whether a call is accepted.
  auto call = [&](const char* method, int sender) {
    std::string why;
    return gc->ReceiveCall(rt::RpcCall{gc->ViewID(), method, {}, sender}, &why);
  };
  EXPECT_FALSE(call(GameCharacterTeamBattle::kAddCrownPoint, me + 1));
  EXPECT_TRUE(call(GameCharacterTeamBattle::kAddCrownPoint, me));
  EXPECT_EQ(gc->crownPoint, 1);
  EXPECT_FALSE(call(GameCharacterTeamBattle::kPlayerRespawn, me + 1));
  EXPECT_EQ(gc->crownPoint, 1);
}

TEST_F(TeamBattleMatching, TooFewPlayersGiveUpThirtySecondsAfterTheLastCountChange) {
  int resets = 0;
  // Replaces the game's reset with a counter, so giving up can be observed and a repeat would
  // show.
  ctx->resetGame = [&] { ++resets; };
  teams().SetMyLevelProperty();
  teams().ScanUsers();
  EXPECT_EQ(teams().CurrentState, TeamBattleManager::State::Ready);
  EXPECT_EQ(ctx->RoomPropertyText("State"), "Ready");
  seconds(0.5);  // the first tick sees one player: the 30 s start again
  EXPECT_EQ(teams().CurrentState, TeamBattleManager::State::Ready);
  // 30.4 s after ScanUsers. A wait that still ran from the scan would have ended by now; the one
  // restarted by the first tick ends before 30.6 s.
  seconds(29.9);
  EXPECT_EQ(resets, 0);
  EXPECT_TRUE(session.inRoom());
  seconds(0.2);
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(session.isConnected());
  seconds(5);
  EXPECT_EQ(resets, 1);
}

TEST_F(TeamBattleMatching, TheStartWaitsForTheSlotsAndTheReturnStopsEverything) {
  makeOwnCharacter();
  // The state changes at once, but the clock waits until the room properties carry the start and
  // the slots.
  teams().TeamGameStart();
  EXPECT_EQ(teams().CurrentState, TeamBattleManager::State::GameStart);
  seconds(1);
  EXPECT_FALSE(endTime().EndTimeTimer.Active());  // no "State" = "GameStart" yet
  teams().SetRoomCustomProperties({{"State", "GameStart"}, {"Player_2", std::to_string(session.localActor())}});
  seconds(0.2);
  EXPECT_EQ(teams().CurrentTeam, RoomTypes::Team::Red);
  EXPECT_TRUE(endTime().EndTimeTimer.Active());
  EXPECT_TRUE(map->teamBattle_CrownPoint->SpawnTimer.Active());
  seconds(12);  // the star points are filled
  int stars = 0;
  // Adds up the children of all star points, so the 6 is a total and not a number per point.
  for (auto& p : map->teamBattle_StarPoints) stars += p->transform().childCount();
  EXPECT_EQ(stars, 6);

  // One call has to undo the whole start: state, slot, clock and each spawner. A timer left
  // running would go on spawning items after the match.
  TeamBattle3vs3Stop(*ctx);
  EXPECT_EQ(teams().CurrentState, TeamBattleManager::State::None);
  EXPECT_EQ(teams().PlayerNum, -1);
  EXPECT_FALSE(endTime().EndTimeTimer.Active());
  EXPECT_FALSE(map->teamBattle_CrownPoint->SpawnTimer.Active());
  EXPECT_FALSE(map->teamBattle_JewelPoint->SpawnTimer.Active());
  for (auto& p : map->teamBattle_StarPoints) {
    EXPECT_FALSE(p->SpawnTimer.Active());
    // childCount also includes inactive children, so stars returned to the pool but still parented
    // here would fail this check.
    EXPECT_EQ(p->transform().childCount(), 0);
  }
  for (auto& p : map->teamBattle_HealPoints) EXPECT_FALSE(p->SpawnTimer.Active());
}
