// MapDataFile: everything of one picture of a stage — the plain picture, its coloured texture,
// the piece sprites and mission icons by name, and the three rectangle tables — answered from
// the picture's stage object "HideStage_{n}". GetMapDataFiles makes one per picture of an image
// set and requests all of them at once. Used by the stage controller, the mission bar and the
// colour reveal.
//
// Loading: Create() requests the stage object through the stage services' loader. When it
// arrives, the sprite dictionary (the loaded flag) is built, then the coloured texture and the
// three tables are taken. When the loader reports that the object is missing or broken, the file
// is marked failed (with an error line naming the picture and the asset), so the controller can
// play the other pictures of the set instead of waiting without end.
// Sprite names: the plain picture "H_{map}_o", the pieces "H_{map}_e_{n}" (n 0..7),
// "H_{map}_h_{n}" (0..7), "H_{map}_vh_{n}" (0..1), each piece's icon "<piece>_a"; map is the
// picture index written with at least three digits (7 -> 007, 1234 -> 1234).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stage/MapPieceData.h"
#include "stage/StageServices.h"
#include "stage/StageTypes.h"

namespace Engine {
class SpriteAsset;
class TextureAsset;
}  // namespace Engine

namespace WenloSoft {

struct WLData_imgsetHRow;

using SpritePtr = std::shared_ptr<const Engine::SpriteAsset>;

class MapDataFile : public std::enable_shared_from_this<MapDataFile> {
 public:
  // A new file for the picture that has started loading its stage object.
  static std::shared_ptr<MapDataFile> Create(int32_t mapIndex, E_GameType type = E_GameType::Hide);
  // A file that has not requested anything (tests feed it with OnStageObjectLoaded).
  explicit MapDataFile(int32_t mapIndex, E_GameType type = E_GameType::Hide);

  // "HideStage_{n}" for a picture index (plain decimal); "{n:03}" is the map string.
  static std::string StageObjectName(int32_t mapIndex);
  static std::string MapString(int32_t mapIndex);

  int32_t mapIndex() const { return _mapIndex; }
  const std::string& mapString() const { return _mapString; }
  std::string assetName() const { return StageObjectName(_mapIndex); }
  bool isLoaded() const { return spriteDicList.has_value(); }
  bool failed() const { return _failed; }

  // Every sprite of the stage object by name; absent until the object has loaded.
  std::optional<std::unordered_map<std::string, SpritePtr>> spriteDicList;
  std::shared_ptr<const Engine::TextureAsset> textureColor;
  MapPieceData easyData;
  MapPieceData hardData;
  MapPieceData VeryHardData;

  SpritePtr GetOrignalSpriteImage() const;
  SpritePtr GetSpriteImageByImageName(std::string_view name) const;
  // `count` distinct piece sprites of the level, drawn at random through the application's
  // Random, in drawing order. A count above the level's candidates is cut to them and a missing
  // sprite is left out (each with an error line).
  std::vector<SpritePtr> GetSpriteImageByLevel(E_Level level, int count) const;
  // The rectangle of a piece by sprite name; the level is the name's third part ("e", "h",
  // anything else: very hard).
  std::optional<PieceRect> GetSpriteRectData(std::string_view name);
  std::optional<PieceRect> GetSpriteRectData(const Engine::SpriteAsset& sprite);

  // The stage object has arrived (none: missing or broken).
  void OnStageObjectLoaded(std::shared_ptr<const StageDataBundle> bundle);

 private:
  void Request();
  int32_t _mapIndex;
  std::string _mapString;
  bool _failed = false;
  // Names already reported missing: a draw repeated every frame logs each once.
  mutable std::set<std::string> _reportedMissing;
};

using MapDataFilePtr = std::shared_ptr<MapDataFile>;

// One new file per picture of the image set's image_list, in that order, all requested now.
std::vector<MapDataFilePtr> GetMapDataFiles(const WLData_imgsetHRow& row);

}  // namespace WenloSoft
