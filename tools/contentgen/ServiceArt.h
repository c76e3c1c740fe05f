// Art of the game-service screens, drawn as cairo vectors in the UI skin's palette and written
// as the sheet `service_art` of the popup archive (ROOT/Resource/popup): `achievement_on` (a
// golden trophy with a star, for an unlocked achievement), `achievement_off` (the same trophy
// greyed with a padlock), `achievement_row` (the rounded card behind one achievement; sliced)
// and `consent_badge` (a shield with a heart, over the consent popup). No words: every label is
// the game's localized text.
#pragma once

#include <string>
#include <vector>

#include "contentgen/Sheet.h"

namespace Contentgen {

std::vector<SheetSprite> DrawServiceArt();
// Writes the sheet into ROOT/Resource/popup.
bool WriteServiceArt(const std::string& root);

}  // namespace Contentgen
