/*
 * Spreads the indexes of a job over threads and draws the progress bar. ParallelFor hands its call
 * to the current pool when there is one; Run then lists a Batch from its own stack and takes items
 * through RunOne until all are taken and finished. Workers loop over the same RunOne and sleep on
 * _changed, which is signalled for new batches, finished batches and shutdown. Batch counters need
 * no atomics because they are touched under _lock, which is released while a job runs.
 */
#include "contentgen/Parallel.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace Contentgen {

namespace {
std::atomic<WorkPool*> currentPool{nullptr};
}  // namespace

struct WorkPool::Batch {
  const std::function<bool(int)>* job;
  int count;
  int next = 0;     // the next item to take
  int running = 0;  // items taken and not yet finished
  bool ok = true;
};

WorkPool::WorkPool(int threads) {
  // The thread that calls Run works too: 4 threads means three workers, and 1 means none.
  for (int t = 1; t < threads; ++t) _workers.emplace_back([this] { Work(); });
  _outer = currentPool.exchange(this);
}

WorkPool::~WorkPool() {
  currentPool.store(_outer);
  {
    // Setting the flag under the lock keeps a worker from missing the wake-up between its test of
    // _stop and its wait.
    std::lock_guard<std::mutex> hold(_lock);
    _stop = true;
  }
  _changed.notify_all();
  for (auto& t : _workers) t.join();
}

bool WorkPool::RunOne(std::unique_lock<std::mutex>& hold, Batch* only) {
  Batch* batch = nullptr;
  if (only) {
    if (only->next < only->count) batch = only;
  } else {
    // The newest call first: nested work finishes before new outer work starts.
    for (auto it = _batches.rbegin(); it != _batches.rend(); ++it) {
      if ((*it)->next < (*it)->count) {
        batch = *it;
        break;
      }
    }
  }
  if (!batch) return false;
  int i = batch->next++;
  ++batch->running;
  // Once its last item is taken, the batch must leave the list, since its memory ends when Run
  // returns.
  if (batch->next == batch->count) std::erase(_batches, batch);
  hold.unlock();
  bool ok = (*batch->job)(i);
  hold.lock();
  if (!ok) batch->ok = false;
  // The lock is still held, so the owner cannot return and destroy the batch before this last use
  // of it.
  if (--batch->running == 0 && batch->next == batch->count) _changed.notify_all();
  return true;
}

bool WorkPool::Run(int count, const std::function<bool(int)>& job) {
  if (count <= 0) return true;
  Batch batch{&job, count};
  std::unique_lock<std::mutex> hold(_lock);
  _batches.push_back(&batch);
  _changed.notify_all();
  for (;;) {
    if (RunOne(hold, &batch)) continue;
    if (batch.running == 0) break;
    // Every item is taken and some still run elsewhere: help with other calls meanwhile.
    if (!RunOne(hold, nullptr)) _changed.wait(hold);
  }
  return batch.ok;
}

void WorkPool::Work() {
  std::unique_lock<std::mutex> hold(_lock);
  while (!_stop) {
    if (!RunOne(hold, nullptr)) _changed.wait(hold);
  }
}

// Without a pool the caller is one of the threads, so 8 jobs for 3 items start two more. A failed
// item does not stop the rest.
bool ParallelFor(int count, int jobs, const std::function<bool(int)>& job) {
  if (WorkPool* pool = currentPool.load()) return pool->Run(count, job);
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
  // Whole-number division rounds down: 5 of 12 gives 160 / 12 = 13 marks. A total of zero shows a
  // full bar.
  int fill = _total > 0 ? done * kWidth / _total : kWidth;
  std::string bar(static_cast<size_t>(fill), '#');
  bar.resize(kWidth, ' ');
  std::printf("\r[%s] %3d/%-3d %-24s", bar.c_str(), done, _total, _step.c_str());
  std::fflush(stdout);
}

}  // namespace Contentgen
