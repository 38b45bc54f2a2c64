#pragma once
// One main-menu chest slot: its five looks (empty, waiting, counting, locked, ready), one chest
// icon per family in each look, the waiting hours, the live countdown with the jewel price of
// opening now, and the taps that become slot requests. Waiting, counting and locked slots ask
// first in their confirmation popup (`Main_Shop_ChestBox_MainMenuType`).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/timing/Clock.h"
#include "engine/ui/Widgets.h"
#include "game/chests/slots/MainMenuSlotData.h"

class MainMenuSlotManager;
class Main_Shop_ChestBox_MainMenuType;

class MainChest_X : public eng::Component {
 public:
  eng::Ref<eng::GameObject> ChestNone;
  eng::Ref<eng::GameObject> ChestWaiting;
  eng::Ref<eng::GameObject> ChestTime;
  eng::Ref<eng::GameObject> ChestLocked;
  eng::Ref<eng::GameObject> ChestOpen;
  std::vector<eng::Ref<eng::GameObject>> ChestWaiting_BoxIcons;
  std::vector<eng::Ref<eng::GameObject>> ChestTime_BoxIcons;
  std::vector<eng::Ref<eng::GameObject>> ChestOpen_BoxIcons;
  std::vector<eng::Ref<eng::GameObject>> ChestLocked_BoxIcons;
  eng::Ref<eng::Label> ChestWaiting_T_M_ChestWaitTime;
  eng::Ref<eng::Label> ChestTime_Text_Cash;
  eng::Ref<eng::Label> ChestTime_Text_Time;
  eng::Ref<eng::Label> T_M_ChestWaitTime;
  MainMenuSlotData_Item item;
  eng::Subscription ChestTimeTimer;

  eng::Ref<MainMenuSlotManager> manager;

  void Hide();
  void SetItem(const MainMenuSlotData_Item& record);
  void OpenChestBox_Jewel();
  void ChangeState_2_3();

  void Click_ChestWaiting();
  void Click_ChestTime();
  void Click_ChestOpen();
  void Click_ChestLocked();
  void Action_ChestWaiting();
  void Action_ChestTime();
  void Action_ChestLocked();

  void OnDisable() override { ChestTimeTimer.Dispose(); }
  void OnDestroy() override { ChestTimeTimer.Dispose(); }

  // What the slot shows, in one line: "empty", "Chest_1004 waiting 6h", "Chest_1004 counting
  // 05:59:59, 36 jewels", "Chest_1107 locked 1h", "Chest_1004 ready".
  std::string Describe() const;

  // The localised "T_M_ChestWaitTime" with {0} = whole hours of `openSecond`.
  static std::string WaitTimeText(int openSecond);

 private:
  // Shows the family's icon of `icons` and hides the others; false when the id has no family.
  bool ShowIcon(const std::vector<eng::Ref<eng::GameObject>>& icons);
  void StartCountdown();
  eng::Ticks Remaining() const;
  Main_Shop_ChestBox_MainMenuType* OpenPopUp(int variant);
};
