// The text manifest "<archive>.manifest" written next to every archive: its entry paths and
// its direct dependencies, in the exact text form the game's JSON-family index reads:
//
//   ManifestFileVersion: 0
//   Assets:
//   - Assets/WorkAssets/AssetBundle/JsonData/tables/episode.json
//   Dependencies:
//   - ui
//
// An archive without dependencies has the line "Dependencies: []". Lines end in "\n".
// Written by tuffle-pack, parsed back by tuffle-pack check (the game reads it its own way).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TextManifest {
  std::vector<std::string> assets;        // entry paths, in archive order
  std::vector<std::string> dependencies;  // archive names
};

std::string WriteTextManifest(const TextManifest& manifest);

// Parses the exact form above (a final "\n" is optional). Logs the source, the line number and
// the reason and answers none for anything else.
std::optional<TextManifest> ParseTextManifest(std::string_view text, const std::string& source);

}  // namespace Engine
