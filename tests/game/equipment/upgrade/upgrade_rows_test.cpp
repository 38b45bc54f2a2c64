#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "game/equipment/upgrade/UpgradeCells.h"
#include "game/equipment/upgrade/UpgradeTabs.h"
#include "support/LogCapture.h"

namespace {

// An owned-item list of n items "Spinner_1" .. "Spinner_n".
std::string ownedList(int n) {
  std::string json = "[";
  for (int i = 1; i <= n; ++i) {
    if (i > 1) json += ",";
    // Gives six fields per entry; the skin's last digit is i % 10, so item 3 gets Skin_80003.
    json += R"({"Datas":["Spinner_)" + std::to_string(i) + R"(","0","1","1","Skin_8000)" + std::to_string(i % 10) +
            R"(","Icon"]})";
  }
  return json + "]";
}

// The ids of a row's four slots, "-" for an empty one.
std::string slots(const ScrollItem_Shop& row) {
  std::string out;
  // The separator depends on out still being empty, which works because an empty slot adds "-" and
  // so the text grows with the first slot.
  for (const auto& s : row.Datas) out += (out.empty() ? "" : " ") + (s ? s->Datas[0] : std::string("-"));
  return out;
}

std::vector<std::string> layout(const std::vector<ScrollItem_Shop>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(slots(r));
  return out;
}

