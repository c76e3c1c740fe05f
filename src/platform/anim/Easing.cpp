/*
 * Evaluates easing curves by formula and looks them up by name. Evaluate clamps the time fraction
 * and then picks one closed expression; EaseFromName searches a table that has to be kept in step
 * with the Ease enum and the switch. Neither function keeps any state.
 */
#include "platform/anim/Easing.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// The in-out curve squeezes each half into half the time, so it uses a larger constant, about
// 2.595.
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // The second half mirrors the first: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InBack:
      // Dips below 0 before rising: t = 0.5 gives about -0.088. OutBack mirrors this with about
      // 1.088, so callers must accept results outside 0..1.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
  }
  // Reached only by a value that is no enumerator, which is treated as linear.
  return t;
}

// The match is exact and case-sensitive.
std::optional<Ease> EaseFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, Ease> names[] = {
      {"Linear", Ease::Linear},         {"InSine", Ease::InSine},   {"OutSine", Ease::OutSine},
      {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},   {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart},
      {"InOutQuart", Ease::InOutQuart}, {"InBack", Ease::InBack},   {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},
  };
  for (const auto& [n, e] : names)
    if (n == name) return e;
  return std::nullopt;
}

}  // namespace Engine
