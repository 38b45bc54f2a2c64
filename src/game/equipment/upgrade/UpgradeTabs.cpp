/*
 * Turns the player's stored lists into rows for the upgrade page's list views. Showing a tab
 * rebuilds it: the stored text is parsed, the entries are dealt into rows, and the list view
 * reloads through a delegate that asks the tab for its row count and cell template. The rows
 * therefore have to be in place before EndRows runs. The inventory tabs also refresh the status
 * summary and send the selection off when hidden. Unreadable data is reported and leads to fewer
 * rows or empty slots, so a damaged list still leaves a page to show.
 */
#include "game/equipment/upgrade/UpgradeTabs.h"

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/equipment/upgrade/Main_UpGrade_UserInfo.h"
#include "game/equipment/upgrade/UpgradeAccess.h"

namespace ua = upgrade_access;

namespace {
Main_UpGrade_UserInfo* summary() {
  Main_UpGrade_Panel* page = UpGradePage();
  return page && page->main_UpGrade_UserInfo ? page->main_UpGrade_UserInfo.get() : nullptr;
}

std::optional<std::string> stored(REQ_UserDatas_DataType category) {
  LocalDataManager* local = ua::Local();
  return local ? local->GetUserDatas(category) : std::nullopt;
}

using OwnedList = std::optional<std::vector<std::optional<RES_UserDatas_CharacterA>>>;

// Fills slots `from` to 3 with consecutive items beginning at `first`; slots past the end of the
// list stay empty.
ScrollItem_Shop rowOf(const std::vector<std::optional<RES_UserDatas_CharacterA>>& items, size_t first, size_t from) {
  ScrollItem_Shop row;
  for (size_t slot = from, i = first; slot < 4 && i < items.size(); ++slot, ++i) row.Datas[slot] = items[i];
  return row;
}
}  // namespace

// ---- every tab ---------------------------------------------------------------------------------

void UpgradeTab::Awake() {
  // One delegate serves the tab for its whole life, so a second call must not replace the one the
  // list view points to.
  if (scrollView_Delegate) return;
  // The callbacks go through a checked reference: once the tab is gone, the list view is told zero
  // rows and gets an empty prefab.
  eng::Ref<UpgradeTab> self(this);
  scrollView_Delegate =
      std::make_unique<UpgradeCellSource>([self] { return self ? self->RowCount() : 0; }, RowHeight(),
                                          [self] { return self ? self->cellViewPrefab : eng::Prefab(); });
  if (ScrollView) ScrollView->setDelegate(scrollView_Delegate.get());
}

void UpgradeTab::Show() {
  ua::PlayClick();
  gameObject()->SetActive(true);
  Rebuild();
}

void UpgradeTab::Hide() {
  ua::PlayClick();
  gameObject()->SetActive(false);
  Commit();
}

void UpgradeTab::BeginRows() {
  cellViewPrefab = UpgradeCellTemplate(CellTemplateName());
  if (!ScrollView) return;
  ScrollView->ForceInitialize();
  ScrollView->gameObject()->SetActive(true);
}

void UpgradeTab::EndRows() {
  // ReloadData asks the delegate for RowCount, which reads shopList, so the list has to be
  // assigned between BeginRows and EndRows.
  if (ScrollView && ScrollView->getDelegate()) ScrollView->ReloadData(0);
}

void UpgradeTab::RedrawCells() {
  if (ScrollView) ScrollView->RefreshActiveCellViews();
}

// ---- the spinner and parts tabs -------------------------------------------------------------

void InventoryTab::SetDatas() {
  // The rows come first, because SetSelectItem redraws cells that must already belong to the new
  // list.
  SetShopItem();
  SetSelectItem();
  if (Main_UpGrade_UserInfo* s = summary()) s->SetStats();
}

void InventoryTab::Commit() {
  // Reached from Hide, so a changed selection goes out when the player leaves the tab and not at
  // each pick. The material tab keeps the base's empty Commit.
  if (UserDatasManager* u = ua::UserDatas()) u->Update_UserSelected();
}

void Main_Upgrade_Rock::SetShopItem() {
  BeginRows();
  shopList = SpinnerRows(ReadOwnedList(stored(REQ_UserDatas_DataType::Character_A), "Character_A"));
  EndRows();
}

void Main_Upgrade_Rock::SetSelectItem() {
  if (Main_UpGrade_UserInfo* s = summary()) {
    s->SetSpinner3D();
    s->SetStats();
  }
  if (GamePlay* battle = GamePlay::Instance(); battle && battle->gameCharacterManager)
    battle->gameCharacterManager->SetDummyCharacter();
  RedrawCells();
}

const Main_Upgrade_Parts::Family Main_Upgrade_Parts::kPartsA{"Main_Upgrade_Parts_A", REQ_UserDatas_DataType::Parts_1,
                                                             upgrade_cells::kParts1};
const Main_Upgrade_Parts::Family Main_Upgrade_Parts::kPartsB{"Main_Upgrade_Parts_B", REQ_UserDatas_DataType::Parts_2,
                                                             upgrade_cells::kParts2};
const Main_Upgrade_Parts::Family Main_Upgrade_Parts::kPartsC{"Main_Upgrade_Parts_C", REQ_UserDatas_DataType::Parts_3,
                                                             upgrade_cells::kParts3};

