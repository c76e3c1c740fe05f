/*
 * Turns the stage objects of the resource family into StageObject records for the passes that
 * judge them. For each accepted name the reader takes the object's own text, then the sprite
 * sheet, then each tier's rectangle text, and hands the finished record to the callback. That
 * order is needed: the object supplies the names of the other two, and pieces are checked against
 * the sprites already loaded. Faults are reported on the way and reading goes on with what is
 * left, so a record may lack its sheet or some rectangles. Pixels are decoded only when
 * DecodeSheet is called.
 */
#include "pack/CheckStageObject.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/archive/EntryNames.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "stage/MapPieceData.h"

namespace Pack {

namespace {

using namespace StageRules;

// The picture index of a stage object's name: "HideStage_7" -> 7. None for other names and for
// indexes the game never asks for (zero-filled, zero, negative, too large).
std::optional<int> StageIndex(std::string_view name) {
  constexpr std::string_view prefix = "HideStage_";
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  // At most nine digits keeps the value within an int, the largest being 999999999. The test of
  // the first digit turns away both "0" and "07".
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it can't use without calling that an error: "7b"
  // yields 7 with end on the "b". Comparing end with the end of the text refuses such names.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The name of a reference member: {"member": {"key": "name"}}.
std::optional<std::string> ReferenceName(const Engine::Json::Value& object, const char* member,
                                         const char* key) {
  // Any departure from the expected shape gives none without a report, leaving the caller to
  // decide whether it is a fault.
  auto it = object.find(member);
  if (it == object.end() || !it->is_object()) return std::nullopt;
  auto name = it->find(key);
  if (name == it->end() || !name->is_string()) return std::nullopt;
  return name->get<std::string>();
}

// Matches the last part of the path only, and the first match wins. The pointer leads into the
// family's own list, so it must not outlive the folder.
const StoredFile* File(const PackedFamily& family, const std::string& archive, const std::string& fileName) {
  for (const auto& a : family.files) {
    if (a.name != archive) continue;
    for (const auto& f : a.files)
      if (Engine::FileNameOf(f.path) == fileName) return &f;
  }
  return nullptr;
}

class StageReader {
 public:
  StageReader(const PackedFamily& family, const std::string& object, const FamilyIndex::Holder& holder,
              int map, Report& report)
      : _holder(holder), _report(report) {
    // The record keeps a pointer to the family, so a StageObject is usable only while the loaded
    // folder exists.
    _stage.family = &family;
    _stage.object = object;
    // Padded to at least three digits, as the sprite and text names need: 7 becomes "007", 1234
    // stays "1234".
    _stage.map = fmt::format("{:03}", map);
    _stage.where = fmt::format("{}/{}: {}", family.folder, holder.archive, object);
  }

  // The stage object read, or none when its own text is unreadable or names no sprite sheet.
  std::optional<StageObject> Read() {
    // Only a failure here drops the stage. A sheet that can't be read is just noted in sheetRead,
    // and the pieces are still listed so that their rectangles get checked.
    if (!ReadObject()) return std::nullopt;
    _stage.sheetRead = ReadSheet();
    for (Tier tier : kTiers) ReadPieces(tier);
    // Moves the record out, so a reader is good for one Read.
    return std::move(_stage);
  }

 private:
  template <class... Args>
  void Fault(fmt::format_string<Args...> format, Args&&... args) {
    // The place is joined on after formatting, so braces in an asset name are not taken for
    // placeholders.
    _report.Fault(_stage.where + ": " + fmt::format(format, std::forward<Args>(args)...));
  }

  const FamilyIndex::Holder* Holder(const std::string& name) const {
    auto it = _stage.family->index.names.find(name);
    return it == _stage.family->index.names.end() ? nullptr : &it->second;
  }

  bool ReadObject() {
    const StoredFile* file =
        File(*_stage.family, _holder.archive, std::string(Engine::FileNameOf(_holder.file)));
    Engine::Json::ParseError error;
    auto value = file ? Engine::Json::Parse(file->text, &error) : std::nullopt;
    if (!value || !value->is_object()) return false;  // the asset index already reported it
    // A missing name is stored as empty and reading goes on, so one run reports every missing
    // member; only the sheet's name decides the result.
    _stage.sheetName = ReferenceName(*value, "spriteList", "spriteSheet").value_or("");
    if (_stage.sheetName.empty()) Fault("member spriteList names no sprite sheet");
    _stage.colorName = ReferenceName(*value, "textureColor", "texture").value_or("");
    if (_stage.colorName.empty()) Fault("member textureColor names no texture");
    for (Tier tier : kTiers) {
      auto name = ReferenceName(*value, JsonMember(tier), "asset");
      if (!name) Fault("member {} names no text asset", JsonMember(tier));
      // An empty name tells ReadPieces that there is no text to look for, so the fault is not
      // repeated there.
      _stage.rectText[int(tier)] = name.value_or("");
    }
    return !_stage.sheetName.empty();
  }

  bool ReadSheet() {
    const FamilyIndex::Holder* holder = Holder(_stage.sheetName);
    if (!holder || holder->kind != AssetKind::SpriteSheet) return false;  // a dangling reference, reported
    // The sheet may lie in another archive than the object; DecodeSheet later reads the texture
    // from this one.
    _stage.sheetArchive = holder->archive;
    const StoredFile* text = File(*_stage.family, holder->archive, _stage.sheetName + ".sheet.json");
    auto value = text ? Engine::Json::Parse(text->text) : std::nullopt;
    if (!value) return false;  // reported by the asset index
    Engine::SpriteSheetDocument sheet;
    Engine::Json::Fill(*value, sheet);
    // emplace keeps the first of two sprites with the same name.
    for (auto& sprite : sheet.sprites) _stage.sprites.emplace(sprite.name, sprite);

    // For picture 7 this is "H_007_o".
    const std::string picture = fmt::format("H_{}_o", _stage.map);
    const Engine::SheetSprite* found = _stage.Sprite(picture);
    if (!found) {
      Fault("sprite sheet {} lacks the picture {}", _stage.sheetName, picture);
      // Answering false also keeps ReadPieces from reporting sprites and icons for this stage,
      // although the sprites were loaded.
      return false;
    }
    _stage.picture = *found;
    if (_stage.picture.w <= 0 || _stage.picture.h <= 0) return false;  // reported by the asset index
    if (const FamilyIndex::Holder* color = Holder(_stage.colorName);
        color && color->kind == AssetKind::Texture) {
      const StoredFile* file = File(*_stage.family, color->archive, _stage.colorName + ".ktx2");
      // A stored width of 0 is left out of the comparison. A difference in size is a fault but
      // does not make the sheet unread.
      if (file && file->width > 0 &&
          (int64_t(file->width) != _stage.picture.w || int64_t(file->height) != _stage.picture.h))
        Fault("coloured texture {} is {}x{}, the picture {} is {}x{}", _stage.colorName, file->width,
              file->height, picture, _stage.picture.w, _stage.picture.h);
    }
    return true;
  }

  // The tier's rectangle text, with the tier's pieces and their icons.
  void ReadPieces(Tier tier) {
    WenloSoft::MapPieceData rects;
    // Set only when the text parsed and carries the expected filename; until then no piece gets a
    // rectangle.
    bool haveRects = false;
    const std::string& textName = _stage.rectText[int(tier)];
    const std::string wanted = fmt::format("{}_{}", _stage.map, Tag(tier));
    if (!textName.empty()) {
      const FamilyIndex::Holder* holder = Holder(textName);
      std::optional<std::string> text;
      if (holder && holder->kind == AssetKind::Text) {
        // Holds back what the read would log, since an unreadable text gets its own fault below.
        Engine::LogCapture quiet;
        text = _stage.family->ReadText(
            holder->archive,
            Engine::ArchiveEntryPath(_stage.family->layout.family, holder->archive, holder->file));
      }
      Engine::Json::ParseError error;
      auto value = text ? Engine::Json::Parse(*text, &error) : std::nullopt;
      // Tested before the value, which is empty in this case too; otherwise an unreadable asset
      // would be reported as bad JSON.
      if (!text) {
        Fault("{} is not a readable text asset", textName);
      } else if (!value || !value->is_object()) {
        Fault("{} is not a JSON object: {}", textName, value ? "another JSON value" : error.ToString());
      } else {
        Engine::Json::FieldIssues issues;
        Engine::Json::Fill(*value, rects, &issues);
        for (const auto& issue : issues) Fault("{}: member {}: {}", textName, issue.member, issue.reason);
        if (rects.filename != wanted)
          Fault("{} has the filename \"{}\", expected \"{}\": no {} piece finds its rectangle", textName,
                rects.filename, wanted, TierName(tier));
        else
          haveRects = true;
      }
    }
    // The tier's fixed count drives the loop, not the length of the list, so a short list shows up
    // as one fault for each piece without an entry. Piece n takes entry n.
    for (int n = 0; n < PieceCount(tier); ++n) {
      StagePiece piece{fmt::format("H_{}_{}_{}", _stage.map, Tag(tier), n),
                       tier,
                       n,
                       fmt::format("{} entry {}", textName, n),
                       {}};
      // Without a sheet every piece would be reported as lacking, burying the one fault that
      // matters.
      if (_stage.sheetRead) {
        if (!_stage.sprites.count(piece.sprite))
          Fault("sprite sheet {} lacks the {} piece {}", _stage.sheetName, TierName(tier), piece.sprite);
        if (!_stage.sprites.count(piece.sprite + "_a"))
          Fault("sprite sheet {} lacks the mission icon {}_a of {}", _stage.sheetName, piece.sprite,
                piece.sprite);
      }
      if (haveRects) {
        if (size_t(n) >= rects.list.size()) {
          Fault("{} has no rectangle for {} ({} entries, {} needed)", textName, piece.sprite,
                rects.list.size(), PieceCount(tier));
        } else {
          const auto& r = rects.list[size_t(n)];
          piece.rect = WenloSoft::PieceRect{float(r.x), float(r.y), float(r.w), float(r.h)};
        }
      }
      // Added even when its sprite or rectangle is missing, so users of the record must test rect
      // and look the sprite up before use.
      _stage.pieces.push_back(std::move(piece));
    }
  }

  const FamilyIndex::Holder& _holder;
  Report& _report;
  StageObject _stage;
};

}  // namespace

std::optional<Engine::Ktx2Image> StageObject::DecodeSheet(Engine::Ktx2Decoder& decoder) const {
  const StoredFile* file = File(*family, sheetArchive, sheetName + ".ktx2");
  const PackedArchive* archive = family->Find(sheetArchive);
  // Also covers a stage whose sheet was never found, as its archive name is then empty.
  if (!file || !archive || !archive->zip) return std::nullopt;
  const std::string entry = Engine::ArchiveEntryPath(family->layout.family, sheetArchive, file->path);
  std::vector<uint8_t> bytes;
  Engine::LogCapture quiet;  // the textures pass reports a texture that does not decode
  // Nothing is cached: each call reads the entry and decodes it again. The caller supplies the
  // decoder, so threads can each use their own.
  if (!archive->zip->Read(entry, bytes)) return std::nullopt;
  return decoder.Decode(bytes, entry);
}

void ReadStageObjects(const PackedFolder& folder, Report& report,
                      const std::function<void(const StageObject&)>& use) {
  const PackedFamily* family = folder.Family(Engine::kResourceFamily);
  if (!family) return;
  for (const auto& [name, holder] : family->index.names) {
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (holder.kind != AssetKind::Object || name.rfind("HideStage_", 0) != 0) continue;
    auto map = StageIndex(name);
    if (!map) {
      report.Fault(
          fmt::format("{}/{}: {}: not a stage name the game asks for (\"HideStage_\" and the picture index "
                      "from 1, in plain decimal)",
                      family->folder, holder.archive, name));
      continue;
    }
    auto stage = StageReader(*family, name, holder, *map, report).Read();
    // The record lives only for this call; a callback that needs it longer must copy it.
    if (stage) use(*stage);
  }
}

}  // namespace Pack
