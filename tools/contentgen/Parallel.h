// Runs a job per index on a few threads, and the terminal progress bar (drawn only when stdout
// is a terminal). Jobs must not depend on the order they run in; the generator's output is the
// same for any --jobs.
//
// While a WorkPool is alive every ParallelFor, from any thread and nested to any depth, feeds
// that one pool, so independent steps run side by side on a fixed number of threads: a caller
// runs the items of its own call and, while others still run them, helps with any other call's
// items instead of sleeping. Without a pool ParallelFor starts threads of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Contentgen {

// Calls job(i) for i in [0, count) on up to `jobs` threads (the pool's threads when a pool is
// alive); answers false when any job did.
bool ParallelFor(int count, int jobs, const std::function<bool(int)>& job);

class WorkPool {
 public:
  // `threads` counts the callers too: the pool starts threads - 1 workers.
  explicit WorkPool(int threads);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  bool Run(int count, const std::function<bool(int)>& job);

 private:
  struct Batch;
  // Runs one untaken item of `only` (or of the newest batch with one when only is null);
  // answers false when there was none. Called with the lock held; returns with it held.
  bool RunOne(std::unique_lock<std::mutex>& hold, Batch* only);
  void Work();

  std::mutex _lock;
  std::condition_variable _changed;
  std::vector<Batch*> _batches;  // calls with items not yet taken, oldest first
  bool _stop = false;
  std::vector<std::thread> _workers;
  WorkPool* _outer = nullptr;  // the pool this one replaced as the current one
};

class Progress {
 public:
  explicit Progress(bool enabled) : _enabled(enabled) {}
  void Begin(const std::string& step, int total);
  void Tick();
  void End();

 private:
  void Draw();
  bool _enabled;
  std::mutex _mutex;
  std::string _step;
  int _total = 0;
  std::atomic<int> _done{0};
};

}  // namespace Contentgen
