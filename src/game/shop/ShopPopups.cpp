/*
 * Builds the shop's small popups on demand and runs their button handlers. Each template is a
 * builder that makes an inactive object, adds the popup component and its labels, and binds the
 * buttons through a reference tested at click time. Where a popup carries a CallBack, the opener
 * must show it first and set the step afterwards, because Show clears it. The confirm handlers
 * then close the popup before they run that step.
 */
#include "game/shop/ShopPopups.h"

#include "engine/resources/Resources.h"
#include "game/equipment/info/EquipLayout.h"
#include "game/shop/Main_Shop_Panel.h"
#include "game/shop/ShopAccess.h"

namespace sa = shop_access;
using namespace equiplayout;

void Main_Shop_ChestBox_AType::Show() {
  // Drops the step of an earlier offer, so a confirm cannot run it for the offer shown now.
  CallBack = nullptr;
  UIPopUp::Show();
}

void Main_Shop_ChestBox_AType::Click_Buy() {
  if (!sa::Reachable()) return;
  // The copy keeps the step alive while it runs: a step that shows this popup again would clear
  // CallBack underneath itself.
  auto callBack = CallBack;
  Hide();
  if (callBack) callBack();
}

void Main_ChestBoxBuy::Click_Yes() {
  // With no current shop page nothing is bought, but the popup still closes.
  if (Main_Shop_Panel* shop = Main_Shop_Panel::Current()) switch (CurrentChestBoxType) {
      case ChestBoxType::Chest_1: shop->Run_BuyOpenBox_1(); break;
      case ChestBoxType::Chest_2: shop->Run_BuyOpenBox_2(); break;
      case ChestBoxType::Chest_3: shop->Run_BuyOpenBox_3(); break;
    }
  Hide();
}

void Main_QuestionBuy_ShopItem::Show() {
  UIPopUp::Show();
  CallBack = nullptr;
}

void Main_QuestionBuy_ShopItem::Hide() {
  sa::PlayClick();
  UIPopUp::Hide();
}

void Main_QuestionBuy_ShopItem::Click_Yes() {
  // Copied before closing, as in the chest confirm. The Hide below is this class's own, so Yes and
  // No both give the click cue.
  auto callBack = CallBack;
  Hide();
  if (callBack) callBack();
}

void MainShopPanel3D::Awake() { gameObject()->SetActive(false); }

namespace {

// A popup object of the template's name with its component, inactive.
template <class T>
T* popupRoot(const char* name, eng::GameObject* parent, eng::GameObject** out) {
  eng::GameObject* g = Obj(name, parent, false);
  *out = g;
  return g->AddComponent<T>();
}

void registerChestConfirm(const char* name, const char* titleKey) {
  // A name already registered keeps its first builder, which makes repeated calls harmless to
  // existing templates.
  if (eng::Resources::Exists(name)) return;
  // The builder runs later and keeps both pointers, not copies of the text, so callers must pass
  // strings that outlive the registration, such as literals.
  eng::Resources::Register(name, [name, titleKey](eng::GameObject* parent) {
    eng::GameObject* g = nullptr;
    auto* popup = popupRoot<Main_Shop_ChestBox_AType>(name, parent, &g);
    eng::Ref<Main_Shop_ChestBox_AType> self(popup);
    Text("Text_Title", g, sa::LocalText(titleKey));
    eng::GameObject* buy = Btn("Button_Buy", g, "", [self] {
      if (self) self->Click_Buy();
    });
    // Both price labels start without text and sit on the buy button, whose own caption is empty.
    popup->Text_Cash = Text("Text_Cash", buy);
    popup->Text_NoCach = Text("Text_NoCach", buy);
    Btn("Button_Close", g, sa::LocalText("Common_Text_Close"), [self] {
      if (self) self->Hide();
    });
    return g;
  });
}

// A purchase question: the text and Yes / No bound to the popup's handlers.
template <class T>
void registerBuyQuestion(const char* name) {
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name](eng::GameObject* parent) {
    eng::GameObject* g = nullptr;
    eng::Ref<T> self(popupRoot<T>(name, parent, &g));
    Text("Text", g, sa::LocalText("Shop_Text_BuyQuestion"));
    Btn("Button_Yes", g, sa::LocalText("Common_Text_Yes"), [self] {
      if (self) self->Click_Yes();
    });
    Btn("Button_No", g, sa::LocalText("Common_Text_No"), [self] {
      if (self) self->Click_No();
    });
    return g;
  });
}

}  // namespace

void RegisterShopPopupTemplates() {
  registerChestConfirm("Main_Shop_ChestBox_AType", "Shop_Text_GreenChest");
  registerChestConfirm("Main_Shop_ChestBox_BType1004", "Shop_Text_AdvancedChest");
  registerChestConfirm("Main_Shop_ChestBox_BType1005", "Shop_Text_PremiumChest");
  registerChestConfirm("Main_Shop_ChestBox_BType1006", "Shop_Text_LegendaryChest");
  registerChestConfirm("Main_Shop_ChestBox_BType1104", "Shop_Text_CharacterAdvancedChest");
  registerChestConfirm("Main_Shop_ChestBox_BType1105", "Shop_Text_CharacterPremiumChest");
  registerChestConfirm("Main_Shop_ChestBox_BType1106", "Shop_Text_CharacterLegendaryChest");

  registerBuyQuestion<Main_ChestBoxBuy>("Main_ChestBoxBuy");
  registerBuyQuestion<Main_QuestionBuy_ShopItem>("Main_QuestionBuy_ShopItem");

  if (!eng::Resources::Exists("Main_TicketHelp"))
    eng::Resources::Register("Main_TicketHelp", [](eng::GameObject* parent) {
      eng::GameObject* g = nullptr;
      eng::Ref<Main_TicketHelp> self(popupRoot<Main_TicketHelp>("Main_TicketHelp", parent, &g));
      Text("Text", g, sa::LocalText("Shop_Text_TicketHelp"));
      Btn("Button_Close", g, sa::LocalText("Common_Text_Close"), [self] {
        if (self) self->Hide();
      });
      return g;
    });
}
