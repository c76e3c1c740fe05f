/*
 * Turns a picture's loaded stage object into lookups: sprites by name, random piece draws and
 * piece rectangles. Create builds the file and sends the request; the answer arrives in
 * OnStageObjectLoaded, which fills the members and may mark the file failed. Before that, sprite
 * lookups return null and the rectangle tables are empty. Piece draws and the plain picture go
 * through the same name lookup, while a rectangle is found by reading the level out of the sprite
 * name.
 */
#include "stage/MapDataFile.h"

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "data/WLDataRows.h"
#include "platform/core/Application.h"
#include "platform/ui/UiAssets.h"
#include "stage/StageLog.h"
#include "stage/StageObjectLoader.h"

namespace WenloSoft {

std::string MapDataFile::StageObjectName(int32_t mapIndex) { return fmt::format("HideStage_{}", mapIndex); }
std::string MapDataFile::MapString(int32_t mapIndex) { return fmt::format("{:03}", mapIndex); }

MapDataFile::MapDataFile(int32_t mapIndex, E_GameType type) : _mapIndex(mapIndex), _mapString(MapString(mapIndex)) {
  (void)type;  // only the hidden-object game exists; the type changes nothing
}

std::shared_ptr<MapDataFile> MapDataFile::Create(int32_t mapIndex, E_GameType type) {
  auto file = std::make_shared<MapDataFile>(mapIndex, type);
  // The request has to wait until make_shared has returned: inside the constructor
  // weak_from_this() is still empty, so the answer would find no file to go to.
  file->Request();
  return file;
}

void MapDataFile::Request() {
  auto& services = GetStageServices().loadStageObject;
  // A loader set in the stage services wins over the archive loader. It is held as a copy, so
  // replacing the service during the call does not destroy the function that is running.
  const std::function<void(const std::string&, StageObjectCallback)> loader =
      services ? services : std::function<void(const std::string&, StageObjectCallback)>(LoadStageObjectFromArchives);
  // The file may be dropped before the object arrives (the next stage started): the answer then
  // goes nowhere.
  std::weak_ptr<MapDataFile> self = weak_from_this();
  loader(assetName(), [self](std::shared_ptr<const StageDataBundle> bundle) {
    // The locked pointer also keeps the file alive until OnStageObjectLoaded returns, even if the
    // last outside owner lets go meanwhile.
    if (auto file = self.lock()) file->OnStageObjectLoaded(std::move(bundle));
  });
}

void MapDataFile::OnStageObjectLoaded(std::shared_ptr<const StageDataBundle> bundle) {
  if (isLoaded() || _failed) return;  // a loader that answers twice changes nothing
  if (!bundle) {
    StageLog::Error(fmt::format("Stage picture {}: the stage object {} is missing or broken; the picture is not played",
                                _mapIndex, assetName()));
    _failed = true;
    return;
  }
  std::unordered_map<std::string, SpritePtr> sprites;
  for (const auto& sprite : bundle->spriteList) {
    if (!sprite) continue;
    if (!sprites.emplace(sprite->name, sprite).second)
      StageLog::Error(fmt::format("Stage object {}: the sprite {} appears twice; the first is used", assetName(),
                                  sprite->name));
  }
  // This assignment turns isLoaded() true. It has to come before the picture check at the end,
  // which searches this dictionary.
  spriteDicList = std::move(sprites);
  textureColor = bundle->textureColor;
  if (!textureColor)
    StageLog::Error(fmt::format("Stage object {}: it has no coloured texture; the picture stays plain", assetName()));
  // A broken table does not fail the picture. It comes back empty, and the pieces of that level
  // then have no rectangle.
  easyData = MapPieceData::ConvertJsonToMapPieceData(bundle->easyJson, assetName() + " easyJson");
  hardData = MapPieceData::ConvertJsonToMapPieceData(bundle->hardJson, assetName() + " hardJson");
  VeryHardData = MapPieceData::ConvertJsonToMapPieceData(bundle->veryHardJson, assetName() + " veryHardJson");
  if (!GetOrignalSpriteImage()) {
    StageLog::Error(fmt::format("Stage object {}: the picture sprite H_{}_o is missing; the picture is not played",
                                assetName(), _mapString));
    // The dictionary is already set here, so isLoaded() and failed() are both true. A caller that
    // needs a playable picture must look at failed() as well.
    _failed = true;
  }
}

SpritePtr MapDataFile::GetOrignalSpriteImage() const {
  return GetSpriteImageByImageName(fmt::format("H_{}_o", _mapString));
}

SpritePtr MapDataFile::GetSpriteImageByImageName(std::string_view name) const {
  if (!spriteDicList) return nullptr;
  // The map is keyed by std::string and has no lookup by string_view, hence the copy.
  const auto it = spriteDicList->find(std::string(name));
  return it == spriteDicList->end() ? nullptr : it->second;
}

std::vector<SpritePtr> MapDataFile::GetSpriteImageByLevel(E_Level level, int count) const {
  std::vector<SpritePtr> result;
  if (count <= 0) return result;
  const int candidatesCount = level == E_Level::EASY   ? GameConfig::Level_E_Piece_Count
                              : level == E_Level::HARD ? GameConfig::Level_H_Piece_Count
                                                       : GameConfig::Level_VH_Piece_Count;
  if (count > candidatesCount) {
    // The key shares the set with sprite names, but starts with "count" where they start with
    // "H_", so they cannot collide. The line is logged once per level, whatever counts are asked
    // for later.
    if (_reportedMissing.insert(fmt::format("count {}", LevelTag(level))).second)
      StageLog::Error(fmt::format("Stage object {}: {} pieces of level {} were asked for, {} exist", assetName(), count,
                                LevelTag(level), candidatesCount));
    count = candidatesCount;
  }
  std::vector<int> candidates;
  for (int i = 0; i < candidatesCount; ++i) candidates.push_back(i);
  const std::string prefix = fmt::format("H_{}_{}_", _mapString, LevelTag(level));
  auto& random = Engine::App().GetRandom();
  for (int n = 0; n < count; ++n) {
    // The draw picks a position in the shrinking list, not a piece number, which keeps the pieces
    // distinct. With candidates 0 to 7, position 3 gives piece 3; after its removal position 3
    // gives piece 4. The cut of count above ensures the list is not empty here.
    const int at = random.Range(0, static_cast<int>(candidates.size()));
    const std::string name = prefix + std::to_string(candidates[at]);
    candidates.erase(candidates.begin() + at);
    // A missing sprite uses up its draw and no other piece replaces it, so the result can be
    // shorter than count.
    if (auto sprite = GetSpriteImageByImageName(name))
      result.push_back(std::move(sprite));
    else if (_reportedMissing.insert(name).second)
      StageLog::Error(fmt::format("Stage object {}: the piece sprite {} is missing; it is left out", assetName(), name));
  }
  return result;
}

std::optional<PieceRect> MapDataFile::GetSpriteRectData(std::string_view name) {
  // H_007_e_3: the third part names the table.
  std::string_view rest = name;
  std::string_view part;
  // For H_007_e_3 the passes yield "H", "007" and "e". A name with fewer than three parts leaves
  // the part empty, and the very hard table is searched.
  for (int i = 0; i < 3; ++i) {
    const size_t cut = rest.find('_');
    part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  MapPieceData& table = part == "e" ? easyData : part == "h" ? hardData : VeryHardData;
  return table.GetSpriteRectData(name);
}

std::optional<PieceRect> MapDataFile::GetSpriteRectData(const Engine::SpriteAsset& sprite) {
  return GetSpriteRectData(sprite.name);
}

std::vector<MapDataFilePtr> GetMapDataFiles(const WLData_imgsetHRow& row) {
  std::vector<MapDataFilePtr> files;
  files.reserve(row.image_list.size());
  // A picture listed twice gets two separate files, so positions in the result match those in
  // image_list.
  for (int32_t index : row.image_list) files.push_back(MapDataFile::Create(index));
  return files;
}

}  // namespace WenloSoft
