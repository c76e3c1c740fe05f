/*
 * Runs tweens that move a value from where it is to a target over time. The shortcuts wrap a
 * getter and a setter in a ValueTween, and Make registers it with the single TweenRunner, whose
 * Update advances the live tweens once per frame. The Tween handle shares the same core, so its
 * settings take effect after the tween is registered. Killing only marks a core dead; Update
 * removes dead cores at its end.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Engine {

namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1 but must
// count as 1.
constexpr double kEpsilon = 1e-6;

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

// Holds the timing and lifetime of a tween without knowing its value type; the three virtual
// methods do the reading and writing. elapsed includes the delay, and dead is final, since nothing
// resets it.
struct TweenCore {
  virtual ~TweenCore() = default;
  virtual void Capture() = 0;
  virtual void Apply(float progress) = 0;
  virtual void ApplyEnd(bool atStart) = 0;

  double duration = 0;
  double delay = 0;
  double elapsed = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  std::function<void()> onComplete;
  const void* target = nullptr;
  const void* owner = nullptr;  // the GameObject of a component target
  std::weak_ptr<const bool> life;
  // Needed because an empty weak_ptr also reports expired; without this flag, a tween that has no
  // life token would die on its first step.
  bool hasLife = false;
  long long createdFrame = 0;
  bool started = false;
  bool dead = false;

  // Jumps to the end value and marks the tween dead. A tween finished during its delay captures
  // first, because an even yoyo needs the start value.
  void Finish(bool runCompletion) {
    if (dead) return;
    if (!started) {
      started = true;
      Capture();
    }
    // A yoyo with an even number of loops ends where it began.
    ApplyEnd(loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0);
    // Set before the action runs, so the action sees this tween as inactive and a Kill on it does
    // nothing. Moving the action out first releases its captures once it has run.
    dead = true;
    if (runCompletion && onComplete) {
      auto action = std::move(onComplete);
      onComplete = nullptr;
      action();
    }
  }

  void Advance(double dt) {
    if (dead) return;
    // Checked before any getter or setter runs, because those hold raw pointers to the target. A
    // tween whose target is gone ends without its completion action.
    if (hasLife && life.expired()) {
      dead = true;
      return;
    }
    elapsed += dt;
    if (elapsed + kEpsilon < delay) return;
    if (!started) {
      started = true;
      // The start value is read when the delay is over, not at creation, so changes made in
      // between are respected.
      Capture();
    }
    const double t = elapsed - delay;
    // Avoids dividing by zero below. A tween without duration ends on its first step after the
    // delay, even when set to loop forever.
    if (duration <= 0) {
      Finish(true);
      return;
    }
    if (loops == 1) {
      if (t + kEpsilon >= duration) {
        Finish(true);
        return;
      }
      Apply(Evaluate(ease, static_cast<float>(t / duration)));
      return;
    }
    // With duration 0.5 and t = 0.7, cycle is 1 and local is 0.4; a yoyo runs odd cycles
    // backwards, so p becomes 0.6. With 2 loops the tween finishes once t reaches 1.
    double cycle = std::floor((t + kEpsilon) / duration);
    if (loops > 0 && cycle >= loops) {
      Finish(true);
      return;
    }
    double local = (t - cycle * duration) / duration;
    // The epsilon can start a cycle slightly early: duration 0.5 and t = 0.4999995 give cycle 1
    // and a tiny negative local.
    if (local < 0) local = 0;
    float p = static_cast<float>(local);
    if (loopType == LoopType::Yoyo && static_cast<long long>(cycle) % 2 == 1) p = 1 - p;
    Apply(Evaluate(ease, p));
  }
};

namespace {
template <class T>
struct ValueTween final : TweenCore {
  std::function<T()> get;
  std::function<void(T)> set;
  T from{};
  T to{};
  void Capture() override { from = get(); }
  void Apply(float progress) override { set(Lerp(from, to, progress)); }
  // Writes the stored value itself, so the end is exact and free of interpolation rounding.
  void ApplyEnd(bool atStart) override { set(atStart ? from : to); }
};

template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T to, double duration,
           const void* target, const void* owner, LifeToken life) {
  auto core = std::make_shared<ValueTween<T>>();
  core->get = std::move(getter);
  core->set = std::move(setter);
  core->to = to;
  core->duration = duration;
  core->target = target;
  core->owner = owner;
  if (life) {
    // Held weakly, so a running tween does not keep its target's token alive.
    core->life = life;
    core->hasLife = true;
  }
  // Update skips a tween in the frame it was made, so its first step comes in a later frame,
  // whatever the order of updates.
  core->createdFrame = App().GetTime().frameCount();
  TweenRunner::Instance().Add(core);
  return Tween(core);
}
}  // namespace

// ---------------------------------------------------------------- Tween handle

Tween& Tween::SetEase(Ease ease) {
  // The setters do nothing on an empty handle, so a chain of calls works there too.
  if (_core) _core->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(double seconds) {
  if (_core) _core->delay = seconds < 0 ? 0 : seconds;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (_core) {
    // 0 becomes 1, and anything below -1 becomes -1, which loops until killed.
    _core->loops = loops == 0 ? 1 : (loops < -1 ? -1 : loops);
    _core->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (_core) _core->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> action) {
  if (_core) _core->onComplete = std::move(action);
  return *this;
}
bool Tween::IsActive() const {
  return _core && !_core->dead;
}
void Tween::Kill(bool complete) {
  if (!_core || _core->dead) return;
  // Completing writes the end value and runs the action; otherwise the value stays where it is and
  // the action is not run.
  if (complete)
    _core->Finish(true);
  else
    _core->dead = true;
}

// ---------------------------------------------------------------- shortcuts

namespace Tweens {

// Without a life token nothing stops the callbacks when their objects go away, so the caller must
// keep those alive or kill the tween. Only target can match a later Kill, as there is no owner.
Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, double duration,
            const void* target, LifeToken life) {
  return Make<float>(std::move(getter), std::move(setter), to, duration, target, nullptr, std::move(life));
}

Tween Vector2To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                double duration, const void* target, LifeToken life) {
  return Make<Vector2>(std::move(getter), std::move(setter), to, duration, target, nullptr, std::move(life));
}

Tween LocalMove(GameObject& o, Vector3 to, double duration) {
  // The lambdas keep this raw pointer; the life token of o ends the tween before they would use it
  // after o is gone.
  RectTransform* r = &o.rectTransform();
  return Make<Vector3>([r] { return r->localPosition(); }, [r](Vector3 v) { r->SetLocalPosition(v); }, to,
                       duration, &o, nullptr, o.lifeToken());
}
Tween Move(GameObject& o, Vector3 to, double duration) {
  RectTransform* r = &o.rectTransform();
  return Make<Vector3>([r] { return r->position(); }, [r](Vector3 v) { r->SetPosition(v); }, to, duration, &o,
                       nullptr, o.lifeToken());
}
Tween AnchorPos(GameObject& o, Vector2 to, double duration) {
  RectTransform* r = &o.rectTransform();
  return Make<Vector2>([r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); },
                       to, duration, &o, nullptr, o.lifeToken());
}
Tween Scale(GameObject& o, Vector3 to, double duration) {
  RectTransform* r = &o.rectTransform();
  return Make<Vector3>([r] { return r->localScale(); }, [r](Vector3 v) { r->SetLocalScale(v); }, to, duration,
                       &o, nullptr, o.lifeToken());
}
// Plain interpolation of the number: from 350 to 10 it turns back through 180, not the short way.
Tween Rotate(GameObject& o, float z, double duration) {
  RectTransform* r = &o.rectTransform();
  return Make<float>([r] { return r->localRotation(); }, [r](float v) { r->SetLocalRotation(v); }, z,
                     duration, &o, nullptr, o.lifeToken());
}
// The component is the target and its GameObject the owner, so a Kill with either pointer finds
// the tween.
Tween Fade(CanvasGroup& g, float to, double duration) {
  CanvasGroup* p = &g;
  return Make<float>([p] { return p->alpha; }, [p](float v) { p->alpha = v; }, to, duration, &g,
                     g.gameObject(), g.lifeToken());
}
Tween Fade(Graphic& g, float to, double duration) {
  Graphic* p = &g;
  return Make<float>([p] { return p->color.a; }, [p](float v) { p->color.a = v; }, to, duration, &g,
                     g.gameObject(), g.lifeToken());
}
// Alpha is part of the color, so a Fade running on the same graphic writes the same channel; the
// later one in the runner's list wins in each frame.
Tween ColorTo(Graphic& g, Color to, double duration) {
  Graphic* p = &g;
  return Make<Color>([p] { return p->color; }, [p](Color v) { p->color = v; }, to, duration, &g,
                     g.gameObject(), g.lifeToken());
}
Tween FillAmount(Image& image, float to, double duration) {
  Image* p = &image;
  return Make<float>([p] { return p->fillAmount; }, [p](float v) { p->SetFillAmount(v); }, to, duration,
                     &image, image.gameObject(), image.lifeToken());
}

// A null target must be refused, because many tweens have a null owner and would all match it.
int Kill(const void* target, bool complete) {
  // Never makes a runner: killing from a destructor during shutdown must not build objects.
  TweenRunner* runner = TweenRunner::Existing();
  return target && runner ? runner->Kill(target, complete) : 0;
}

int ActiveCount() {
  TweenRunner* runner = TweenRunner::Existing();
  return runner ? runner->ActiveCount() : 0;
}

}  // namespace Tweens

// ---------------------------------------------------------------- runner

namespace {
struct RunnerSlot {
  Ref<TweenRunner> runner;
  const SceneManager* manager = nullptr;
};
// A function-local static, so the slot is built on first use.
RunnerSlot& Slot() {
  static RunnerSlot slot;
  return slot;
}
}  // namespace

TweenRunner* TweenRunner::Existing() {
  RunnerSlot& slot = Slot();
  TweenRunner* r = slot.runner.get();
  // A runner made under another SceneManager is not reused. HasApp is tested before Scenes() is
  // called, so the lookup also works when there is no application.
  if (!r || r->IsDestroyed() || !HasApp() || slot.manager != &Scenes()) return nullptr;
  return r;
}

// Makes a new runner when Existing finds none. The slot must record the scene manager along with
// the runner, or the next lookup would reject it and build another.
TweenRunner& TweenRunner::Instance() {
  RunnerSlot& slot = Slot();
  if (TweenRunner* r = Existing()) return *r;
  SceneManager& scenes = Scenes();
  GameObject* host = GameObject::Create("[Tweens]");
  GameObject::DontDestroyOnLoad(host);
  TweenRunner* runner = host->AddComponent<TweenRunner>();
  slot.runner = runner;
  slot.manager = &scenes;
  return *runner;
}

void TweenRunner::Add(std::shared_ptr<TweenCore> core) {
  _tweens.push_back(std::move(core));
}

// Matches the target or its owner and counts the tweens it ended. The size is read again on each
// pass, so a matching tween added by a completion action is ended too.
int TweenRunner::Kill(const void* target, bool complete) {
  int n = 0;
  // By index: completion actions may add tweens.
  for (size_t i = 0; i < _tweens.size(); ++i) {
    // A copy of the pointer, since an added tween can reallocate the list while Finish is running.
    auto core = _tweens[i];
    if (core->dead || (core->target != target && core->owner != target)) continue;
    ++n;
    if (complete)
      core->Finish(true);
    else
      core->dead = true;
  }
  return n;
}

int TweenRunner::ActiveCount() const {
  return static_cast<int>(
      std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return !t->dead; }));
}

// Add only appends and Kill only marks, so neither moves an entry during the loop; removal waits
// for the sweep at the end.
void TweenRunner::Update() {
  const Time& time = App().GetTime();
  const long long frame = time.frameCount();
  const double scaled = time.deltaTime();
  const double unscaled = time.unscaledDeltaTime();
  const size_t count = _tweens.size();  // tweens added meanwhile wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    TweenCore* core = _tweens[i].get();
    if (core->dead || core->createdFrame >= frame) continue;
    auto keep = _tweens[i];  // completion actions may kill or add
    core->Advance(core->unscaled ? unscaled : scaled);
  }
  _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->dead; }),
                _tweens.end());
}

void TweenRunner::OnDestroy() {
  // Handles elsewhere may still share these cores; marking them dead makes IsActive answer false.
  // No completion action runs.
  for (auto& t : _tweens) t->dead = true;
  _tweens.clear();
}

}  // namespace Engine
