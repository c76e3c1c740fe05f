// tuffle-pack build and check on a small authoring tree: a clean tree builds into a folder that
// checks clean, with the manifests and textures the game reads; the output is the same bytes
// every time; planted faults are each named by build or by check.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pack/Check.h"
#include "pack/List.h"
#include "tools/pack/PackFixture.h"
#include "platform/archive/Ktx2.h"
#include "platform/archive/ManifestTotalInfo.h"
#include "platform/archive/PlatformManifest.h"
#include "platform/archive/TextManifest.h"
#include "platform/archive/ZipArchive.h"
#include "platform/archive/ZipWriter.h"

namespace Pack::Testing {
namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file below dir, relative path -> bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = ReadFile(e.path());
  }
  return out;
}

// The fixture's tree is an archive fixture, not a game: it has no data tables and an incomplete
// stage object, which the content passes (tables, stages) rightly refuse; those passes have
// their own tests (ContentCheckTest.cpp). This runs every other pass.
bool CheckArchives(const std::string& dir, Report& report) {
  PackedFolder folder = PackedFolder::Load(dir, report);
  for (const auto& pass : CheckPasses()) {
    std::string_view name = pass.name;
    if (name != "tables" && name != "stages") pass.run(folder, report);
  }
  return report.Clean();
}

using PackBuild = PackFixture;

TEST_F(PackBuild, CleanTreeBuildsAndChecksClean) {
  Report built = BuildTo(Out());
  EXPECT_TRUE(built.Clean()) << Faults(built);
  Report checked;
  EXPECT_TRUE(CheckArchives(Out().string(), checked)) << Faults(checked);

  fs::path res = Out() / "AssetBundles" / "Android";
  auto manifestArchive = Engine::ZipArchive::OpenFile((res / "Android").string());
  ASSERT_TRUE(manifestArchive);
  auto platform = Engine::ReadPlatformManifest(*manifestArchive);
  ASSERT_TRUE(platform);
  EXPECT_EQ(Engine::WritePlatformManifest(*platform),
            R"({"assetBundles":[{"name":"hidestage_7","dependencies":[]},)"
            R"({"name":"popups","dependencies":["ui"]},{"name":"ui","dependencies":[]}]})");
  EXPECT_EQ(ReadFile(res / "popups.manifest"),
            "ManifestFileVersion: 0\nAssets:\n"
            "- Assets/WorkAssets/AssetBundle/Resource/popups/PopupGameClear.prefab\n"
            "- Assets/WorkAssets/AssetBundle/Resource/popups/SoundInfo.asset\n"
            "- Assets/WorkAssets/AssetBundle/Resource/popups/tf_collect.ogg\n"
            "Dependencies:\n- ui\n");
  EXPECT_EQ(ReadFile(Out() / "JsonData" / "Android" / "tables.manifest"),
            "ManifestFileVersion: 0\nAssets:\n"
            "- Assets/WorkAssets/AssetBundle/JsonData/tables/episode.json\n"
            "- Assets/WorkAssets/AssetBundle/JsonData/tables/stage.json\n"
            "Dependencies: []\n");
  auto total = Engine::ParseManifestTotalInfo(ReadFile(res / "_manifestTotalInfo.json"), "index");
  ASSERT_TRUE(total);
  ASSERT_EQ(total->infoList.size(), 3u);
  EXPECT_EQ(total->infoList[2].assetBundleName, "ui");
  EXPECT_EQ(total->infoList[2].assets,
            (std::vector<std::string>{"PopupPause", "ui_skin", "btn_close", "btn_ok"}));

  // Pictures travel as stored KTX2 with the PNG's exact pixels; text is deflated.
  auto ui = Engine::ZipArchive::OpenFile((res / "ui").string());
  ASSERT_TRUE(ui);
  const auto* texture = ui->Find("Assets/WorkAssets/AssetBundle/Resource/ui/ui_skin.ktx2");
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->stored);
  EXPECT_FALSE(ui->Find("Assets/WorkAssets/AssetBundle/Resource/ui/PopupPause.prefab")->stored);
  EXPECT_FALSE(ui->Contains("Assets/WorkAssets/AssetBundle/Resource/ui/ui_skin.png"));
  Engine::Ktx2Decoder decoder;
  auto bytes = ui->Read(texture->name);
  auto image = decoder.Decode(*bytes, "ui_skin");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 64u);
  EXPECT_EQ(image->height, 32u);
  auto expected = Picture(64, 32, 1);
  EXPECT_TRUE(std::equal(image->pixels.begin(), image->pixels.end(), expected.begin(), expected.end()));

  EXPECT_EQ(ReadFile(Out() / "Memory" / "ep1.mp4"), "fake video");
  EXPECT_EQ(ReadFile(Out() / "Wallpaper" / "w1.png"), ReadFile(Root() / "Wallpaper" / "w1.png"));
  EXPECT_TRUE(fs::exists(Out() / "TouchFeedback" / "touch.png"));

  std::string listing;
  {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    Report listed;
    List(Out().string(), out, listed);
    std::fclose(out);
    listing.assign(buffer, size);
    std::free(buffer);
  }
  EXPECT_NE(listing.find("popups  (depends on ui)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("btn_close  [sprite]"), std::string::npos) << listing;
}

TEST_F(PackBuild, SameInputGivesSameBytes) {
  BuildTo(Out("a"), 1);
  // Newer time stamps on the sources and more workers change nothing.
  fs::last_write_time(Root() / "Resource" / "ui" / "ui_skin.png", fs::file_time_type::clock::now());
  BuildTo(Out("b"), 4);
  auto a = Snapshot(Out("a")), b = Snapshot(Out("b"));
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.size(), b.size());
  for (const auto& [path, bytes] : a) EXPECT_TRUE(b.count(path) && b[path] == bytes) << path;
}

