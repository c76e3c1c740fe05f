/*
 * Runs queued jobs one at a time, in the order given, on a single worker thread that the first job
 * starts. The mutex guards the job list and the stopping and busy flags. Destruction drains the
 * queue before joining.
 */
#include "platform/device/BackgroundQueue.h"

#include <exception>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine {

BackgroundQueue::BackgroundQueue(std::string name) : _name(std::move(name)) {}

BackgroundQueue::~BackgroundQueue() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void BackgroundQueue::Run(std::function<void()> job) {
  if (!job) return;
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    if (!_thread.joinable()) _thread = std::thread([this] { Loop(); });
  }
  _wake.notify_one();
}

void BackgroundQueue::WaitIdle() {
  std::unique_lock lock(_mutex);
  // The busy flag covers the job already taken off the list, so an empty list alone is not idle. A
  // job calling this would wait for itself forever.
  _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void BackgroundQueue::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
    if (_jobs.empty()) return;  // stopping, and everything queued has run
    std::function<void()> job = std::move(_jobs.front());
    _jobs.pop_front();
    _busy = true;
    // Unlocked while the job runs, so other threads, or the job itself, can queue more work
    // meanwhile.
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      // A job must not take the thread down with it; the failure is reported and the queue goes on.
      Log::Error(fmt::format("{}: a background job failed: {}", _name, e.what()));
    } catch (...) {
      Log::Error(fmt::format("{}: a background job failed", _name));
    }
    lock.lock();
    _busy = false;
    if (_jobs.empty()) _idle.notify_all();
  }
}

}  // namespace Engine
