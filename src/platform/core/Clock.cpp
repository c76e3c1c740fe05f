/*
 * Reports seconds since construction on the steady clock, so changes to the system time never move
 * it.
 */
#include "platform/core/Clock.h"

#include <thread>

namespace Engine {

RealClock::RealClock() : _start(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void RealClock::SleepUntil(double seconds) {
  double now = Now();
  if (seconds <= now) return;
  // The deadline is absolute, so delay before the sleep begins does not lengthen it.
  std::this_thread::sleep_until(_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(seconds)));
}

}  // namespace Engine
