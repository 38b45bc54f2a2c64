/*
 * Fills the skin list and answers its buttons. SetShopItem rebuilds the row records and reloads
 * the list; the delegate, which finds them through the current shop panel, then gives each cell
 * three skin ids. Each entry picks its look from the stored spinners, the player's level and the
 * balance arrays for opening level, price type and price, all indexed by the skin id minus 80000.
 * A click turns the id into an item record for the information or purchase popup.
 */
#include "game/shop/ShopSkins.h"

#include <string>

#include "game/app/LocalDataManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/equipment/info/EquipLayout.h"
#include "game/equipment/info/InformationPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "game/shop/Main_Shop_Panel.h"
#include "game/shop/ShopAccess.h"
#include "game/shop/SpinnerBuy.h"

namespace sa = shop_access;
using namespace equiplayout;
using PopUpType = UIPopUpManager::PopUpType;

namespace {

// The five rows: 80011 stands in the first row, 80012 to 80014 fill the last.
constexpr int kRows[5][3] = {
    {80000, 80011, 80001}, {80002, 80003, 80004}, {80005, 80006, 80007}, {80008, 80009, 80010}, {80012, 80013, 80014}};

eng::Sprite skinIcon(int id) { return ItemSprite("SpinnerImage/", "Icon_Skin_" + std::to_string(id)); }

// The signs of a price type: "0" jewels, "1" gold; any other type shows neither, so nothing can
// be bought at an unknown currency.
void signs(const std::string& type, const eng::Ref<eng::GameObject>& cash, const eng::Ref<eng::GameObject>& gold) {
  SetOn(cash, type == "0");
  SetOn(gold, type == "1");
}

// A missing or short array reads as an empty string; as a price type that lights neither currency
// sign.
std::string at(const std::optional<std::vector<std::string>>& a, size_t i) {
  return a && i < a->size() ? (*a)[i] : std::string();
}

}  // namespace

ItemRecord SkinRecord(int skinId) {
  const std::string id = "Spinner_" + std::to_string(skinId);
  auto row = sa::BalanceArray(id);
  // A missing or short row is reported but still yields a record. With four elements, for
  // instance, the image is filled and the name key stays empty.
  if (!row || row->size() < 5) sa::ReportOnce("skin " + id + " has no balance row");
  ItemRecord r;
  r.Datas = {id, "0", "1", "1", at(row, 4), at(row, 3)};
  return r;
}

// The cases are tested in order: empty entry, owned, no opening level on record, locked, buyable.
// Cells are recycled, so each path sets all three looks; one left out would keep what the previous
// row showed.
void Item_Shop_Skin_ChildItem::CheckView(int id) {
  if (id == -1) {
    SetOn(Item_Mine, false);
    SetOn(Item_MightBuy, false);
    SetOn(Item_LowLevel, false);
    return;
  }
  const std::string spinnerId = "Spinner_" + std::to_string(id);
  // Ownership comes before the level test, so an owned skin shows as owned even below its opening
  // level. Only the id is compared: grade and copies do not matter.
  for (const ItemRecord& r : ReadList(ItemKind::Spinner))
    if (Field(r, 0) == spinnerId) {
      if (Item_Mine_Icon) Item_Mine_Icon->setSprite(skinIcon(id));
      SetOn(Item_Mine, true);
      SetOn(Item_MightBuy, false);
      SetOn(Item_LowLevel, false);
      return;
    }
  auto openLv = sa::BalanceArray("SkinOpenLv");
  auto buyType = sa::BalanceArray("SkinBuyType");
  auto buyPrice = sa::BalanceArray("SkinBuyPrice");
  // Skin 80011 reads element 11. An id below 80000 wraps to a huge index here, which is why the id
  // itself is tested before the index is used.
  const size_t i = static_cast<size_t>(id - 80000);
  if (!openLv || id < 80000 || i >= openLv->size()) {
    SetOn(Item_Mine, false);
    SetOn(Item_MightBuy, false);
    SetOn(Item_LowLevel, false);
    return;
  }
  const int open = sa::ParseInt((*openLv)[i]).value_or(0);
  const int level = sa::Local() ? sa::Local()->GetLevel() : 0;
  SetOn(Item_Mine, false);
  const std::string type = at(buyType, i);
  const std::string cost = sa::Grouped(at(buyPrice, i));
  // The level is compared one higher than GetLevel returns. With an opening level of 5, a returned
  // 3 gives 4 < 5 and stays locked, while 4 gives 5 < 5 and is buyable.
  if (level + 1 < open) {
    SetOn(Item_MightBuy, false);
    SetOn(Item_LowLevel, true);
    signs(type, Item_LowLevel_Cash, Item_LowLevel_Gold);
    if (Item_LowLevel_Cost) Item_LowLevel_Cost->setText(cost);
    if (Item_LowLevel_Icon) Item_LowLevel_Icon->setSprite(skinIcon(id));
    if (Item_LowLevel_SkinOpenLv) {
      std::string text = sa::LocalText("Text_SkinOpenLv");
      // Only the first placeholder is replaced; a text without one is shown unchanged.
      if (size_t at0 = text.find("{0}"); at0 != std::string::npos) text.replace(at0, 3, std::to_string(open));
      Item_LowLevel_SkinOpenLv->setText(text);
    }
    return;
  }
  SetOn(Item_MightBuy, true);
  SetOn(Item_LowLevel, false);
  signs(type, Item_MightBuy_Cash, Item_MightBuy_Gold);
  if (Item_MightBuy_Cost) Item_MightBuy_Cost->setText(cost);
  if (Item_MightBuy_Icon) Item_MightBuy_Icon->setSprite(skinIcon(id));
}

