// The list controls of the menus.
// - SnapScroll: a row (or column) of items, one centred at a time: the snapping carousel of the
//   gallery and wallpapers and the snapping cell list of the memories. Item k sits k × cellSize
//   along the axis from item 0 (the items are the content's active children, or cells made from
//   cellTemplate by SetItemCount). Dragging moves the row (resisting past the ends: a third of
//   the finger's travel); releasing snaps to the nearest item, or, after a flick (the row's
//   speed over the last FLICK_WINDOW seconds of the drag above flickSpeed units/s), to the next
//   item in the flick's direction,
//   easing out over snapDuration seconds of unscaled time, then calls onEndScroll(index).
//   A click on an item calls onItemClicked(index, isCentre); a click on an item that is not
//   centred also scrolls to it. scrollable false ignores drags and clicks.
// - PageIndicator: page items made from a template, showing a window of visibleCount page
//   numbers around the scroll's current index; each item's IPageItem components are told their
//   1-based page number and whether it is the current one.
// - RecyclingList: a long vertical (or horizontal) list of itemCount rows of cellSize, shown
//   through the ScrollRect on the same element. Only the cells that can be seen (plus one)
//   exist; scrolling hands a cell that left the view to a row that entered it and calls its
//   IListCell::UpdateContent(row) (and onBindCell). The language and music lists use it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

class GameObject;
class ScrollRect;

// Implemented by a cell's component to receive its row (both SnapScroll cells and
// RecyclingList cells).
class IListCell {
 public:
  virtual ~IListCell() = default;
  virtual void UpdateContent(int index) = 0;
};

// Implemented by a page item's component.
class IPageItem {
 public:
  virtual ~IPageItem() = default;
  virtual void SetPage(int pageNumber, bool selected) = 0;
};

class SnapScroll : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPointerClickHandler {
 public:
  std::string content;       // relative path of the element holding the items
  std::string cellTemplate;  // relative path of the cell template (hidden), "" = none
  bool vertical = false;
  float cellSize = 100;
  static constexpr double FLICK_WINDOW = 0.1;
  float snapDuration = 0.2f;
  float flickSpeed = 600;
  bool scrollable = true;

  UiEvent<int, bool> onItemClicked;  // (index, isCentre)
  UiEvent<int> onEndScroll;          // index now centred

  template <class V>
  void VisitFields(V& v) {
    v("content", content);
    v("cellTemplate", cellTemplate);
    v("vertical", vertical);
    v("cellSize", cellSize);
    v("snapDuration", snapDuration);
    v("flickSpeed", flickSpeed);
    v("scrollable", scrollable);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  // Makes `count` cells from the template (reusing the ones made before) and binds them.
  void SetItemCount(int count);
  // Calls UpdateContent on every cell again.
  void RefreshCells();
  // Re-reads the items (the content's active children) and places them.
  void Refresh();
  int itemCount() const { return static_cast<int>(_items.size()); }
  GameObject* GetItem(int index) const;
  int currentIndex() const { return _current; }
  // Centres the item; animated over snapDuration or at once. notify: call onEndScroll after.
  void ScrollTo(int index, bool animate, bool notify = true);
  bool isMoving() const { return _snapping || _dragging; }
  void SetScrollable(bool value);
  // The scroll offset along the axis (0: item 0 centred, -cellSize: item 1 centred).
  float offset() const { return _offset; }

  void OnInitializePotentialDrag(PointerEventData& event) override;
  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;
  void OnPointerClick(PointerEventData& event) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Apply();
  float AxisOf(Vector2 v) const { return vertical ? v.y : v.x; }
  int NearestIndex(float offset) const;
  void BindCell(GameObject& cell, int index);

  Ref<GameObject> _content;
  Ref<GameObject> _template;
  std::vector<Ref<GameObject>> _items;
  std::vector<Ref<GameObject>> _madeCells;
  Vector2 _contentOrigin;
  float _offset = 0;
  float _dragStartOffset = 0;
  float _dragStartPointer = 0;
  float _velocity = 0;
  // The row's offset at the frames of the drag's last FLICK_WINDOW seconds (unscaled time).
  struct Sample {
    double time;
    float offset;
  };
  std::vector<Sample> _samples;
  void AddSample();
  bool _dragging = false;
  bool _snapping = false;
  bool _notifyAtEnd = true;
  float _snapFrom = 0;
  float _snapTo = 0;
  double _snapElapsed = 0;
  int _current = 0;
};

class PageIndicator : public Component {
 public:
  std::string itemTemplate;  // relative path of the page item template (hidden)
  int visibleCount = 5;
  template <class V>
  void VisitFields(V& v) {
    v("itemTemplate", itemTemplate);
    v("visibleCount", visibleCount);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  // Follows the scroll (its onEndScroll) from now on.
  void SetScroll(SnapScroll* scroll);
  void SetVisibleCount(int count);
  // Shows the window of page numbers around `index` of `count` pages.
  void Show(int index, int count);
  int firstPage() const { return _first; }  // 1-based page number of the first item shown

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<GameObject> _template;
  std::vector<Ref<GameObject>> _items;
  Ref<SnapScroll> _scroll;
  int _listener = 0;
  int _first = 1;
};

class RecyclingList : public Component {
 public:
  std::string cellTemplate;  // relative path of the cell template (hidden)
  bool vertical = true;
  float cellSize = 100;
  float spacing = 0;
  float paddingStart = 0;
  template <class V>
  void VisitFields(V& v) {
    v("cellTemplate", cellTemplate);
    v("vertical", vertical);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("paddingStart", paddingStart);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  UiEvent<GameObject*, int> onBindCell;

  void SetItemCount(int count);
  int itemCount() const { return _count; }
  // Binds every live cell to its row again (after the data changed).
  void RefreshCells();
  // Scrolls so that the row is at the start of the view.
  void JumpTo(int index);
  void ForEachLiveCell(const std::function<void(GameObject&, int)>& visit) const;
  int liveCellCount() const;
  int createdCellCount() const { return static_cast<int>(_cells.size()); }
  // Lays out the cells for the current scroll position (done every LateUpdate).
  void UpdateCells();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Cell {
    Ref<GameObject> object;
    int index = -1;
  };
  void Bind(Cell& cell, int index);
  void Place(GameObject& cell, int index);
  ScrollRect* Scroll() const;
  Ref<GameObject> _template;
  std::vector<Cell> _cells;
  int _count = 0;
};

}  // namespace Engine
