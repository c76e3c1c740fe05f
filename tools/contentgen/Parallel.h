// Runs a job per index on a few threads, and the terminal progress bar (drawn only when stdout
// is a terminal). Jobs must not depend on the order they run in; the generator's output is the
// same for any --jobs.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace Contentgen {

// Calls job(i) for i in [0, count) on up to `jobs` threads; answers false when any job did.
bool ParallelFor(int count, int jobs, const std::function<bool(int)>& job);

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
