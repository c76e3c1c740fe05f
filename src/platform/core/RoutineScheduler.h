// Runs the routines of one Application, frame by frame (see Routine.h for the timing contract).
// Each routine has a host: any address that identifies its owner (a GameObject; the persistent
// host of the game). StopAllOn(host) ends every routine of a host; GameObject calls it when it is
// destroyed. Safe against edits while it runs: routines may start, stop (themselves included)
// and destroy hosts while being resumed; a stopped routine is never resumed again and its frame
// is destroyed as soon as it is not running.
// Budget: resuming nothing allocates nothing (an idle frame does not allocate).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"

namespace Engine {

class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts `routine` on `host` and runs it up to its first wait. Answers a handle, or none when
  // the routine is empty or ended within this call (onComplete has been called then).
  RoutineHandle Start(Routine routine, const void* host, std::function<void()> onComplete = {});
  // Ends the routine; answers false when it is not running (already ended or unknown).
  bool Stop(RoutineHandle handle);
  // Ends every routine of the host.
  void StopAllOn(const void* host);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  // Routines not yet ended.
  size_t Count() const;
  size_t CountOn(const void* host) const;

  // Frame phases, called by Application.
  void ResumeDue();         // frames, seconds, conditions, polled operations
  void ResumeEndOfFrame();  // WaitEndOfFrame
  void ResumeFixedStep();   // WaitFixedStep

 private:
  friend void detail::SetWait(detail::RoutineRecord*, detail::WaitKind, double, std::function<bool()>);
  void Resume(detail::RoutineRecord& record);
  void Finish(detail::RoutineRecord& record, bool completed);
  void Compact();
  template <class Pred>
  void ResumeWhere(Pred due);

  const Time& _time;
  std::vector<std::unique_ptr<detail::RoutineRecord>> _records;
  std::unordered_map<uint64_t, detail::RoutineRecord*> _byId;
  std::unordered_map<const void*, int> _hostCounts;
  uint64_t _nextId = 1;
  int _walkDepth = 0;
  bool _needsCompact = false;
  bool _inEndOfFrame = false;
  bool _inFixedStep = false;
};

}  // namespace Engine
