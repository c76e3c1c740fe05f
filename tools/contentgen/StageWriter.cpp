/*
 * Turns one composed stage into a folder of files that refer to each other by name. The sprite
 * sheet comes first, then the coloured texture and the three rectangle texts, and last the asset
 * that ties them together. The first failure ends the work, and files written before it stay on
 * disk. The map string and the level tag go into both sprite names and rectangle texts, so a
 * change to either shows in both.
 */
#include "contentgen/StageWriter.h"

#include <fmt/format.h>

#include "contentgen/Files.h"
#include "contentgen/Sheet.h"
#include "platform/json/Json.h"

namespace Contentgen {
namespace {

const char* LevelTag(PieceLevel level) {
  switch (level) {
    case PieceLevel::Easy: return "e";
    case PieceLevel::Hard: return "h";
    case PieceLevel::VeryHard: return "vh";
  }
  return "e";
}

// Keeps the order of art.pieces within the level. Entries carry no piece number, so that order is
// the only numbering in the text. A level without pieces gives an empty list.
std::string RectJson(const std::string& map, const StageArt& art, PieceLevel level) {
  using Engine::Json::Value;
  Value list = Value::array();
  for (const auto& p : art.pieces) {
    if (p.level != level) continue;
    Value e = Value::object();
    e["w"] = p.rect.w;
    e["h"] = p.rect.h;
    e["x"] = p.rect.x;
    e["y"] = p.rect.y;
    list.push_back(std::move(e));
  }
  Value doc = Value::object();
  // Map "007" at the easy level gives "007_e".
  doc["filename"] = map + "_" + LevelTag(level);
  doc["list"] = std::move(list);
  return Engine::Json::Write(doc);
}

}  // namespace

std::string MapString(int mapIndex) { return fmt::format("{:03}", mapIndex); }
// Not padded, unlike the map string: stage 7 has the folder hidestage_7 but sprites named
// H_007_...
std::string StageArchiveName(int mapIndex) { return fmt::format("hidestage_{}", mapIndex); }

bool WriteStage(const std::string& resourceRoot, int mapIndex, const StageArt& art) {
  const std::string dir = resourceRoot + "/" + StageArchiveName(mapIndex);
  const std::string stage = fmt::format("HideStage_{}", mapIndex);
  const std::string map = MapString(mapIndex);
  if (!MakeDirs(dir)) return false;
  std::vector<SheetSprite> sprites;
  sprites.push_back({fmt::format("H_{}_o", map), art.plain, {0.5, 0.5}, {0, 0, 0, 0}});
  for (const auto& p : art.pieces)
    sprites.push_back({fmt::format("H_{}_{}_{}", map, LevelTag(p.level), p.number), p.sprite, {0.5, 0.5}, {0, 0, 0, 0}});
  for (const auto& p : art.pieces)
    sprites.push_back({fmt::format("H_{}_{}_{}_a", map, LevelTag(p.level), p.number), p.icon, {0.5, 0.5}, {0, 0, 0, 0}});
  // The plain picture's width is the limit, so that picture fills the first row alone and the
  // pieces and icons go on rows below it.
  if (!WriteSheet(dir, stage + "_sprites", sprites, art.plain.Width())) return false;
  if (!WritePng(art.colour, dir + "/" + stage + "_color.png")) return false;
  if (!WriteText(dir + "/" + stage + "_easy.json", RectJson(map, art, PieceLevel::Easy)) ||
      !WriteText(dir + "/" + stage + "_hard.json", RectJson(map, art, PieceLevel::Hard)) ||
      !WriteText(dir + "/" + stage + "_veryhard.json", RectJson(map, art, PieceLevel::VeryHard)))
    return false;
  using Engine::Json::Value;
  // These references are file names without extension and must match the names written above.
  Value asset = Value::object();
  asset["type"] = "StageDataBundle";
  asset["textureColor"] = Value{{"texture", stage + "_color"}};
  asset["spriteList"] = Value{{"spriteSheet", stage + "_sprites"}};
  asset["easyJson"] = Value{{"asset", stage + "_easy"}};
  asset["hardJson"] = Value{{"asset", stage + "_hard"}};
  asset["veryHardJson"] = Value{{"asset", stage + "_veryhard"}};
  // Written last, so in a new folder the asset exists only if everything it names was written.
  return WriteText(dir + "/" + stage + ".asset", Engine::Json::Write(asset));
}

}  // namespace Contentgen
