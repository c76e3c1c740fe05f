/*
 * Paints small textures in code, lays out the demo texts once, and then records frames into a
 * DrawList: either a fixed showcase of masks, fills, slices, clipping, a render target and text,
 * or a pseudo-random load of a chosen size. The constructor does the painting and layout, so
 * building a frame just adds geometry and draws stored layouts. Those layouts are found by
 * position, which ties the building code to the order in which the constructor stores them.
 * Drawing order matters throughout, since later items cover earlier ones. The destructor releases
 * textures through the same renderer, which must therefore outlive the scene.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/ImageGeometry.h"

namespace Engine::Demo {

namespace {

// Side of the square atlas in pixels. The row of eight 32-pixel tiles fills this width exactly,
// and Frame measures its rectangles against it.
constexpr int kAtlas = 256;

// The order here is also the order of the rows on screen and of the stored layouts. Japanese and
// the two Chinese scripts name fonts of their own; the rest share one.
const std::vector<Sample> kSamples = {
    {"kor", kFontSans, "숨은 그림을 모두 찾아 보세요!"},
    {"en", kFontSans, "Find every hidden object in the picture."},
    {"jp", kFontSansJP, "絵の中に隠れたものを全部見つけてください。"},
    {"zh_hans", kFontSansSC, "找出图画中所有隐藏的物品。"},
    {"zh_hant", kFontSansTC, "找出圖畫中所有隱藏的物品。"},
    {"vi", kFontSans, "Hãy tìm tất cả đồ vật ẩn trong bức tranh."},
    {"pt", kFontSans, "Encontre todos os objetos escondidos na imagem."},
    {"idn", kFontSans, "Temukan semua benda tersembunyi di dalam gambar."},
    {"es", kFontSans, "¡Encuentra todos los objetos ocultos en la imagen!"},
    {"ru", kFontSans, "Найдите все спрятанные предметы на картинке."},
    {"tr", kFontSans, "Resimdeki tüm gizli eşyaları bulun: İğne, ağaç, güneş."},
};

struct Rgb8 {
  uint8_t r, g, b, a;
};

// Pixels are stored row by row, four bytes each. There is no bounds check, so x and y must lie
// inside the image.
void Put(std::vector<uint8_t>& rgba, int width, int x, int y, Rgb8 c) {
  uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

// Clamping comes first, so callers may pass values outside 0..1, as the edge formulas below do.
// Adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The atlas: a framed panel (0,0,48,48, borders 16), eight tiles (row at y 64), a soft disc
// (0,128,64,64) and a clock face (128,128,64,64).
std::vector<uint8_t> MakeAtlas() {
  // Starts fully transparent, so the areas between the shapes stay empty.
  std::vector<uint8_t> rgba(kAtlas * kAtlas * 4, 0);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      // Rounded rectangle of radius 12: distance outside the inner rectangle.
      const float dx =
          std::max({0.0f, 12.0f - (static_cast<float>(x) + 0.5f), (static_cast<float>(x) + 0.5f) - 36.0f});
      const float dy =
          std::max({0.0f, 12.0f - (static_cast<float>(y) + 0.5f), (static_cast<float>(y) + 0.5f) - 36.0f});
      const float d = std::sqrt(dx * dx + dy * dy);
      // The outline fades over one pixel. In the middle of the top edge d is 11.5, giving alpha
      // 0.5, and one row further in it is 10.5, giving 1. The corner pixel has d of about 16.3 and
      // vanishes.
      const float alpha = std::clamp(12.0f - d, 0.0f, 1.0f);
      // On a straight side this makes the outer five pixels the frame colour. Frame and rounded
      // corner both fit within the 16-pixel border, so slicing does not stretch them.
      const bool frame = d > 7.0f;
      Put(rgba, kAtlas, x, y, frame ? Rgb8{70, 50, 120, Byte(alpha)} : Rgb8{250, 245, 235, Byte(alpha)});
    }
  }
  const Rgb8 tiles[8] = {{230, 80, 70, 255},  {240, 170, 60, 255}, {240, 220, 80, 255}, {90, 190, 100, 255},
                         {70, 170, 220, 255}, {90, 110, 220, 255}, {170, 90, 210, 255}, {240, 120, 180, 255}};
  for (int t = 0; t < 8; ++t) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // A two-pixel rim at half brightness, which keeps neighbouring tiles of the same colour
        // distinguishable.
        const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
        Rgb8 c = tiles[t];
        if (edge)
          c = {static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2), static_cast<uint8_t>(c.b / 2),
               255};
        Put(rgba, kAtlas, t * 32 + x, 64 + y, c);
      }
    }
  }
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // 31.5 is the centre of a 64-pixel square when pixels are counted from 0, so both round
      // shapes are symmetrical.
      const float r = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      // White, so that the tint passed when drawing decides the colour. Alpha falls from 1 to 0
      // between radius 30 and 31.
      Put(rgba, kAtlas, x, 128 + y, {255, 255, 255, Byte(31.0f - r)});
      // Distance from the circle of radius 27; below 3 it gives a dark band from radius 24 to 30.
      const float ring = std::abs(r - 27.0f);
      const Rgb8 face = ring < 3 ? Rgb8{40, 40, 60, 255} : Rgb8{120, 200, 255, 255};
      Put(rgba, kAtlas, 128 + x, 128 + y, {face.r, face.g, face.b, Byte(31.0f - r)});
    }
  }
  return rgba;
}

// The coloured picture: sky, sun, hills and houses; `plain` gives its desaturated version.
std::vector<uint8_t> MakePicture(int w, int h, bool plain) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Positions as fractions of the size make the picture's shapes independent of the
      // resolution. fy grows downwards.
      const float fx = static_cast<float>(x) / static_cast<float>(w);
      const float fy = static_cast<float>(y) / static_cast<float>(h);
      float r = 0.45f + 0.3f * fy, g = 0.7f + 0.2f * fy, b = 0.95f;                   // sky
      if (std::hypot(fx - 0.78f, fy - 0.22f) < 0.09f) r = 1.0f, g = 0.85f, b = 0.2f;  // sun
      // The two waves move the skyline between 0.50 and 0.74 at the extremes. Each later shape
      // overwrites the colour of the earlier ones, so hills cover sky and houses cover hills.
      const float hill = 0.62f + 0.08f * std::sin(fx * 9.0f) + 0.04f * std::sin(fx * 23.0f);
      if (fy > hill) r = 0.3f + 0.2f * fx, g = 0.65f - 0.2f * (fy - hill), b = 0.25f;
      for (int house = 0; house < 4; ++house) {
        const float left = 0.1f + 0.2f * static_cast<float>(house);
        if (fx > left && fx < left + 0.1f && fy > 0.55f && fy < 0.75f) {
          r = 0.9f - 0.15f * static_cast<float>(house), g = 0.35f + 0.12f * static_cast<float>(house),
          b = 0.3f;
          // The stripes repeat every 4 hundredths of the width. The first house spans 10..20 and
          // gets windows at 12..13.5 and 16..17.5.
          if (std::fmod(fx * 100, 4) < 1.5f && fy > 0.6f && fy < 0.66f) r = g = b = 0.95f;  // windows
        }
        // A triangle: its half-width grows from 0 at height 0.47 to 0.06 at 0.55, reaching 0.01
        // past the walls on both sides.
        if (fx > left - 0.01f && fx < left + 0.11f && fy > 0.47f && fy <= 0.55f &&
            std::abs(fx - (left + 0.05f)) < (fy - 0.47f) * 0.75f) {
          r = 0.55f, g = 0.2f, b = 0.15f;  // roof
        }
      }
      // The grey version comes from the same shapes, so it matches the coloured one pixel for
      // pixel. The brightness is squeezed into 0.15..0.95, avoiding pure black and white.
      if (plain) {
        const float l = 0.3f * r + 0.59f * g + 0.11f * b;
        r = g = b = 0.15f + 0.8f * l;
      }
      Put(rgba, w, x, y, {Byte(r), Byte(g), Byte(b), 255});
    }
  }
  return rgba;
}

// A splash: a wobbly blob whose alpha falls from the middle to the outline (the reveal order).
std::vector<uint8_t> MakeSplash(int size) {
  std::vector<uint8_t> alpha(static_cast<size_t>(size * size), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
      const float angle = std::atan2(dy, dx);
      // The radius stays between 0.27 and 0.45 of the size, so the outline never touches the
      // texture's edge at 0.5.
      const float radius = 0.36f + 0.06f * std::sin(5 * angle) + 0.03f * std::sin(11 * angle + 1);
      const float r = std::hypot(dx, dy) / radius;
      // Alpha is close to 1 at the middle and 0.08 at the outline. That floor keeps the rim of the
      // blob distinct from the outside, which is 0.
      if (r < 1) alpha[static_cast<size_t>(y * size + x)] = Byte(0.08f + 0.92f * (1 - r));
    }
  }
  return alpha;
}

// Takes atlas pixels and applies one border width to all four sides; the default of 0 is for
// images that are not sliced.
SpriteFrame Frame(float x, float y, float w, float h, float border = 0) {
  return SpriteFrame::FromSheet(kAtlas, kAtlas, x, y, w, h, border, border, border, border);
}

// A splash quad turned by `degrees` about its centre (a splash is "randomly turned").
void AddTurnedQuad(DrawList& list, const DrawState& state, float cx, float cy, float size, float degrees) {
  Mesh mesh;
  BuildSimpleImage(mesh, {cx - size / 2, cy - size / 2, size, size}, SpriteFrame{}, {});
  // The quad is built upright and its vertices are turned afterwards, so its size is that of the
  // unturned square.
  TransformVertices(mesh, 0, ScreenTransform::Rotation({cx, cy}, degrees));
  list.AddMesh(state, mesh);
}

}  // namespace

const std::vector<Sample>& Samples() {
  return kSamples;
}

DemoScene::DemoScene(Renderer& renderer, FontLibrary& fonts)
    : _renderer(renderer), _fonts(fonts), _text(fonts, renderer) {
  const std::vector<uint8_t> atlas = MakeAtlas();
  _atlas = renderer.CreateTexture(kAtlas, kAtlas, TextureFormat::Rgba8, atlas.data());
  const std::vector<uint8_t> plain = MakePicture(600, 400, true), colour = MakePicture(600, 400, false);
  _plain = renderer.CreateTexture(600, 400, TextureFormat::Rgba8, plain.data());
  _colour = renderer.CreateTexture(600, 400, TextureFormat::Rgba8, colour.data());
  const std::vector<uint8_t> splash = MakeSplash(128);
  _splash = renderer.CreateTexture(128, 128, TextureFormat::Alpha8, splash.data());
  // Half the picture's width and height, matching the 300 by 200 area that Build draws into it.
  _snapshot = renderer.CreateRenderTarget(300, 200);

  const float amounts[3] = {0.25f, 0.5f, 0.7f};
  for (int i = 0; i < 3; ++i) {
    // One material per splash, because each carries its own amount.
    _splashMaterials[i] = std::make_shared<Material>(kRevealMaskShader);
    _splashMaterials[i]->SetTexture("_ColorTex", _colour);
    _splashMaterials[i]->SetVector("_ScreenRect", {20, 20, 600, 400});  // the picture on screen
    _splashMaterials[i]->SetFloat("_Amount", amounts[i]);
  }
  TextSettings settings;
  settings.fontSize = 21;
  settings.boxWidth = 500;
  settings.boxHeight = 40;
  settings.alignment = TextAnchor::MiddleLeft;
  settings.bestFit = true;  // long sentences shrink to one line
  settings.bestFitMinSize = 12;
  settings.bestFitMaxSize = 21;
  for (const Sample& sample : kSamples)
    _sampleLayouts.push_back(LayoutText(fonts, sample.font, sample.text, settings));
  TextSettings small;
  small.fontSize = 13;
  small.boxWidth = 60;
  small.boxHeight = 40;
  small.alignment = TextAnchor::MiddleRight;
  // These follow all the sentences, so with n samples the code label of sample i is at n + i,
  // which is how Build finds it.
  for (const Sample& sample : kSamples)
    _sampleLayouts.push_back(LayoutText(fonts, kFontSans, sample.language, small));

  TextSettings label;
  label.fontSize = 14;
  label.boxWidth = 120;
  label.boxHeight = 20;
  // Korean and Latin labels alternate: "레벨 1", "Level 2" and so on. The count of 40 is repeated in
  // the modulo where the labels are drawn.
  for (int i = 0; i < 40; ++i) {
    const std::string text = i % 2 ? "Level " + std::to_string(i + 1) : "레벨 " + std::to_string(i + 1);
    _loadLayouts.push_back(LayoutText(fonts, kFontSans, text, label));
  }
}

DemoScene::~DemoScene() {
  _renderer.DestroyTexture(_atlas);
  _renderer.DestroyTexture(_plain);
  _renderer.DestroyTexture(_colour);
  _renderer.DestroyTexture(_splash);
  _renderer.DestroyRenderTarget(_snapshot);
}

void DemoScene::Build(DrawList& list) {
  _text.BeginFrame();
  Mesh mesh;
  DrawState atlas;
  atlas.texture = _atlas;
  DrawState plain;
  plain.texture = _plain;

  // The picture: plain, with three splashes showing the coloured version in place.
  list.AddQuad(plain, {20, 20, 600, 400}, {}, {});
  DrawState splash;
  splash.texture = _splash;
  // Centre x, centre y and size of each splash. The turns work out as 15, 55 and 95 degrees.
  const float centres[3][3] = {{140, 300, 200}, {330, 180, 260}, {500, 110, 240}};
  for (int i = 0; i < 3; ++i) {
    splash.material = _splashMaterials[i];
    AddTurnedQuad(list, splash, centres[i][0], centres[i][1], centres[i][2],
                  40.0f * static_cast<float>(i) + 15);
  }

  // A snapshot of the picture into a render target, drawn back as a thumbnail.
  list.BeginTarget(_snapshot, true, {0, 0, 0, 1});
  // Inside the target, coordinates start at its own corner, not at the thumbnail's place on
  // screen.
  list.AddQuad(plain, {0, 0, 300, 200}, {}, {});
  mesh.Clear();
  BuildSlicedImage(mesh, {8, 8, 284, 184}, Frame(0, 0, 48, 48, 16), {1, 1, 1, 0.35f}, false);
  list.AddMesh(atlas, mesh);
  list.EndTarget();
  DrawState snapshot;
  snapshot.texture = _renderer.TargetTexture(_snapshot);
  list.AddQuad(snapshot, {330, 545, 270, 180 - 24}, {}, {});

  // Filled images: the hint cooldown's radial fill at four amounts, then linear fills.
  const float radial[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  // Drops the snapshot's frame, which is already in the list. From here the fills, discs and
  // panels all collect in this one mesh, as they share the atlas texture.
  mesh.Clear();
  for (int i = 0; i < 4; ++i) {
    BuildFilledImage(mesh, {20.0f + 95.0f * static_cast<float>(i), 440, 80, 80}, Frame(128, 128, 64, 64), {},
                     {FillMethod::Radial360, FillOrigin::Top, true, radial[i]});
  }
  BuildFilledImage(mesh, {400, 440, 220, 30}, Frame(128, 64, 32, 32), {},
                   {FillMethod::Horizontal, FillOrigin::Left, true, 0.6f});
  BuildFilledImage(mesh, {400, 480, 220, 40}, Frame(96, 64, 32, 32), {},
                   {FillMethod::Horizontal, FillOrigin::Right, true, 0.35f});
  // Alpha: overlapping translucent discs.
  const Color discs[3] = {{1, 0.2f, 0.2f, 0.6f}, {0.2f, 1, 0.2f, 0.6f}, {0.2f, 0.4f, 1, 0.6f}};
  // The discs are 110 wide, so the upper two overlap by 40 and the third crosses both. Their order
  // in the mesh sets how the colours blend.
  const float discPos[3][2] = {{40, 540}, {110, 540}, {75, 600}};
  for (int i = 0; i < 3; ++i) {
    BuildSimpleImage(mesh, {discPos[i][0], discPos[i][1], 110, 110}, Frame(0, 128, 64, 64), discs[i]);
  }
  // Sliced panels behind the texts and the scroll view.
  BuildSlicedImage(mesh, {640, 14, 626, 470}, Frame(0, 0, 48, 48, 16), {});
  BuildSlicedImage(mesh, {640, 500, 626, 206}, Frame(0, 0, 48, 48, 16), {});
  // Has to come before the texts, or the panels would cover them.
  list.AddMesh(atlas, mesh);

  // Text in every language, each with its language code.
  const size_t n = kSamples.size();
  for (size_t i = 0; i < n; ++i) {
    // The eleventh row starts at 434 and its 40-pixel box ends at 474, inside the panel that ends
    // at 484.
    const float y = 24 + 41.0f * static_cast<float>(i);
    _text.Draw(list, _sampleLayouts[n + i], {650, y}, {0.45f, 0.3f, 0.7f, 1});
    _text.Draw(list, _sampleLayouts[i], {725, y}, {0.15f, 0.12f, 0.2f, 1});
  }

  // A scroll view: tiles and labels scrolled by 37 px, cut by the clip.
  list.PushClip({660, 520, 586, 166});
  mesh.Clear();
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 8; ++col) {
      // Rows start at 483, 549, 615 and 681 and are 58 high. The clip spans 520..686, so it cuts
      // the first row at the top and most of the last at the bottom.
      const float x = 668 + 72.0f * static_cast<float>(col), y = 520 - 37 + 66.0f * static_cast<float>(row);
      BuildSlicedImage(mesh, {x, y, 64, 58},
                       Frame(32.0f * static_cast<float>((row + col) % 8), 64, 32, 32, 6), {}, true, 1);
    }
  }
  list.AddMesh(atlas, mesh);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 8; ++col) {
      const float x = 672 + 72.0f * static_cast<float>(col),
                  y = 520 - 37 + 66.0f * static_cast<float>(row) + 18;
      _text.Draw(list, _loadLayouts[static_cast<size_t>((row * 8 + col) % 40)], {x, y}, {1, 1, 1, 1});
    }
  }
  list.PopClip();
}

void DemoScene::BuildLoad(DrawList& list, int sprites, int labels) {
  _text.BeginFrame();
  // A fixed seed gives the same scene on each call with the same counts, which keeps measurements
  // comparable.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat quickly, so they are shifted out. The result is a
    // whole number from 0 to range - 1.
    return static_cast<float>((seed >> 8) % range);
  };
  DrawState atlas;
  atlas.texture = _atlas;
  Mesh mesh;
  // 1000 sprites and 300 labels give a label after every third sprite. The minimum of 1 keeps the
  // modulo below valid when labels outnumber sprites.
  const int spritesPerLabel = labels > 0 ? std::max(1, sprites / labels) : sprites;
  int label = 0;
  for (int i = 0; i < sprites; ++i) {
    // Drawn in its own statement because the order in which function arguments are evaluated is
    // not fixed; inside braces it runs left to right. Positions end at 1247 and 687, so a 32-pixel
    // sprite stays within 1280 by 720.
    const float tile = next(8);
    BuildSimpleImage(mesh, {next(1248), next(688), 32, 32}, Frame(32 * tile, 64, 32, 32), {1, 1, 1, 0.9f});
    // Like a list of items: each item's picture, then its label.
    if ((i + 1) % spritesPerLabel == 0 && label < labels) {
      // Hands over the sprites so far, so that the label lands on top of them and below later
      // ones. Without the clear they would be added again next time.
      list.AddMesh(atlas, mesh);
      mesh.Clear();
      _text.Draw(list, _loadLayouts[static_cast<size_t>(label % 40)], {next(1160), next(700)}, {0, 0, 0, 1});
      ++label;
    }
  }
  list.AddMesh(atlas, mesh);
  // Draws what is left when labels outnumber sprites: with 5 sprites and 8 labels, the loop above
  // places 5 and this one 3.
  for (; label < labels; ++label) {
    _text.Draw(list, _loadLayouts[static_cast<size_t>(label % 40)], {next(1160), next(700)}, {0, 0, 0, 1});
  }
}

}  // namespace Engine::Demo