TEST_F(PackBuild, RebuildDropsArchivesNoLongerAuthored) {
  BuildTo(Out());
  fs::remove_all(Root() / "Resource" / "hidestage_7");
  BuildTo(Out());
  EXPECT_FALSE(fs::exists(Out() / "AssetBundles" / "Android" / "hidestage_7"));
  Report checked;
  EXPECT_TRUE(CheckArchives(Out().string(), checked)) << Faults(checked);
}

TEST_F(PackBuild, NamesEveryAuthoringFault) {
  fs::path res = Root() / "Resource";
  Write(res / "popups" / "btn_close.json", "{}");                                    // a sprite's name again
  Write(res / "popups" / "Broken.prefab", R"({"a":{"sprite":"no_such_sprite"}})");  // dangling
  Write(res / "popups" / "Wrong.prefab", R"({"a":{"prefab":"ui_skin"}})");          // wrong kind
  Write(Root2() / "Resource" / "popups" / "tf_collect.ogg", "again");               // same file twice
  Write(Root() / "JsonData" / "tables" / "bad.json", "{ not json");
  Write(res / "ui" / "broken.png", "not a png");
  Write(res / "ui" / "Bad Folder.txt", "x");
  fs::create_directories(res / "Bad_Name");
  Write(res / "hidestage_7" / "HideStage_7_sprites.sheet.json",
        R"({"texture":"HideStage_7_sprites","sprites":[{"name":"H_007_o","x":30,"y":0,"w":40,"h":30}]})");
  Report report = BuildTo(Out());
  const char* expected[] = {
      "duplicate asset name \"btn_close\"",
      "refers to sprite \"no_such_sprite\", which no Resource archive holds",
      "Wrong.prefab: refers to prefab \"ui_skin\", but Resource/ui/ui_skin.ktx2 is a sprite sheet",
      // The first holder of a name wins, as in the game, so the sprite's user now sees a text.
      "PopupPause.prefab: refers to sprite \"btn_close\", but Resource/popups/btn_close.json is a text",
      "Resource/ui/Bad Folder.txt: a name with white space",
      "Resource/popups/tf_collect.ogg given twice",
      "JsonData/tables/bad.json: not JSON",
      "broken.png: not a usable PNG",
      "Bad_Name: archive names are lower-case",
      "sprite \"H_007_o\" (30,0 40x30) lies outside its texture",
  };
  for (const char* text : expected) EXPECT_TRUE(report.HasFault(text)) << text << "\n" << Faults(report);
  EXPECT_EQ(report.Faults().size(), std::size(expected)) << Faults(report);
}

// Replaces one entry of a built archive (or removes it when text is empty).
void Rewrite(const fs::path& archivePath, const std::string& entry, const std::string& text) {
  auto archive = Engine::ZipArchive::OpenFile(archivePath.string());
  ASSERT_TRUE(archive);
  Engine::ZipWriter writer;
  for (const auto& e : archive->Entries()) {
    if (e.name == entry) continue;
    writer.Add(e.name, *archive->Read(e.name), e.stored ? Engine::ZipMethod::Stored : Engine::ZipMethod::Deflated);
  }
  if (!text.empty()) writer.Add(entry, text, Engine::ZipMethod::Stored);
  ASSERT_TRUE(writer.Write(archivePath.string()));
}

