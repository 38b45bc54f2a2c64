// The item selection cells over the built-in balance set and the local store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/data/DataSetFixture.h"
#include "game/legacy/ItemSelectors.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Each test runs against a fresh local store with the balance set installed, because the cells
// take their prices from the set and their selection from the store.
class LeftoverSelectors : public data_test::DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    data_test::GameRun& game = Start();
    // A fatal failure in SetUp keeps the test body from running, so no cell is tested against a
    // missing set.
    ASSERT_NE(game.InstallBalance(), BuiltInInstall::Failed);
    ASSERT_TRUE(game.balance->GetData("Symbol_200"));
  }

  template <class Cell>
  Cell* Make(const std::string& name, bool enable = true) {
    auto* g = GameObject::Create(name);
    // The object stays inactive while its parts are attached. Activating it is what makes the cell
    // read its name, price and selection, so all the fields must be filled by then.
    g->SetActive(false);
    auto* cell = g->AddComponent<Cell>();
    cell->Checked = GameObject::Create("Checked", g);
    cell->Locked = GameObject::Create("Locked", g);
    cell->img = GameObject::Create("Img", g)->AddComponent<Image>();
    cell->Text_ItemBuyDiamond = GameObject::Create("Price", g)->AddComponent<Label>();
    if (enable) g->SetActive(true);
    return cell;
  }
  // The check mark, the lock and the tint must all agree; a half-updated cell is neither Selected
  // nor Unselected.
  static bool Selected(const ItemSelectorCell* c) {
    return c->Checked->activeSelf() && !c->Locked->activeSelf() && c->img->color() == Color::white();
  }
  static bool Unselected(const ItemSelectorCell* c) {
    return !c->Checked->activeSelf() && c->Locked->activeSelf() && c->img->color() == Color::FromBytes(100, 100, 100);
  }
};

TEST_F(LeftoverSelectors, NothingStoredSelectsTheDefaultsAndPricesComeFromTheSet) {
  Item_Dove* dove = Make<Item_Dove>("Item_Dove_100");
  Item_Tree* tree = Make<Item_Tree>("Item_Tree_10100");
  Item_Symbol* symbol = Make<Item_Symbol>("Item_Symbol_200");
  // The id is the number at the end of the object's name.
  EXPECT_EQ(dove->id, 100);
  EXPECT_TRUE(Selected(dove));
  EXPECT_TRUE(Unselected(tree));
  EXPECT_EQ(tree->Text_ItemBuyDiamond->text(), "3000 X");
  EXPECT_TRUE(Selected(symbol));
  EXPECT_EQ(symbol->Text_ItemBuyDiamond->text(), "0 X");
}

TEST_F(LeftoverSelectors, AClickStoresOnlyAnUnlockedCell) {
  Item_Tree* tree = Make<Item_Tree>("Item_Tree_10100");
  tree->ClickItem();
  EXPECT_EQ(run->local->SelectCharacterItem(), 100) << "a locked cell only clicks";
  EXPECT_TRUE(Unselected(tree));

  // The store is changed before the cell is made, since the cell reads it on being shown.
  run->local->PutOnFlagItem(201);
  Item_Symbol* symbol = Make<Item_Symbol>("Item_Symbol_201");
  EXPECT_TRUE(Selected(symbol));
  symbol->ClickItem();
  EXPECT_EQ(run->local->SelectFlagItem(), 201);
  EXPECT_EQ(run->local->SelectCharacterItem(), 100) << "the flag cell leaves the character selection";
}

TEST_F(LeftoverSelectors, ACellWithoutAnIdOrARecordShowsNoPriceAndSaysSoOnce) {
  LogCapture log;
  // Three ways to have no price: no id at all, an id that is not a number, and a number with no
  // record.
  for (const char* name : {"Item_Dove_", "Item_Dove_x1", "Item_Dove_999"}) {
    SCOPED_TRACE(name);
    Item_Dove* dove = Make<Item_Dove>(name);
    EXPECT_EQ(dove->Text_ItemBuyDiamond->text(), "");
    EXPECT_TRUE(Unselected(dove));
    // Hiding and showing the cell again gives it a second chance to report, which it must not
    // take.
    dove->gameObject()->SetActive(false);
    dove->gameObject()->SetActive(true);
  }
  int reports = 0;
  // Each matching line adds 1. Three cells give 3; a report per showing would give 6.
  for (const std::string& line : log.Texts("leftover")) reports += line.find("no price record") != std::string::npos;
  EXPECT_EQ(reports, 3) << "one report per cell, not per showing";
}

}  // namespace
