// AnimatorController: the data of a state-machine animator, read from a JSON document (inline
// in a prefab's Animator, or an asset). Parameters (bool, trigger, float), layers of states,
// each state with a clip of keyframe tracks, a speed and a loop flag, and transitions with
// conditions and exit times. Shared read-only by every Animator that uses it.
//
// Document:
//   {"parameters": [{"name": "open", "type": "bool"|"trigger"|"float", "default": false}],
//    "layers": [{"name": "Base Layer", "defaultState": "idle",
//      "states": [{"name": "popup_animator_show", "speed": 1, "loop": false,
//        "clip": {"length": 0.5, "tracks": [
//          {"path": "Bg", "property": "alpha", "interpolation": "linear"|"step"|"smooth",
//           "keys": [[0, 0], [0.5, 0.7]]}]},          // [time, value...] or {"time", "value"}
//        "transitions": [{"to": "popup_animator_idle", "exitTime": 1,
//                         "conditions": [{"parameter": "open", "mode": "if"}]}]}],
//      "anyStateTransitions": [...]}]}
// Track properties and their values: "position" [x, y, z] (local position), "anchoredPosition"
// [x, y], "sizeDelta" [w, h], "scale" [x, y, z], "rotation" [z degrees], "alpha" [a] (the
// element's CanvasGroup, else its graphic's colour alpha), "color" [r, g, b, a], "active" [0|1]
// (always stepped), "fillAmount" [f] (its Image). path is relative to the animator's element
// ("" = the element itself, "a/b" = child b of child a).
// Condition modes: "if", "ifNot" (bools and triggers), "greater", "less", "equals", "notEqual"
// (floats, against "threshold"). A transition fires when its conditions hold and, with an exit
// time, when the state's normalized time has reached it; it switches at once (no blending; a
// "duration" member is accepted and ignored).
// A clip may carry "events": [{"time": 0.4, "function": "TouchAble"}]: at that time of the clip
// the animator calls the named function on its element's receivers (see Animator.h).
// A state without a clip, or with length 0, lasts one second for its normalized time.
// Faults (wrong types, unknown properties or states, unsorted keys) are logged with the
// document's origin; the faulty item is left out and the rest is used.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"
#include "platform/scene/AssetRef.h"

namespace Engine {

enum class AnimProperty {
  Position,
  AnchoredPosition,
  SizeDelta,
  Scale,
  Rotation,
  Alpha,
  Color,
  Active,
  FillAmount
};
enum class AnimInterpolation { Linear, Step, Smooth };

struct AnimKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};
};

struct AnimTrack {
  std::string path;
  AnimProperty property = AnimProperty::Position;
  AnimInterpolation interpolation = AnimInterpolation::Linear;
  int components = 1;  // values per key
  std::vector<AnimKey> keys;
  // The value at time t (clamped to the first and last keys).
  AnimKey Sample(float t) const;
};

// A named function called when the clip's time passes `time` (seconds).
struct AnimEvent {
  float time = 0;
  std::string function;
};

struct AnimClip {
  float length = 0;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // in time order
};

enum class ParamType { Bool, Trigger, Float };

struct AnimParameter {
  std::string name;
  ParamType type = ParamType::Bool;
  float defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
  int parameter = -1;  // index into parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimTransition {
  int to = -1;  // state index in the layer
  bool hasExitTime = false;
  float exitTime = 1;
  std::vector<AnimCondition> conditions;
};

struct AnimState {
  std::string name;
  float speed = 1;
  bool loop = false;
  AnimClip clip;
  std::vector<AnimTransition> transitions;
  // Seconds that normalized time 1 stands for.
  float Duration() const { return clip.length > 0 ? clip.length : 1.0f; }
};

struct AnimLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimState> states;
  std::vector<AnimTransition> anyStateTransitions;
  int FindState(std::string_view name) const;
};

class AnimatorController {
 public:
  // Answers none (logged with origin) when the document is not an object or has no state.
  static std::shared_ptr<const AnimatorController> Parse(const Json::Value& document,
                                                         std::string_view origin);
  static std::shared_ptr<const AnimatorController> ParseText(std::string_view text, std::string_view origin);

  std::vector<AnimParameter> parameters;
  std::vector<AnimLayer> layers;
  int FindParameter(std::string_view name) const;
};

// The asset form ({"asset": "PopupAnimator"} resolved by the archive loader).
class AnimatorControllerAsset : public Asset {
 public:
  std::shared_ptr<const AnimatorController> controller;
};

}  // namespace Engine
