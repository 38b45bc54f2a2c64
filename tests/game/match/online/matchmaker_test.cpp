// The lobby matchmaker over scripted room lists: which rooms are candidates, the order they are
// weighed in, the ladder groups, the close-room draw, the 10 vs 10 map filter, the friend-room
// join by name, and the connection settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/match/RoomMatchmaker.h"

namespace {
using RoomType = RoomTypes::RoomType;
using MapType = RoomTypes::MapType;
using Find = Zarq_NetworkManager::FindType;
using Action = MatchDecision::Action;

rt::RoomInfo room(const std::string& name, int players = 1, int max = 6, bool open = true) {
  return rt::RoomInfo{name, players, max, open};
}

MatchmakerInput ffa(int ownLevel) {
  MatchmakerInput in;
  in.roomType = RoomType::FFA;
  in.mapType = MapType::FFAMap1;
  in.findType = Find::Join;
  in.ownLevel = ownLevel;
  in.playerCountUser = 6;
  in.friendPlayerCount = 4;
  in.ladderGroup = {"1000", "2000", "3000"};
  in.joinRoomScore = "200";
  return in;
}

// A draw that always answers the highest value it may, and counts its calls.
struct TopDraw {
  int calls = 0;
  int lastUpper = 0;
  DrawFn fn() {
    return [this](int a, int b) {
      ++calls;
      lastUpper = b;
      return b - 1;
    };
  }
};

DrawFn firstDraw() {
  return [](int a, int) { return a; };
}
}  // namespace

TEST(RoomNamesTest, OnlyFourFieldNamesWithDecimalMapAndLevelParse) {
  auto ok = RoomNames::Parse("FFA_0_1200_d41f7");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->type, "FFA");
  EXPECT_EQ(ok->mapType, 0);
  EXPECT_EQ(ok->level, 1200);
  EXPECT_EQ(ok->identity, "d41f7");
  EXPECT_TRUE(RoomNames::Parse("Team10v10_2_-5_x"));
  for (const char* bad : {"FFA_0_1200", "FFA_0_1200_a_b", "FFA_zero_1200_a", "FFA_0_12x_a", "FFA_0_1200_", "_0_1_a",
                          "FFA_0_9999999999_a", "", "FFA"})
    EXPECT_FALSE(RoomNames::Parse(bad)) << bad;
  EXPECT_EQ(RoomNames::Identity("FFA_0_1_abc"), "abc");
  EXPECT_FALSE(RoomNames::Identity("FFA_0_1"));
}

TEST(MatchmakerTest, FreeForAllCandidatesAreOpenRoomsOfTheExactTypeWithRoomThatWereNotPlayedLately) {
  MatchmakerInput in = ffa(1500);
  in.playedRoomList = {"played1"};
  const std::vector<rt::RoomInfo> rooms = {
      room("FFA_0_1500_full", 6),            // full: the count equals the room size
      room("FFA_0_1500_shut", 1, 6, false),  // closed
      room("FFA_0_1500_played1"),            // among the last rooms played
      room("FFAX_0_1500_other"),             // another type whose name starts alike
      room("Team10v10_0_1500_FFA"),          // "FFA" only inside the name
      room("FFA_0_1500"),                    // not four fields
      room("FFA_0_level_bad"),               // level not a number
      room("FFA_0_1400_ok1"),
      room("FFA_0_1600_ok2", 5),
  };
  std::vector<FindRoomData> c = Candidates(rooms, in);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].name, "FFA_0_1400_ok1");
  EXPECT_EQ(c[0].roomLevel, 1400);
  EXPECT_EQ(c[0].diffLevel, 100);
  EXPECT_EQ(c[1].name, "FFA_0_1600_ok2");
}

TEST(MatchmakerTest, EmptyOrUselessListCreatesARoomOfTheUserCount) {
  for (const std::vector<rt::RoomInfo>& rooms :
       {std::vector<rt::RoomInfo>{}, std::vector<rt::RoomInfo>{room("FFA_0_1500_x", 6), room("junk")}}) {
    MatchDecision d = ChooseRoom(rooms, ffa(1500), firstDraw());
    EXPECT_EQ(d.action, Action::Create);
    EXPECT_EQ(d.roomSize, 6);
    EXPECT_EQ(d.roomName, "");  // named from the own level
    EXPECT_EQ(d.rule, "create:empty");
  }
}

TEST(MatchmakerTest, TheExchangeSortOrdersByLevelDifferenceAndTheBestTieIsListedFirst) {
  MatchmakerInput in = ffa(1500);
  const std::vector<rt::RoomInfo> rooms = {room("FFA_0_1800_far"), room("FFA_0_1600_above"), room("FFA_0_1400_below"),
                                           room("FFA_0_1500_same")};
  std::vector<FindRoomData> c = Candidates(rooms, in);
  SortCandidates(c);
  std::vector<std::string> order;
  for (auto& x : c) order.push_back(x.name);
  // The exchange sort's own order: after the swaps the two rooms 100 apart end up reversed.
  EXPECT_EQ(order,
            (std::vector<std::string>{"FFA_0_1500_same", "FFA_0_1400_below", "FFA_0_1600_above", "FFA_0_1800_far"}));
  // Two rooms at equal distance: the one listed first is the best room.
  MatchDecision d = ChooseRoom({room("FFA_0_1600_first"), room("FFA_0_1400_second")}, in, firstDraw());
  EXPECT_EQ(d.action, Action::Join);
  EXPECT_EQ(d.roomName, "FFA_0_1600_first");
  EXPECT_EQ(d.rule, "join:best");
}

