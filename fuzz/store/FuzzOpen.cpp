// Opens the SQLite settings store on a database file holding the fuzz input and reads every key
// with every type. Whatever the file holds, opening never fails or crashes: a damaged file is
// moved aside (and a fresh one started) or its bad rows are kept aside. When a commit reaches
// the file, the committed value must survive closing and opening again, next to what was there.
//
// Each run works in its own empty folder below the temporary folder. Seeds: databases written by
// fuzz_store_Seed (a store with values of each type, and one with many keys).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = fs::temp_directory_path() / ("tuffle-fuzz-store-" + std::to_string(::getpid()));
  return folder;
}

size_t ReadEverything(const Engine::SettingsStore& store) {
  size_t sum = 0;
  for (const auto& key : store.Keys()) {
    if (!store.HasKey(key) || !store.TypeOf(key)) __builtin_trap();  // a listed key is there
    sum += size_t(store.GetInt(key, 7)) + size_t(store.GetFloat(key, 0.5f) > 0) + store.GetString(key, "x").size();
  }
  return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    Engine::Log::SetEcho(false);
    return true;
  }();
  (void)once;
  Engine::Log::ClearHistory();

  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder());
  const std::string path = (Folder() / "settings.db").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  size_t sum = 0;
  bool persistent = false;
  {
    auto store = Engine::SqliteSettingsStore::Open(path);
    if (!store) __builtin_trap();
    sum += ReadEverything(*store);
    store->SetInt("fuzz_probe", 42);
    store->SetString("fuzz_text", "안녕 ' \" ; DROP TABLE settings; --");
    bool committed = store->Commit();
    persistent = store->IsPersistent();
    if (committed != persistent) __builtin_trap();  // a commit reaches the file exactly when persistent
  }
  if (persistent) {
    auto reopened = Engine::SqliteSettingsStore::Open(path);
    if (!reopened || !reopened->IsPersistent()) __builtin_trap();
    if (reopened->GetInt("fuzz_probe") != 42) __builtin_trap();
    if (reopened->GetString("fuzz_text") != "안녕 ' \" ; DROP TABLE settings; --") __builtin_trap();
    sum += ReadEverything(*reopened);
  }
  fs::remove_all(Folder(), ec);
  // Keeps the reads from being optimised away.
  __asm__ volatile("" : : "r"(sum) : "memory");
  return 0;
}
