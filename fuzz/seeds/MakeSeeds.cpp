// Writes the seed corpora of the fuzz targets from a packaged-data folder (the tiny pack):
//   fuzz_seeds PACK_DIR OUT_DIR
// OUT_DIR/<target>/ gets real inputs for each target, so a run starts from what the game reads:
//   fuzz_archive_ZipReader          every archive file of both families
//   fuzz_archive_Ktx2Reader         every KTX2 texture inside them
//   fuzz_archive_TextManifest       every archive's text manifest
//   fuzz_archive_PlatformManifest   both platform manifest documents and the asset index
//   fuzz_content_TextManifestIndex  "<archive>\n" followed by that archive's text manifest
//   fuzz_content_ManifestTotalInfoIndex  the resource asset index "_manifestTotalInfo.json"
//   fuzz_data_Tables                the eight table texts joined by NUL bytes, in load order
//   fuzz_json_Fill                  every JSON entry (tables, prefabs, objects, sheets, maps)
// (fuzz_store_Open's seed databases come from fuzz_store_Seed.) Each seed is named after where
// it came from. Answers 1, naming what is missing, when the folder is not a packaged-data folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/EntryNames.h"
#include "platform/archive/ManifestTotalInfo.h"
#include "platform/archive/PlatformManifest.h"
#include "platform/archive/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A file name from an entry or file path: its parts joined by '_'.
std::string SeedName(std::string_view family, std::string_view path) {
  std::string name = std::string(family) + "_" + std::string(path);
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

class Seeds {
 public:
  explicit Seeds(fs::path out) : _out(std::move(out)) {}
  void Add(const std::string& target, const std::string& name, std::string_view bytes) {
    const fs::path dir = _out / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    ++_counts[target];
  }
  const std::map<std::string, int>& counts() const { return _counts; }

 private:
  fs::path _out;
  std::map<std::string, int> _counts;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds PACK_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path pack = argv[1];
  Seeds seeds(argv[2]);
  const char* tableOrder[] = {"common", "episode",  "imgsetH",     "stageH",
                              "music",  "subtitle", "stringtable", "share"};
  std::map<std::string, std::string> tables;

  for (const char* family : {"JsonData", "AssetBundles"}) {
    const fs::path folder = pack / family / Engine::kPlatformName;
    if (!fs::is_directory(folder)) {
      std::fprintf(stderr, "fuzz_seeds: %s is not a folder (build the pack first)\n",
                   folder.string().c_str());
      return 1;
    }
    for (const auto& file : fs::directory_iterator(folder)) {
      const std::string name = file.path().filename().string();
      const std::string bytes = ReadFile(file.path());
      if (EndsWith(name, ".manifest")) {
        seeds.Add("fuzz_archive_TextManifest", SeedName(family, name), bytes);
        const std::string archive = name.substr(0, name.size() - 9);
        seeds.Add("fuzz_content_TextManifestIndex", SeedName(family, name), archive + "\n" + bytes);
        continue;
      }
      if (name == Engine::kManifestTotalInfoFile) {
        seeds.Add("fuzz_archive_PlatformManifest", SeedName(family, name), bytes);
        seeds.Add("fuzz_content_ManifestTotalInfoIndex", SeedName(family, name), bytes);
        seeds.Add("fuzz_json_Fill", SeedName(family, name), bytes);
        continue;
      }
      // Every other file of the folder is an archive.
      seeds.Add("fuzz_archive_ZipReader", SeedName(family, name), bytes);
      auto zip = Engine::ZipArchive::OpenFile(file.path().string());
      if (!zip) continue;
      for (const auto& entry : zip->Entries()) {
        auto data = zip->Read(entry.name);
        if (!data) continue;
        const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
        const std::string seedName =
            SeedName(family, name + "_" + std::string(Engine::FileNameOf(entry.name)));
        if (EndsWith(entry.name, ".ktx2")) {
          seeds.Add("fuzz_archive_Ktx2Reader", seedName, text);
        } else if (entry.name == Engine::kPlatformManifestEntry) {
          seeds.Add("fuzz_archive_PlatformManifest", seedName, text);
          seeds.Add("fuzz_json_Fill", seedName, text);
        } else if (EndsWith(entry.name, ".json") || EndsWith(entry.name, ".prefab") ||
                   EndsWith(entry.name, ".asset")) {
          seeds.Add("fuzz_json_Fill", seedName, text);
          if (std::string_view(family) == "JsonData")
            tables[Engine::AssetNameOf(entry.name)] = std::string(text);
        }
      }
    }
  }

  std::string joined;
  for (size_t i = 0; i < std::size(tableOrder); ++i) {
    auto it = tables.find(tableOrder[i]);
    if (it == tables.end()) {
      std::fprintf(stderr, "fuzz_seeds: the pack has no table \"%s\"\n", tableOrder[i]);
      return 1;
    }
    if (i > 0) joined.push_back('\0');
    joined += it->second;
  }
  seeds.Add("fuzz_data_Tables", "tiny_tables", joined);

  for (const auto& [target, count] : seeds.counts())
    std::printf("fuzz_seeds: %-38s %d seeds\n", target.c_str(), count);
  return 0;
}
