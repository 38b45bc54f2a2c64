#pragma once
// The screen that closes every match on this client (`Main.result_Panel`). It writes the match
// into the local store (ladder score, kills, coins, best score, leftover honey), sends the rank
// update, turns the match's star points into honey with a counting animation (each honey flies
// into the jar), pays gold for every completed honey box, offers the free-gold and video-gold
// buttons, and leads back to the menu.
//
// Coins: the panel adds the match's gain (the coins at the end of the match minus the coins at
// its start) to the coins stored now, so coins that changed while the match ran (a reward that
// arrived meanwhile) are kept.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/timing/Routine.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class SpriteProgressBar;
class Rng;
}  // namespace eng
class TextLabel;
class LocalizationItem;

class Result_Panel : public eng::Component {
 public:
  static constexpr const char* kRoutineName = "PlayHoneyBox_Coroutine";
  static constexpr const char* kBestKey = "Result_Text_Best";
  static constexpr float kFlightSeconds = 0.7f;
  static constexpr float kLayoutSeconds = 0.5f;
  static constexpr float kSlideIn = 8.0f;
  static constexpr int kHoneyRewardKind = 3;

  // ---- scene references ----
  eng::Ref<eng::GameObject> Pos_1_1;
  eng::Ref<eng::GameObject> Pos_2_1;
  eng::Ref<eng::GameObject> Pos_2_2;
  eng::Ref<eng::GameObject> Pos_3_1;
  eng::Ref<eng::GameObject> Pos_3_2;
  eng::Ref<eng::GameObject> Pos_3_3;
  eng::Ref<eng::GameObject> HoneyMenu;
  eng::Ref<eng::GameObject> ButtonVideoGold;
  eng::Ref<eng::GameObject> ButtonFreeGold;
  eng::Ref<eng::GameObject> HoneyIcon;
  eng::Ref<eng::GameObject> EffectPos;
  eng::Ref<eng::GameObject> HoneyStartPos;
  eng::Ref<eng::GameObject> HoneyEndPos;
  eng::Ref<eng::Animator> HoneyJarAnim;
  eng::Ref<eng::SpriteProgressBar> HoneyBoxProgressBar;
  eng::Ref<TextLabel> text_Score;
  eng::Ref<TextLabel> text_Best;
  eng::Ref<TextLabel> text_Honey;
  eng::Ref<TextLabel> boxHoneyCount;
  eng::Ref<eng::GameObject> Button_Main_Center;
  eng::Ref<eng::GameObject> OnNetwork_ForMulti;
  eng::Ref<TextLabel> Text_Gold;
  // Shown while the storage holds writes the disk refused: the result is not on disk.
  eng::Ref<TextLabel> Text_NotSaved;
  static constexpr const char* kNotSavedText =
      "The result could not be saved: the device storage is full or cannot be written.";
  int openItemCount = 0;

  // The coin total when the match started (set by the match start).
  double coinsAtMatchStart = 0;
  // The honey-box gold paid by the last counting (for the trace).
  double lastBoxGold = 0;
  // Honey flights started by the last counting.
  int honeyFlights = 0;

  // ---- operations ----
  void Show();
  void Hide();
  void SetInfo();
  void SetHoneyBoxCount(int count);
  void PlayHoneyBox();
  eng::Routine PlayHoneyBox_Coroutine();
  void AddHoneyBoxCount();
  void GetHoneyBoxReward(int count);
  void CheckMiddleMenuCount();

  void Click_Main();
  void Click_Main_NoAds();
  void Click_Main_ResetGameSaveData();
  void Click_FreeGold();
  void Click_VideoGold();
  void Click_ButtonDiamondAds();
  void Click_ButtonDiamondBonus();
  void Click_AddFriend();
  void Click_Rate();
  void Click_EditNickName();
  // Intended no-ops: the result panel offers no retry and no nickname button.
  void Click_Retry() {}
  void Click_Retry_Complete() {}
  void ReplayGame() {}
  void SetButton_NickName() {}

  // Whether the panel says the result could not be saved.
  bool ResultNotSaved() const;
  // Shows or hides the not-saved notice by the storage's pending writes.
  void RefreshSaveNotice();
  void Update() override;

  // Whether the counting has finished (the menu button shows).
  bool CountingDone() const;

  // ---- the formulas ----
  // The pause between two honey flights.
  static double FlightGap(int honey);
  // The gold of `boxes` honey boxes: for each, levels / ratio x m with m drawn in [lo, hi).
  static double BoxGold(int boxes, int levelSum, double goldRatio, int lo, int hi, eng::Rng& rng);
  // The coins to store: the stored coins plus what the match added.
  static double CoinsAfterMatch(double storedNow, double coinsAtStart, double coinsAtEnd);
  // The sum of the counted upgrade levels (rows 0, 1, 2, 5, 6, 7, 8 and 9).
  static int CountedUpgradeLevels();

  void OnDestroy() override;

 private:
  int HoneyPerBox() const;
  void FlyHoney();
  void PlaceHeight(eng::GameObject* obj, const eng::Ref<eng::GameObject>& anchor);

  std::vector<eng::Tweener> tweens_;
};
