/*
 * Draws the pictures of the lobby, gallery, memories, music, wallpaper and title screens and
 * writes them as sprite sheets, mostly with a JSON asset that lists the sprites by name. Lobby
 * cards and picture sets are cut from the coloured stage pictures under the same root, so those
 * must be on disk first; wallpapers, the title background and lobby cards of episodes without
 * pictures are composed from the clip library. Each asset is written after its sheets, and a
 * failed step makes the writer return false, leaving earlier files in place. Random choices are
 * seeded from the options' seed plus a per-item key, so parallel tasks don't influence each
 * other's pictures.
 */
#include "contentgen/Screens.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contentgen/Files.h"
#include "contentgen/LobbyArt.h"
#include "contentgen/Parallel.h"
#include "contentgen/Random.h"
#include "contentgen/Scene.h"
#include "contentgen/Sheet.h"
#include "contentgen/StageWriter.h"
#include "contentgen/Text.h"
#include "platform/json/Json.h"

namespace Contentgen {
namespace {

using Engine::Json::Value;

// Crops the middle of a picture to a shape and scales it to w x h.
Image CoverCrop(const Image& src, int w, int h, double zoom = 1.0, double panX = 0.5) {
  Image out(w, h);
  // An empty source gives a flat grey placeholder, so callers can pass Image() for a missing
  // picture and still get a sprite of the right size. It also keeps the divisions below away from
  // a zero width.
  if (src.Empty()) {
    Fill(out, Color::Hex(0x888888));
    return out;
  }
  // The larger ratio fills both sides and lets the other overflow: 1250 x 768 into 408 x 524 takes
  // max(0.326, 0.682) = 0.682, so the height fits and the width is cropped. A zoom below 1 could
  // leave uncovered edges.
  double k = std::max(static_cast<double>(w) / src.Width(), static_cast<double>(h) / src.Height()) * zoom;
  // The offset is zero or negative when the picture overflows, and panX shares out the cut: 0
  // keeps the left edge, 1 the right. In the example above the drawn width is about 853, so x is
  // about -222 at 0.5.
  double x = (w - src.Width() * k) * panX, y = (h - src.Height() * k) / 2;
  cairo_surface_t* s = out.Surface();
  cairo_t* cr = cairo_create(s);
  DrawImage(cr, src, x, y, k);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return out;
}


// A lobby card: the picture in a rounded frame with a warm border.
Image Card(const Image& art, int w, int h, bool grey) {
  // Painted back to front: a translucent shadow, the same shape 6 pixels higher as the border,
  // then the picture clipped to an inner rounded frame. The art is drawn unscaled at (16, 16), so
  // it should be w - 32 by h - 36 to fill that frame exactly.
  Image out(w, h);
  cairo_surface_t* s = out.Surface();
  cairo_t* cr = cairo_create(s);
  RoundRect(cr, 4, 10, w - 8, h - 12, 36);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  cairo_fill(cr);
  RoundRect(cr, 4, 4, w - 8, h - 12, 36);
  cairo_set_source_rgb(cr, 1, 0.97, 0.9);
  cairo_fill(cr);
  cairo_save(cr);
  RoundRect(cr, 16, 16, w - 32, h - 36, 26);
  cairo_clip(cr);
  // Greying works on a copy, since the caller's picture is const.
  Image pic = art;
  if (grey) Desaturate(pic);
  DrawImage(cr, pic, 16, 16);
  cairo_restore(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return out;
}

Value SpriteRefs(const std::vector<std::string>& names) {
  Value list = Value::array();
  for (const auto& n : names) list.push_back(Value{{"sprite", n}});
  return list;
}

// Writes sprites as sheets of at most `perSheet` sprites: <base>_0, <base>_1, ...
bool WriteSheets(const std::string& dir, const std::string& base, const std::vector<SheetSprite>& sprites, size_t perSheet) {
  // For example, 200 sprites at 96 a sheet become parts _0 and _1 with 96 each and _2 with 8. An
  // empty list writes no sheet and still answers true. perSheet must not be 0, or i would not
  // advance.
  for (size_t i = 0, part = 0; i < sprites.size(); i += perSheet, ++part) {
    std::vector<SheetSprite> chunk(sprites.begin() + static_cast<long>(i),
                                   sprites.begin() + static_cast<long>(std::min(sprites.size(), i + perSheet)));
    if (!WriteSheet(dir, fmt::format("{}_{}", base, part), chunk, 2048)) return false;
  }
  return true;
}

// The pointers refer into plan.episodes, so the plan must outlive the result and its episode list
// must not change meanwhile.
std::vector<const EpisodePlan*> Playable(const ContentPlan& plan) {
  std::vector<const EpisodePlan*> out;
  for (const auto& e : plan.episodes)
    if (!e.comingSoon) out.push_back(&e);
  return out;
}

}  // namespace

std::vector<std::string> ExtraWallpaperNames() { return {"wp_dlc_001", "wp_dlc_002", "wp_dlc_003"}; }

Image LoadStageColour(const std::string& root, int mapIndex) {
  return ReadPng(fmt::format("{}/Resource/{}/HideStage_{}_color.png", root, StageArchiveName(mapIndex), mapIndex));
}

bool WriteLobbyArt(const ClipLibrary& clips, const ContentPlan& plan, const ScreenArtOptions& o) {
  // One archive per episode item, holding the still card and the animated frames.
  const int w = o.tiny ? 220 : 440, h = o.tiny ? 280 : 560, frames = LobbyIllustrationFrames(o.tiny);
  // Episodes that are still to come get a card too, in grey. Each task writes to a directory named
  // by the episode id, so ids must be distinct for parallel tasks to stay apart.
  return ParallelFor(static_cast<int>(plan.episodes.size()), o.jobs, [&](int i) {
    const EpisodePlan& ep = plan.episodes[static_cast<size_t>(i)];
    const std::string dir = fmt::format("{}/Resource/lobbyitem_{}", o.root, ep.id);
    if (!MakeDirs(dir)) return false;
    Image art = ep.pictures.empty() ? ComposeBackdropScene(clips, ep.theme, o.seed + static_cast<uint64_t>(ep.id), 1250, 768)
                                    : LoadStageColour(o.root, ep.pictures.front());
    std::vector<SheetSprite> sprites;
    // The card's inner frame: 408 x 524 for a full-size card of 440 x 560. These margins must
    // match those in Card.
    const int iw = w - 32, ih = h - 36;
    sprites.push_back({fmt::format("lobby_ep_{}_still", ep.id), Card(CoverCrop(art, iw, ih), w, h, ep.comingSoon), {0.5, 0.5}, {}});
    Random rnd = Random::For(o.seed, "lobby", ep.id);
    std::vector<std::array<double, 3>> glints;
    // Chosen once per episode, outside the frame loop, so the sparkles keep their places and only
    // their brightness changes. The third number is a phase offset that stops them pulsing
    // together; the 0.6 keeps them in the upper part of the picture.
    for (int g = 0; g < 7; ++g) glints.push_back({rnd.Range(20, iw - 20), rnd.Range(20, ih * 0.6), rnd.Range(0, 6.28)});
    for (int f = 0; f < frames; ++f) {
      // A slow breathing zoom and drifting sparkles: the illustration of the item in focus.
      double phase = 2 * M_PI * f / frames;
      // The phase makes one full turn over the frames without repeating the first, so the
      // animation loops without a jump. Zoom runs between 1.01 and 1.07, staying above 1 so that
      // the frame remains covered, while the pan sways between 0.46 and 0.54.
      Image inner = CoverCrop(art, iw, ih, 1.04 + 0.03 * std::sin(phase), 0.5 + 0.04 * std::cos(phase));
      cairo_surface_t* s = inner.Surface();
      cairo_t* cr = cairo_create(s);
      for (const auto& g : glints) {
        double a = 0.5 + 0.5 * std::sin(phase + g[2]);
        cairo_pattern_t* p = cairo_pattern_create_radial(g[0], g[1], 0, g[0], g[1], 14);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.9 * a);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0);
        cairo_set_source(cr, p);
        // Painting the whole surface is enough: past its radius of 14 the gradient continues its
        // last stop, which is fully transparent.
        cairo_paint(cr);
        cairo_pattern_destroy(p);
      }
      cairo_destroy(cr);
      cairo_surface_destroy(s);
      sprites.push_back({fmt::format("lobby_ep_{}_anim_{}", ep.id, f), Card(inner, w, h, ep.comingSoon), {0.5, 0.5}, {}});
    }
    return WriteSheet(dir, fmt::format("lobby_ep_{}", ep.id), sprites, 2048);
  });
}

