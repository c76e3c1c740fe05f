/*
 * Keeps one mutex-guarded queue that Post appends to and Drain empties in a single swap before
 * running the actions.
 */
#include "platform/core/MainThread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"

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
  // An empty function would throw std::bad_function_call when drained.
  if (!action) return;
  std::lock_guard lock(Mutex());
  Pending().push_back(std::move(action));
}

int Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Mutex());
    // Actions then run unlocked: one that calls Post would otherwise deadlock on this
    // non-recursive mutex, and its new action lands in the emptied queue.
    batch.swap(Pending());
  }
  for (auto& action : batch) {
    // One failing completion must not drop the others or stop the frame.
    try {
      action();
    } catch (const std::exception& e) {
      Log::Write(LogLevel::Exception, std::string("Main-thread action: ") + e.what());
    } catch (...) {
      Log::Write(LogLevel::Exception, "Main-thread action: unknown exception");
    }
  }
  // Actions that threw are counted too.
  return static_cast<int>(batch.size());
}

void Clear() {
  std::lock_guard lock(Mutex());
  Pending().clear();
}

}  // namespace Engine::MainThread
