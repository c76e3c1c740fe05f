#include "contentgen/Scene.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contentgen/Backdrop.h"
#include "pack/PieceContrast.h"
#include "pack/StageRules.h"
#include "contentgen/Random.h"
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

Image Flip(const Image& src) {
  Image out(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) out.At(src.Width() - 1 - x, y) = src.At(x, y);
  return out;
}

// Blends a drawing's colours toward a colour (haze of distance, camouflage), keeping alpha.
void TintToward(Image& img, const Color& c, double t) {
  uint32_t* px = img.Data();
  for (size_t i = 0, n = static_cast<size_t>(img.Width()) * static_cast<size_t>(img.Height()); i < n; ++i) {
    uint32_t p = px[i];
    double a = p >> 24;
    if (a == 0) continue;
    auto ch = [&](int shift, double target) {
      double v = ((p >> shift) & 255) * (1 - t) + target * a * t;
      return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, a)));
    };
    px[i] = (p & 0xff000000u) | (ch(16, c.r) << 16) | (ch(8, c.g) << 8) | ch(0, c.b);
  }
}

// Scales a clip so its longest side is `longest` pixels, optionally mirrored.
Image Sized(const Clip& clip, double longest, bool flip) {
  double k = longest / std::max(clip.image.Width(), clip.image.Height());
  Image img = Scaled(clip.image, k);
  return flip ? Flip(img) : img;
}
Image SizedByHeight(const Clip& clip, double height, bool flip) {
  double k = height / clip.image.Height();
  if (clip.image.Width() * k > height * 1.8) k = height * 1.8 / clip.image.Width();
  Image img = Scaled(clip.image, k);
  return flip ? Flip(img) : img;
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

// Picks a clip of a role that is not one of the pieces.
const Clip& PickScenery(const ClipLibrary& lib, ClipRole role, Random& rnd, const std::vector<const Clip*>& reserved) {
  const auto& list = lib.Of(role);
  for (int tries = 0; tries < 12; ++tries) {
    const Clip& c = list[static_cast<size_t>(rnd.Int(0, static_cast<int>(list.size()) - 1))];
    if (std::find(reserved.begin(), reserved.end(), &c) == reserved.end()) return c;
  }
  return list.front();
}

// Paints the backdrop and the scenery (everything but pieces and their covers) into `canvas`.
double PaintScenery(const ClipLibrary& lib, const Palette& pal, Random& rnd, Image& canvas,
                    const std::vector<const Clip*>& reserved, double density, double propShare = 1.0) {
  const int W = canvas.Width(), H = canvas.Height();
  cairo_surface_t* s = canvas.Surface();
  cairo_t* cr = cairo_create(s);
  const double horizon = PaintBackdrop(cr, pal, rnd, W, H);
  // Sizes are designed for the stage's 768-pixel height; a narrow (portrait) canvas keeps them
  // to its width so a phone wallpaper is not filled by a few giant drawings.
  const double k = std::min(H / 768.0, W / 1250.0 * 1.5);
  std::vector<Placed> placed;
  auto add = [&](ClipRole role, double depth, double height, bool shadow) {
    const Clip& c = PickScenery(lib, role, rnd, reserved);
    double scale = 0.38 + 0.62 * depth;
    Placed p;
    p.art = SizedByHeight(c, height * scale * k, rnd.Chance(0.5));
    // Distance haze: far things take on the sky's colour.
    TintToward(p.art, pal.skyBottom, (1 - depth) * (pal.night ? 0.45 : 0.32));
    if (pal.night) TintToward(p.art, Color::Hex(0x1a2240), 0.35);
    p.baseY = horizon + depth * (H - horizon) + H * 0.015;
    p.x = rnd.Range(-p.art.Width() * 0.3, W - p.art.Width() * 0.7);
    p.y = p.baseY - p.art.Height();
    p.shadow = shadow;
    placed.push_back(std::move(p));
  };
  int far = static_cast<int>(7 * density), mid = static_cast<int>(8 * density), life = static_cast<int>(7 * density);
  for (int i = 0; i < far; ++i)
    add(rnd.Chance(0.55) ? ClipRole::Building : ClipRole::Tree, rnd.Range(0.0, 0.12), rnd.Range(170, 250), false);
  for (int i = 0; i < mid; ++i)
    add(rnd.Chance(0.6) ? ClipRole::Tree : ClipRole::Building, rnd.Range(0.12, 0.45), rnd.Range(190, 280), true);
  for (int i = 0; i < life; ++i) {
    double r = rnd.Unit();
    ClipRole role = r < 0.4 ? ClipRole::Animal : r < 0.7 ? ClipRole::Person : ClipRole::Plant;
    add(role, rnd.Range(0.25, 0.85), role == ClipRole::Person ? rnd.Range(170, 230) : rnd.Range(110, 170), true);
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

// What of a piece shows when a cover is drawn in front of it: alpha drawn, alpha hidden, and the
// bounds of what stays visible (in picture pixels).
struct Visibility {
  double drawn = 0, hidden = 0;
  Rect visible;
};

Visibility Measure(const Image& art, const Rect& box, const Image* cover, const Rect& coverBox) {
  Visibility v;
  int x0 = box.w, y0 = box.h, x1 = -1, y1 = -1;
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) {
      double a = Image::Alpha(art.At(x, y)) / 255.0;
      if (a <= 0) continue;
      double c = 0;
      int ux = box.x + x - coverBox.x, uy = box.y + y - coverBox.y;
      if (cover && ux >= 0 && uy >= 0 && ux < cover->Width() && uy < cover->Height()) c = Image::Alpha(cover->At(ux, uy)) / 255.0;
      v.drawn += a;
      v.hidden += a * c;
      if (a * (1 - c) > 0.05) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  if (x1 >= 0) v.visible = {box.x + x0, box.y + y0, x1 - x0 + 1, y1 - y0 + 1};
  return v;
}

// Smallest visible share of a piece, in pixels of alpha, per level: small is hard, invisible is unfair.
bool FairToFind(const Visibility& v, PieceLevel level) {
  const double minVisible = level == PieceLevel::Easy ? 3400 : level == PieceLevel::Hard ? 1300 : 700;
  return v.drawn - v.hidden >= minVisible && std::min(v.visible.w, v.visible.h) >= kMinPieceSide + 2;
}

// Straight-alpha RGBA8 bytes of an image, the form the pack's contrast measure reads.
std::vector<uint8_t> StraightRgba(const Image& img) {
  std::vector<uint8_t> out(static_cast<size_t>(img.Width()) * static_cast<size_t>(img.Height()) * 4);
  for (size_t i = 0, n = out.size() / 4; i < n; ++i) {
    uint32_t p = img.Data()[i];
    uint32_t a = p >> 24;
    auto un = [&](int sh) { return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (((p >> sh) & 255) * 255 + a / 2) / a) : 0); };
    out[i * 4] = un(16);
    out[i * 4 + 1] = un(8);
    out[i * 4 + 2] = un(0);
    out[i * 4 + 3] = static_cast<uint8_t>(a);
  }
  return out;
}

// The contrast `tuffle-pack check` measures for a piece sprite drawn at (x, y) of a plain picture;
// 0 when it cannot be measured.
double CheckContrastImpl(const Image& plain, const Image& sprite, int x, int y) {
  const auto p = StraightRgba(plain), s = StraightRgba(sprite);
  Pack::RgbaView pv{p, static_cast<uint32_t>(plain.Width()), 0, 0, static_cast<uint32_t>(plain.Width()),
                    static_cast<uint32_t>(plain.Height())};
  Pack::RgbaView sv{s, static_cast<uint32_t>(sprite.Width()), 0, 0, static_cast<uint32_t>(sprite.Width()),
                    static_cast<uint32_t>(sprite.Height())};
  auto m = Pack::MeasurePieceContrast(pv, sv, x, y);
  return m ? m->contrast : 0;
}

double LeastContrastImpl(PieceLevel level) {
  using Pack::StageRules::Tier;
  return Pack::StageRules::MinContrast(level == PieceLevel::Easy ? Tier::Easy : level == PieceLevel::Hard ? Tier::Hard : Tier::VeryHard);
}

// The piece in plain style with what a cover in front hides cut away (cover given in picture
// coordinates by its top-left), as its sprite will be.
Image PlainSprite(const Image& art, const Rect& box, const Image* cover, int coverX, int coverY) {
  Image grey = art;
  Desaturate(grey);
  if (!cover) return grey;
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) {
      int ux = box.x + x - coverX, uy = box.y + y - coverY;
      if (ux < 0 || uy < 0 || ux >= cover->Width() || uy >= cover->Height()) continue;
      double keep = 1 - Image::Alpha(cover->At(ux, uy)) / 255.0;
      uint32_t p = grey.At(x, y);
      auto ch = [&](int sh) { return static_cast<uint32_t>(std::lround(((p >> sh) & 255) * keep)); };
      grey.At(x, y) = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  return grey;
}

// Blends a piece's colours toward the ground under it by t (0..1), keeping its alpha.
void Camouflage(Image& art, const Image& base, const Rect& box, double t) {
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) {
      uint32_t& p = art.At(x, y);
      double a = p >> 24;
      if (a == 0) continue;
      uint32_t u = base.At(std::clamp(box.x + x, 0, base.Width() - 1), std::clamp(box.y + y, 0, base.Height() - 1));
      auto mix = [&](int sh) {
        double v = ((p >> sh) & 255) * (1 - t) + ((u >> sh) & 255) / 255.0 * a * t;
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, a)));
      };
      p = (p & 0xff000000u) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
    }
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

