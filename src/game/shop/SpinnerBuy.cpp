/*
 * Sells a spinner for jewels or gold, stores it, and can raise its level. The opener first hands
 * over the record with SetDatas and then sets the price, through SetCost for a skin or directly in
 * Offer. The active currency image is more than decoration: Click_Buy reads it to decide which
 * balance to charge, and needJewel holds the price for both currencies. After payment the record
 * goes into the stored spinner list, and the shop's views are drawn again from there.
 */
#include "game/shop/SpinnerBuy.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/backend/UserDatasManager.h"
#include "game/equipment/info/EquipLayout.h"
#include "game/equipment/info/InformationPopups.h"
#include "game/equipment/info/ItemRules.h"
#include "game/equipment/info/PageAccess.h"
#include "game/menu/UIPopUpManager.h"
#include "game/shop/Main_Shop_Panel.h"
#include "game/shop/ShopAccess.h"
#include "game/shop/ShopSkins.h"

namespace sa = shop_access;
using namespace equiplayout;
using PopUpType = UIPopUpManager::PopUpType;

namespace {

void redrawShop() {
  Main_Shop_Panel* shop = Main_Shop_Panel::Current();
  if (shop) shop->SetGoods();
}

// The skin list is rebuilt from stored data, so a skin just bought changes to its owned look. Call
// it only after the list has been saved.
void redrawLists() {
  Main_Shop_Panel* shop = Main_Shop_Panel::Current();
  if (shop && shop->main_Shop_Skin) shop->main_Shop_Skin->SetShopItem();
  RefreshKindTab(ItemKind::Spinner);
}

// While this holds, neither a purchase nor a level-up spends anything. Without a shop page it is
// false.
bool greenAskWaiting() {
  Main_Shop_Panel* shop = Main_Shop_Panel::Current();
  return shop && shop->GreenAskWaiting();
}

void setText(const eng::Ref<eng::Label>& l, const std::string& t) {
  if (l) l->setText(t);
}

}  // namespace

// Record fields go by position: 0 id, 1 grade, 2 copies, 3 level, 4 name key, 5 image. The popup
// keeps its own copy, and that copy is what a purchase stores.
void Main_SpinnerBuy::SetDatas(const ItemRecord& item) {
  itemData = item;
  setText(Lv, "Lv " + Field(itemData, 3));
  SetOn(GradeImage, false);
  if (Grade_Back_Image) Grade_Back_Image->setSprite(ItemSprite("ChestBox/", "Grade_Back_0"));
  if (Icon) Icon->setSprite(ItemSprite("SpinnerImage/", Field(itemData, 5)));
  if (RockName) {
    const std::string& nameKey = Field(itemData, 4);
    auto name = LocalTextOf(nameKey + "_Name");
    if (!name) sa::ReportOnce("no name text for " + nameKey);
    // A missing text falls back to the bare key, so the popup still names the item.
    RockName->setText(name.value_or(nameKey));
  }
  auto stats = StatsOf(Field(itemData, 0));
  if (!stats) sa::ReportOnce("spinner " + Field(itemData, 0) + " has no balance row; no stat lines");
  const int level = FieldInt(itemData, 3).value_or(1);
  for (int i = 0; i < kStatLines; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (!Status_Normal_Texts[k]) continue;
    // A line shows when either its base or its growth per level is above zero, so a stat with base
    // 0 and growth 5 appears. Without a balance row all lines are hidden.
    const bool present = stats && (stats->status[i] > 0 || stats->perLevel[i] > 0);
    SetOn(Status_Normal_Texts[k], present);
    if (present)
      Status_Normal_Texts[k]->setText(
          ShownText(StatValue(stats->status[i], stats->perLevel[i], level), IsPercentStat(i)));
  }
}

