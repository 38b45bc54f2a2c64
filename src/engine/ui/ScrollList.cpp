/*
 * Keeps a table of row offsets and sizes and gives cells only to the rows that cross the window. A
 * reload asks the delegate for the table; every scroll change then goes through refreshVisible,
 * which returns cells of rows that left to the recycled list and asks the delegate for the new
 * ones. The delegate normally calls back into GetCellView, which reuses a recycled cell or makes
 * one. A cell in use belongs in the active list, a spare one in the recycled list.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace eng {

void ScrollList::setDelegate(ScrollListDelegate* d) {
  delegate_ = d;
  reloadPending_ = true;
}

void ScrollList::Update() {
  if (reloadPending_) ReloadData(0);
}

void ScrollList::ForceInitialize() {
  if (content_) return;
  content_ = GameObject::Create("Content", gameObject());
  // A viewport size set earlier wins. Otherwise it is read once along the current direction, so
  // the direction should be set before this runs.
  if (viewport_ <= 0)
    if (auto* rt = gameObject()->GetComponent<RectTransform>())
      viewport_ = direction_ == Direction::Vertical ? rt->size().y : rt->size().x;
}

GameObject* ScrollList::content() {
  ForceInitialize();
  return content_;
}

void ScrollList::setViewportSize(float s) {
  viewport_ = s < 0 ? 0 : s;
  // A larger window shortens the scroll range: for content of 1000, going from 200 to 400 lowers
  // the limit from 800 to 600, so the position is clamped again.
  if (initialized() && !sizes_.empty()) setScrollPosition(scrollPos_);
}

// Drops cells destroyed from outside. The loops that follow it use the references without testing
// them.
void ScrollList::prune() {
  auto dead = [](const Ref<ScrollCell>& r) { return !r || r->gameObject()->destroyPending(); };
  active_.erase(std::remove_if(active_.begin(), active_.end(), dead), active_.end());
  recycled_.erase(std::remove_if(recycled_.begin(), recycled_.end(), dead), recycled_.end());
}

std::vector<ScrollCell*> ScrollList::activeCells() const {
  std::vector<ScrollCell*> out;
  for (auto& r : active_)
    if (r) out.push_back(r.get());
  return out;
}

ScrollCell* ScrollList::GetCellView(const Prefab& cellTemplate) {
  ForceInitialize();
  prune();
  for (size_t i = 0; i < recycled_.size(); ++i) {
    ScrollCell* c = recycled_[i].get();
    // Cells are matched by template name alone, and a reused one still carries what its former row
    // left in it.
    if (c->cellIdentifier != cellTemplate.name()) continue;
    recycled_.erase(recycled_.begin() + static_cast<long>(i));
    c->gameObject()->SetActive(true);
    return c;
  }
  GameObject* g = cellTemplate.Instantiate(content_);
  if (!g) throw std::logic_error("cell template " + cellTemplate.name() + " made no object");
  auto* cell = g->GetComponent<ScrollCell>();
  if (!cell) throw std::logic_error("cell template " + cellTemplate.name() + " has no cell component");
  cell->cellIdentifier = cellTemplate.name();
  if (!g->activeSelf()) g->SetActive(true);
  ++created_;
  return cell;
}

void ScrollList::recycleAll() {
  prune();
  for (auto& c : active_) {
    c->gameObject()->SetActive(false);
    recycled_.push_back(c);
  }
  active_.clear();
}

void ScrollList::ReloadData(float factor) {
  reloadPending_ = false;
  ForceInitialize();
  // Every cell is given back, so rows that stay in view are also asked for and drawn again.
  recycleAll();
  sizes_.clear();
  offsets_.clear();
  int n = delegate_ ? std::max(0, delegate_->GetNumberOfCells(*this)) : 0;
  float at = 0;
  for (int i = 0; i < n; ++i) {
    float s = std::max(0.0f, delegate_->GetCellViewSize(*this, i));
    offsets_.push_back(at);
    sizes_.push_back(s);
    // Sizes 50, 50, 30 with spacing 10 give offsets 0, 60, 120. The content ends at 150, as no
    // spacing follows the last row; with a window of 100, a factor of 0.5 scrolls to 25.
    at += s + spacing_;
  }
  scrollPos_ = std::clamp(factor, 0.0f, 1.0f) * scrollSize();
  refreshVisible();
}

float ScrollList::scrollSize() const {
  if (sizes_.empty()) return 0;
  float content = offsets_.back() + sizes_.back();
  return std::max(0.0f, content - viewport_);
}

void ScrollList::setScrollPosition(float p) {
  scrollPos_ = std::clamp(p, 0.0f, scrollSize());
  refreshVisible();
}

void ScrollList::JumpToDataIndex(int row) {
  if (row < 0 || row >= numberOfCells()) return;
  setScrollPosition(offsets_[static_cast<size_t>(row)]);
}

ScrollCell* ScrollList::cellAt(int row) const {
  for (auto& c : active_)
    if (c && c->dataIndex == row) return c.get();
  return nullptr;
}

void ScrollList::place(ScrollCell* c, int row) {
  float off = offsets_[static_cast<size_t>(row)];
  Transform& t = c->transform();
  Vector3 lp = t.localPosition();
  // Rows run downward, so offset 60 becomes y = -60.
  if (direction_ == Direction::Vertical) lp.y = -off;
  else lp.x = off;
  if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) {
    Vector2 a = rt->anchoredPosition();
    if (direction_ == Direction::Vertical) a.y = -off;
    else a.x = off;
    rt->setAnchoredPosition(a);
  } else {
    t.setLocalPosition(lp);
  }
}

void ScrollList::refreshVisible() {
  // Delegate calls and cell activation may scroll the list again; a nested pass would change the
  // lists while this one walks them.
  if (inRefresh_ || !delegate_) return;
  inRefresh_ = true;
  prune();
  float top = scrollPos_, bottom = scrollPos_ + viewport_;
  auto visible = [&](int row) {
    float a = offsets_[static_cast<size_t>(row)], b = a + sizes_[static_cast<size_t>(row)];
    return b > top && a < bottom;
  };
  // Rows that left the window give their cells back.
  std::vector<Ref<ScrollCell>> keep;
  // Done before new rows are filled, so that their cells can be reused in the same pass.
  for (auto& c : active_) {
    if (c->dataIndex >= 0 && c->dataIndex < numberOfCells() && visible(c->dataIndex)) {
      keep.push_back(c);
    } else {
      c->gameObject()->SetActive(false);
      recycled_.push_back(c);
    }
  }
  active_ = keep;
  // The first visible row: binary search on the offsets.
  int n = numberOfCells();
  // Finds the first offset beyond the top and steps back one: with offsets 0, 60, 120 and top 70,
  // that is row 1. If the top lies in the spacing after that row, the visibility test below skips
  // it.
  auto it = std::upper_bound(offsets_.begin(), offsets_.end(), top);
  int first = std::max(0, static_cast<int>(it - offsets_.begin()) - 1);
  for (int row = first; row < n && offsets_[static_cast<size_t>(row)] < bottom; ++row) {
    if (!visible(row) || cellAt(row)) continue;
    ScrollCell* c = delegate_->GetCellView(*this, row, row);
    // A row refused here stays empty and is asked for again at the next refresh.
    if (!c) continue;
    c->dataIndex = row;
    c->cellIndex = row;
    if (!c->gameObject()->activeSelf()) c->gameObject()->SetActive(true);
    // The delegate may return a spare cell without going through GetCellView; left in the recycled
    // list, it could be handed out for a second row.
    recycled_.erase(
        std::remove_if(recycled_.begin(), recycled_.end(), [&](const Ref<ScrollCell>& r) { return r.get() == c; }),
        recycled_.end());
    place(c, row);
    active_.emplace_back(c);
  }
  // Scrolling back appends earlier rows after the kept ones, so row order has to be restored.
  std::sort(active_.begin(), active_.end(),
            [](const Ref<ScrollCell>& a, const Ref<ScrollCell>& b) { return a->dataIndex < b->dataIndex; });
  inRefresh_ = false;
}

void ScrollList::RefreshActiveCellViews() {
  // A copy, because a cell's redraw may scroll or reload the list.
  auto cells = active_;
  for (auto& c : cells)
    if (c) c->RefreshCellView();
}

}  // namespace eng
