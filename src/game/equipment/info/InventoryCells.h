#pragma once
// The inventory cells of the upgrade page's lists (UpgradeCells.h says how tabs and cells meet):
//
//   Item_Parts_1 .. Item_Parts_3  the parts tabs: header row 0, row 1 starts with the none slot
//                                 (unequip), then four parts a row with level, copies text and bar,
//                                 the ready arrow, the level-cap mark and the equipped mark
//   Item_AuraParts                the same for the auras, on rows made from the stored auras
//                                 (row 0 starts with the none slot; no list of the page uses it)
//   Item_Spinner                  the spinner tab: four spinners a row with name, picture and the
//                                 equipped mark
//   Item_Material                 the material tab: five stacks a row with count and grade
//
// A cell owns no data: each draw reads its row from its tab and the stored selection, hides the
// optional objects of every slot and shows what the row needs. A tap on a slot equips its item
// and shows that slot's information or level-up button, which open the kind's information popup.
// The header row carries the sell, free-gold and (spinners) buy-skin buttons.
//
// A record whose copies and bar cannot be drawn (a grade, level or copies text that is not a
// number, a missing level-up table) is reported once per record and run under Item_Spinner with
// the steps it reached, and its slot stays hidden; the rest of the row is drawn.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/equipment/info/ItemModel.h"
#include "game/equipment/upgrade/UpgradeCells.h"
#include "game/types/ChestBoxRecords.h"

class InventoryTab;

// What the material cell's information button fills: the material information popup, with the
// stack's position in the stored list (none when the tab does not know it).
class MaterialInformationFace {
 public:
  virtual ~MaterialInformationFace() = default;
  virtual void SetData(const ChestBox_ReturnItemData& item, std::optional<size_t> position) = 0;
};

// The spinner and parts cells' slot objects.
struct InventorySlot {
  eng::Ref<eng::GameObject> Items;
  eng::Ref<eng::Label> ItemCounts;
  eng::Ref<eng::Label> Lv;
  eng::Ref<eng::Image> GradeImages;
  eng::Ref<eng::Image> Icons;
  eng::Ref<eng::Image> Grade_Back_Images;
  eng::Ref<eng::GameObject> Selected;
  eng::Ref<eng::Slider> sliders;
  eng::Ref<eng::GameObject> LvUps;
  eng::Ref<eng::GameObject> BT_Infos;
  eng::Ref<eng::GameObject> BT_LvUps;
  eng::Ref<eng::Label> Text_LvUp_Gold_No;
  eng::Ref<eng::Label> Text_LvUp_Gold_Yes;
  eng::Ref<eng::Image> SliderImages;
  eng::Ref<eng::Label> LvMaxs;
  eng::Ref<eng::GameObject> LvUpArrows;
  eng::Ref<eng::Label> Grade_Text;  // parts
  eng::Ref<eng::Label> RockNames;   // spinners
};

// The parts cells and the aura cell.
class ItemPartsCell : public UpgradeCell {
 public:
  static constexpr int itemCount = 4;
  static constexpr const char* sub_box_gauge_bar = "UI/sub_box_gauge_bar";
  static constexpr const char* sub_box_gauge_bar_LvUp = "UI/sub_box_gauge_bar_LvUp";

  eng::Ref<eng::GameObject> NoneItem;
  eng::Ref<eng::GameObject> NoneItem_Select;
  std::array<InventorySlot, itemCount> slots;
  eng::Ref<eng::GameObject> Item_Top;

  ItemKind kind() const { return kind_; }
  void SetItem() override;
  void Click_Spinner(int k);
  void Click_Spinner_Info(int k);
  void SetButtons(int num);
  void Click_SellButton();
  void Click_FreeGold();

  // The row the cell draws (empty slots as nothing); an empty row outside the list.
  ScrollItem_Shop Row() const;
  // Builds the cell's layout on `root`.
  void BuildLayout(eng::GameObject* root);

 protected:
  explicit ItemPartsCell(ItemKind kind) : kind_(kind) {}

 private:
  int NoneRow() const { return kind_ == ItemKind::Aura ? 0 : 1; }
  InventoryTab* HostTab() const;
  ItemKind kind_;
};

class Item_Parts_1 : public ItemPartsCell {
 public:
  Item_Parts_1() : ItemPartsCell(ItemKind::Parts1) {}
};
class Item_Parts_2 : public ItemPartsCell {
 public:
  Item_Parts_2() : ItemPartsCell(ItemKind::Parts2) {}
};
class Item_Parts_3 : public ItemPartsCell {
 public:
  Item_Parts_3() : ItemPartsCell(ItemKind::Parts3) {}
};
class Item_AuraParts : public ItemPartsCell {
 public:
  Item_AuraParts() : ItemPartsCell(ItemKind::Aura) {}
};

// The aura rows: row 0 the none slot and the first three stored auras, then four a row.
std::vector<ScrollItem_Shop> AuraRows();

class Item_Spinner : public UpgradeCell {
 public:
  static constexpr int itemCount = 4;
  std::array<InventorySlot, itemCount> slots;
  eng::Ref<eng::GameObject> Item_Top;

  void SetItem() override;
  void Click_Spinner(int k);
  void SetButtons(int num);
  void Click_Spinner_Info(int k);
  void Click_BuySkin();
  void Click_FreeGold();
  ScrollItem_Shop Row() const;
  void BuildLayout(eng::GameObject* root);
};

class Item_Material : public UpgradeCell {
 public:
  static constexpr int itemCount = 5;
  struct Slot {
    eng::Ref<eng::GameObject> Items;
    eng::Ref<eng::Label> ItemCounts;
    eng::Ref<eng::Image> GradeImages;
    eng::Ref<eng::Image> Icons;
    eng::Ref<eng::Image> Grade_Back_Images;
    eng::Ref<eng::Label> GradeTexts;
  };
  std::array<Slot, itemCount> slots;
  eng::Ref<eng::GameObject> SellButton;
  eng::Ref<eng::GameObject> Item_Top;

  void SetItem() override;
  void Click_Info(int k);  // k from 1
  void Click_SellButton();
  void Click_FreeGold();
  void BuildLayout(eng::GameObject* root);
};

// Registers the six cell templates by their class names, once per process.
void RegisterInventoryCellTemplates();
