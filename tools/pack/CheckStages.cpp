// The stages pass: every stage object "HideStage_{n}" of the resource family, checked the way the
// stage uses it (its sprite sheet, its three rectangle texts, its pictures), against the rules
// of StageRules.h. Faults name the archive, the stage object, the sprite or text and the number
// that failed; the contrast of every piece goes out as a note.
#include <fmt/format.h>

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pack/CheckNotes.h"
#include "pack/ContentChecks.h"
#include "pack/PieceContrast.h"
#include "pack/StageRules.h"
#include "platform/archive/EntryNames.h"
#include "platform/archive/Ktx2.h"
#include "platform/archive/SpriteSheetDocument.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "stage/MapPieceData.h"
#include "stage/StageTypes.h"

namespace Pack {

namespace {

using namespace StageRules;

// The picture index of a stage object's name: "HideStage_7" -> 7. None for other names and for
// indexes the game never asks for (zero-filled, zero, negative, too large).
std::optional<int> StageIndex(std::string_view name) {
  constexpr std::string_view prefix = "HideStage_";
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The name of a reference member: {"member": {"key": "name"}}.
std::optional<std::string> ReferenceName(const Engine::Json::Value& object, const char* member, const char* key) {
  auto it = object.find(member);
  if (it == object.end() || !it->is_object()) return std::nullopt;
  auto name = it->find(key);
  if (name == it->end() || !name->is_string()) return std::nullopt;
  return name->get<std::string>();
}

struct Piece {
  std::string sprite;  // H_007_e_3
  Tier tier = Tier::Easy;
  int number = 0;
  std::string rectFrom;  // "HideStage_7_easy entry 3"
  std::optional<WenloSoft::PieceRect> rect;
};

class StageCheck {
 public:
  StageCheck(const PackedFamily& family, const std::string& object, const FamilyIndex::Holder& holder, int map,
             Report& report, Engine::Ktx2Decoder& decoder)
      : _family(family),
        _object(object),
        _holder(holder),
        _map(fmt::format("{:03}", map)),
        _report(report),
        _decoder(decoder),
        _where(fmt::format("{}/{}: {}", family.folder, holder.archive, object)) {}

  void Run() {
    if (!ReadObject()) return;
    const bool sheet = ReadSheet();
    for (Tier tier : kTiers) ReadPieces(tier, sheet);
    if (!sheet) return;
    CheckPlacement();
    CheckContrast();
  }

 private:
  template <class... Args>
  void Fault(fmt::format_string<Args...> format, Args&&... args) {
    _report.Fault(_where + ": " + fmt::format(format, std::forward<Args>(args)...));
  }

  const StoredFile* File(const std::string& archive, const std::string& fileName) const {
    for (const auto& a : _family.files) {
      if (a.name != archive) continue;
      for (const auto& f : a.files)
        if (Engine::FileNameOf(f.path) == fileName) return &f;
    }
    return nullptr;
  }

  const FamilyIndex::Holder* Holder(const std::string& name) const {
    auto it = _family.index.names.find(name);
    return it == _family.index.names.end() ? nullptr : &it->second;
  }

  bool ReadObject() {
    const StoredFile* file = File(_holder.archive, std::string(Engine::FileNameOf(_holder.file)));
    Engine::Json::ParseError error;
    auto value = file ? Engine::Json::Parse(file->text, &error) : std::nullopt;
    if (!value || !value->is_object()) return false;  // the asset index already reported it
    _sheetName = ReferenceName(*value, "spriteList", "spriteSheet").value_or("");
    if (_sheetName.empty()) Fault("member spriteList names no sprite sheet");
    _colorName = ReferenceName(*value, "textureColor", "texture").value_or("");
    if (_colorName.empty()) Fault("member textureColor names no texture");
    for (Tier tier : kTiers) {
      auto name = ReferenceName(*value, JsonMember(tier), "asset");
      if (!name) Fault("member {} names no text asset", JsonMember(tier));
      _rectText[int(tier)] = name.value_or("");
    }
    return !_sheetName.empty();
  }

  bool ReadSheet() {
    const FamilyIndex::Holder* holder = Holder(_sheetName);
    if (!holder || holder->kind != AssetKind::SpriteSheet) return false;  // a dangling reference, reported
    _sheetArchive = holder->archive;
    const StoredFile* text = File(holder->archive, _sheetName + ".sheet.json");
    auto value = text ? Engine::Json::Parse(text->text) : std::nullopt;
    if (!value) return false;  // reported by the asset index
    Engine::SpriteSheetDocument sheet;
    Engine::Json::Fill(*value, sheet);
    for (auto& sprite : sheet.sprites) _sprites.emplace(sprite.name, sprite);

    const std::string picture = fmt::format("H_{}_o", _map);
    auto it = _sprites.find(picture);
    if (it == _sprites.end()) {
      Fault("sprite sheet {} lacks the picture {}", _sheetName, picture);
      return false;
    }
    _picture = it->second;
    if (_picture.w <= 0 || _picture.h <= 0) return false;  // reported by the asset index
    if (const FamilyIndex::Holder* color = Holder(_colorName); color && color->kind == AssetKind::Texture) {
      const StoredFile* file = File(color->archive, _colorName + ".ktx2");
      if (file && file->width > 0 && (int64_t(file->width) != _picture.w || int64_t(file->height) != _picture.h))
        Fault("coloured texture {} is {}x{}, the picture {} is {}x{}", _colorName, file->width, file->height, picture,
              _picture.w, _picture.h);
    }
    return true;
  }

  // The tier's rectangle text, with the tier's pieces and their icons.
  void ReadPieces(Tier tier, bool sheet) {
    WenloSoft::MapPieceData rects;
    bool haveRects = false;
    const std::string& textName = _rectText[int(tier)];
    const std::string wanted = fmt::format("{}_{}", _map, Tag(tier));
    if (!textName.empty()) {
      const FamilyIndex::Holder* holder = Holder(textName);
      std::optional<std::string> text;
      if (holder && holder->kind == AssetKind::Text) {
        Engine::LogCapture quiet;
        text = _family.ReadText(holder->archive,
                                Engine::ArchiveEntryPath(_family.layout.family, holder->archive, holder->file));
      }
      Engine::Json::ParseError error;
      auto value = text ? Engine::Json::Parse(*text, &error) : std::nullopt;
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
    for (int n = 0; n < PieceCount(tier); ++n) {
      Piece piece{fmt::format("H_{}_{}_{}", _map, Tag(tier), n), tier, n, fmt::format("{} entry {}", textName, n), {}};
      if (sheet) {
        if (!_sprites.count(piece.sprite)) Fault("sprite sheet {} lacks the {} piece {}", _sheetName, TierName(tier),
                                                 piece.sprite);
        if (!_sprites.count(piece.sprite + "_a"))
          Fault("sprite sheet {} lacks the mission icon {}_a of {}", _sheetName, piece.sprite, piece.sprite);
      }
      if (haveRects) {
        if (size_t(n) >= rects.list.size()) {
          Fault("{} has no rectangle for {} ({} entries, {} needed)", textName, piece.sprite, rects.list.size(),
                PieceCount(tier));
        } else {
          const auto& r = rects.list[size_t(n)];
          piece.rect = WenloSoft::PieceRect{float(r.x), float(r.y), float(r.w), float(r.h)};
        }
      }
      _pieces.push_back(std::move(piece));
    }
  }

  static std::string Article(Tier tier) { return fmt::format("{} {}", tier == Tier::Easy ? "an" : "a", TierName(tier)); }

  static std::string Describe(const WenloSoft::PieceRect& r) {
    return fmt::format("{}x{} at {},{}", int64_t(r.w), int64_t(r.h), int64_t(r.x), int64_t(r.y));
  }

  void CheckPlacement() {
    for (auto& piece : _pieces) {
      if (!piece.rect) continue;
      const auto& r = *piece.rect;
      if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > float(_picture.w) || r.y + r.h > float(_picture.h)) {
        Fault("{} ({}) lies outside the {}x{} picture", piece.sprite, Describe(r), _picture.w, _picture.h);
        piece.rect.reset();
        continue;
      }
      if (std::min(r.w, r.h) < float(kMinPieceSide))
        Fault("{} ({}) is {} picture units on its shorter side, below {} ({} pixels on a {}-pixel-high screen at zoom "
              "1)",
              piece.sprite, Describe(r), int64_t(std::min(r.w, r.h)), kMinPieceSide, kMinPieceScreenPixels,
              kSmallestScreenHeight);
      auto sprite = _sprites.find(piece.sprite);
      if (sprite != _sprites.end() && (float(sprite->second.w) != r.w || float(sprite->second.h) != r.h))
        Fault("{} is a {}x{} sprite but its rectangle ({}) is {}x{}", piece.sprite, sprite->second.w, sprite->second.h,
              piece.rectFrom, int64_t(r.w), int64_t(r.h));
    }
    // Any two pieces may be drawn together, whatever their tiers.
    for (size_t i = 0; i < _pieces.size(); ++i)
      for (size_t k = i + 1; k < _pieces.size(); ++k) {
        const auto& a = _pieces[i];
        const auto& b = _pieces[k];
        if (a.rect && b.rect && WenloSoft::RectOverlaps(*a.rect, *b.rect))
          Fault("{} ({}) overlaps {} ({})", a.sprite, Describe(*a.rect), b.sprite, Describe(*b.rect));
      }
  }

  void CheckContrast() {
    const StoredFile* file = File(_sheetArchive, _sheetName + ".ktx2");
    const PackedArchive* archive = _family.Find(_sheetArchive);
    if (!file || !archive || !archive->zip) return;
    const std::string entry = Engine::ArchiveEntryPath(_family.layout.family, _sheetArchive, file->path);
    std::vector<uint8_t> bytes;
    Engine::LogCapture quiet;  // the textures pass reports a texture that does not decode
    if (!archive->zip->Read(entry, bytes)) return;
    auto image = _decoder.Decode(bytes, entry);
    if (!image) return;
    auto view = [&](const Engine::SheetSprite& s) {
      return RgbaView{image->pixels, image->width, uint32_t(s.x), uint32_t(s.y), uint32_t(s.w), uint32_t(s.h)};
    };
    const RgbaView plain = view(_picture);
    if (!plain.Valid()) return;  // outside its texture: reported by the asset index
    for (const auto& piece : _pieces) {
      auto sprite = _sprites.find(piece.sprite);
      if (!piece.rect || sprite == _sprites.end() || sprite->second.w <= 0 || sprite->second.h <= 0) continue;
      const RgbaView shown = view(sprite->second);
      auto measured = MeasurePieceContrast(plain, shown, int(piece.rect->x), int(piece.rect->y));
      const double least = MinContrast(piece.tier);
      if (!measured) {
        Fault("{} ({}) shows no outline against the picture: its contrast cannot be measured", piece.sprite,
              Describe(*piece.rect));
        continue;
      }
      Note(fmt::format("{}: {} {} ({}): contrast {:.1f} (outline {:.1f} less ground {:.1f} over {} pairs; body "
                       "{:.1f} less ring spread {:.1f}; {}-pixel ring; least {:.0f})",
                       _where, piece.sprite, TierName(piece.tier), Describe(*piece.rect), measured->contrast,
                       measured->edge, measured->ground, measured->outline, measured->body, measured->spread,
                       measured->ring, least));
      if (measured->contrast < least)
        Fault("{} ({}) has a contrast of {:.1f} against its surroundings, below {:.0f} for {} piece (outline "
              "{:.1f} less ground {:.1f}; body {:.1f} less ring spread {:.1f})",
              piece.sprite, Describe(*piece.rect), measured->contrast, least, Article(piece.tier), measured->edge,
              measured->ground, measured->body, measured->spread);
    }
  }

  const PackedFamily& _family;
  const std::string& _object;
  const FamilyIndex::Holder& _holder;
  const std::string _map;
  Report& _report;
  Engine::Ktx2Decoder& _decoder;
  const std::string _where;

  std::string _sheetName, _sheetArchive, _colorName;
  std::string _rectText[3];
  std::map<std::string, Engine::SheetSprite> _sprites;
  Engine::SheetSprite _picture;
  std::vector<Piece> _pieces;
};

}  // namespace

void CheckStages(const PackedFolder& folder, Report& report) {
  const PackedFamily* family = folder.Family(Engine::kResourceFamily);
  if (!family) return;
  Engine::Ktx2Decoder decoder;  // one warm decoder for every picture
  for (const auto& [name, holder] : family->index.names) {
    if (holder.kind != AssetKind::Object || name.rfind("HideStage_", 0) != 0) continue;
    auto map = StageIndex(name);
    if (!map) {
      report.Fault(fmt::format("{}/{}: {}: not a stage name the game asks for (\"HideStage_\" and the picture index "
                               "from 1, in plain decimal)",
                               family->folder, holder.archive, name));
      continue;
    }
    StageCheck(*family, name, holder, *map, report, decoder).Run();
  }
}

}  // namespace Pack
