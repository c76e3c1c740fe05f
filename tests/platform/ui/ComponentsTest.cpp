// The UI components as prefabs name them, sprites through the asset resolver, text measures,
// and several fingers at once.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiServices.h"

namespace Engine::UiTest {
namespace {

// The tests put components on the fixture's canvas, from a prefab text or by hand, and check their
// fields, the commands and vertices that UiRenderer builds into a DrawList, or the clicks that
// reach them after a frame. Sprites come from a resolver set on the scene, while textures and
// fonts go through the shared Ui() services. Those services hold plain pointers to objects local
// to a test, so a test that sets one clears Ui() before it returns.
TEST_F(UiFixture, PrefabsNameTheComponentsAndTheirFields) {
  RegisterUiComponents();
  GameObject* root = Scenes().prefabs().InstantiateText(R"({"name": "Popup", "children": [
      {"name": "_btnClose", "components": [
         {"type": "Image", "sprite": {"sprite": "btn_close"}, "imageType": "Filled", "fillMethod": "Radial360",
          "fillAmount": 0.25, "color": [1, 0.5, 0.5, 1]},
         {"type": "Button", "transition": "Animation"}]},
      {"name": "Scroll", "components": [{"type": "ScrollRect", "content": "Content", "movementType": "Clamped"}],
       "children": [{"name": "Content"}]},
      {"name": "Label", "components": [{"type": "Text", "text": "안녕", "alignment": "MiddleCenter", "fontSize": 30}]}]})",
                                                        "test", canvas);
  ASSERT_NE(root, nullptr);
  auto* image = root->FindChild("_btnClose")->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_EQ(image->fillAmount, 0.25f);
  EXPECT_EQ(image->sprite.name, "btn_close");
  EXPECT_EQ(image->color, (Color{1, 0.5f, 0.5f, 1}));
  auto* button = root->FindChild("_btnClose")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isAnimationTransition());
  auto* scroll = root->FindChild("Scroll")->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->movementType, MovementType::Clamped);
  // The prefab gives the content by name and lists the component before the child, so the name has
  // to resolve to an object that is created later.
  EXPECT_EQ(scroll->contentRect(), &root->FindChild("Scroll/Content")->rectTransform());
  auto* text = root->FindChild("Label")->GetComponent<Text>();
  EXPECT_EQ(text->text, "안녕");
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  // Written back by name, so a copy (and a dump) keeps them.
  const Json::Value written = PrefabLibrary::ToValue(*root);
  const std::string dump = written.dump();
  EXPECT_NE(dump.find("\"imageType\":\"Filled\""), std::string::npos) << dump;
  GameObject* copy = GameObject::Instantiate(*root, canvas);
  // The fill method is not checked on the original, so this one line covers both reading it from
  // the prefab and carrying it into the copy.
  EXPECT_EQ(copy->FindChild("_btnClose")->GetComponent<Image>()->fillMethod, FillMethod::Radial360);
}

// Sprites come from the scene's asset resolver by reference.
struct SpriteResolver : AssetResolver {
  // Counts failed lookups too, which lets the test see whether a missing sprite is asked for
  // again.
  int calls = 0;
  std::shared_ptr<Asset> Resolve(const AssetRef& ref) override {
    ++calls;
    if (ref.kind != AssetRef::Kind::Sprite || ref.name != "frame") return nullptr;
    auto s = std::make_shared<SpriteAsset>();
    s->name = ref.name;
    s->texture = 3;
    // The 64 × 32 frame is the native size the test expects. The four borders of 8 are what divide
    // the image into nine parts when it is drawn sliced.
    s->frame = SpriteFrame::FromSheet(256, 256, 0, 0, 64, 32, 8, 8, 8, 8);
    return s;
  }
};

TEST_F(UiFixture, ImagesResolveTheirSpriteOnceAndUseItsSize) {
  auto resolver = std::make_shared<SpriteResolver>();
  Scenes().SetAssetResolver(resolver);
  GameObject* o = Box("frame", 0, 0, 10, 10);
  auto* image = o->GetComponent<Image>();
  image->SetSpriteRef({AssetRef::Kind::Sprite, "frame"});
  // Nothing has been drawn yet, so asking for the native size is what makes the image resolve its
  // sprite. The builds further down reuse that result.
  image->SetNativeSize();
  EXPECT_EQ(o->rectTransform().size(), (Vector2{64, 32}));
  EXPECT_EQ(image->preferredWidth(), 64);
  image->type = ImageType::Sliced;
  // Larger than the 64 × 32 frame, so the middle and the edges between the corners have room and
  // none of the nine parts is empty.
  o->rectTransform().SetSizeDelta({200, 100});
  UiRenderer renderer;
  DrawList list;
  renderer.Build(list);
  EXPECT_EQ(list.Vertices().size(), 9u * 4u) << "nine slices";
  ASSERT_FALSE(list.Commands().empty());
  EXPECT_EQ(list.Commands().back().state.texture, 3u);
  renderer.Build(list);
  EXPECT_EQ(resolver->calls, 1) << "resolved once, not every frame";
  image->SetSpriteRef({AssetRef::Kind::Sprite, "missing"});
  renderer.Build(list);
  renderer.Build(list);
  // One call for "frame" and one for "missing" make 2, although "missing" was built twice. The
  // failed lookup is remembered as well, until another reference is set.
  EXPECT_EQ(resolver->calls, 2);
  EXPECT_EQ(list.Commands().back().state.texture, 0u) << "a missing sprite draws a plain rectangle";
  Scenes().SetAssetResolver(nullptr);
}

