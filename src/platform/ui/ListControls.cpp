/*
 * Drives a snapping carousel, a page-number strip and a list that reuses its cells for the rows in
 * view. The carousel keeps one scroll offset, which drags, glides and instant jumps change and
 * Apply turns into the content's position. When a scroll ends it raises onEndScroll, which the
 * page strip listens to in order to redraw its window of numbers. The recycling list stores no
 * offset: it derives the scrolled distance from the ScrollRect's bounds and rebinds cells from
 * that in LateUpdate. Templates are looked up in Awake, so cells can be made only after it has
 * run.
 */
#include "platform/ui/ListControls.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include "platform/core/Application.h"

#include "platform/core/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Engine {

namespace {
// Both list types hand out rows through here. A cell may hold several receivers, and each gets the
// same index.
void CallUpdateContent(GameObject& cell, int index) {
  for (IListCell* c : cell.GetComponentsInChildren<IListCell>(true)) c->UpdateContent(index);
}

// An empty path means no template is wanted and gives an empty Ref without a warning. A template
// that is found is switched off so that it does not show as an item itself; code that clones it
// sets the clone's active state explicitly.
Ref<GameObject> FindTemplate(GameObject& owner, const std::string& path, const char* what) {
  if (path.empty()) return {};
  GameObject* t = owner.FindChild(path);
  if (!t) {
    Log::Warning(fmt::format("{} {}: no template \"{}\"", what, owner.Path(), path));
    return {};
  }
  t->SetActive(false);
  return t;
}
}  // namespace

// ---------------------------------------------------------------- SnapScroll

void SnapScroll::Awake() {
  if (GameObject* c = content.empty() ? nullptr : gameObject()->FindChild(content)) {
    _content = c;
    // Apply adds the offset to this resting position, so it has to be read before the content is
    // first moved.
    _contentOrigin = c->rectTransform().anchoredPosition();
  } else {
    Log::Warning(fmt::format("SnapScroll {}: no content element \"{}\"", gameObject()->Path(), content));
  }
  _template = FindTemplate(*gameObject(), cellTemplate, "SnapScroll");
  // Refresh needs both _content and _template, the latter to leave the template out of the items.
  Refresh();
}

GameObject* SnapScroll::GetItem(int index) const {
  if (index < 0 || index >= itemCount()) return nullptr;
  return _items[static_cast<size_t>(index)].get();
}

// Item order follows child order, and inactive or destroyed children take up no slot. Only the
// coordinate along the scroll axis is written: with cellSize 100, item 2 lands at x = 200, or at y
// = -200 in a vertical row, since y grows upwards.
void SnapScroll::Refresh() {
  _items.clear();
  GameObject* c = _content.get();
  if (!c) return;
  for (auto& child : c->children()) {
    if (child.get() == _template.get() || !child->activeSelf() || child->IsDestroyed()) continue;
    _items.push_back(child.get());
  }
  for (size_t k = 0; k < _items.size(); ++k) {
    RectTransform& r = _items[k]->rectTransform();
    Vector2 p = r.anchoredPosition();
    (vertical ? p.y : p.x) = (vertical ? -1.0f : 1.0f) * static_cast<float>(k) * cellSize;
    r.SetAnchoredPosition(p);
  }
  // With no items the upper bound is held at 0, because clamp needs a range that is not reversed.
  _current = std::clamp(_current, 0, std::max(0, itemCount() - 1));
  Apply();
}

// Cells are never deleted when the count shrinks, only hidden for reuse. With 5 made and a count
// of 3, cells 3 and 4 go inactive. A negative count is treated as 0.
void SnapScroll::SetItemCount(int count) {
  GameObject* c = _content.get();
  GameObject* t = _template.get();
  if (!c || !t) {
    Log::Error(
        fmt::format("SnapScroll {}: SetItemCount needs a content and a cell template", gameObject()->Path()));
    return;
  }
  count = std::max(0, count);
  while (static_cast<int>(_madeCells.size()) < count) {
    GameObject* cell = GameObject::Instantiate(*t, c);
    if (!cell) return;
    cell->SetName(fmt::format("{}_{}", t->name(), _madeCells.size()));
    _madeCells.push_back(cell);
  }
  for (size_t i = 0; i < _madeCells.size(); ++i)
    if (GameObject* cell = _madeCells[i].get()) cell->SetActive(static_cast<int>(i) < count);
  // This must follow the activation above, since Refresh collects only active children.
  // RefreshCells then binds by position in that new list.
  Refresh();
  RefreshCells();
}

