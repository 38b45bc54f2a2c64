/*
 * Checks the texts and outcome displays of a battle against game time, which the fixture's Seconds
 * advances in steps of 0.1 s. Texts come through the localize link, so the tests decide what each
 * key says. Messages sent while an earlier one is still showing must restart its time, so the
 * timed tests send a second one midway and look both before and after the new end. The last two
 * tests switch a display on and follow the parts it hands to the root and the team totals it works
 * out.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BattleWorldFixture.h"
#include "engine/view/View.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/InGameUI.h"
#include "game/battle/world/WorldWidgets.h"

namespace {

// Supplies a small text table through the localize link. A key outside the table gives nullopt, so
// a test that needs another text has to add it here.
class Messages : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    Seam<BattleLinks>().localize = [](const std::string& key) -> std::optional<PData_LocalizationItem> {
      static const std::map<std::string, PData_LocalizationItem> texts{
          {"vs10_Text_Start", {"English", "vs10_Text_Start", "Battle for {0} s! Go {0}", 40, 1}},
          {"TeamBattle_Text_BoosterTime", {"English", "TeamBattle_Text_BoosterTime", "Boost {0}", 40, 1}},
          {"Message_000", {"English", "Message_000", "Collect the stars!", 30, 0}},
          {"Message_001", {"English", "Message_001", "The arena shrinks!", 30, 0}},
      };
      auto it = texts.find(key);
      if (it == texts.end()) return std::nullopt;
      return it->second;
    };
  }
};

}  // namespace

// The second message comes at 2 s, so the text has to last until 6 s: still on at 5 s, although
// the first message's four seconds are over, and off at 6.2 s.
TEST_F(Messages, ASecondCentreMessageRestartsTheFullFourSeconds) {
  GameMessageText& centre = *root->gameMessageText;
  auto* anim = centre.gameObject()->GetComponent<eng::Animator>();
  centre.Show_GameStart_TeamBattle10vs10_Start();
  EXPECT_TRUE(centre.gameObject()->activeSelf());
  EXPECT_EQ(centre.messageText->text(), "Battle for 10 s! Go 10");  // every {0}: the guide time
  EXPECT_EQ(centre.messageText->font().name, "Grumble-Hangul");     // font 1 of the font list
  EXPECT_EQ(anim->currentState(), "Play");

  Seconds(2);
  centre.Show_GameStart_TeamBattle_BoosterTime();
  EXPECT_EQ(centre.messageText->text(), "Boost {0}");  // this one has no replacement
  // The animator was already in Play, so the count shows that the second message started the state
  // again from its beginning.
  EXPECT_EQ(anim->playCount("Play"), 2);
  Seconds(3);  // 5 s after the first, 3 s after the second
  EXPECT_TRUE(centre.gameObject()->activeSelf());
  Seconds(1.2);
  EXPECT_FALSE(centre.gameObject()->activeSelf());
}

// The second message comes at 2 s and moves the end from 3 s to 5 s. At 4.5 s the box is still up,
// and at 5.5 s it has slid down again.
TEST_F(Messages, GuideTalkSlidesUpOnceAndDownThreeSecondsAfterTheLastMessage) {
  GuideTalkUI& guide = *root->guideTalkUI;
  guide.Init();
  eng::Transform& box = guide.Mover->transform();
  EXPECT_FLOAT_EQ(box.localPosition().y, GuideTalkUI::kDownY);

  root->gameMessageText->Show_GameStart();
  EXPECT_EQ(guide.MessageText->text(), "Collect the stars!");
  Seconds(0.5);
  EXPECT_FLOAT_EQ(box.localPosition().y, 0.0f);
  Seconds(1.5);
  root->gameMessageText->Show_DecreaseMap();  // box up: no second slide, the text changes
  EXPECT_EQ(guide.MessageText->text(), "The arena shrinks!");
  // Read with no frame in between, so a slide restarted from the lower position would show here.
  EXPECT_FLOAT_EQ(box.localPosition().y, 0.0f);
  Seconds(2.5);
  EXPECT_FLOAT_EQ(box.localPosition().y, 0.0f);
  EXPECT_TRUE(guide.IsUp());
  Seconds(1.0);
  EXPECT_FALSE(guide.IsUp());
  EXPECT_FLOAT_EQ(box.localPosition().y, GuideTalkUI::kDownY);
}

// The second text at 2 s moves the end from 3 s to 5 s, which is why the box is still on at 4 s
// and off at 5.2 s.
TEST_F(Messages, MessageBoxShowsForThreeSecondsAfterItsLastText) {
  InGameMsg& box = *root->inGameUI_FreeForAll->inGameMsg;
  box.Show("Ann joined");
  Seconds(2);
  box.Show("Bob defeated Ann");
  Seconds(2);
  EXPECT_TRUE(box.gameObject()->activeSelf());
  EXPECT_EQ(box.Text_Msg->text(), "Bob defeated Ann");
  Seconds(1.2);
  EXPECT_FALSE(box.gameObject()->activeSelf());
}

TEST_F(Messages, SwitchingADisplayOnHandsItsPartsToTheRoot) {
  InGameUI_TeamBattle& team = *root->inGameUI_TeamBattle;
  TextLabel* clock = nullptr;
  Seam<BattleLinks>().setTeam10vs10ClockLabel = [&](TextLabel* l) { clock = l; };
  // Left on as if from an earlier match; SetEnable has to clear it before the new one.
  team.TeamBattle_Action_Victory->SetActive(true);
  team.SetEnable();
  EXPECT_TRUE(team.gameObject()->activeSelf());
  EXPECT_EQ(root->gamePlayRank.get(), team.gamePlayRank.get());
  EXPECT_EQ(root->inGameMsg.get(), team.inGameMsg.get());
  EXPECT_EQ(root->time_Team10vs10.get(), team.time_Team10vs10.get());
  EXPECT_TRUE(team.time_Team10vs10->gameObject()->activeSelf());
  // The clock label goes out through a link, so the pointer caught by the lambda is compared with
  // the label on the display's own clock.
  EXPECT_EQ(clock, team.time_Team10vs10->gameObject()->GetComponent<TextLabel>());
  EXPECT_EQ(root->gameScoreManager->Var_Gold.get(), team.Var_Gold.get());
  EXPECT_FALSE(team.TeamBattle_Action_Victory->activeSelf());

  // The last display switched on owns the root's references. The free-for-all display has a clock
  // too, but must leave it off.
  root->inGameUI_FreeForAll->SetEnable();
  EXPECT_FALSE(root->inGameUI_FreeForAll->time_Team10vs10->gameObject()->activeSelf());
  EXPECT_EQ(root->gamePlayRank.get(), root->inGameUI_FreeForAll->gamePlayRank.get());
}

// The totals are summed over three containers: the local character, the other players and the AI
// players. Red gets 5, blue gets 4 + 3 = 7, and the fighter without a team adds nothing to either.
TEST_F(Messages, TeamTotalsAndTheOutcomeFollowTheOwnTeam) {
  using Team = RoomTypes::Team;
  struct Fighter {
    Team team;
    int stars;
  };
  std::map<const eng::GameObject*, Fighter> fighters;
  auto add = [&](eng::GameObject* container, Team team, int stars) {
    fighters[eng::GameObject::Create("Fighter", container)] = {team, stars};
  };
  add(root->CharacterPos.get(), Team::Red, 5);
  add(root->OtherPlayerPos.get(), Team::Blue, 4);
  add(root->AIPlayerPos.get(), Team::Blue, 3);
  add(root->AIPlayerPos.get(), Team::None, 50);  // no team: counts for neither
  // Looks the stars up by the object's address and returns false for objects that aren't fighters,
  // so the caller can pass over them.
  Seam<BattleLinks>().characterTeamStars = [&](eng::GameObject& g, Team& team, int& stars) {
    auto it = fighters.find(&g);
    if (it == fighters.end()) return false;
    team = it->second.team;
    stars = it->second.stars;
    return true;
  };
  InGameUI_TeamBattle& display = *root->inGameUI_TeamBattle;

  // The first call checks the room type guard: the red total must stay at 0 although the fighters
  // already carry stars.
  Seam<BattleLinks>().joinRoomType = [] { return RoomTypes::RoomType::Team3v3; };
  display.SetTeamStarPoint();  // not a 10 vs 10 match: the totals stay
  EXPECT_EQ(display.Var_StarTeam_Red->text(), "0");

  Seam<BattleLinks>().joinRoomType = [] { return RoomTypes::RoomType::Team10v10; };
  Team own = Team::Red;
  // The link reads own by reference, so the loop can change sides without setting the link again.
  Seam<BattleLinks>().ownTeam = [&] { return own; };
  struct Case {
    Team own;
    int redExtra;
    int result;
  };
  // Red 5 + extra against blue 7.
  const Case cases[] = {
      {Team::Red, 0, InGameUI_TeamBattle::Defeat},  {Team::Blue, 0, InGameUI_TeamBattle::Victory},
      {Team::Red, 3, InGameUI_TeamBattle::Victory}, {Team::None, 3, InGameUI_TeamBattle::None},
      {Team::None, 2, InGameUI_TeamBattle::Draw},
  };
  // An extra of 0 gives 5 against 7, 3 gives 8 against 7 and 2 gives a tie at 7. A player without
  // a team gets None when one side wins, but still gets Draw on a tie.
  for (const Case& c : cases) {
    own = c.own;
    // The first child of CharacterPos is the red fighter added above. SetEnable then prepares the
    // display again, since the cases share it and the earlier outcome must not remain visible.
    fighters[root->CharacterPos->children()[0].get()].stars = 5 + c.redExtra;
    display.SetEnable();
    EXPECT_EQ(display.ShowClearEffect(), c.result);
    EXPECT_EQ(display.Var_StarTeam_Blue->text(), "7");
    const bool redIcons = display.TeamIcon_Red[0]->activeSelf();
    const bool blueIcons = display.TeamIcon_Blue[0]->activeSelf();
    // The icons follow the player's own team and not the winner: red ones show for a red player on
    // both victory and defeat, and neither colour shows on a draw.
    EXPECT_EQ(redIcons, c.own == Team::Red && c.result != InGameUI_TeamBattle::Draw);
    EXPECT_EQ(blueIcons, c.own == Team::Blue && c.result != InGameUI_TeamBattle::Draw);
    EXPECT_EQ(display.TeamBattle_Action_Draw->activeSelf(), c.result == InGameUI_TeamBattle::Draw);
  }
}