// Also the refresh path of the cell: the ids stay, while ownership, level and prices are read
// again.
void Item_Shop_Skin::SetItem() {
  const int ids[3] = {SkinID_0, SkinID_1, SkinID_2};
  for (size_t k = 0; k < 3; ++k)
    if (ItemGOs[k]) ItemGOs[k]->CheckView(ids[k]);
}

void Item_Shop_Skin::Click_Item_Info(int k) {
  const int ids[3] = {SkinID_0, SkinID_1, SkinID_2};
  // Entries with a negative id are empty and have nothing to show or sell.
  if (k < 0 || k > 2 || ids[k] < 0) return;
  UIPopUpManager* popups = sa::Popups();
  if (!popups) return;
  popups->Show(PopUpType::Main_SpinnerInformation);
  // The popup is shown first and then fetched from the manager to receive its record.
  if (auto* info = dynamic_cast<Main_SpinnerInformation*>(popups->Cached(PopUpType::Main_SpinnerInformation)))
    info->SetDatas(SkinRecord(ids[k]));
}

void Item_Shop_Skin::Click_Item_Buy(int k) {
  const int ids[3] = {SkinID_0, SkinID_1, SkinID_2};
  if (k < 0 || k > 2 || ids[k] < 0) return;
  UIPopUpManager* popups = sa::Popups();
  if (!popups) return;
  auto* buy = dynamic_cast<Main_SpinnerBuy*>(popups->Show(PopUpType::Main_SpinnerBuy));
  if (!buy) return;
  buy->SetDatas(SkinRecord(ids[k]));
  // SetDatas does not touch the price. Without this call the popup would show and charge whatever
  // its price fields held before.
  buy->SetCost(ids[k]);
}

void Item_Shop_Skin::RegisterTemplate() {
  if (eng::Resources::Exists(kTemplate)) return;
  eng::Resources::Register(kTemplate, [](eng::GameObject* parent) {
    eng::GameObject* g = Obj(kTemplate, parent);
    auto* cell = g->AddComponent<Item_Shop_Skin>();
    eng::Ref<Item_Shop_Skin> self(cell);
    for (int k = 0; k < 3; ++k) {
      eng::GameObject* e = Obj("Item_" + std::to_string(k), g);
      auto* child = e->AddComponent<Item_Shop_Skin_ChildItem>();
      cell->ItemGOs[static_cast<size_t>(k)] = child;
      // The handlers keep the cell and the position, not a skin id. The id is read at click time,
      // so a recycled cell acts on the row it shows now.
      auto info = [self, k] {
        if (self) self->Click_Item_Info(k);
      };
      auto buy = [self, k] {
        if (self) self->Click_Item_Buy(k);
      };
      // All three looks are built switched off; CheckView turns on the one that applies.
      eng::GameObject* mine = Obj("Item_Mine", e, false);
      child->Item_Mine = mine;
      child->Item_Mine_Icon = Img("Icon", mine);
      Text("Text", mine, sa::LocalText("Shop_Text_Owned"));
      Btn("Button_Info", mine, sa::LocalText("Shop_Text_Info"), info);

      eng::GameObject* mightBuy = Obj("Item_MightBuy", e, false);
      child->Item_MightBuy = mightBuy;
      child->Item_MightBuy_Icon = Img("Icon", mightBuy);
      child->Item_MightBuy_Cash = Obj("Image_Cash", mightBuy, false);
      child->Item_MightBuy_Gold = Obj("Image_Gold", mightBuy, false);
      Btn("Button_Info", mightBuy, sa::LocalText("Shop_Text_Info"), info);
      eng::GameObject* b = Btn("Button_Buy", mightBuy, "", buy);
      child->Item_MightBuy_Cost = Text("Text_Cost", b);

      eng::GameObject* low = Obj("Item_LowLevel", e, false);
      child->Item_LowLevel = low;
      child->Item_LowLevel_Icon = Img("Icon", low);
      child->Item_LowLevel_SkinOpenLv = Text("Text_SkinOpenLv", low);
      child->Item_LowLevel_Cost = Text("Text_Cost", low);
      child->Item_LowLevel_Cash = Obj("Image_Cash", low, false);
      child->Item_LowLevel_Gold = Obj("Image_Gold", low, false);
      Btn("Button_Info", low, sa::LocalText("Shop_Text_Info"), info);
    }
    return g;
  });
}

