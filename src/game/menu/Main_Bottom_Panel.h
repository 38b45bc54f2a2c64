#pragma once
// The bar of four tabs at the bottom of the main menu (`Main.main_Bottom_Panel`). Each tab opens
// one of the four large menu pages and closes the other three; with all four closed the menu's
// start page shows. Every handler first banks the idle gold, then calls the pages in the fixed
// order shop, upgrade, settings, social: Show for the pressed tab's page, Hide for the others
// (also when a page is already open or already closed).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/menu/MenuPage.h"

class Main_Bottom_Panel : public eng::Component {
 public:
  // The pages, set in the scene. Each page's class derives from MenuPage.
  eng::Ref<MenuPage> main_Shop_Panel;
  eng::Ref<MenuPage> main_UpGrade_Panel;
  eng::Ref<MenuPage> main_Settings_Out_Panel;
  eng::Ref<MenuPage> main_Social;

  void Click_BottomButton_1();  // shop
  void Click_BottomButton_2();  // upgrade
  void Click_BottomButton_3();  // social
  void Click_BottomButton_4();  // settings

 private:
  enum class Tab { Shop, UpGrade, Social, Settings };
  void Open(Tab tab);
};
