// The manifest formats shared by tuffle-pack and the game: exact text of the text manifest,
// round trips of all three, and refusal of malformed documents.
#include <gtest/gtest.h>

#include "platform/archive/ManifestTotalInfo.h"
#include "platform/archive/PlatformManifest.h"
#include "platform/archive/TextManifest.h"
#include "platform/archive/ZipArchive.h"
#include "platform/archive/ZipWriter.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

TEST(TextManifest, WritesTheExactForm) {
  // This pair covers both forms of the dependency list: one "- name" line per item when there are
  // some, and "Dependencies: []" on one line when there are none.
  TextManifest withDeps{{"Assets/WorkAssets/AssetBundle/JsonData/tables/episode.json",
                         "Assets/WorkAssets/AssetBundle/JsonData/tables/stage.json"},
                        {"ui"}};
  EXPECT_EQ(WriteTextManifest(withDeps),
            "ManifestFileVersion: 0\n"
            "Assets:\n"
            "- Assets/WorkAssets/AssetBundle/JsonData/tables/episode.json\n"
            "- Assets/WorkAssets/AssetBundle/JsonData/tables/stage.json\n"
            "Dependencies:\n"
            "- ui\n");
  TextManifest none{{"Assets/WorkAssets/AssetBundle/Resource/ui/a.prefab"}, {}};
  EXPECT_EQ(WriteTextManifest(none),
            "ManifestFileVersion: 0\nAssets:\n- Assets/WorkAssets/AssetBundle/Resource/ui/a.prefab\nDependencies: []\n");
  // Parsing the written text must give back equal lists, including the empty one.
  for (const auto& m : {withDeps, none}) {
    auto back = ParseTextManifest(WriteTextManifest(m), "round trip");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->assets, m.assets);
    EXPECT_EQ(back->dependencies, m.dependencies);
  }
}

TEST(TextManifest, RefusesOtherText) {
  // In order: no text, another version number, no Assets section, a space inside an asset path, no
  // Dependencies section, a Dependencies header with no items (an empty list has to be written as
  // []), an item after [], and CRLF line ends. The parser accepts the written form only, not YAML
  // in general.
  const char* cases[] = {
      "",
      "ManifestFileVersion: 1\nAssets:\nDependencies: []\n",
      "ManifestFileVersion: 0\nDependencies: []\n",
      "ManifestFileVersion: 0\nAssets:\n- a b\nDependencies: []\n",
      "ManifestFileVersion: 0\nAssets:\n- a\n",
      "ManifestFileVersion: 0\nAssets:\n- a\nDependencies:\n",
      "ManifestFileVersion: 0\nAssets:\n- a\nDependencies: []\n- ui\n",
      "ManifestFileVersion: 0\r\nAssets:\r\n- a\r\nDependencies: []\r\n",
  };
  for (const char* text : cases) {
    LogCapture log;
    EXPECT_FALSE(ParseTextManifest(text, "bad.manifest")) << text;
    // The message must give the document's name followed by a line position, which is what someone
    // needs to find the fault in a manifest.
    EXPECT_TRUE(log.Contains("bad.manifest: line")) << text;
  }
}

TEST(PlatformManifest, RoundTripsThroughItsArchive) {
  PlatformManifest manifest;
  manifest.assetBundles = {{"ui", {}}, {"popups", {"ui"}}};
  // Compares the whole text, so member order and the absence of spaces are part of the format. An
  // empty dependency list is still written out.
  EXPECT_EQ(WritePlatformManifest(manifest),
            R"({"assetBundles":[{"name":"ui","dependencies":[]},{"name":"popups","dependencies":["ui"]}]})");
  ZipWriter writer;
  // The entry has to carry kPlatformManifestEntry as its name, because ReadPlatformManifest is
  // given only the archive and finds the document by itself.
  writer.Add(std::string(kPlatformManifestEntry), WritePlatformManifest(manifest), ZipMethod::Deflated);
  auto archive = ZipArchive::OpenMemory(*writer.ToBytes(), "Android");
  ASSERT_TRUE(archive);
  auto back = ReadPlatformManifest(*archive);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->assetBundles.size(), 2u);
  EXPECT_EQ(back->Find("popups")->dependencies, std::vector<std::string>{"ui"});
  // An unknown name answers null instead of failing, so callers must test the result before using
  // it.
  EXPECT_EQ(back->Find("nothing"), nullptr);
}

TEST(PlatformManifest, RefusesMalformedDocuments) {
  // A missing name is refused with the same reason as a malformed one. Dependencies have their own
  // check, so "../x" is reported as a bad dependency and not as a bad archive name. The duplicate
  // case leaves out "dependencies" and still has to be refused for the repeated name.
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {"{", "not JSON"},
      {"[]", "no \"assetBundles\""},
      {R"({"assetBundles":{}})", "expected an array"},
      {R"({"assetBundles":[{"name":"Bad Name","dependencies":[]}]})", "invalid archive name"},
      {R"({"assetBundles":[{"dependencies":[]}]})", "invalid archive name"},
      {R"({"assetBundles":[{"name":"ui"},{"name":"ui"}]})", "listed twice"},
      {R"({"assetBundles":[{"name":"ui","dependencies":["../x"]}]})", "invalid dependency"},
      {R"({"assetBundles":[{"name":"ui","dependencies":[3]}]})", "expected a string"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the reason logged by an earlier one from satisfying this
    // check.
    LogCapture log;
    EXPECT_FALSE(ParsePlatformManifest(c.json, "Android")) << c.json;
    EXPECT_TRUE(log.Contains(c.reason)) << c.json;
  }
}

TEST(ManifestTotalInfo, RoundTripsAndIgnoresOtherMembers) {
  ManifestTotalInfo info;
  info.infoList = {{"ui", {"btn_close", "PopupPause"}}};
  std::string text = WriteManifestTotalInfo(info);
  EXPECT_EQ(text, R"({"infoList":[{"assetBundleName":"ui","assets":["btn_close","PopupPause"]}]})");
  // "version" and "x" are members the parser does not know; they are skipped at both levels, so a
  // document with extra members still loads.
  auto back = ParseManifestTotalInfo(R"({"version":3,"infoList":[{"assetBundleName":"ui","x":1,"assets":["a"]}]})", "t");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->infoList.size(), 1u);
  EXPECT_EQ(back->infoList[0].assets, std::vector<std::string>{"a"});
  // An empty infoList is a valid document, whereas "{}" in the loop below, with no infoList at
  // all, is refused.
  EXPECT_TRUE(ParseManifestTotalInfo(R"({"infoList":[]})", "t")->infoList.empty());
  for (const char* bad : {"", "{}", R"({"infoList":"x"})", R"({"infoList":[{"assets":[1]}]})"}) {
    LogCapture log;
    EXPECT_FALSE(ParseManifestTotalInfo(bad, "index.json")) << bad;
    EXPECT_TRUE(log.Contains("index.json")) << bad;
  }
}

}  // namespace
}  // namespace Engine
