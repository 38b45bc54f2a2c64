#pragma once
// The two panels that come before the result panel: the team victory (`Result_TeamBattle_Panel`,
// reached through the crown display and the 10 vs 10 end of match) and the MVP panel
// (`GamePlay.result_TheLastSurvivor_Panel`). Each stops the own character, adds its reward to the
// match's star points and, when its OK button closes it, hands over to the game over, whose result
// panel counts the star points as honey.
//
// A panel pays its reward once per match: opening it again in the same match (the same match
// number, no match reset's Hide in between) shows it without paying again.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TextLabel;

class Result_TeamBattle_Panel : public eng::Component {
 public:
  eng::Ref<TextLabel> Text_Star;
  eng::Ref<eng::GameObject> Team_Red;
  eng::Ref<eng::GameObject> Team_Blue;

  void Show();
  void MVPReward();
  void Click_OK();
  // Hides the panel; as the match reset's call, the next opening pays again.
  void Hide();

  // Whether this match's reward was paid.
  bool Paid() const;

 private:
  bool paid_ = false;
  int paidMatch_ = 0;
};

class Result_TheLastSurvivor_Panel : public eng::Component {
 public:
  static constexpr int kReward = 50;

  eng::Ref<TextLabel> Text_Star;

  void Show();
  void MVPReward();
  void Click_OK();
  // Hides the panel (also the match reset's call); the next opening pays again.
  void Hide();

  // Whether this match's reward was paid.
  bool Paid() const;

 private:
  bool paid_ = false;
  int paidMatch_ = 0;
};

// A third panel of the family; it has no behaviour.
class Result_MultiPlay_Panel : public eng::Component {};

// The MVP test of the leaderboard: the first two score texts differ and the first name is the own
// character's nickname.
bool OwnPlayerHeadsTheLeaderboard();
