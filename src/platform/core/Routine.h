// Routines: C++20 coroutines that run over frames on a host object. A function returning
// Routine may `co_await` one of the waits below; the scheduler (RoutineScheduler, owned by
// Application) resumes it in the frame phase the wait belongs to.
//
//   Engine::Routine Blink(Engine::GameObject* go) {
//     for (;;) { go->SetActive(!go->activeSelf()); co_await Engine::WaitSeconds(0.5); }
//   }
//   auto handle = go->StartRoutine(Blink(go));     // or App().GetRoutines().Start(..., host)
//
// Timing contract (frame k = the frame in which the wait begins; "resumes in frame j" means in
// frame j's routine phase, after Update):
// - WaitFrames(n)           resumes in frame k + n (n < 1 counts as 1).
// - WaitSeconds(s)          resumes in the first frame j > k whose time >= time(k) + s, with a
//                           tolerance of 1e-6 s. At 60 fps under the manual clock with time scale
//                           1, a 1.5 s wait begun in frame k resumes in frame k + 90; with time
//                           scale 0.5, in frame k + 180; s <= 0 resumes in frame k + 1.
// - WaitSecondsRealtime(s)  the same on unscaled time (time scale does not matter).
// - WaitUntil(pred) / WaitWhile(pred)  first tested in frame k + 1, then once per frame, in the
//                           routine phase; resumes as soon as pred() is true (false). A lambda
//                           written in place may capture only pointers, references and numbers
//                           (see CheckPredicateArgument: a g++ 12 fault).
// - WaitEndOfFrame()        resumes in the end-of-frame phase of frame k (after LateUpdate); when
//                           awaited during that phase, in the next frame's.
// - WaitFixedStep()         resumes after the next fixed step's subscribers have run.
// - co_await OtherRoutine() runs the other routine at once as part of this one (same host); this
//                           one goes on when it ends.
// - co_await op, where op is a std::shared_ptr<T> and T has `bool IsDone() const` (scene loads,
//                           archive loads): polled like WaitUntil. Custom waits derive from
//                           CustomWait and are awaited as std::shared_ptr<CustomWait> the same way.
// A routine runs synchronously up to its first wait when started. It ends when it returns, when
// stopped by handle, or when its host is destroyed (its frame, with its locals, is destroyed
// then; never while it is running). The completion action given to Start is called at most once,
// only when the routine returns normally. An exception escaping a routine is logged and ends it.
// Routine functions take their parameters by value: a reference parameter must outlive the
// routine, which a caller's temporary does not.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

struct WaitFrames {
  int frames = 1;
  explicit WaitFrames(int n = 1) : frames(n) {}
};
struct WaitSeconds {
  double seconds = 0;
  explicit WaitSeconds(double s) : seconds(s) {}
};
struct WaitSecondsRealtime {
  double seconds = 0;
  explicit WaitSecondsRealtime(double s) : seconds(s) {}
};
namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};
// g++ 12 destroys a lambda temporary written inside a co_await expression twice (a captured
// shared_ptr or string is released twice). A predicate lambda written in place may therefore
// capture only trivially destructible values (pointers, references, numbers); a lambda that
// captures more is named first: `auto done = [op] { ... }; co_await WaitUntil(done);`.
template <class F>
constexpr void CheckPredicateArgument() {
  using D = std::remove_cvref_t<F>;
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<D> || IsStdFunction<D>::value,
                "a lambda written inside co_await may capture only pointers, references and numbers "
                "(g++ 12 destroys it twice); name the lambda before the co_await");
}
}  // namespace detail

struct WaitUntil {
  std::function<bool()> predicate;
  template <class F>
    requires std::is_invocable_r_v<bool, F&>
  explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {
    detail::CheckPredicateArgument<F>();
  }
};
struct WaitWhile {
  std::function<bool()> predicate;
  template <class F>
    requires std::is_invocable_r_v<bool, F&>
  explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {
    detail::CheckPredicateArgument<F>();
  }
};
struct WaitEndOfFrame {};
struct WaitFixedStep {};

