// tuffle-pack check: validates a packaged-data folder and names every fault it finds.
//
// Checking is a list of passes run one after another over the loaded folder; each adds the
// faults it finds to the report and keeps going. Loading the folder already reports missing or
// unreadable archives and manifests, duplicate asset names and dangling references (see
// PackedFolder). The passes live in CheckPasses.cpp; a new pass (data tables, stage pictures,
// ...) is a function in its own file plus one line in the list there.
#pragma once

#include <string>
#include <vector>

#include "pack/PackedFolder.h"
#include "pack/Report.h"

namespace Pack {

struct CheckPass {
  const char* name;         // short name, shown by "check --passes"
  const char* description;  // one line
  void (*run)(const PackedFolder& folder, Report& report);
};

// Every registered pass, in running order.
const std::vector<CheckPass>& CheckPasses();

// Loads the folder and runs every pass. Answers true when no fault was found.
bool Check(const std::string& dir, Report& report);

// The built-in passes (CheckPasses.cpp, CheckTextures.cpp, CheckCycles.cpp).
void CheckManifests(const PackedFolder& folder, Report& report);
void CheckDependencies(const PackedFolder& folder, Report& report);
void CheckCycles(const PackedFolder& folder, Report& report);  // CheckCycles.cpp
void CheckTextures(const PackedFolder& folder, Report& report);

}  // namespace Pack