void Main_SpinnerBuy::SetCost(int id) {
  // Skin 80012 reads element 12. An id below 80000 wraps to a huge index, and the id test below
  // stops it before use.
  const size_t i = static_cast<size_t>(id - 80000);
  auto prices = sa::BalanceArray("SkinBuyPrice");
  auto types = sa::BalanceArray("SkinBuyType");
  if (id < 80000 || !prices || i >= prices->size()) {
    sa::ReportOnce("skin " + std::to_string(id) + " has no price");
    // With both signs off, Click_Buy closes without charging, so an old price left in needJewel is
    // not used.
    SetOn(Image_Cash, false);
    SetOn(Image_Gold, false);
    return;
  }
  const std::string& p = (*prices)[i];
  const std::string shown = sa::Grouped(p);
  setText(Text_Cash, shown);
  setText(Text_NoCash, shown);
  needJewel = sa::ParseNumber(p).value_or(0);
  const std::string type = types && i < types->size() ? (*types)[i] : std::string();
  if (type != "0" && type != "1") {
    // A currency the shop does not know: neither sign, so nothing is sold.
    sa::ReportOnce("skin " + std::to_string(id) + " has an unknown price type \"" + type + "\"");
    SetOn(Image_Cash, false);
    SetOn(Image_Gold, false);
    return;
  }
  // Type "0" is measured against the jewels and "1" against the coins. Both labels already carry
  // the price; this only picks which one shows.
  const double have = type == "0" ? static_cast<double>(sa::Jewels()) : sa::Coins();
  const bool affordable = have >= needJewel;
  SetOn(Text_Cash, affordable);
  SetOn(Text_NoCash, !affordable);
  SetOn(Image_Cash, type == "0");
  SetOn(Image_Gold, type == "1");
}

void Main_SpinnerBuy::Hide() {
  sa::PlayClick();
  UIPopUp::Hide();
}