void SnapScroll::BindCell(GameObject& cell, int index) {
  CallUpdateContent(cell, index);
}

void SnapScroll::RefreshCells() {
  for (size_t i = 0; i < _items.size(); ++i)
    if (GameObject* cell = _items[i].get()) BindCell(*cell, static_cast<int>(i));
}

// A negative offset brings later items to the origin: at -100 a horizontal content moves 100 left,
// a vertical one 100 up.
void SnapScroll::Apply() {
  GameObject* c = _content.get();
  if (!c) return;
  Vector2 p = _contentOrigin;
  if (vertical)
    p.y -= _offset;
  else
    p.x += _offset;
  c->rectTransform().SetAnchoredPosition(p);
}

// With cellSize 100, an offset of -260 gives 2.6 and so item 3. The early return also prevents a
// division by zero, and the clamp keeps overshoot at the end items.
int SnapScroll::NearestIndex(float off) const {
  if (itemCount() == 0 || cellSize <= 0) return 0;
  const int i = static_cast<int>(std::lround(-off / cellSize));
  return std::clamp(i, 0, itemCount() - 1);
}

// Ends any drag and replaces a glide in progress, whose own onEndScroll is then not raised. The
// index is clamped. In the animated case _current keeps its old value until LateUpdate finishes
// the glide; the instant case updates it and notifies before returning.
void SnapScroll::ScrollTo(int index, bool animate, bool notify) {
  if (itemCount() == 0) return;
  index = std::clamp(index, 0, itemCount() - 1);
  const float target = -static_cast<float>(index) * cellSize;
  _dragging = false;
  _velocity = 0;
  if (!animate || snapDuration <= 0) {
    _snapping = false;
    _offset = target;
    _current = index;
    Apply();
    if (notify) onEndScroll.Invoke(index);
    return;
  }
  _snapping = true;
  _snapFrom = _offset;
  _snapTo = target;
  _snapElapsed = 0;
  _notifyAtEnd = notify;
}

// Turning scrolling off in mid-drag settles the row on the nearest item, so it does not stay
// between two.
void SnapScroll::SetScrollable(bool value) {
  scrollable = value;
  if (!value && _dragging) {
    _dragging = false;
    ScrollTo(NearestIndex(_offset), true);
  }
}

void SnapScroll::OnInitializePotentialDrag(PointerEventData&) {}

void SnapScroll::OnBeginDrag(PointerEventData& event) {
  if (!scrollable || !_content || itemCount() == 0) return;
  // The pointer is measured in the parent's space because the content moves with the drag, and
  // measuring in its own space would feed that motion back into the result.
  GameObject* parent = _content->parent() ? _content->parent() : gameObject();
  Vector2 local;
  if (!Canvas::ScreenToLocal(parent->rectTransform(), event.position, &local)) return;
  _dragging = true;
  _snapping = false;
  _dragStartOffset = _offset;
  // The vertical pointer is negated to match the offset, which decreases as the content moves up.
  _dragStartPointer = vertical ? -local.y : local.x;
  _velocity = 0;
  _samples.clear();
  AddSample();
}

void SnapScroll::OnDrag(PointerEventData& event) {
  if (!_dragging) return;
  GameObject* parent = _content->parent() ? _content->parent() : gameObject();
  Vector2 local;
  if (!Canvas::ScreenToLocal(parent->rectTransform(), event.position, &local)) return;
  float next = _dragStartOffset + ((vertical ? -local.y : local.x) - _dragStartPointer);
  // Past either end the row follows the finger at a third of its speed.
  const float lo = -static_cast<float>(itemCount() - 1) * cellSize;
  // With 5 items of 100 the range is -400 to 0. A raw offset of 30 becomes 10, and -460 becomes
  // -420.
  if (next > 0) next *= 1.0f / 3.0f;
  if (next < lo) next = lo + (next - lo) / 3.0f;
  _offset = next;
  Apply();
}

// With samples at 0, 0.05 and 0.12 s and a new one at 0.2 s, the window starts at 0.1, so the
// first is dropped and 0.05 stays as the start.
void SnapScroll::AddSample() {
  const double now = App().GetTime().unscaledTime();
  _samples.push_back({now, _offset});
  // Keep one sample at or before the window's start, so the speed spans the whole window.
  while (_samples.size() > 2 && _samples[1].time <= now - FLICK_WINDOW) _samples.erase(_samples.begin());
}

