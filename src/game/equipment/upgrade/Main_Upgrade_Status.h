#pragma once
// The stat tab of the upgrade page: seven of the fifteen out-game stats as rows of a list, each
// with its level, value, gain per level and the price of the next level, and a buy button that is
// lit, greyed (too expensive) or replaced by the maximum-level mark. A tap buys one level (and one
// ladder point); a press held for half a second buys one level every 0.1 s until the button is
// let go or left, the coins run short or the stat reaches its cap. The tab's badge is lit while
// any of the fifteen stats can be bought (the menu refresh tests it).
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/ui/Widgets.h"
#include "game/equipment/upgrade/UpgradeCells.h"
#include "game/equipment/upgrade/UpgradeTabs.h"

struct ScrollItem_Upgrade {
  int upgradeIndex = -1;  // the stat of the row; -1 the header row
};

class Main_Upgrade_Status : public UpgradeTab {
 public:
  static constexpr const char* kCellTemplate = "UpGradeItem";

  eng::Ref<eng::GameObject> Accent;
  int SelectCharacterIndex = 0;
  std::vector<ScrollItem_Upgrade> upgradeList;

  void SetShopItem();
  void SetSelectItem() { RedrawCells(); }
  void SetBuyItem() { RedrawCells(); }
  // The badge test over all fifteen stats.
  void CheckBuyPossible();

 protected:
  void Rebuild() override { SetShopItem(); }
  void Commit() override;
  int RowCount() const override { return static_cast<int>(upgradeList.size()); }
  float RowHeight() const override { return 100; }
  const char* CellTemplateName() const override { return kCellTemplate; }
};

// A row of the stat tab.
class UpGradeItem : public UpgradeCell {
 public:
  int upgradeIndex = -1;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::Label> Text_Level;
  eng::Ref<eng::Label> Text_Name;
  eng::Ref<eng::Label> Text_Normal;
  eng::Ref<eng::GameObject> Button_Enable;
  eng::Ref<eng::Label> Text_Gold_Enable;
  eng::Ref<eng::Label> Text_LevelUp_Enable;
  eng::Ref<eng::GameObject> Button_Disabled;
  eng::Ref<eng::Label> Text_Gold_Disable;
  eng::Ref<eng::Label> Text_LevelUp_Disable;
  eng::Ref<eng::GameObject> Button_MaxLv;
  eng::Ref<eng::GameObject> Item_Top;
  eng::Ref<eng::GameObject> Button_1;
  eng::Subscription LongClickTimer;

  void SetItem() override;
  // A tap: buys one level (or opens the not-enough-coins popup).
  void Click_Item();
  // A held press: buys a level every 0.1 s, first 0.1 s from now.
  void LongClick_Item();
  // The press let go or left: the repeat ends.
  void LongClick_End();
  // Opens the shop on its Normal tab.
  void Click_FreeGold();
  bool Repeating() const { return static_cast<bool>(LongClickTimer); }
  void OnDisable() override;

  // Registers the row template "UpGradeItem" once per process.
  static void RegisterTemplate();

 private:
  // Pays for one level of the row's stat when it can; false (nothing changed) when it cannot.
  enum class Buy { Bought, AtCap, TooExpensive };
  Buy TryBuy(bool ladderPoint);
  void AfterPurchase();
};