// Base of waits written by other modules: polled once per frame in the routine phase (first in
// the frame after the wait begins) until KeepWaiting() answers false.
class CustomWait {
 public:
  virtual ~CustomWait() = default;
  virtual bool KeepWaiting() = 0;
};

template <class T>
concept PollableOperation = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

// Identifies a started routine; 0 is "none".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct RoutineRecord;
enum class WaitKind : uint8_t { None, Frames, Seconds, Realtime, Until, While, EndOfFrame, FixedStep, Poll };
// Records the wait on the routine's scheduler record (defined in RoutineScheduler.cpp).
void SetWait(RoutineRecord* record, WaitKind kind, double value, std::function<bool()> predicate);
void SetLeaf(RoutineRecord* record, std::coroutine_handle<> leaf);
void ReportRoutineException(RoutineRecord* record);
bool RecordFailed(const RoutineRecord* record);
}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    detail::RoutineRecord* record;
    detail::WaitKind kind;
    double value;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { detail::SetWait(record, kind, value, std::move(predicate)); }
    void await_resume() const noexcept {}
  };

  struct SubAwaiter {
    Handle child;
    detail::RoutineRecord* record;
    SubAwaiter(Handle c, detail::RoutineRecord* r) : child(c), record(r) {}
    SubAwaiter(SubAwaiter&& o) noexcept : child(std::exchange(o.child, {})), record(o.record) {}
    SubAwaiter(const SubAwaiter&) = delete;
    SubAwaiter& operator=(const SubAwaiter&) = delete;
    ~SubAwaiter() {
      if (child) child.destroy();
    }
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
      child.promise().parent = parent;
      child.promise().record = record;
      detail::SetLeaf(record, child);
      return child;
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineRecord* record = nullptr;
    std::coroutine_handle<> parent;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle self) noexcept {
        auto& p = self.promise();
        // A failed sub-routine ends the whole routine: the parent is not resumed.
        if (p.parent && !detail::RecordFailed(p.record)) {
          detail::SetLeaf(p.record, p.parent);
          return p.parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { detail::ReportRoutineException(record); }

    // Waits are taken by reference, never by value: g++ 12 can destroy a by-value argument of
    // await_transform twice, which double-releases a shared_ptr (found under ASan).
    WaitAwaiter await_transform(const WaitFrames& w) { return {record, detail::WaitKind::Frames, double(w.frames), {}}; }
    WaitAwaiter await_transform(const WaitSeconds& w) { return {record, detail::WaitKind::Seconds, w.seconds, {}}; }
    WaitAwaiter await_transform(const WaitSecondsRealtime& w) {
      return {record, detail::WaitKind::Realtime, w.seconds, {}};
    }
    WaitAwaiter await_transform(const WaitUntil& w) { return {record, detail::WaitKind::Until, 0, w.predicate}; }
    WaitAwaiter await_transform(const WaitWhile& w) { return {record, detail::WaitKind::While, 0, w.predicate}; }
    WaitAwaiter await_transform(const WaitEndOfFrame&) { return {record, detail::WaitKind::EndOfFrame, 0, {}}; }
    WaitAwaiter await_transform(const WaitFixedStep&) { return {record, detail::WaitKind::FixedStep, 0, {}}; }
    WaitAwaiter await_transform(const std::shared_ptr<CustomWait>& w) {
      return {record, detail::WaitKind::Poll, 0, [w] { return !w || !w->KeepWaiting(); }};
    }
    template <class T>
      requires std::derived_from<T, CustomWait> && (!std::same_as<T, CustomWait>)
    WaitAwaiter await_transform(const std::shared_ptr<T>& w) {
      return await_transform(std::static_pointer_cast<CustomWait>(w));
    }
    template <PollableOperation T>
    WaitAwaiter await_transform(const std::shared_ptr<T>& op) {
      return {record, detail::WaitKind::Poll, 0, [op] { return !op || op->IsDone(); }};
    }
    SubAwaiter await_transform(Routine&& sub) { return {sub.Release(), record}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_handle); }
  // Hands the coroutine frame over (the scheduler or a parent routine owns it then).
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

}  // namespace Engine