void SnapScroll::OnEndDrag(PointerEventData&) {
  if (!_dragging) return;
  _dragging = false;
  AddSample();
  const Sample& first = _samples.front();
  const double span = _samples.back().time - first.time;
  _velocity = span > 0 ? static_cast<float>((_offset - first.offset) / span) : 0;
  // A slow release picks the nearest item, a flick the next one in its direction. At offset -130
  // with cellSize 100, raw is 1.3: a fast negative velocity gives item 2, a fast positive one item
  // 1. ScrollTo clamps a target past either end.
  int target = NearestIndex(_offset);
  if (cellSize > 0) {
    const float raw = -_offset / cellSize;
    if (_velocity < -flickSpeed)
      target = static_cast<int>(std::ceil(raw));
    else if (_velocity > flickSpeed)
      target = static_cast<int>(std::floor(raw));
  }
  ScrollTo(target, true);
}

// The pressed object may lie deep inside an item, so the climb stops at the direct child of the
// content. During a glide no item counts as centred, so clicking the old current item scrolls back
// to it.
void SnapScroll::OnPointerClick(PointerEventData& event) {
  if (!scrollable) return;
  GameObject* c = _content.get();
  GameObject* hit = event.pressTarget.get();
  while (hit && hit->parent() != c) hit = hit->parent();
  if (!hit) return;
  for (int i = 0; i < itemCount(); ++i) {
    if (_items[static_cast<size_t>(i)].get() != hit) continue;
    const bool centre = i == _current && !_snapping;
    if (!centre) ScrollTo(i, true);
    onItemClicked.Invoke(i, centre);
    return;
  }
}

void SnapScroll::LateUpdate() {
  const double dt = App().GetTime().unscaledDeltaTime();
  // Sampling continues while the finger rests, so holding still before release brings the measured
  // speed down to zero.
  if (_dragging) {
    AddSample();
    return;
  }
  if (!_snapping) return;
  _snapElapsed += dt;
  const float t = std::min(1.0f, static_cast<float>(_snapElapsed / snapDuration));
  // Cubic ease-out: halfway through the time the row has covered 0.875 of the distance.
  const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
  _offset = _snapFrom + (_snapTo - _snapFrom) * eased;
  Apply();
  if (_snapElapsed + 1e-6 >= snapDuration) {
    // The state is settled before listeners run, so a handler can call ScrollTo and start a new
    // glide without it being overwritten here.
    _snapping = false;
    _offset = _snapTo;
    Apply();
    _current = NearestIndex(_offset);
    if (_notifyAtEnd) onEndScroll.Invoke(_current);
  }
}

// ---------------------------------------------------------------- PageIndicator

void PageIndicator::Awake() {
  _template = FindTemplate(*gameObject(), itemTemplate, "PageIndicator");
}

void PageIndicator::OnDestroy() {
  if (SnapScroll* s = _scroll.get()) s->onEndScroll.RemoveListener(_listener);
}

// The old listener is removed first, so one indicator does not follow two scrolls. Passing null
// just detaches. The closing Show fills the strip at once instead of at the next onEndScroll.
void PageIndicator::SetScroll(SnapScroll* scroll) {
  if (SnapScroll* old = _scroll.get()) old->onEndScroll.RemoveListener(_listener);
  _scroll = scroll;
  if (!scroll) return;
  Ref<PageIndicator> self(this);
  _listener = scroll->onEndScroll.AddListener([self, scroll](int index) {
    if (PageIndicator* p = self.get()) p->Show(index, scroll->itemCount());
  });
  Show(scroll->currentIndex(), scroll->itemCount());
}

// Only stores the value; the strip changes at the next Show.
void PageIndicator::SetVisibleCount(int count) {
  visibleCount = std::max(0, count);
}

