/*
 * Reads one level's piece rectangles from JSON text and finds them by sprite name. Conversion
 * fills the file name and the list, then builds the dictionary that lookups search.
 */
#include "stage/MapPieceData.h"

#include <fmt/format.h>

#include "platform/json/Json.h"
#include "platform/ui/UiAssets.h"
#include "stage/StageLog.h"

namespace WenloSoft {

MapPieceData MapPieceData::ConvertJsonToMapPieceData(std::string_view text, std::string_view origin) {
  MapPieceData data;
  Engine::Json::ParseError error;
  const auto value = Engine::Json::Parse(text, &error);
  if (!value || !value->is_object()) {
    StageLog::Error(fmt::format("Piece map {}: {}", origin, value ? "not a JSON object" : error.ToString()));
    // Counts as built although empty, so lookups simply find nothing.
    data._built = true;
    return data;
  }
  Engine::Json::FieldIssues issues;
  Engine::Json::Fill(*value, data, &issues);
  for (const auto& issue : issues)
    StageLog::Error(fmt::format("Piece map {}: {}: {}", origin, issue.member, issue.reason));
  // The keys contain filename, so this must follow Fill. Reported field issues do not stop the
  // build.
  data.BuildDictionary(origin);
  return data;
}

void MapPieceData::BuildDictionary(std::string_view origin) {
  piecePosData.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (entry.w <= 0 || entry.h <= 0) {
      StageLog::Error(fmt::format("Piece map {}: entry {} of {} has size {}x{}; the piece is left out", origin, i,
                                  filename, entry.w, entry.h));
      continue;
    }
    // Skipped entries still use up their index: if entry 1 of three is left out, the keys end in 0
    // and 2.
    piecePosData[fmt::format("H_{}_{}", filename, i)] = entry;
  }
  _built = true;
}

std::optional<PieceRect> MapPieceData::GetSpriteRectData(std::string_view name) {
  // The flag decides, not the dictionary's size: after a later change to list, BuildDictionary
  // must be called again.
  if (!_built) BuildDictionary();
  const auto it = piecePosData.find(std::string(name));
  if (it == piecePosData.end()) return std::nullopt;
  const auto& e = it->second;
  return PieceRect{static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.w),
                   static_cast<float>(e.h)};
}

std::optional<PieceRect> MapPieceData::GetSpriteRectData(const Engine::SpriteAsset& sprite) {
  return GetSpriteRectData(sprite.name);
}

}  // namespace WenloSoft
