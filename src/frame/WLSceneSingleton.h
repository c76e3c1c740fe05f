// WLSceneSingleton<T>: a screen component of which one object is the registered instance. The
// first T woken registers itself and runs WenloAwake; later ones stay unregistered (they are not
// destroyed). Instance() makes an empty screen object named after T with a T component when none
// is registered. Release() runs Term, destroys the instance's object and clears the
// registration; destroying the registered instance's object by other means runs Term too.
//
//   class GlobalManager : public WLSceneSingleton<GlobalManager> {
//     void WenloAwake() override { ... }
//   };
//
// Used by every manager of the game (ObjectPoolManager, MainThreadQueue, ResourceManager, ...).
#pragma once

#include "frame/ClassName.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft {

template <class T>
class WLSceneSingleton : public Engine::Component {
 public:
  // The registered instance; made on demand.
  static T* Instance() {
    if (!_instance) {
      Engine::GameObject* object = Engine::GameObject::Create(ClassNameOf<T>());
      T* made = object->AddComponent<T>();
      // Inside a build scope Awake comes later; the new object is the instance all the same.
      if (!_instance) _instance = made;
    }
    return _instance;
  }
  // The registered instance or none; never makes one.
  static T* InstanceIfAny() { return _instance; }
  static bool HasInstance() { return _instance != nullptr; }

  static void Release() {
    T* instance = _instance;
    if (!instance) return;
    _instance = nullptr;  // first, so the object's OnDestroy does not run Term again
    instance->Term();
    if (Engine::GameObject* object = instance->gameObject()) Engine::GameObject::Destroy(object);
  }

  // Set-up of the registered instance, once, when it wakes.
  virtual void WenloAwake() {}
  // Tear-down of the registered instance, when it is released or destroyed.
  virtual void Term() {}

 protected:
  void Awake() override {
    if (_instance && _instance != this) return;  // a second object: left unregistered
    _instance = static_cast<T*>(this);
    WenloAwake();
  }
  void OnDestroy() override {
    // Only the registered instance's end releases the singleton: a duplicate going away leaves
    // the real instance alone.
    if (_instance != this) return;
    _instance = nullptr;
    Term();
  }

 private:
  static inline T* _instance = nullptr;
};

}  // namespace WenloSoft
