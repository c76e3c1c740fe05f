// tuffle-pack list: prints every archive of a packaged-data folder with its dependencies and
// its assets.
#pragma once

#include <cstdio>
#include <string>

#include "pack/Report.h"

namespace Pack {

// Writes the listing to out; faults met while loading go to the report.
void List(const std::string& dir, std::FILE* out, Report& report);

}  // namespace Pack
