#pragma once
// The upgrade page, the second page of the bottom bar: six tabs shown one at a time (stat
// upgrades, spinners, parts 1 to 3, materials), the status summary beside them and the goods
// texts. Hiding a tab commits what it changed (the stat tab the levels and goods, the spinner and
// parts tabs the equipped items), and every tab switch and every opening hides the five tabs not
// shown, so each of those moments sends what changed and nothing else. The page remembers its tab
// for the next opening. It is built inactive; at its first opening it hides all six tabs once (the
// page's creation step), after the menu's login request has gone.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/menu/MenuPage.h"

class UpgradeTab;
class Main_Upgrade_Status;
class Main_Upgrade_Rock;
class Main_Upgrade_Parts;
class Main_Upgrade_Material;
class Main_UpGrade_UserInfo;

class Main_UpGrade_Panel : public MenuPage {
 public:
  enum class TabType { Status = 0, Rock = 1, Parts_A = 2, Parts_B = 3, Parts_C = 4, Material = 5 };
  static constexpr int kTabCount = 6;

  TabType CurrentTabType = TabType::Status;
  eng::Ref<Main_Upgrade_Status> main_Upgrade_Status;
  eng::Ref<Main_Upgrade_Rock> main_Upgrade_Rock;
  eng::Ref<Main_Upgrade_Parts> main_Upgrade_Parts_A;
  eng::Ref<Main_Upgrade_Parts> main_Upgrade_Parts_B;
  eng::Ref<Main_Upgrade_Parts> main_Upgrade_Parts_C;
  eng::Ref<Main_Upgrade_Material> main_Upgrade_Material;
  eng::Ref<Main_UpGrade_UserInfo> main_UpGrade_UserInfo;
  eng::Ref<eng::GameObject> Select;
  eng::Ref<eng::GameObject> NoneSelect;
  eng::Ref<eng::GameObject> Accent;
  eng::Ref<eng::Label> Menu_Text_Cash;
  eng::Ref<eng::Label> Menu_Text_Gold;

  void Show() override;
  void Hide() override;
  void Click_Status() { Click(TabType::Status); }
  void Click_Rock() { Click(TabType::Rock); }
  void Click_Parts_A() { Click(TabType::Parts_A); }
  void Click_Parts_B() { Click(TabType::Parts_B); }
  void Click_Parts_C() { Click(TabType::Parts_C); }
  void Click_Material() { Click(TabType::Material); }
  void Click(TabType tab);
  // Jewels and coins with thousands separators.
  void SetGoods();

  // The tab of a type (null while the page has none).
  UpgradeTab* Tab(TabType tab) const;
  // Whether the creation step has run.
  bool Created() const { return created_; }

 private:
  bool created_ = false;
};

// A tab with only Show (switch on) and Hide (switch off); no tab type refers to it.
class Main_Upgrade_Gear : public eng::Component {
 public:
  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
};

// The upgrade page of the running menu (the bottom bar's page), or null.
Main_UpGrade_Panel* UpGradePage();
