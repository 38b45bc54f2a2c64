/*
 * Draws the rows of the upgrade page's inventory lists (spinners, parts, auras and materials) and
 * handles the taps on them. A cell keeps no record of its own: it holds a row index and looks its
 * data up again at each draw or tap, so a changed list shows at the next SetItem. A tap on an item
 * stores the selection, tells the tab, and then SetButtons turns on one button of the tapped slot;
 * that order matters because SetItem turns both buttons off. Info taps hand the slot's record to a
 * popup, and nothing here pays for a level-up.
 */
#include "game/equipment/info/InventoryCells.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/resources/Resources.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/ZarqErrorManager.h"
#include "game/equipment/info/EquipCommon.h"
#include "game/equipment/info/EquipLayout.h"
#include "game/equipment/info/InformationPopups.h"
#include "game/equipment/info/ItemRules.h"
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/equipment/upgrade/UpgradeTabs.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/ShopLinks.h"
#include "game/menu/UIPopUpManager.h"

using namespace equiplayout;
using namespace equipcommon;

namespace {

using P = UIPopUpManager::PopUpType;

// A record whose slot cannot be drawn: one report per record and run, with the steps reached.
void ReportBadRecord(const ItemRecord& r, const std::string& why, const std::vector<std::string>& marks) {
  // The key is the whole record as written out, so a record reports again once one of its fields
  // has changed, while redrawing the same row stays silent.
  static std::set<std::string> reported;
  if (!reported.insert(eng::json::write(r, eng::json::EnumStyle::Number)).second) return;
  ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::Item_Spinner, why, &marks);
}

// Gives null while there is no upgrade page, which callers must allow for. Auras map to the same
// tab as parts 1, so that tab's shopList is not the place to look up an aura row;
// ItemPartsCell::Row reads those through AuraRows instead.
InventoryTab* TabOf(ItemKind kind) {
  Main_UpGrade_Panel* page = UpGradePage();
  if (!page) return nullptr;
  switch (kind) {
    case ItemKind::Spinner: return page->main_Upgrade_Rock.get();
    case ItemKind::Aura:
    case ItemKind::Parts1: return page->main_Upgrade_Parts_A.get();
    case ItemKind::Parts2: return page->main_Upgrade_Parts_B.get();
    case ItemKind::Parts3: return page->main_Upgrade_Parts_C.get();
  }
  return nullptr;
}

// A null tab or an index outside the list gives an empty row instead of an error. Callers then
// find nothing in its Datas and draw or open nothing.
ScrollItem_Shop RowOf(InventoryTab* tab, int index) {
  if (!tab || index < 0 || index >= static_cast<int>(tab->shopList.size())) return {};
  return tab->shopList[static_cast<size_t>(index)];
}

// The popup is fetched by the same type number it was shown with. If the cache gives nothing, or a
// popup of another class, the cast yields null and no record is passed on.
void OpenInformation(ItemKind kind, const ItemRecord& r) {
  UIPopUpManager* popups = Popups();
  if (!popups) return;
  popups->Show(InformationPopUpType(kind));
  if (auto* popup = dynamic_cast<ItemInformationPopup*>(popups->Cached(static_cast<P>(InformationPopUpType(kind)))))
    popup->SetDatas(r);
}

// The shop page in place of the upgrade page (the bar's first tab).
void OpenShop() {
  // The bar switches pages first and the shop section is chosen second. Without a Main the switch
  // is skipped, but the shop link is still called.
  Main* main = Main::Instance();
  if (main && main->main_Bottom_Panel) main->main_Bottom_Panel->Click_BottomButton_1();
  Seam<ShopLinks>().ClickShopNormal();
}

