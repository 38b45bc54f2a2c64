#pragma once
// How the upgrade page's inventory tabs and their list cells meet.
//
// The tabs (Main_Upgrade_Rock, the three Main_Upgrade_Parts tabs and Main_Upgrade_Material, in
// UpgradeTabs.h) own the rows; the cells only draw them. Each tab's list view asks the tab's data
// source (UpgradeCellSource) for a cell per visible row: the source takes a cell of the tab's
// template from the list, names its object "Cell " + row, sets `index` (and `srcIndex`) to the row
// and calls SetItem. A cell reads its row through the page, which it reaches from the menu root:
//
//   Main_UpGrade_Panel* page = UpGradePage();        // Main_UpGrade_Panel.h
//   const ScrollItem_Shop& row = page->main_Upgrade_Parts_A->shopList[index];
//   ... the player taps a slot: store the selection, then page->main_Upgrade_Parts_A->SetSelectItem();
//
// A cell class derives from UpgradeCell and comes as a template registered under its class's name
// (eng::Resources::Register("Item_Spinner", builder), the builder adding the cell component to the
// object it makes). The templates are looked up whenever a tab rebuilds its rows; while a template
// is missing a blank cell stands in for it (UpgradeCellTemplate logs that once per name).
//
//   template name     tab                                  rows read
//   "Item_Spinner"    page->main_Upgrade_Rock              shopList (four spinners a row)
//   "Item_Parts_1"    page->main_Upgrade_Parts_A           shopList (row 1 slot 0: the none slot)
//   "Item_Parts_2"    page->main_Upgrade_Parts_B           shopList
//   "Item_Parts_3"    page->main_Upgrade_Parts_C           shopList
//   "Item_Material"   page->main_Upgrade_Material          chestBox_ReturnItemDataList (five a row)
//
// Row 0 of every list is the header row; the cell shows its header content for it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "protocol/ProtocolRecords.h"

namespace upgrade_cells {
inline constexpr const char* kSpinner = "Item_Spinner";
inline constexpr const char* kParts1 = "Item_Parts_1";
inline constexpr const char* kParts2 = "Item_Parts_2";
inline constexpr const char* kParts3 = "Item_Parts_3";
inline constexpr const char* kMaterial = "Item_Material";
// The stand-in drawn while a cell template is missing.
inline constexpr const char* kBlank = "UpgradeCell_Blank";
}  // namespace upgrade_cells

// Base of the inventory cells of the upgrade page.
class UpgradeCell : public eng::ScrollCell {
 public:
  int index = -1;     // the row this cell draws (0 is the header row)
  int srcIndex = -1;  // the same row (the spinner cell keeps both)
  // Draws row `index` from the tab's rows. The blank stand-in draws nothing.
  virtual void SetItem() {}
  // The list view's redraw of a visible cell.
  void RefreshCellView() override { SetItem(); }
};

// One row of the spinner and parts lists: four slots, each an owned item or empty.
struct ScrollItem_Shop {
  std::array<std::optional<RES_UserDatas_CharacterA>, 4> Datas;
};

// One row of the material list; the row carries no data (row r >= 1 shows the materials
// 5 x (r - 1) to 5 x (r - 1) + 4 of the tab's list).
struct ScrollItem_InventoryMaterial {
  int itemIndex = -1;
};

// The template registered under `name`, or the blank stand-in while there is none (the first
// time for each name a warning is logged).
eng::Prefab UpgradeCellTemplate(const std::string& name);

// A tab's data source: `rows` gives the number of rows, every row is `rowHeight` high, every cell
// comes from `cellTemplate` (read at each cell, so a rebuilt tab's template applies).
class UpgradeCellSource : public eng::ScrollListDelegate {
 public:
  UpgradeCellSource(std::function<int()> rows, float rowHeight, std::function<eng::Prefab()> cellTemplate)
      : rows_(std::move(rows)), rowHeight_(rowHeight), cellTemplate_(std::move(cellTemplate)) {}
  int GetNumberOfCells(eng::ScrollList& list) override;
  float GetCellViewSize(eng::ScrollList& list, int dataIndex) override;
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int cellIndex) override;

 private:
  std::function<int()> rows_;
  float rowHeight_;
  std::function<eng::Prefab()> cellTemplate_;
};
