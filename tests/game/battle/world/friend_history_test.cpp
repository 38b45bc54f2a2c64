// The players met in a match and the stored history they are merged into: one entry per nickname
// in the match, players already stored keep their place and details, and the history keeps the
// 100 most recently added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/battle/world/FriendHistoryManager.h"

namespace {
using Entry = Tovix::RES_Friend_RequestData;

// Ticks keeps its default here, since the merge cases compare only names and clans.
Entry player(const std::string& nick, const std::string& level = "1", const std::string& clan = "") {
  Entry e;
  e.NickName = nick;
  e.UserLevel = level;
  e.ClanName = clan;
  return e;
}
std::vector<std::string> nicks(const std::vector<Entry>& list) {
  std::vector<std::string> out;
  for (const Entry& e : list) out.push_back(e.NickName);
  return out;
}
}  // namespace

TEST(FriendHistory, AMatchListsEachPlayerOnceInTheOrderMet) {
  eng::Engine engine;
  FriendHistoryManager& m = *eng::GameObject::Create("FriendHistoryManager")->AddComponent<FriendHistoryManager>();
  m.AddData("Ann", "3", "Owls");
  m.AddData("Ben", "7", "");
  m.AddData("Ann", "9", "Bats");  // created again in the same match (a rejoin)
  EXPECT_EQ(nicks(m.friendRequestData), (std::vector<std::string>{"Ann", "Ben"}));
  // The first details win: the rejoin with level 9 and clan Bats is dropped whole, and Ann stays
  // ahead of Ben.
  EXPECT_EQ(m.friendRequestData[0].UserLevel, "3");
  EXPECT_EQ(m.friendRequestData[0].ClanName, "Owls");
  // The call passes no Ticks, so AddData has to fill it in by itself.
  EXPECT_FALSE(m.friendRequestData[0].Ticks.empty());
  m.ResetData();
  EXPECT_TRUE(m.friendRequestData.empty());
}

TEST(FriendHistory, TheMergeKeepsStoredPlayersInPlaceAndTheNewestHundred) {
  struct Case {
    const char* what;
    int stored;
    std::vector<std::string> met;
    size_t size;
    std::string first, last;
  };
  // The size is stored plus new names, cut to 100 from the front: 95 + 10 = 105, so S0 to S4 go
  // and S5 leads. In the last case S0 is already stored, so only N0 is added and 3 becomes 4.
  const Case cases[] = {
      {"95 stored and 10 new: the 5 oldest go",
       95,
       {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"},
       100,
       "S5",
       "N9"},
      {"a match with nobody met changes nothing", 40, {}, 40, "S0", "S39"},
      {"a stored player met again stays where he was", 3, {"S0", "N0"}, 4, "S0", "N0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Entry> stored;
    // The clan marks the source, Old for stored and New for met, so a stored entry overwritten by
    // the merge shows up in the loop below.
    for (int i = 0; i < c.stored; ++i) stored.push_back(player("S" + std::to_string(i), "2", "Old"));
    std::vector<Entry> met;
    for (const auto& n : c.met) met.push_back(player(n, "5", "New"));
    const std::vector<Entry> after = FriendHistoryManager::Merge(stored, met);
    // front() and back() are undefined on an empty vector, so a wrong size has to end the test
    // here.
    ASSERT_EQ(after.size(), c.size);
    EXPECT_EQ(after.front().NickName, c.first);
    EXPECT_EQ(after.back().NickName, c.last);
    for (const Entry& e : after) {
      if (e.NickName[0] == 'S') {
        EXPECT_EQ(e.ClanName, "Old") << e.NickName;
      }
    }
  }
}