// The slot objects shared by the spinner and parts cells.
void BuildSlot(InventorySlot& s, eng::GameObject* cell, int k, std::function<void()> tap, std::function<void()> info,
               std::function<void()> lvUp, bool spinner) {
  // The number k in the object's name is the slot's place in the row and the argument its tap
  // handlers are bound to. Spinner slots get RockNames and no Grade_Text, parts and aura slots the
  // reverse, so code that draws must test those two for null.
  eng::GameObject* item = Obj("Item_" + std::to_string(k), cell);
  Tappable(item, std::move(tap));
  s.Items = item;
  if (spinner) s.RockNames = Text("RockName", item);
  s.Icons = Img("Icon", item);
  s.Grade_Back_Images = Img("Grade_Back", item);
  s.GradeImages = Img("GradeImage", item);
  if (!spinner) s.Grade_Text = Text("Grade_Text", item);
  s.Lv = Text("Lv", item);
  s.LvMaxs = Text("LvMax", item, "MAX");
  s.ItemCounts = Text("ItemCount", item);
  s.sliders = Bar("slider", item);
  s.SliderImages = Img("SliderImage", s.sliders->gameObject());
  s.Selected = Obj("Selected", item, false);
  s.LvUpArrows = Obj("LvUpArrow", item, false);
  s.LvUps = Obj("LvUp", item, false);
  s.BT_Infos = Btn("BT_Info", item, "Info", std::move(info), false);
  s.BT_LvUps = Btn("BT_LvUp", item, "Level up", std::move(lvUp), false);
  // Both price labels are children of the level-up button and so appear only while it is on.
  // SetButtons writes the same price to both and shows one of them.
  s.Text_LvUp_Gold_No = Text("Text_LvUp_Gold_No", s.BT_LvUps.get());
  s.Text_LvUp_Gold_Yes = Text("Text_LvUp_Gold_Yes", s.BT_LvUps.get());
  // The spinner cell shows neither level nor copies: what it never draws stays hidden.
  if (spinner)
    for (eng::GameObject* g : {s.LvMaxs->gameObject(), s.sliders->gameObject(), s.Lv->gameObject(),
                               s.ItemCounts->gameObject(), s.GradeImages->gameObject()})
      g->SetActive(false);
}

// Ties a template name to a cell class: creating the template makes an object, adds the component
// and lets it build its own children. The component must be added before BuildLayout, which binds
// the tap handlers to it.
template <class T>
void RegisterCell(const char* name) {
  // A name that is already registered keeps its first template, so registering twice does no more
  // than registering once.
  if (eng::Resources::Exists(name)) return;
  // The lambda keeps the bare pointer, not a copy of the text, so name must outlive the
  // registration. The string literals passed at the end of this file do.
  eng::Resources::Register(name, [name](eng::GameObject* parent) {
    eng::GameObject* g = Obj(name, parent);
    g->AddComponent<T>()->BuildLayout(g);
    return g;
  });
}

}  // namespace

// ---- the parts and aura cells --------------------------------------------------------------------

InventoryTab* ItemPartsCell::HostTab() const { return TabOf(kind_); }

// Index 0 means different things here: for parts it is the header row of the tab's list, for auras
// it is already the first row of items, because AuraRows drops the header. The aura rows are
// rebuilt from the stored list at each call, so avoid calling this once per slot.
ScrollItem_Shop ItemPartsCell::Row() const {
  if (kind_ != ItemKind::Aura) return RowOf(HostTab(), index);
  std::vector<ScrollItem_Shop> rows = AuraRows();
  if (index < 0 || index >= static_cast<int>(rows.size())) return {};
  return rows[static_cast<size_t>(index)];
}

