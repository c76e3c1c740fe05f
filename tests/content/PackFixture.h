// Builds small packaged-data folders for the content tests: archives of both families written
// with the archive module's ZipWriter, their text manifests, the platform manifest archives and
// the resource asset index, in a fresh temporary folder per test. Also a fresh application
// (manual clock) with a ResourceManager pointed at that folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/AssetBundleUtility.h"
#include "content/ResourceManager.h"
#include "platform/archive/EntryNames.h"
#include "platform/archive/FileIO.h"
#include "platform/archive/Ktx2.h"
#include "platform/archive/ManifestTotalInfo.h"
#include "platform/archive/PlatformManifest.h"
#include "platform/archive/TextManifest.h"
#include "platform/archive/ZipWriter.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft::Testing {

// Describes one archive for WriteFamily. The name becomes the archive's file name and its key in
// the platform manifest and the index. The dependencies go into both manifests as given, with no
// check that such archives exist. The names in extraIndexNames reach only the index: they get no
// archive entry, so a test can list sprites that have no file of their own.
struct ArchiveSpec {
  std::string name;
  std::vector<std::string> dependencies;
  std::map<std::string, std::vector<uint8_t>> files;  // file name in the archive's folder -> bytes
  std::vector<std::string> extraIndexNames;           // sprite names for the resource index
};

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A w x h KTX2 picture whose pixel (x, y) is (x, y, 7, 255).
inline std::vector<uint8_t> Ktx2Picture(uint32_t w, uint32_t h) {
  // The cast comes first so that the whole product is formed in size_t and not in 32 bits.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Only the low byte of each coordinate is kept, so the pattern repeats every 256 pixels: x =
      // 256 is written as 0 again.
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
      p[3] = 255;
    }
  Engine::Ktx2Encoder encoder;
  Engine::Ktx2EncodeOptions options;
  options.zstdLevel = 3;
  auto file = encoder.Encode(w, h, rgba, options);
  // A failed encode comes back as an empty vector and reports no test failure here.
  return file ? std::vector<uint8_t>(file->begin(), file->end()) : std::vector<uint8_t>{};
}

// A 16-bit mono WAV of n samples at 8 kHz.
inline std::vector<uint8_t> WavSound(uint32_t n) {
  std::vector<uint8_t> out;
  // Numbers go out low byte first, as WAV needs: u32(8000) is 0x1F40 and becomes 40 1F 00 00.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i])); };
  // The RIFF size counts everything after its own field: 4 bytes for WAVE, 24 for the fmt chunk
  // and 8 for the data header make 36, plus two bytes a sample. With n = 100 that is 236, in a
  // file of 244 bytes.
  tag("RIFF"); u32(36 + n * 2); tag("WAVE");
  // A 16-byte format body: PCM, one channel, 8000 samples a second, 16000 bytes a second (8000 *
  // 2), 2 bytes a frame, 16 bits a sample.
  tag("fmt "); u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
  tag("data"); u32(n * 2);
  // A sawtooth from 0 to 15000 that repeats every 16 samples, which stays inside the signed 16-bit
  // range.
  for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>((i % 16) * 1000));
  return out;
}

class PackBuilder {
 public:
  explicit PackBuilder(std::string root) : _root(std::move(root)) {}
  std::string JsonFolder() const { return _root + "/JsonData/Android"; }
  std::string ResourceFolder() const { return _root + "/AssetBundles/Android"; }

