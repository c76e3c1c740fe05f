// The GL backend drawing into render targets and the back buffer, checked pixel by pixel. Runs
// with an offscreen context (SDL_VIDEODRIVER=offscreen, Mesa llvmpipe); skips with a message
// where no GL context can be made.
#include "platform/render/GlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/core/Log.h"
#include "platform/render/RenderContext.h"
#include "platform/render/TextDrawer.h"

namespace Engine {
namespace {

constexpr int kSize = 128;

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // an explicit choice (Xvfb: x11) is kept
    context = new std::optional<RenderContext>(OpenOffscreenRenderer({kSize, kSize}));
    renderer = *context ? (*context)->renderer.get() : nullptr;
  }
  static void TearDownTestSuite() {
    delete context;
    context = nullptr;
    renderer = nullptr;
  }
  void SetUp() override {
    if (!renderer)
      GTEST_SKIP() << "no OpenGL 3.3 context (needs SDL_VIDEODRIVER=offscreen with Mesa EGL, or a display)";
    target = renderer->CreateRenderTarget(kSize, kSize);
    ASSERT_NE(target, 0u);
    list.Clear();
  }
  void TearDown() override {
    if (renderer) renderer->DestroyRenderTarget(target);
  }

  // Draws the list (already inside BeginTarget/EndTarget) and reads the target back.
  PixelImage DrawTarget() {
    renderer->Render(list, {kSize, kSize}, {0, 0, 0, 1});
    PixelImage image;
    EXPECT_TRUE(renderer->ReadTarget(target, image));
    return image;
  }
  TextureId MakeTexture(int w, int h, const std::vector<uint8_t>& rgba) {
    return renderer->CreateTexture(w, h, TextureFormat::Rgba8, rgba.data(), TextureFilter::Nearest);
  }

  static void ExpectPixel(const PixelImage& image, int x, int y, Color expected, float tolerance = 0.02f) {
    const Color got = image.At(x, y);
    EXPECT_NEAR(got.r, expected.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, expected.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, expected.b, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.a, expected.a, tolerance) << "at " << x << "," << y;
  }

  static inline std::optional<RenderContext>* context = nullptr;
  static inline Renderer* renderer = nullptr;
  RenderTargetId target = 0;
  DrawList list;
};

const Color kOpaqueBlack{0, 0, 0, 1};

TEST_F(GlRendererTest, TintAndAlphaBlendOverTheBackground) {
  list.BeginTarget(target, true, kOpaqueBlack);
  list.AddQuad({}, {0, 0, 64, 64}, {}, {1, 0, 0, 1});      // opaque red, untextured
  list.AddQuad({}, {64, 0, 64, 64}, {}, {1, 1, 1, 0.5f});  // half white over black
  const std::vector<uint8_t> blue = {0, 0, 255, 255};
  DrawState textured;
  textured.texture = MakeTexture(1, 1, blue);
  list.AddQuad(textured, {0, 64, 64, 64}, {}, {1, 1, 1, 0.25f});  // a quarter of blue
  list.EndTarget();
  const PixelImage image = DrawTarget();
  ExpectPixel(image, 10, 10, {1, 0, 0, 1});
  ExpectPixel(image, 100, 10, {0.5f, 0.5f, 0.5f, 1});
  ExpectPixel(image, 10, 100, {0, 0, 0.25f, 1});
  ExpectPixel(image, 100, 100, kOpaqueBlack);  // nothing drawn there
  renderer->DestroyTexture(textured.texture);
}

