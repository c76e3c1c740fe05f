#include "contentgen/Scene.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contentgen/Backdrop.h"
#include "contentgen/Random.h"
#include "contentgen/SceneArt.h"
#include "pack/PieceContrast.h"
#include "pack/StageRules.h"
#include "platform/core/Log.h"

namespace Contentgen {
namespace {

// One drawing standing in the scene: its picture (already tinted), top-left and depth.
struct Placed {
  Image art;
  double x = 0, y = 0;  // top-left in the picture
  double baseY = 0;     // where it stands: the draw order
  bool shadow = true;
};

// The preview of a clip at scale k, for trying places; what is finally drawn is rendered from
// the vector source at the size chosen.
Image Preview(const Clip& clip, double k, bool mirrored) {
  Image img = Scaled(clip.image, k);
  return mirrored ? Mirrored(img) : img;
}

void DrawPlaced(cairo_t* cr, const Placed& p) {
  if (p.shadow) {
    double w = p.art.Width();
    cairo_save(cr);
    cairo_translate(cr, p.x + w / 2, p.baseY - 2);
    cairo_scale(cr, w * 0.42, std::max(3.0, w * 0.06));
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0.05, 0.28);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0.05, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
  DrawImage(cr, p.art, p.x, p.y);
}

bool Reserved(const std::vector<int>& families, const Clip& c) {
  return std::find(families.begin(), families.end(), c.family) != families.end();
}

// A clip of a role whose family is not kept for the pieces; none when every one is.
const Clip* PickScenery(const ClipLibrary& lib, ClipRole role, Random& rnd, const std::vector<int>& reserved) {
  const auto& list = lib.Of(role);
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  for (int tries = 0; tries < 12; ++tries) {
    const Clip& c = list[static_cast<size_t>(rnd.Int(0, n - 1))];
    if (!Reserved(reserved, c)) return &c;
  }
  const int start = rnd.Int(0, n - 1);
  for (int i = 0; i < n; ++i) {
    const Clip& c = list[static_cast<size_t>((start + i) % n)];
    if (!Reserved(reserved, c)) return &c;
  }
  return nullptr;
}

// Paints the backdrop and the scenery (everything but pieces and their covers) into `canvas`.
// Every drawing stands wholly inside the canvas.
double PaintScenery(const ClipLibrary& lib, const Palette& pal, Random& rnd, Image& canvas, const std::vector<int>& reserved,
                    double density, double propShare = 1.0) {
  const int W = canvas.Width(), H = canvas.Height();
  cairo_surface_t* s = canvas.Surface();
  cairo_t* cr = cairo_create(s);
  const double horizon = PaintBackdrop(cr, pal, rnd, W, H);
  // Sizes are designed for the stage's 768-pixel height; a narrow (portrait) canvas keeps them
  // to its width so a phone wallpaper is not filled by a few giant drawings.
  const double k = std::min(H / 768.0, W / 1250.0 * 1.5);
  std::vector<Placed> placed;
  auto add = [&](ClipRole role, double depth, double height, bool shadow) {
    const Clip* c = PickScenery(lib, role, rnd, reserved);
    const double scale = 0.38 + 0.62 * depth;
    const bool mirrored = rnd.Chance(0.5);
    const double baseY = std::min(horizon + depth * (H - horizon) + H * 0.015, H - 3.0);
    const double xAt = rnd.Unit();
    if (!c) return;
    // By height, but never wider than 1.8 times that height.
    const double want = height * scale * k;
    double f = want / c->image.Height();
    if (c->image.Width() * f > want * 1.8) f = want * 1.8 / c->image.Width();
    const int w = static_cast<int>(std::lround(c->image.Width() * f)), h = static_cast<int>(std::lround(c->image.Height() * f));
    if (w < 2 || h < 2 || w > W - 4 || baseY - h < 0) return;  // it would be cut by the canvas
    Placed p;
    p.art = lib.Render(*c, w, h, mirrored);
    // Distance haze: far things take on the sky's colour.
    TintToward(p.art, pal.skyBottom, (1 - depth) * (pal.night ? 0.45 : 0.32));
    if (pal.night) TintToward(p.art, Color::Hex(0x1a2240), 0.35);
    p.baseY = baseY;
    p.x = std::floor(xAt * (W - w));
    p.y = baseY - h;
    p.shadow = shadow;
    placed.push_back(std::move(p));
  };
  int far = static_cast<int>(7 * density), mid = static_cast<int>(8 * density), life = static_cast<int>(7 * density);
  for (int i = 0; i < far; ++i)
    add(rnd.Chance(0.55) ? ClipRole::Building : ClipRole::Tree, rnd.Range(0.0, 0.12), rnd.Range(170, 250), false);
  for (int i = 0; i < mid; ++i)
    add(rnd.Chance(0.6) ? ClipRole::Tree : ClipRole::Building, rnd.Range(0.12, 0.45), rnd.Range(190, 280), true);
  for (int i = 0; i < life; ++i) {
    ClipRole role = rnd.Chance(0.55) ? ClipRole::Animal : ClipRole::Plant;
    add(role, rnd.Range(0.25, 0.85), rnd.Range(110, 170), true);
  }
  // Props: the everyday things a scene is cluttered with, among which the pieces hide.
  int props = static_cast<int>(12 * density * propShare);
  for (int i = 0; i < props; ++i)
    add(rnd.Chance(0.6) ? ClipRole::Thing : ClipRole::Plant, rnd.Range(0.2, 1.0), rnd.Range(70, 120), true);
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.baseY < b.baseY; });
  for (const auto& p : placed) DrawPlaced(cr, p);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return horizon;
}

