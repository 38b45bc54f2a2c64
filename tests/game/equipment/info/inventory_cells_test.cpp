// The inventory cells on the upgrade page of the running game: rows of parts, spinners and
// materials as the tabs build them, the none slot and the equipped marks, a bad record skipped and
// reported once, and the slot taps with their buttons.
#include <gtest/gtest.h>

#include "engine/json/Record.h"
#include "engine/resources/Resources.h"
#include "game/app/LocalDataManager.h"
#include "game/equipment/EquipmentGame.h"
#include "game/equipment/info/InventoryCells.h"
#include "game/equipment/info/ItemModel.h"
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/equipment/upgrade/UpgradeTabs.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using equiptest::Backend;
using equiptest::EquipmentGame;

// The number goes into the id, shifted by 10000 per grade, while the names carry only n: Part(0,
// "1", "10", 1) gives id Parts1_410000, grade 1, level 10 and name Parts_A_00. The names have a
// fixed leading 0, so n must stay a single digit to keep their width.
ItemRecord Part(int n, std::string copies = "1", std::string level = "1", int grade = 0) {
  return ItemRecord{{"Parts1_" + std::to_string(400000 + 10000 * grade + n), std::to_string(grade), std::move(copies),
                     std::move(level), "Parts_A_0" + std::to_string(n), "Icon_Parts_A_0" + std::to_string(n)}};
}

class InventoryCellsTest : public EquipmentGame {
 protected:
  // The base fixture is set up first, then the game starts against this test's own backend. Tests
  // fill the store afterwards through Local(), so a list has to be stored before OpenTab builds
  // its rows.
  void SetUp() override {
    EquipmentGame::SetUp();
    Start(backend);
  }
  // Opens the upgrade page on a tab through the bar and the page's tab button.
  void OpenTab(const char* button) {
    Main_UpGrade_Panel* page = UpGradePage();
    // Pressed only while the page is missing or closed, so a second OpenTab in the same test goes
    // straight to the tab button.
    if (!page || !page->IsOpen()) Press("BottomButton_2");
    Press(button);
  }
  // The row is searched for only below the named tab, because every tab numbers its cells from 0.
  // The result is null when the tab is not shown.
  eng::GameObject* Cell(const char* tab, int row) {
    eng::GameObject* t = Shown(tab);
    return t ? Shown("Cell " + std::to_string(row), t) : nullptr;
  }
  // Answers whether a row exists without asking Shown for the cell, for rows expected to be
  // absent. The walk tests each object's own active flag and also enters inactive branches.
  bool HasCell(const char* tab, int row) {
    eng::GameObject* t = Shown(tab);
    bool found = false;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
      if (g->activeSelf() && g->name() == "Cell " + std::to_string(row)) found = true;
      for (const auto& c : g->children()) walk(c.get());
    };
    if (t) walk(t);
    return found;
  }
  // Entry k of the result stands for the object Item_k, so a whole row can be compared with one
  // list of flags.
  std::vector<bool> SlotsShown(eng::GameObject* cell, int count) {
    std::vector<bool> out;
    for (int k = 0; k < count; ++k) out.push_back(IsOn(cell, "Item_" + std::to_string(k)));
    return out;
  }
  Backend backend;
};

