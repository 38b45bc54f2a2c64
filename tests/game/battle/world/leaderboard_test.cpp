/*
 * Drives the free-for-all score board with names and scores passed as text, then reads the outcome
 * back from its entries and row labels. An update goes through SetText or DeleteText, which change
 * the rows only while connected and can also hand the call to sendRpc for other copies. The rows
 * themselves hold the board's state, so a damaged label affects the next update. The sort is
 * checked on its own first, because its order among equal scores shows on the board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleWorldFixture.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/InGameUI.h"
#include "game/battle/world/WorldWidgets.h"

using Entry = GamePlayRank::DataRank;
using Entries = std::vector<Entry>;

namespace {

// The lambda reads the connected member on each call, so a test can cut the connection after
// SetUp. rank is a borrowed pointer into the scene under root.
class Leaderboard : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    rank = root->inGameUI_FreeForAll->gamePlayRank.get();
    rank->isConnected = [this] { return connected; };
    rank->Reset();
  }
  std::vector<std::string> rankLabels() const {
    std::vector<std::string> out;
    for (auto& l : rank->Ranks) out.push_back(l->text());
    return out;
  }
  GamePlayRank* rank = nullptr;
  bool connected = true;
};

}  // namespace

// Equal scores may change places, so a stable sort would fail here. With 5, 5, 7 the first 5 swaps
// with the 7 and lands last, behind the second 5. In the last case a swaps with x and then with y,
// which leaves it behind b.
TEST(LeaderboardSort, ExchangeSortKeepsItsOwnTieOrder) {
  struct Case {
    Entries in;
    Entries out;
  };
  const Case cases[] = {
      {{{"first", 5}, {"second", 5}, {"top", 7}}, {{"top", 7}, {"second", 5}, {"first", 5}}},
      {{{"a", 1}, {"top", 2}, {"b", 1}}, {{"top", 2}, {"a", 1}, {"b", 1}}},
      {{{"a", 4}, {"x", 9}, {"b", 4}, {"y", 9}}, {{"x", 9}, {"y", 9}, {"b", 4}, {"a", 4}}},
  };
  for (const Case& c : cases) {
    Entries e = c.in;
    GamePlayRank::ExchangeSort(e);
    EXPECT_EQ(e, c.out);
  }
}

TEST_F(Leaderboard, UpdatesMergeByTheHigherScoreAndSort) {
  rank->SetText("Ann", "5");
  rank->SetText("Bob", "9");
  rank->SetText("Ann", "3");  // lower: kept at 5, rows rewritten
  rank->SetText("Cid", "7");
  EXPECT_EQ(rank->Entries(), (Entries{{"Bob", 9}, {"Cid", 7}, {"Ann", 5}}));
  rank->SetText("Ann", "12");
  EXPECT_EQ(rank->Entries(), (Entries{{"Ann", 12}, {"Bob", 9}, {"Cid", 7}}));
  // The rank labels run to 5 although three players are listed; the unused rows show a blank name
  // instead.
  EXPECT_EQ(rankLabels(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(rank->Names[3]->text(), GamePlayRank::kBlank);

  // Ties in arrival order 5, 5, 7 end as 7, the second 5, the first 5.
  rank->Reset();
  rank->SetText("first", "5");
  rank->SetText("second", "5");
  rank->SetText("top", "7");
  EXPECT_EQ(rank->Entries(), (Entries{{"top", 7}, {"second", 5}, {"first", 5}}));
}

TEST_F(Leaderboard, FullBoardDropsTheLowestAndDeleteResorts) {
  for (int i = 1; i <= 5; ++i) rank->SetText("P" + std::to_string(i), std::to_string(i * 10));
  // Five rows are taken with 10 as the lowest score, so a sixth player with 1 finds no place.
  rank->SetText("Low", "1");
  const Entries full{{"P5", 50}, {"P4", 40}, {"P3", 30}, {"P2", 20}, {"P1", 10}};
  EXPECT_EQ(rank->Entries(), full);

  rank->DeleteText("Nobody");
  EXPECT_EQ(rank->Entries(), full);
  rank->DeleteText("P4");
  EXPECT_EQ(rank->Entries(), (Entries{{"P5", 50}, {"P3", 30}, {"P2", 20}, {"P1", 10}}));
  // Four players remain after the removal, so the fifth row, index 4, must return to its blank
  // name and zero score.
  EXPECT_EQ(rank->Names[4]->text(), GamePlayRank::kBlank);
  EXPECT_EQ(rank->Score[4]->text(), "0");
}

// Both effects are checked, the local rows and the outgoing call, since either could slip past the
// connection test alone.
TEST_F(Leaderboard, NothingHappensWhileNotConnected) {
  connected = false;
  int sent = 0;
  rank->sendRpc = [&](auto, int, const std::string&, const std::vector<std::string>&) { ++sent; };
  rank->SetText("Ann", "5");
  EXPECT_TRUE(rank->Entries().empty());
  EXPECT_EQ(sent, 0);
}

// The own row is a snapshot taken when an update names the local player. Other's 8 moves Me to
// second place, yet the row still says 1 until Me's own update to 5 refreshes it to 2.
TEST_F(Leaderboard, OwnRowFollowsOnlyUpdatesAboutTheLocalPlayer) {
  Seam<BattleLinks>().hasOwnCharacter = [] { return true; };
  Seam<BattleLinks>().ownNickName = [] { return std::string("Me"); };
  rank->SetText("Other", "3");
  EXPECT_EQ(rank->MyName->text(), "");
  rank->SetText("Me", "4");
  EXPECT_EQ(rank->MyName->text(), "Me");
  EXPECT_EQ(rank->MyRank->text(), "1");
  EXPECT_EQ(rank->MyScore->text(), "4");
  rank->SetText("Other", "8");  // passes the local player; the own row keeps its rank
  EXPECT_EQ(rank->MyRank->text(), "1");
  rank->SetText("Me", "5");
  EXPECT_EQ(rank->MyRank->text(), "2");
  rank->Reset();
  EXPECT_EQ(rank->MyName->text(), "");
  EXPECT_EQ(rank->MyRank->text(), "");
}

TEST_F(Leaderboard, MalformedScoresAreReportedAndChangeNothing) {
  rank->SetText("Ann", "5");
  rank->SetText("Bob", "not a number");
  rank->SetText("Ann", "9999999999");  // beyond an int
  EXPECT_EQ(rank->Entries(), (Entries{{"Ann", 5}}));
  // Writes into the row label directly: SetText and DeleteText read the current scores from the
  // labels, so one unreadable score must stop both before they change a row. The checks below
  // therefore look at the names and not at the parsed entries.
  rank->Score[0]->setText("garbled");
  rank->SetText("Cid", "3");
  rank->DeleteText("Ann");
  EXPECT_EQ(rank->Names[0]->text(), "Ann");  // the rows keep what they held
  EXPECT_EQ(rank->Names[1]->text(), GamePlayRank::kBlank);
}

// Stands in for the network: sendRpc records the call and runs the named method on the second
// board, and on the sender too when the target is All. The sender's own rows thus change only
// through delivery.
TEST_F(Leaderboard, TwoCopiesStayAlikeThroughTheRemoteCalls) {
  GamePlayRank* other = root->inGameUI_TeamBattle->gamePlayRank.get();
  // SetUp resets only the free-for-all board, so the second one has to be cleared here.
  other->Reset();
  std::vector<std::string> calls;
  rank->sendRpc = [&](GamePlayRank::RpcTarget target, int player, const std::string& method,
                      const std::vector<std::string>& args) {
    calls.push_back(method + "/" + std::to_string(player));
    auto deliver = [&](GamePlayRank* to) {
      if (method == GamePlayRank::kSetTextCall) to->PunRPC_SetText(args.at(0), args.at(1));
      else to->RPC_DeleteText(args.at(0));
    };
    deliver(other);
    if (target == GamePlayRank::RpcTarget::All) deliver(rank);
  };
  rank->SetText("Ann", "5");
  rank->SetText(2, "Bob", "7");  // to one player only: this copy stays as it is
  EXPECT_EQ(rank->Entries(), (Entries{{"Ann", 5}}));
  EXPECT_EQ(other->Entries(), (Entries{{"Bob", 7}, {"Ann", 5}}));
  rank->DeleteText("Ann");
  EXPECT_TRUE(rank->Entries().empty());
  EXPECT_EQ(other->Entries(), (Entries{{"Bob", 7}}));
  // Calls to everyone carry player number 0; the one sent to a single player carries that player's
  // number, 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"PunRPC_SetText/0", "PunRPC_SetText/2", "RPC_DeleteText/0"}));
}
