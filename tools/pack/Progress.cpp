/*
 * Redraws one terminal line in place: steps are counted atomically, then printed under a lock so
 * concurrent draws don't interleave.
 */
#include "pack/Progress.h"

#include <cstdio>

namespace Pack {

void Progress::Step(const std::string& label) {
  size_t done = ++_done;
  if (!_enabled) return;
  constexpr size_t kWidth = 30;
  // Step 12 of 40 fills 12 * 30 / 40 = 9 cells; a zero total shows a full bar.
  size_t filled = _total == 0 ? kWidth : done * kWidth / _total;
  std::string bar(filled, '#');
  bar.append(kWidth - (filled > kWidth ? kWidth : filled), '.');
  std::lock_guard guard(_lock);
  std::printf("\r[%s] %zu/%zu %-40.40s", bar.c_str(), done, _total, label.c_str());
  std::fflush(stdout);
}

void Progress::Finish() {
  if (!_enabled) return;
  std::lock_guard guard(_lock);
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace Pack