TEST_F(InventoryCellsTest, PartsRowsForNoneThreeAndFourParts) {
  struct Case {
    int parts;
    std::vector<bool> row1;  // slots 0..3 of row 1 (slot 0 is the none slot's place)
    bool row2;
  };
  // The none slot takes place 0 of row 1, which leaves three places there. A fourth part therefore
  // lands in slot 0 of row 2, and with no parts row 1 is still made for the none slot.
  const Case cases[] = {{0, {false, false, false, false}, false},
                        {3, {false, true, true, true}, false},
                        {4, {false, true, true, true}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    ItemList list;
    for (int n = 0; n < c.parts; ++n) list.push_back(Part(n));
    // Without parts nothing is written, so this case covers a list that was never stored. It has
    // to stay first: the store lives through the whole loop, and a later empty case would still
    // see the previous list.
    if (c.parts) Local().SetUserDatas("Parts_1", WriteList(list));
    OpenTab("Button_Parts_A");
    eng::GameObject* header = Cell("Main_Upgrade_Parts_A", 0);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(IsOn(header, "Item_Top"));
    EXPECT_EQ(SlotsShown(header, 4), std::vector<bool>(4, false));
    eng::GameObject* row1 = Cell("Main_Upgrade_Parts_A", 1);
    ASSERT_NE(row1, nullptr);
    EXPECT_FALSE(IsOn(row1, "Item_Top"));
    EXPECT_TRUE(IsOn(row1, "NoneItem"));
    EXPECT_TRUE(IsOn(row1, "NoneItem/NoneItem_Select")) << "nothing equipped";
    EXPECT_EQ(SlotsShown(row1, 4), c.row1);
    EXPECT_EQ(HasCell("Main_Upgrade_Parts_A", 2), c.row2);
    if (c.row2) {
      EXPECT_EQ(SlotsShown(Cell("Main_Upgrade_Parts_A", 2), 4), (std::vector<bool>{true, false, false, false}));
    }
    if (c.parts == 3) {
      EXPECT_EQ(TextOf(row1, "Item_1/Lv"), "Lv 1");
      EXPECT_EQ(TextOf(row1, "Item_1/Grade_Text"), "1");
      EXPECT_EQ(TextOf(row1, "Item_1/ItemCount"), "1 / 1");
      EXPECT_TRUE(IsOn(row1, "Item_1/LvUpArrow")) << "copies and coins enough";
    }
  }
}

TEST_F(InventoryCellsTest, ATapEquipsAndShowsTheSlotsButtonTheNoneSlotUnequips) {
  Local().SetCoin(1000);
  // Three states side by side: copies to spare, no copies, and a grade-1 blade at level 10.
  ItemList parts{Part(0, "5"), Part(1, "0"), Part(0, "1", "10", 1)};
  SortStored(parts);
  Local().SetUserDatas("Parts_1", WriteList(parts));
  OpenTab("Button_Parts_A");
  eng::GameObject* row1 = Cell("Main_Upgrade_Parts_A", 1);
  ASSERT_NE(row1, nullptr);
  Press("Item_1", row1);  // the grade-1 blade at its cap (stored first)
  // The selection holds the id together with the grade, so both are compared.
  EXPECT_EQ(Local().GetSelectd_Parts_1(), (LocalData_SelectdSpinner{"Parts1_410000", 1}));
  EXPECT_TRUE(IsOn(row1, "Item_1/Selected"));
  EXPECT_TRUE(IsOn(row1, "Item_1/LvMax"));
  EXPECT_TRUE(IsOn(row1, "Item_1/BT_Info")) << "state 3 shows the information button";
  EXPECT_FALSE(IsOn(row1, "NoneItem/NoneItem_Select"));
  // The exchange sort stored the blades as: the grade-1 one, then 400001 (no copies), 400000.
  Press("Item_3", row1);  // ready to level up
  EXPECT_FALSE(IsOn(row1, "Item_1/BT_Info")) << "one slot's buttons at a time";
  EXPECT_TRUE(IsOn(row1, "Item_3/BT_LvUp"));
  EXPECT_TRUE(IsOn(row1, "Item_3/BT_LvUp/Text_LvUp_Gold_Yes"));
  // The price of the step from level 1. The 1000 coins set above cover it, which is why the Yes
  // label is the one shown.
  EXPECT_EQ(TextOf(row1, "Item_3/BT_LvUp/Text_LvUp_Gold_Yes"), "50");
  EXPECT_FALSE(IsOn(row1, "Item_1/Selected"));
  EXPECT_TRUE(IsOn(row1, "Item_3/Selected"));
  Press("Item_2", row1);  // no copies
  EXPECT_TRUE(IsOn(row1, "Item_2/BT_Info"));
  EXPECT_FALSE(IsOn(row1, "Item_3/BT_LvUp"));
  Press("NoneItem", row1);
  // Unequipping stores the id NoData rather than removing the selection.
  EXPECT_EQ(Local().GetSelectd_Parts_1().ID, "NoData");
  EXPECT_TRUE(IsOn(row1, "NoneItem/NoneItem_Select"));
  for (const char* slot : {"Item_1/Selected", "Item_2/Selected", "Item_3/Selected"}) EXPECT_FALSE(IsOn(row1, slot));
  // The level-up button opens the information popup on the slot's item.
  Press("Item_3", row1);
  Press("BT_LvUp", row1);
  eng::GameObject* popup = Shown("Main_Parts_1_Information");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup, "Lv"), "Lv 1");
  // Five copies held against one needed. The slot's button only opens the popup, so the level and
  // the copies are still unchanged here.
  EXPECT_EQ(TextOf(popup, "ItemCount"), "5 / 1");
}

