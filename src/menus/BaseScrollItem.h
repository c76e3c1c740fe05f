// BaseScrollItem: the base of the item views in the carousels of the gallery and the wallpapers
// (cells of an Engine::SnapScroll). Elements under the item: "imgThumb" (an Image, the
// thumbnail) and "goSelect" (the selection frame, shown while the item is the selected one).
// Initialize(index) stores the 1-based index and calls SetThumbnail(index), which each list
// overrides with its own picture set; Select(isSelect) shows or hides goSelect.
#pragma once

#include "frame/ui/DisplayBehaviour.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace WenloSoft {

class BaseScrollItem : public DisplayBehaviour {
 public:
  Engine::Image* imgThumb = nullptr;
  Engine::GameObject* goSelect = nullptr;
  int index = 0;

  void WenloAwake() override;
  virtual void Initialize(int index_);
  virtual void SetThumbnail(int index_) { (void)index_; }
  virtual void Select(bool isSelect);
};

}  // namespace WenloSoft
