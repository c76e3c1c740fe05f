/*
 * Writes a page number into the item's texts and picks their colour by comparing the number with
 * the player's cleared episode.
 */
#include "menus/WallpaperPageItem.h"

#include <charconv>

#include "frame/SceneElements.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "player/MyInfo.h"

namespace WenloSoft {

void WallpaperPageItem::SetText(const std::string& value) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole string must be a number: "12" gives 12, while "12a" stops early and an empty string
  // fails, so both count as 0.
  if (error != std::errc() || end != value.data() + value.size()) number = 0;
  const Engine::Color color = IsValid(number) ? VALID_COLOR : INVALID_COLOR;
  // The normal and the selected number, both coloured alike.
  for (Engine::Text* text : gameObject()->GetComponentsInChildren<Engine::Text>(true)) {
    text->color = color;
    text->SetText(value);
  }
}

// With 5 cleared, 5 is valid and 6 is not. Derived items can override the rule, and SetText
// follows it.
bool WallpaperPageItem::IsValid(int value) const {
  return MyInfo::Instance().account().clearedEpisode() >= value;
}

void WallpaperPageItem::SetPage(int pageNumber, bool selected) {
  if (Engine::GameObject* normal = FindElement(*gameObject(), "txtNormal")) normal->SetActive(!selected);
  if (Engine::GameObject* current = FindElement(*gameObject(), "txtSelect")) current->SetActive(selected);
  SetText(std::to_string(pageNumber));
}

}  // namespace WenloSoft