TEST(MatchmakerTest, CloseRoomRuleDrawsAmongTheRoomsWithinTheJoinScore) {
  std::vector<FindRoomData> sorted;
  for (int diff : {0, 50, 200, 201, 500}) {
    FindRoomData d;
    d.diffLevel = diff;
    sorted.push_back(d);
  }
  TopDraw draw;
  EXPECT_EQ(CloseRoomIndex(sorted, std::string("200"), draw.fn()), 2u);  // the draw spans 0..2
  EXPECT_EQ(draw.lastUpper, 3);
  // A join score below the best room's difference: the best room, no draw.
  TopDraw none;
  std::vector<FindRoomData> far(sorted.begin() + 3, sorted.end());
  EXPECT_EQ(CloseRoomIndex(far, std::string("200"), none.fn()), 0u);
  EXPECT_EQ(none.calls, 0);
  // An unreadable or missing join score counts as 0.
  EXPECT_EQ(CloseRoomIndex(sorted, std::string("lots"), draw.fn()), 0u);
  EXPECT_EQ(CloseRoomIndex(sorted, std::nullopt, draw.fn()), 0u);
}

TEST(MatchmakerTest, LadderGroupsKeepAPlayerWithRoomsOfTheOwnGroup) {
  struct Case {
    int own;
    int bestLevel;
    Action action;
    const char* rule;
  };
  // Groups 1000, 2000, 3000: a level of 1500 belongs to the group up to 2000; above 3000 is the
  // open top group.
  const Case cases[] = {
      {1500, 2100, Action::Create, "create:ladder"}, {1500, 1900, Action::Join, "join:best"},
      {1500, 2000, Action::Join, "join:best"},       {1000, 1000, Action::Join, "join:best"},
      {1000, 1150, Action::Create, "create:ladder"}, {3500, 2900, Action::Create, "create:ladder"},
      {3500, 3000, Action::Create, "create:ladder"}, {3500, 3100, Action::Join, "join:close"},
      {3000, 3000, Action::Join, "join:best"},       {-50, 900, Action::Join, "join:best"},
  };
  for (const Case& k : cases) {
    MatchDecision d = ChooseRoom({room("FFA_0_" + std::to_string(k.bestLevel) + "_r")}, ffa(k.own), firstDraw());
    EXPECT_EQ(d.action, k.action) << k.own << " vs " << k.bestLevel;
    EXPECT_EQ(d.rule, k.rule) << k.own << " vs " << k.bestLevel;
    if (d.action == Action::Create) {
      EXPECT_EQ(d.roomSize, 6);
    }
  }
  // Above the top group the close-room draw decides among the near rooms.
  TopDraw draw;
  MatchDecision d =
      ChooseRoom({room("FFA_0_3400_a"), room("FFA_0_3600_b"), room("FFA_0_9000_c")}, ffa(3500), draw.fn());
  EXPECT_EQ(d.roomName, "FFA_0_3600_b");
  EXPECT_EQ(draw.lastUpper, 2);
}

TEST(MatchmakerTest, LadderGroupsThatCannotBeReadLeaveTheBestRoom) {
  MatchmakerInput in = ffa(1500);
  in.ladderGroup = {"many", ""};
  MatchDecision d = ChooseRoom({room("FFA_0_90000_r")}, in, firstDraw());
  EXPECT_EQ(d.action, Action::Join);
  EXPECT_EQ(d.roomName, "FFA_0_90000_r");
}

TEST(MatchmakerTest, TeamBattleJoinsOnlyRoomsOfItsMapAndAdoptsTheJoinedMap) {
  MatchmakerInput in = ffa(1000);
  in.roomType = RoomType::Team10v10;
  in.mapType = MapType::Team10v10Map2;
  in.playedRoomList = {"p"};  // not consulted in 10 vs 10
  const std::vector<rt::RoomInfo> rooms = {room("Team10v10_1_1000_m1"), room("FFA_2_1000_ffa"),
                                           room("Team10v10_2_1000_p"), room("Team10v10_12_1000_x")};
  TopDraw draw;
  MatchDecision d = ChooseRoom(rooms, in, draw.fn());
  EXPECT_EQ(d.action, Action::Join);
  EXPECT_EQ(d.roomName, "Team10v10_2_1000_p");
  ASSERT_TRUE(d.adoptMap);
  EXPECT_EQ(*d.adoptMap, MapType::Team10v10Map2);
  // Only rooms of map 1: a new room.
  MatchDecision none = ChooseRoom({room("Team10v10_1_1000_m1")}, in, draw.fn());
  EXPECT_EQ(none.action, Action::Create);
  EXPECT_EQ(none.roomSize, 6);
}