double PieceContrast(const Image& plain, const Image& sprite, int x, int y) { return CheckContrastImpl(plain, sprite, x, y); }
double LeastContrast(PieceLevel level) { return LeastContrastImpl(level); }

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

  // 1. Choose 18 distinct drawings for the pieces, mostly everyday things.
  std::vector<const Clip*> pool;
  for (const auto& c : lib.Of(ClipRole::Thing)) pool.push_back(&c);
  for (const auto& c : lib.Of(ClipRole::Animal)) pool.push_back(&c);
  rnd.Shuffle(pool);
  // Flowers and plants come last: spares for drawings that cannot be placed fairly.
  for (const auto& c : lib.Of(ClipRole::Plant)) pool.push_back(&c);
  const int total = kEasyPieces + kHardPieces + kVeryHardPieces;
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
  std::vector<const Clip*> reserved(pool.begin(), pool.begin() + total);
  size_t spare = static_cast<size_t>(total);

  // 2. Scenery.
  Image base(W, H);
  const double horizon = PaintScenery(lib, pal, rnd, base, reserved, W / 1250.0);

  // 3. Place the pieces: large easy ones first, then hard, then very hard; rectangles never
  // overlap (with a gap), and stay clear of the top edge and the mission bar at the bottom.
  const double k = H / 768.0;
  const int top = static_cast<int>(30 * k), bottom = H - static_cast<int>(104 * k), margin = static_cast<int>(20 * k);
  std::vector<Rect> taken;     // piece boxes and cover boxes: nothing may overlap them
  Image covers(W, H);          // the things drawn in front of covered pieces
  cairo_surface_t* coverSurface = covers.Surface();
  cairo_t* coverCr = cairo_create(coverSurface);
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
    Image art, plainArt;
    bool flip = false;
    for (int attempt = 0; attempt < 500 && !placedOk; ++attempt) {
      // A hard piece that finds no good cover is hidden by being small in the open instead.
      slot.covered = wantCover && attempt < 300;
      // A drawing that keeps failing (too thin to show enough, too wide to fit) gives its place
      // to a spare one.
      if (attempt > 0 && attempt % 60 == 0 && spare < pool.size()) {
        slot.clip = pool[spare++];
        reserved.push_back(slot.clip);
      }
      // A drawing is scaled afresh every tenth attempt (scaling costs more than trying places);
      // late attempts try a little smaller (to fit) and then a little larger (to show enough).
      if (attempt % 10 == 0 || attempt % 60 == 0 || art.Empty()) {
        double longest = rnd.Range(lo, hi) * k * (attempt > 420 ? 1.35 : attempt > 250 ? 0.85 : 1.0);
        flip = rnd.Chance(0.5);
        art = Sized(*slot.clip, longest, flip);
        // Thin drawings are scaled up until their short side is fair to find.
        int shortSide = std::min(art.Width(), art.Height());
        int minShort = wantCover ? kMinPieceSide + 22 : kMinPieceSide + 6;
        if (shortSide < minShort) {
          art = Scaled(slot.clip->image, static_cast<double>(minShort) / std::min(slot.clip->image.Width(), slot.clip->image.Height()));
          if (flip) art = Flip(art);
        }
        plainArt = art;
      }
      art = plainArt;  // camouflage below tints a copy
      if (art.Width() > W / 4 || art.Height() > (bottom - top) / 2) continue;
      // Things stand on the ground (their foot below the horizon); a few small ones may sit
      // higher up, on roofs and hills.
      const int groundTop = static_cast<int>(horizon) - art.Height() + (slot.level == PieceLevel::Easy ? 30 : 0);
      const int y0 = std::clamp(attempt < 350 ? groundTop : top, top, bottom - art.Height());
      Rect box{rnd.Int(margin, W - margin - art.Width()), rnd.Int(y0, bottom - art.Height()), art.Width(), art.Height()};
      bool clear = std::none_of(taken.begin(), taken.end(), [&](const Rect& r) { return r.Overlaps(box.Inflated(10)); });
      if (!clear) continue;
      Rect coverBox, coverTaken;
      Image coverArt;
      if (slot.covered) {
        // A plant or thing in front hides a third to a half of the piece from below or a side.
        const Clip& cc = PickScenery(lib, rnd.Chance(0.7) ? ClipRole::Plant : ClipRole::Thing, rnd, reserved);
        coverArt = Sized(cc, std::max(box.w, box.h) * rnd.Range(0.9, 1.25), rnd.Chance(0.5));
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
        if (coverDrawn.x < 0 || coverDrawn.Right() > W || coverDrawn.y < top) continue;
        Visibility v = Measure(art, box, &coverArt, coverBox);
        double share2 = v.drawn > 0 ? v.hidden / v.drawn : 1;
        if (share2 < 0.18 || share2 > 0.55 || !FairToFind(v, slot.level)) continue;
        coverTaken = coverDrawn;
      }
      if (!slot.covered && !FairToFind(Measure(art, box, nullptr, {}), slot.level)) continue;
      // The plain picture around the place as it will be (scenery, covers so far and this
      // piece's own cover), to measure the piece the way tuffle-pack check will.
      const int reach = 16 + Pack::kEdgeStep + 2;
      const Rect region = box.Inflated(reach).Intersect({0, 0, W, H});
      Image local = base.Crop(region);
      {
        cairo_surface_t* ls = local.Surface();
        cairo_t* lcr = cairo_create(ls);
        Image coversHere = covers.Crop(region);
        DrawImage(lcr, coversHere, 0, 0);
        if (!coverArt.Empty()) DrawImage(lcr, coverArt, coverBox.x - region.x, coverBox.y - region.y);
        cairo_destroy(lcr);
        cairo_surface_destroy(ls);
      }
      Desaturate(local);
      const double least = LeastContrastImpl(slot.level) * 1.15 + 0.5;  // room for what later covers change
      auto contrastOf = [&](const Image& a) {
        Image sprite = PlainSprite(a, box, coverArt.Empty() ? nullptr : &coverArt, coverBox.x, coverBox.y);
        return CheckContrastImpl(local, sprite, box.x - region.x, box.y - region.y);
      };
      if (slot.camouflage) {
        // As camouflaged as can be while still findable: the strongest blend that keeps the
        // least contrast of its level.
        bool found = false;
        for (double t : {0.62, 0.5, 0.38, 0.26, 0.14, 0.0}) {
          Image tinted = art;
          if (t > 0) Camouflage(tinted, base, box, t);
          if (contrastOf(tinted) >= least) {
            art = std::move(tinted);
            found = true;
            break;
          }
        }
        if (!found) continue;
      } else if (contrastOf(art) < least) {
        continue;
      }
      if (!coverTaken.Empty()) taken.push_back(coverTaken);
      slot.art = std::move(art);
      slot.flipped = flip;
      slot.box = box;
      taken.push_back(box);
      if (!coverArt.Empty()) DrawImage(coverCr, coverArt, coverBox.x, coverBox.y);
      placedOk = true;
    }
    if (!placedOk) {
      static const char* kLevelNames[] = {"easy", "hard", "very hard"};
      Engine::Log::Error(fmt::format("contentgen: no room for {} piece {} of picture {}", kLevelNames[static_cast<int>(slot.level)],
                                     slot.number, req.mapIndex));
      cairo_destroy(coverCr);
      cairo_surface_destroy(coverSurface);
      return false;
    }
  }
  cairo_destroy(coverCr);
  cairo_surface_destroy(coverSurface);

  // 4. The coloured picture: scenery, pieces, covers. The plain one: scenery and covers, grey.
  out->colour = base;
  {
    cairo_surface_t* s = out->colour.Surface();
    cairo_t* cr = cairo_create(s);
    for (const auto& slot : slots) DrawImage(cr, slot.art, slot.box.x, slot.box.y);
    DrawImage(cr, covers, 0, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  out->plain = base;
  {
    cairo_surface_t* s = out->plain.Surface();
    cairo_t* cr = cairo_create(s);
    DrawImage(cr, covers, 0, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  Desaturate(out->plain);

  // 5. Piece sprites: the piece in plain style, minus what the covers hide, trimmed.
  out->pieces.clear();
  for (const auto& slot : slots) {
    Image grey = slot.art;
    Desaturate(grey);
    Image vis(slot.box.w, slot.box.h);
    double drawn = 0, visible = 0, diff = 0;
    for (int y = 0; y < slot.box.h; ++y)
      for (int x = 0; x < slot.box.w; ++x) {
        uint32_t p = grey.At(x, y);
        double a = p >> 24;
        if (a == 0) continue;
        double c = Image::Alpha(covers.At(slot.box.x + x, slot.box.y + y)) / 255.0;
        double keep = 1 - c;
        drawn += a / 255.0;
        uint32_t na = static_cast<uint32_t>(std::lround(a * keep));
        if (na == 0) continue;
        auto ch = [&](int sh) { return static_cast<uint32_t>(std::lround(((p >> sh) & 255) * keep)); };
        vis.At(x, y) = (na << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        double va = na / 255.0;
        visible += va;
        diff += va * std::abs(Luma(p) / (a / 255.0) - Luma(out->plain.At(slot.box.x + x, slot.box.y + y)));
      }
    Rect tight = vis.AlphaBounds(8);
    PieceArt piece;
    piece.level = slot.level;
    piece.number = slot.number;
    piece.rect = {slot.box.x + tight.x, slot.box.y + tight.y, tight.w, tight.h};
    piece.sprite = vis.Crop(tight);
    piece.icon = FitInto(slot.flipped ? Flip(slot.clip->image) : slot.clip->image, 88, 88, 1.0);
    piece.coverage = drawn > 0 ? 1 - visible / drawn : 0;
    piece.visibleArea = visible;
    piece.contrast = visible > 0 ? diff / visible : 0;
    if (CheckContrastImpl(out->plain, piece.sprite, piece.rect.x, piece.rect.y) < LeastContrastImpl(slot.level)) {
      Engine::Log::Info(fmt::format("contentgen: piece {} of picture {} lost its contrast", slot.number, req.mapIndex));
      return false;
    }
    if (tight.w < kMinPieceSide || tight.h < kMinPieceSide) {
      Engine::Log::Error(fmt::format("contentgen: piece {} of picture {} came out too small", slot.number, req.mapIndex));
      return false;
    }
    out->pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace Contentgen
