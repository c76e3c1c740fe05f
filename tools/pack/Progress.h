// A one-line progress bar for tuffle-pack build on a terminal: "[#####.....] 12/40 ui". It draws
// only when enabled (the caller enables it when stdout is a terminal). Thread-safe.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace Pack {

class Progress {
 public:
  Progress(bool enabled, size_t total) : _enabled(enabled), _total(total) {}
  // One more unit done; label names what is being worked on.
  void Step(const std::string& label);
  // Ends the line.
  void Finish();

 private:
  bool _enabled;
  size_t _total;
  std::atomic<size_t> _done{0};
  std::mutex _lock;
};

}  // namespace Pack
