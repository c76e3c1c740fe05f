#include "platform/core/MainThread.h"

#include <mutex>
#include <vector>

namespace Engine::MainThread {
namespace {
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<std::function<void()>>& Pending() {
  static std::vector<std::function<void()>> pending;
  return pending;
}
}  // namespace

void Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(Mutex());
  Pending().push_back(std::move(action));
}

int Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Mutex());
    batch.swap(Pending());
  }
  for (auto& action : batch) action();
  return static_cast<int>(batch.size());
}

void Clear() {
  std::lock_guard lock(Mutex());
  Pending().clear();
}

}  // namespace Engine::MainThread
