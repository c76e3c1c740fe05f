// The draw list built from the UI tree: positions in screen pixels, colours with group alpha,
// clips, layer order, fills and material overrides.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiRenderer.h"

namespace Engine::UiTest {
namespace {

struct Draw : UiFixture {
  UiRenderer renderer;
  DrawList list;
  std::vector<const DrawCommand*> Triangles() const {
    std::vector<const DrawCommand*> out;
    for (const auto& c : list.Commands())
      if (c.kind == DrawCommandKind::Triangles) out.push_back(&c);
    return out;
  }
  // The first vertex of the n-th quad submitted (top-left corner).
  const DrawVertex& QuadVertex(size_t quad, size_t corner) const {
    return list.Vertices()[quad * 4 + corner];
  }
};

TEST_F(Draw, ImagesLandOnTheirScreenRectanglesWithGroupAlpha) {
  GameObject* panel = Box("panel", 100, 50, 200, 100);
  panel->GetComponent<Image>()->color = {1, 0, 0, 1};
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* child = Box("child", 0, 0, 20, 10, panel);
  child->AddComponent<CanvasGroup>()->alpha = 0.5f;
  child->GetComponent<Image>()->color = {1, 1, 1, 0.8f};
  renderer.Build(list);
  ASSERT_EQ(list.Vertices().size(), 8u);
  // Panel centred at canvas (100, 50): screen x 640 + 100 ± 100, y 360 − 50 ± 50.
  EXPECT_FLOAT_EQ(QuadVertex(0, 0).x, 640);
  EXPECT_FLOAT_EQ(QuadVertex(0, 0).y, 260);
  EXPECT_FLOAT_EQ(QuadVertex(0, 2).x, 840);
  EXPECT_FLOAT_EQ(QuadVertex(0, 2).y, 360);
  EXPECT_EQ(QuadVertex(0, 0).color, PackColor({1, 0, 0, 0.5f}));
  EXPECT_EQ(QuadVertex(1, 0).color, PackColor({1, 1, 1, 0.8f * 0.25f})) << "alpha multiplied down the tree";
  // Everything is untextured here: one merged command.
  EXPECT_EQ(Triangles().size(), 1u);

  // A group at 0 hides its subtree; an inactive element draws nothing.
  panel->GetComponent<CanvasGroup>()->alpha = 0;
  renderer.Build(list);
  EXPECT_TRUE(list.Vertices().empty());
  panel->GetComponent<CanvasGroup>()->alpha = 1;
  child->SetActive(false);
  renderer.Build(list);
  EXPECT_EQ(list.Vertices().size(), 4u);
}

TEST_F(Draw, ScaleAndRotationFollowTheElement) {
  GameObject* o = Box("turned", 0, 0, 100, 50);
  o->rectTransform().SetLocalRotation(90);
  o->rectTransform().SetLocalScale({2, 2, 1});
  renderer.Build(list);
  ASSERT_EQ(list.Vertices().size(), 4u);
  // The top-left corner (-50, 25) turned a quarter counter-clockwise and doubled: (-50, -100).
  EXPECT_NEAR(QuadVertex(0, 0).x, 640 - 50, 1e-3);
  EXPECT_NEAR(QuadVertex(0, 0).y, 360 + 100, 1e-3);
}

TEST_F(Draw, MasksClipTheirSubtreeAndOverlaysDrawLast) {
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 5;
  Box("onTop", 0, 0, 10, 10, overlay)->GetComponent<Image>()->color = {0, 0, 1, 1};
  GameObject* view = Box("view", 0, 0, 100, 100);
  view->AddComponent<Mask>()->showMaskGraphic = false;
  Box("inside", 0, 0, 300, 300, view);
  renderer.Build(list);
  std::vector<DrawCommandKind> kinds;
  for (const auto& c : list.Commands()) kinds.push_back(c.kind);
  // The mask graphic is hidden, the child clipped, then the clip ends, then the overlay.
  ASSERT_GE(kinds.size(), 3u);
  const DrawCommand* clip = nullptr;
  for (const auto& c : list.Commands())
    if (c.kind == DrawCommandKind::SetClip && c.clipped) clip = &c;
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->clip.x, 590);
  EXPECT_FLOAT_EQ(clip->clip.y, 310);
  EXPECT_FLOAT_EQ(clip->clip.width, 100);
  EXPECT_EQ(renderer.stats().clips, 1);
  EXPECT_EQ(renderer.stats().graphics, 2);
  EXPECT_EQ(list.Vertices().back().color, PackColor({0, 0, 1, 1})) << "the overlay canvas is drawn last";
}

TEST_F(Draw, FilledImagesAndMaterialOverrides) {
  GameObject* o = Box("cooldown", 0, 0, 100, 100);
  auto* image = o->GetComponent<Image>();
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  image->fillOrigin = FillOrigin::Left;
  image->fillAmount = 0.25f;
  renderer.Build(list);
  ASSERT_EQ(list.Vertices().size(), 4u);
  float right = 0;
  for (const auto& v : list.Vertices()) right = std::max(right, v.x);
  EXPECT_FLOAT_EQ(right, 590 + 25);
  image->fillAmount = 0;
  renderer.Build(list);
  EXPECT_TRUE(list.Vertices().empty());

  image->type = ImageType::Simple;
  auto material = std::make_shared<Material>(kRevealMaskShader);
  image->SetMaterial(material);
  GameObject* raw = Box("raw", 0, 0, 10, 10, nullptr, false);
  raw->AddComponent<RawImage>()->SetTexture(7, 64, 64);
  renderer.Build(list);
  auto tris = Triangles();
  ASSERT_EQ(tris.size(), 2u);
  EXPECT_EQ(tris[0]->state.material, material);
  EXPECT_EQ(tris[1]->state.texture, 7u);
  EXPECT_EQ(tris[1]->state.material, nullptr);
}

}  // namespace
}  // namespace Engine::UiTest

