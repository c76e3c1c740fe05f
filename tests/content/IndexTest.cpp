// Archive tables and asset-name indexes of both families, and their faults.
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "content/AssetBundleUtility.h"

namespace WenloSoft {
namespace {

using Engine::LogLevel;
using Testing::ArchiveSpec;
using Testing::Bytes;
using Testing::PackFixture;

// GetMinimal cuts a text manifest down to the list between "Assets:" and "Dependencies:". Both
// markers must be there, in that order, or the result is empty.
TEST(AssetBundleManifestUtilityTest, GetMinimal) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // In the first case each list dash comes back as "?", while line breaks and spaces vanish, even
  // the one inside a name: "y z.json" turns into "yz.json". A "?" thus marks where each path
  // begins.
  const std::vector<Case> cases = {
      {"ManifestFileVersion: 0\nAssets:\n- Assets/a/t/x.json\n- Assets/a/t/y z.json\nDependencies: []\n",
       "?Assets/a/t/x.json?Assets/a/t/yz.json"},
      {"Assets:\n- a.json\n", ""},                       // no "Dependencies:": nothing
      {"x\nDependencies:\nAssets:\n- a.json\n", ""},  // "Dependencies:" before "Assets:"
      {"no sections at all", ""},
      {"Assets:\n\nDependencies:", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetBundleManifestUtility::GetMinimal(c.text), c.expected) << c.text;
}

// The extension decides: .json, .prefab and .otf are taken, while .png and an empty path are not.
TEST(AssetBundleManifestUtilityTest, IsValid) {
  EXPECT_TRUE(AssetBundleManifestUtility::IsValid("Assets/x/tables/a.json"));
  EXPECT_TRUE(AssetBundleManifestUtility::IsValid("a/b/Popup.prefab"));
  EXPECT_TRUE(AssetBundleManifestUtility::IsValid("a/b/font.otf"));
  EXPECT_FALSE(AssetBundleManifestUtility::IsValid("a/b/picture.png"));
  EXPECT_FALSE(AssetBundleManifestUtility::IsValid(""));
}

TEST(AssetBundleLoaderJsonDataTest, IndexesOnlyAssetsInTheArchivesOwnFolder) {
  Engine::LogCapture log;
  AssetBundleLoaderJsonData loader;
  std::string manifest =
      "ManifestFileVersion: 0\nAssets:\n"
      "- Assets/WorkAssets/AssetBundle/JsonData/tables/episode.json\n"
      "- Assets/WorkAssets/AssetBundle/JsonData/other/stage.json\n"
      "- Assets/WorkAssets/AssetBundle/JsonData/tables/picture.png\n"
      "- Assets/WorkAssets/AssetBundle/JsonData/tables/music.table.json\n"
      "- Assets/WorkAssets/AssetBundle/JsonData/tables/.json\n"
      "Dependencies: []\n";
  // Of the five paths two are kept, episode and music. stage lies in the folder "other", picture
  // has the wrong extension, and ".json" has nothing before its first dot that could serve as a
  // name.
  loader.AddAssetBundleDictionary(manifest, "tables");
  EXPECT_EQ(loader.AssetNameCount(), 2u);
  ASSERT_NE(loader.FindAssetBundleName("episode"), nullptr);
  EXPECT_EQ(*loader.FindAssetBundleName("episode"), "tables");
  EXPECT_NE(loader.FindAssetBundleName("music"), nullptr) << "two dots: the part before the first";
  EXPECT_EQ(loader.FindAssetBundleName("stage"), nullptr) << "another archive's folder";
  EXPECT_EQ(loader.FindAssetBundleName("picture"), nullptr) << "not a JSON-family extension";

  // The folder directly above the file is what has to match the archive name; the rest of the path
  // may differ, as "x/sound" shows. The log line names the later archive, whose entry is ignored.
  loader.AddAssetBundleDictionary("Assets:\n- x/sound/episode.json\nDependencies:", "sound");
  EXPECT_EQ(*loader.FindAssetBundleName("episode"), "tables") << "the first archive wins";
  EXPECT_TRUE(log.Contains("동일한 에셋이름을 사용하고 있습니다. [ AssetName: episode, AssetBundleName: sound"));
}

struct IndexTest : PackFixture {};

// Follows the JSON family through both steps, the archive table and then the names in each
// archive, and checks what each leaves behind.
TEST_F(IndexTest, JsonTableAndIndexFromThePack) {
  pack->WriteFamily(true, {ArchiveSpec{"tables", {}, {{"episode.json", Bytes("{}")}, {"stageH.json", Bytes("{}")}}, {}},
                           ArchiveSpec{"sound", {"tables"}, {{"SoundInfo.json", Bytes("{}")}}, {}}});
  Engine::LogCapture log;
  ASSERT_TRUE(ReadJson());
  // The order is that of the table, not of the alphabet, which would put sound first. It matters
  // because the first archive wins a duplicate name.
  EXPECT_EQ(Json().AssetBundleNames(), (std::vector<std::string>{"tables", "sound"}));
  EXPECT_EQ(Json().GetAssetBundleData("sound")->dependencyNames, std::vector<std::string>{"tables"});
  EXPECT_TRUE(Json().GetAssetBundleData("tables")->isDownloaded);
  EXPECT_EQ(Json().DownloadQueueCount(), 0u);
  // episode and stageH from tables, SoundInfo from sound.
  EXPECT_EQ(Json().AssetNameCount(), 3u);
  EXPECT_TRUE(Json().isLoadComplete());
  // Progress is the share of archives done: 1 of 2 gives 0.5, 2 of 2 gives 1.
  EXPECT_TRUE(log.Contains("0.5 번들로드 진행률"));
  EXPECT_TRUE(log.Contains("1 번들로드 진행률"));
  EXPECT_EQ(Json().GetLocalPath(), root + "/JsonData/Android");
  // The URL ends in a slash and the local path does not, so an archive name can be appended
  // directly to the URL alone.
  EXPECT_EQ(Json().bundleURL(), root + "/JsonData/Android/");
}

TEST_F(IndexTest, UnreadableTextManifestStopsTheIndexPartway) {
  pack->WriteFamily(true, {ArchiveSpec{"a", {}, {{"one.json", Bytes("{}")}}, {}},
                           ArchiveSpec{"b", {}, {{"two.json", Bytes("{}")}}, {}},
                           ArchiveSpec{"c", {}, {{"three.json", Bytes("{}")}}, {}}});
  std::filesystem::remove(pack->JsonFolder() + "/b.manifest");
  Engine::LogCapture log;
  // Completion therefore doesn't mean a full index; the name count and the log tell the
  // difference.
  ASSERT_TRUE(ReadJson()) << "the fetch step still completes";
  EXPECT_EQ(Json().AssetNameCount(), 1u) << "only the archives before the unreadable one";
  EXPECT_TRUE(log.Contains("www resource ManifestTotalInfo fail - error : "));
  EXPECT_TRUE(log.Contains("제이슨 번들 버전체크 다시 실행 필요"));
}

TEST_F(IndexTest, MissingOrGarbageManifestArchiveStopsTheChain) {
  // A null content means no file at all, while "" writes a file of no bytes. The two are separate
  // cases but have to end alike.
  struct Case {
    const char* name;
    const char* content;  // none: no file at all
  };
  for (const Case& c : {Case{"missing", nullptr}, Case{"garbage", "not a zip at all"}, Case{"empty", ""}}) {
    std::filesystem::create_directories(pack->ResourceFolder());
    // The file "Android" is the archive that holds the table of the family, so without it no other
    // archive is known.
    if (c.content) pack->WriteFile(pack->ResourceFolder() + "/Android", c.content);
    else std::filesystem::remove(pack->ResourceFolder() + "/Android");
    Engine::LogCapture log;
    bool completed = false;
    Res().CheckVersionAssetBundle([&] { completed = true; });
    Frames(3);
    // The completion callback is withheld on failure, so a caller that waits for it goes no
    // further. The index step behaves differently and calls back even then.
    EXPECT_FALSE(completed) << c.name;
    EXPECT_TRUE(log.Contains("www resource manifest assetBundle is null - url : " + pack->ResourceFolder() + "/Android"))
        << c.name;
    EXPECT_TRUE(log.Contains("리소스 번들 버전 체크 다시 실행 필요")) << c.name;
  }
}

// Archive names are joined to the resource folder to make file paths, so a name with ".." would
// lead out of that folder.
TEST_F(IndexTest, ManifestWithAnUnsafeArchiveNameIsRefused) {
  std::filesystem::create_directories(pack->ResourceFolder());
  // The zip and its JSON are well formed, which leaves the name as the reason for the refusal.
  Engine::ZipWriter zip;
  zip.Add("assetbundlemanifest", std::string_view(R"({"assetBundles":[{"name":"../../etc","dependencies":[]}]})"),
          Engine::ZipMethod::Deflated);
  ASSERT_TRUE(zip.Write(pack->ResourceFolder() + "/Android"));
  Engine::LogCapture log;
  bool completed = false;
  Res().CheckVersionAssetBundle([&] { completed = true; });
  EXPECT_FALSE(completed);
  EXPECT_TRUE(Res().AssetBundleNames().empty());
}

TEST_F(IndexTest, ResourceIndexDuplicatesAndFaults) {
  // The two btn_close differ in kind, a sprite in "ui" and a .bytes entry in "more", yet they
  // clash, because the index goes by the name without its extension.
  pack->WriteFamily(false, {ArchiveSpec{"ui", {}, {{"PopupPause.prefab", Bytes("{}")}}, {"btn_close"}},
                            ArchiveSpec{"more", {}, {{"btn_close.bytes", Bytes("x")}}, {}}});
  {
    // The block ends this capture before the cases below start their own, so their error counts
    // begin afresh.
    Engine::LogCapture log;
    ASSERT_TRUE(ReadResources());
    EXPECT_EQ(*Res().FindAssetBundleName("btn_close"), "ui");
    EXPECT_TRUE(log.Contains("동일한 에셋이름을 사용하고 있습니다. [ AssetName: btn_close, AssetBundleName: more"));
    EXPECT_TRUE(log.Contains("strAssetBundleFolder : " + pack->ResourceFolder()));
  }
  struct Case {
    const char* name;
    const char* text;  // none: the file is missing
    const char* line;
  };
  // A case without a log line is no fault: an empty infoList is a valid index of no assets and
  // must log no error.
  const Case cases[] = {
      {"empty infoList", R"({"infoList":[]})", nullptr},
      {"not JSON", "{\"infoList\":[", "is not an asset index"},
      {"no infoList", R"({"other":1})", "is not an asset index"},
      {"wrong member type", R"({"infoList":[{"assetBundleName":3,"assets":"x"}]})", "is not an asset index"},
      {"missing", nullptr, "cannot read"},
  };
  for (const Case& c : cases) {
    std::string path = pack->ResourceFolder() + "/_manifestTotalInfo.json";
    if (c.text) pack->WriteFile(path, c.text);
    else std::filesystem::remove(path);
    Engine::LogCapture log;
    bool ended = false;
    // Runs the index step alone; the archive table read above stays in place. The callback comes
    // in the faulty cases too.
    Res().SetAssetBundleNameDictionary([&] { ended = true; });
    Frames(2);
    EXPECT_TRUE(ended) << c.name;
    // In the first case this shows that the old names, PopupPause and btn_close, are dropped
    // before the new index is taken in, so a failed read can't leave stale ones behind.
    EXPECT_EQ(Res().AssetNameCount(), 0u) << c.name;
    // "ui" is still in the table and its file is intact, but a request by bare name needs the
    // index to find it.
    EXPECT_EQ(Res().GetAssetFromAssetBundle<PrefabAsset>("PopupPause", true, true), nullptr) << c.name;
    if (c.line) {
      EXPECT_TRUE(log.Contains("www resource ManifestTotalInfo fail - error : ")) << c.name;
      EXPECT_TRUE(log.Contains(c.line)) << c.name;
      EXPECT_TRUE(log.Contains("리소스 번들 버전 체크 다시 실행 필요")) << c.name;
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.name;
    }
  }
}

TEST_F(IndexTest, ReadingTheTableAgainReplacesIt) {
  pack->WriteFamily(false, {ArchiveSpec{"a", {}, {{"x.bytes", Bytes("1")}}, {}}});
  ASSERT_TRUE(ReadResources());
  // Loading x first means the table is replaced while archive "a" is open and in use, not merely
  // listed.
  ASSERT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("x", true, true), nullptr);
  pack->WriteFamily(false, {ArchiveSpec{"b", {}, {{"y.bytes", Bytes("2")}}, {}}});
  ASSERT_TRUE(ReadResources());
  EXPECT_EQ(Res().AssetBundleNames(), std::vector<std::string>{"b"});
  // Names go together with their archives; a name left over would point to an archive the table no
  // longer has.
  EXPECT_EQ(Res().FindAssetBundleName("x"), nullptr);
  EXPECT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("y", true, true), nullptr);
}

}  // namespace
}  // namespace WenloSoft
