/*
 * Writes and reads back the line-based manifest that accompanies an archive. The parser splits the
 * text into lines, then moves one index through the header, the asset items and the dependency
 * section; each section ends at the first line that is not an item. The text must be used up
 * exactly, or it is refused.
 */
#include "platform/archive/TextManifest.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine {

std::string WriteTextManifest(const TextManifest& manifest) {
  std::string out = "ManifestFileVersion: 0\nAssets:\n";
  for (const auto& asset : manifest.assets) out += "- " + asset + "\n";
  if (manifest.dependencies.empty()) {
    out += "Dependencies: []\n";
  } else {
    out += "Dependencies:\n";
    for (const auto& dep : manifest.dependencies) out += "- " + dep + "\n";
  }
  return out;
}

std::optional<TextManifest> ParseTextManifest(std::string_view text, const std::string& source) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // A final newline adds no extra line: "a\nb\n" and "a\nb" both give two. A blank line at the end
  // does add an empty one, which is refused below.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  auto refuse = [&](size_t line, std::string_view reason) {
    Log::Error(fmt::format("text manifest {}: line {}: {}", source, line + 1, reason));
    return std::nullopt;
  };
  // A list item is "- " followed by a value with no spaces (entry paths and archive names
  // never hold one; the game's reader removes every space).
  auto item = [](std::string_view line) -> std::optional<std::string_view> {
    // Three characters are the least an item can have: the two-character marker and one of value.
    if (line.size() < 3 || line.substr(0, 2) != "- ") return std::nullopt;
    std::string_view value = line.substr(2);
    if (value.find_first_of(" \t\r") != std::string_view::npos) return std::nullopt;
    return value;
  };

  size_t i = 0;
  // The shortest valid text has three lines, so lines[1] and lines[2] exist from here on.
  if (lines.size() < 3 || lines[0] != "ManifestFileVersion: 0") return refuse(0, "expected \"ManifestFileVersion: 0\"");
  if (lines[1] != "Assets:") return refuse(1, "expected \"Assets:\"");
  TextManifest manifest;
  for (i = 2; i < lines.size(); ++i) {
    auto value = item(lines[i]);
    if (!value) break;
    manifest.assets.emplace_back(*value);
  }
  // Must come before lines[i] is read, since the asset items may have run to the end of the text.
  if (i == lines.size()) return refuse(i, "expected \"Dependencies:\"");
  if (lines[i] == "Dependencies: []") {
    ++i;
  } else if (lines[i] == "Dependencies:") {
    for (++i; i < lines.size(); ++i) {
      auto value = item(lines[i]);
      if (!value) break;
      manifest.dependencies.emplace_back(*value);
    }
    if (manifest.dependencies.empty()) return refuse(i, "\"Dependencies:\" without items (use \"Dependencies: []\")");
  } else {
    return refuse(i, "expected an asset line \"- path\" or \"Dependencies:\"");
  }
  if (i != lines.size()) return refuse(i, "unexpected text after the dependencies");
  return manifest;
}

}  // namespace Engine
