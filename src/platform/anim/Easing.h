// Easing curves for tweens and snapping: each maps a time fraction t in 0..1 to a progress
// fraction (0 at t = 0, 1 at t = 1; the back curves overshoot). The names follow the usual
// families: Linear; InSine/OutSine/InOutSine; Quad, Cubic, Quart in/out/in-out; InBack,
// OutBack, InOutBack (overshoot 1.70158).
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InBack,
  OutBack,
  InOutBack,
};

// t is clamped to 0..1 first.
float Evaluate(Ease ease, float t);
// "OutCubic" -> Ease::OutCubic; none for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Engine
