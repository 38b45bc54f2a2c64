#pragma once
// The confirmation popup of a main-menu chest slot; one class for the thirty popups (the ten slot
// chests, each with a waiting, a counting and a locked variant, popup types 30 to 44 and 54 to
// 68). Confirming needs the internet; it hides the popup and runs the slot's action.
#include <functional>
#include <string>

#include "engine/core/Subscription.h"
#include "engine/ui/Widgets.h"
#include "game/chests/slots/MainMenuSlotData.h"
#include "game/types/UIPopUp.h"

class Main_Shop_ChestBox_MainMenuType : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_Shop_ChestBox_MainMenuType"; }

  std::function<void()> CallBack;
  eng::Ref<eng::Label> Text_Cash;
  eng::Ref<eng::Label> Text_NoCach;
  eng::Ref<eng::Label> Text_OpenTime;
  eng::Ref<eng::Label> Text_Time;  // absent from the waiting and locked variants
  MainMenuSlotData_Item item;
  eng::Subscription ChestTimeTimer;

  void Show() override;
  void Hide() override;
  void Click_Buy();
  // The locked variant's price: one jewel per started ten minutes of the opening time.
  void SetJewel_Time();
  // The counting variant's countdown and live price.
  void SetChestTimeTimer();

  void OnDisable() override;
  void OnDestroy() override;

  // Registers the thirty templates ("Main_Shop_ChestBox_BType1004_1" ...); may run twice.
  static void RegisterTemplates();

 private:
  void ShowPrice(int price, bool chooseLook);
  eng::Subscription hideLater_;
};