void Main_Upgrade_Parts::SetShopItem() {
  BeginRows();
  const std::string name = eng::json::enumName(family_.category);
  auto json = stored(family_.category);
  eng::LogInfo("upgrade", "SetShopItem = " + json.value_or(""));  // console logging only
  shopList = PartsRows(ReadOwnedList(json, name));
  EndRows();
}

void Main_Upgrade_Parts::SetSelectItem() {
  if (Main_UpGrade_UserInfo* s = summary()) s->SetStats();
  RedrawCells();
}

// ---- the material tab ------------------------------------------------------------------------

void Main_Upgrade_Material::SetMaterialItem() {
  BeginRows();
  chestBox_ReturnItemDataList = ReadMaterials(stored(REQ_UserDatas_DataType::Material), &storedPositions);
  // The rows are blank records; here they serve to give RowCount its number, while the materials
  // stay in chestBox_ReturnItemDataList.
  shopList.assign(static_cast<size_t>(MaterialRowCount(chestBox_ReturnItemDataList.size())),
                  ScrollItem_InventoryMaterial{});
  EndRows();
}

// ---- rows ----------------------------------------------------------------------------------

OwnedList ReadOwnedList(const std::optional<std::string>& json, const std::string& what) {
  if (!json) return std::nullopt;
  eng::json::Json list;
  try {
    list = eng::json::parse(*json);
  } catch (const eng::json::Error& e) {
    ua::ReportOnce("upgrade", "the stored list " + what + " cannot be read: " + e.what());
    return std::nullopt;
  }
  if (!list.is_array()) {
    ua::ReportOnce("upgrade", "the stored list " + what + " is not a list");
    return std::nullopt;
  }
  std::vector<std::optional<RES_UserDatas_CharacterA>> items;
  for (size_t i = 0; i < list.size(); ++i) {
    RES_UserDatas_CharacterA item;
    try {
      eng::json::fromJson(list[i], item);
    } catch (const eng::json::Error& e) {
      // A read that fails midway may leave some texts behind; clearing them sends the entry into
      // the short-entry branch below.
      item.Datas.clear();
    }
    if (item.Datas.size() < 6) {
      ua::ReportOnce("upgrade", "entry " + std::to_string(i) + " of the stored list " + what +
                                    " is not an owned item: " + list[i].dump());
      // The empty placeholder keeps every later item at its stored index, which the row layout
      // depends on.
      items.emplace_back();
      continue;
    }
    items.emplace_back(std::move(item));
  }
  return items;
}

std::vector<ScrollItem_Shop> SpinnerRows(const OwnedList& items) {
  std::vector<ScrollItem_Shop> rows;
  // No list and an empty list differ: the first gives no rows at all, the second still gives the
  // header. Ten items give the header and three rows, the last with two slots filled.
  if (!items) return rows;
  rows.emplace_back();
  for (size_t first = 0; first < items->size(); first += 4) rows.push_back(rowOf(*items, first, 0));
  return rows;
}

std::vector<ScrollItem_Shop> PartsRows(const OwnedList& items) {
  // The header and the row with the none slot exist even without a list.
  std::vector<ScrollItem_Shop> rows(2);
  if (!items) return rows;
  rows[1] = rowOf(*items, 0, 1);
  // Row 1 has used items 0 to 2, so full rows start at item 3. With eight items, row 2 holds items
  // 3 to 6 and row 3 holds item 7.
  for (size_t first = 3; first < items->size(); first += 4) rows.push_back(rowOf(*items, first, 0));
  return rows;
}

std::vector<ChestBox_ReturnItemData> ReadMaterials(const std::optional<std::string>& json,
                                                   std::vector<size_t>* positions) {
  std::vector<ChestBox_ReturnItemData> out;
  if (positions) positions->clear();
  if (!json) return out;
  eng::json::Json list;
  try {
    list = eng::json::parse(*json);
  } catch (const eng::json::Error& e) {
    ua::ReportOnce("upgrade", std::string("the stored list Material cannot be read: ") + e.what());
    return out;
  }
  if (!list.is_array()) {
    ua::ReportOnce("upgrade", "the stored list Material is not a list");
    return out;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    ChestBox_ReturnItemData m;
    try {
      // Thrown into the catch below, so an entry of the wrong kind is reported and skipped like
      // one whose fields fail.
      if (!list[i].is_object()) throw eng::json::Error("not a record");
      eng::json::fromJson(list[i], m);
    } catch (const eng::json::Error& e) {
      ua::ReportOnce("upgrade", "entry " + std::to_string(i) + " of the stored list Material is left out: " + e.what());
      continue;
    }
    out.push_back(std::move(m));
    // Pushed together with the material so both lists stay parallel. If entry 1 of three is
    // unreadable, the positions are 0 and 2.
    if (positions) positions->push_back(i);
  }
  return out;
}

int MaterialRowCount(size_t materials) {
  if (materials == 0) return 0;
  // Adding 4 before the division rounds up: 7 materials give 11 / 5 = 2 rows, 3 with the header.
  return 1 + static_cast<int>((materials + 4) / 5);
}
