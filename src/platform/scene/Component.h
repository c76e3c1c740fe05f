// Component: the base of every behaviour attached to a GameObject (UI widgets, animators, the
// game's screen objects). Owned by its GameObject; made with GameObject::AddComponent<T>() or by
// a prefab through the ComponentRegistry.
//
// Lifecycle (the SceneManager drives it; the order is fixed and tested):
// - Awake      once, when the component is created. For a tree made by Instantiate or from a
//              prefab: after the whole tree and every serialized value exist, in depth-first
//              order (parents first, components in their order). Called whether or not the
//              object is active, so a component can bind its fields to its elements at once.
// - OnEnable   each time the component becomes enabled && activeInHierarchy (after Awake);
//              parents before children, components in order.
// - Start      once, before the first Update: at the start of the first update phase that
//              begins after the component was first enabled (enabled during Update, a routine
//              or LateUpdate of frame k: started in frame k + 1; enabled before frame k's
//              update phase, in its fixed steps or before the frame: started in frame k).
// - Update     every frame while enabled and active, after every due Start; in the order the
//              components were enabled.
// - LateUpdate every frame after the routine phase, same order as Update.
// - OnDisable  each time it stops being enabled && activeInHierarchy; children before parents,
//              components in reverse order.
// - OnDestroy  once, at the end of the frame in which Destroy was called (OnDisable first when it
//              was enabled); children before parents, components in reverse order.
// Hooks may create, activate, move and destroy objects at any time: changes made while the tree
// is walked are applied safely (a component enabled during Update is not updated in that frame;
// a destroyed object stays in the tree until the end of the frame).
#pragma once

#include <string>

#include "platform/core/Routine.h"
#include "platform/json/Json.h"
#include "platform/scene/Ref.h"

namespace Engine {

class GameObject;
class RectTransform;
class SceneManager;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return _gameObject; }
  RectTransform& rectTransform() const;

  // The enabled flag (serialized as "enabled"); the hooks follow it.
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // enabled && the object is active in the hierarchy (and OnEnable has been called).
  bool isActiveAndEnabled() const { return _live; }
  // Destroy has been called on the component or its object.
  bool IsDestroyed() const;

  // For Ref<T>: expires when the component is deleted.
  LifeToken lifeToken() const { return _life; }

  // Routines hosted by this component's GameObject.
  RoutineHandle StartRoutine(Routine routine, std::function<void()> onComplete = {});
  void StopRoutine(RoutineHandle handle);

  // Serialized values: read from / written to a prefab element's component object by member
  // name. ENGINE_SERIALIZED_FIELDS (below) writes both from a VisitFields member.
  virtual void ReadFields(const Json::Value& values, Json::FieldIssues* issues) {
    (void)values;
    (void)issues;
  }
  virtual void WriteFields(Json::Value& out) const { (void)out; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class SceneManager;
  GameObject* _gameObject = nullptr;
  LifeToken _life = std::make_shared<const bool>(true);
  int _updateIndex = -1;  // slot in the scene manager's update list, -1 when not listed
  bool _enabled = true;
  bool _awoken = false;
  bool _live = false;     // OnEnable called, OnDisable not yet
  bool _started = false;
  bool _destroyPending = false;
  bool _destroyed = false;
};

}  // namespace Engine

// Inside a component class with `template <class V> void VisitFields(V& v) { v("speed", speed); }`
// generates ReadFields/WriteFields that handle the base class's fields first, then this class's.
#define ENGINE_SERIALIZED_FIELDS(Base)                                                               \
  void ReadFields(const ::Engine::Json::Value& values, ::Engine::Json::FieldIssues* issues) override { \
    Base::ReadFields(values, issues);                                                                \
    ::Engine::Json::Fill(values, *this, issues);                                                     \
  }                                                                                                  \
  void WriteFields(::Engine::Json::Value& out) const override {                                      \
    Base::WriteFields(out);                                                                          \
    ::Engine::Json::Value mine = ::Engine::Json::ToValue(*this);                                     \
    for (auto& item : mine.items()) out[item.key()] = item.value();                                  \
  }
