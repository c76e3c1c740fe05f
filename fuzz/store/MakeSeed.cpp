// Writes the seed databases of fuzz_store_Open into a folder:
//   fuzz_store_Seed DIR   ->  DIR/values.db (a value of each type), DIR/many.db (200 keys)
// Each is a settings database as the store itself writes it, with its write-ahead log folded
// back into the file, so that the fuzzer starts from files the store accepts.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/store/SqliteSettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_store_Seed DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  {
    auto store = Engine::SqliteSettingsStore::Open((dir / "values.db").string());
    store->SetInt("highestLevel", 12);
    store->SetFloat("bgmVolume", 0.75f);
    store->SetString("listClearStage", "[1,2,3]");
    store->SetString("nickname", "플레이어");
    if (!store->Commit()) return 1;
  }
  {
    auto store = Engine::SqliteSettingsStore::Open((dir / "many.db").string());
    for (int i = 0; i < 200; ++i) {
      std::string key = "key_" + std::to_string(i);
      if (i % 3 == 0) store->SetInt(key, i);
      else if (i % 3 == 1) store->SetFloat(key, float(i) / 7);
      else store->SetString(key, std::string(size_t(i % 40), 'v'));
    }
    if (!store->Commit()) return 1;
  }
  // Closing the last connection checkpoints the WAL into the main file and removes it.
  for (const char* name : {"values.db-wal", "values.db-shm", "many.db-wal", "many.db-shm"})
    std::filesystem::remove(dir / name);
  return 0;
}
