#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Engine {

namespace detail {

// One started routine: its root frame, the frame currently suspended (the innermost
// sub-routine), and what it waits for.
struct RoutineRecord {
  RoutineScheduler* scheduler = nullptr;
  uint64_t id = 0;
  const void* host = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double target = 0;         // frame number, time, or fixed step number, by wait kind
  long long waitFrame = 0;   // frame in which the wait began
  std::function<bool()> predicate;
  std::function<void()> onComplete;
  bool running = false;
  bool stopped = false;
  bool failed = false;
  bool ended = false;
};

void SetLeaf(RoutineRecord* record, std::coroutine_handle<> leaf) {
  if (record) record->leaf = leaf;
}

bool RecordFailed(const RoutineRecord* record) { return record && record->failed; }

void ReportRoutineException(RoutineRecord* record) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("Routine ended by an exception: " + what);
  if (record) record->failed = true;
}

}  // namespace detail

using detail::RoutineRecord;
using detail::WaitKind;

namespace {
constexpr double kTimeTolerance = 1e-6;
}

void detail::SetWait(RoutineRecord* record, WaitKind kind, double value, std::function<bool()> predicate) {
  if (!record) return;
  const RoutineScheduler& s = *record->scheduler;
  const Time& t = s._time;
  record->wait = kind;
  record->waitFrame = t.frameCount();
  record->predicate = std::move(predicate);
  switch (kind) {
    case WaitKind::Frames:
      record->target = static_cast<double>(t.frameCount() + std::max<long long>(1, static_cast<long long>(value)));
      break;
    case WaitKind::Seconds:
      record->target = t.time() + value;
      break;
    case WaitKind::Realtime:
      record->target = t.unscaledTime() + value;
      break;
    case WaitKind::EndOfFrame:
      record->target = static_cast<double>(t.frameCount() + (s._inEndOfFrame ? 1 : 0));
      break;
    case WaitKind::FixedStep:
      record->target = static_cast<double>(t.fixedStepCount() + 1);
      break;
    default:
      record->target = 0;
      break;
  }
}

RoutineScheduler::RoutineScheduler(const Time& time) : _time(time) {}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* host, std::function<void()> onComplete) {
  if (!routine.Valid()) return {};
  auto owned = std::make_unique<RoutineRecord>();
  RoutineRecord* record = owned.get();
  record->scheduler = this;
  record->id = _nextId++;
  record->host = host;
  record->root = routine.Release();
  record->root.promise().record = record;
  record->leaf = record->root;
  record->onComplete = std::move(onComplete);
  _records.push_back(std::move(owned));
  _byId.emplace(record->id, record);
  ++_hostCounts[host];
  // Counted as a walk so that the record cannot be compacted away while this call reads it.
  ++_walkDepth;
  Resume(*record);
  --_walkDepth;
  RoutineHandle handle = record->ended ? RoutineHandle{} : RoutineHandle{record->id};
  Compact();
  return handle;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
  record.running = true;
  record.wait = WaitKind::None;
  record.leaf.resume();
  record.running = false;
  if (record.stopped) {
    Finish(record, false);
  } else if (record.failed) {
    Finish(record, false);
  } else if (record.root.done()) {
    Finish(record, true);
  }
}

void RoutineScheduler::Finish(RoutineRecord& record, bool completed) {
  if (record.ended) return;
  record.ended = true;
  record.stopped = true;
  _needsCompact = true;
  if (auto it = _hostCounts.find(record.host); it != _hostCounts.end() && --it->second <= 0) _hostCounts.erase(it);
  record.predicate = nullptr;
  // Destroying the root frame destroys the frames of its sub-routines with it (each is owned by
  // the awaiting frame). Locals' destructors may start or stop routines: the record is already
  // marked ended, so nothing reaches it again.
  auto root = std::exchange(record.root, {});
  record.leaf = {};
  if (root) root.destroy();
  auto action = std::move(record.onComplete);
  record.onComplete = nullptr;
  if (completed && action) action();
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return false;
  auto it = _byId.find(handle.id);
  if (it == _byId.end()) return false;
  RoutineRecord& r = *it->second;
  if (r.ended || r.stopped) return false;
  r.stopped = true;
  if (!r.running) {  // a running routine is finished when it suspends
    // Destroying its frame runs destructors that may stop other routines: no compaction
    // (which frees records) until this call is done with `r`.
    ++_walkDepth;
    Finish(r, false);
    --_walkDepth;
    Compact();
  }
  return true;
}

