// WallpaperPageItem: one page number of a carousel's page indicator (the wallpapers' and, by
// GalleryPageItem, the gallery's). SetText reads the value as a whole number (0 when it is not
// one) and colours every number text of the item, the normal "txtNormal" and the current
// "txtSelect", red when IsValid holds for it, else grey-brown; then it shows the text. SetPage
// shows txtSelect for the current page and txtNormal for the others. IsValid here: the
// episode of that number is cleared (clearedEpisode >= value).
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/ListControls.h"

namespace WenloSoft {

class WallpaperPageItem : public Engine::Component, public Engine::IPageItem {
 public:
  static constexpr Engine::Color VALID_COLOR{187 / 255.0f, 62 / 255.0f, 62 / 255.0f, 1};
  static constexpr Engine::Color INVALID_COLOR{81 / 255.0f, 80 / 255.0f, 70 / 255.0f, 1};

  void SetText(const std::string& value);
  virtual bool IsValid(int value) const;
  void SetPage(int pageNumber, bool selected) override;
};

}  // namespace WenloSoft