// A loader that keeps pixels: the first draw uploads them once through the renderer.
struct PixelTexture : TextureAsset {
  std::vector<uint8_t> pixels;
  // Points into the texture itself, so the pixels stay valid only while the texture lives and the
  // vector is left alone.
  const std::vector<uint8_t>* PixelsForUpload() const override { return &pixels; }
};
struct SheetSprite : SpriteAsset {
  std::shared_ptr<PixelTexture> sheet;
  // The sprite's shared pointer keeps the sheet alive behind the plain pointer handed out here.
  const TextureAsset* SourceTexture() const override { return sheet.get(); }
};

TEST_F(UiFixture, PixelsUploadOnFirstDrawAndBadSizesAreRefused) {
  auto renderer = CreateNullRenderer();
  Ui().renderer = renderer.get();
  auto sprite = std::make_shared<SheetSprite>();
  sprite->sheet = std::make_shared<PixelTexture>();
  sprite->sheet->name = "sheet";
  sprite->sheet->width = 4;
  sprite->sheet->height = 2;
  // Four bytes for each of the 4 × 2 pixels, 32 in all, which is the size the upload accepts.
  sprite->sheet->pixels.assign(4 * 2 * 4, 255);
  sprite->frame = SpriteFrame::FromSheet(4, 2, 0, 0, 4, 2);
  Box("a", 0, 0, 10, 10)->GetComponent<Image>()->SetSprite(sprite);
  UiRenderer ui;
  DrawList list;
  ui.Build(list);
  // The test never sets a texture id on the sprite, so the id in the last command comes from the
  // upload made during this build.
  const TextureId id = list.Commands().back().state.texture;
  EXPECT_NE(id, 0u);
  EXPECT_EQ(renderer->TextureSize(id), (PixelSize{4, 2}));
  ui.Build(list);
  EXPECT_EQ(list.Commands().back().state.texture, id) << "uploaded once";

  LogCapture log;
  auto bad = std::make_shared<SheetSprite>();
  bad->sheet = std::make_shared<PixelTexture>();
  bad->sheet->name = "short";
  bad->sheet->width = 64;
  bad->sheet->height = 64;
  // 64 × 64 pixels at four bytes each need 16384 bytes. With only 16, an upload that trusted the
  // size would read past the end of the vector.
  bad->sheet->pixels.assign(16, 0);
  Box("b", 0, 0, 10, 10)->GetComponent<Image>()->SetSprite(bad);
  ui.Build(list);
  // Box "b" was added after "a" and is drawn later, so the last command is the one of the refused
  // texture. It falls back to 0, no texture.
  EXPECT_EQ(list.Commands().back().state.texture, 0u);
  EXPECT_TRUE(log.Contains("Texture \"short\": 16 bytes of pixels for 64 x 64"));
  sprite.reset();
  // The renderer is destroyed when the test returns, so the plain pointer to it has to go first.
  Ui() = {};
}

TEST_F(UiFixture, TextMeasuresWithFontsAndEstimatesWithout) {
  GameObject* o = Box("label", 0, 0, 1000, 100, nullptr, false);
  auto* text = o->AddComponent<Text>();
  text->text = "Level 12";
  text->fontSize = 20;
  Ui() = {};
  // "Level 12" has 8 characters, each estimated at half of size 20, which gives 80.
  EXPECT_FLOAT_EQ(text->preferredWidth(), 8 * 10.0f) << "half the size per character without fonts";
  FontLibrary fonts;
  // Skipping here leaves nothing behind, because Ui() is only pointed at the local fonts on the
  // next line.
  if (fonts.LoadSystemFonts() == 0) GTEST_SKIP() << "no system fonts installed";
  Ui().fonts = &fonts;
  const float width = text->laidOutWidth();
  // The bounds are wide because the installed font is unknown: 40 to 200 for 8 characters allows 5
  // to 25 per character at size 20.
  EXPECT_GT(width, 40);
  EXPECT_LT(width, 200);
  EXPECT_NEAR(text->preferredWidth(), width, 0.5f);
  text->text = "Level 12 Level 12";
  // The new text holds the old one twice plus a space, so it must be about twice as wide. A layout
  // kept from the old text would return the same width and fail.
  EXPECT_GT(text->laidOutWidth(), width * 1.8f) << "laid out again when the text changes";
  EXPECT_GT(text->CharacterWidthSum(), 0);
  Ui() = {};
}

// The boxes span -350 to -250 and 250 to 350, so each finger is over one button only. The last
// argument of Down and Up tells the fingers apart, and a release must end only the press of its
// own finger.
TEST_F(UiFixture, TwoFingersPressTwoButtons) {
  GameObject* a = Box("a", -300, 0, 100, 100);
  GameObject* b = Box("b", 300, 0, 100, 100);
  int clicksA = 0, clicksB = 0;
  a->AddComponent<Button>()->onClick.AddListener([&] { ++clicksA; });
  auto* buttonB = b->AddComponent<Button>();
  buttonB->onClick.AddListener([&] { ++clicksB; });
  Frame();
  Down(Screen(-300, 0), 0);
  Frame();
  Down(Screen(300, 0), 1);
  Frame();
  EXPECT_TRUE(buttonB->isPressed());
  // Both fingers are down here. After the second lifts, the first still holds its button, and the
  // pointer counts as up only once both are released.
  EXPECT_TRUE(eventSystem->isPointerDown());
  Up(Screen(300, 0), 1);
  Frame();
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(clicksA, 0) << "the first finger is still down";
  Up(Screen(-300, 0), 0);
  Frame();
  EXPECT_EQ(clicksA, 1);
  EXPECT_FALSE(eventSystem->isPointerDown());
}

}  // namespace
}  // namespace Engine::UiTest
