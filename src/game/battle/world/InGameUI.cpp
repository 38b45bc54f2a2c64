/*
 * Switches a battle display on or off and, when switching on, points the battle root and the score
 * counters at that display's widgets. Both displays share one hand-over template; the team display
 * adds the star totals of the teams and the outcome objects. Those totals are held nowhere but in
 * the text of the two team labels: SetTeamStarPoint writes them and ShowClearEffect reads them
 * back. References to widgets, and the battle root itself, may be null, and the steps that need
 * them are then skipped.
 */
#include "game/battle/world/InGameUI.h"

#include <optional>
#include <string>

#include "engine/text/Number.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/WorldWidgets.h"

namespace {

// Steps 2 to 4 and 6 of switching a display on: the leaderboard, the time label, the score labels
// and the message box go to the battle root and the score counters.
template <class Display>
void handOver(Display& d, bool showTimeLabel) {
  GamePlay* root = GamePlay::Instance();
  if (root) root->gamePlayRank = d.gamePlayRank;
  if (d.time_Team10vs10) d.time_Team10vs10->gameObject()->SetActive(showTimeLabel);
  if (root) root->time_Team10vs10 = d.time_Team10vs10;
  // The call is made even when the display has no time label; it then passes null.
  if (Seam<BattleLinks>().setTeam10vs10ClockLabel) {
    TextLabel* label =
        d.time_Team10vs10 ? d.time_Team10vs10->gameObject()->template GetComponent<TextLabel>() : nullptr;
    Seam<BattleLinks>().setTeam10vs10ClockLabel(label);
  }
  if (root && root->gameScoreManager) {
    GameScoreManager& score = *root->gameScoreManager;
    score.Var_Star = d.Var_Star;
    score.Var_Gold = d.Var_Gold;
    score.Var_Chest = d.Var_Chest;
    // Comes after the three labels are replaced, so that it works on this display's labels and not
    // on those of the display before.
    score.SetText();
  }
}

void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// A missing label, or text that is not an integer, counts as 0.
int labelValue(const eng::Ref<TextLabel>& label) {
  if (!label) return 0;
  return eng::text::ParseInt32(label->text()).value_or(0);
}

}  // namespace

void InGameUI_FreeForAll::SetEnable() {
  gameObject()->SetActive(true);
  handOver(*this, false);
  if (GamePlay* root = GamePlay::Instance()) root->inGameMsg = inGameMsg;
}

void InGameUI_FreeForAll::SetDisable() { gameObject()->SetActive(false); }

void InGameUI_TeamBattle::SetEnable() {
  gameObject()->SetActive(true);
  handOver(*this, true);
  SetTeamStarPoint();
  if (GamePlay* root = GamePlay::Instance()) root->inGameMsg = inGameMsg;
  // ShowClearEffect only turns objects on, so an outcome or icons left from an earlier match have
  // to be cleared here.
  setActive(TeamBattle_Action_Victory, false);
  setActive(TeamBattle_Action_Defeat, false);
  setActive(TeamBattle_Action_Draw, false);
  for (auto& icon : TeamIcon_Red) setActive(icon, false);
  for (auto& icon : TeamIcon_Blue) setActive(icon, false);
}

void InGameUI_TeamBattle::SetDisable() { gameObject()->SetActive(false); }

void InGameUI_TeamBattle::SetTeamStarPoint() {
  // In other room types the labels keep the text they have.
  if (Seam<BattleLinks>().JoinRoomType() != RoomTypes::RoomType::Team10v10) return;
  GamePlay* root = GamePlay::Instance();
  if (!root) return;
  int red = 0;
  int blue = 0;
  for (const eng::Ref<eng::GameObject>* container : {&root->CharacterPos, &root->OtherPlayerPos, &root->AIPlayerPos}) {
    if (!*container || !Seam<BattleLinks>().characterTeamStars) continue;
    for (const auto& child : (*container)->children()) {
      RoomTypes::Team team = RoomTypes::Team::None;
      int stars = 0;
      // A child without team stars is skipped; one whose team is neither Blue nor Red adds to
      // neither total.
      if (!Seam<BattleLinks>().characterTeamStars(*child, team, stars)) continue;
      if (team == RoomTypes::Team::Blue) blue += stars;
      else if (team == RoomTypes::Team::Red) red += stars;
    }
  }
  if (Var_StarTeam_Red) Var_StarTeam_Red->setText(std::to_string(red));
  if (Var_StarTeam_Blue) Var_StarTeam_Blue->setText(std::to_string(blue));
}

int InGameUI_TeamBattle::ShowClearEffect() {
  // Recounts first, so that the labels read below hold the stars of this moment.
  SetTeamStarPoint();
  const int red = labelValue(Var_StarTeam_Red);
  const int blue = labelValue(Var_StarTeam_Blue);
  // A tie is settled before the own team is looked up, so a client without a team still gets Draw.
  if (red == blue) {
    setActive(TeamBattle_Action_Draw, true);
    return Draw;
  }
  const RoomTypes::Team own = Seam<BattleLinks>().OwnTeam();
  if (own == RoomTypes::Team::None) return None;
  // Totals differ here, so "not red > blue" means that blue leads. With red 5, blue 8 and own team
  // Blue, both sides are false, they are equal, and the own team wins.
  const bool ownWins = (red > blue) == (own == RoomTypes::Team::Red);
  setActive(ownWins ? TeamBattle_Action_Victory : TeamBattle_Action_Defeat, true);
  // The icons mark the own team, whether it won or lost.
  for (auto& icon : own == RoomTypes::Team::Red ? TeamIcon_Red : TeamIcon_Blue) setActive(icon, true);
  return ownWins ? Victory : Defeat;
}
