// The memories menu's episode list: its entries, the shared context, the list (MemoryScrollView)
// and its cells (MemoryScrollItem).
// - MemoryScrollView sits on the element of the list's snapping part (Engine::SnapScroll, the
//   menu's "scroller"), whose cells it makes from the SnapScroll's cell template, one per entry:
//   UpdateData(entries) sets the entries, Refresh binds every cell again, JumpTo(position) centres
//   an entry at once, context.OnCellClicked receives a cell's click with its 0-based position.
// - MemoryScrollItem, a cell: its thumbnail is picture episode - 1 of the lobby's memory set,
//   drawn grey with the lock "goLock" shown while watchEpisodeVideo < episode, in colour with
//   the lock hidden otherwise; it is selected when its episode is MoreMemory::selectedIndex + 1.
//   Select shows "imgSelected" only when selected, fading it in from 0 to 1 over 0.5 s, and makes
//   the cell the shared selectedItem. Its "button" (OnClickButton) unselects the shared
//   selectedItem, selects this cell and passes its position to the context's OnCellClicked.
// Elements of a cell, named after the fields: "imgThumb", "goLock", "button", "imgSelected".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/ListControls.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Material;
}  // namespace Engine

namespace WenloSoft {

struct MemoryScrollData {
  int32_t episode = 0;
};

struct MemoryScrollContext {
  int SelectedIndex = -1;
  std::function<void(int)> OnCellClicked;
};

class MemoryScrollView : public Engine::Component {
 public:
  Engine::SnapScroll* scroller = nullptr;  // on the same element
  MemoryScrollContext context;

  void UpdateData(std::vector<MemoryScrollData> items);
  void Refresh();
  void JumpTo(int position);
  void OnCellClicked(std::function<void(int)> action) { context.OnCellClicked = std::move(action); }
  int count() const { return static_cast<int>(_items.size()); }
  // The entry at that position, or none.
  const MemoryScrollData* DataAt(int position) const;

 protected:
  void Awake() override;

 private:
  std::vector<MemoryScrollData> _items;
};

class MemoryScrollItem : public Engine::Component, public Engine::IListCell {
 public:
  static constexpr double SELECT_FADE_SECONDS = 0.5;
  // The cell now highlighted, shared by every list (none when it went).
  static inline Engine::Ref<MemoryScrollItem> selectedItem;

  Engine::Image* imgThumb = nullptr;
  Engine::GameObject* goLock = nullptr;
  Engine::Button* button = nullptr;
  std::shared_ptr<Engine::Material> matColor;  // none: the ordinary sprite drawing
  std::shared_ptr<Engine::Material> matGray;
  Engine::Image* imgSelected = nullptr;

  void Initialize();
  // IListCell: the list binds this cell to its entry at `position`.
  void UpdateContent(int position) override;
  void UpdateContent(const MemoryScrollData& data);
  void Select(bool isSelect);
  void OnClickButton();

  int position() const { return _position; }
  int episode() const { return _episode; }
  bool isGray() const;

 protected:
  void Awake() override { Initialize(); }

 private:
  int _position = -1;
  int32_t _episode = 0;
  Engine::Tween _fade;
};

}  // namespace WenloSoft