TEST_F(GlRendererTest, ClipsCutDrawingInTargetsAndOnTheBackBuffer) {
  // The same list on both surfaces: their rows run opposite ways in GL, the picture must not.
  for (bool onScreen : {false, true}) {
    SCOPED_TRACE(onScreen ? "back buffer" : "render target");
    list.Clear();
    if (!onScreen) list.BeginTarget(target, true, kOpaqueBlack);
    list.PushClip({16, 8, 32, 24});
    list.PushClip({0, 0, 40, 128});  // nested: the intersection, x 16..40, y 8..32
    list.AddQuad({}, {0, 0, kSize, kSize}, {}, {0, 1, 0, 1});
    list.PopClip();
    list.PopClip();
    list.AddQuad({}, {100, 100, 10, 10}, {}, {1, 0, 0, 1});
    if (!onScreen) list.EndTarget();
    renderer->Render(list, {kSize, kSize}, kOpaqueBlack);
    PixelImage image;
    ASSERT_TRUE(onScreen ? renderer->ReadBackBuffer(image) : renderer->ReadTarget(target, image));
    ExpectPixel(image, 17, 9, {0, 1, 0, 1});
    ExpectPixel(image, 39, 31, {0, 1, 0, 1});
    ExpectPixel(image, 41, 20, kOpaqueBlack);
    ExpectPixel(image, 20, 33, kOpaqueBlack);
    ExpectPixel(image, 15, 20, kOpaqueBlack);
    ExpectPixel(image, 105, 105, {1, 0, 0, 1});  // unclipped after the pops, top-left origin
  }
}

TEST_F(GlRendererTest, SlicedImageKeepsItsCornerTexels) {
  // 8 x 8 sprite, border 2 on every side: red corners, green edges, blue middle.
  std::vector<uint8_t> rgba(8 * 8 * 4);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool edgeX = x < 2 || x >= 6, edgeY = y < 2 || y >= 6;
      uint8_t* p = &rgba[static_cast<size_t>((y * 8 + x) * 4)];
      p[0] = edgeX && edgeY ? 255 : 0;
      p[1] = edgeX != edgeY ? 255 : 0;
      p[2] = !edgeX && !edgeY ? 255 : 0;
      p[3] = 255;
    }
  }
  DrawState state;
  state.texture = MakeTexture(8, 8, rgba);
  Mesh mesh;
  BuildSlicedImage(mesh, {0, 0, 100, 60}, SpriteFrame::FromSheet(8, 8, 0, 0, 8, 8, 2, 2, 2, 2), {}, true, 4);
  list.BeginTarget(target, true, kOpaqueBlack);
  list.AddMesh(state, mesh);
  list.EndTarget();
  const PixelImage image = DrawTarget();
  ExpectPixel(image, 1, 1, {1, 0, 0, 1});
  ExpectPixel(image, 6, 6, {1, 0, 0, 1});  // corners are 8 px (2 texels × 4)
  ExpectPixel(image, 98, 58, {1, 0, 0, 1});
  ExpectPixel(image, 50, 2, {0, 1, 0, 1});   // top edge stretched
  ExpectPixel(image, 2, 30, {0, 1, 0, 1});   // left edge
  ExpectPixel(image, 50, 30, {0, 0, 1, 1});  // middle
  renderer->DestroyTexture(state.texture);
}

