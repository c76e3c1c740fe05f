// Tweens: a value moving from its current value to a target over a duration, with an easing, a
// delay, loops, a completion action, on scaled or unscaled time. One TweenRunner component (on a
// kept object made on first use) advances every tween once per frame in the update phase; a
// tween does not move in the frame it is created.
//
// Timing (manual clock, 60 fps): a tween of d seconds created in frame k with delay s takes its
// start value in the first frame whose elapsed time reaches s, shows eased progress
// (elapsed − s) / d in each later frame, and reaches its end value exactly in frame
// k + (s + d) × 60, where the completion action runs once. Elapsed time counts from frame k + 1.
// A duration of 0 jumps to the end in the first frame after the delay.
// Targets: a tween remembers the object or component it moves; Tweens::Kill(target) stops every
// tween of that target (a GameObject also stops the tweens of its components), without
// completing them or, with complete, jumping them to their end and running their completion.
// When the target is destroyed its tweens stop silently.
#pragma once

#include <functional>
#include <memory>

#include "platform/anim/Easing.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {

class CanvasGroup;
class GameObject;
class Graphic;
class Image;

enum class LoopType { Restart, Yoyo };

struct TweenCore;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(double seconds);
  // loops: 1 plays once, n plays n times, -1 forever (no completion then).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: unscaled time (runs while the game is paused by time scale 0).
  Tween& SetUpdate(bool unscaledTime);
  Tween& OnComplete(std::function<void()> action);

  // Alive: neither finished nor killed.
  bool IsActive() const;
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  explicit operator bool() const { return _core != nullptr; }

 private:
  std::shared_ptr<TweenCore> _core;
};

namespace Tweens {
// Any float through a getter and a setter. life (optional) stops the tween when it expires;
// target identifies it for Kill.
Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, double duration,
            const void* target = nullptr, LifeToken life = {});
Tween Vector2To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                double duration, const void* target = nullptr, LifeToken life = {});

// Element transforms (the target is the GameObject).
Tween LocalMove(GameObject& object, Vector3 to, double duration);
Tween Move(GameObject& object, Vector3 worldTo, double duration);
Tween AnchorPos(GameObject& object, Vector2 to, double duration);
Tween Scale(GameObject& object, Vector3 to, double duration);
Tween Rotate(GameObject& object, float zDegrees, double duration);
// Opacity and colour (the target is the component).
Tween Fade(CanvasGroup& group, float to, double duration);
Tween Fade(Graphic& graphic, float to, double duration);
Tween ColorTo(Graphic& graphic, Color to, double duration);
Tween FillAmount(Image& image, float to, double duration);

// Stops the target's tweens; answers how many.
int Kill(const void* target, bool complete = false);
// Tweens alive in the current application.
int ActiveCount();
}  // namespace Tweens

// The per-application runner (made on first use; internal to the tweens, public for tests).
class TweenRunner : public Component {
 public:
  static TweenRunner& Instance();
  // The current application's runner, or none when no tween was made yet.
  static TweenRunner* Existing();
  void Add(std::shared_ptr<TweenCore> core);
  int Kill(const void* target, bool complete);
  int ActiveCount() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<TweenCore>> _tweens;
};

}  // namespace Engine
