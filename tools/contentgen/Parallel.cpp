#include "contentgen/Parallel.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace Contentgen {

bool ParallelFor(int count, int jobs, const std::function<bool(int)>& job) {
  std::atomic<int> next{0};
  std::atomic<bool> ok{true};
  auto worker = [&]() {
    for (int i = next++; i < count; i = next++)
      if (!job(i)) ok = false;
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < std::min(jobs, count); ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
  return ok;
}

void Progress::Begin(const std::string& step, int total) {
  std::lock_guard<std::mutex> lock(_mutex);
  _step = step;
  _total = total;
  _done = 0;
  Draw();
}

void Progress::Tick() {
  ++_done;
  std::lock_guard<std::mutex> lock(_mutex);
  Draw();
}

void Progress::End() {
  if (!_enabled) return;
  std::lock_guard<std::mutex> lock(_mutex);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

void Progress::Draw() {
  if (!_enabled) return;
  constexpr int kWidth = 32;
  int done = std::min(_done.load(), _total);
  int fill = _total > 0 ? done * kWidth / _total : kWidth;
  std::string bar(static_cast<size_t>(fill), '#');
  bar.resize(kWidth, ' ');
  std::printf("\r[%s] %3d/%-3d %-24s", bar.c_str(), done, _total, _step.c_str());
  std::fflush(stdout);
}

}  // namespace Contentgen