TEST_F(GlRendererTest, RevealMaskShowsTheColourPictureAlignedInScreenSpace) {
  // The coloured picture: 2 x 2 texels, quadrants red, green (top) / blue, white (bottom).
  const std::vector<uint8_t> colour = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const TextureId colourTexture = MakeTexture(2, 2, colour);
  // The shape: full in the middle, fading to the outline, nothing outside (4 x 4, Alpha8).
  const std::vector<uint8_t> shape = {0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0};
  const TextureId shapeTexture =
      renderer->CreateTexture(4, 4, TextureFormat::Alpha8, shape.data(), TextureFilter::Nearest);

  // The stage's formula: view = the screen, picture = 64 x 64 panned by (16, 16) (y up).
  const float view = kSize, picture = 64, panX = 16, panY = 16;
  auto splash = std::make_shared<Material>(kRevealMaskShader);
  splash->SetTexture("_ColorTex", colourTexture);
  splash->SetTextureScale("_ColorTex", view / picture, view / picture);
  splash->SetTextureOffset("_ColorTex", -(view / 2 - picture / 2 + panX) / picture,
                           -(view / 2 - picture / 2 + panY) / picture);
  splash->SetFloat("_Amount", 0.7f);
  // The picture spans x 48..112 and, moved up by 16, y 16..80 on screen (y down).
  DrawState state;
  state.texture = shapeTexture;
  state.material = splash;
  list.BeginTarget(target, true, kOpaqueBlack);
  // The shapes show their middle halves: x 40..60, y 10..30 and x 80..100, y 50..70.
  list.AddQuad(state, {30, 0, 40, 40}, {}, {});   // over the top-left quadrant (48..80, 16..48)
  list.AddQuad(state, {70, 40, 40, 40}, {}, {});  // over the bottom-right one (80..112, 48..80)
  auto hidden = std::make_shared<Material>(*splash);
  hidden->SetFloat("_Amount", 0);
  state.material = hidden;
  list.AddQuad(state, {0, 80, 48, 48}, {}, {});  // not yet revealed
  list.EndTarget();
  const PixelImage image = DrawTarget();
  ExpectPixel(image, 50, 18, {1, 0, 0, 1});  // colour of the picture under the pixel, not of the quad's UVs
  ExpectPixel(image, 58, 28, {1, 0, 0, 1});
  ExpectPixel(image, 84, 52, {1, 1, 1, 1});  // bottom-right quadrant: white
  ExpectPixel(image, 98, 68, {1, 1, 1, 1});
  ExpectPixel(image, 44, 20, kOpaqueBlack);   // inside the shape but outside the picture
  ExpectPixel(image, 72, 42, kOpaqueBlack);   // the shape's empty border
  ExpectPixel(image, 24, 104, kOpaqueBlack);  // _Amount 0 shows nothing
  renderer->DestroyTexture(colourTexture);
  renderer->DestroyTexture(shapeTexture);
}

TEST_F(GlRendererTest, RegisteredShadersReadMaterialPropertiesByName) {
  LogCapture log;
  ASSERT_TRUE(
      renderer->RegisterShader("Test/Tint",
                               "uniform vec4 _Tint; uniform float _Gain;\n"
                               "void main() { fragColor = _Tint * _Gain * texture(_MainTex, vUv); }"));
  EXPECT_FALSE(renderer->RegisterShader("Test/Broken", "void main() { this is not glsl }"));
  auto tint = std::make_shared<Material>("Test/Tint");
  tint->SetVector("_Tint", {0, 1, 0, 2});
  tint->SetFloat("_Gain", 0.5f);
  auto missing = std::make_shared<Material>("Test/Missing");
  DrawState tinted, fallback;
  tinted.material = tint;
  fallback.material = missing;
  list.BeginTarget(target, true, kOpaqueBlack);
  list.AddQuad(tinted, {0, 0, 64, 64}, {}, {});
  list.AddQuad(fallback, {64, 0, 64, 64}, {}, {1, 0, 1, 1});
  list.EndTarget();
  const PixelImage image = DrawTarget();
  ExpectPixel(image, 10, 10, {0, 0.5f, 0, 1});
  ExpectPixel(image, 100, 10, {1, 0, 1, 1});  // an unknown shader draws as a sprite
  EXPECT_TRUE(log.Contains("'Test/Broken' does not compile"));
  EXPECT_TRUE(log.Contains("no shader 'Test/Missing'"));
}

