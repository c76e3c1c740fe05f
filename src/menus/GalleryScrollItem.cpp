/*
 * Gives the gallery's cells their thumbnail and lock state, both derived from a stage number that
 * counts from 1 and, for the lock, from the account's cleared level.
 */
#include "menus/GalleryScrollItem.h"

#include <string>

#include "frame/SceneElements.h"
#include "menus/MoreUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
int ClearedLevel() {
  return MyInfo::Instance().account().clearedLevel();
}
}  // namespace

void GalleryBaseScrollItem::WenloAwake() {
  BaseScrollItem::WenloAwake();
  goDeselect = FindElement(*gameObject(), "goDeselect");
  goLock = FindElement(*gameObject(), "goLock");
}

void GalleryBaseScrollItem::Select(bool isSelect) {
  BaseScrollItem::Select(isSelect);
  if (goDeselect) goDeselect->SetActive(!isSelect);
}

void GalleryBaseScrollItem::RefreshLock() {
  // An item can be enabled before it is bound to a stage; it has no lock state to show until then.
  if (index <= 0) return;
  const bool locked = IsLock(index);
  if (goLock) goLock->SetActive(locked);
  if (imgThumb) imgThumb->SetAlpha(locked ? LOCKED_ALPHA : 1.0f);
}

bool GalleryScrollItem::IsLock(int index_) const {
  // At cleared level 4, item 4 is open and item 5 is locked.
  return ClearedLevel() < index_;
}

void GalleryScrollItem::SetThumbnail(int index_) {
  if (!imgThumb) return;
  MoreUI* frame = MoreUI::InstanceIfAny();
  const auto& set = frame ? frame->pictureSets().spritesGallery : nullptr;
  // Stage 1 takes sprite 0; without a loaded set the thumbnail is cleared.
  imgThumb->SetSprite(set ? set->GetSprite(index_ - 1) : nullptr);
}

void GalleryScrollItem::UpdateContent(int cell) {
  // The index must be bound first, as RefreshLock reads it.
  Initialize(cell + 1);
  RefreshLock();
}

bool GalleryPageItem::IsValid(int value) const {
  return ClearedLevel() >= value;
}

}  // namespace WenloSoft
