// Content chain figures, compared as ratios within one run:
// - BM_ResourceIndex500:   read and parse "_manifestTotalInfo.json" of 500 archives of 44 assets
//                          each (the shape of a stage archive) into the resource index.
// - BM_JsonIndex500:       read 500 text manifests and build the JSON-family index.
// - BM_TextAssetSync:      GetAssetFromAssetBundle<TextAsset> on a closed archive (open, read
//                          the entry, mark it used) and UnloadAsset (close again).
// - BM_TextAssetOpen:      the same asset with its archive already open (cached).
// - BM_PlainFileRead:      reading the same bytes from a plain file: the baseline of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include <fmt/format.h>

#include "content/AssetBundleUtility.h"
#include "content/ResourceManager.h"
#include "frame/WLDebug.h"
#include "platform/archive/EntryNames.h"
#include "platform/archive/FileIO.h"
#include "platform/archive/ManifestTotalInfo.h"
#include "platform/archive/PlatformManifest.h"
#include "platform/archive/TextManifest.h"
#include "platform/archive/ZipWriter.h"
#include "platform/core/Log.h"

namespace {

using namespace WenloSoft;

// 500 archives of 44 assets make 22,000 names for each index to take in.
constexpr int kArchives = 500;
constexpr int kAssetsPerArchive = 44;

// Writes a whole packaged-data tree in the constructor and deletes it in the destructor. The 500
// stage archives exist only as manifest entries, which is enough for the index benchmarks; the one
// asset archive with content is "tables".
struct Pack {
  std::string root;
  std::string tableText;
  Pack() {
    root = (std::filesystem::temp_directory_path() / ("tuffle-content-bench-" + std::to_string(::getpid()))).string();
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(root);
    std::string res = root + "/AssetBundles/Android";
    std::string json = root + "/JsonData/Android";
    std::filesystem::create_directories(res);
    std::filesystem::create_directories(json);
    Engine::ManifestTotalInfo info;
    Engine::PlatformManifest manifest;
    for (int a = 0; a < kArchives; ++a) {
      std::string name = fmt::format("hidestage_{}", a);
      Engine::ManifestInfo entry{name, {}};
      Engine::TextManifest text;
      for (int i = 0; i < kAssetsPerArchive; ++i) {
        // The resource index holds bare names, while the text manifest holds full entry paths with
        // the extension. For archive 7 and asset 3 the name is "H_007_e_3" here and the path below
        // ends in "H_007_e_3.json".
        entry.assets.push_back(fmt::format("H_{:03}_e_{}", a, i));
        text.assets.push_back(Engine::ArchiveEntryPath("JsonData", name, fmt::format("H_{:03}_e_{}.json", a, i)));
      }
      text.dependencies = {};
      info.infoList.push_back(entry);
      manifest.assetBundles.push_back({name, {}});
      Engine::WriteFileAtomically(json + "/" + name + ".manifest", Engine::WriteTextManifest(text));
    }
    // Written after the loop, since this single file gathers all 500 archives, whereas the JSON
    // family has one manifest file per archive.
    Engine::WriteFileAtomically(res + "/_manifestTotalInfo.json", Engine::WriteManifestTotalInfo(info));
    Engine::WritePlatformManifestArchive(manifest, json + "/Android");

    // A table archive for the text loads: a 200 kB table, as the string table is.
    std::string table = "{\"liststringtableRow\":[";
    // Adds rows until the text reaches 200,000 bytes, so it ends slightly above that. Doubled
    // braces are fmt's escape for literal ones. Every row ends in a comma, and the empty object
    // appended afterwards keeps the array valid JSON.
    for (int i = 0; table.size() < 200000; ++i) table += fmt::format("{{\"id\":{},\"kor\":\"텍스트 {}\",\"eng\":\"text {}\"}},", i, i, i);
    table += "{}]}";
    // Kept so that BM_TextAssetSync can compare the length it loaded.
    tableText = table;
    Engine::ZipWriter zip;
    // Deflated, so loading the asset includes inflating it, which the plain file read does not.
    zip.Add(Engine::ArchiveEntryPath("Resource", "tables", "stringtable.json"), table, Engine::ZipMethod::Deflated);
    zip.Write(res + "/tables");
    Engine::PlatformManifest resManifest;
    resManifest.assetBundles.push_back({"tables", {}});
    Engine::WritePlatformManifestArchive(resManifest, res + "/Android");
    Engine::ManifestTotalInfo resIndex;
    resIndex.infoList.push_back({"tables", {"stringtable"}});
    // The suffix keeps this small index from overwriting the 500-archive index that
    // BM_ResourceIndex500 reads; TextLoader loads it explicitly.
    Engine::WriteFileAtomically(res + "/_manifestTotalInfo.json.tables", Engine::WriteManifestTotalInfo(resIndex));
    Engine::WriteFileAtomically(root + "/plain.json", table);
    // This and the two log switches below act on the whole process, so they hold for every
    // benchmark that runs after the pack is built.
    AssetBundleUtility::SetPackagedDataFolder(root);
    Engine::Log::SetEcho(false);
    WLDebug::EnableLog(false);
  }
  ~Pack() { std::filesystem::remove_all(root); }
};

// Built once on first use and removed at normal program exit, when the static is destroyed.
Pack& ThePack() {
  static Pack pack;
  return pack;
}

void BM_ResourceIndex500(benchmark::State& state) {
  Pack& pack = ThePack();
  AssetBundleLoaderResource loader;
  loader.InitAssetBunleLoader();
  std::string path = pack.root + "/AssetBundles/Android/_manifestTotalInfo.json";
  for (auto _ : state) {
    auto text = Engine::ReadTextFile(path, 64 << 20);
    // Reading and parsing both lie inside the timed loop, and the same loader takes in the same
    // index on every pass.
    loader.BuildIndexFromText(*text, path);
    benchmark::DoNotOptimize(loader.AssetNameCount());
  }
  state.counters["assets"] = static_cast<double>(loader.AssetNameCount());
}
BENCHMARK(BM_ResourceIndex500)->Unit(benchmark::kMillisecond);

void BM_JsonIndex500(benchmark::State& state) {
  ThePack();
  AssetBundleLoaderJsonData loader;
  bool read = false;
  // The flag is tested straight after the call, so the callback must have run by then; otherwise
  // the benchmark is skipped instead of timing an index without its table.
  loader.CheckVersionAssetBundle([&] { read = true; });
  if (!read) {
    state.SkipWithError("table not read");
    return;
  }
  for (auto _ : state) {
    loader.SetAssetBundleNameDictionary3();
    benchmark::DoNotOptimize(loader.AssetNameCount());
    // Keeps log history from piling up over the iterations. It sits inside the loop, so its cost
    // is part of the figure.
    Engine::Log::ClearHistory();
  }
  state.counters["assets"] = static_cast<double>(loader.AssetNameCount());
}
BENCHMARK(BM_JsonIndex500)->Unit(benchmark::kMillisecond);

// A loader ready to find "stringtable". The 500-archive index does not contain that name, so the
// constructor hands over the tables index last, after CheckVersionAssetBundle.
struct TextLoader {
  AssetBundleLoaderResource loader;
  TextLoader() {
    Pack& pack = ThePack();
    std::string res = pack.root + "/AssetBundles/Android";
    loader.CheckVersionAssetBundle({});
    auto text = Engine::ReadTextFile(res + "/_manifestTotalInfo.json.tables", 1 << 20);
    loader.BuildIndexFromText(*text, "tables index");
  }
};

void BM_TextAssetSync(benchmark::State& state) {
  TextLoader t;
  size_t bytes = 0;
  for (auto _ : state) {
    auto asset = t.loader.GetAssetFromAssetBundle<TextAsset>("stringtable", true, false);
    // The size is taken while the asset is still loaded. A failed load counts as 0 bytes and ends
    // in the error below.
    bytes = asset ? asset->text.size() : 0;
    // Without this unload the next iteration would find the archive open and measure the same as
    // BM_TextAssetOpen.
    t.loader.UnloadAsset("stringtable");
    benchmark::DoNotOptimize(bytes);
  }
  // Checks the last load against the text that was packed, so a failing lookup cannot pass as a
  // fast one.
  if (bytes != ThePack().tableText.size()) state.SkipWithError("wrong text");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_TextAssetSync)->Unit(benchmark::kMicrosecond);

void BM_TextAssetOpen(benchmark::State& state) {
  TextLoader t;
  // Loads the asset before timing starts and holds it until the end; nothing unloads it, so the
  // loop times only repeated requests.
  auto keep = t.loader.GetAssetFromAssetBundle<TextAsset>("stringtable", true, false);
  for (auto _ : state) {
    auto asset = t.loader.GetAssetFromAssetBundle<TextAsset>("stringtable", true, false);
    benchmark::DoNotOptimize(asset.get());
  }
}
BENCHMARK(BM_TextAssetOpen)->Unit(benchmark::kMicrosecond);

// Reads the same table text with no archive, inflating or name lookup.
void BM_PlainFileRead(benchmark::State& state) {
  Pack& pack = ThePack();
  size_t bytes = 0;
  for (auto _ : state) {
    auto text = Engine::ReadTextFile(pack.root + "/plain.json", 1 << 20);
    bytes = text ? text->size() : 0;
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
