// The bot fill's rolls: averages, the skin range, the order of the draws, the stats and the 25
// items; the nicknames offline and online.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/compose/MatchSetup.h"
#include "game/match/AIManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MatchLinks.h"
#include "support/Seams.h"

using D = CharacterData;

namespace {

GameBalanceData_Spinner spinnerRow() {
  GameBalanceData_Spinner r;
  r.Spinner_PrefabName = "Skin_80000";
  r.Status = {10, 100, 2, 0, 0, 4, 0, 0.5f, 0.25f, 1.5f};
  r.Status_LvUp = {2, 20, 0.1f, 0, 0, 1, 0, 0.05f, 0.125f, 0.25f};
  return r;
}

const std::vector<int> kSkinOpenLv = {1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14};

TEST(BotFill, SkinRangeStopsAtTheFirstEntryAboveRankPlusOne) {
  struct Case {
    std::vector<int> table;
    int rank;
    int k;
  };
  const Case cases[] = {
      {kSkinOpenLv, 0, 1},    // 1 and 1 pass, 2 > 1 stops
      {kSkinOpenLv, 3, 6},    // up to the 4 (4 is not above 3 + 1)
      {kSkinOpenLv, 17, 14},  // every entry passed
      {{5, 6}, 0, 0},         // the first entry is already above
      {{1, 5}, 0, 0},         // only the first passes
      {{}, 4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MasterClientManager::SkinRange(c.table, c.rank), c.k) << "rank " << c.rank;
}

TEST(BotFill, AveragesAreSinglePrecisionTimesTheBotLevelCutTowardZero) {
  BotPlayerSums none;
  BotAverages zero = BotAverages::From(none, 1.2f);
  EXPECT_EQ(zero.attack, 0);
  EXPECT_EQ(zero.spinnerLevel, 0);

  BotPlayerSums two;
  two.count = 2;
  two.attack = 7;        // 3.5 x 1.2 = 4.2
  two.life = 2;          // 1 x 1.2
  two.rank = 30;         // 15 x 1.2 = 18
  two.spinnerLevel = 5;  // 2.5 x 1.2 = 3
  BotAverages a = BotAverages::From(two, 1.2f);
  EXPECT_EQ(a.attack, 4);
  EXPECT_EQ(a.life, 1);
  EXPECT_EQ(a.rank, 18);
  EXPECT_EQ(a.spinnerLevel, 3);
}

TEST(BotFill, RollsFollowTheirOrderAndTheStatsUseTheAverageSpinnerLevel) {
  BotAverages a;
  a.attack = 5;
  a.life = 1;
  a.move = 3;
  a.defence = 2;
  a.ignoreDefence = 4;
  a.dashTime = 6;
  a.rank = 25;  // clamped to 17
  a.healing = 2;
  a.dashAttack = 3;
  a.spinnerGrade = 2;
  a.spinnerLevel = 4;

  for (uint64_t seed : {1ull, 7ull, 99ull, 12345ull}) {
    eng::Rng rng(seed);
    D::BotInput bot = MasterClientManager::RollBot(a, kSkinOpenLv, spinnerRow(), {1, 2, 3}, "AI_4", rng);

    // The same draws in the same order from a generator with the same seed.
    eng::Rng replay(seed);
    EXPECT_EQ(bot.levels.attack, replay.Range(1, 6));
    EXPECT_EQ(bot.levels.life, replay.Range(1, 2));
    EXPECT_EQ(bot.levels.move, replay.Range(1, 4));
    EXPECT_EQ(bot.levels.defence, replay.Range(1, 3));
    EXPECT_EQ(bot.levels.ignoreDefence, replay.Range(1, 5));
    EXPECT_EQ(bot.levels.dashTime, replay.Range(1, 7));
    EXPECT_EQ(bot.rank, replay.Range(0, 18));
    const int k = MasterClientManager::SkinRange(kSkinOpenLv, bot.rank);
    EXPECT_EQ(bot.skin, replay.Range(80000, 80000 + k));
    EXPECT_EQ(bot.levels.healing, replay.Range(1, 3));
    EXPECT_EQ(bot.levels.dashAttack, replay.Range(1, 4));
    EXPECT_EQ(bot.spinnerGrade, replay.Range(1, 3));
    EXPECT_EQ(bot.spinnerLevel, replay.Range(1, 5));
    EXPECT_LE(bot.rank, 17);
    EXPECT_LT(bot.skin, 80000 + std::max(k, 1));
  }

  eng::Rng rng(3);
  D::BotInput bot = MasterClientManager::RollBot(a, kSkinOpenLv, spinnerRow(), {1, 2, 3}, "AI_4", rng);
  // Level 4 of the row: base + 3 x gain, int items cut toward zero.
  EXPECT_EQ(bot.equipment.damage, 16);
  EXPECT_EQ(bot.equipment.energy, 160);
  EXPECT_FLOAT_EQ(bot.equipment.speed, 2.3f);
  EXPECT_EQ(bot.equipment.defence, 7);
  EXPECT_FLOAT_EQ(bot.equipment.dashTime, 0.65f);
  EXPECT_FLOAT_EQ(bot.equipment.healing, 0.625f);
  EXPECT_FLOAT_EQ(bot.equipment.dashAttack, 2.25f);

  rt::ValueArray items = D::MakeBot(bot);
  ASSERT_EQ(items.size(), 25u);
  EXPECT_EQ(items[D::Type].asInt(), 1);
  EXPECT_EQ(items[D::B_Position].asVector3(), eng::Vector3(1, 2, 3));
  EXPECT_EQ(items[D::B_NickName].asString(), "AI_4");
  EXPECT_EQ(items[D::LadderScore].asInt(), 0);
  EXPECT_EQ(items[D::SpinnerID].asString(), "Spinner_80000");
  EXPECT_EQ(items[D::AuraName].asString(), "NoData");
}

TEST(BotFill, LowAveragesGiveLevelOneRankZeroAndTheFirstSkin) {
  BotAverages a;  // all 0, as with no player in the room
  a.rank = -3;
  eng::Rng rng(5);
  D::BotInput bot = MasterClientManager::RollBot(a, kSkinOpenLv, spinnerRow(), {}, "AI_0", rng);
  EXPECT_EQ(bot.levels.attack, 1);
  EXPECT_EQ(bot.levels.dashAttack, 1);
  EXPECT_EQ(bot.spinnerLevel, 1);
  EXPECT_EQ(bot.rank, 0);
  EXPECT_EQ(bot.skin, 80000);  // k = 1 at rank 0: draw(80000, 80001)
  // Level 0 of the row: base - gain.
  EXPECT_EQ(bot.equipment.damage, 8);
}

class BotNames : public ::testing::Test {
 protected:
  eng::Engine engine;
  std::vector<std::string> reports;
  MasterClientManager* upkeep = nullptr;

  void SetUp() override {
    ResetSeams();
    Seam<MatchLinks>().report = [this](ZarqErrorManager::ErrorTitle, const std::string& m,
                                       const std::vector<std::string>*) { reports.push_back(m); };
    GamePlay* root = BuildBattleRoot();
    ASSERT_TRUE(InstallMatch(*root));
    upkeep = root->masterClientManager.get();
  }
  void TearDown() override { ResetSeams(); }
};

TEST_F(BotNames, OfflineNamesCountOnAcrossMatchesOnlineNamesWrapOverTheGhostList) {
  EXPECT_EQ(upkeep->NextNickName(true), "AI_0");
  EXPECT_EQ(upkeep->NextNickName(true), "AI_1");
  EXPECT_EQ(upkeep->NextNickName(true), "AI_2");

  upkeep->aiIndex = 0;
  GamePlay::Instance()->aiManager->NickNames = {"Ghost", "Moth", "Wren"};
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i) names.push_back(upkeep->NextNickName(false));
  EXPECT_EQ(names, (std::vector<std::string>{"Ghost", "Moth", "Wren", "Ghost", "Moth"}));
  EXPECT_TRUE(reports.empty());

  // No ghost names: a "User_" name and a report.
  GamePlay::Instance()->aiManager->NickNames.clear();
  upkeep->aiIndex = 0;
  const std::string fallback = upkeep->NextNickName(false);
  EXPECT_EQ(fallback.rfind("User_", 0), 0u) << fallback;
  EXPECT_EQ(upkeep->aiIndex, 0);
  EXPECT_EQ(reports.size(), 1u);
}

// The master's bots never bear a name someone in the match has: a player's (the ghost list holds
// real players' names) or an earlier bot's; a name sent again by a new master is kept once.
TEST_F(BotNames, OnlineBotsSkipNamesBorneInTheMatch) {
  GamePlay* root = GamePlay::Instance();
  AIManager& ai = *root->aiManager;
  for (const char* n : {"Ben", "Moth", "Wren", "Ann"}) ai.AddNickName_RPC(n);
  for (const char* n : {"Ben", "Moth", "Wren", "Ann"}) ai.AddNickName_RPC(n);  // a new master's list
  EXPECT_EQ(ai.NickNames, (std::vector<std::string>{"Ben", "Moth", "Wren", "Ann"}));

  auto character = [](eng::GameObject* container, const char* name) {
    auto* gc = eng::GameObject::Create(name, container)->AddComponent<GameCharacter>();
    gc->NickName = name;
  };
  character(root->CharacterPos.get(), "Ann");    // the own spinner
  character(root->OtherPlayerPos.get(), "Ben");  // another player
  character(root->AIPlayerPos.get(), "Moth");    // a bot made before
  std::vector<std::string> names;
  for (int i = 0; i < 2; ++i) {
    names.push_back(upkeep->NextNickName(false));
    character(root->AIPlayerPos.get(), names.back().c_str());
  }
  EXPECT_EQ(names[0], "Wren");
  // Every ghost name is borne now: a "User_" name that nobody has, and a report.
  EXPECT_EQ(names[1].rfind("User_", 0), 0u) << names[1];
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("in the match already"), std::string::npos) << reports[0];
}

}  // namespace