void PageIndicator::Show(int index, int count) {
  GameObject* t = _template.get();
  if (!t) return;
  const int n = std::clamp(visibleCount, 0, std::max(0, count));
  GameObject* parent = t->parent() ? t->parent() : gameObject();
  while (static_cast<int>(_items.size()) < n) {
    GameObject* item = GameObject::Instantiate(*t, parent);
    if (!item) return;
    item->SetName(fmt::format("{}_{}", t->name(), _items.size()));
    _items.push_back(item);
  }
  // Centres the window on index but keeps it inside the pages. With 10 pages and 5 shown, index 4
  // gives pages 3 to 7, and index 9 gives 6 to 10.
  const int first = std::clamp(index - n / 2, 0, std::max(0, count - n));
  _first = first + 1;
  for (size_t i = 0; i < _items.size(); ++i) {
    GameObject* item = _items[i].get();
    if (!item) continue;
    const bool shown = static_cast<int>(i) < n;
    item->SetActive(shown);
    if (!shown) continue;
    const int page = first + static_cast<int>(i);
    auto pageItems = item->GetComponentsInChildren<IPageItem>(true);
    for (IPageItem* p : pageItems) p->SetPage(page + 1, page == index);
    // Items without an IPageItem fall back to showing the number in their Text.
    if (pageItems.empty())
      if (Text* text = item->GetComponentInChildren<Text>(true)) text->SetText(std::to_string(page + 1));
  }
}

// ---------------------------------------------------------------- RecyclingList

void RecyclingList::Awake() {
  _template = FindTemplate(*gameObject(), cellTemplate, "RecyclingList");
}

ScrollRect* RecyclingList::Scroll() const {
  return gameObject() ? gameObject()->GetComponent<ScrollRect>() : nullptr;
}

void RecyclingList::SetItemCount(int count) {
  _count = std::max(0, count);
  ScrollRect* scroll = Scroll();
  RectTransform* c = scroll ? scroll->contentRect() : nullptr;
  if (!c) {
    Log::Error(fmt::format("RecyclingList {}: needs a ScrollRect with a content", gameObject()->Path()));
    return;
  }
  const float stride = cellSize + spacing;
  // The last row has no spacing after it: padding 10 and 3 rows of 100 with spacing 5 make 320.
  const float length = _count > 0 ? paddingStart + static_cast<float>(_count) * stride - spacing : 0;
  const Vector2 size = c->size();
  c->SetSize(vertical ? Vector2{size.x, length} : Vector2{length, size.y});
  // A shorter list must not leave the view scrolled past its end.
  const Rect b = scroll->ContentBounds();
  const Rect v = scroll->ViewBounds();
  // Distance scrolled from the start: between the top edges when vertical, between the left edges
  // otherwise.
  const float scrolled = vertical ? (b.y + b.height) - (v.y + v.height) : v.x - b.x;
  const float maxScroll = std::max(0.0f, length - (vertical ? v.height : v.width));
  const float wanted = std::clamp(scrolled, 0.0f, maxScroll);
  if (wanted != scrolled) {
    Vector2 p = c->anchoredPosition();
    if (vertical)
      p.y += wanted - scrolled;
    else
      p.x -= wanted - scrolled;
    c->SetAnchoredPosition(p);
    scroll->StopMovement();
  }
  for (auto& cell : _cells) cell.index = -1;  // every row is bound again
  UpdateCells();
}

// Pins the cell to the content's start edge and offsets by the pivot so that its leading edge
// falls at the row's start. With a start of 210, size 100 and pivot 0.5, ap is -260 vertically and
// 260 horizontally. The cross axis is left alone.
void RecyclingList::Place(GameObject& cell, int index) {
  RectTransform& r = cell.rectTransform();
  const float at = paddingStart + static_cast<float>(index) * (cellSize + spacing);
  Vector2 amin = r.anchorMin(), amax = r.anchorMax(), ap = r.anchoredPosition(), sd = r.sizeDelta();
  const Vector2 pivot = r.pivot();
  if (vertical) {
    amin.y = amax.y = 1;
    sd.y = cellSize;
    ap.y = -at - cellSize * (1 - pivot.y);
  } else {
    amin.x = amax.x = 0;
    sd.x = cellSize;
    ap.x = at + cellSize * pivot.x;
  }
  r.SetAnchorMin(amin);
  r.SetAnchorMax(amax);
  r.SetSizeDelta(sd);
  r.SetAnchoredPosition(ap);
}

void RecyclingList::Bind(Cell& cell, int index) {
  GameObject* o = cell.object.get();
  if (!o) return;
  cell.index = index;
  Place(*o, index);
  if (!o->activeSelf()) o->SetActive(true);
  CallUpdateContent(*o, index);
  // Listeners run last, when the cell is placed, active and updated.
  onBindCell.Invoke(o, index);
}

