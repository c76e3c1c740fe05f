// WaitCache: shared wait objects, one per duration (keys compared by exact float equality), one
// end-of-frame wait and one fixed-step wait, so routines do not make a wait object per wait.
//
//   co_await WaitCache::WaitForSeconds(0.1f);
//
// Main thread only. The answers stay valid for the whole run.
#pragma once

#include "platform/core/Routine.h"

namespace WenloSoft {

class WaitCache {
 public:
  static const Engine::WaitSeconds& WaitForSeconds(float seconds);
  static const Engine::WaitEndOfFrame& WaitForEndOfFrame();
  static const Engine::WaitFixedStep& WaitForFixedUpdate();
  // Durations cached so far.
  static size_t Count();
};

}  // namespace WenloSoft