// ---- the list -------------------------------------------------------------------------------------

int Main_Shop_Skin::ScrollView_UpGrade_Delegate::GetNumberOfCells(eng::ScrollList&) {
  Main_Shop_Panel* shop = Main_Shop_Panel::Current();
  return shop && shop->main_Shop_Skin ? static_cast<int>(shop->main_Shop_Skin->scrollList.size()) : 0;
}

eng::ScrollCell* Main_Shop_Skin::ScrollView_UpGrade_Delegate::GetCellView(eng::ScrollList& list, int row, int) {
  Main_Shop_Panel* shop = Main_Shop_Panel::Current();
  Main_Shop_Skin* skins = shop ? shop->main_Shop_Skin.get() : nullptr;
  if (!skins || !skins->cellViewPrefab || row < 0 || static_cast<size_t>(row) >= skins->scrollList.size())
    return nullptr;
  eng::ScrollCell* cell = list.GetCellView(skins->cellViewPrefab);
  cell->gameObject()->setName("Cell " + std::to_string(row));
  if (auto* item = dynamic_cast<Item_Shop_Skin*>(cell)) {
    const ScrollItem_ShopSkin& r = skins->scrollList[static_cast<size_t>(row)];
    // The ids must be set before SetItem, which draws from them. Row 1, for example, gets 80002,
    // 80003 and 80004.
    item->SkinID_0 = r.SkinID_0;
    item->SkinID_1 = r.SkinID_1;
    item->SkinID_2 = r.SkinID_2;
    item->SetItem();
  }
  return cell;
}

void Main_Shop_Skin::Awake() {
  // The list stays off until SetShopItem has rows to give it.
  if (ScrollView) ScrollView->gameObject()->SetActive(false);
}

void Main_Shop_Skin::Start() {
  if (!scrollView_Delegate) scrollView_Delegate = std::make_unique<ScrollView_UpGrade_Delegate>();
  // The list gets a plain pointer while this component owns the delegate, so the delegate must not
  // be replaced while the list uses it.
  if (ScrollView) ScrollView->setDelegate(scrollView_Delegate.get());
}

void Main_Shop_Skin::Show() {
  sa::PlayClick();
  gameObject()->SetActive(true);
  SetShopItem();
}

void Main_Shop_Skin::Hide() {
  sa::PlayClick();
  gameObject()->SetActive(false);
  if (UserDatasManager* u = sa::UserDatas()) u->Update_UserUpgrade();
}

void Main_Shop_Skin::SetShopItem() {
  if (!ScrollView) return;
  // The list may be shown before this component has started.
  if (!scrollView_Delegate) Start();
  ScrollView->ForceInitialize();
  ScrollView->gameObject()->SetActive(true);
  // SetShopItem runs on each Show and again after a purchase or level-up; without the clear, the
  // five rows would become ten on the second call.
  scrollList.clear();
  for (const auto& r : kRows) AddSkin(r[0], r[1], r[2]);
  ScrollView->ReloadData();
}

void Main_Shop_Skin::AddSkin(int aSkin, int bSkin, int cSkin) { scrollList.push_back({aSkin, bSkin, cSkin}); }

// Lighter than SetShopItem: the rows are kept and the list is only asked to refresh its active
// cells.
void Main_Shop_Skin::SetBuyItem() {
  if (ScrollView) ScrollView->RefreshActiveCellViews();
}
void Main_Shop_Skin::SetSelectItem() {
  if (ScrollView) ScrollView->RefreshActiveCellViews();
}
