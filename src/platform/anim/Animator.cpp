/*
 * Moves a time value through the current state of each layer and writes the sampled pose onto the
 * target elements. A frame runs from Update to Advance, which for each layer adds the time, sends
 * the events passed, takes transitions and applies the pose. Play and ResetToDefaults go through
 * Enter instead, which sets state and time directly. _params and _layers run parallel to the
 * controller's lists and are rebuilt with it in SetController. The serialized controller is
 * resolved on first need by Bind, so Play also works before Awake.
 */
#include "platform/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Engine {

void Animator::ReadFields(const Json::Value& values, Json::FieldIssues* issues) {
  Component::ReadFields(values, issues);
  if (auto it = values.find("speed"); it != values.end() && !Json::ReadScalar(*it, speed))
    if (issues) issues->push_back({"speed", "expected a number"});
  if (auto it = values.find("unscaledTime"); it != values.end() && !Json::ReadScalar(*it, unscaledTime))
    if (issues) issues->push_back({"unscaledTime", "expected a boolean"});
  if (auto it = values.find("controller"); it != values.end()) {
    AssetRef ref;
    // An object that reads as a non-empty reference is taken as one; any other object is kept as
    // an inline document and parsed later by Bind.
    if (it->is_object() && ReadScalar(*it, ref) && !ref.empty()) {
      _controllerRef = ref;
    } else if (it->is_object()) {
      _document = *it;
    } else if (!it->is_null() && issues) {
      issues->push_back({"controller", "expected a controller document or a reference object"});
    }
  }
  // Makes the next Bind resolve the controller again from the values just read.
  _bound = false;
}

void Animator::WriteFields(Json::Value& out) const {
  Component::WriteFields(out);
  out["speed"] = speed;
  out["unscaledTime"] = unscaledTime;
  // The reference wins over the inline document, in the same order as in Bind.
  if (!_controllerRef.empty()) {
    Json::Value ref;
    to_json(ref, _controllerRef);
    out["controller"] = ref;
  } else if (!_document.is_null()) {
    out["controller"] = _document;
  }
}

// Marks the animator as bound, so a later Bind does not replace this controller with the
// serialized one. Layers begin without a state (-1); on an inactive animator they stay so until
// OnEnable or Play. A null controller leaves both lists empty.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _bound = true;
  _params.clear();
  _layers.clear();
  if (!_controller) return;
  for (const auto& p : _controller->parameters) _params.push_back(p.defaultValue);
  _layers.resize(_controller->layers.size());
  if (isActiveAndEnabled()) ResetToDefaults();
}

const std::shared_ptr<const AnimatorController>& Animator::controller() const {
  return _controller;
}

void Animator::Bind() {
  if (_bound) return;
  // Set before the lookup, so a controller that is not found is logged once and not searched for
  // on each call.
  _bound = true;
  std::shared_ptr<const AnimatorController> c;
  const std::string origin = gameObject() ? gameObject()->Path() : std::string("animator");
  if (!_controllerRef.empty()) {
    if (auto asset = ResolveAsset<AnimatorControllerAsset>(_controllerRef))
      c = asset->controller;
    else
      Log::Error(fmt::format("Animator {}: controller \"{}\" not found", origin, _controllerRef.name));
  } else if (_document.is_object()) {
    c = AnimatorController::Parse(_document, origin);
  }
  SetController(std::move(c));
}

void Animator::Awake() {
  Bind();
}

void Animator::OnEnable() {
  Bind();
  // A Play made earlier in this frame, for example just before the element is activated, must not
  // be overwritten by the default state.
  if (_playedFrame != App().GetTime().frameCount()) ResetToDefaults();
}

// Triggers go to 0 whatever their default, so one raised before a disable does not fire after the
// next enable.
void Animator::ResetToDefaults() {
  if (!_controller) return;
  for (size_t i = 0; i < _params.size(); ++i)
    _params[i] =
        _controller->parameters[i].type == ParamType::Trigger ? 0 : _controller->parameters[i].defaultValue;
  for (size_t l = 0; l < _layers.size(); ++l)
    Enter(static_cast<int>(l), _controller->layers[l].defaultState, 0);
}

