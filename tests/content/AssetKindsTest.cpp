// Every asset kind loaded from a small archive: text, bytes, texture, sprite sheet and sprite,
// audio clip, object asset and prefab; textures over frames; malformed asset data.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PackFixture.h"
#include "content/ArchiveSources.h"
#include "platform/scene/ComponentRegistry.h"

namespace WenloSoft {
namespace {

using Testing::ArchiveSpec;
using Testing::Bytes;
using Testing::PackFixture;

// Puts one archive, "ui", behind the loaders before each test, with data for the asset kinds
// tested here and two broken entries. Most requests give a bare asset name and rely on the index
// to find the archive. A test that needs other contents writes the family again and must then call
// ReadResources again, so that table and index match the new files.
struct AssetKindsTest : PackFixture {
  void SetUp() override {
    PackFixture::SetUp();
    // The picture written below is 8 by 4. btn_close reaches x 2 + 4 = 6 and y 1 + 3 = 4, so it
    // just fits; too_big reaches x 6 + 9 = 15 and is there to be dropped.
    std::string sheet = R"({"texture":"skin","sprites":[
        {"name":"btn_close","x":2,"y":1,"w":4,"h":3,"pivot":[0.5,0.5],"border":[1,0,1,0]},
        {"name":"too_big","x":6,"y":0,"w":9,"h":2}]})";
    std::string prefab = R"({"name":"PopupPause","children":[{"name":"_btnClose"}]})";
    std::string object = R"({"type":"StageDataBundle","textureColor":{"texture":"skin"},"count":3})";
    // btn_close has no entry of its own, as its data sits inside skin.sheet.json. It is therefore
    // named separately at the end of the spec, so that the index can lead a request for it to
    // "ui".
    pack->WriteFamily(false, {ArchiveSpec{"ui",
                                          {},
                                          {{"skin.ktx2", Testing::Ktx2Picture(8, 4)},
                                           {"skin.sheet.json", Bytes(sheet)},
                                           {"PopupPause.prefab", Bytes(prefab)},
                                           {"HideStage_7.asset", Bytes(object)},
                                           {"SoundInfo.json", Bytes(R"({"list":[]})")},
                                           {"tf_collect.wav", Testing::WavSound(800)},
                                           {"broken.ktx2", Bytes("KTX nonsense")},
                                           {"broken_sheet.sheet.json", Bytes("{")},
                                           {"blob.bytes", Bytes("\x01\x02")}},
                                          {"btn_close"}}});
    // A fatal failure in SetUp keeps the test body from running, so the tests can take a filled
    // index for granted.
    ASSERT_TRUE(ReadResources());
  }
};

