#pragma once
// The not-enough-currency popups: coins (popup type 16) or jewels (50) are short for what was
// tapped. OK closes the popup, closes the spinner information popup if that is open and switches
// the bottom bar to the shop (the jewel popup then to its jewel packs).
#include "game/types/UIPopUp.h"

class Main_ShopConnect : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_ShopConnect"; }
  void Click_OK();
  // Click_OK, then the shop's jewel tab.
  void Click_OK_Jewel();

  // Registers the templates "Main_ShopConnect" and "Main_ShopConnect_Jewel" once per process.
  static void RegisterTemplate();
};