void RecyclingList::UpdateCells() {
  ScrollRect* scroll = Scroll();
  GameObject* t = _template.get();
  if (!scroll || !scroll->contentRect() || !t) return;
  GameObject* content = scroll->contentRect()->gameObject();
  const Rect b = scroll->ContentBounds();
  const Rect v = scroll->ViewBounds();
  const float scrolled = vertical ? (b.y + b.height) - (v.y + v.height) : v.x - b.x;
  const float viewSize = vertical ? v.height : v.width;
  const float stride = cellSize + spacing;
  int first = 0, last = -1;
  if (_count > 0 && stride > 0) {
    // Scrolled 250 in a view of 300 with a stride of 100 and no padding gives rows 2 to 5.
    // Clamping keeps one end row live even when scrolled past the list.
    first = std::clamp(static_cast<int>(std::floor((scrolled - paddingStart) / stride)), 0, _count - 1);
    last = std::clamp(static_cast<int>(std::floor((scrolled + viewSize - paddingStart) / stride)), 0,
                      _count - 1);
  }
  // Cells whose row left the view become free; rows already shown keep their cell.
  std::vector<char> shown(static_cast<size_t>(std::max(0, last - first + 1)), 0);
  // Freeing comes before binding so that cells that left the view can serve the new rows. An index
  // of -1 marks a cell to be rebound; -2 marks one already hidden, which is not deactivated again
  // on each pass.
  for (auto& cell : _cells) {
    if (!cell.object) continue;
    if (cell.index >= first && cell.index <= last) {
      shown[static_cast<size_t>(cell.index - first)] = 1;
    } else if (cell.index != -2) {
      cell.index = -2;  // free and parked
      cell.object->SetActive(false);
    }
  }
  for (int row = first; row <= last; ++row) {
    if (shown[static_cast<size_t>(row - first)]) continue;
    Cell* free = nullptr;
    for (auto& cell : _cells)
      if (cell.object && cell.index < 0) {
        free = &cell;
        break;
      }
    // Cells are made only when no free one is left, so the pool grows to the largest number of
    // rows shown at once.
    if (!free) {
      GameObject* made = GameObject::Instantiate(*t, content);
      if (!made) return;
      made->SetName(fmt::format("{}_{}", t->name(), _cells.size()));
      _cells.push_back({made, -1});
      free = &_cells.back();
    }
    Bind(*free, row);
  }
}

void RecyclingList::RefreshCells() {
  for (auto& cell : _cells)
    if (cell.object && cell.index >= 0) Bind(cell, cell.index);
}

void RecyclingList::JumpTo(int index) {
  ScrollRect* scroll = Scroll();
  RectTransform* c = scroll ? scroll->contentRect() : nullptr;
  if (!c || _count == 0) return;
  index = std::clamp(index, 0, _count - 1);
  const Rect b = scroll->ContentBounds();
  const Rect v = scroll->ViewBounds();
  const float length = vertical ? b.height : b.width;
  const float viewSize = vertical ? v.height : v.width;
  const float scrolled = vertical ? (b.y + b.height) - (v.y + v.height) : v.x - b.x;
  float wanted = paddingStart + static_cast<float>(index) * (cellSize + spacing);
  // Rows near the end cannot reach the start of the view: with 10 rows of 100 in a view of 300,
  // row 9 asks for 900 and gets 700.
  wanted = std::clamp(wanted, 0.0f, std::max(0.0f, length - viewSize));
  Vector2 p = c->anchoredPosition();
  if (vertical)
    p.y += wanted - scrolled;
  else
    p.x -= wanted - scrolled;
  c->SetAnchoredPosition(p);
  scroll->StopMovement();
  // Binding now lets the caller find the target row's cell without waiting for LateUpdate.
  UpdateCells();
}

// The visitor must not cause new cells to be made, since growing _cells would invalidate this
// loop.
void RecyclingList::ForEachLiveCell(const std::function<void(GameObject&, int)>& visit) const {
  for (const auto& cell : _cells)
    if (cell.object && cell.index >= 0) visit(*cell.object, cell.index);
}

int RecyclingList::liveCellCount() const {
  int n = 0;
  for (const auto& cell : _cells) n += cell.object && cell.index >= 0;
  return n;
}

void RecyclingList::LateUpdate() {
  UpdateCells();
}

}  // namespace Engine
