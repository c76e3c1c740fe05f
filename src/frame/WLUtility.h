// WLUtility: the small shared helpers of the game.
// - SetStartTask / SetStopTask: start and stop a routine on a host object, or on the persistent
//   host (ObjectPoolManager) when the host is none, so it survives scene changes.
// - DelayProcces: call an action after some seconds of scaled time, on the persistent host.
// - UseStringBuilder: format with positional placeholders {0}, {1}, ... through one shared
//   builder under a lock.
// - GetInternetState: the connectivity check (an HTTP GET of the probe address with a 3 s
//   time-out, Engine::NetworkProbe); the answer comes on the main thread at a later frame and
//   is kept in isInternetEnable. No frame waits on it.
// - ShuffleList: an in-place shuffle of the first n elements, drawn from the application's
//   Random (so --seed repeats it).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>


#include "platform/core/Application.h"
#include "platform/core/Routine.h"

namespace Engine {
class GameObject;
}

namespace WenloSoft {

// One argument of UseStringBuilder: a whole number, a number or a text.
struct FormatArg {
  enum class Kind { Integer, Number, Text } kind = Kind::Text;
  long long integer = 0;
  double number = 0;
  std::string text;

  FormatArg(const char* value) : text(value ? value : "") {}  // NOLINT: implicit by design
  FormatArg(std::string value) : text(std::move(value)) {}    // NOLINT
  FormatArg(std::string_view value) : text(value) {}          // NOLINT
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  FormatArg(T value) : kind(Kind::Integer), integer(static_cast<long long>(value)) {}  // NOLINT
  template <class T>
    requires std::is_floating_point_v<T>
  FormatArg(T value) : kind(Kind::Number), number(static_cast<double>(value)) {}  // NOLINT
  FormatArg(bool value) : text(value ? "True" : "False") {}  // NOLINT
};

class WLUtility {
 public:
  // Starts the routine on host (none: the persistent host) and answers its handle.
  static Engine::RoutineHandle SetStartTask(Engine::Routine routine, Engine::GameObject* host = nullptr);
  // Stops a routine started with SetStartTask on the same host rule.
  static void SetStopTask(Engine::RoutineHandle handle, Engine::GameObject* host = nullptr);
  // Waits `time` seconds on the persistent host, then calls the action.
  static Engine::RoutineHandle DelayProcces(std::function<void()> action, float time);

  // Asks whether the probe address answers; result(answer) runs on the main thread once.
  static void GetInternetState(std::function<void(bool)> result);
  // The last answer of GetInternetState; false until one came.
  static inline bool isInternetEnable = false;

  // Positional formatting: "{0}" is the first argument, "{1}" the second; "{{" and "}}" are
  // braces. A placeholder may carry a format after ':' as the game's texts use them: "D2" or
  // "000" (zero-padded whole numbers), "F2"/"N2" (fixed decimals). A placeholder without an
  // argument, or a malformed one, is logged and kept as written.
  template <class... Args>
  static std::string UseStringBuilder(std::string_view format, Args&&... args) {
    std::vector<FormatArg> list;
    list.reserve(sizeof...(Args));
    (list.emplace_back(std::forward<Args>(args)), ...);
    return UseStringBuilderList(format, list);
  }
  static std::string UseStringBuilderList(std::string_view format, const std::vector<FormatArg>& args);

  // Shuffles the first `length` elements among themselves (clamped to the list's size).
  template <class T>
  static void ShuffleList(std::vector<T>& list, int length) {
    int n = std::min<int>(length, static_cast<int>(list.size()));
    Engine::Random& random = Engine::App().GetRandom();
    for (int i = 0; i < n; ++i) {
      int j = random.Range(i, n);
      if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    ShuffleList(list, static_cast<int>(list.size()));
  }

 private:
  static inline std::mutex objLockStringBuilder;
  static inline std::string stringBuilder;  // the shared builder (capacity reused)
};

}  // namespace WenloSoft
