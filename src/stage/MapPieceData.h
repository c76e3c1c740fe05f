// The piece rectangles of one picture and one difficulty level, read from a JSON text of the
// picture's stage object:
//   {"filename":"007_e","list":[{"w":145,"h":150,"x":251,"y":435}, ...]}
// Entry i of `list` belongs to piece i; `piecePosData` maps the piece sprite's name
// ("H_" + filename + "_" + i, H_007_e_3) to its entry. Used by MapDataFile.
//
// The text is untrusted: a text that does not parse gives an empty table (with an error line
// naming the origin); an entry whose width or height is not positive is left out of the
// dictionary (with an error line), so that piece has no rectangle and is never placed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stage/StageTypes.h"

namespace Engine {
class SpriteAsset;
}

namespace WenloSoft {

struct MapPiecePositionData {
  int32_t w = 0;
  int32_t h = 0;
  int32_t x = 0;
  int32_t y = 0;
  template <class V>
  void VisitFields(V& v) {
    v("w", w);
    v("h", h);
    v("x", x);
    v("y", y);
  }
};

class MapPieceData {
 public:
  std::string filename;
  std::vector<MapPiecePositionData> list;
  // Built from `list`, never read from the text.
  std::unordered_map<std::string, MapPiecePositionData> piecePosData;

  template <class V>
  void VisitFields(V& v) {
    v("filename", filename);
    v("list", list);
  }

  // A table read from the text, with its dictionary built. `origin` names the text in errors.
  static MapPieceData ConvertJsonToMapPieceData(std::string_view text, std::string_view origin);

  // Key "H_<filename>_<i>" for entry i; a later entry with the same key replaces an earlier one.
  void BuildDictionary(std::string_view origin = {});
  // The rectangle of the named piece, or none. Builds the dictionary first when it is empty.
  std::optional<PieceRect> GetSpriteRectData(std::string_view name);
  std::optional<PieceRect> GetSpriteRectData(const Engine::SpriteAsset& sprite);

 private:
  bool _built = false;
};

}  // namespace WenloSoft
