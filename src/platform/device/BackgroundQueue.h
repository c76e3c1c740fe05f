// BackgroundQueue: one worker thread that runs jobs in the order they were queued. Device and
// service backends (network probe, gallery, share sheet, the local game service) do their slow
// work here and post their completions through Engine::MainThread.
//
// The thread starts with the first job. Destroying the queue runs the jobs already queued and
// then joins the thread, so no job outlives the object that queued it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

class BackgroundQueue {
 public:
  explicit BackgroundQueue(std::string name);
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  void Run(std::function<void()> job);
  // Blocks until every job queued before the call has finished (tests and shutdown).
  void WaitIdle();

 private:
  void Loop();

  std::string _name;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::deque<std::function<void()>> _jobs;
  bool _busy = false;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace Engine
