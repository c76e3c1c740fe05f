// Animator: plays the states of an AnimatorController on its element and the elements under it
// (popups' show/idle/hide, the lobby's open animation, menu transitions).
//
// Timing (the game's waits rely on it):
// - Play(state, layer, normalizedTime) enters the state at once at that normalized time and
//   applies its pose in the same call; the frame of the call does not advance it further.
// - Each later frame's update advances every layer by deltaTime × speed × the state's speed
//   (unscaledDeltaTime with unscaledTime), then takes the transitions that hold (any-state
//   transitions first, then the state's own, in order; triggers they test are used up), then
//   applies the pose.
// - normalizedTime is time / duration: 0 at the start, 1 at the end, growing past 1 (a looping
//   state repeats its pose; a non-looping one holds its last pose). An exit-time transition
//   carries the time past its exit time into the next state.
// - On enable the layers restart in their default states (triggers cleared), unless Play was
//   called in the same frame; a disabled animator does not advance.
// Animation events: when a layer's time passes an event of its state's clip (from the time of
// the previous frame, included, to this frame's, excluded; each pass of a looping state anew),
// the animator calls the event's function on the components of its own element that receive
// events (IAnimationEventReceiver), in their order, until one takes it; a name no receiver
// takes is logged. An event at time 0 fires in the first update after the state is entered.
// Play() that jumps forward within the playing state fires the events it passes over (so a
// block raised by one event is always lowered by its partner when the player skips).
// A receiver may Play() or destroy the animator: the events after it in that frame are dropped.
// The controller is the serialized "controller" member: an inline document or a reference
// ({"asset": ...}) resolved to an AnimatorControllerAsset; or SetController from code.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventInterfaces.h"

namespace Engine {

class GameObject;

// A component that takes the animation events of the animator on its element.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  // Answers whether it has a function of that name (and called it).
  virtual bool OnAnimationEvent(std::string_view function) = 0;
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component, public ITransitionAnimator {
 public:
  float speed = 1;
  bool unscaledTime = false;

  void ReadFields(const Json::Value& values, Json::FieldIssues* issues) override;
  void WriteFields(Json::Value& out) const override;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const;

  // layer -1: the first layer that has the state. Answers false (logged) for an unknown state.
  bool Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  bool HasState(std::string_view state, int layer = 0) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;

  void SetTrigger(const std::string& name) override;
  void ResetTrigger(const std::string& name) override;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // Advances by dt seconds (already scaled) and applies the pose; the update phase calls it.
  void Advance(double dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct LayerState {
    int state = -1;
    double time = 0;  // seconds into the state
  };
  void Bind();
  void ResetToDefaults();
  void Enter(int layer, int state, double time);
  bool ConditionsHold(const AnimTransition& t) const;
  void ConsumeTriggers(const AnimTransition& t);
  void TakeTransitions(int layer);
  void ApplyPose(int layer);
  // Calls the events of the layer's state whose time lies in [from, to) (looping states by
  // pass). Answers false when a receiver changed the layer's state or destroyed the animator.
  bool FireEvents(int layer, double from, double to);
  void SendEvent(const AnimEvent& event);
  GameObject* Resolve(const std::string& path);
  int ParamIndex(std::string_view name) const;

  Json::Value _document;    // inline controller as read
  AssetRef _controllerRef;  // or a reference
  std::shared_ptr<const AnimatorController> _controller;
  std::vector<LayerState> _layers;
  std::vector<float> _params;
  std::unordered_map<std::string, Ref<GameObject>> _targets;
  long long _playedFrame = -1;
  unsigned _entered = 0;  // counts Enter calls: a receiver that plays a state stops the events
  bool _bound = false;
};

}  // namespace Engine
