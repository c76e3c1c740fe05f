// The draw list (batching, clip stack, render targets, bad input) and the null backend's
// bookkeeping and statistics.
#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace Engine {
namespace {

// The material stays null unless given, so repeated calls with one texture id give equal states
// that can share a draw. The remaining fields keep DrawState's defaults, and a test that wants
// another blend mode sets it on the returned value.
DrawState Textured(TextureId texture, std::shared_ptr<const Material> material = nullptr) {
  DrawState state;
  state.texture = texture;
  state.material = std::move(material);
  return state;
}

// Adds a 10 x 10 quad at y 0, with the last two arguments left at their defaults. Each call adds
// four vertices and six indices, which the counts in the tests rely on.
void Sprite(DrawList& list, const DrawState& state, float x = 0) {
  list.AddQuad(state, {x, 0, 10, 10}, {}, {});
}

// Copying out the kinds lets a test compare the whole command sequence, order and length included,
// in one assertion.
std::vector<DrawCommandKind> Kinds(const DrawList& list) {
  std::vector<DrawCommandKind> kinds;
  for (const DrawCommand& c : list.Commands()) kinds.push_back(c.kind);
  return kinds;
}

TEST(DrawListTest, MergesOnlyConsecutiveDrawsWithTheSameState) {
  auto material = std::make_shared<Material>(kRevealMaskShader);
  // Equal in content but a separate object: states match on which material they point to, not on
  // what it holds.
  auto sameShaderOtherCopy = std::make_shared<Material>(*material);
  DrawList list;
  Sprite(list, Textured(1));
  Sprite(list, Textured(1), 20);  // merges
  Sprite(list, Textured(2));      // new texture
  Sprite(list, Textured(1));      // back to 1: not reordered, so a new command
  Sprite(list, Textured(1, material));
  Sprite(list, Textured(1, material));             // merges
  Sprite(list, Textured(1, sameShaderOtherCopy));  // its own copy: its own properties
  DrawState additive = Textured(1);
  additive.blend = BlendMode::Additive;
  Sprite(list, additive);
  // The six commands are texture 1 (two quads), texture 2, texture 1 again, the material (two
  // quads), its copy, and the additive quad. This has to be an ASSERT because the lines below
  // index into the list.
  ASSERT_EQ(list.Commands().size(), 6u);
  // Two merged quads of six indices each.
  EXPECT_EQ(list.Commands()[0].indexCount, 12u);
  EXPECT_EQ(list.Commands()[3].indexCount, 12u);
  // Indices of merged draws point at their own vertices.
  EXPECT_EQ(list.Indices()[6], 4u);
  // Merging saves commands, not geometry: all eight quads keep their own four vertices.
  EXPECT_EQ(list.Vertices().size(), 8u * 4u);
}

TEST(DrawListTest, ClipsNestAsIntersectionsAndTargetsStartUnclipped) {
  DrawList list;
  list.PushClip({0, 0, 100, 100});
  // Overlaps the first clip only in 50..100 on both axes, so the effective width is 50 rather than
  // 100.
  list.PushClip({50, 50, 100, 100});
  Sprite(list, Textured(1));
  // Opened while two clips are active. No SetClip is expected between BeginTarget and its
  // triangles, because the target does not inherit them.
  list.BeginTarget(7);
  Sprite(list, Textured(1));
  list.EndTarget();
  // No clip call was made since the target closed, yet a SetClip must come before this quad to
  // bring the outer clip back.
  Sprite(list, Textured(1));
  // Nothing is drawn between the two pops, so they collapse into the single SetClip at index 7.
  list.PopClip();
  list.PopClip();

  const auto& c = list.Commands();
  ASSERT_EQ(Kinds(list),
            (std::vector<DrawCommandKind>{DrawCommandKind::SetClip, DrawCommandKind::Triangles,
                                          DrawCommandKind::BeginTarget, DrawCommandKind::Triangles,
                                          DrawCommandKind::EndTarget, DrawCommandKind::SetClip,
                                          DrawCommandKind::Triangles, DrawCommandKind::SetClip}));
  // Two pushes in a row leave one clip command with their intersection.
  EXPECT_TRUE(c[0].clipped);
  EXPECT_FLOAT_EQ(c[0].clip.x, 50);
  EXPECT_FLOAT_EQ(c[0].clip.width, 50);
  EXPECT_EQ(c[2].target, 7u);
  // After the target, the outer clip is back; after both pops, nothing is clipped.
  EXPECT_TRUE(c[5].clipped);
  EXPECT_FLOAT_EQ(c[5].clip.y, 50);
  EXPECT_FALSE(c[7].clipped);
}

TEST(DrawListTest, UnbalancedAndBadSubmissionsAreIgnoredWithOneWarning) {
  // Has to exist before the bad calls, since the warning count at the end reads from it.
  LogCapture log;
  DrawList list;
  list.PopClip();
  list.EndTarget();
  const DrawVertex vertices[3] = {};
  const uint32_t badIndices[3] = {0, 1, 3};  // 3 is past the three vertices
  // One bad index drops the whole submission: neither a command nor any of the three vertices may
  // remain.
  list.AddTriangles(Textured(1), vertices, badIndices);
  EXPECT_TRUE(list.Commands().empty());
  EXPECT_TRUE(list.Vertices().empty());
  // Three bad calls, one warning: a mistake repeated in a frame must not flood the log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);

  // Finish closes what is still open; Clear starts a fresh frame.
  list.PushClip({0, 0, 5, 5});
  // Leaves three things open, nested: a clip, a target inside it, and a second clip inside the
  // target.
  list.BeginTarget(3);
  list.PushClip({1, 1, 2, 2});
  // The inner clip belongs to the target and the outer one to the surface around it, so the list
  // must end on an unclipped SetClip that follows the target's end.
  list.Finish();
  EXPECT_EQ(list.Commands().back().kind, DrawCommandKind::SetClip);
  EXPECT_FALSE(list.Commands().back().clipped);
  PixelRect clip;
  EXPECT_FALSE(list.CurrentClip(clip));
  list.Clear();
  EXPECT_TRUE(list.Commands().empty());
}

TEST(NullRendererTest, CountsWhatTheGlBackendWouldDraw) {
  auto renderer = CreateNullRenderer();
  const TextureId atlas = renderer->CreateTexture(256, 256, TextureFormat::Rgba8, nullptr);
  const TextureId glyphs = renderer->CreateTexture(256, 256, TextureFormat::Alpha8, nullptr);
  DrawList list;
  // The position is not part of the state, so a hundred quads at different places still make one
  // draw.
  for (int i = 0; i < 100; ++i) Sprite(list, Textured(atlas), static_cast<float>(i));
  for (int i = 0; i < 10; ++i) Sprite(list, Textured(glyphs));
  Sprite(list, Textured(atlas));
  auto splash = std::make_shared<Material>(kRevealMaskShader);
  // A texture held by the material needs a bind of its own, on top of the one for the quad's
  // texture.
  splash->SetTexture("_ColorTex", atlas);
  Sprite(list, Textured(glyphs, splash));
  renderer->Render(list, {1280, 720}, {});
  const FrameStats stats = renderer->LastFrameStats();
  // The runs are 100 atlas quads, 10 glyph quads, 1 atlas quad and 1 splash quad: four draws and
  // 112 quads.
  EXPECT_EQ(stats.drawCalls, 4);
  EXPECT_EQ(stats.quads, 112);
  EXPECT_EQ(stats.textureBinds, 5);  // atlas, glyphs, atlas, the splash's colour texture, glyphs
  EXPECT_EQ(renderer->TextureSize(glyphs), (PixelSize{256, 256}));
}

TEST(NullRendererTest, KeepsTheTextureBytesItHoldsAndTheMostAtOnce) {
  LogCapture log;
  auto renderer = CreateNullRenderer();
  const TextureId picture = renderer->CreateTexture(100, 50, TextureFormat::Rgba8, nullptr);
  const TextureId glyphs = renderer->CreateTexture(64, 64, TextureFormat::Alpha8, nullptr);
  const RenderTargetId target = renderer->CreateRenderTarget(10, 10);
  EXPECT_EQ(renderer->CreateTexture(0, 10, TextureFormat::Rgba8, nullptr), 0u);  // refused: not counted
  // Rgba8 and render targets count four bytes a pixel, Alpha8 one: 20000 + 4096 + 400 = 24496.
  const uint64_t all = 100 * 50 * 4 + 64 * 64 + 10 * 10 * 4;
  EXPECT_EQ(renderer->HeldTextures().bytes, all);
  renderer->DestroyTexture(picture);
  renderer->DestroyTexture(picture);  // a second destroy of the same texture frees nothing more
  renderer->DestroyRenderTarget(target);
  EXPECT_EQ(renderer->HeldTextures().bytes, 64u * 64u);
  // The peak stays at 24496 although the held bytes have fallen to 4096.
  EXPECT_EQ(renderer->HeldTextures().peakBytes, all);
  renderer->DestroyTexture(glyphs);
  EXPECT_EQ(renderer->HeldTextures().bytes, 0u);
}

TEST(NullRendererTest, RefusesBadTexturesAndUpdatesLikeTheGlBackend) {
  LogCapture log;
  auto renderer = CreateNullRenderer();
  EXPECT_EQ(renderer->CreateTexture(0, 10, TextureFormat::Rgba8, nullptr), 0u);
  EXPECT_EQ(renderer->CreateTexture(20000, 10, TextureFormat::Rgba8, nullptr), 0u);
  const TextureId texture = renderer->CreateTexture(64, 32, TextureFormat::Rgba8, nullptr);
  ASSERT_NE(texture, 0u);
  // Holds enough bytes for the largest accepted update. The oversized cases must be refused before
  // any pixel is read, or they would run past its end.
  const std::vector<uint8_t> pixels(64 * 32 * 4, 0);
  struct Case {
    int x, y, w, h;
    bool ok;
  };
  // The accepted cases touch the far edges exactly. The refused ones pass them by one (33 + 32 =
  // 65 over 64, 31 + 2 = 33 over 32), start below zero, have no width, or are so wide that four
  // bytes a pixel would overflow an int.
  const Case cases[] = {{0, 0, 64, 32, true},        {32, 16, 32, 16, true}, {33, 0, 32, 1, false},
                        {-1, 0, 2, 2, false},        {0, 0, 0, 1, false},    {0, 31, 1, 2, false},
                        {0, 0, 2147483647, 1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(renderer->UpdateTexture(texture, c.x, c.y, c.w, c.h, pixels.data()), c.ok)
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
  // An id that this renderer has not handed out is refused as well.
  EXPECT_FALSE(renderer->UpdateTexture(texture + 100, 0, 0, 1, 1, pixels.data()));
  const RenderTargetId target = renderer->CreateRenderTarget(128, 64);
  EXPECT_EQ(renderer->TextureSize(renderer->TargetTexture(target)), (PixelSize{128, 64}));
  PixelImage image;
  EXPECT_FALSE(renderer->ReadBackBuffer(image));  // no pixels without GL, said in the log
  EXPECT_TRUE(log.Contains("GL context"));
}

}  // namespace
}  // namespace Engine
