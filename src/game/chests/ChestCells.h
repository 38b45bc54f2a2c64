#pragma once
// The two cells of the chest-opening screen. `Item_Chest_X` is one closed chest on a chest point:
// its box by chest id, opened by a tap or the open-all routine (once), showing its reward with
// the opening animation, cue and effect, reporting the reward to the screen and removed 1.5 s
// later. `Item_Result_Chest` is one row of six slots of the opened-rewards list, drawn from the
// screen's list whenever the recycling list asks. Both draw a reward by the one display table.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/chests/ChestBoxManager.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng
class Result_Chest;

// How a reward is drawn: its icon (empty: the template's is kept), its grade plate, and whether
// its grade text and star are shown.
struct ChestRewardLook {
  std::string icon;
  std::string gradeBack;
  bool gradeShown = true;
};
ChestRewardLook RewardLook(const ChestBox_ReturnItemData& item);
// The count as shown: thousands separators, no decimals ("{0:n0}").
std::string RewardCountText(double count);
// The box number of a chest id ("ChestBox/Chest_<k>"), or -1 for the ids that keep the template's.
int ChestBoxNumber(int cID);

class Item_Chest_X : public eng::Component {
 public:
  static constexpr const char* kTemplate = "ChestBox/Item_Chest_X";
  static constexpr const char* kClosedSprite = "ChestBox/Chest_Close";
  static constexpr double kRemoveSeconds = 1.5;

  eng::Ref<eng::Image> ChestClose;
  eng::Ref<eng::Image> ChestOpen;
  eng::Ref<eng::Label> ItemCount;
  eng::Ref<eng::Label> GradeText;
  eng::Ref<eng::Image> Grade_Image;
  eng::Ref<eng::Image> Grade_Back_Image;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::ParticleSystem> fx_Open_D_B;
  eng::Ref<eng::ParticleSystem> fx_Open_A_AAA_B;
  int cID = 0;
  eng::Ref<eng::Animator> anim;
  ChestRollEntry rData;
  eng::Ref<eng::GameObject> StarImage;
  bool isOpen = false;
  // The screen it reports to; the popup manager's when unset.
  eng::Ref<Result_Chest> screen;
  // The cue of the last opening ("Fx_Chest_0-1", "Fx_Chest_2"; empty when none).
  std::string playedCue;

  void SetBoxImage(int _cid);
  // Draws the reward, then the cue and the effect by chest id.
  void SetItem(const ChestRollEntry& item);
  // Opens the chest (nothing when it is open already).
  void ShowItem();

  void OnDestroy() override { removal_.Dispose(); }

  // Builds the template "ChestBox/Item_Chest_X" once.
  static void RegisterTemplate();

 private:
  Result_Chest* Screen() const;
  eng::Subscription removal_;
};

class Item_Result_Chest : public eng::ScrollCell {
 public:
  static constexpr const char* kTemplate = "ChestBox/Item_Result_Chest";
  static constexpr int kSlots = 6;

  int index = 0;
  eng::Ref<eng::GameObject> Items[kSlots];
  eng::Ref<eng::Label> ItemCounts[kSlots];
  eng::Ref<eng::Image> GradeImages[kSlots];
  eng::Ref<eng::Image> Icons[kSlots];
  eng::Ref<eng::Image> Grade_Back_Images[kSlots];
  eng::Ref<eng::Label> GradeTexts[kSlots];
  eng::Ref<eng::GameObject> StarImages[kSlots];
  int itemCount = kSlots;
  eng::Ref<Result_Chest> screen;

  void SetItem();
  void RefreshCellView() override { SetItem(); }

  static void RegisterTemplate();
};