void Main_SpinnerBuy::Click_Buy() {
  const bool cash = Image_Cash && Image_Cash->activeSelf();
  const bool gold = Image_Gold && Image_Gold->activeSelf();
  UIPopUpManager* popups = sa::Popups();
  // Equal flags mean that no single currency is set, as after SetCost found no price or an unknown
  // type. The popup then closes with nothing charged.
  if (cash == gold || greenAskWaiting()) {
    Hide();
    return;
  }
  if (cash) {
    // Jewels are whole numbers, so a fraction in the price is dropped: 120.5 charges 120.
    const int price = static_cast<int>(std::trunc(needJewel));
    // The balance is read again at the click, since it may have changed after the price was drawn.
    // Too few jewels lead to the connect popup instead of a sale.
    if (sa::Jewels() < price) {
      if (popups) popups->Show(PopUpType::Main_ShopConnect_Jewel);
      Hide();
      return;
    }
    sa::SetJewels(sa::Jewels() - price);
  } else {
    if (sa::Coins() < needJewel) {
      if (popups) popups->Show(PopUpType::Main_ShopConnect);
      Hide();
      return;
    }
    sa::SetCoins(sa::Coins() - needJewel);
  }
  redrawShop();

  ItemList list = ReadList(ItemKind::Spinner);
  bool merged = false;
  const auto grade = FieldInt(itemData, 1);
  for (ItemRecord& e : list) {
    // Copies merge only with an entry of the same id and grade. The same skin at another grade
    // gets its own entry, and so does a bought record whose grade is not a number.
    if (Field(e, 0) != Field(itemData, 0) || !grade || FieldInt(e, 1) != grade) continue;
    const double copies = sa::ParseNumber(Field(e, 2)).value_or(0);
    // A short stored record is widened so that the copies field exists before it is written.
    e.Datas.resize(std::max<size_t>(e.Datas.size(), 3));
    // An entry with 2 copies and a purchase of 1 becomes 3. An unreadable stored count starts from
    // 0, an unreadable bought count adds 1.
    e.Datas[2] = std::to_string(static_cast<int>(copies + FieldInt(itemData, 2).value_or(1)));
    merged = true;
    break;
  }
  if (!merged) list.push_back(itemData);
  SortStored(list);
  if (UserDatasManager* u = sa::UserDatas())
    u->Update_ResultChest(std::nullopt, WriteList(list), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  // Must follow the save above: the entries read ownership from the stored list and would
  // otherwise still show the skin as buyable.
  redrawLists();
  Hide();
}

// The shared rule throws on a record it cannot use. Here that becomes state 0, which SetButtons
// draws as not available and Click_LvUp ignores.
int Main_SpinnerBuy::IsBuyOK(const ItemRecord& r) const {
  try {
    return ::IsBuyOK(ItemKind::Spinner, r);
  } catch (const ItemRecordError& e) {
    sa::ReportOnce(e.what());
    return 0;
  }
}

double Main_SpinnerBuy::NeedGoldLvUp(const ItemRecord& r) const {
  try {
    return ::NeedGoldLvUp(ItemKind::Spinner, r);
  } catch (const ItemRecordError&) {
    return 0;
  }
}

int Main_SpinnerBuy::NeedCountLvUp(const ItemRecord& r) const {
  try {
    return ::NeedCountLvUp(ItemKind::Spinner, r);
  } catch (const ItemRecordError&) {
    return 0;
  }
}

int Main_SpinnerBuy::IsRankUp() const { return ::IsRankUp(ItemKind::Spinner, itemData); }

void Main_SpinnerBuy::SetButtons() {
  const std::string gold = sa::Grouped(NeedGoldLvUp(itemData));
  // All three labels get the cost and are hidden first, so each state turns on just its own; the
  // default state shows none.
  for (auto* t : {&Text_LvUp_Gold, &Text_LvUp_Gold_B, &Text_LvUp_NoGold}) {
    setText(*t, gold);
    SetOn(*t, false);
  }
  switch (IsBuyOK(itemData)) {
    case 0:
      SetOn(Text_LvUp_Gold_B, true);
      SetOn(Button_LvUp, false);
      SetOn(Button_LvUp_No, true);
      SetOn(Button_LvUp_Max, false);
      break;
    case 1:
      SetOn(Text_LvUp_NoGold, true);
      // The button stays on although gold is short, because Click_LvUp answers this state by
      // opening the connect popup.
      SetOn(Button_LvUp, true);
      SetOn(Button_LvUp_No, false);
      SetOn(Button_LvUp_Max, false);
      break;
    case 2:
      SetOn(Text_LvUp_Gold, true);
      SetOn(Button_LvUp, true);
      SetOn(Button_LvUp_No, false);
      SetOn(Button_LvUp_Max, false);
      break;
    default:
      SetOn(Button_LvUp, false);
      SetOn(Button_LvUp_No, false);
      SetOn(Button_LvUp_Max, true);
      break;
  }
}

void Main_SpinnerBuy::Click_LvUp() {
  sa::PlayClick();
  // This first check uses the popup's copy, which may be older than the stored list; it only
  // decides whether to go on.
  const int state = IsBuyOK(itemData);
  if (state == 1) {
    if (UIPopUpManager* popups = sa::Popups()) popups->Show(PopUpType::Main_ShopConnect);
    return;
  }
  if (state != 2 || greenAskWaiting()) return;
  ItemList list = ReadList(ItemKind::Spinner);
  ItemRecord* entry = FindEntry(list, Field(itemData, 0), Field(itemData, 1));
  // The stored entry decides, before anything is paid.
  if (!entry || IsBuyOK(*entry) != 2) return;
  // Both costs are taken before the entry changes, as the record they are worked out from is about
  // to be altered.
  const int need = NeedCountLvUp(*entry);
  const double gold = NeedGoldLvUp(*entry);
  const auto copies = FieldInt(*entry, 2);
  const auto level = FieldInt(*entry, 3);
  // The last way out before payment: a record whose copies or level cannot be read costs nothing.
  if (!copies || !level) return;
  sa::SetCoins(sa::Coins() - gold);
  // With 5 copies, a need of 3 and level 2, the entry ends with 2 copies at level 3.
  entry->Datas[2] = std::to_string(*copies - need);
  entry->Datas[3] = std::to_string(*level + 1);
  // Copied before the sort, which can move records and leave the pointer on a different entry.
  itemData = *entry;
  SortStored(list);
  if (UserDatasManager* u = sa::UserDatas()) u->Update_Spinner(WriteList(list));
  SetDatas(itemData);
  redrawLists();
}

void Main_SpinnerBuy::Click_RankUp() {
  sa::PlayClick();
  // Only state 3 opens the rank-up popup; any other leaves the click without effect beyond its
  // sound.
  if (IsRankUp() != 3) return;
  UIPopUpManager* popups = sa::Popups();
  if (!popups) return;
  popups->Show(PopUpType::Main_SpinnerRankUp);
  if (auto* face = dynamic_cast<RankUpPopupFace*>(popups->Cached(PopUpType::Main_SpinnerRankUp)))
    face->SetDatas(itemData);
}

void Main_SpinnerBuy::Click_RankNo() {
  // Switched off first so that a notice still on screen is enabled afresh; switching on an object
  // that is already on would change nothing.
  SetOn(RankUpInformation, false);
  SetOn(RankUpInformation, true);
}

void Main_SpinnerBuy::Show_RankFail() {
  SetOn(RankUpFail, false);
  SetOn(RankUpFail, true);
}

void Main_SpinnerBuy::RegisterTemplate() {
  if (eng::Resources::Exists(kTemplate)) return;
  eng::Resources::Register(kTemplate, [](eng::GameObject* parent) {
    eng::GameObject* g = Obj(kTemplate, parent, false);
    auto* p = g->AddComponent<Main_SpinnerBuy>();
    eng::Ref<Main_SpinnerBuy> self(p);
    p->RockName = Text("RockName", g);
    p->Lv = Text("Lv", g);
    p->GradeImage = Img("GradeImage", g);
    p->Grade_Back_Image = Img("Grade_Back_Image", g);
    p->Icon = Img("Icon", g);
    for (int i = 0; i < kStatLines; ++i)
      p->Status_Normal_Texts[static_cast<size_t>(i)] = Text("Status_Normal_" + std::to_string(i), g);
    eng::GameObject* buy = Btn("Button_Buy", g, "", [self] {
      if (self) self->Click_Buy();
    });
    // Both signs start off, so a popup that has not been given a price sells nothing.
    p->Image_Cash = Obj("Image_Cash", buy, false);
    p->Image_Gold = Obj("Image_Gold", buy, false);
    p->Text_Cash = Text("Text_Cash", buy);
    p->Text_NoCash = Text("Text_NoCash", buy);
    // The level-up and rank-up controls stay as laid out: hidden.
    p->Button_LvUp = Btn(
        "Button_LvUp", g, sa::LocalText("Common_Text_LevelUp"),
        [self] {
          if (self) self->Click_LvUp();
        },
        false);
    p->Button_LvUp_No = Obj("Button_LvUp_No", g, false);
    p->Button_LvUp_Max = Obj("Button_LvUp_Max", g, false);
    p->Text_LvUp_Gold = Text("Text_LvUp_Gold", p->Button_LvUp.get());
    p->Text_LvUp_Gold_B = Text("Text_LvUp_Gold_B", p->Button_LvUp_No.get());
    p->Text_LvUp_NoGold = Text("Text_LvUp_NoGold", p->Button_LvUp.get());
    p->RankUpInformation = Obj("RankUpInformation", g, false);
    p->RankUpFail = Obj("RankUpFail", g, false);
    Btn("Button_Close", g, sa::LocalText("Common_Text_Close"), [self] {
      if (self) self->Hide();
    });
    return g;
  });
}

// Opens the purchase popup for a spinner priced in the Shop_Spinner balance row. It fills the
// price fields itself because SetCost looks only in the skin price arrays.
void Main_Shop_Panel_Spinner::Offer(size_t priceIndex, const char* number, const char* image) {
  const int price = sa::BalanceElementInt("Shop_Spinner", priceIndex).value_or(0);
  // A missing, unreadable or non-positive price opens no popup, so nothing is offered for free.
  if (price <= 0) return;
  ItemRecord r;
  r.Datas = {std::string("Spinner_") + number, "2", "1", "1", std::string("Skin_") + number, image};
  UIPopUpManager* popups = sa::Popups();
  auto* buy = popups ? dynamic_cast<Main_SpinnerBuy*>(popups->Show(PopUpType::Main_SpinnerBuy)) : nullptr;
  if (!buy) return;
  buy->SetDatas(r);
  const std::string shown = sa::Grouped(static_cast<double>(price));
  setText(buy->Text_Cash, shown);
  setText(buy->Text_NoCash, shown);
  buy->needJewel = price;
  const bool affordable = sa::Jewels() >= price;
  SetOn(buy->Text_Cash, affordable);
  SetOn(buy->Text_NoCash, !affordable);
  // These offers cost jewels only. The gold sign must be cleared too: left on from a gold skin, it
  // would make both flags equal and Click_Buy would close without selling.
  SetOn(buy->Image_Cash, true);
  SetOn(buy->Image_Gold, false);
}
