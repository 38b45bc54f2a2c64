#include "game/shop/Main_ShopConnect.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/UIPopUpManager.h"
#include "game/shop/Main_Shop_Panel.h"

void Main_ShopConnect::Click_OK() {
  Hide();
  Main* main = Main::Instance();
  if (!main) return;
  if (main->uiPopUpManager)
    if (UIPopUp* info = main->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Main_SpinnerInformation);
        info && info->IsOpen())
      info->Hide();
  if (main->main_Bottom_Panel) main->main_Bottom_Panel->Click_BottomButton_1();
}

void Main_ShopConnect::Click_OK_Jewel() {
  Click_OK();
  if (Main_Shop_Panel* shop = Main_Shop_Panel::Current()) shop->Click_Shop_Crystal();
}

void Main_ShopConnect::RegisterTemplate() {
  if (eng::Resources::Exists("Main_ShopConnect")) return;
  eng::Resources::Register("Main_ShopConnect", [](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create("Main_ShopConnect", parent);
    g->SetActive(false);
    g->AddComponent<eng::RectTransform>();
    eng::Ref<Main_ShopConnect> popup(g->AddComponent<Main_ShopConnect>());
    eng::GameObject::Create("Text", g)->AddComponent<eng::Label>()->setText("Not enough coins. Visit the shop?");
    eng::GameObject* ok = eng::GameObject::Create("Button_OK", g);
    ok->AddComponent<eng::RectTransform>();
    ok->AddComponent<eng::Button>()->onClick.AddListener([popup] {
      if (popup) popup->Click_OK();
    });
    eng::GameObject::Create("Text", ok)->AddComponent<eng::Label>()->setText("Shop");
    eng::GameObject* no = eng::GameObject::Create("Button_Close", g);
    no->AddComponent<eng::RectTransform>();
    no->AddComponent<eng::Button>()->onClick.AddListener([popup] {
      if (popup) popup->Hide();
    });
    eng::GameObject::Create("Text", no)->AddComponent<eng::Label>()->setText("Close");
    return g;
  });
}