TEST_F(AssetKindsTest, EachKindFromItsEntries) {
  auto text = Res().GetAssetFromAssetBundle<TextAsset>("SoundInfo", true, true);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, R"({"list":[]})");

  auto bytes = Res().GetAssetFromAssetBundle<BytesAsset>("blob", true, true);
  ASSERT_NE(bytes, nullptr);
  ASSERT_EQ(bytes->bytes.size(), 2u);
  EXPECT_EQ(bytes->bytes[1], 2);

  auto texture = Res().GetAssetFromAssetBundle<Texture>("skin", true, true);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 8);
  EXPECT_EQ(texture->height, 4);
  EXPECT_EQ(texture->texture, 0u) << "uploaded by the renderer when first drawn";
  ASSERT_EQ(texture->pixels->size(), 8u * 4 * 4);
  // Pixels lie row by row, four bytes each: (2 * 8 + 5) * 4 = 84, within the 8 * 4 * 4 = 128 bytes
  // checked above.
  const uint8_t* p = &(*texture->pixels)[(2 * 8 + 5) * 4];  // pixel (5, 2)
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 7);
  EXPECT_EQ(p[3], 255);
  // Compares the pointers, not the contents: a second request has to hand out the same object.
  EXPECT_EQ(Res().GetAssetFromAssetBundle<Texture>("skin", true, true), texture) << "loaded once per opening";

  auto sprite = Res().GetAssetFromAssetBundle<Sprite>("btn_close", true, true);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sheetTexture, texture) << "the sheet shares the texture";
  EXPECT_FLOAT_EQ(sprite->frame.width, 4);
  EXPECT_FLOAT_EQ(sprite->frame.borderLeft, 1);
  auto sheet = Res().GetAssetFromAssetBundle<SpriteSheet>("skin", true, true);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->sprites.size(), 1u) << "a sprite outside its texture is left out";

  auto clip = Res().GetAssetFromAssetBundle<AudioClipAsset>("tf_collect", true, true);
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(clip->clip, nullptr);
  EXPECT_EQ(clip->clip->frameCount(), 800);

  auto object = Res().GetAssetFromAssetBundle<ObjectAsset>("HideStage_7", true, true);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->type, "StageDataBundle");
  // A member of the form {"texture": name} reads back as a typed reference. "count" holds the
  // plain number 3, which gives an empty reference instead of an error.
  EXPECT_EQ(object->Reference("textureColor"), (Engine::AssetRef{Engine::AssetRef::Kind::Texture, "skin"}));
  EXPECT_TRUE(object->Reference("count").empty());

  auto prefab = Res().GetAssetFromAssetBundle<PrefabAsset>("PopupPause", true, true);
  ASSERT_NE(prefab, nullptr);
  Engine::GameObject* made = prefab->Instantiate();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "PopupPause");
  EXPECT_NE(made->FindChild("_btnClose"), nullptr);
  // The seven are SoundInfo, blob, skin, btn_close, tf_collect, HideStage_7 and PopupPause. skin
  // was taken both as a texture and as a sheet but counts once, so a single release by name covers
  // both.
  EXPECT_EQ(Res().GetAssetBundleData("ui")->usingAssets().size(), 7u) << "each name once, whatever its kinds";
}

TEST_F(AssetKindsTest, MalformedAssetDataIsLoggedWithItsPlace) {
  Engine::LogCapture log;
  EXPECT_EQ(Res().GetAssetFromAssetBundle<Texture>("ui", "broken", true, true), nullptr);
  // The logged place is the archive file, a colon, then the full path of the entry inside it.
  EXPECT_TRUE(log.Contains(pack->ResourceFolder() + "/ui:Assets/WorkAssets/AssetBundle/Resource/ui/broken.ktx2"));
  EXPECT_EQ(Res().GetAssetFromAssetBundle<SpriteSheet>("ui", "broken_sheet", true, true), nullptr);
  EXPECT_TRUE(log.Contains("broken_sheet.sheet.json"));
  // A sprite is found through the sheets of its archive, and here one of those is cut-off JSON.
  EXPECT_NE(Res().GetAssetFromAssetBundle<Sprite>("btn_close", true, true), nullptr)
      << "a broken sheet does not hide the good ones";
}

TEST_F(AssetKindsTest, TextsOverTheJsonLimitAreNotRead) {
  // The two brackets and two quotes add 4 bytes to the limit: 8388608 + 4 = 8388612, the size the
  // log line reports. The text is valid JSON, so its size is the one reason to refuse it.
  std::string huge = "[\"" + std::string(Engine::Json::kMaxTextBytes, ' ') + "\"]";
  pack->WriteFamily(false, {ArchiveSpec{"big", {}, {{"huge.json", Bytes(huge)}, {"small.json", Bytes("[1]")}}, {}}});
  ASSERT_TRUE(ReadResources());
  Engine::LogCapture log;
  EXPECT_EQ(Res().GetAssetFromAssetBundle<TextAsset>("huge", true, true), nullptr);
  EXPECT_TRUE(log.Contains("big/huge.json: 8388612 bytes, over the limit of 8388608 for a text; not read"));
  // The limit counts for one entry at a time; its neighbour in the same archive still loads.
  EXPECT_NE(Res().GetAssetFromAssetBundle<TextAsset>("small", true, true), nullptr);
}

