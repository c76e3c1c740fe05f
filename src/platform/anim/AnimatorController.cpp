/*
 * Turns a JSON document into an AnimatorController and samples its keyframe tracks. ParseText
 * hands the parsed text to Parse, which reads parameters first, because conditions store parameter
 * indexes, and then reads layer after layer. Transitions may point at states further down the
 * list, so ReadTransitions keeps target names and Resolve turns them into indexes once the layer's
 * states are complete. Faults go through one Parser that knows the document's origin; a faulty
 * item is dropped, and null comes back only when nothing usable is left.
 */
#include "platform/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace Engine {

namespace {

// Carries the origin down through the readers, so a fault deep inside a clip still names its
// document. Fault only logs; the caller decides whether to skip the item or give up.
struct Parser {
  std::string origin;
  void Fault(const std::string& what) const {
    Log::Error(fmt::format("Animator controller {}: {}", origin, what));
  }
};

// The component count tells ReadKey how many values to copy, and its largest value, 4, matches the
// size of AnimKey::value. On an unknown name both outputs stay untouched.
bool PropertyFromName(std::string_view name, AnimProperty& out, int& components) {
  static constexpr struct {
    std::string_view name;
    AnimProperty property;
    int components;
  } table[] = {
      {"position", AnimProperty::Position, 3},     {"anchoredPosition", AnimProperty::AnchoredPosition, 2},
      {"sizeDelta", AnimProperty::SizeDelta, 2},   {"scale", AnimProperty::Scale, 3},
      {"rotation", AnimProperty::Rotation, 1},     {"alpha", AnimProperty::Alpha, 1},
      {"color", AnimProperty::Color, 4},           {"active", AnimProperty::Active, 1},
      {"fillAmount", AnimProperty::FillAmount, 1},
  };
  for (const auto& e : table)
    if (e.name == name) {
      out = e.property;
      components = e.components;
      return true;
    }
  return false;
}

// A missing member and one of the wrong type both give an empty string, so callers test for empty
// to catch either case.
std::string StringMember(const Json::Value& o, const char* name) {
  auto it = o.find(name);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing, non-numeric or non-finite member gives the fallback. ReadClip passes -1 for an
// event's time so that a missing time fails its range check.
float NumberMember(const Json::Value& o, const char* name, float fallback) {
  auto it = o.find(name);
  if (it == o.end() || !it->is_number()) return fallback;
  const double d = it->get<double>();
  return std::isfinite(d) ? static_cast<float>(d) : fallback;
}

// Only a JSON boolean counts; a number such as 1 gives the fallback.
bool BoolMember(const Json::Value& o, const char* name, bool fallback) {
  auto it = o.find(name);
  return it != o.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// One key: [t, v...] or {"time": t, "value": v | [v...]}. Missing components keep 0 (scale z: 1).
bool ReadKey(const Json::Value& k, int components, AnimKey& out) {
  // Both key forms are flattened to time first and values after it, so one copy step below serves
  // them. [0.5, 0.7] and {"time": 0.5, "value": 0.7} both become 0.5, 0.7.
  std::vector<float> numbers;
  auto add = [&](const Json::Value& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    numbers.push_back(static_cast<float>(d));
    return true;
  };
  if (k.is_array()) {
    for (const auto& v : k)
      if (!add(v)) return false;
  } else if (k.is_object()) {
    auto t = k.find("time");
    auto v = k.find("value");
    if (t == k.end() || v == k.end() || !add(*t)) return false;
    if (v->is_array()) {
      for (const auto& x : *v)
        if (!add(x)) return false;
    } else if (!add(*v)) {
      return false;
    }
  } else {
    return false;
  }
  // A key needs its time and at least one value.
  if (numbers.size() < 2) return false;
  out.time = numbers[0];
  // Values beyond the component count are ignored, and components that are not given keep what the
  // caller put in out. With 3 components, [0.5, 2, 3] sets value[0] = 2 and value[1] = 3 and
  // leaves value[2] alone.
  for (int i = 0; i < components && i + 1 < static_cast<int>(numbers.size()); ++i)
    out.value[i] = numbers[static_cast<size_t>(i) + 1];
  return true;
}

// Returns whatever survived: a bad event or track is dropped by itself, and a clip that is not an
// object comes back empty, so its state still exists. where prefixes the log messages.
AnimClip ReadClip(const Json::Value& c, const Parser& p, const std::string& where) {
  AnimClip clip;
  if (!c.is_object()) {
    p.Fault(where + ": clip is not an object");
    return clip;
  }
  // A negative length becomes 0, which AnimState::Duration turns into one second.
  clip.length = std::max(0.0f, NumberMember(c, "length", 0));
  if (auto events = c.find("events"); events != c.end()) {
    if (!events->is_array()) {
      p.Fault(where + ": events is not an array");
    } else {
      for (size_t i = 0; i < events->size(); ++i) {
        const Json::Value& e = (*events)[i];
        AnimEvent event;
        event.function = e.is_object() ? StringMember(e, "function") : std::string();
        event.time = e.is_object() ? NumberMember(e, "time", -1) : -1;
        if (event.function.empty() || event.time < 0) {
          p.Fault(fmt::format("{} event {}: needs a function name and a time of 0 or more", where, i));
          continue;
        }
        clip.events.push_back(std::move(event));
      }
      // The document may list events in any order. The stable sort keeps events with the same time
      // in document order.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
  }
  auto tracks = c.find("tracks");
  if (tracks == c.end()) return clip;
  if (!tracks->is_array()) {
    p.Fault(where + ": tracks is not an array");
    return clip;
  }
  for (size_t i = 0; i < tracks->size(); ++i) {
    const Json::Value& t = (*tracks)[i];
    const std::string at = fmt::format("{} track {}", where, i);
    if (!t.is_object()) {
      p.Fault(at + " is not an object");
      continue;
    }
    AnimTrack track;
    track.path = StringMember(t, "path");
    const std::string property = StringMember(t, "property");
    // This also sets track.components, which the key loop below depends on.
    if (!PropertyFromName(property, track.property, track.components)) {
      p.Fault(fmt::format("{}: unknown property \"{}\"", at, property));
      continue;
    }
    const std::string interp = StringMember(t, "interpolation");
    // An active track is stepped whatever the document asks for, since a value between 0 and 1 has
    // no meaning for it. An absent or unknown interpolation name leaves the default, Linear.
    if (interp == "step" || track.property == AnimProperty::Active)
      track.interpolation = AnimInterpolation::Step;
    else if (interp == "smooth")
      track.interpolation = AnimInterpolation::Smooth;
    auto keys = t.find("keys");
    if (keys == t.end() || !keys->is_array() || keys->empty()) {
      p.Fault(at + ": no keys");
      continue;
    }
    // One bad key rejects the whole track, because a track with a gap would animate differently
    // from what the document describes.
    bool ok = true;
    for (const auto& k : *keys) {
      AnimKey key;
      // These defaults must be set before ReadKey, which overwrites only the given components: a
      // scale key [0, 2, 2] keeps z at 1, and a color key without alpha stays opaque.
      if (track.property == AnimProperty::Scale) key.value[2] = 1;
      if (track.property == AnimProperty::Color) key.value[3] = 1;
      if (!ReadKey(k, track.components, key)) {
        p.Fault(at + ": a key is not [time, value...]");
        ok = false;
        break;
      }
      // Sample searches forward and relies on times that never decrease. Equal times pass, and
      // they make the value jump at that moment.
      if (!track.keys.empty() && key.time < track.keys.back().time) {
        p.Fault(at + ": keys are not in time order");
        ok = false;
        break;
      }
      track.keys.push_back(key);
    }
    if (ok) clip.tracks.push_back(std::move(track));
  }
  return clip;
}

bool ReadConditionMode(std::string_view s, ConditionMode& out) {
  static constexpr std::pair<std::string_view, ConditionMode> table[] = {
      {"if", ConditionMode::If},     {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
      {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual},
  };
  for (const auto& [n, m] : table)
    if (n == s) {
      out = m;
      return true;
    }
  return false;
}

// Transitions name their target by state name; resolved once every state is known.
struct PendingTransition {
  AnimTransition transition;
  std::string to;
  std::string where;
};

// Needs c's parameters to be complete, since conditions are stored as indexes into them. The
// surviving transitions keep their document order.
std::vector<PendingTransition> ReadTransitions(const Json::Value& list, const AnimatorController& c,
                                               const Parser& p, const std::string& where) {
  std::vector<PendingTransition> out;
  if (!list.is_array()) {
    p.Fault(where + ": transitions is not an array");
    return out;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json::Value& t = list[i];
    const std::string at = fmt::format("{} transition {}", where, i);
    if (!t.is_object()) {
      p.Fault(at + " is not an object");
      continue;
    }
    PendingTransition pending;
    pending.where = at;
    pending.to = StringMember(t, "to");
    auto exit = t.find("exitTime");
    // Giving exitTime is enough to switch the exit time on: {"exitTime": 0.5} waits for half the
    // state's duration. An explicit "hasExitTime": false overrides that, and "hasExitTime": true
    // alone waits for normalized time 1.
    pending.transition.hasExitTime = BoolMember(t, "hasExitTime", exit != t.end());
    pending.transition.exitTime = NumberMember(t, "exitTime", 1);
    bool ok = true;
    if (auto conds = t.find("conditions"); conds != t.end()) {
      if (!conds->is_array()) {
        p.Fault(at + ": conditions is not an array");
        continue;
      }
      for (const auto& cj : *conds) {
        AnimCondition cond;
        const std::string name = cj.is_object() ? StringMember(cj, "parameter") : std::string();
        cond.parameter = c.FindParameter(name);
        // A condition that is not an object has an empty name, which matches no parameter because
        // Parse refuses empty names. It therefore stops here and never reaches the threshold read
        // below.
        if (cond.parameter < 0 ||
            !ReadConditionMode(cj.is_object() ? StringMember(cj, "mode") : "", cond.mode)) {
          p.Fault(fmt::format("{}: a condition names no known parameter (\"{}\") or mode", at, name));
          // The whole transition is dropped, not just the condition; with one condition fewer it
          // would fire too easily.
          ok = false;
          break;
        }
        cond.threshold = NumberMember(cj, "threshold", 0);
        pending.transition.conditions.push_back(cond);
      }
    }
    if (!ok) continue;
    // Such a transition would have nothing to wait for and would leave its state at once.
    if (!pending.transition.hasExitTime && pending.transition.conditions.empty()) {
      p.Fault(at + ": has neither an exit time nor a condition");
      continue;
    }
    out.push_back(std::move(pending));
  }
  return out;
}

// Call this only when layer.states is complete and will not be reordered, because the result is a
// position in that list. A transition whose target is unknown is logged and left out, so out holds
// valid indexes only.
void Resolve(std::vector<PendingTransition>& pending, const AnimLayer& layer,
             std::vector<AnimTransition>& out, const Parser& p) {
  for (auto& t : pending) {
    t.transition.to = layer.FindState(t.to);
    if (t.transition.to < 0) {
      p.Fault(fmt::format("{}: no state \"{}\"", t.where, t.to));
      continue;
    }
    out.push_back(t.transition);
  }
}

}  // namespace

// An empty track gives a zero key. Clamped and stepped results are stored keys with their own
// time; only an interpolated key carries t.
AnimKey AnimTrack::Sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  // Stops at the first key at or after t, so keys[i - 1].time < t <= keys[i].time. With keys at 0,
  // 1, 1 and 2, t = 1 gives the first key at 1, while a slightly later t starts from the second.
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const AnimKey& a = keys[i - 1];
  const AnimKey& b = keys[i];
  // A step holds the earlier key until t reaches the next one exactly.
  if (interpolation == AnimInterpolation::Step) return t >= b.time ? b : a;
  const float span = b.time - a.time;
  float f = span > 0 ? (t - a.time) / span : 1;
  // Eases in and out while keeping both ends fixed: f = 0.25 becomes 0.0625 * 2.5 = 0.15625, and f
  // = 0.5 stays 0.5.
  if (interpolation == AnimInterpolation::Smooth) f = f * f * (3 - 2 * f);
  AnimKey out;
  out.time = t;
  for (int c = 0; c < 4; ++c) out.value[c] = a.value[c] + (b.value[c] - a.value[c]) * f;
  return out;
}

// Exact, case-sensitive match in list order; -1 when there is none.
int AnimLayer::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// If two parameters share a name, the first one is found, so conditions refer to that one.
int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::ParseText(std::string_view text,
                                                                        std::string_view origin) {
  Json::ParseError error;
  // Only a syntax error is reported here, with the details from the JSON parser; the structure is
  // checked in Parse.
  auto doc = Json::Parse(text, &error);
  if (!doc) {
    Log::Error(fmt::format("Animator controller {}: {}", origin, error.ToString()));
    return nullptr;
  }
  return Parse(*doc, origin);
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json::Value& doc,
                                                                    std::string_view origin) {
  Parser p{std::string(origin)};
  if (!doc.is_object()) {
    p.Fault("the document is not an object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  // Parameters are optional. Without them, a condition in the layers below finds no parameter and
  // its transition is dropped.
  if (auto params = doc.find("parameters"); params != doc.end() && params->is_array()) {
    for (const auto& pj : *params) {
      AnimParameter param;
      param.name = pj.is_object() ? StringMember(pj, "name") : std::string();
      const std::string type = pj.is_object() ? StringMember(pj, "type") : std::string();
      if (param.name.empty() || (type != "bool" && type != "trigger" && type != "float")) {
        p.Fault(fmt::format("parameter \"{}\" has no name or an unknown type \"{}\"", param.name, type));
        continue;
      }
      param.type = type == "bool"      ? ParamType::Bool
                   : type == "trigger" ? ParamType::Trigger
                                       : ParamType::Float;
      // Defaults are stored as floats for all types: true becomes 1 and false 0, and a number is
      // taken as it is. Other kinds of value leave the default at 0.
      if (auto d = pj.find("default"); d != pj.end()) {
        if (d->is_boolean())
          param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
        else if (d->is_number())
          param.defaultValue = NumberMember(pj, "default", 0);
      }
      c->parameters.push_back(std::move(param));
    }
  }
  auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array()) {
    p.Fault("no layers");
    return nullptr;
  }
  for (size_t li = 0; li < layers->size(); ++li) {
    const Json::Value& lj = (*layers)[li];
    if (!lj.is_object()) {
      p.Fault(fmt::format("layer {} is not an object", li));
      continue;
    }
    AnimLayer layer;
    layer.name = StringMember(lj, "name");
    // Runs parallel to layer.states: pending[s] belongs to states[s]. Both are pushed together at
    // the end of the loop body, after the last continue, so a skipped state cannot shift one
    // against the other.
    std::vector<std::vector<PendingTransition>> pending;
    if (auto states = lj.find("states"); states != lj.end() && states->is_array()) {
      for (const auto& sj : *states) {
        if (!sj.is_object() || StringMember(sj, "name").empty()) {
          p.Fault(fmt::format("layer {}: a state has no name", li));
          continue;
        }
        AnimState state;
        state.name = StringMember(sj, "name");
        const std::string where = fmt::format("state \"{}\"", state.name);
        // Names must be unique within a layer because transitions find their targets by name.
        if (layer.FindState(state.name) >= 0) {
          p.Fault(where + " appears twice; the first is kept");
          continue;
        }
        state.speed = NumberMember(sj, "speed", 1);
        state.loop = BoolMember(sj, "loop", false);
        if (auto clip = sj.find("clip"); clip != sj.end()) state.clip = ReadClip(*clip, p, where);
        pending.push_back(sj.contains("transitions") ? ReadTransitions(sj["transitions"], *c, p, where)
                                                     : std::vector<PendingTransition>{});
        layer.states.push_back(std::move(state));
      }
    }
    // Dropping an empty layer keeps index 0 valid as the default state. Later layers then move up,
    // so a layer's index in c->layers can be lower than the li in the log.
    if (layer.states.empty()) {
      p.Fault(fmt::format("layer {} has no state", li));
      continue;
    }
    // Has to wait until the state loop is done, so that a transition can name a state that comes
    // after its own.
    for (size_t s = 0; s < layer.states.size(); ++s)
      Resolve(pending[s], layer, layer.states[s].transitions, p);
    if (auto any = lj.find("anyStateTransitions"); any != lj.end()) {
      auto anyPending = ReadTransitions(*any, *c, p, "any state");
      Resolve(anyPending, layer, layer.anyStateTransitions, p);
    }
    const std::string def = StringMember(lj, "defaultState");
    // An unknown name gives -1 from FindState, which is raised to 0, the first state.
    layer.defaultState = def.empty() ? 0 : std::max(0, layer.FindState(def));
    if (!def.empty() && layer.FindState(def) < 0)
      p.Fault(fmt::format("no default state \"{}\"; the first is used", def));
    c->layers.push_back(std::move(layer));
  }
  if (c->layers.empty()) {
    p.Fault("no usable layer");
    return nullptr;
  }
  return c;
}

}  // namespace Engine
