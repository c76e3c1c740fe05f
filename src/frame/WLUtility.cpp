/*
 * Starts, delays and stops routines, asks for the network state, and formats text with numbered
 * placeholders. Routines without a host go to the ObjectPoolManager object, in starting and
 * stopping alike. Formatting walks the format string once, and AppendArg writes each argument into
 * a shared builder that is guarded by a lock.
 */
#include "frame/WLUtility.h"

#include <charconv>
#include <iterator>

#include <fmt/format.h>

#include "frame/ObjectPoolManager.h"
#include "frame/WaitCache.h"
#include "frame/WLDebug.h"
#include "platform/core/MainThread.h"
#include "platform/device/NetworkProbe.h"

namespace WenloSoft {

namespace {

Engine::GameObject* HostOrPersistent(Engine::GameObject* host) {
  if (host) return host;
  return ObjectPoolManager::Instance()->gameObject();
}

// Both parameters are taken by value, so they live in the routine's own frame after the caller has
// returned.
Engine::Routine Delay(std::function<void()> action, float time) {
  co_await WaitCache::WaitForSeconds(time);
  if (action) action();
}

// Appends one argument with an optional format ("D2", "000", "F2", "N2").
bool AppendArg(std::string& out, const FormatArg& arg, std::string_view spec) {
  if (spec.empty()) {
    switch (arg.kind) {
      case FormatArg::Kind::Integer: fmt::format_to(std::back_inserter(out), "{}", arg.integer); return true;
      case FormatArg::Kind::Number: fmt::format_to(std::back_inserter(out), "{}", arg.number); return true;
      case FormatArg::Kind::Text: out += arg.text; return true;
    }
  }
  auto digits = [](std::string_view s, int& value) {
    if (s.empty()) return true;  // "D" alone: no padding
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size() && value >= 0 && value <= 64;
  };
  int width = 0;
  bool allZeros = spec.find_first_not_of('0') == std::string_view::npos;
  if ((spec[0] == 'D' || spec[0] == 'd' || allZeros) && arg.kind == FormatArg::Kind::Integer) {
    if (allZeros) width = static_cast<int>(spec.size());
    else if (!digits(spec.substr(1), width)) return false;
    // The sign is written apart so that the width counts digits only: -5 with "D3" gives "-005",
    // where fmt's own padding would give "-05".
    if (arg.integer < 0) fmt::format_to(std::back_inserter(out), "-{:0{}}", -arg.integer, width);
    else fmt::format_to(std::back_inserter(out), "{:0{}}", arg.integer, width);
    return true;
  }
  if ((spec[0] == 'F' || spec[0] == 'f' || spec[0] == 'N' || spec[0] == 'n') && arg.kind != FormatArg::Kind::Text) {
    int decimals = 2;
    if (spec.size() > 1 && !digits(spec.substr(1), decimals)) return false;
    double value = arg.kind == FormatArg::Kind::Integer ? static_cast<double>(arg.integer) : arg.number;
    fmt::format_to(std::back_inserter(out), "{:.{}f}", value, decimals);
    return true;
  }
  // Each refusal comes before anything is appended, so the caller can write the placeholder itself
  // in its place.
  return false;
}

}  // namespace

Engine::RoutineHandle WLUtility::SetStartTask(Engine::Routine routine, Engine::GameObject* host) {
  return HostOrPersistent(host)->StartRoutine(std::move(routine));
}

void WLUtility::SetStopTask(Engine::RoutineHandle handle, Engine::GameObject* host) {
  // Tested first, since looking up the fallback host could create the persistent object just to
  // stop nothing.
  if (!handle) return;
  HostOrPersistent(host)->StopRoutine(handle);
}

Engine::RoutineHandle WLUtility::DelayProcces(std::function<void()> action, float time) {
  return SetStartTask(Delay(std::move(action), time), nullptr);
}

void WLUtility::GetInternetState(std::function<void(bool)> result) {
  // One probe for the run. It goes at the end of the process after waiting for a check still
  // under way (at most its time-out), and that check posts its answer to the main-thread queue:
  // the queue is made first (the empty post below), so it outlives the probe.
  static Engine::NetworkProbe& probe = []() -> Engine::NetworkProbe& {
    Engine::MainThread::Post([] {});
    static Engine::NetworkProbe made;
    return made;
  }();
  probe.Check(Engine::NetworkProbe::OptionsFromSettings(), [result = std::move(result)](bool answer) {
    // Set before the callback runs, which can thus already read the new value.
    isInternetEnable = answer;
    if (result) result(answer);
  });
}

std::string WLUtility::UseStringBuilderList(std::string_view format, const std::vector<FormatArg>& args) {
  std::lock_guard<std::mutex> lock(objLockStringBuilder);
  stringBuilder.clear();
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    // A doubled brace stands for one literal brace: "{{0}}" comes out as "{0}" and is not filled
    // in.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      stringBuilder.push_back(c);
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        // "{0:D3}" splits into number "0" and spec "D3"; without a colon the whole inside is the
        // number and spec is empty.
        std::string_view inside = format.substr(i + 1, close - i - 1);
        std::string_view number = inside.substr(0, inside.find(':'));
        std::string_view spec = number.size() < inside.size() ? inside.substr(number.size() + 1) : std::string_view{};
        size_t index = 0;
        auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        // The index must use up the whole number part, so "{}" and "{1a}" go to the error branch.
        bool parsed = !number.empty() && ec == std::errc() && p == number.data() + number.size();
        if (parsed && index < args.size() && AppendArg(stringBuilder, args[index], spec)) {
          i = close + 1;
          continue;
        }
        WLDebug::LogError(fmt::format("UseStringBuilder: no argument for \"{{{}}}\" in \"{}\"", inside, format));
        stringBuilder.append(format.substr(i, close + 1 - i));
        i = close + 1;
        continue;
      }
    }
    // Also reached by a lone "}" and by a "{" that is never closed; both are kept as text.
    stringBuilder.push_back(c);
    ++i;
  }
  // Copied out while the lock is still held, before another call can clear the builder.
  return stringBuilder;
}

}  // namespace WenloSoft