TEST_F(AssetKindsTest, TexturesDecodeOffTheMainThreadAndArriveOnIt) {
  std::thread::id mainThread = std::this_thread::get_id();
  std::shared_ptr<Texture> got;
  std::thread::id arrivedOn;
  // The callback writes to locals of this test, so the test has to keep running frames until it
  // has been called.
  Res().GetAssetFromAssetBundleAsync<Texture>("skin", true, [&](std::shared_ptr<Texture> texture) {
    got = texture;
    arrivedOn = std::this_thread::get_id();
  });
  // The worker needs real time to run; frames go on until it is done (at most 5 s).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Each round runs a frame, in which a finished texture can be delivered, then sleeps 1 ms to
  // give the worker time. got is read here without a lock, which works because the callback runs
  // on this same thread, as checked below.
  while (!got && std::chrono::steady_clock::now() < deadline) {
    Frames(1);
    if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(arrivedOn, mainThread);
  EXPECT_EQ(got->width, 8);
  EXPECT_EQ(Res().GetAssetFromAssetBundle<Texture>("skin", true, true), got) << "cached once decoded";
}

// Closing every archive (as a scene change does) while a picture is read on a worker: the
// worker keeps the zip reader it reads from, and the request still ends once, on the main thread.
TEST_F(AssetKindsTest, ClosingTheArchiveWhileAPictureIsReadKeepsTheReaderForTheWorker) {
  // A picture of 1024 by 1024 takes far longer to read than the 8 by 4 one, which makes it likely
  // that the archive is closed in the middle of the work.
  pack->WriteFamily(false, {ArchiveSpec{"pictures", {}, {{"big.ktx2", Testing::Ktx2Picture(1024, 1024)}}, {}}});
  ASSERT_TRUE(ReadResources());
  // Closing after 0, 1 or 2 frames catches the request at different stages of its way to the
  // worker and back.
  for (int framesBeforeClosing : {0, 1, 2}) {
    int calls = 0;
    std::shared_ptr<Texture> got;
    Res().GetAssetFromAssetBundleAsync<Texture>("big", true, [&](std::shared_ptr<Texture> texture) {
      ++calls;
      got = texture;
    });
    Frames(framesBeforeClosing);
    manager->UnloadAll();
    // The archive counts as closed at once, even if a worker still holds its reader.
    EXPECT_FALSE(Open("pictures"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits on calls, not on got, so that an answer without a texture also ends the loop and shows
    // up as a failure below.
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      if (calls == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Five more frames give a wrong second callback the chance to arrive before the count is
    // checked.
    Frames(5);
    EXPECT_EQ(calls, 1) << framesBeforeClosing;
    ASSERT_NE(got, nullptr) << "what was read is handed over";
    EXPECT_EQ(got->width, 1024);
  }
}

// Neither the prefab source nor the resolver is handed a loader; both have to reach the archives
// opened by the fixture on their own. An unknown name gives an empty result from the one and null
// from the other.
TEST_F(AssetKindsTest, PrefabSourceAndResolverReadTheArchives) {
  ArchivePrefabSource source;
  auto text = source.Read("PopupPause");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->origin.find("PopupPause.prefab"), std::string::npos);
  EXPECT_FALSE(source.Read("NoSuchPopup").has_value());

  ArchiveAssetResolver resolver;
  // The cast gives null for a missing asset and also for one of another type, so these checks
  // prove the kind as well as the presence.
  auto sprite = std::dynamic_pointer_cast<Engine::SpriteAsset>(resolver.Resolve({Engine::AssetRef::Kind::Sprite, "btn_close"}));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "btn_close");
  EXPECT_NE(std::dynamic_pointer_cast<Engine::TextureAsset>(resolver.Resolve({Engine::AssetRef::Kind::Texture, "skin"})),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<ObjectAsset>(resolver.Resolve({Engine::AssetRef::Kind::Asset, "HideStage_7"})),
            nullptr);
  // Kind::Asset covers more than one type: HideStage_7 came back as an ObjectAsset, while this
  // .json entry comes back as a TextAsset.
  EXPECT_NE(std::dynamic_pointer_cast<TextAsset>(resolver.Resolve({Engine::AssetRef::Kind::Asset, "SoundInfo"})), nullptr);
  Engine::LogCapture log;
  EXPECT_EQ(resolver.Resolve({Engine::AssetRef::Kind::Sprite, "nope"}), nullptr);
  EXPECT_TRUE(log.Contains("nope"));
}

}  // namespace
}  // namespace WenloSoft
