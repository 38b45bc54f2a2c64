/*
 * Builds the shop page as an object tree in code and puts it in the bottom bar in place of the
 * page that was there. BuildShopPage registers the templates, creates the page component, then
 * lets one builder per tab create the buttons and labels and store them in the fields of the page
 * or of the tab's own component. Clicks go through weakly held references to those components, and
 * the rest of the menu reaches the page through the hooks set on ShopLinks. Captions and the two
 * spinner prices are read once, during the build, so the localisation and balance data must be
 * loaded before it runs.
 */
#include "game/shop/ShopPage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/app/LocalizationItem.h"
#include "game/equipment/info/EquipLayout.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/ShopLinks.h"
#include "game/shop/Main_ShopConnect.h"
#include "game/shop/Main_Shop_Panel.h"
#include "game/shop/ShopAccess.h"
#include "game/shop/ShopPopups.h"
#include "game/shop/ShopSkins.h"
#include "game/shop/ShopTabs.h"
#include "game/shop/SpinnerBuy.h"

namespace sa = shop_access;
using namespace equiplayout;
using eng::GameObject;

namespace {

using Page = Main_Shop_Panel;

// Makes a button whose click calls the page method fn. The handler holds a Ref and tests it at
// click time, so a click that arrives after the page is gone does nothing.
template <class F>
GameObject* pageButton(const std::string& name, GameObject* parent, const std::string& caption, eng::Ref<Page> page,
                       F fn) {
  return Btn(name, parent, caption, [page, fn] {
    if (page) (page.get()->*fn)();
  });
}

// A label with its text binder (the key's "{0}" is filled by the tab).
eng::Ref<LocalizationItem> boundLabel(const std::string& name, GameObject* parent, const std::string& key) {
  GameObject* g = Obj(name, parent);
  g->AddComponent<eng::Label>();
  auto* item = g->AddComponent<LocalizationItem>();
  item->key = key;
  return item;
}

// Fills the Normal tab and the page's label and box fields for it. Price and count labels are
// created without text here, so they show no numbers until the page draws them.
void buildNormal(Page& page, GameObject* tab) {
  eng::Ref<Page> ref(&page);
  // The free-gold block's place; its part puts Main_FreeGold here.
  page.FreeGoldSlot = Obj("Main_FreeGold", tab);
  GameObject* free =
      pageButton("Button_GetFreeGold", tab, sa::LocalText("Shop_Text_FreeGold"), ref, &Page::Click_GetFreeGold);
  (void)free;
  GameObject* video = pageButton("Button_GetFreeGold_Video", tab, sa::LocalText("Shop_Text_VideoGold"), ref,
                                 &Page::Click_GetFreeGold_Video);
  // The multiplier marks hang under the video button and start hidden, so none is shown until the
  // page switches one on.
  page.VideoGold_x2 = Obj("VideoGold_x2", video, false);
  Text("Text", page.VideoGold_x2.get(), "x2");
  page.VideoGold_x3 = Obj("VideoGold_x3", video, false);
  page.VideoGold_x5 = Obj("VideoGold_x5", video, false);
  pageButton("Button_GetFreeJewel_Video", tab, sa::LocalText("Shop_Text_VideoJewel"), ref,
             &Page::Click_GetFreeJewel_Video);

  // The green fields are separately named members, so these tables let one loop reach them by
  // index. For k = 1 the loop builds "GreenChestBox_2", wires Click_BuyOpenBox_2, and fills
  // ChestBox_2_Count, ChestBox_2_Cash and element 1 of each array. The three tables must keep the
  // same order, or a box would sell one offer and show another's price.
  void (Page::*greenClicks[3])() = {&Page::Click_BuyOpenBox_1, &Page::Click_BuyOpenBox_2, &Page::Click_BuyOpenBox_3};
  eng::Ref<eng::Label>* greenCounts[3] = {&page.ChestBox_1_Count, &page.ChestBox_2_Count, &page.ChestBox_3_Count};
  eng::Ref<eng::Label>* greenCash[3] = {&page.ChestBox_1_Cash, &page.ChestBox_2_Cash, &page.ChestBox_3_Cash};
  for (int k = 0; k < 3; ++k) {
    const size_t i = static_cast<size_t>(k);
    const std::string n = std::to_string(k + 1);
    GameObject* box = pageButton("GreenChestBox_" + n, tab, sa::LocalText("Shop_Text_GreenChest"), ref, greenClicks[k]);
    page.GreenChestBoxs[i] = box;
    *greenCounts[k] = Text("ChestBox_" + n + "_Count", box);
    *greenCash[k] = Text("ChestBox_" + n + "_Cash", box);
    page.ChestBox_BuyCounts[i] = Text("ChestBox_BuyCount_" + n, box);
    // The sold-out look is a sibling of the offer box, not its child, so it can be shown while the
    // box is hidden. It has no click handler and carries its own count label, which has the same
    // object name as the one in the box but a different parent.
    GameObject* soldOut = Obj("GreenChestBox_" + n + "_NeedCount", tab, false);
    Text("Text", soldOut, sa::LocalText("Shop_Text_SoldOut"));
    page.GreenChestBoxs_NeedCount[i] = soldOut;
    page.ChestBox_BuyCounts_NeedCount[i] = Text("ChestBox_BuyCount_" + n, soldOut);
  }
  struct Plain {
    const char* name;
    const char* key;
    void (Page::*click)();
    // A pointer to the page's field, so that the loop below can store each new label in the right
    // member. The cash labels number on from the three green offers: the first row here is 4 and
    // the last is 9.
    eng::Ref<eng::Label> Page::*cash;
    const char* label;
  };
  const Plain plain[] = {
      {"ChestBox_Advanced", "Shop_Text_AdvancedChest", &Page::Click_BuyOpenBox_Advanced, &Page::ChestBox_4_Cash,
       "ChestBox_4_Cash"},
      {"ChestBox_Premium", "Shop_Text_PremiumChest", &Page::Click_BuyOpenBox_Premium, &Page::ChestBox_5_Cash,
       "ChestBox_5_Cash"},
      {"ChestBox_Legendary", "Shop_Text_LegendaryChest", &Page::Click_BuyOpenBox_Legendary, &Page::ChestBox_6_Cash,
       "ChestBox_6_Cash"},
      {"ChestBox_Character_Advanced", "Shop_Text_CharacterAdvancedChest", &Page::Click_BuyOpenBox_Character_Advanced,
       &Page::ChestBox_7_Cash, "ChestBox_7_Cash"},
      {"ChestBox_Character_Premium", "Shop_Text_CharacterPremiumChest", &Page::Click_BuyOpenBox_Character_Premium,
       &Page::ChestBox_8_Cash, "ChestBox_8_Cash"},
      {"ChestBox_Character_Legendary", "Shop_Text_CharacterLegendaryChest", &Page::Click_BuyOpenBox_Character_Legendary,
       &Page::ChestBox_9_Cash, "ChestBox_9_Cash"},
  };
  for (const Plain& p : plain) {
    GameObject* b = pageButton(p.name, tab, sa::LocalText(p.key), ref, p.click);
    page.*p.cash = Text(p.label, b);
  }
  GameObject* name =
      pageButton("Button_ChangeNickName", tab, sa::LocalText("Shop_Text_ChangeName"), ref, &Page::Click_ChangeNickName);
  page.Text_ChangeNickName = Text("Text_ChangeNickName", name);
  GameObject* stats =
      pageButton("Button_InitStats", tab, sa::LocalText("Shop_Text_ResetStatus"), ref, &Page::Click_InitStats);
  page.Text_ResetStatusCount = Text("Text_ResetStatusCount", stats);
}

// Builds the skin list and, beside it, the two spinner offers. Item_Shop_Skin's template must be
// registered by then, because the list loads its cell prefab here.
void buildSpinner(Page& page, GameObject* tab) {
  GameObject* skinObj = Obj("Main_Shop_Skin", tab);
  GameObject* list = Obj("ScrollView", skinObj);
  auto* scroll = list->AddComponent<eng::ScrollList>();
  // All five rows of 267 in view.
  scroll->setViewportSize(1335);
  auto* skins = skinObj->AddComponent<Main_Shop_Skin>();
  skins->ScrollView = scroll;
  skins->cellViewPrefab = eng::Resources::Load(Item_Shop_Skin::kTemplate);
  // The creation step ran before the list was known: hide it now, as the skin shop does.
  list->SetActive(false);
  page.main_Shop_Skin = skins;

  GameObject* offersObj = Obj("Main_Shop_Panel_Spinner", tab);
  // The page keeps no field for this component; the Ref copied into the two click handlers is how
  // the buttons reach it.
  eng::Ref<Main_Shop_Panel_Spinner> offers(offersObj->AddComponent<Main_Shop_Panel_Spinner>());
  GameObject* b165 = Btn("Button_Spinner_165", offersObj, sa::LocalText("Skin_82065_Name"), [offers] {
    if (offers) offers->Click_Spinner_165();
  });
  GameObject* b166 = Btn("Button_Spinner_166", offersObj, sa::LocalText("Skin_82066_Name"), [offers] {
    if (offers) offers->Click_Spinner_166();
  });
  // The price label stays blank when the balance array is absent, too short or holds no whole
  // number at that place. Indexes count from zero, so both offers are priced only if
  // "Shop_Spinner" has at least 66 elements.
  auto price = [](size_t i) {
    auto v = sa::BalanceElementInt("Shop_Spinner", i);
    return v ? sa::Grouped(static_cast<double>(*v)) : std::string();
  };
  Text("Text_Cash", b165, price(64));
  Text("Text_Cash", b166, price(65));
}

// Builds six ticket rows, each with an offer view and an owned view, and stores their parts in the
// ticket component's rows.
void buildEtc(Page& page, GameObject* tab) {
  GameObject* obj = Obj("Main_Shop_Ticket", tab);
  auto* tickets = obj->AddComponent<Main_Shop_Ticket>();
  eng::Ref<Main_Shop_Ticket> ref(tickets);
  struct RowInfo {
    const char* name;
    const char* durationName;
    const char* daysName;
    const char* priceName;
    void (Main_Shop_Ticket::*click)();
  };
  // The position in this table is the index into tickets->rows, so reordering entries here changes
  // which Row record each ticket's objects land in. A null click marks a row without a product.
  const RowInfo rows[6] = {
      {"AdEarningGold_x2", "AdEarningGoldx2_Day_View", "AdEarningGoldx2_Day", "Cash_AdEarningGoldx2",
       &Main_Shop_Ticket::Click_AdEarningGold_x2},
      {"AdEarningGold_x3", "AdEarningGoldx3_Day_View", "AdEarningGoldx3_Day", "Cash_AdEarningGoldx3", nullptr},
      {"RemoveVideo", "RemoveVideo_Day_View", "RemoveVideo_Day", "Cash_RemoveVideo", nullptr},
      {"Cash_Day7", "Cash_Day7_Day_View", "Cash_Day7_Day", "Cash_Cash_Day7", &Main_Shop_Ticket::Click_Cash_Day7},
      {"Cash_Day30", "Cash_Day30_Day_View", "Cash_Day30_Day", "Cash_Cash_Day30", &Main_Shop_Ticket::Click_Cash_Day30},
      {"RemoveInterstitialAds", "RemoveInterstitialAds_Day_View", "RemoveInterstitialAds_Day",
       "Cash_RemoveInterstitialAds", &Main_Shop_Ticket::Click_RemoveInterstitialAds},
  };
  for (size_t i = 0; i < 6; ++i) {
    const RowInfo& r = rows[i];
    Main_Shop_Ticket::Row& row = tickets->rows[i];
    // The rows without a product are laid out but never drawn or sold.
    const bool sold = r.click != nullptr;
    GameObject* offer = Obj(r.name, obj, sold);
    row.offer = offer;
    Text("Text", offer, sa::LocalText(std::string("Shop_Text_Ticket_") + r.name));
    row.duration = boundLabel(r.durationName, offer, "Shop_Text_Days");
    if (sold) {
      // The member pointer is copied out because the handler outlives the local table: capturing r
      // by reference would leave it dangling once this function returns.
      auto click = r.click;
      GameObject* buy = Btn("Button_Buy", offer, "", [ref, click] {
        if (ref) (ref.get()->*click)();
      });
      row.price = Text(r.priceName, buy);
    } else {
      // Without a buy button the price label hangs straight on the offer, so row.price is set for
      // all six rows and code that walks them meets no empty label.
      row.price = Text(r.priceName, offer);
    }
    // The owned view is a sibling of the offer view, so either can be shown without the other; it
    // starts hidden.
    GameObject* owned = Obj(std::string(r.name) + "_Buy", obj, false);
    row.owned = owned;
    Text("Text", owned, sa::LocalText(std::string("Shop_Text_Ticket_") + r.name));
    row.daysLeft = boundLabel(r.daysName, owned, "Shop_Text_DaysLeft");
  }
  Btn("Button_Help", obj, "?", [ref] {
    if (ref) ref->Click_Shop_Etc_Help();
  });
  page.main_Shop_Ticket = tickets;
}

// Builds the six jewel pack buttons. The index k, 0 to 5, ties together the button name, the
// caption key, the price slot and the pack passed to Click_Buy_Jewel, so these must stay aligned.
void buildCrystal(Page& page, GameObject* tab) {
  GameObject* obj = Obj("Main_Shop_BuyJewel", tab);
  auto* packs = obj->AddComponent<Main_Shop_BuyJewel>();
  eng::Ref<Main_Shop_BuyJewel> ref(packs);
  for (int k = 0; k < 6; ++k) {
    GameObject* b = Btn("Button_Buy_Jewel_" + std::to_string(k), obj,
                        sa::LocalText("Shop_Text_JewelPack_" + std::to_string(k)), [ref, k] {
                          if (ref) ref->Click_Buy_Jewel(k);
                        });
    packs->Cash_Price[static_cast<size_t>(k)] = Text("Cash_Price_" + std::to_string(k), b);
  }
  Btn("Button_CashInfo", obj, sa::LocalText("Shop_Text_CashInfo"), [ref] {
    if (ref) ref->Click_ShowCashInfo();
  });
  page.main_Shop_BuyJewel = packs;
}

}  // namespace