double LeastContrastOf(PieceLevel level) {
  using Pack::StageRules::Tier;
  return Pack::StageRules::MinContrast(level == PieceLevel::Easy ? Tier::Easy : level == PieceLevel::Hard ? Tier::Hard : Tier::VeryHard);
}

struct PieceSlot {
  PieceLevel level;
  int number;
  const Clip* clip;
  Image art;       // colour, as drawn in the coloured picture
  Rect box;        // where art sits
  bool covered = false;
  bool camouflage = false;
  bool flipped = false;  // the icon faces the same way as the piece
};

}  // namespace

double PieceContrast(const Image& plain, const Image& sprite, int x, int y) { return CheckContrast(plain, sprite, x, y); }
double LeastContrast(PieceLevel level) { return LeastContrastOf(level); }

int ThemeCount() { return PaletteCount(); }
const char* ThemeName(int theme) { return PaletteOf(theme).name; }

Image ComposeBackdropScene(const ClipLibrary& clips, int theme, uint64_t seed, int width, int height) {
  Image canvas(width, height);
  Random rnd = Random::For(seed, "backdrop", theme);
  // Fewer things on a narrow (portrait) canvas, so a phone wallpaper is not crowded.
  // Landscapes without the clutter of everyday things.
  PaintScenery(clips, PaletteOf(theme), rnd, canvas, {}, std::clamp(width / static_cast<double>(height) * 0.8, 0.5, 1.0), 0.25);
  return canvas;
}

