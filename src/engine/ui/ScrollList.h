#pragma once
// The recycling scroll list: a list view that asks its delegate for the number of rows, each
// row's (fixed) height and the cell of each visible row. Only the rows in view have cells; a
// cell that scrolls out of view is deactivated and handed out again, by the list's GetCellView,
// for the next row of the same template that comes into view.
//
// Installing a delegate makes the list reload at its next update; ReloadData reloads at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Resources.h"

namespace eng {

class ScrollList;

// Base of the components on cell templates.
class ScrollCell : public Component {
 public:
  int dataIndex = -1;  // the row it shows
  int cellIndex = -1;
  std::string cellIdentifier;  // its template's name
  // Redraw asked of every visible cell by ScrollList::RefreshActiveCellViews.
  virtual void RefreshCellView() {}
};

class ScrollListDelegate {
 public:
  virtual ~ScrollListDelegate() = default;
  virtual int GetNumberOfCells(ScrollList& list) = 0;
  virtual float GetCellViewSize(ScrollList& list, int dataIndex) = 0;
  // The cell for a row, normally list.GetCellView(template) with its row drawn.
  virtual ScrollCell* GetCellView(ScrollList& list, int dataIndex, int cellIndex) = 0;
};

class ScrollList : public Component {
 public:
  enum class Direction { Vertical, Horizontal };

  ScrollListDelegate* getDelegate() const { return delegate_; }
  // Takes effect (a reload) at the list's next update.
  void setDelegate(ScrollListDelegate* d);

  // A recycled cell of this template, active, or a new one made under the list's content.
  // Throws std::logic_error when the template's object has no ScrollCell.
  ScrollCell* GetCellView(const Prefab& cellTemplate);

  // Sets the list up now (also done by the first reload).
  void ForceInitialize();
  bool initialized() const { return content_ != nullptr; }
  // Asks the delegate again for everything and shows the rows in view, scrolled to
  // `scrollPositionFactor` (0 the top, 1 the bottom).
  void ReloadData(float scrollPositionFactor = 0);
  // Every visible cell redraws itself.
  void RefreshActiveCellViews();

  Direction direction() const { return direction_; }
  void setDirection(Direction d) { direction_ = d; }
  // Length of the visible window along the scroll direction.
  float viewportSize() const { return viewport_; }
  void setViewportSize(float s);
  float spacing() const { return spacing_; }
  void setSpacing(float s) { spacing_ = s; }

  float scrollPosition() const { return scrollPos_; }
  void setScrollPosition(float p);
  void ScrollBy(float d) { setScrollPosition(scrollPos_ + d); }
  void JumpToDataIndex(int row);
  // Content length minus the window (0 when everything fits).
  float scrollSize() const;

  int numberOfCells() const { return static_cast<int>(sizes_.size()); }
  // Visible cells, by row.
  std::vector<ScrollCell*> activeCells() const;
  ScrollCell* cellAt(int row) const;
  int createdCellCount() const { return created_; }
  int recycledCellCount() const { return static_cast<int>(recycled_.size()); }
  GameObject* content();

  void Update() override;

 private:
  void recycleAll();
  void refreshVisible();
  void place(ScrollCell* c, int row);
  ScrollListDelegate* delegate_ = nullptr;
  bool reloadPending_ = false;
  GameObject* content_ = nullptr;
  Direction direction_ = Direction::Vertical;
  float viewport_ = 0;
  float spacing_ = 0;
  float scrollPos_ = 0;
  std::vector<float> sizes_, offsets_;
  void prune();
  std::vector<Ref<ScrollCell>> active_;
  std::vector<Ref<ScrollCell>> recycled_;
  int created_ = 0;
  bool inRefresh_ = false;
};

}  // namespace eng