TEST(MatchmakerTest, CreateUsesTheFriendRoomSizeAndTheGivenNameInEveryMode) {
  for (RoomType type : {RoomType::FFA, RoomType::Team10v10}) {
    MatchmakerInput in = ffa(1000);
    in.roomType = type;
    in.findType = Find::Create;
    in.createRoomName = "FFA_0_1000_mine3";
    MatchDecision d = ChooseRoom({room("FFA_0_1000_other")}, in, firstDraw());
    EXPECT_EQ(d.action, Action::Create);
    EXPECT_EQ(d.roomSize, 4);
    EXPECT_EQ(d.roomName, "FFA_0_1000_mine3");
  }
}

TEST(MatchmakerTest, JoinByNameMatchesTheIdentityFieldItself) {
  MatchmakerInput in = ffa(1000);
  in.findType = Find::JoinName;
  in.joinRoomName = "FFA_0_1200_tok7";
  // The friend's room is listed under its creation name; a room whose name merely contains the
  // identity is not it.
  const std::vector<rt::RoomInfo> rooms = {room("FFA_0_1_tok7x"), room("FFA_0_5_xtok7"), room("FFA_0_1200_tok7", 6),
                                           room("FFA_0_1_zzz")};
  MatchDecision d = ChooseRoom(rooms, in, firstDraw());
  EXPECT_EQ(d.action, Action::Join);
  EXPECT_EQ(d.roomName, "FFA_0_1200_tok7");
  EXPECT_EQ(d.rule, "join:name");
  EXPECT_TRUE(d.report.empty());
  // Not listed (closed or hidden): the name is joined as it was given.
  MatchDecision gone = ChooseRoom({room("FFA_0_1200_tok7", 1, 6, false)}, in, firstDraw());
  EXPECT_EQ(gone.roomName, "FFA_0_1200_tok7");
  EXPECT_EQ(gone.rule, "join:name-unchanged");
  // A name without an identity is reported with the open rooms seen and joined unchanged; an empty
  // identity matches nothing.
  for (const char* bad : {"FFA_0_1200", "FFA_0_1200_"}) {
    in.joinRoomName = bad;
    MatchDecision r =
        ChooseRoom({room("FFA_0_1_a"), room("FFA_0_1_", 1, 6, true), room("FFA_0_1_c", 1, 6, false)}, in, firstDraw());
    EXPECT_EQ(r.roomName, bad);
    EXPECT_FALSE(r.report.empty()) << bad;
    EXPECT_EQ(r.hints, (std::vector<std::string>{"FFA_0_1_a", "FFA_0_1_"}));
  }
}

TEST(MatchmakerTest, ThreeVersusThreeIgnoresTheFindTypeAndMakesRoomsOfSix) {
  MatchmakerInput in = ffa(1000);
  in.roomType = RoomType::Team3v3;
  in.findType = Find::Create;
  MatchDecision none = ChooseRoom({room("FFA_0_1000_a")}, in, firstDraw());
  EXPECT_EQ(none.action, Action::Create);
  EXPECT_EQ(none.roomSize, 6);
  MatchDecision d = ChooseRoom({room("Team3v3_0_1500_a"), room("Team3v3_0_1100_b")}, in, firstDraw());
  EXPECT_EQ(d.action, Action::Join);
  EXPECT_EQ(d.roomName, "Team3v3_0_1100_b");
}

TEST(ConnectionPlanTest, SettingsFromTheBalanceTheBuildAndTheLanguage) {
  ConnectionInput in;
  in.host = "10.0.0.2";
  in.port = 6000;
  in.appId = "rooms";
  in.gameServerVersion = 3;
  in.sceneName = "_TX417";
  in.multiplayerBGTimeoutSeconds = 10;
  in.appVersionCode = 50;
  ConnectionPlan p = MakeConnectionPlan(in);
  EXPECT_EQ(p.settings.appVersion, "3_TX417");
  EXPECT_EQ(p.settings.host, "10.0.0.2");
  EXPECT_EQ(p.settings.port, 6000);
  EXPECT_TRUE(p.settings.autoJoinLobby);
  EXPECT_EQ(p.settings.backgroundTimeoutMs, 10000);
  EXPECT_EQ(p.sendRate, 20);
  EXPECT_EQ(p.serializationRate, 10);
  EXPECT_EQ(p.settings.region, kRegionBest);
  EXPECT_FALSE(p.tcp);
  in.korean = true;
  EXPECT_EQ(MakeConnectionPlan(in).settings.region, kRegionKorea);

  struct Case {
    bool iOS;
    const char* below;
    bool tcp;
  };
  for (const Case& k : {Case{true, "50", false}, Case{true, "51", false}, Case{true, "49", true},
                        Case{false, "1", false}, Case{true, "n/a", false}}) {
    in.iOS = k.iOS;
    in.photonProtocolForiOS = k.below;
    EXPECT_EQ(MakeConnectionPlan(in).tcp, k.tcp) << k.iOS << " " << k.below;
  }
}