void Animator::Enter(int layer, int state, double time) {
  // Counted even when the same state is entered again, which comparing state numbers would miss;
  // FireEvents relies on it.
  ++_entered;
  _layers[static_cast<size_t>(layer)] = {state, time};
  ApplyPose(layer);
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  Bind();
  const std::string origin = gameObject() ? gameObject()->Path() : std::string("animator");
  if (!_controller) {
    Log::Error(fmt::format("Animator {}: Play(\"{}\") without a controller", origin, state));
    return false;
  }
  for (size_t l = 0; l < _controller->layers.size(); ++l) {
    if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
    const AnimLayer& al = _controller->layers[l];
    const int s = al.FindState(state);
    if (s < 0) continue;
    // Negative, infinite and NaN values start the state at its beginning. Otherwise 0.5 of a 2
    // second state gives 1 second.
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
    const double time = static_cast<double>(normalizedTime) * al.states[static_cast<size_t>(s)].Duration();
    const LayerState before = l < _layers.size() ? _layers[l] : LayerState{};
    // Set before any event is sent, so the frame counts as played even if a receiver ends this
    // call early.
    _playedFrame = App().GetTime().frameCount();
    // A skip forward within the playing state: the events it passes over still happen.
    if (before.state == s && time > before.time) {
      Ref<Animator> self = this;
      // False means that a receiver entered a state or the animator is gone. The receiver's choice
      // stands, so the state asked for here is not entered over it.
      if (!FireEvents(static_cast<int>(l), before.time, time) || !self || IsDestroyed()) return true;
    }
    Enter(static_cast<int>(l), s, time);
    return true;
  }
  Log::Error(fmt::format("Animator {}: no state \"{}\"", origin, state));
  return false;
}

bool Animator::HasState(std::string_view state, int layer) const {
  if (!_controller || layer < 0 || static_cast<size_t>(layer) >= _controller->layers.size()) return false;
  return _controller->layers[static_cast<size_t>(layer)].FindState(state) >= 0;
}

// A layer that is out of range or has no state gives an empty info, whose IsName is false for any
// name. A looping state's time is not wrapped: 3 seconds into a 2 second state reads 1.5.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!_controller || layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return info;
  const LayerState& ls = _layers[static_cast<size_t>(layer)];
  if (ls.state < 0) return info;
  const AnimState& s = _controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  info.name = s.name;
  info.length = s.Duration();
  info.loop = s.loop;
  info.normalizedTime = static_cast<float>(ls.time / s.Duration());
  return info;
}

// Gives -1 without a controller; the setters ignore a negative index, and the getters answer false
// or 0.
int Animator::ParamIndex(std::string_view name) const {
  return _controller ? _controller->FindParameter(name) : -1;
}

