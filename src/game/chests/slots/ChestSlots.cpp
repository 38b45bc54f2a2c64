/*
 * Builds the chest slot row of the main menu and connects it to the rest of the game. Each slot
 * gets an empty marker and four tappable looks, all under one node, and is joined to the slot
 * manager both ways: the view points to the manager, and the manager lists the view. The seams
 * then receive callbacks that forward to that manager, so login, match and chest code can reach
 * the slots without knowing their classes.
 */
#include "game/chests/slots/ChestSlots.h"

#include <string>

#include "engine/ui/Widgets.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/ProtocolRequests.h"
#include "game/chests/slots/MainChest_X.h"
#include "game/chests/slots/MainMenuSlotManager.h"
#include "game/chests/slots/Main_Shop_ChestBox_MainMenuType.h"
#include "game/match/MatchLinks.h"
#include "game/menu/ChestLinks.h"
#include "game/menu/Main.h"

namespace {
using eng::GameObject;

constexpr int kViews = 5;
// These become the icon nodes' names, and MainChest_X::ShowIcon picks an icon by comparing its
// name with the family of the slot's chest. A family without an entry here shows no icon.
const char* const kFamilies[] = {"Chest_1004", "Chest_1005", "Chest_1006", "Chest_1007", "Chest_1008"};

GameObject* node(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  g->SetActive(active);
  return g;
}

// A look: a button of the slot with one icon per family.
template <class F>
GameObject* look(GameObject* slot, const char* name, std::vector<eng::Ref<GameObject>>* icons, F onTap) {
  // Looks start inactive; the view turns on the one that fits its record.
  GameObject* g = node(name, slot, false);
  if (icons) {
    GameObject* holder = node("BoxIcons", g);
    for (const char* f : kFamilies) icons->emplace_back(node(f, holder, false));
  }
  g->AddComponent<eng::Button>()->onClick.AddListener(onTap);
  return g;
}

eng::Label* label(const char* name, GameObject* parent) { return node(name, parent)->AddComponent<eng::Label>(); }

MainMenuSlotManager* manager() {
  Main* m = Main::Instance();
  return m ? m->mainMenuSlotManager.get() : nullptr;
}
}  // namespace

void BuildChestSlots(Main& main, GameObject* startPage) {
  Main_Shop_ChestBox_MainMenuType::RegisterTemplates();
  auto* slotManager = GameObject::Create("MainMenuSlotManager", main.gameObject())->AddComponent<MainMenuSlotManager>();
  main.mainMenuSlotManager = slotManager;
  // The callbacks below can outlive the menu, so they capture this reference and test it on each
  // call instead of keeping a bare pointer.
  eng::Ref<MainMenuSlotManager> mref(slotManager);

  GameObject* row = node("MainChests", startPage);
  for (int i = 0; i < kViews; ++i) {
    GameObject* slot = node("MainChest_" + std::to_string(i), row);
    auto* view = slot->AddComponent<MainChest_X>();
    // The tap handlers hold the view the same way and do nothing once it is gone.
    eng::Ref<MainChest_X> v(view);
    view->manager = mref;
    view->ChestNone = node("ChestNone", slot);
    view->ChestWaiting = look(slot, "ChestWaiting", &view->ChestWaiting_BoxIcons, [v] {
      if (v) v->Click_ChestWaiting();
    });
    view->ChestWaiting_T_M_ChestWaitTime = label("T_M_ChestWaitTime", view->ChestWaiting.get());
    view->ChestTime = look(slot, "ChestTime", &view->ChestTime_BoxIcons, [v] {
      if (v) v->Click_ChestTime();
    });
    view->ChestTime_Text_Cash = label("Text_Cash", view->ChestTime.get());
    view->ChestTime_Text_Time = label("Text_Time", view->ChestTime.get());
    view->ChestLocked = look(slot, "ChestLocked", &view->ChestLocked_BoxIcons, [v] {
      if (v) v->Click_ChestLocked();
    });
    view->T_M_ChestWaitTime = label("T_M_ChestWaitTime", view->ChestLocked.get());
    view->ChestOpen = look(slot, "ChestOpen", &view->ChestOpen_BoxIcons, [v] {
      if (v) v->Click_ChestOpen();
    });
    label("Text_Open", view->ChestOpen.get())->setText("Open");
    // Added in index order, so entry i of the list is the node "MainChest_i".
    slotManager->MainChestList.emplace_back(view);
  }

  // The links the lower parts of the game call.
  auto& account = Seam<AccountLinks>();
  account.mainMenuSlotSetUserDatas = [mref](const std::string& category, const std::string& json) {
    if (mref) mref->SetUserDatas(category, json);
  };
  account.setMainMenuSlotItems = [mref] {
    if (mref) mref->SetMainMenuSlotItems();
  };
  Seam<MatchLinks>().refreshMenuSlots = [mref] {
    if (mref) mref->SetMainMenuSlotItems();
  };
  auto& chests = Seam<ChestLinks>();
  chests.registerSlotItem = [mref](const std::string& chestId) {
    if (mref) mref->RegisterSlotItem(chestId);
  };
  // Without a manager both queries answer false, and registering a chest does nothing.
  chests.isMaxSlot = [mref] { return mref && mref->IsMaxSlot(); };
  chests.registrationWaiting = [mref] { return mref && mref->RegistrationWaiting(); };
  chests.describeSlots = [mref] {
    std::string out;
    if (!mref) return out;
    for (size_t i = 0; i < mref->MainChestList.size(); ++i)
      if (MainChest_X* v = mref->MainChestList[i].get())
        out += "  chest slot " + std::to_string(i) + ": " + v->Describe() + "\n";
    return out;
  };
  // This handler is a plain static one, so it looks the manager up when the reply arrives; a reply
  // that comes after the menu has gone is dropped.
  Protocol_MainMenuSlot::RestoredResponse = [](DefineType::ResponseCode code, const std::string& text) {
    if (MainMenuSlotManager* m = manager()) m->RestoredReply(code, text);
  };
}