bool WritePictureSets(const ContentPlan& plan, const ScreenArtOptions& o) {
  const auto playable = Playable(plan);
  const double k = o.tiny ? 0.5 : 1.0;
  // Tiny output halves each size, 148 to 74 for instance, and the floor of 8 keeps a picture from
  // vanishing.
  auto sz = [&](int v) { return std::max(8, static_cast<int>(v * k)); };
  // Gallery: one thumbnail per stage row, from its first picture.
  {
    const std::string dir = o.root + "/Resource/gallery";
    if (!MakeDirs(dir)) return false;
    // Sized before the parallel loop so that each task fills only its own slot. That needs no
    // lock, and the order follows the stage rows whichever task ends first.
    std::vector<SheetSprite> sprites(plan.stageFirstPicture.size());
    std::vector<std::string> names(plan.stageFirstPicture.size());
    bool ok = ParallelFor(static_cast<int>(sprites.size()), o.jobs, [&](int i) {
      // Sprite names count from 1 while the rows are indexed from 0.
      names[static_cast<size_t>(i)] = fmt::format("gallery_{}", i + 1);
      int pic = plan.stageFirstPicture[static_cast<size_t>(i)];
      // A row without a picture still gets a grey thumbnail, so the positions in the asset stay in
      // step with the rows.
      Image thumb = CoverCrop(pic == kEmpty ? Image() : LoadStageColour(o.root, pic), sz(240), sz(148));
      sprites[static_cast<size_t>(i)] = {names[static_cast<size_t>(i)], std::move(thumb), {0.5, 0.5}, {}};
      return true;
    });
    if (!ok || !WriteSheets(dir, "GalleryImages", sprites, 96)) return false;
    Value asset{{"type", "Sprites"}, {"sprites", SpriteRefs(names)}};
    if (!WriteText(dir + "/GalleryImages.asset", Engine::Json::Write(asset))) return false;
  }
  // Memories: a list thumbnail, three preview frames and a locked picture per episode.
  {
    const std::string dir = o.root + "/Resource/memory";
    if (!MakeDirs(dir)) return false;
    std::vector<SheetSprite> list, previews;
    std::vector<std::string> listNames, lockedNames;
    // The list names, locked names and this array each gain one entry per playable episode, in the
    // same order, so one index means the same episode in all three.
    Value perEpisode = Value::array();
    for (const auto* ep : playable) {
      Image first = ep->pictures.empty() ? Image() : LoadStageColour(o.root, ep->pictures.front());
      listNames.push_back(fmt::format("memory_{}", ep->id));
      list.push_back({listNames.back(), CoverCrop(first, sz(320), sz(180)), {0.5, 0.5}, {}});
      std::vector<std::string> frames;
      for (int f = 0; f < 3; ++f) {
        // Wraps round when there are fewer than three pictures: two pictures give 0, 1, 0. The
        // empty case is handled apart because a remainder by zero is undefined.
        const size_t which = ep->pictures.empty() ? 0 : static_cast<size_t>(f) % ep->pictures.size();
        Image src = ep->pictures.empty() ? first : (which == 0 ? first : LoadStageColour(o.root, ep->pictures[which]));
        frames.push_back(fmt::format("memory_preview_{}_{}", ep->id, f));
        // Zoom goes 1.0, 1.25, 1.5 and pan 0.2, 0.5, 0.8, so frames that share a picture still
        // show different parts of it.
        previews.push_back({frames.back(), CoverCrop(src, sz(400), sz(225), 1.0 + 0.25 * f, 0.2 + 0.3 * f), {0.5, 0.5}, {}});
      }
      perEpisode.push_back(Value{{"sprites", SpriteRefs(frames)}});
      // The locked picture has the size of the preview frames and shares their sheets, but is
      // listed separately under disableSprites.
      Image locked = CoverCrop(first, sz(400), sz(225));
      Desaturate(locked);
      lockedNames.push_back(fmt::format("memory_locked_{}", ep->id));
      previews.push_back({lockedNames.back(), std::move(locked), {0.5, 0.5}, {}});
    }
    if (!WriteSheets(dir, "MemoryImages", list, 64) || !WriteSheets(dir, "MemoryPreviewImages", previews, 40)) return false;
    Value mem{{"type", "Sprites"}, {"sprites", SpriteRefs(listNames)}};
    Value prev{{"type", "MemoryPreviewSprites"}, {"sprites", perEpisode}, {"disableSprites", SpriteRefs(lockedNames)}};
    if (!WriteText(dir + "/MemoryImages.asset", Engine::Json::Write(mem)) ||
        !WriteText(dir + "/MemoryPreviewImages.asset", Engine::Json::Write(prev)))
      return false;
  }
  // Music covers, with the track clips of the same object.
  {
    const std::string dir = o.root + "/Resource/musicimages";
    if (!MakeDirs(dir)) return false;
    std::vector<SheetSprite> covers;
    std::vector<std::string> names;
    Value clips = Value::array();
    for (size_t t = 0; t < plan.music.size(); ++t) {
      const int s = sz(256);
      Image cover(s, s);
      cairo_surface_t* surf = cover.Surface();
      cairo_t* cr = cairo_create(surf);
      Random rnd = Random::For(o.seed, "cover", static_cast<int64_t>(t));
      // The first colour moves on by a seventh per track and the second cycles through 0, 1/3 and
      // 2/3, so track index 4 mixes at 4/7 and 1/3. Neighbouring covers therefore differ.
      const Color a = Color::Hex(0x2e86de).Mix(Color::Hex(0xff6b81), static_cast<double>(t) / 7.0),
                  b = Color::Hex(0xfeca57).Mix(Color::Hex(0x1dd1a1), static_cast<double>(t % 3) / 3.0);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, s, s);
      cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
      cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
      cairo_set_source(cr, g);
      cairo_paint(cr);
      cairo_pattern_destroy(g);
      for (int c = 0; c < 9; ++c) {  // soft circles: a record-sleeve pattern per track
        cairo_arc(cr, rnd.Range(0, s), rnd.Range(0, s), rnd.Range(s * 0.08, s * 0.3), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, rnd.Range(0.08, 0.25));
        cairo_fill(cr);
      }
      // The dark disc and its light centre come after the circles to stay on top of them; at s =
      // 256 their radii are about 56 and 13.
      cairo_arc(cr, s / 2.0, s / 2.0, s * 0.22, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.85);
      cairo_fill(cr);
      cairo_arc(cr, s / 2.0, s / 2.0, s * 0.05, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
      cairo_fill(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(surf);
      names.push_back(fmt::format("music_cover_{}", t + 1));
      covers.push_back({names.back(), std::move(cover), {0.5, 0.5}, {}});
      // Added in the same pass as the sprite name, so cover and audio clip share an index in the
      // asset.
      clips.push_back(Value{{"asset", plan.music[t]}});
    }
    if (!WriteSheet(dir, "MusicImages_sheet", covers, 2048)) return false;
    Value asset{{"type", "MusicImages"}, {"sprites", SpriteRefs(names)}, {"audioClips", clips}};
    if (!WriteText(dir + "/MusicImages.asset", Engine::Json::Write(asset))) return false;
  }
  return true;
}

bool WriteWallpapers(const ClipLibrary& clips, const ContentPlan& plan, const ScreenArtOptions& o) {
  const int w = o.tiny ? 270 : 1080, h = o.tiny ? 480 : 1920;
  struct Item {
    std::string name;
    int theme;
  };
  std::vector<Item> items;
  for (const auto* ep : Playable(plan))
    if (!ep->wallpaper.empty()) items.push_back({ep->wallpaper, ep->theme});
  const auto extras = ExtraWallpaperNames();
  // The three extras take themes 5, 8 and 11.
  for (size_t i = 0; i < extras.size(); ++i) items.push_back({extras[i], static_cast<int>(i) * 3 + 5});
  const std::string wdir = o.root + "/Wallpaper", tdir = o.root + "/Resource/wallpaperimages";
  if (!MakeDirs(wdir) || !MakeDirs(tdir)) return false;
  // One slot per item, filled by the parallel tasks. The names are read back only after the loop
  // has succeeded, when every slot is set.
  std::vector<SheetSprite> thumbs(items.size());
  bool ok = ParallelFor(static_cast<int>(items.size()), o.jobs, [&](int i) {
    const Item& it = items[static_cast<size_t>(i)];
    // Composed natively in portrait: the scene is painted for the phone's shape.
    Image wp = ComposeBackdropScene(clips, it.theme, o.seed + 1000 + static_cast<uint64_t>(i), w, h);
    if (!WritePng(wp, wdir + "/" + it.name + ".png")) return false;
    // The thumbnail boxes keep the wallpaper's 9:16 shape: 1080 x 1920 goes into 180 x 320, and
    // 270 x 480 into 90 x 160.
    thumbs[static_cast<size_t>(i)] = {"thumbnail_" + it.name, FitInto(wp, o.tiny ? 90 : 180, o.tiny ? 160 : 320, 1.0), {0.5, 0.5}, {}};
    return true;
  });
  if (!ok || !WriteSheet(tdir, "WallpaperImages_sheet", thumbs, 2048)) return false;
  std::vector<std::string> names;
  for (const auto& t : thumbs) names.push_back(t.name);
  Value asset{{"type", "Sprites"}, {"sprites", SpriteRefs(names)}};
  return WriteText(tdir + "/WallpaperImages.asset", Engine::Json::Write(asset));
}

bool WriteTitlePictures(const ClipLibrary& clips, const ScreenArtOptions& o) {
  // Language slots: 0 English (and every language without its own pictures), 1 Korean,
  // 2 Japanese, 3 Simplified Chinese, 4 Traditional Chinese.
  struct Slot {
    Script script;
    const char* name;
    const char* desc;
    const char* tap;
  };
  // The position in this table is the language slot: it numbers the sprites and orders the asset's
  // three lists, so a reordering here changes which language gets which picture. The loop below
  // counts to 5 and must follow the table's length.
  const Slot slots[] = {
      {Script::Latin, "Tuffle", "Find the hidden things, bring back the colours", "Tap to start"},
      {Script::Korean, "터플", "숨은 그림을 찾아 색을 되찾아요", "터치하여 시작"},
      {Script::Japanese, "タッフル", "かくれたものを見つけて、色を取りもどそう", "タップしてスタート"},
      {Script::ChineseSimplified, "塔芙", "找出隐藏的物品，让色彩回来", "点击开始"},
      {Script::ChineseTraditional, "塔芙", "找出隱藏的物品，讓色彩回來", "點擊開始"},
  };
  const std::string dir = o.root + "/Resource/title";
  if (!MakeDirs(dir)) return false;
  Fonts fonts;
  std::vector<SheetSprite> sprites;
  std::vector<std::string> descs, bis, taps;
  const Color ink = Color::Hex(0x5a3412), white{1, 1, 1, 1};
  // Runs a drawing function on a new canvas and releases the cairo context and surface before the
  // image is handed back.
  auto paint = [&](int w, int h, const std::function<void(cairo_t*)>& f) {
    Image img(w, h);
    cairo_surface_t* s = img.Surface();
    cairo_t* cr = cairo_create(s);
    f(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return img;
  };
  for (int i = 0; i < 5; ++i) {
    const Slot& sl = slots[i];
    // Logo: "Tuffle" in round bold letters, each its own colour, with the local name below.
    bis.push_back(fmt::format("title_bi_{}", i));
    sprites.push_back({bis.back(), paint(760, 360, [&](cairo_t* cr) {
      const char* letters[] = {"T", "u", "f", "f", "l", "e"};
      const uint32_t colours[] = {0xff6b6b, 0xfeca57, 0x48dbfb, 0x1dd1a1, 0xff9ff3, 0x54a0ff};
      double x = 120;
      for (int l = 0; l < 6; ++l) {
        // Letters are placed by their measured width, centred at x + wd / 2, and x then moves on
        // by that width plus a gap of 4.
        double wd = fonts.Measure(cr, letters[l], Script::Latin, true, 170);
        // A dark rim under a white one: the letters stand out on any title background.
        fonts.DrawCentered(cr, letters[l], Script::Latin, true, 170, x + wd / 2, 206 + (l % 2 ? -8 : 8), ink, ink, 30);
        // Odd letters sit 8 pixels up and even ones 8 down, for a bouncing line. The face is 6
        // pixels above its rim, so more of the dark edge shows below, like a shadow.
        fonts.DrawCentered(cr, letters[l], Script::Latin, true, 170, x + wd / 2, 200 + (l % 2 ? -8 : 8), Color::Hex(colours[l]), white, 14);
        x += wd + 4;
      }
      // Slot 0 skips the local name, which would only repeat the Latin logo.
      if (i > 0) fonts.DrawCentered(cr, sl.name, sl.script, true, 64, 380, 320, ink, white, 10);
    }), {0.5, 0.5}, {}});
    descs.push_back(fmt::format("title_desc_{}", i));
    sprites.push_back({descs.back(), paint(960, 110, [&](cairo_t* cr) {
      double size = 50;
      while (size > 20 && fonts.Measure(cr, sl.desc, sl.script, true, size) > 920) size -= 2;
      fonts.DrawCentered(cr, sl.desc, sl.script, true, size, 480, 72, ink, white, 8);
    }), {0.5, 0.5}, {}});
    taps.push_back(fmt::format("title_tap_{}", i));
    sprites.push_back({taps.back(), paint(640, 100, [&](cairo_t* cr) {
      fonts.DrawCentered(cr, sl.tap, sl.script, true, 54, 320, 68, white, Color::Hex(0xe17055), 12);
    }), {0.5, 0.5}, {}});
  }
  if (!WriteSheet(dir, "title_pictures", sprites, 2048)) return false;
  Value asset{{"type", "TitlePictures"}, {"titleDescs", SpriteRefs(descs)}, {"titleBI", SpriteRefs(bis)},
              {"titleTapToStarts", SpriteRefs(taps)}};
  if (!WriteText(dir + "/TitlePictures.asset", Engine::Json::Write(asset))) return false;
  // The title scene's background, at its 1136 x 640 design size.
  Image bg = ComposeBackdropScene(clips, 6, o.seed + 77, o.tiny ? 568 : 1136, o.tiny ? 320 : 640);
  return WritePng(bg, dir + "/title_background.png");
}

}  // namespace Contentgen