TEST(UpgradeRows, SpinnerAndPartsListsBecomeAHeaderAndRowsOfFour) {
  struct Case {
    const char* what;
    std::optional<std::string> json;
    std::vector<std::string> spinners, parts;
  };
  // The header has four empty slots, so as text it looks the same as a blank row; only its
  // position tells them apart.
  const std::string h = "- - - -";
  // A missing list and an empty one differ for spinners: no rows at all against a lone header.
  // Parts get a header and one row in both cases, because their first slot is kept free. That
  // shifts the items by one: with four, three follow the free slot and Spinner_4 opens the next
  // row.
  const Case cases[] = {
      {"absent", std::nullopt, {}, {h, "- - - -"}},
      {"empty", "[]", {h}, {h, "- - - -"}},
      {"three", ownedList(3), {h, "Spinner_1 Spinner_2 Spinner_3 -"}, {h, "- Spinner_1 Spinner_2 Spinner_3"}},
      {"four",
       ownedList(4),
       {h, "Spinner_1 Spinner_2 Spinner_3 Spinner_4"},
       {h, "- Spinner_1 Spinner_2 Spinner_3", "Spinner_4 - - -"}},
      {"five",
       ownedList(5),
       {h, "Spinner_1 Spinner_2 Spinner_3 Spinner_4", "Spinner_5 - - -"},
       {h, "- Spinner_1 Spinner_2 Spinner_3", "Spinner_4 Spinner_5 - -"}},
      {"not a list", "{\"Datas\":[]}", {}, {h, "- - - -"}},
      {"not JSON", "[{", {}, {h, "- - - -"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto items = ReadOwnedList(c.json, std::string("test list ") + c.what);
    EXPECT_EQ(layout(SpinnerRows(items)), c.spinners);
    EXPECT_EQ(layout(PartsRows(items)), c.parts);
  }
}

TEST(UpgradeRows, ABadEntryLeavesItsSlotEmptyAndIsReportedOnce) {
  LogCapture log;
  // Entry 1 has too few fields and entry 2 is a number. Both keep their places, so Parts_4 still
  // lands at slot 4, counted from the free slot 0, which is the start of the second item row.
  const std::string json =
      R"([{"Datas":["Parts_1","0","1","1","P","I"]},{"Datas":["short"]},7,{"Datas":["Parts_4","0","1","1","P","I"]}])";
  // Two passes with two reads each make four reads under one name, yet the count below stays at 2,
  // so a repeat must not be reported again.
  for (int pass = 0; pass < 2; ++pass) {
    auto rows = PartsRows(ReadOwnedList(json, "Parts_bad_entry"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(slots(rows[1]), "- Parts_1 - -");
    // The fourth entry starts the next row.
    EXPECT_EQ(slots(rows[2]), "Parts_4 - - -");
    // Cuts off the closing bracket and appends a fifth entry: the text changes while the bad
    // entries keep their indices.
    rows = PartsRows(ReadOwnedList(json.substr(0, json.size() - 1) + R"(,{"Datas":["Parts_5","0","1","1","P","I"]}])",
                                   "Parts_bad_entry"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(slots(rows[2]), "Parts_4 Parts_5 - -");
  }
  int reports = 0;
  for (const auto& l : log.Lines())
    if (l.tag == "upgrade" && l.text.find("Parts_bad_entry") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 2);  // entries 1 and 2, each once
}

TEST(UpgradeRows, MaterialsMakeAHeaderAndRowsOfFive) {
  // No materials means no header either; otherwise it is one header plus n / 5 rounded up, so 6
  // gives 1 + 2 = 3 and 11 gives 1 + 3 = 4.
  const std::pair<size_t, int> cases[] = {{0, 0}, {1, 2}, {5, 2}, {6, 3}, {10, 3}, {11, 4}};
  for (auto [n, rows] : cases) EXPECT_EQ(MaterialRowCount(n), rows) << n << " materials";

  const std::string json = R"([{"grade":1,"count":3,"itemID":4,"cType":3,"ImageName":"M4","statsType":0},)"
                           R"("bad",{"grade":2,"count":"x"},{"grade":0,"count":1.5,"itemID":9,"cType":3}])";
  // Unlike the owned list, bad entries leave no gap: the string and the entry with a text count
  // drop out, and the grade 0 entry moves up to index 1. It also shows that ImageName and
  // statsType may be absent and that a count may be fractional.
  auto list = ReadMaterials(json);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].itemID, 4);
  EXPECT_EQ(list[1].count, 1.5);
  EXPECT_TRUE(ReadMaterials(std::string("{}")).empty());
  EXPECT_TRUE(ReadMaterials(std::nullopt).empty());
}

// A cell that records what it was given.
class RecordingCell : public UpgradeCell {
 public:
  std::vector<int> drawn;
  void SetItem() override { drawn.push_back(index); }
};

TEST(UpgradeCellSeam, CellsComeFromTheTemplateOfTheirNameNamedByRowElseABlankStandsInOnce) {
  eng::Engine engine;
  LogCapture log;
  const std::string name = "Item_SeamTest";
  eng::GameObject* listObj = eng::GameObject::Create("List");
  auto* list = listObj->AddComponent<eng::ScrollList>();
  // The viewport has to be large enough for all rows to be active, since activeCells is compared
  // with the row count.
  list->setViewportSize(1000);
  int rows = 3;
  std::string current = name;
  // Both lambdas capture by reference, so a later change to rows, or a template registered under
  // the same name, takes effect at the next reload.
  UpgradeCellSource source([&] { return rows; }, 220, [&] { return UpgradeCellTemplate(current); });
  list->setDelegate(&source);

  // No template yet: blank cells, one warning for the name however often it is asked.
  list->ReloadData(0);
  list->ReloadData(0);
  ASSERT_EQ(list->activeCells().size(), 3u);
  EXPECT_EQ(list->cellAt(2)->gameObject()->name(), "Cell 2");
  EXPECT_EQ(list->cellAt(2)->cellIdentifier, upgrade_cells::kBlank);
  int warnings = 0;
  for (const auto& l : log.Lines())
    if (l.text.find(name) != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);

  // The cells' template registered: the next reload draws real cells with their rows.
  eng::Resources::Register(name, [](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create("Item", parent);
    g->AddComponent<RecordingCell>();
    return g;
  });
  rows = 2;
  list->ReloadData(0);
  ASSERT_EQ(list->activeCells().size(), 2u);
  for (int r = 0; r < 2; ++r) {
    auto* cell = dynamic_cast<RecordingCell*>(list->cellAt(r));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gameObject()->name(), "Cell " + std::to_string(r));
    EXPECT_EQ(cell->index, r);
    EXPECT_EQ(cell->srcIndex, r);
    // One entry equal to the row shows that the index was set before SetItem ran, and that the
    // reload drew the cell once.
    EXPECT_EQ(cell->drawn, std::vector<int>{r});
  }
  // The list's redraw of the visible cells draws each again.
  list->RefreshActiveCellViews();
  EXPECT_EQ(dynamic_cast<RecordingCell*>(list->cellAt(1))->drawn, (std::vector<int>{1, 1}));
  // Registration is static and not tied to this test's engine object, so the name is taken out
  // again for the tests that follow.
  eng::Resources::Unregister(name);
}

}  // namespace