void RoutineScheduler::StopAllOn(const void* host) {
  if (_hostCounts.find(host) == _hostCounts.end()) return;
  ++_walkDepth;
  for (size_t i = 0; i < _records.size(); ++i) {
    RoutineRecord& r = *_records[i];
    if (r.host != host || r.ended || r.stopped) continue;
    r.stopped = true;
    if (!r.running) Finish(r, false);
  }
  --_walkDepth;
  Compact();
}

void RoutineScheduler::StopAll() {
  ++_walkDepth;
  for (size_t i = 0; i < _records.size(); ++i) {
    RoutineRecord& r = *_records[i];
    if (r.ended || r.stopped) continue;
    r.stopped = true;
    if (!r.running) Finish(r, false);
  }
  --_walkDepth;
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  auto it = _byId.find(handle.id);
  return it != _byId.end() && !it->second->ended && !it->second->stopped;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& r : _records)
    if (!r->ended && !r->stopped) ++n;
  return n;
}

size_t RoutineScheduler::CountOn(const void* host) const {
  auto it = _hostCounts.find(host);
  if (it == _hostCounts.end()) return 0;
  size_t n = 0;
  for (auto& r : _records)
    if (r->host == host && !r->ended && !r->stopped) ++n;
  return n;
}

void RoutineScheduler::Compact() {
  if (!_needsCompact || _walkDepth > 0) return;
  _needsCompact = false;
  std::erase_if(_records, [this](const std::unique_ptr<RoutineRecord>& r) {
    if (r->ended) _byId.erase(r->id);
    return r->ended;
  });
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred due) {
  ++_walkDepth;
  // Routines started during the walk are appended; they have just run and wait from this frame,
  // so no wait of theirs can be due before the next frame (end-of-frame waits aside, which the
  // end-of-frame walk reaches because it reads the size each step).
  for (size_t i = 0; i < _records.size(); ++i) {
    RoutineRecord* r = _records[i].get();
    if (r->ended || r->stopped || r->running) continue;
    bool ready = false;
    // Marked running while its condition is tested: a condition that stops its own routine
    // (or destroys its host) must not have its function object destroyed under it.
    r->running = true;
    try {
      ready = due(*r);
    } catch (...) {
      detail::ReportRoutineException(r);
    }
    r->running = false;
    if (r->stopped || r->failed) {
      Finish(*r, false);
      continue;
    }
    if (ready) Resume(*r);
  }
  --_walkDepth;
  Compact();
}

void RoutineScheduler::ResumeDue() {
  const long long frame = _time.frameCount();
  const double time = _time.time();
  const double unscaled = _time.unscaledTime();
  ResumeWhere([&](RoutineRecord& r) {
    switch (r.wait) {
      case WaitKind::Frames: return static_cast<double>(frame) >= r.target;
      case WaitKind::Seconds: return frame > r.waitFrame && time + kTimeTolerance >= r.target;
      case WaitKind::Realtime: return frame > r.waitFrame && unscaled + kTimeTolerance >= r.target;
      case WaitKind::Until:
      case WaitKind::Poll: return frame > r.waitFrame && (!r.predicate || r.predicate());
      case WaitKind::While: return frame > r.waitFrame && (!r.predicate || !r.predicate());
      case WaitKind::None: return frame > r.waitFrame;
      case WaitKind::EndOfFrame:
      case WaitKind::FixedStep: return false;
    }
    return false;
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  const long long frame = _time.frameCount();
  _inEndOfFrame = true;
  ResumeWhere([&](RoutineRecord& r) {
    return r.wait == WaitKind::EndOfFrame && static_cast<double>(frame) >= r.target;
  });
  _inEndOfFrame = false;
}

void RoutineScheduler::ResumeFixedStep() {
  const long long step = _time.fixedStepCount();
  _inFixedStep = true;
  ResumeWhere([&](RoutineRecord& r) { return r.wait == WaitKind::FixedStep && static_cast<double>(step) >= r.target; });
  _inFixedStep = false;
}

}  // namespace Engine
