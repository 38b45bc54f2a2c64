#pragma once
// The shop's small popups: the chest confirm (one class for the seven chest popups 24, 26 to 28
// and 51 to 53, which differ only in layout), the green chest yes/no question (15, which no screen
// opens; its handlers are there for a layout that offers it), the buy question of the nickname
// change and the stat reset (23), the ticket help (71), and the inert 3D stand of the page.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/types/UIPopUp.h"

class Main_Shop_ChestBox_AType : public UIPopUp {
 public:
  std::function<void()> CallBack;    // the confirm step of the offer that opened the popup
  eng::Ref<eng::Label> Text_Cash;    // the price while the jewels cover it
  eng::Ref<eng::Label> Text_NoCach;  // the price while they do not

  const char* PopUpClass() const override { return "Main_Shop_ChestBox_AType"; }
  void Show() override;
  // Without a connection nothing happens and the popup stays open; otherwise it closes and runs
  // the confirm step.
  void Click_Buy();
};

class Main_ChestBoxBuy : public UIPopUp {
 public:
  enum class ChestBoxType { Chest_1 = 0, Chest_2 = 1, Chest_3 = 2 };
  ChestBoxType CurrentChestBoxType = ChestBoxType::Chest_1;

  const char* PopUpClass() const override { return "Main_ChestBoxBuy"; }
  void Click_No() { Hide(); }
  // The green offer's purchase step on the shop page, then Hide.
  void Click_Yes();
};

class Main_QuestionBuy_ShopItem : public UIPopUp {
 public:
  std::function<void()> CallBack;

  const char* PopUpClass() const override { return "Main_QuestionBuy_ShopItem"; }
  void Show() override;
  void SetCallBack(std::function<void()> callBack) { CallBack = std::move(callBack); }
  // Click cue, then off.
  void Hide() override;
  void Click_Yes();
  void Click_No() { Hide(); }
};

class Main_TicketHelp : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_TicketHelp"; }
};

// Switches its own object off when it is made; nothing refers to it.
class MainShopPanel3D : public eng::Component {
 public:
  void Awake() override;
};

// Registers the templates of these popups once per process.
void RegisterShopPopupTemplates();
