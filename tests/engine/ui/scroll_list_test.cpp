/*
 * Feeds a ScrollList from a delegate and checks that it creates cells only for the rows in view
 * and reuses them while scrolling. On a reload or scroll the list asks Rows for counts, sizes and
 * cells; Rows takes a new or recycled cell back from the list and fills it for its row. rowsShown
 * then confirms that the active cells carry the content of the rows they stand for.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"

using namespace eng;

namespace {
class RowCell : public ScrollCell {
 public:
  int draws = 0, redraws = 0;
  int row = -1;
  // A recycled cell still holds its previous row, so everything that depends on the row has to be
  // written here.
  void SetItem(int r) {
    row = r;
    ++draws;
    gameObject()->GetComponentInChildren<Label>(true)->setText("Row " + std::to_string(r));
  }
  void RefreshCellView() override { ++redraws; }
};

class Rows : public ScrollListDelegate {
 public:
  int count = 1000;
  Prefab cellTemplate{"RankItem", [](GameObject* parent) {
                        auto* g = GameObject::Create("RankItem", parent);
                        g->AddComponent<RowCell>();
                        GameObject::Create("Text_rank", g)->AddComponent<Label>();
                        return g;
                      }};
  int GetNumberOfCells(ScrollList&) override { return count; }
  float GetCellViewSize(ScrollList&, int) override { return 100; }
  ScrollCell* GetCellView(ScrollList& list, int row, int) override {
    // The cast holds because cellTemplate puts a RowCell on the root object it builds.
    auto* c = static_cast<RowCell*>(list.GetCellView(cellTemplate));
    c->gameObject()->setName("Cell " + std::to_string(row));
    c->SetItem(row);
    return c;
  }
};

// Returns the data indexes in the list's order. A cell that was reused without being filled again
// fails the name and row checks.
std::vector<int> rowsShown(const ScrollList& list) {
  std::vector<int> out;
  for (auto* c : list.activeCells()) {
    EXPECT_EQ(c->gameObject()->name(), "Cell " + std::to_string(c->dataIndex));
    EXPECT_EQ(static_cast<RowCell*>(c)->row, c->dataIndex);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    out.push_back(c->dataIndex);
  }
  return out;
}
}  // namespace

TEST(ScrollList, ThousandRowsCreateOnlyTheVisibleCellsAndReuseThemWhileScrolling) {
  Engine e;
  auto* view = GameObject::Create("ScrollView_Rank");
  auto* list = view->AddComponent<ScrollList>();
  list->setViewportSize(500);
  Rows rows;
  list->setDelegate(&rows);
  EXPECT_TRUE(list->activeCells().empty()) << "the reload waits for the list's next update";
  e.Step(1.0 / 60);
  EXPECT_EQ(list->numberOfCells(), 1000);
  EXPECT_EQ(rowsShown(*list), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list->createdCellCount(), 5);
  EXPECT_FLOAT_EQ(list->scrollSize(), 100000 - 500);

  std::set<GameObject*> objects;
  // A step of 37 does not divide the row height of 100, so the view stops at many offsets. At 37
  // it spans 37 to 537 and touches six rows, 0 to 5; at 3700 it fits exactly five, 37 to 41.
  for (float pos = 0; pos <= list->scrollSize(); pos += 37) {
    list->setScrollPosition(pos);
    auto shown = rowsShown(*list);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), static_cast<int>(pos / 100));
    EXPECT_LE(shown.size(), 6u);
    for (auto* c : list->activeCells()) {
      objects.insert(c->gameObject());
      EXPECT_FLOAT_EQ(c->transform().localPosition().y, -100.0f * static_cast<float>(c->dataIndex));
    }
  }
  EXPECT_EQ(list->createdCellCount(), 6);
  EXPECT_EQ(objects.size(), 6u);
  EXPECT_EQ(view->transform().Find("Content")->childCount(), 6);

  // Far beyond the end, the position is held at the scroll size, 99500, where row 995 is the first
  // in view.
  list->setScrollPosition(1e9f);
  EXPECT_EQ(rowsShown(*list), (std::vector<int>{995, 996, 997, 998, 999}));

  // Redraw the visible cells; reload at the top with fewer rows.
  list->RefreshActiveCellViews();
  for (auto* c : list->activeCells()) EXPECT_EQ(static_cast<RowCell*>(c)->redraws, 1);
  rows.count = 3;
  // Takes effect at once, without a step, and goes back to the top. The six existing cells are
  // enough, so the created count stays.
  list->ReloadData();
  EXPECT_EQ(rowsShown(*list), (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
  EXPECT_EQ(list->createdCellCount(), 6);
  rows.count = 0;
  list->ReloadData();
  EXPECT_TRUE(list->activeCells().empty());
}

TEST(ScrollList, ReloadWorksBeforeTheListEverUpdatedAndRejectsTemplatesWithoutCells) {
  Engine e;
  auto* view = GameObject::Create("ScrollView");
  view->SetActive(false);
  auto* list = view->AddComponent<ScrollList>();
  // The object is inactive and no frame is stepped in this test, so setup and reload depend on
  // these direct calls.
  list->ForceInitialize();
  list->setViewportSize(250);
  Rows rows;
  rows.count = 10;
  list->setDelegate(&rows);
  list->ReloadData();
  EXPECT_EQ(rowsShown(*list), (std::vector<int>{0, 1, 2}));
  // Row 7 starts at 700, under the largest position of 1000 - 250 = 750, so it can stand at the
  // top; the view then ends at 950, inside row 9.
  list->JumpToDataIndex(7);
  EXPECT_EQ(rowsShown(*list), (std::vector<int>{7, 8, 9}));

  Prefab bare("Bare", [](GameObject* parent) { return GameObject::Create("Bare", parent); });
  EXPECT_THROW(list->GetCellView(bare), std::logic_error);
}