TEST_F(InventoryCellsTest, ABadRecordIsSkippedAndReportedOnce) {
  // The copies text x is not a number, but it is still a string, so the list itself parses and
  // only the middle record fails.
  Local().SetUserDatas("Parts_1", WriteList({Part(0), Part(1, "x"), Part(2)}));
  OpenTab("Button_Parts_A");
  eng::GameObject* row1 = Cell("Main_Upgrade_Parts_A", 1);
  ASSERT_NE(row1, nullptr);
  // The failed record leaves its own slot 2 empty; the third part stays in slot 3 instead of
  // moving up.
  EXPECT_EQ(SlotsShown(row1, 4), (std::vector<bool>{false, true, false, true})) << "the rest of the row is drawn";
  // Redraws: a tap redraws every visible cell, a tab switch rebuilds the rows.
  Press("Item_1", row1);
  Press("Button_Rock");
  Press("Button_Parts_A");
  // The report arrives some frames later, so the test waits for the first one. The extra frames
  // and the settling after it give a repeated report time to arrive before the count is taken.
  ASSERT_TRUE(RunUntil([&] { return !backend->ErrorLogs().empty(); }));
  Frames(30);
  ASSERT_TRUE(Settle());
  auto logs = backend->ErrorLogs();
  ASSERT_EQ(logs.size(), 1u) << "one report however often it redraws";
  EXPECT_NE(logs[0].find("Item_Spinner"), std::string::npos) << logs[0];
  // The steps passed before the failure. A bad copies text fails after step 5, as the item rules
  // test shows for CopiesOf. The quotes are escaped because the list sits inside another JSON
  // string.
  EXPECT_NE(logs[0].find(R"([\"1\",\"2\",\"3\",\"4\",\"5\"])"), std::string::npos) << logs[0];
}

TEST_F(InventoryCellsTest, SpinnerRowsNamesAndTheDefaultMark) {
  ItemList spinners;
  for (int s = 0; s < 5; ++s)
    spinners.push_back(ItemRecord{{"Spinner_" + std::to_string(80000 + s), "0", "1", "1",
                                   "Skin_" + std::to_string(80000 + s), "Icon_Skin_" + std::to_string(80000 + s)}});
  // The sixth record repeats the first one's id at grade 1. Spinners have no none slot, so index 5
  // falls in row 2, slot 1 (5 = 4 + 1).
  spinners.push_back(ItemRecord{{"Spinner_80000", "1", "1", "1", "Skin_80000", "Icon_Skin_80000"}});
  Local().SetUserDatas("Character_A", WriteList(spinners));
  OpenTab("Button_Rock");
  eng::GameObject* header = Cell("Main_Upgrade_Rock", 0);
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(IsOn(header, "Item_Top/Button_BuySkin"));
  eng::GameObject* row1 = Cell("Main_Upgrade_Rock", 1);
  eng::GameObject* row2 = Cell("Main_Upgrade_Rock", 2);
  ASSERT_TRUE(row1 && row2);
  EXPECT_EQ(SlotsShown(row1, 4), std::vector<bool>(4, true));
  EXPECT_EQ(SlotsShown(row2, 4), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(TextOf(row1, "Item_0/RockName"), "Pebble");
  // Nothing was tapped or stored as a selection yet, so the mark comes from the default,
  // Spinner_80000 at grade 0.
  EXPECT_TRUE(IsOn(row1, "Item_0/Selected")) << "the default selection";
  EXPECT_FALSE(IsOn(row2, "Item_1/Selected")) << "the same id at another grade";
  // Spinner slots leave out the level, copies and grade badge that other cells draw, and the
  // information button stays hidden until the slot is tapped.
  for (const char* hidden : {"Item_0/Lv", "Item_0/ItemCount", "Item_0/GradeImage", "Item_0/BT_Info"})
    EXPECT_FALSE(IsOn(row1, hidden)) << hidden;
  Press("Item_1", row2);  // stored spinner 5
  // Same id as the default, so only the grade tells the two apart; the mark has to leave row 1 for
  // row 2.
  EXPECT_EQ(Local().GetSelectdSpinner(), (LocalData_SelectdSpinner{"Spinner_80000", 1}));
  EXPECT_TRUE(IsOn(row2, "Item_1/BT_Info"));
  EXPECT_FALSE(IsOn(row1, "Item_0/Selected"));
  Press("BT_Info", row2);
  eng::GameObject* popup = Shown("Main_SpinnerInformation");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup, "RockName"), "Pebble");
}

