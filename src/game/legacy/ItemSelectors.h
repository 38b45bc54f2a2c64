#pragma once
// Selection cells of an earlier game's item list: a cell shows its item's price from the balance
// data, marks the stored selection and stores itself as the selection when clicked while unlocked.
// The three cells share one design and differ only by a row of kItemSelectorRows.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/json/Record.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"

struct ItemSelectorRow {
  const char* namePrefix;  // object name = prefix + decimal id
  const char* keyPrefix;   // balance key = prefix + decimal id
  const char* member;      // the price record's member in that value
  bool flag;               // false: the character selection, true: the flag selection
};

struct ItemPriceRecord {
  int BuyGold = 0;
  GB_RECORD(ItemPriceRecord, BuyGold)
};

class ItemSelectorCell : public eng::Component {
 public:
  int id = 0;
  eng::Ref<eng::GameObject> Checked;
  eng::Ref<eng::GameObject> Locked;
  eng::Ref<eng::Image> img;
  eng::Ref<eng::TextWidget> Text_ItemBuyDiamond;
  std::optional<ItemPriceRecord> costData;  // none while the name or the record does not read

  void OnEnable() override;
  void ClickItem();

 protected:
  explicit ItemSelectorCell(const ItemSelectorRow& row) : row_(row) {}

 private:
  int Selected() const;
  void Store(int selected);
  void Show(bool selected);
  const ItemSelectorRow& row_;
  bool reported_ = false;
};

extern const ItemSelectorRow kItemDoveRow, kItemTreeRow, kItemSymbolRow;

class Item_Dove : public ItemSelectorCell {
 public:
  Item_Dove() : ItemSelectorCell(kItemDoveRow) {}
};
class Item_Tree : public ItemSelectorCell {
 public:
  Item_Tree() : ItemSelectorCell(kItemTreeRow) {}
};
class Item_Symbol : public ItemSelectorCell {
 public:
  Item_Symbol() : ItemSelectorCell(kItemSymbolRow) {}
};

class Item_Hammer : public eng::Component {
 public:
  eng::Ref<eng::GameObject> HammerPoint;
};

// Plays "Move" from its beginning whenever it is switched on.
class DummyPlayDoves : public eng::Component {
 public:
  eng::Ref<eng::Animator> anim;
  void OnEnable() override {
    if (anim) anim->Play("Move", -1, 0);
  }
};