// Stored as 1 until a transition that tests it is taken, ResetTrigger is called or the defaults
// are restored.
void Animator::SetTrigger(const std::string& name) {
  Bind();
  if (int i = ParamIndex(name); i >= 0) _params[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = ParamIndex(name); i >= 0) _params[static_cast<size_t>(i)] = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  Bind();
  if (int i = ParamIndex(name); i >= 0) _params[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = ParamIndex(name);
  return i >= 0 && _params[static_cast<size_t>(i)] != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  Bind();
  if (int i = ParamIndex(name); i >= 0) _params[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = ParamIndex(name);
  return i >= 0 ? _params[static_cast<size_t>(i)] : 0;
}

// All conditions must hold, so a transition without conditions passes. The parameter index is used
// unchecked and must lie within _params.
bool Animator::ConditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    const float v = _params[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears only the triggers tested by the transition taken; bools and numbers keep their values.
void Animator::ConsumeTriggers(const AnimTransition& t) {
  for (const AnimCondition& c : t.conditions)
    if (_controller->parameters[static_cast<size_t>(c.parameter)].type == ParamType::Trigger)
      _params[static_cast<size_t>(c.parameter)] = 0;
}

void Animator::TakeTransitions(int layer) {
  const AnimLayer& al = _controller->layers[static_cast<size_t>(layer)];
  LayerState& ls = _layers[static_cast<size_t>(layer)];
  // A bound on chained transitions in one frame, so a cycle of exit-time-0 states cannot hang.
  for (int hop = 0; hop < 8 && ls.state >= 0; ++hop) {
    const AnimState& s = al.states[static_cast<size_t>(ls.state)];
    const double normalized = ls.time / s.Duration();
    const AnimTransition* taken = nullptr;
    double carry = 0;
    auto consider = [&](const std::vector<AnimTransition>& list, bool anyState) {
      for (const AnimTransition& t : list) {
        // An unconditional any-state transition into the current state would be taken again on
        // each hop and keep restarting it.
        if (anyState && t.to == ls.state && t.conditions.empty()) continue;
        // The small tolerance keeps rounding from delaying an exit by a frame.
        if (t.hasExitTime && normalized + 1e-6 < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        taken = &t;
        // For a 2 second state with exit time 0.75, a time of 1.6 gives 0.8 normalized and a carry
        // of 0.05 × 2 = 0.1 seconds; the pose left behind is the one at 1.5 seconds.
        carry = t.hasExitTime ? (normalized - t.exitTime) * s.Duration() : 0;
        return;
      }
    };
    consider(al.anyStateTransitions, true);
    if (!taken) consider(s.transitions, false);
    if (!taken) return;
    // The state being left shows its pose at the moment it is left (its exit time), so a
    // state's last key is never skipped by a transition.
    if (taken->hasExitTime) ls.time = std::min(ls.time, static_cast<double>(taken->exitTime) * s.Duration());
    ApplyPose(layer);
    // Done before the next hop, so one trigger cannot drive two transitions in a row.
    ConsumeTriggers(*taken);
    ls.state = taken->to;
    // The tolerance above can make the carry slightly negative, hence the floor at 0.
    ls.time = carry > 0 ? carry : 0;
  }
}

// The cache holds Refs: when a target is destroyed its entry reads null and the path is searched
// again. A path not found is searched again on each call, so a child added later is picked up.
GameObject* Animator::Resolve(const std::string& path) {
  if (path.empty()) return gameObject();
  auto it = _targets.find(path);
  if (it != _targets.end())
    if (GameObject* o = it->second.get()) return o;
  GameObject* o = gameObject()->FindChild(path);
  _targets[path] = o;
  return o;
}

void Animator::ApplyPose(int layer) {
  if (!_controller || !gameObject()) return;
  const LayerState& ls = _layers[static_cast<size_t>(layer)];
  if (ls.state < 0) return;
  const AnimState& s = _controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  const float length = s.clip.length;
  float t = static_cast<float>(ls.time);
  // Only the sampling time is wrapped or held; the layer's own time keeps growing. With length 2
  // and time 5, a loop samples at 1 and a non-looping state at 2.
  if (s.loop && length > 0)
    t = std::fmod(t, length);
  else if (t > length)
    t = length;
  for (const AnimTrack& track : s.clip.tracks) {
    GameObject* o = Resolve(track.path);
    if (!o) continue;
    const AnimKey k = track.Sample(t);
    const float* v = k.value;
    RectTransform& r = o->rectTransform();
    switch (track.property) {
      case AnimProperty::Position:
        r.SetLocalPosition({v[0], v[1], v[2]});
        break;
      case AnimProperty::AnchoredPosition:
        r.SetAnchoredPosition({v[0], v[1]});
        break;
      case AnimProperty::SizeDelta:
        r.SetSizeDelta({v[0], v[1]});
        break;
      case AnimProperty::Scale:
        r.SetLocalScale({v[0], v[1], v[2]});
        break;
      case AnimProperty::Rotation:
        r.SetLocalRotation(v[0]);
        break;
      case AnimProperty::Alpha:
        // A CanvasGroup takes precedence, and the Graphic's own alpha is then left untouched.
        if (auto* g = o->GetComponent<CanvasGroup>())
          g->alpha = v[0];
        else if (auto* graphic = o->GetComponent<Graphic>())
          graphic->color.a = v[0];
        break;
      case AnimProperty::Color:
        if (auto* graphic = o->GetComponent<Graphic>()) graphic->color = {v[0], v[1], v[2], v[3]};
        break;
      case AnimProperty::Active: {
        const bool active = v[0] >= 0.5f;
        // The animator's own element is skipped: switching it off would also stop the animator
        // that has to switch it on again. SetActive is called only on a real change.
        if (o != gameObject() && o->activeSelf() != active) o->SetActive(active);
        break;
      }
      case AnimProperty::FillAmount:
        if (auto* image = o->GetComponent<Image>()) image->SetFillAmount(v[0]);
        break;
    }
  }
}

bool Animator::FireEvents(int layer, double from, double to) {
  const LayerState at = _layers[static_cast<size_t>(layer)];
  if (at.state < 0 || !(to > from)) return true;
  const std::shared_ptr<const AnimatorController> controller = _controller;  // a receiver may replace it
  const AnimState& s = controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(at.state)];
  if (s.clip.events.empty()) return true;
  const double length = s.clip.length;
  Ref<Animator> self = this;
  const unsigned entered = _entered;
  // One pass of the clip: [from, to) in clip time, offset by the pass's start.
  auto pass = [&](double start, double lo, double hi) {
    for (const AnimEvent& e : s.clip.events) {
      const double t = start + e.time;
      // The end is excluded because the next step starts there: an event exactly at this step's
      // end fires then, once instead of twice.
      if (t < lo || t >= hi) continue;
      SendEvent(e);
      // Tested after each event, since the receiver may have destroyed the animator or entered a
      // state, and the remaining events belong to the old one.
      if (!self || IsDestroyed() || _entered != entered) return false;
    }
    return true;
  };
  if (!s.loop || length <= 0) return pass(0, from, to);
  // A looping state: each pass it makes in this step, a few at most (a long frame).
  double start = std::floor(from / length) * length;
  for (int passes = 0; passes < 4 && start < to; ++passes, start += length)
    if (!pass(start, std::max(from, start), std::min(to, start + length))) return false;
  return true;
}

void Animator::SendEvent(const AnimEvent& event) {
  GameObject* object = gameObject();
  if (!object) return;
  // The receivers as they are now: a receiver may add or remove components.
  std::vector<Ref<Component>> receivers;
  for (auto& c : object->components())
    if (dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
  for (auto& ref : receivers) {
    Component* c = ref.get();
    // Tested again at its turn, because a receiver called earlier may have destroyed or disabled
    // this one.
    if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
    if (dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(event.function)) return;
  }
  Log::Warning(fmt::format("Animator {}: animation event \"{}\" has no receiver", object->Path(), event.function));
}

void Animator::Advance(double dt) {
  if (!_controller) return;
  Ref<Animator> self = this;
  for (size_t l = 0; l < _layers.size(); ++l) {
    LayerState& ls = _layers[l];
    if (ls.state < 0) continue;
    const AnimState& s = _controller->layers[l].states[static_cast<size_t>(ls.state)];
    const double from = ls.time;
    ls.time += dt * speed * s.speed;
    // A negative speed plays backwards and stops at the start; FireEvents sends nothing when time
    // does not move forward.
    if (ls.time < 0) ls.time = 0;
    // Events go out before transitions, so the state's events are sent while it is still the
    // current one.
    if (!FireEvents(static_cast<int>(l), from, ls.time)) {
      if (!self || IsDestroyed()) return;
      continue;  // a receiver played a state: it stands as played
    }
    TakeTransitions(static_cast<int>(l));
    // Applied after the transitions, so the frame ends on the pose of the state now current, not
    // of the one left.
    ApplyPose(static_cast<int>(l));
  }
}

void Animator::Update() {
  const Time& time = App().GetTime();
  // The pose set by Play stays for the rest of its frame; time starts to run in the next one.
  if (_playedFrame == time.frameCount()) return;
  Advance(unscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

}  // namespace Engine
