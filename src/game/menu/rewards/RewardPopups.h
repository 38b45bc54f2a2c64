#pragma once
// The popups that tell the player what a reward just brought. They only display: every caller
// credits the coins or jewels itself.
//
// - Main_RewardGold: one amount of gold or jewels with its icon; the menu holds two
//   (`Main.main_RewardGold` for free gold, videos, the login reward and the honey box;
//   `Main.main_RewardGold_OffLine` for offline gold). Scene objects, not popup types.
// - Main_Mail_RewardGold: a message, an amount and a title; popup types 1 (gold) and 45 (jewels).
// - Main_RewardBox: popup type 29, the picture of a chest just registered in a chest slot.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/types/UIPopUp.h"

class Main_RewardGold : public eng::Component {
 public:
  enum class GetType { Free = 0, Video_Gold = 1, Video_Cash = 2, Honey = 3, Offline = 4 };

  eng::Ref<eng::Label> Text_RewardGold;
  eng::Ref<eng::GameObject> Icon_FreeGold;  // may be missing
  eng::Ref<eng::GameObject> Icon_FreeCash;  // may be missing

  // Computes the amount of Free, Video_Gold and Video_Cash itself; Honey and Offline keep the
  // last text. Shown where it stands.
  void Show(GetType getType);
  // Honey and Offline show `count` with the gold icon; the other kinds keep text and icons. Moved
  // to the front and shown.
  void Show(GetType getType, double count);
  // Click sound, then hidden.
  void Hide();

  // The video gold: trunc("movieAdsRewardGold" × (S ÷ R)), doubled while "period_item_001" runs.
  static double VideoGold(bool* doubled = nullptr);

 private:
  void Icons(bool gold);
};

class Main_Mail_RewardGold : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_Mail_RewardGold"; }

  eng::Ref<eng::Label> Text_Normal;
  eng::Ref<eng::Label> Text_RewardGold;
  eng::Ref<eng::Label> Text_Title;

  // Run once when this popup is next hidden (a gift with coins and jewels opens the jewel popup
  // as the gold one closes).
  std::function<void()> afterHide;

  void SetGold(double g);
  // Hides this popup, then writes the mail title back into the jewel instance.
  void Hide() override;
};

class Main_RewardBox : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_RewardBox"; }

  // One picture per chest kind, each named after its chest id ("Chest_1004" .. "Chest_1008").
  std::vector<eng::Ref<eng::GameObject>> IconChests;

  // Shows only the picture of the chest's family: 100k and 110k (k 4..8) show "Chest_100k".
  void SetItem(const std::string& chestID);
};