TEST_F(InventoryCellsTest, MaterialRowsOfFive) {
  std::vector<ChestBox_ReturnItemData> stacks;
  // Seven stacks at five to a row, with no none slot, fill row 1 and two places of row 2. Stack 0
  // has a count long enough to need a thousands separator, and stack 6 is gold.
  for (int i = 0; i < 7; ++i) {
    ChestBox_ReturnItemData m;
    m.grade = i % 2;
    m.count = i == 0 ? 12345 : i;
    m.itemID = 10000 + i;
    m.cType = i == 6 ? static_cast<int>(ChestMaterialType::Gold) : static_cast<int>(ChestMaterialType::Material);
    m.ImageName = "Icon_Material_" + std::to_string(i);
    stacks.push_back(m);
  }
  Local().SetUserDatas("Material", eng::json::write(stacks, eng::json::EnumStyle::Number));
  OpenTab("Button_Material");
  eng::GameObject* row1 = Cell("Main_Upgrade_Material", 1);
  eng::GameObject* row2 = Cell("Main_Upgrade_Material", 2);
  ASSERT_TRUE(row1 && row2);
  EXPECT_TRUE(IsOn(Cell("Main_Upgrade_Material", 0), "Item_Top/Button_Sell"));
  EXPECT_EQ(SlotsShown(row1, 5), std::vector<bool>(5, true));
  EXPECT_EQ(SlotsShown(row2, 5), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(TextOf(row1, "Item_0/ItemCount"), "12,345");
  // The text is the stored grade plus one: stack 0 has grade 0 and shows 1, stack 5 has grade 5 %
  // 2 = 1 and shows 2.
  EXPECT_EQ(TextOf(row1, "Item_0/GradeText"), "1");
  EXPECT_EQ(TextOf(row2, "Item_0/GradeText"), "2");
  auto icon = [](eng::GameObject* cell, const char* slot) {
    return cell->transform().Find(std::string(slot) + "/Icon")->gameObject()->GetComponent<eng::Image>()->sprite().name;
  };
  EXPECT_EQ(icon(row1, "Item_2"), "ResourcesImage/Icon_Material_2");
  // The gold stack draws the gold picture, not the Icon_Material_6 its record names.
  EXPECT_EQ(icon(row2, "Item_1"), "ResourcesImage/Gold_101");
}

// No list of the page makes aura cells: the cell drawn from its template, on the stored auras.
TEST_F(InventoryCellsTest, TheAuraCellDrawsTheStoredAurasWithItsNoneSlotFirst) {
  ItemList auras;
  for (int k = 1; k <= 4; ++k)
    auras.push_back(ItemRecord{{"Aura_1000" + std::to_string(k), "0", "1", "1", "Aura_600" + std::to_string(k),
                                "Icon_Aura_" + std::to_string(k)}});
  Local().SetUserDatas("Character_B", WriteList(auras));
  eng::GameObject* holder = eng::GameObject::Create("AuraList", Main::Instance()->uiPopUpManager->Main_UI_Canvas.get());
  eng::GameObject* g = eng::Resources::Instantiate("Item_AuraParts", holder);
  ASSERT_NE(g, nullptr);
  auto* cell = g->GetComponent<Item_AuraParts>();
  ASSERT_NE(cell, nullptr);
  // The index picks the row and has to be set before SetItem draws it. Counting the none slot as
  // place 0, row 0 holds auras 1 to 3 in slots 1 to 3.
  cell->index = 0;
  cell->SetItem();
  EXPECT_TRUE(IsOn(g, "NoneItem"));
  EXPECT_TRUE(IsOn(g, "NoneItem/NoneItem_Select"));
  EXPECT_EQ(SlotsShown(g, 4), (std::vector<bool>{false, true, true, true}));
  EXPECT_TRUE(IsOn(g, "Item_1/GradeImage")) << "the aura cell draws its badge";
  EXPECT_EQ(cell->slots[1].GradeImages->sprite().name, "ChestBox/Grade_0");
  EXPECT_EQ(cell->slots[1].Icons->sprite().name, "AuraPartsImage/Icon_Aura_1");
  Press("Item_2", g);
  EXPECT_EQ(Local().GetSelectdCharacter(), (LocalData_SelectdSpinner{"Aura_10002", 0}));
  // This cell belongs to no list of the page, so the test redraws it by hand before looking at the
  // marks.
  cell->SetItem();
  EXPECT_TRUE(IsOn(g, "Item_2/Selected"));
  EXPECT_FALSE(IsOn(g, "NoneItem/NoneItem_Select"));
  // The same object is reused for the next row. Its slot 0 is place 4 overall, and with the none
  // slot counted that is the fourth aura.
  cell->index = 1;
  cell->SetItem();
  EXPECT_EQ(SlotsShown(g, 4), (std::vector<bool>{true, false, false, false})) << "the fourth aura";
  Press("Item_0", g);
  Press("BT_LvUp", g);
  eng::GameObject* popup = Shown("Main_AuraInformation");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup, "Lv"), "Lv 1");
}

}  // namespace
