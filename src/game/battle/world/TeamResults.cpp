/*
 * Runs the chain of end panels from the team victory over the optional MVP panel to the game over.
 * Show opens a panel, stops play and pays; Click_OK closes it and passes control on, so exactly
 * one of the next panel or GameOverForce follows. The characters, leaderboard, match number and
 * payments are all reached through links(). The pair paid_ and paidMatch_ in each panel decides
 * whether an opening pays.
 */
#include "game/battle/world/TeamResults.h"

#include <string>

#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleExtrasLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/WorldWidgets.h"

namespace {

const ExtrasLinks& links() { return Seam<ExtrasLinks>(); }

// The panel on screen, the stick away and the own character's movement stopped.
void stopPlay(eng::GameObject* panel) {
  panel->SetActive(true);
  if (eng::GameObject* stick = links().Joystick()) stick->SetActive(false);
  if (GameCharacter* own = links().OwnCharacter()) own->Move_End();
}

void showReward(const eng::Ref<TextLabel>& label, int reward) {
  if (label) label->setText("+ " + std::to_string(reward));
}

// True once per match: the first call after a match start or a reset of `paid`.
bool payOnce(bool& paid, int& paidMatch) {
  // Both values must agree to refuse a payment. Paid in match 7, a second call in match 7 gives
  // false, while match 8 gives true even without a Hide. The flag is needed besides the number
  // because paidMatch_ starts at 0, which would otherwise count match 0 as paid.
  const int match = links().MatchNumber();
  if (paid && paidMatch == match) return false;
  paid = true;
  paidMatch = match;
  return true;
}

// A row beyond the list or without a label reads as empty text, so callers need no checks of their
// own.
std::string rowText(const std::vector<eng::Ref<TextLabel>>& rows, size_t i) {
  return i < rows.size() && rows[i] ? rows[i]->text() : std::string();
}

}  // namespace

// Works on the displayed texts. Scores "12" and "12" are a tie and give false; "12" and "9" give
// true when the first name matches. Fewer than two score rows also give false.
bool OwnPlayerHeadsTheLeaderboard() {
  GamePlayRank* rank = links().Leaderboard();
  GameCharacter* own = links().OwnCharacter();
  if (!rank || !own || rank->Score.size() < 2 || rank->Names.empty()) return false;
  return rowText(rank->Score, 0) != rowText(rank->Score, 1) && rowText(rank->Names, 0) == own->NickName;
}

// ---- the team victory ---------------------------------------------------------------------------------------

void Result_TeamBattle_Panel::Show() {
  // Without an own character, or with one in neither team, both team objects stay as they were.
  if (GameCharacter* own = links().OwnCharacter()) {
    if (own->CurrentTeam == RoomTypes::Team::Red) {
      if (Team_Red) Team_Red->SetActive(true);
      if (Team_Blue) Team_Blue->SetActive(false);
    } else if (own->CurrentTeam == RoomTypes::Team::Blue) {
      if (Team_Red) Team_Red->SetActive(false);
      if (Team_Blue) Team_Blue->SetActive(true);
    }
  }
  stopPlay(gameObject());
  MVPReward();
}

void Result_TeamBattle_Panel::MVPReward() {
  // The amount is shown even when nothing is paid, so a reopened panel does not look empty.
  const int reward = links().TeamReward();
  if (payOnce(paid_, paidMatch_)) links().AddMatchStarPoints(reward);
  showReward(Text_Star, reward);
}

void Result_TeamBattle_Panel::Click_OK() {
  gameObject()->SetActive(false);
  if (OwnPlayerHeadsTheLeaderboard()) {
    GamePlay* root = GamePlay::Instance();
    if (root && root->result_TheLastSurvivor_Panel) {
      // The MVP panel's own OK ends the match, hence the return. When the root or that panel is
      // absent, control falls through to the game over.
      root->result_TheLastSurvivor_Panel->Show();
      return;
    }
  }
  links().GameOverForce();
}

bool Result_TeamBattle_Panel::Paid() const { return paid_ && paidMatch_ == links().MatchNumber(); }

void Result_TeamBattle_Panel::Hide() {
  gameObject()->SetActive(false);
  // Clearing the flag is enough to allow another payment, whatever paidMatch_ holds. Click_OK
  // leaves the flag set, so closing a panel that way does not make it pay again.
  paid_ = false;
}

// ---- the MVP --------------------------------------------------------------------------------------------------

void Result_TheLastSurvivor_Panel::Show() {
  stopPlay(gameObject());
  MVPReward();
}

void Result_TheLastSurvivor_Panel::MVPReward() {
  // The MVP count shares the guard with the star points, so reopening the panel in one match
  // raises neither twice.
  if (payOnce(paid_, paidMatch_)) {
    links().AddMatchStarPoints(kReward);
    links().SetMVPCount(links().GetMVPCount() + 1);
  }
  showReward(Text_Star, kReward);
}

void Result_TheLastSurvivor_Panel::Click_OK() {
  gameObject()->SetActive(false);
  links().GameOverForce();
}

bool Result_TheLastSurvivor_Panel::Paid() const { return paid_ && paidMatch_ == links().MatchNumber(); }

void Result_TheLastSurvivor_Panel::Hide() {
  gameObject()->SetActive(false);
  paid_ = false;
}
