/*
 * Base behaviour of a carousel cell: it finds its elements, keeps its index and toggles its
 * selection frame.
 */
#include "menus/BaseScrollItem.h"

#include "frame/SceneElements.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace WenloSoft {

void BaseScrollItem::WenloAwake() {
  imgThumb = FindComponent<Engine::Image>(*gameObject(), "imgThumb");
  goSelect = FindElement(*gameObject(), "goSelect");
}

void BaseScrollItem::Initialize(int index_) {
  // Stored before SetThumbnail runs, so an override can already read index.
  index = index_;
  SetThumbnail(index_);
}

void BaseScrollItem::Select(bool isSelect) {
  if (goSelect) goSelect->SetActive(isSelect);
}

}  // namespace WenloSoft
