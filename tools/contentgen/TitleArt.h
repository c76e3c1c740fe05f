// Art of the title scene's company card, written into the title's authoring folder
// (Resource/title): the sheet "company_card" with the sprite "company_ci", the maker's emblem
// and name drawn for the card's white ground.
#pragma once

#include "contentgen/Screens.h"

namespace Contentgen {

bool WriteCompanyCard(const ScreenArtOptions& options);

}  // namespace Contentgen