std::vector<ScrollItem_Shop> AuraRows() {
  auto text = EquipmentReads::Current().StoredList(ItemKind::Aura);
  auto items = ReadOwnedList(text, "Character_B");
  // The parts layout without its header row.
  std::vector<ScrollItem_Shop> rows = PartsRows(items);
  // Erasing from an empty vector is undefined, hence the test. Afterwards what was row 1 is row 0,
  // which is why SetItem skips its header case for auras.
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

// Draws one row in three cases: the header (parts only, index 0), the "None" choice in slot 0 of
// the row NoneRow() names, and ordinary items. Cells can be drawn again for another index, so each
// case also turns off what another may have left on.
void ItemPartsCell::SetItem() {
  SetOn(NoneItem, false);
  SetOn(NoneItem_Select, false);
  const bool aura = kind_ == ItemKind::Aura;
  if (!aura && index == 0) {
    for (InventorySlot& s : slots) SetOn(s.Items, false);
    SetOn(Item_Top, true);
    return;
  }
  SetOn(Item_Top, false);
  const ScrollItem_Shop row = Row();
  const LocalData_SelectdSpinner selected = GetSelected(kind_);
  for (int k = 0; k < itemCount; ++k) {
    InventorySlot& s = slots[k];
    // Each slot starts hidden and is turned on again only after its record has passed the guarded
    // step. An empty or failing slot therefore needs no clean-up before its continue.
    SetOn(s.Items, false);
    // This slot is settled before row.Datas is looked at, so it needs no record. The other slots
    // of the same row go on to be drawn as items.
    if (k == 0 && index == NoneRow()) {
      SetOn(s.LvUpArrows, false);
      SetOn(s.Selected, false);
      SetOn(NoneItem, true);
      if (!aura && s.Grade_Back_Images) s.Grade_Back_Images->setSprite(eng::Resources::LoadSprite(PartsPlate(kind_)));
      // "NoData" is the ID that Click_Spinner stores for the None choice. The mark was cleared at
      // the top of the method, so only the matching case has to turn it on.
      if (selected.ID == "NoData") SetOn(NoneItem_Select, true);
      continue;
    }
    if (!row.Datas[k]) continue;
    const ItemRecord& r = *row.Datas[k];
    // The guarded step: copies text and bar; a record that fails here is skipped.
    std::vector<std::string> marks;
    // Both results are declared outside the try because the drawing below uses them. No widget of
    // the slot is filled until both calls have succeeded, so a record that throws cannot leave a
    // half-drawn slot.
    CopiesView copies;
    int state = 0;
    try {
      copies = CopiesOf(kind_, r, &marks);
      state = IsBuyOK(kind_, r);
    } catch (const ItemRecordError& e) {
      ReportBadRecord(r, e.what(), marks);
      continue;
    }
    SetOn(s.LvUpArrows, false);
    SetOn(s.Selected, false);
    SetOn(s.Items, true);
    SetOn(s.ItemCounts, true);
    SetOn(s.Icons, true);
    SetOn(s.Grade_Back_Images, true);
    SetOn(s.Lv, true);
    SetOn(s.GradeImages, aura);
    // Records are read by field number: 0 is the ID, 1 the grade counted from 0, 3 the level and 5
    // the icon name.
    if (s.Lv) s.Lv->setText("Lv " + Field(r, 3));
    if (s.ItemCounts) s.ItemCounts->setText(copies.text);
    if (s.sliders) s.sliders->SetValueWithoutNotify(copies.ratio);
    // The level-up bar art needs a ratio of exactly 1.0; at 0.99 the plain bar stays.
    if (s.SliderImages)
      s.SliderImages->setSprite(
          eng::Resources::LoadSprite(copies.ratio == 1.0f ? sub_box_gauge_bar_LvUp : sub_box_gauge_bar));
    if (aura) {
      if (s.GradeImages) s.GradeImages->setSprite(ItemSprite("ChestBox/Grade_", Field(r, 1)));
      if (s.Grade_Back_Images) s.Grade_Back_Images->setSprite(ItemSprite("ChestBox/Grade_Back_", Field(r, 1)));
    } else {
      // The stored grade counts from 0 and the shown one from 1, so a stored 2 reads "3". Auras
      // show their grade as a picture instead, picked by the stored number.
      if (s.Grade_Text) s.Grade_Text->setText(std::to_string(FieldInt(r, 1).value_or(0) + 1));
      if (s.Grade_Back_Images) s.Grade_Back_Images->setSprite(eng::Resources::LoadSprite(PartsPlate(kind_)));
    }
    if (s.Icons) s.Icons->setSprite(ItemSprite(KindData(kind_).iconFolder, Field(r, 5)));
    // State 2 lights the arrow. State 3 puts the MAX label in place of the level, so this
    // overrides the Lv turned on above.
    SetOn(s.LvUpArrows, state == 2);
    SetOn(s.LvMaxs, state == 3);
    SetOn(s.Lv, state != 3);
    // An item is known by ID and grade together: with grade 1 of an ID selected, grade 2 of the
    // same ID stays unmarked. A grade that is not a number gives an empty optional, which equals
    // no int, so such a slot is never marked.
    if (selected.ID == Field(r, 0) && FieldInt(r, 1) == selected.grade) SetOn(s.Selected, true);
    // Each draw closes the buttons that an earlier tap opened. Code that wants them visible must
    // call SetButtons after the last SetItem.
    SetOn(s.BT_Infos, false);
    SetOn(s.BT_LvUps, false);
  }
}

// Stores the choice first, because SetItem reads the selected mark back through GetSelected; then
// informs the tab; and opens the slot's button last, so that a redraw in between cannot close it
// again. On the None row, slot 0 stores "NoData" and leaves both buttons off.
void ItemPartsCell::Click_Spinner(int k) {
  PlayClick();
  InventoryTab* tab = HostTab();
  if (k == 0 && index == NoneRow()) {
    SetSelected(kind_, LocalData_SelectdSpinner{"NoData", 0});
    if (tab) tab->SetSelectItem();
    SetOn(slots[0].LvUps, false);
    SetOn(slots[0].BT_Infos, false);
    SetOn(slots[0].BT_LvUps, false);
    SetOn(slots[0].Selected, true);
    return;
  }
  const ScrollItem_Shop row = Row();
  if (k < 0 || k >= itemCount || !row.Datas[k]) return;
  const ItemRecord& r = *row.Datas[k];
  SetSelected(kind_, LocalData_SelectdSpinner{Field(r, 0), FieldInt(r, 1).value_or(0)});
  if (tab) tab->SetSelectItem();
  SetButtons(k);
}

void ItemPartsCell::SetButtons(int num) {
  const ScrollItem_Shop row = Row();
  if (num < 0 || num >= itemCount || !row.Datas[num]) return;
  const ItemRecord& r = *row.Datas[num];
  int state;
  double gold;
  // Both rules can throw on a malformed record. They run before any widget is touched, so the
  // early return leaves the slot as it was.
  try {
    state = IsBuyOK(kind_, r);
    gold = NeedGoldLvUp(kind_, r);
  } catch (const ItemRecordError&) {
    return;  // a slot that could not be drawn has no buttons
  }
  InventorySlot& s = slots[num];
  const std::string price = CommaNumber(gold);
  if (s.Text_LvUp_Gold_No) s.Text_LvUp_Gold_No->setText(price);
  if (s.Text_LvUp_Gold_Yes) s.Text_LvUp_Gold_Yes->setText(price);
  // The arrow gives way to the button on a tapped slot; the next SetItem brings it back if the
  // state is still 2.
  SetOn(s.LvUpArrows, false);
  // States 1 and 2 show the level-up button and differ only in which price label is on: _No for 1,
  // _Yes for 2. States 0 and 3 show the info button, and the labels do not matter there because
  // their parent button is hidden.
  switch (state) {
    case 0:
      SetOn(s.BT_Infos, true);
      SetOn(s.BT_LvUps, false);
      break;
    case 1:
      SetOn(s.BT_Infos, false);
      SetOn(s.BT_LvUps, true);
      SetOn(s.Text_LvUp_Gold_No, true);
      SetOn(s.Text_LvUp_Gold_Yes, false);
      break;
    case 2:
      SetOn(s.BT_Infos, false);
      SetOn(s.BT_LvUps, true);
      SetOn(s.Text_LvUp_Gold_No, false);
      SetOn(s.Text_LvUp_Gold_Yes, true);
      break;
    case 3:
      SetOn(s.BT_Infos, true);
      SetOn(s.BT_LvUps, false);
      SetOn(s.Text_LvUp_Gold_No, false);
      SetOn(s.Text_LvUp_Gold_Yes, true);
      break;
    default: break;
  }
}

// Both the info and the level-up button of a slot lead here, so the cell's level-up button only
// opens the popup. The level-up itself happens there, in Click_LvUp.
void ItemPartsCell::Click_Spinner_Info(int k) {
  PlayClick();
  const ScrollItem_Shop row = Row();
  if (k < 0 || k >= itemCount || !row.Datas[k]) return;
  OpenInformation(kind_, *row.Datas[k]);
}

// Auras have no sell popup, and BuildLayout gives their cell no header to hold the button. The
// last branch of the choice takes parts 3.
void ItemPartsCell::Click_SellButton() {
  if (kind_ == ItemKind::Aura) return;
  UIPopUpManager* popups = Popups();
  if (!popups) return;
  const P type = kind_ == ItemKind::Parts1   ? P::Main_Sell_Select_Parts1
                 : kind_ == ItemKind::Parts2 ? P::Main_Sell_Select_Parts2
                                             : P::Main_Sell_Select_Parts3;
  popups->Show(type);
}

void ItemPartsCell::Click_FreeGold() {
  if (kind_ != ItemKind::Aura) OpenShop();
}

void ItemPartsCell::BuildLayout(eng::GameObject* root) {
  eng::Ref<ItemPartsCell> self(this);
  // Turns a method and a slot number into a callback without arguments:
  // slotCall(&ItemPartsCell::Click_Spinner, 2) gives one that runs Click_Spinner(2). The callback
  // holds a Ref and tests it at each tap instead of relying on a bare this.
  auto slotCall = [self](void (ItemPartsCell::*fn)(int), int k) {
    return [self, fn, k] {
      if (self) (self.get()->*fn)(k);
    };
  };
  const bool aura = kind_ == ItemKind::Aura;
  if (!aura) {
    Item_Top = Obj("Item_Top", root, false);
    Text("Text", Item_Top.get(), KindData(kind_).categoryName);
    Btn("Button_Sell", Item_Top.get(), "Sell", [self] {
      if (self) self->Click_SellButton();
    });
    Btn("Button_FreeGold", Item_Top.get(), LocalText("Equip_Text_FreeGold"), [self] {
      if (self) self->Click_FreeGold();
    });
  }
  for (int k = 0; k < itemCount; ++k)
    BuildSlot(slots[k], root, k, slotCall(&ItemPartsCell::Click_Spinner, k),
              slotCall(&ItemPartsCell::Click_Spinner_Info, k), slotCall(&ItemPartsCell::Click_Spinner_Info, k), false);
  // The None button shares slot 0's handler, which tells the two apart by the row index alone. It
  // must therefore be visible only on the row that NoneRow() names, as SetItem sees to.
  NoneItem = Btn("NoneItem", root, "None", slotCall(&ItemPartsCell::Click_Spinner, 0), false);
  NoneItem_Select = Obj("NoneItem_Select", NoneItem.get(), false);
}

// ---- the spinner cell ---------------------------------------------------------------------------

ScrollItem_Shop Item_Spinner::Row() const { return RowOf(TabOf(ItemKind::Spinner), index); }

// Level and copies are not drawn here, so neither CopiesOf nor IsBuyOK is run. A numeric grade is
// the one thing a record must have before its slot is shown.
void Item_Spinner::SetItem() {
  if (srcIndex == 0) {
    SetOn(Item_Top, true);
    for (InventorySlot& s : slots) SetOn(s.Items, false);
    return;
  }
  SetOn(Item_Top, false);
  const ScrollItem_Shop row = Row();
  const LocalData_SelectdSpinner selected = GetSelected(ItemKind::Spinner);
  for (int k = 0; k < itemCount; ++k) {
    InventorySlot& s = slots[k];
    if (!row.Datas[k]) {
      SetOn(s.Items, false);
      continue;
    }
    const ItemRecord& r = *row.Datas[k];
    auto grade = FieldInt(r, 1);
    // A record without a numeric grade loses only its own slot: it is hidden and reported, and the
    // loop goes on with the next one.
    if (!grade) {
      SetOn(s.Items, false);
      ReportBadRecord(r, "grade \"" + Field(r, 1) + "\" of " + Field(r, 0) + " is not a number", {});
      continue;
    }
    // The name is looked up under field 4 plus "_Name"; when there is no such text, field 4 itself
    // is shown.
    if (s.RockNames) s.RockNames->setText(LocalTextOf(Field(r, 4) + "_Name").value_or(Field(r, 4)));
    SetOn(s.LvUpArrows, false);
    SetOn(s.Selected, false);
    SetOn(s.Items, true);
    SetOn(s.ItemCounts, false);
    SetOn(s.GradeImages, false);
    SetOn(s.Icons, true);
    SetOn(s.Grade_Back_Images, true);
    SetOn(s.Lv, false);
    // Spinners all get the same plate, whatever their grade; the grade counts only for the
    // selected mark below.
    if (s.Grade_Back_Images) s.Grade_Back_Images->setSprite(eng::Resources::LoadSprite("ChestBox/Grade_Back_0"));
    if (s.Icons) s.Icons->setSprite(ItemSprite(KindData(ItemKind::Spinner).iconFolder, Field(r, 5)));
    if (Field(r, 0) == selected.ID && *grade == selected.grade) SetOn(s.Selected, true);
    SetOn(s.BT_Infos, false);
    SetOn(s.BT_LvUps, false);
  }
}

void Item_Spinner::Click_Spinner(int k) {
  PlayClick();
  const ScrollItem_Shop row = Row();
  if (k < 0 || k >= itemCount || !row.Datas[k]) return;
  const ItemRecord& r = *row.Datas[k];
  SetSelected(ItemKind::Spinner, LocalData_SelectdSpinner{Field(r, 0), FieldInt(r, 1).value_or(0)});
  if (InventoryTab* tab = TabOf(ItemKind::Spinner)) tab->SetSelectItem();
  SetButtons(k);
}

// Spinners have no level-up in the cell, so the info button is the only outcome. The record is not
// checked here: Click_Spinner has already returned if the slot is empty.
void Item_Spinner::SetButtons(int num) {
  if (num < 0 || num >= itemCount) return;
  SetOn(slots[num].BT_Infos, true);
  SetOn(slots[num].BT_LvUps, false);
}

void Item_Spinner::Click_Spinner_Info(int k) {
  PlayClick();
  const ScrollItem_Shop row = Row();
  if (k < 0 || k >= itemCount || !row.Datas[k]) return;
  OpenInformation(ItemKind::Spinner, *row.Datas[k]);
}

// OpenShop ends by choosing the normal section, so the spinner section has to be chosen after it.
void Item_Spinner::Click_BuySkin() {
  OpenShop();
  Seam<ShopLinks>().ClickShopSpinner();
}
void Item_Spinner::Click_FreeGold() { OpenShop(); }

void Item_Spinner::BuildLayout(eng::GameObject* root) {
  eng::Ref<Item_Spinner> self(this);
  auto slotCall = [self](void (Item_Spinner::*fn)(int), int k) {
    return [self, fn, k] {
      if (self) (self.get()->*fn)(k);
    };
  };
  Item_Top = Obj("Item_Top", root, false);
  Text("Text", Item_Top.get(), "Spinners");
  Btn("Button_BuySkin", Item_Top.get(), LocalText("Equip_Text_BuySkin"), [self] {
    if (self) self->Click_BuySkin();
  });
  Btn("Button_FreeGold", Item_Top.get(), LocalText("Equip_Text_FreeGold"), [self] {
    if (self) self->Click_FreeGold();
  });
  for (int k = 0; k < itemCount; ++k)
    BuildSlot(slots[k], root, k, slotCall(&Item_Spinner::Click_Spinner, k),
              slotCall(&Item_Spinner::Click_Spinner_Info, k), slotCall(&Item_Spinner::Click_Spinner_Info, k), true);
}

// ---- the material cell --------------------------------------------------------------------------

namespace {
Main_Upgrade_Material* MaterialTab() {
  Main_UpGrade_Panel* page = UpGradePage();
  return page ? page->main_Upgrade_Material.get() : nullptr;
}
}  // namespace

void Item_Material::SetItem() {
  if (index == 0) {
    SetOn(Item_Top, true);
    for (Slot& s : slots) SetOn(s.Items, false);
    return;
  }
  SetOn(Item_Top, false);
  Main_Upgrade_Material* tab = MaterialTab();
  // Without a tab the count is 0, so each slot takes the hidden branch below and tab is never
  // dereferenced.
  const size_t count = tab ? tab->chestBox_ReturnItemDataList.size() : 0;
  for (int s = 0; s < itemCount; ++s) {
    Slot& slot = slots[s];
    // Row 0 is the header, so items start at row 1. With four slots to a row, row 3 slot 1 would
    // be entry 4 * 2 + 1 = 9.
    const long e = static_cast<long>(itemCount) * (index - 1) + s;
    if (e < 0 || static_cast<size_t>(e) >= count) {
      SetOn(slot.Items, false);
      continue;
    }
    const ChestBox_ReturnItemData& m = tab->chestBox_ReturnItemDataList[static_cast<size_t>(e)];
    SetOn(slot.Items, true);
    SetOn(slot.ItemCounts, true);
    SetOn(slot.GradeImages, false);
    SetOn(slot.Icons, true);
    SetOn(slot.Grade_Back_Images, true);
    if (slot.ItemCounts) slot.ItemCounts->setText(CommaNumber(m.count));
    // Shown from 1 while stored from 0, as with parts: a grade of 0 reads "1".
    if (slot.GradeTexts) slot.GradeTexts->setText(std::to_string(m.grade + 1));
    if (slot.Grade_Back_Images) slot.Grade_Back_Images->setSprite(eng::Resources::LoadSprite("ChestBox/Grade_Back_4"));
    if (!slot.Icons) continue;
    if (m.cType == static_cast<int>(ChestMaterialType::Material))
      slot.Icons->setSprite(ItemSprite("ResourcesImage/", m.ImageName));
    else if (m.cType == static_cast<int>(ChestMaterialType::Gold))
      slot.Icons->setSprite(eng::Resources::LoadSprite("ResourcesImage/Gold_101"));
  }
}

// Here k counts from 1, unlike the slot numbers of the other cells, and the - 1 below undoes it.
// On row 1, k = 1 gives entry 0, the same one SetItem draws in slot 0.
void Item_Material::Click_Info(int k) {
  eng::LogDebug("Equipment", "Click_Info_" + std::to_string(k) + "()");
  UIPopUpManager* popups = Popups();
  Main_Upgrade_Material* tab = MaterialTab();
  if (!popups || !tab) return;
  const long e = static_cast<long>(itemCount) * (index - 1) + k - 1;
  if (e < 0 || static_cast<size_t>(e) >= tab->chestBox_ReturnItemDataList.size()) return;
  popups->Show(P::Main_MaterialInformation);
  // storedPositions is read with the same index as the item list. If it is shorter, the popup
  // still gets the item, but with no stored position.
  if (auto* face = dynamic_cast<MaterialInformationFace*>(popups->Cached(P::Main_MaterialInformation)))
    face->SetData(tab->chestBox_ReturnItemDataList[static_cast<size_t>(e)],
                  static_cast<size_t>(e) < tab->storedPositions.size()
                      ? std::optional<size_t>(tab->storedPositions[static_cast<size_t>(e)])
                      : std::nullopt);
}

void Item_Material::Click_SellButton() {
  if (UIPopUpManager* popups = Popups()) popups->Show(P::Main_Sell_Select);
}

void Item_Material::Click_FreeGold() { OpenShop(); }

void Item_Material::BuildLayout(eng::GameObject* root) {
  eng::Ref<Item_Material> self(this);
  Item_Top = Obj("Item_Top", root, false);
  Text("Text", Item_Top.get(), "Materials");
  SellButton = Btn("Button_Sell", Item_Top.get(), "Sell", [self] {
    if (self) self->Click_SellButton();
  });
  Btn("Button_FreeGold", Item_Top.get(), LocalText("Equip_Text_FreeGold"), [self] {
    if (self) self->Click_FreeGold();
  });
  for (int s = 0; s < itemCount; ++s) {
    Slot& slot = slots[s];
    // Slots are created hidden and stay so until SetItem finds an entry for them.
    eng::GameObject* item = Obj("Item_" + std::to_string(s), root, false);
    slot.Items = item;
    slot.Icons = Img("Icon", item);
    slot.Grade_Back_Images = Img("Grade_Back", item);
    slot.GradeImages = Img("GradeImage", item);
    slot.GradeTexts = Text("GradeText", item);
    slot.ItemCounts = Text("ItemCount", item);
    // Passes s + 1 because Click_Info counts from 1; change both together, or each button opens
    // its neighbour's material.
    Btn("BT_Info", item, "Info", [self, s] {
      if (self) self->Click_Info(s + 1);
    });
  }
}

void RegisterInventoryCellTemplates() {
  RegisterCell<Item_Spinner>("Item_Spinner");
  RegisterCell<Item_Parts_1>("Item_Parts_1");
  RegisterCell<Item_Parts_2>("Item_Parts_2");
  RegisterCell<Item_Parts_3>("Item_Parts_3");
  RegisterCell<Item_AuraParts>("Item_AuraParts");
  RegisterCell<Item_Material>("Item_Material");
}