TEST_F(PackBuild, CheckNamesEveryFaultOfAPackagedFolder) {
  ASSERT_TRUE(BuildTo(Out()).Clean());
  fs::path res = Out() / "AssetBundles" / "Android";
  fs::path json = Out() / "JsonData" / "Android";
  const std::string prefix = "Assets/WorkAssets/AssetBundle/Resource/";
  // A texture that does not decode, and a prefab referring to a sprite that exists nowhere.
  Rewrite(res / "hidestage_7", prefix + "hidestage_7/HideStage_7_color.ktx2", "not a texture");
  Rewrite(res / "popups", prefix + "popups/PopupGameClear.prefab", R"({"a":{"sprite":"gone"},"b":{"prefab":"PopupPause"}})");
  // The platform manifest: popups loses its declared dependency on ui, ui gains a dangling one,
  // and an archive that does not exist is listed.
  Engine::PlatformManifest platform;
  platform.assetBundles = {{"hidestage_7", {}}, {"popups", {}}, {"ui", {"popups", "ghost"}}, {"lost", {}}};
  ASSERT_TRUE(Engine::WritePlatformManifestArchive(platform, (res / "Android").string()));
  // The text manifest of ui drops an entry; the JSON family's tables archive is not a zip.
  std::string uiManifest = ReadFile(res / "ui.manifest");
  const std::string soundLine = "- Assets/WorkAssets/AssetBundle/Resource/ui/PopupPause.prefab\n";
  uiManifest.erase(uiManifest.find(soundLine), soundLine.size());
  Write(res / "ui.manifest", uiManifest);
  Write(json / "tables", "PK not really");
  Write(res / "stray", "left over");
  // The asset index forgets a sprite.
  Engine::ManifestTotalInfo total = *Engine::ParseManifestTotalInfo(ReadFile(res / "_manifestTotalInfo.json"), "x");
  total.infoList[2].assets.pop_back();
  Write(res / "_manifestTotalInfo.json", Engine::WriteManifestTotalInfo(total));

  Report report;
  EXPECT_FALSE(Check(Out().string(), report));
  const char* expected[] = {
      "HideStage_7_color.ktx2: texture does not decode",
      "PopupGameClear.prefab: refers to sprite \"gone\", which no Resource archive holds",
      "popups: PopupGameClear.prefab refers to \"PopupPause\" in archive \"ui\", which is not declared",
      "ui: dangling dependency \"ghost\"",
      "lost: archive listed in the platform manifest is missing",
      "ui.manifest: does not list the archive's entry Assets/WorkAssets/AssetBundle/Resource/ui/PopupPause.prefab",
      "popups.manifest: dependencies [ui] disagree with the platform manifest's [none]",
      "tables: unreadable archive",
      "stray: not listed in the platform manifest",
      "archive \"ui\" holds asset \"btn_ok\", which the index lacks",
      "_manifestTotalInfo.json: archive \"lost\" is missing",
  };
  for (const char* text : expected) EXPECT_TRUE(report.HasFault(text)) << text << "\n" << Faults(report);
}

// Every dependency cycle is a fault, two archives included, each named once with a path.
TEST_F(PackBuild, CheckNamesEveryDependencyCycle) {
  ASSERT_TRUE(BuildTo(Out()).Clean());
  const fs::path res = Out() / "AssetBundles" / "Android";
  struct Case {
    std::vector<Engine::ManifestArchive> archives;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {{{"hidestage_7", {}}, {"popups", {"ui"}}, {"ui", {"popups"}}},
       {"AssetBundles/Android: dependency cycle of 2 archives (popups, ui): popups -> ui -> popups"}},
      {{{"hidestage_7", {"popups"}}, {"popups", {"ui"}}, {"ui", {"hidestage_7"}}},
       {"dependency cycle of 3 archives (hidestage_7, popups, ui): hidestage_7 -> popups -> ui -> hidestage_7"}},
      // Two cycles through one archive are one group; a second, separate pair is its own fault.
      {{{"hidestage_7", {"popups", "ui"}}, {"popups", {"hidestage_7"}}, {"ui", {"hidestage_7"}}},
       {"dependency cycle of 3 archives (hidestage_7, popups, ui): hidestage_7 -> popups -> hidestage_7"}},
      {{{"hidestage_7", {"hidestage_7"}}, {"popups", {"ui"}}, {"ui", {}}}, {}},
  };
  for (const Case& c : cases) {
    Engine::PlatformManifest platform;
    platform.assetBundles = c.archives;
    ASSERT_TRUE(Engine::WritePlatformManifestArchive(platform, (res / "Android").string()));
    Report load;
    PackedFolder folder = PackedFolder::Load(Out().string(), load);
    Report report;
    CheckCycles(folder, report);
    ASSERT_EQ(report.Faults().size(), c.faults.size()) << Faults(report);
    for (const auto& text : c.faults) EXPECT_TRUE(report.HasFault(text)) << text << "\n" << Faults(report);
  }
}

TEST_F(PackBuild, CheckOfAMissingFolderNamesBothFamilies) {
  Report report;
  EXPECT_FALSE(Check((_dir / "nothing").string(), report));
  EXPECT_TRUE(report.HasFault("JsonData/Android: folder missing"));
  EXPECT_TRUE(report.HasFault("AssetBundles/Android: folder missing"));
}

}  // namespace
}  // namespace Pack::Testing