TEST_F(GlRendererTest, TargetSnapshotDrawsBackTheRightWayUp) {
  const RenderTargetId snapshot = renderer->CreateRenderTarget(kSize, kSize);
  list.BeginTarget(snapshot, true, {0, 0, 0, 1});
  list.AddQuad({}, {0, 0, kSize, 32}, {}, {1, 0, 0, 1});  // a red band at the top
  list.EndTarget();
  DrawState state;
  state.texture = renderer->TargetTexture(snapshot);
  state.blend = BlendMode::Premultiplied;
  list.AddQuad(state, {0, 0, kSize, kSize}, {0, 0, 1, 1}, {});
  renderer->Render(list, {kSize, kSize}, {0, 0, 1, 1});
  PixelImage image;
  ASSERT_TRUE(renderer->ReadBackBuffer(image));
  ExpectPixel(image, 64, 8, {1, 0, 0, 1});
  ExpectPixel(image, 64, 100, kOpaqueBlack);
  renderer->DestroyRenderTarget(snapshot);
}

TEST_F(GlRendererTest, TexturesUpdateInPlace) {
  std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  DrawState state;
  state.texture = MakeTexture(4, 4, pixels);
  const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255};
  ASSERT_TRUE(renderer->UpdateTexture(state.texture, 2, 3, 2, 1, red.data()));  // bottom-right texels
  EXPECT_FALSE(renderer->UpdateTexture(state.texture, 3, 3, 2, 1, red.data()));
  list.BeginTarget(target, true, kOpaqueBlack);
  list.AddQuad(state, {0, 0, kSize, kSize}, {}, {});
  list.EndTarget();
  const PixelImage image = DrawTarget();
  ExpectPixel(image, 120, 120, {1, 0, 0, 1});
  ExpectPixel(image, 8, 120, {1, 1, 1, 1});
  ExpectPixel(image, 120, 8, {1, 1, 1, 1});
  renderer->DestroyTexture(state.texture);
}

TEST_F(GlRendererTest, TextCoversPixelsInsideItsBox) {
  FontLibrary fonts;
  if (fonts.LoadSystemFonts() < 2) GTEST_SKIP() << "needs fonts-noto-core and fonts-noto-cjk";
  TextDrawer text(fonts, *renderer, 256);
  TextSettings settings;
  settings.fontSize = 24;
  settings.boxWidth = 120;
  settings.boxHeight = 100;
  const TextLayout latin = LayoutText(fonts, kFontSans, "Tuffle İğ", settings);
  const TextLayout korean = LayoutText(fonts, kFontSans, "숨은 그림", settings);
  list.BeginTarget(target, true, kOpaqueBlack);
  text.Draw(list, latin, {4, 4}, {1, 1, 0, 1});
  text.Draw(list, korean, {4, 60}, {1, 1, 0, 1});
  list.EndTarget();
  const PixelImage image = DrawTarget();
  int lit[2] = {0, 0}, outside = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (image.At(x, y).r < 0.5f) continue;
      if (y < 4 || x >= 4 + 120)
        ++outside;
      else
        ++lit[y < 60 ? 0 : 1];
    }
  }
  EXPECT_GT(lit[0], 80);
  EXPECT_GT(lit[1], 80);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);  // both labels from one glyph page
}

TEST_F(GlRendererTest, ScreenshotWritesAPngThatReadsBackTheSame) {
  list.AddQuad({}, {0, 0, 64, 128}, {}, {0.2f, 0.4f, 0.6f, 1});
  renderer->Render(list, {kSize, kSize}, {1, 1, 1, 1});
  PixelImage shot;
  ASSERT_TRUE(renderer->ReadBackBuffer(shot));
  const std::string path = std::string(TUFFLE_BINARY_DIR) + "/render-test-shot.png";
  ASSERT_TRUE(WritePng(path, shot));
  PixelImage back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.width, kSize);
  EXPECT_EQ(back.height, kSize);
  EXPECT_EQ(back.rgba, shot.rgba);
  ExpectPixel(back, 10, 10, {0.2f, 0.4f, 0.6f, 1});
  ExpectPixel(back, 100, 10, {1, 1, 1, 1});

  LogCapture log;
  EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", shot));
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/shot.png.part"));
  EXPECT_FALSE(ReadPng(std::string(TUFFLE_SOURCE_DIR) + "/CMakeLists.txt", back));  // not a PNG
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace Engine
