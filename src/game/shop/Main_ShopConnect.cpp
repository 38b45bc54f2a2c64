/*
 * Builds the two popups that send a player who is short of currency to the shop, and handles their
 * buttons. Both templates share one builder and differ in name, text and what OK does.
 * RegisterTemplate has to run before a popup can be made from either name.
 */
#include "game/shop/Main_ShopConnect.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/UIPopUpManager.h"
#include "game/shop/Main_Shop_Panel.h"
#include "game/shop/ShopAccess.h"

void Main_ShopConnect::Click_OK() {
  Hide();
  Main* main = Main::Instance();
  if (!main) return;
  // Only a popup that is both cached and open is hidden; nothing is created just to be closed.
  if (main->uiPopUpManager)
    if (UIPopUp* info = main->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Main_SpinnerInformation);
        info && info->IsOpen())
      info->Hide();
  if (main->main_Bottom_Panel) main->main_Bottom_Panel->Click_BottomButton_1();
}

// The bottom bar is switched first, then the jewel tab replaces the normal tab that the shop page
// opens on.
void Main_ShopConnect::Click_OK_Jewel() {
  Click_OK();
  if (Main_Shop_Panel* shop = Main_Shop_Panel::Current()) shop->Click_Shop_Crystal();
}

namespace {

// One of the two templates: not enough coins (OK opens the shop) or jewels (OK opens its jewel
// packs).
void registerTemplate(const char* name, const char* textKey, bool jewel) {
  // A name that is already registered is left alone, so repeated calls do no harm.
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name, textKey, jewel](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create(name, parent);
    // The object is inactive while its parts are added, and it is returned that way.
    g->SetActive(false);
    g->AddComponent<eng::RectTransform>();
    // The button listeners hold this Ref and test it before each use.
    eng::Ref<Main_ShopConnect> popup(g->AddComponent<Main_ShopConnect>());
    eng::GameObject::Create("Text", g)->AddComponent<eng::Label>()->setText(shop_access::LocalText(textKey));
    eng::GameObject* ok = eng::GameObject::Create("Button_OK", g);
    ok->AddComponent<eng::RectTransform>();
    ok->AddComponent<eng::Button>()->onClick.AddListener([popup, jewel] {
      if (!popup) return;
      if (jewel) popup->Click_OK_Jewel();
      else popup->Click_OK();
    });
    eng::GameObject::Create("Text", ok)->AddComponent<eng::Label>()->setText(shop_access::LocalText("Main_Text_Shop"));
    eng::GameObject* no = eng::GameObject::Create("Button_Close", g);
    no->AddComponent<eng::RectTransform>();
    no->AddComponent<eng::Button>()->onClick.AddListener([popup] {
      if (popup) popup->Hide();
    });
    eng::GameObject::Create("Text", no)
        ->AddComponent<eng::Label>()
        ->setText(shop_access::LocalText("Common_Text_Close"));
    return g;
  });
}

}  // namespace

void Main_ShopConnect::RegisterTemplate() {
  registerTemplate("Main_ShopConnect", "Popup_Text_NotEnoughGold", false);
  registerTemplate("Main_ShopConnect_Jewel", "Popup_Text_NotEnoughJewel", true);
}
