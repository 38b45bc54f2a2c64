#pragma once
// What the menu's screens ask of the chest-opening screen, and what that screen asks of the
// main-menu chest slots, which come with parts of the game above the menu. Unset slots answer
// through the roots.
//
// Opening chests from the menu (the shop, the free chest, a chest slot) is one call,
//
//   Seam<ChestLinks>().OpenShopChests({1010, 1010});
//
// which opens the screen in shop mode (popup type 13), puts exactly these ids into the match
// score's chest list and shows the screen: it rolls, credits and lays out the chests.
#include <functional>
#include <string>
#include <vector>

#include "game/seams/SeamRegistry.h"

class UIPopUp;

struct ChestLinks {
  // Opens the screen in shop mode for these chest ids; the popup manager's when unset.
  std::function<UIPopUp*(const std::vector<int>& chestIds)> openShopChests;
  // `MainMenuSlotManager.RegisterSlotItem` with the chest id text ("Chest_1007"). Until the slots
  // are built the game log notes the chest.
  std::function<void(const std::string& chestId)> registerSlotItem;
  // `MainMenuSlotManager.IsMaxSlot`: the stored slot list holds five slots or more. Unset: read
  // from the stored user-data category "MainMenuSlot".
  std::function<bool()> isMaxSlot;
  // A slot registration was sent and its reply has not come yet (false when unset).
  std::function<bool()> registrationWaiting;
  // The chest slots as the menu shows them, one line each (for the menu's description); empty
  // when unset.
  std::function<std::string()> describeSlots;

  UIPopUp* OpenShopChests(const std::vector<int>& chestIds) const;
  void RegisterSlotItem(const std::string& chestId) const;
  bool IsMaxSlot() const;
  bool RegistrationWaiting() const;

  // The number of slots in a stored "MainMenuSlot" text ({"ItemList": [...]}); 0 when it does not
  // read.
  static int StoredSlotCount(const std::string& json);
};
// The links of the running game: Seam<ChestLinks>() (one set per process; ResetSeams puts the defaults back).
