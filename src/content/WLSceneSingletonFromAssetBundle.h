// WLSceneSingletonFromAssetBundle<T>: a singleton whose screen object is made from the resource
// archives' template named _strName (T's class name unless set). Create() loads the template
// over frames and instantiates it, taking its T component as the instance; a missing template
// gives an empty object named _strName with a new T. Instance never creates. Release() runs
// Term, destroys the object and releases the template from the resource loader; destroying the
// instance's object by other means does the same.
//
//   class PopupSingleton : public WLSceneSingletonFromAssetBundle<PopupSingleton> { ... };
//   PopupSingleton::Create([] { PopupSingleton::Instance()->Show(...); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/ResourceManager.h"
#include "frame/ClassName.h"
#include "frame/WLDebug.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft {

template <class T>
class WLSceneSingletonFromAssetBundle : public Engine::Component {
 public:
  static void Create(std::function<void()> OnComplete_) {
    if (_strName.empty()) _strName = ClassNameOf<T>();
    if (_instance) {
      if (OnComplete_) OnComplete_();
      return;
    }
    // A second Create while the template is on its way waits for the same instance.
    _waiting.push_back(std::move(OnComplete_));
    if (_waiting.size() > 1) return;
    ResourceManager* manager = ResourceManager::Instance();
    if (!manager->assetBundleLoaderResource) manager->Initialize();
    manager->assetBundleLoaderResource->template GetAssetFromAssetBundleAsync<PrefabAsset>(
        _strName, true, [](std::shared_ptr<PrefabAsset> prefab) { Made(prefab.get()); }, [] { Made(nullptr); });
  }

  static T* Instance() { return _instance; }

  static void Release() {
    T* instance = _instance;
    if (!instance) return;
    _instance = nullptr;
    instance->Term();
    if (Engine::GameObject* object = instance->gameObject()) Engine::GameObject::Destroy(object);
    UnloadTemplate();
  }

  static const std::string& name() { return _strName; }
  static void SetName(std::string name) { _strName = std::move(name); }

  virtual void WenloAwake() {}
  virtual void Term() {}

 protected:
  void Awake() override {
    if (_instance && _instance != this) return;
    _instance = static_cast<T*>(this);
    WenloAwake();
  }
  void OnDestroy() override {
    if (_instance != this) return;
    _instance = nullptr;
    Term();
    UnloadTemplate();
  }

 private:
  static void UnloadTemplate() {
    ResourceManager* manager = ResourceManager::InstanceIfAny();
    if (manager && manager->assetBundleLoaderResource) manager->assetBundleLoaderResource->UnloadAsset(_strName);
  }
  static void Made(const PrefabAsset* prefab) {
    if (!_instance) {
      if (prefab) {
        Engine::GameObject* object = prefab->Instantiate(nullptr);
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (!component) WLDebug::LogError(_strName + " Component is null");
        else if (!_instance) _instance = component;
      } else {
        Engine::GameObject* object = Engine::GameObject::Create(_strName);
        T* component = object->AddComponent<T>();
        if (!_instance) _instance = component;
      }
    }
    std::vector<std::function<void()>> waiting;
    waiting.swap(_waiting);
    for (auto& action : waiting)
      if (action) action();
  }

  static inline T* _instance = nullptr;
  static inline std::string _strName;
  static inline std::vector<std::function<void()>> _waiting;
};

}  // namespace WenloSoft