#include "platform/render/Renderer.h"
#include "platform/ui/ScreenSnapshot.h"
#include "platform/ui/UiServices.h"

namespace Engine::UiTest {
namespace {

// The snapshot background: what the screen capture hands over becomes a texture drawn over the
// element; without a capture nothing is drawn; releasing frees the texture. Where the screen
// cannot be read the capture is still held (and draws nothing).
TEST_F(Draw, SnapshotDrawsOnlyWhatItCaptured) {
  std::unique_ptr<Renderer> gpu = CreateNullRenderer();
  UiServices saved = Ui();
  Ui().renderer = gpu.get();
  int reads = 0;
  Ui().captureScreen = [&reads](PixelImage& out) {
    ++reads;
    out.width = 4;
    out.height = 2;
    out.rgba.assign(4 * 2 * 4, 200);
    return true;
  };
  GameObject* bg = Box("capturedBG", 0, 0, 1280, 720, nullptr, false);
  auto* snapshot = bg->AddComponent<ScreenSnapshot>();
  renderer.Build(list);
  EXPECT_TRUE(Triangles().empty()) << "nothing before a capture";

  ASSERT_TRUE(snapshot->Capture());
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(snapshot->hasCapture());
  const TextureId texture = snapshot->capturedTexture();
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(gpu->TextureSize(texture).width, 4);
  renderer.Build(list);
  ASSERT_EQ(Triangles().size(), 1u);
  EXPECT_EQ(Triangles()[0]->state.texture, texture);

  snapshot->Release();
  EXPECT_FALSE(snapshot->hasCapture());
  EXPECT_EQ(gpu->TextureSize(texture).width, 0) << "the texture is freed";
  renderer.Build(list);
  EXPECT_TRUE(Triangles().empty());

  Ui().captureScreen = [](PixelImage&) { return false; };
  EXPECT_FALSE(snapshot->Capture());
  EXPECT_TRUE(snapshot->hasCapture());
  renderer.Build(list);
  EXPECT_TRUE(Triangles().empty());
  snapshot->Release();
  Ui() = saved;
}

}  // namespace
}  // namespace Engine::UiTest
