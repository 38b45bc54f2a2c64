#pragma once
// What screens below the shop ask of the shop page, which comes with a higher part of the game:
// its tabs (the free-gold entries land on Normal, the buy-skin entry on Spinner) and the redraw
// of its balances. Unset slots do nothing.
//
//   Seam<ShopLinks>().ClickShopSpinner();
#include <functional>
#include <string>

#include "game/seams/SeamRegistry.h"

struct ShopLinks {
  std::function<void()> clickShopNormal;   // `Main_Shop_Panel.Click_Shop_Normal`
  std::function<void()> clickShopSpinner;  // `Main_Shop_Panel.Click_Shop_Spinner`
  std::function<void()> clickShopCrystal;  // `Main_Shop_Panel.Click_Shop_Crystal`
  std::function<void()> setGoods;          // `Main_Shop_Panel.SetGoods`
  // The open tab of the shop page for the menu summary ("Normal", ...; empty while closed).
  std::function<std::string()> openTab;

  void ClickShopNormal() const {
    if (clickShopNormal) clickShopNormal();
  }
  void ClickShopSpinner() const {
    if (clickShopSpinner) clickShopSpinner();
  }
  void ClickShopCrystal() const {
    if (clickShopCrystal) clickShopCrystal();
  }
  void SetGoods() const {
    if (setGoods) setGoods();
  }
  std::string OpenTab() const { return openTab ? openTab() : std::string(); }
};
