#pragma once
// The not-enough-currency popup (popup type 16): the player lacks coins for what was tapped. Its
// OK button closes it, closes the spinner information popup if that is open and switches the
// bottom bar to the shop.
#include "game/types/UIPopUp.h"

class Main_ShopConnect : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_ShopConnect"; }
  void Click_OK();
  // Click_OK, then the shop's jewel tab.
  void Click_OK_Jewel();

  // Registers the template "Main_ShopConnect" once per process.
  static void RegisterTemplate();
};
