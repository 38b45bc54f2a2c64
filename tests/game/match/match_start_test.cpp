// Match start pieces that need no menu: the ghost-name reply, the bot-name registry over the
// offline room, and the spawn position of a ground item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/compose/MatchSetup.h"
#include "game/match/AIManager.h"
#include "game/match/GameStartManager.h"
#include "game/match/MatchLinks.h"
#include "game/match/MatchNetwork.h"
#include "game/match/Zarq_NetworkManager.h"
#include "realtime/RoomClient.h"
#include "support/Seams.h"

namespace {

using RC = DefineType::ResponseCode;
using Item = GroundItemManager::GroundItemType;

class MatchStart : public ::testing::Test {
 protected:
  eng::Engine engine;
  GamePlay* root = nullptr;
  std::vector<std::string> calls;

  void SetUp() override {
    ResetSeams();
    Seam<MatchLinks>().showLoginError = [this] { calls.push_back("login error"); };
    Seam<MatchLinks>().report = [this](ZarqErrorManager::ErrorTitle, const std::string& m,
                                       const std::vector<std::string>*) { calls.push_back("report " + m); };
    root = BuildBattleRoot();
    ASSERT_TRUE(InstallMatch(*root));
    root->zarq_NetworkManager->connectOnline = [this](Zarq_NetworkManager&) { calls.push_back("connect"); };
  }
  void TearDown() override { ResetSeams(); }

  GameStartManager& start() { return *root->gameStartManager; }
  void joinOfflineRoom() {
    rt::RoomClient& room = root->zarq_NetworkManager->Room();
    ASSERT_TRUE(root->zarq_NetworkManager->StartOffline());
    // Connected-to-master, then the random join into the local room; the joined-room handling
    // builds no battle here (no map, no menu) but arms the upkeep.
    for (int i = 0; i < 4 && !room.inRoom(); ++i) engine.Step(0.05);
    ASSERT_TRUE(room.inRoom());
  }
};

TEST_F(MatchStart, GhostReplyConnectsOnSuccessOrAlreadyUserAndStopsOtherwise) {
  const std::string reply = R"({"NickNameList":["Moth","Wren"],"GhostPlayList":[]})";
  start().Protocol_GetGhostPlay_Complete(RC::Success, reply);
  EXPECT_EQ(start().ghostData.NickNameList, (std::vector<std::string>{"Moth", "Wren"}));
  start().Protocol_GetGhostPlay_Complete(RC::AlreadyUser, reply);
  EXPECT_EQ(calls, (std::vector<std::string>{"connect", "connect"}));

  calls.clear();
  start().Protocol_GetGhostPlay_Complete(RC::NotFindUser, reply);
  EXPECT_TRUE(calls.empty());
  start().Protocol_GetGhostPlay_Complete(RC::SessionFail, reply);
  EXPECT_EQ(calls, std::vector<std::string>{"login error"});

  // A reply that cannot be read is reported; nothing connects.
  calls.clear();
  start().Protocol_GetGhostPlay_Complete(RC::Success, "{not json");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("report ", 0), 0u);
}

TEST_F(MatchStart, BotNamesTravelThroughTheRoomAndOnlyTheMasterMaySendThem) {
  joinOfflineRoom();
  AIManager& names = *root->aiManager;
  names.AddNickName("Ghost");
  EXPECT_EQ(names.NickNames, std::vector<std::string>{"Ghost"});

  rt::RpcCall fromOther{MatchNetwork::kAIManagerView, AIManager::kAddNickName, {rt::Value("Mallory")}, 2};
  std::string why;
  EXPECT_FALSE(names.ReceiveCall(fromOther, &why));
  EXPECT_NE(why.find("master"), std::string::npos);
  rt::RpcCall badArgs{MatchNetwork::kAIManagerView, AIManager::kAddNickName, {rt::Value(int32_t{7})}, 1};
  EXPECT_FALSE(names.ReceiveCall(badArgs, &why));
  EXPECT_EQ(names.NickNames, std::vector<std::string>{"Ghost"});

  // A call to a scene view nothing registered is refused and counted.
  MatchNetwork& net = root->zarq_NetworkManager->Network();
  const uint64_t before = net.RefusedSceneCalls();
  net.Registry().onRpc(nullptr, rt::RpcCall{42, "Anything", {}, 1});
  EXPECT_EQ(net.RefusedSceneCalls(), before + 1);
}

// Leaving a match before its game over (the pause menu's exits) ends its room with its objects, so
// nothing of it plays on behind the menu and the next start enters a room of its own.
TEST_F(MatchStart, AMatchResetBeforeItsGameOverEndsItsOfflineRoomAndTheNextStartJoinsAnother) {
  Seam<MatchLinks>().showServerError = [this] { calls.push_back("server error"); };
  joinOfflineRoom();
  rt::RoomClient& room = root->zarq_NetworkManager->Room();
  ASSERT_TRUE(room.instantiate("Probe", {}));
  ASSERT_EQ(room.objects().size(), 1u);
  root->gameTimelineManager->SetState(GameTimelineManager::State::GamePlay);
  start().ResetGame();
  EXPECT_FALSE(room.inRoom());
  EXPECT_FALSE(room.offlineMode());
  EXPECT_TRUE(room.objects().empty());
  joinOfflineRoom();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "server error"), 0);
}

TEST_F(MatchStart, TeamBattleItemsFallInTheTurnedSquareAndJewelsHaveNoPosition) {
  root->zarq_NetworkManager->JoinRoomType = RoomTypes::RoomType::Team10v10;
  root->zarq_NetworkManager->CurrentMapType = RoomTypes::MapType::Team10v10Map1;
  root->MapPos->transform().setLocalScale({1, 1, 1});
  eng::Random::Seed(3);
  const eng::Quaternion back = eng::Quaternion::Euler(0, -45, 0);
  for (int i = 0; i < 200; ++i) {
    const eng::Vector3 p = start().GetRandomPosition(i % 2 ? Item::Star : Item::None);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    const eng::Vector3 square = back * p;
    EXPECT_LE(std::fabs(square.x), 33.333332f + 1e-3f);
    EXPECT_LE(std::fabs(square.z), 33.333332f + 1e-3f);
  }
  EXPECT_EQ(start().GetRandomPosition(Item::Jewel_3), eng::Vector3(0, 0, 0));
  root->zarq_NetworkManager->JoinRoomType = RoomTypes::RoomType::Team3v3;
  EXPECT_EQ(start().GetRandomPosition(Item::Star), eng::Vector3(0, 0, 0));
}

}  // namespace