// Must run once the bar exists: without a bar or canvas it returns with only the templates
// registered, and no page or hook is made. Registration comes first because the tab builders load
// from those templates.
void BuildShopPage(Main& main, GameObject* canvas) {
  Main_ShopConnect::RegisterTemplate();
  RegisterShopPopupTemplates();
  Item_Shop_Skin::RegisterTemplate();
  Main_SpinnerBuy::RegisterTemplate();
  Main_Bottom_Panel* bar = main.main_Bottom_Panel.get();
  if (!bar || !canvas) return;
  // The plain page makes way for this one.
  if (bar->main_Shop_Panel) GameObject::Destroy(bar->main_Shop_Panel->gameObject());

  // The page object is created inactive, so nothing shows while its parts are added. The component
  // is added before any child because the tab builders and click handlers need a reference to it.
  GameObject* pageObj = Obj("Main_Shop_Panel", canvas, false);
  auto* page = pageObj->AddComponent<Main_Shop_Panel>();
  eng::Ref<Page> ref(page);
  page->Menu_Text_Cash = Text("Menu_Text_Cash", pageObj);
  page->Menu_Text_Gold = Text("Menu_Text_Gold", pageObj);

  struct TabInfo {
    const char* button;
    const char* key;
    void (Page::*click)();
    eng::Ref<GameObject> Page::*on;
    eng::Ref<GameObject> Page::*off;
    const char* onName;
    const char* offName;
  };
  const TabInfo tabs[] = {
      {"Button_Shop_Normal", "Shop_Tab_Normal", &Page::Click_Shop_Normal, &Page::Shop_Normal_on, &Page::Shop_Normal_off,
       "Shop_Normal_on", "Shop_Normal_off"},
      {"Button_Shop_Spinner", "Shop_Tab_Skin", &Page::Click_Shop_Spinner, &Page::Spinner_on, &Page::Spinner_off,
       "Spinner_on", "Spinner_off"},
      {"Button_Shop_Etc", "Shop_Tab_Ticket", &Page::Click_Shop_Etc, &Page::Etc_on, &Page::Etc_off, "Etc_on", "Etc_off"},
      {"Button_Shop_Crystal", "Shop_Tab_Jewel", &Page::Click_Shop_Crystal, &Page::Crystal_on, &Page::Crystal_off,
       "Crystal_on", "Crystal_off"},
  };
  GameObject* tabBar = Obj("Tabs", pageObj);
  for (const TabInfo& t : tabs) {
    GameObject* b = pageButton(t.button, tabBar, sa::LocalText(t.key), ref, t.click);
    // Each button starts with its off mark showing, Normal included, although the Normal root
    // below is the one left active; these marks are only a starting state.
    page->*t.on = Obj(t.onName, b, false);
    page->*t.off = Obj(t.offName, b);
  }

  GameObject* normal = Obj("Shop_Normal", pageObj);
  page->Shop_Normal = normal;
  buildNormal(*page, normal);
  // The other three roots start inactive, so exactly one tab is active inside the new page.
  GameObject* spinner = Obj("Shop_Spinner", pageObj, false);
  page->Shop_Spinner = spinner;
  buildSpinner(*page, spinner);
  GameObject* etc = Obj("Shop_Etc", pageObj, false);
  page->Shop_Etc = etc;
  buildEtc(*page, etc);
  GameObject* crystal = Obj("Shop_Crystal", pageObj, false);
  page->Shop_Crystal = crystal;
  buildCrystal(*page, crystal);
  Obj("MainShopPanel3D", pageObj)->AddComponent<MainShopPanel3D>();

  // The bar's shop button carries the open-page marks.
  GameObject* barButton = nullptr;
  // The marks are children of the bar's button, not of the page, so they do not vanish when the
  // page goes inactive. If the bar has no "BottomButton_1", the three fields stay empty.
  if (eng::Transform* t = bar->gameObject()->transform().Find("BottomButton_1")) barButton = t->gameObject();
  if (barButton) {
    page->Select = Obj("Select", barButton, false);
    page->NoneSelect = Obj("NoneSelect", barButton);
    page->Accent = Obj("Accent", barButton, false);
  }
  // The bar takes the new page only after its tree is complete; until here its field still refers
  // to the page destroyed above.
  bar->main_Shop_Panel = page;

  // The hooks capture nothing and ask Page::Current() on each call, so they follow whichever page
  // is running and do nothing when there is none.
  ShopLinks& links = Seam<ShopLinks>();
  links.clickShopNormal = [] {
    if (Page* p = Page::Current()) p->Click_Shop_Normal();
  };
  links.clickShopSpinner = [] {
    if (Page* p = Page::Current()) p->Click_Shop_Spinner();
  };
  links.clickShopCrystal = [] {
    if (Page* p = Page::Current()) p->Click_Shop_Crystal();
  };
  links.openTab = []() -> std::string {
    Page* p = Page::Current();
    // The open check has to come first because activeSelf reads only a tab's own flag. On a page
    // just built, Shop_Normal is active while the page object is not, and without this check
    // "Normal" would be reported for a closed shop.
    if (!p || !p->IsOpen()) return "";
    const std::pair<const eng::Ref<GameObject>*, const char*> roots[] = {{&p->Shop_Normal, "Normal"},
                                                                         {&p->Shop_Spinner, "Spinner"},
                                                                         {&p->Shop_Etc, "Etc"},
                                                                         {&p->Shop_Crystal, "Crystal"}};
    // The table holds pointers to the page's fields, and the first active root in table order
    // gives the name; an empty field is skipped.
    for (const auto& [tab, name] : roots)
      if (*tab && (*tab)->activeSelf()) return name;
    return "";
  };
  links.setGoods = [] {
    if (Page* p = Page::Current()) p->SetGoods();
  };
}