  // Writes one family: every archive, its text manifest and the platform manifest archive; the
  // resource family also gets its asset index.
  void WriteFamily(bool json, const std::vector<ArchiveSpec>& archives) {
    std::string folder = json ? JsonFolder() : ResourceFolder();
    std::filesystem::create_directories(folder);
    std::string_view family = json ? Engine::kJsonDataFamily : Engine::kResourceFamily;
    // Both lists are gathered over all the specs and written after the loop. A second call for the
    // same family therefore replaces them with its own specs only, while the archive files of the
    // first call stay in the folder.
    Engine::PlatformManifest manifest;
    Engine::ManifestTotalInfo index;
    for (const ArchiveSpec& spec : archives) {
      Engine::ZipWriter zip;
      Engine::TextManifest text;
      Engine::ManifestInfo info{spec.name, {}};
      for (const auto& [file, bytes] : spec.files) {
        // The same entry path goes into the zip and the text manifest, so the two agree. Because
        // files is a sorted map, the order does not depend on how the test lists them.
        std::string entry = Engine::ArchiveEntryPath(family, spec.name, file);
        zip.Add(entry, bytes, Engine::MethodForEntry(entry));
        text.assets.push_back(entry);
        std::string asset = Engine::AssetNameOf(file);
        // Files that yield the same asset name are listed in the index once, at the place of the
        // first one.
        if (std::find(info.assets.begin(), info.assets.end(), asset) == info.assets.end()) info.assets.push_back(asset);
      }
      for (const auto& extra : spec.extraIndexNames) info.assets.push_back(extra);
      text.dependencies = spec.dependencies;
      // EXPECT records a failed write and goes on, so the remaining files are still written and
      // one run shows every failure.
      EXPECT_TRUE(zip.Write(folder + "/" + spec.name));
      EXPECT_TRUE(Engine::WriteFileAtomically(folder + "/" + spec.name + ".manifest", Engine::WriteTextManifest(text)));
      manifest.assetBundles.push_back({spec.name, spec.dependencies});
      index.infoList.push_back(info);
    }
    // The manifest archive lies in the same folder as the content archives, so no spec may be
    // named "Android".
    EXPECT_TRUE(Engine::WritePlatformManifestArchive(manifest, folder + "/Android"));
    if (!json) {
      EXPECT_TRUE(Engine::WriteFileAtomically(folder + "/_manifestTotalInfo.json", Engine::WriteManifestTotalInfo(index)));
    }
  }
  void WriteFile(const std::string& path, std::string_view text) {
    EXPECT_TRUE(Engine::WriteFileAtomically(path, text));
  }

 private:
  std::string _root;
};

// The application is a member, so it exists before SetUp and goes away after TearDown. The manager
// pointer is borrowed from the singleton and is not deleted here. A derived SetUp must call this
// one first, because pack and manager are null until then.
struct PackFixture : ::testing::Test {
  Engine::ScopedApp app;
  std::string root;
  std::unique_ptr<PackBuilder> pack;
  ResourceManager* manager = nullptr;

  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for the tests within one program.
    static int counter = 0;
    root = (std::filesystem::temp_directory_path() /
            ("tuffle-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
               .string();
    // Process ids are reused, so a folder left by an earlier run that was cut short could have the
    // same name.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    pack = std::make_unique<PackBuilder>(root);
    AssetBundleUtility::SetPackagedDataFolder(root);
    Engine::Scenes();
    manager = ResourceManager::Instance();
    manager->Initialize();
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
    // The folder setting outlives the fixture and would otherwise still name the folder just
    // removed.
    AssetBundleUtility::SetPackagedDataFolder("data");
  }
  AssetBundleLoaderJsonData& Json() { return *manager->assetBundleLoaderJsonData; }
  AssetBundleLoaderResource& Res() { return *manager->assetBundleLoaderResource; }
  void Frames(int n) { app->RunFrames(n); }

  // Reads the resource family's table and index (running frames until both are done).
  bool ReadResources() {
    bool checked = false, indexed = false;
    Res().CheckVersionAssetBundle([&] { checked = true; });
    // The check has to call back before it returns. If it does not, the fetch is not started and
    // the caller gets false.
    if (!checked) return false;
    Res().DownloadAssetBundle([&] { indexed = true; });
    for (int i = 0; i < 10 && !indexed; ++i) Frames(1);
    return indexed;
  }
  // Runs no frames, unlike ReadResources: both steps have to complete inside their calls, or the
  // result is false.
  bool ReadJson() {
    bool checked = false, indexed = false;
    Json().CheckVersionAssetBundle([&] { checked = true; });
    if (!checked) return false;
    Json().DownloadAssetBundle([&] { indexed = true; });
    return indexed;
  }
  // An archive the loader does not know is reported as UNLOAD, so this alone cannot tell a
  // misspelt name from an archive that is not loaded.
  E_AssetBundleDataState State(const std::string& archive) {
    AssetBundleData* data = Res().GetAssetBundleData(archive);
    return data ? data->assetBundleDataState : E_AssetBundleDataState::UNLOAD;
  }
  // False also for an unknown archive. A test that expects false proves more if it has seen true
  // for the same name before.
  bool Open(const std::string& archive) {
    AssetBundleData* data = Res().GetAssetBundleData(archive);
    return data && data->IsOpen();
  }
};

}  // namespace WenloSoft::Testing
