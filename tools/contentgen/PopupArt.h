// Art of the standard popups, drawn as cairo vectors in the UI skin's palette and written as
// the sheet `popup_art` of the popup archive (ROOT/Resource/popup): `popup_ok_badge` (the
// message popup's round badge), `popup_end_moon` (the exit question's sleepy moon),
// `popup_done_ribbon` (the wallpaper popup's ribbon) and `popup_ci_logo` (the brand mark of
// the credit screen). No words: every label is the game's localized text.
#pragma once

#include <string>
#include <vector>

#include "contentgen/Sheet.h"

namespace Contentgen {

std::vector<SheetSprite> DrawPopupArt();
// Writes the sheet into ROOT/Resource/popup.
bool WritePopupArt(const std::string& root);

}  // namespace Contentgen