bool ComposeStage(const ClipLibrary& lib, const SceneRequest& req, StageArt* out) {
  const int W = req.width, H = req.height;
  Random rnd = Random::For(req.seed, "stage", req.mapIndex);
  const Palette& pal = PaletteOf(req.theme);
  const StageScreenLayout fallback = FallbackStageScreenLayout(W, H);
  const StageScreenLayout& screen = req.screen ? *req.screen : fallback;

  // 1. Choose 18 drawings for the pieces, mostly everyday things, no two of one family, and a
  // few spares for drawings that cannot be placed fairly. Their families are kept out of the
  // scenery and the covers before anything is painted.
  std::vector<const Clip*> shuffled, pool;
  for (const auto& c : lib.Of(ClipRole::Thing)) shuffled.push_back(&c);
  for (const auto& c : lib.Of(ClipRole::Animal)) shuffled.push_back(&c);
  rnd.Shuffle(shuffled);
  // Flowers and plants come last: spares for drawings that cannot be placed fairly.
  for (const auto& c : lib.Of(ClipRole::Plant)) shuffled.push_back(&c);
  std::vector<int> reserved;
  const int total = kEasyPieces + kHardPieces + kVeryHardPieces;
  const size_t wanted = static_cast<size_t>(total) + 10;
  for (const Clip* c : shuffled) {
    if (pool.size() >= wanted) break;
    if (Reserved(reserved, *c)) continue;
    pool.push_back(c);
    reserved.push_back(c->family);
  }
  if (static_cast<int>(pool.size()) < total) {
    Engine::Log::Error(fmt::format("contentgen: picture {} needs {} distinct drawings, only {} loaded", req.mapIndex, total, pool.size()));
    return false;
  }
  std::vector<PieceSlot> slots;
  for (int i = 0; i < total; ++i) {
    PieceLevel lv = i < kEasyPieces ? PieceLevel::Easy : i < kEasyPieces + kHardPieces ? PieceLevel::Hard : PieceLevel::VeryHard;
    int num = lv == PieceLevel::Easy ? i : lv == PieceLevel::Hard ? i - kEasyPieces : i - kEasyPieces - kHardPieces;
    slots.push_back({lv, num, pool[static_cast<size_t>(i)], {}, {}, false, false, false});
  }
  size_t spare = static_cast<size_t>(total);

  // 2. Scenery.
  Image base(W, H);
  const double horizon = PaintScenery(lib, pal, rnd, base, reserved, W / 1250.0);

  // 3. Place the pieces: large easy ones first, then hard, then very hard; rectangles never
  // overlap (with a gap), and stay where every screen shape shows them, clear of the buttons
  // and the mission bar.
  const double k = H / 768.0;
  const Rect area = screen.visible;
  std::vector<Rect> taken;     // piece boxes and cover boxes: nothing may overlap them
  Image covers(W, H);          // the things drawn in front of covered pieces
  Image pieceLayer(W, H);      // the pieces placed so far
  cairo_surface_t* coverSurface = covers.Surface();
  cairo_t* coverCr = cairo_create(coverSurface);
  cairo_surface_t* pieceSurface = pieceLayer.Surface();
  cairo_t* pieceCr = cairo_create(pieceSurface);
  auto release = [&] {
    cairo_destroy(coverCr);
    cairo_surface_destroy(coverSurface);
    cairo_destroy(pieceCr);
    cairo_surface_destroy(pieceSurface);
  };
  for (auto& slot : slots) {
    double lo = 0, hi = 0;
    switch (slot.level) {
      case PieceLevel::Easy: lo = 118, hi = 158; break;
      case PieceLevel::Hard: lo = 76, hi = 100; break;
      case PieceLevel::VeryHard: lo = 54, hi = 64; break;
    }
    slot.covered = slot.level == PieceLevel::Hard ? slot.number < 5 : slot.level == PieceLevel::VeryHard ? slot.number == 1 : false;
    slot.camouflage = slot.level == PieceLevel::VeryHard;
    bool placedOk = false;
    const bool wantCover = slot.covered;
    Image art;
    bool flip = false;
    for (int attempt = 0; attempt < 500 && !placedOk; ++attempt) {
      // A hard piece that finds no good cover is hidden by being small in the open instead.
      slot.covered = wantCover && attempt < 300;
      // A drawing that keeps failing (too thin to show enough, too wide to fit) gives its place
      // to a spare one.
      if (attempt > 0 && attempt % 60 == 0 && spare < pool.size()) slot.clip = pool[spare++];
      // A drawing is scaled afresh every tenth attempt (scaling costs more than trying places);
      // late attempts try a little smaller (to fit) and then a little larger (to show enough).
      if (attempt % 10 == 0 || art.Empty()) {
        const Image& src = slot.clip->image;
        double longest = rnd.Range(lo, hi) * k * (attempt > 420 ? 1.35 : attempt > 250 ? 0.85 : 1.0);
        flip = rnd.Chance(0.5) && slot.clip->mirrorable;
        double f = longest / std::max(src.Width(), src.Height());
        // Thin drawings are scaled up until their short side is fair to find.
        const int minShort = wantCover ? kMinPieceSide + 22 : kMinPieceSide + 6;
        if (std::min(src.Width(), src.Height()) * f < minShort) f = static_cast<double>(minShort) / std::min(src.Width(), src.Height());
        art = Preview(*slot.clip, f, flip);
      }
      if (art.Width() > W / 4 || art.Height() > area.h / 2) continue;
      // Things stand on the ground (their foot below the horizon); a few small ones may sit
      // higher up, on roofs and hills.
      const int groundTop = static_cast<int>(horizon) - art.Height() + (slot.level == PieceLevel::Easy ? 30 : 0);
      const int y0 = std::clamp(attempt < 350 ? groundTop : area.y, area.y, area.Bottom() - art.Height());
      Rect box{rnd.Int(area.x, area.Right() - art.Width()), rnd.Int(y0, area.Bottom() - art.Height()), art.Width(), art.Height()};
      if (!screen.Allows(box)) continue;
      bool clear = std::none_of(taken.begin(), taken.end(), [&](const Rect& r) { return r.Overlaps(box.Inflated(10)); });
      if (!clear) continue;
      Rect coverBox, coverTaken;
      Image coverArt;
      const Clip* coverClip = nullptr;
      bool coverFlip = false;
      if (slot.covered) {
        // A plant or thing in front hides a third to a half of the piece from below or a side.
        coverClip = PickScenery(lib, rnd.Chance(0.7) ? ClipRole::Plant : ClipRole::Thing, rnd, reserved);
        if (!coverClip) continue;
        coverFlip = rnd.Chance(0.5) && coverClip->mirrorable;
        const double coverLongest = std::max(box.w, box.h) * rnd.Range(0.9, 1.25);
        coverArt = Preview(*coverClip, coverLongest / std::max(coverClip->image.Width(), coverClip->image.Height()), coverFlip);
        int side = rnd.Int(0, 2);  // 0 from below, 1 from the left, 2 from the right
        double share = rnd.Range(0.35, 0.55);
        int cx = box.x + box.w / 2 - coverArt.Width() / 2, cy = box.y + box.h / 2 - coverArt.Height() / 2;
        if (side == 0) cy = box.Bottom() - static_cast<int>(box.h * share);
        if (side == 1) cx = box.x - coverArt.Width() + static_cast<int>(box.w * share);
        if (side == 2) cx = box.Right() - static_cast<int>(box.w * share);
        coverBox = {cx, cy, coverArt.Width(), coverArt.Height()};
        Rect tight = coverArt.AlphaBounds();
        Rect coverDrawn{cx + tight.x, cy + tight.y, tight.w, tight.h};
        if (std::any_of(taken.begin(), taken.end(), [&](const Rect& r) { return r.Overlaps(coverDrawn.Inflated(6)); })) continue;
        // The cover stands wholly in the picture: a cover cut by the edge shows a straight line.
        if (coverDrawn.x < 0 || coverDrawn.Right() > W || coverDrawn.y < 0 || coverDrawn.Bottom() > H) continue;
        Visibility v = Measure(art, box, &coverArt, coverBox);
        double share2 = v.drawn > 0 ? v.hidden / v.drawn : 1;
        if (share2 < 0.18 || share2 > 0.55 || !FairToFind(v, slot.level)) continue;
        coverTaken = coverDrawn;
      }
      if (!slot.covered && !FairToFind(Measure(art, box, nullptr, {}), slot.level)) continue;
      // The plain picture around the place as it will be (scenery, the pieces and covers so far
      // and this piece's own cover), to measure the piece the way tuffle-pack check will.
      const int reach = 16 + Pack::kEdgeStep + 2;
      const Rect region = box.Inflated(reach).Intersect({0, 0, W, H});
      auto surroundings = [&](const Image& cover) {
        Image local = base.Crop(region);
        cairo_surface_t* ls = local.Surface();
        cairo_t* lcr = cairo_create(ls);
        DrawImage(lcr, pieceLayer.Crop(region), 0, 0);
        DrawImage(lcr, covers.Crop(region), 0, 0);
        if (!cover.Empty()) DrawImage(lcr, cover, coverBox.x - region.x, coverBox.y - region.y);
        cairo_destroy(lcr);
        cairo_surface_destroy(ls);
        Desaturate(local);
        return local;
      };
      // The piece as it will show, camouflaged as far as its level allows, or none when it does
      // not stand out enough.
      auto judge = [&](const Image& candidate, const Image& cover, double least) -> std::optional<Image> {
        const Image local = surroundings(cover);
        auto contrastOf = [&](const Image& a) {
          Image sprite = PlainSprite(a, box, cover.Empty() ? nullptr : &cover, coverBox.x, coverBox.y);
          return CheckContrast(local, sprite, box.x - region.x, box.y - region.y);
        };
        if (!slot.camouflage) return contrastOf(candidate) >= least ? std::optional<Image>(candidate) : std::nullopt;
        // As camouflaged as can be while still findable: the strongest blend that keeps the
        // least contrast of its level.
        for (double t : {0.62, 0.5, 0.38, 0.26, 0.14, 0.0}) {
          Image tinted = candidate;
          if (t > 0) Camouflage(tinted, base, box, t);
          if (contrastOf(tinted) >= least) return tinted;
        }
        return std::nullopt;
      };
      const double least = LeastContrastOf(slot.level) * 1.15 + 0.5;  // room for what later covers change
      if (!judge(art, coverArt, least)) continue;
      // The place is good: draw the piece (and its cover) from the vector source at this size
      // and judge what will really be shown.
      const Image finalArt = lib.Render(*slot.clip, box.w, box.h, flip);
      const Image finalCover = coverClip ? lib.Render(*coverClip, coverArt.Width(), coverArt.Height(), coverFlip) : Image();
      if (coverClip) {
        Visibility v = Measure(finalArt, box, &finalCover, coverBox);
        double share2 = v.drawn > 0 ? v.hidden / v.drawn : 1;
        if (share2 < 0.15 || share2 > 0.6 || !FairToFind(v, slot.level)) continue;
      } else if (!FairToFind(Measure(finalArt, box, nullptr, {}), slot.level)) {
        continue;
      }
      auto shown = judge(finalArt, finalCover, least);
      if (!shown) continue;
      if (!coverTaken.Empty()) taken.push_back(coverTaken);
      slot.art = std::move(*shown);
      slot.flipped = flip;
      slot.box = box;
      taken.push_back(box);
      DrawImage(pieceCr, slot.art, box.x, box.y);
      if (!finalCover.Empty()) DrawImage(coverCr, finalCover, coverBox.x, coverBox.y);
      placedOk = true;
    }
    if (!placedOk) {
      static const char* kLevelNames[] = {"easy", "hard", "very hard"};
      Engine::Log::Info(fmt::format("contentgen: no room for {} piece {} of picture {}", kLevelNames[static_cast<int>(slot.level)],
                                    slot.number, req.mapIndex));
      release();
      return false;
    }
  }
  release();

  std::string names;
  for (const auto& slot : slots) names += fmt::format(" {}", slot.clip->path);
  Engine::Log::Info(fmt::format("contentgen: picture {} hides{}", req.mapIndex, names));

  // 4. The coloured picture: scenery, pieces, covers. The plain one: the same, desaturated, so
  // every thing the player sees in grey is where its colour will come.
  out->colour = base;
  {
    cairo_surface_t* s = out->colour.Surface();
    cairo_t* cr = cairo_create(s);
    DrawImage(cr, pieceLayer, 0, 0);
    DrawImage(cr, covers, 0, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  out->plain = out->colour;
  Desaturate(out->plain);

  // 5. Piece sprites: the plain picture's own pixels where the piece shows (its drawing less what
  // the covers hide), trimmed.
  out->pieces.clear();
  for (const auto& slot : slots) {
    Image mask(slot.box.w, slot.box.h);
    double drawn = 0, visible = 0, diff = 0;
    for (int y = 0; y < slot.box.h; ++y)
      for (int x = 0; x < slot.box.w; ++x) {
        const uint32_t p = slot.art.At(x, y);
        const double a = p >> 24;
        if (a == 0) continue;
        const double keep = 1 - Image::Alpha(covers.At(slot.box.x + x, slot.box.y + y)) / 255.0;
        drawn += a / 255.0;
        const uint32_t na = static_cast<uint32_t>(std::lround(a * keep));
        if (na == 0) continue;
        mask.At(x, y) = na << 24;
        const double va = na / 255.0;
        visible += va;
        diff += va * std::abs(Luma(p) / (a / 255.0) - Luma(base.At(slot.box.x + x, slot.box.y + y)));
      }
    Rect tight = mask.AlphaBounds(8);
    PieceArt piece;
    piece.level = slot.level;
    piece.number = slot.number;
    piece.rect = {slot.box.x + tight.x, slot.box.y + tight.y, tight.w, tight.h};
    piece.sprite = CutSprite(out->plain, piece.rect, mask.Crop(tight));
    const Image& src = slot.clip->image;
    const double f = std::min(88.0 / src.Width(), 88.0 / src.Height());
    piece.icon = lib.Render(*slot.clip, static_cast<int>(std::lround(src.Width() * f)), static_cast<int>(std::lround(src.Height() * f)),
                            slot.flipped);
    piece.coverage = drawn > 0 ? 1 - visible / drawn : 0;
    piece.visibleArea = visible;
    piece.contrast = visible > 0 ? diff / visible : 0;
    if (tight.w < kMinPieceSide || tight.h < kMinPieceSide) {
      Engine::Log::Info(fmt::format("contentgen: piece {} of picture {} came out too small", slot.number, req.mapIndex));
      return false;
    }
    if (CheckContrast(out->plain, piece.sprite, piece.rect.x, piece.rect.y) < LeastContrastOf(slot.level)) {
      Engine::Log::Info(fmt::format("contentgen: piece {} of picture {} lost its contrast", slot.number, req.mapIndex));
      return false;
    }
    out->pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace Contentgen
