// The authoring folders tuffle-pack build reads, merged from one or more roots:
//   ROOT/JsonData/<archive>/<files>   ROOT/Resource/<archive>/<files>
//   ROOT/Memory/*.mp4   ROOT/Wallpaper/*.png   ROOT/Packaged/<path>
// Two roots may add files to the same archive; the same file from two roots is a fault.
#pragma once

#include <string>
#include <vector>

#include "pack/Report.h"

namespace Pack {

struct AuthoringFile {
  std::string source;    // path on disk
  std::string relative;  // below its archive folder (archives) or below the output folder (plain files)
};

struct AuthoringArchive {
  std::string name;
  std::vector<AuthoringFile> files;  // sorted by relative path
};

struct AuthoringTree {
  std::vector<AuthoringArchive> jsonData;  // sorted by name
  std::vector<AuthoringArchive> resource;  // sorted by name
  std::vector<AuthoringFile> plainFiles;   // Memory/..., Wallpaper/..., and the Packaged paths
};

// Scans the roots; faults name the file and the reason (missing root, bad archive folder name,
// a file given twice, a packaged path that would overwrite the archives).
AuthoringTree ScanAuthoring(const std::vector<std::string>& roots, Report& report);

}  // namespace Pack
