#pragma once
// The tabs of the upgrade page (Main_UpGrade_Panel.h) and the inventory tabs among them: the
// spinners, the parts of kinds 1 to 3 and the materials. An inventory tab turns its stored list
// into rows of its list view; the cells that draw the rows come with the equipment screens
// (UpgradeCells.h). The stat tab is Main_Upgrade_Status.h.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "game/equipment/upgrade/UpgradeCells.h"
#include "game/types/ChestBoxRecords.h"
#include "protocol/ProtocolRecords.h"

// Base of the page's six tabs. Show: click cue, switch on, rebuild. Hide: click cue, switch off,
// then the tab's commit.
class UpgradeTab : public eng::Component {
 public:
  virtual void Show();
  virtual void Hide();
  virtual void SetCoin() {}
  virtual void DataRefresh() {}
  eng::Ref<eng::ScrollList> ScrollView;
  eng::Prefab cellViewPrefab;
  std::unique_ptr<UpgradeCellSource> scrollView_Delegate;

  void Awake() override;

 protected:
  virtual void Rebuild() = 0;
  virtual void Commit() {}
  virtual int RowCount() const = 0;
  virtual float RowHeight() const = 0;
  virtual const char* CellTemplateName() const = 0;
  // Forces the list view's set-up, shows it and looks up the cell template again.
  void BeginRows();
  // Reloads the list view at its start.
  void EndRows();
  // Redraws the visible cells.
  void RedrawCells();
};

// The spinner tab and the three parts tabs: header row, then rows of four owned items.
class InventoryTab : public UpgradeTab {
 public:
  std::vector<ScrollItem_Shop> shopList;
  int SkinCount = 11;

  void SetDatas();
  virtual void SetShopItem() = 0;
  virtual void SetSelectItem() = 0;

 protected:
  void Rebuild() override { SetDatas(); }
  void Commit() override;
  int RowCount() const override { return static_cast<int>(shopList.size()); }
  float RowHeight() const override { return 220; }
};

class Main_Upgrade_Rock : public InventoryTab {
 public:
  void SetShopItem() override;
  void SetSelectItem() override;

 protected:
  const char* CellTemplateName() const override { return upgrade_cells::kSpinner; }
};

// One class for the three parts tabs; the family entry says which kind it lists.
class Main_Upgrade_Parts : public InventoryTab {
 public:
  struct Family {
    const char* tabName;  // "Main_Upgrade_Parts_A" ..
    REQ_UserDatas_DataType category;
    const char* cellTemplate;  // "Item_Parts_1" ..
  };
  static const Family kPartsA, kPartsB, kPartsC;

  explicit Main_Upgrade_Parts(const Family& family) : family_(family) {}
  const Family& family() const { return family_; }
  void SetShopItem() override;
  void SetSelectItem() override;

 protected:
  const char* CellTemplateName() const override { return family_.cellTemplate; }

 private:
  Family family_;
};

class Main_Upgrade_Material : public UpgradeTab {
 public:
  std::vector<ScrollItem_InventoryMaterial> shopList;
  std::vector<ChestBox_ReturnItemData> chestBox_ReturnItemDataList;
  // Entry i of the list is entry storedPositions[i] of the stored list (unreadable ones are left out).
  std::vector<size_t> storedPositions;

  void SetMaterialItem();

 protected:
  void Rebuild() override { SetMaterialItem(); }
  int RowCount() const override { return static_cast<int>(shopList.size()); }
  float RowHeight() const override { return 122; }
  const char* CellTemplateName() const override { return upgrade_cells::kMaterial; }
};

// ---- the rows, from stored lists ---------------------------------------------------------------

// An owned-item list as stored: the entries in stored order, an entry that cannot be read as an
// owned item (not six texts) left empty. Absent: no list; a text that is not a list: no list,
// reported once per run under `what`.
std::optional<std::vector<std::optional<RES_UserDatas_CharacterA>>> ReadOwnedList(
    const std::optional<std::string>& json, const std::string& what);
// The spinner rows: none without a list, else the header and rows of four.
std::vector<ScrollItem_Shop> SpinnerRows(
    const std::optional<std::vector<std::optional<RES_UserDatas_CharacterA>>>& items);
// The parts rows: the header, row 1 (the none slot and items 0 to 2), then rows of four.
std::vector<ScrollItem_Shop> PartsRows(
    const std::optional<std::vector<std::optional<RES_UserDatas_CharacterA>>>& items);
// The stored materials in stored order; a record that cannot be read is left out (reported once
// per run), a text that is not a list gives none. `positions`, when given, gets each material's
// position in the stored list.
std::vector<ChestBox_ReturnItemData> ReadMaterials(const std::optional<std::string>& json,
                                                   std::vector<size_t>* positions = nullptr);
// The material rows: none without materials, else the header and ceil(n / 5) rows.
int MaterialRowCount(size_t materials);
