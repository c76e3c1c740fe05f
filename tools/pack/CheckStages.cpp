// The stages pass: every stage object "HideStage_{n}" of the resource family, checked the way the
// stage uses it (its sprite sheet, its three rectangle texts, its pictures), against the rules
// of StageRules.h: sizes, overlaps, contrast, and how much of each piece every supported screen
// shows clear of the stage screen's buttons and bar (CheckVisibility.h). Faults name the archive,
// the stage object, the sprite or text and the number that failed; the contrast of every piece
// goes out as a note.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "pack/CheckNotes.h"
#include "pack/CheckStageObject.h"
#include "pack/CheckVisibility.h"
#include "pack/ContentChecks.h"
#include "pack/PieceContrast.h"
#include "pack/StageRules.h"
#include "stage/StageTypes.h"

namespace Pack {

namespace {

using namespace StageRules;

class StageCheck {
 public:
  StageCheck(const StageObject& stage, Report& report, Engine::Ktx2Decoder& decoder, StageScreen& screen)
      : _stage(stage), _report(report), _decoder(decoder), _screen(screen) {}

  void Run() {
    if (!_stage.sheetRead) return;
    CheckPlacement();
    auto image = _stage.DecodeSheet(_decoder);
    if (!image) return;
    CheckContrast(*image);
    CheckPieceVisibility(_stage, _pieces, *image, _screen, [&](const std::string& f) { Fault("{}", f); });
  }

 private:
  template <class... Args>
  void Fault(fmt::format_string<Args...> format, Args&&... args) {
    _report.Fault(_stage.where + ": " + fmt::format(format, std::forward<Args>(args)...));
  }

  static std::string Article(Tier tier) { return fmt::format("{} {}", tier == Tier::Easy ? "an" : "a", TierName(tier)); }

  static std::string Describe(const WenloSoft::PieceRect& r) {
    return fmt::format("{}x{} at {},{}", int64_t(r.w), int64_t(r.h), int64_t(r.x), int64_t(r.y));
  }

  void CheckPlacement() {
    const Engine::SheetSprite& picture = _stage.picture;
    _pieces = _stage.pieces;
    for (auto& piece : _pieces) {
      if (!piece.rect) continue;
      const auto& r = *piece.rect;
      if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > float(picture.w) || r.y + r.h > float(picture.h)) {
        Fault("{} ({}) lies outside the {}x{} picture", piece.sprite, Describe(r), picture.w, picture.h);
        piece.rect.reset();
        continue;
      }
      if (std::min(r.w, r.h) < float(kMinPieceSide))
        Fault("{} ({}) is {} picture units on its shorter side, below {} ({} pixels on a {}-pixel-high screen at zoom "
              "1)",
              piece.sprite, Describe(r), int64_t(std::min(r.w, r.h)), kMinPieceSide, kMinPieceScreenPixels,
              kSmallestScreenHeight);
      const Engine::SheetSprite* sprite = _stage.Sprite(piece.sprite);
      if (sprite && (float(sprite->w) != r.w || float(sprite->h) != r.h))
        Fault("{} is a {}x{} sprite but its rectangle ({}) is {}x{}", piece.sprite, sprite->w, sprite->h,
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

  void CheckContrast(const Engine::Ktx2Image& image) {
    auto view = [&](const Engine::SheetSprite& s) {
      return RgbaView{image.pixels, image.width, uint32_t(s.x), uint32_t(s.y), uint32_t(s.w), uint32_t(s.h)};
    };
    const RgbaView plain = view(_stage.picture);
    if (!plain.Valid()) return;  // outside its texture: reported by the asset index
    for (const auto& piece : _pieces) {
      const Engine::SheetSprite* sprite = _stage.Sprite(piece.sprite);
      if (!piece.rect || !sprite || sprite->w <= 0 || sprite->h <= 0) continue;
      const RgbaView shown = view(*sprite);
      auto measured = MeasurePieceContrast(plain, shown, int(piece.rect->x), int(piece.rect->y));
      const double least = MinContrast(piece.tier);
      if (!measured) {
        Fault("{} ({}) shows no outline against the picture: its contrast cannot be measured", piece.sprite,
              Describe(*piece.rect));
        continue;
      }
      Note(fmt::format("{}: {} {} ({}): contrast {:.1f} (outline {:.1f} less ground {:.1f} over {} pairs; body "
                       "{:.1f} less ring spread {:.1f}; {}-pixel ring; least {:.0f})",
                       _stage.where, piece.sprite, TierName(piece.tier), Describe(*piece.rect), measured->contrast,
                       measured->edge, measured->ground, measured->outline, measured->body, measured->spread,
                       measured->ring, least));
      if (measured->contrast < least)
        Fault("{} ({}) has a contrast of {:.1f} against its surroundings, below {:.0f} for {} piece (outline "
              "{:.1f} less ground {:.1f}; body {:.1f} less ring spread {:.1f})",
              piece.sprite, Describe(*piece.rect), measured->contrast, least, Article(piece.tier), measured->edge,
              measured->ground, measured->body, measured->spread);
    }
  }

  const StageObject& _stage;
  Report& _report;
  Engine::Ktx2Decoder& _decoder;
  StageScreen& _screen;
  std::vector<StagePiece> _pieces;  // with the rectangles that lie inside the picture
};

}  // namespace

void CheckStages(const PackedFolder& folder, Report& report) {
  Engine::Ktx2Decoder decoder;  // one warm decoder for every picture
  StageScreen screen = StageScreen::Read(folder, report);
  ReadStageObjects(folder, report,
                   [&](const StageObject& stage) { StageCheck(stage, report, decoder, screen).Run(); });
}

}  // namespace Pack
