#include "platform/store/SettingsStore.h"

#include "platform/store/MemorySettingsStore.h"

namespace Engine {
namespace {
std::unique_ptr<SettingsStore>& Installed() {
  static std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
  return store;
}
}  // namespace

SettingsStore& Settings() { return *Installed(); }

std::unique_ptr<SettingsStore> InstallSettings(std::unique_ptr<SettingsStore> store) {
  // Installing nothing puts a fresh in-memory store in place, so Settings() always answers one.
  if (!store) store = std::make_unique<MemorySettingsStore>();
  std::unique_ptr<SettingsStore> previous = std::move(Installed());
  Installed() = std::move(store);
  return previous;
}

}  // namespace Engine
