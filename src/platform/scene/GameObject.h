// GameObject: one element of the scene tree: a name, an active flag, a parent, ordered children,
// a RectTransform and owned components. Objects are owned by their parent, roots by their scene
// (SceneManager). Used by everything that builds or walks screens.
//
// Contract:
// - Create(name, parent) makes an object under `parent`, or as the last root of the active scene.
// - activeInHierarchy = activeSelf of the object and of every ancestor. SetActive and SetParent
//   run OnEnable/OnDisable on every component whose state changes (see Component.h for order).
// - Children keep their order (sibling index); SetParent appends; SetSiblingIndex moves.
// - Destroy(obj) is deferred: the object stays in the tree until the end of the frame, then its
//   subtree gets OnDisable/OnDestroy (children first), its routines end and it is deleted.
//   IsDestroyed() is true from the call on. Destroying twice is harmless.
// - FindChild("a/b/c") walks direct children by name, active or not, first match in child order
//   (with backtracking: a later "a" is tried when the first has no "b").
// - GetComponentInChildren / GetComponentsInChildren include the object itself and search depth
//   first; inactive objects are skipped unless includeInactive.
// - Instantiate copies a tree: names, active flags, rect values, and each component through the
//   ComponentRegistry (a new component of the same registered class with the serialized values
//   of the original). A component class that is not registered is left out with an error line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Ref.h"

namespace Engine {

class Scene;
class SceneManager;

class GameObject {
 public:
  // Use Create(); public for std::make_unique.
  GameObject(SceneManager& manager, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Deferred destruction (end of frame). A component: the component alone.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // A copy of `original` (see above) under `parent` (none: a root of the active scene). With
  // worldPositionStays the copy keeps the original's world position; otherwise its local values.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                                 bool worldPositionStays = false);
  // The object at PATH in the loaded scene and the kept objects (SceneManager::FindPath: the
  // first active match, else the first match).
  static GameObject* Find(std::string_view path);
  // Keeps a root object (or the root of the object's tree) alive across scene changes.
  static void DontDestroyOnLoad(GameObject* object);

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  bool activeSelf() const { return _active; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  GameObject* parent() const { return _parent; }
  // Moves the object under `parent` (none: root of its scene), as its last child. With
  // worldPositionStays the world position, scale and rotation are kept (local values change);
  // otherwise the local values are kept. Refuses (logs, answers false) a parent that is the
  // object itself or one of its descendants, or a destroyed parent.
  bool SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the sibling range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // Relative path of direct children, active or not ("a/b/c"); none when missing.
  GameObject* FindChild(std::string_view path) const;
  // "Root/a/b" path from the scene root, for messages and dumps.
  std::string Path() const;
  // True when `ancestor` is this object or one of its ancestors.
  bool IsChildOf(const GameObject* ancestor) const;

  RectTransform& rectTransform() { return _rect; }
  const RectTransform& rectTransform() const { return _rect; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddComponent(std::move(owned));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : _children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectComponents<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

  // Routines hosted by this object: they end when it is destroyed.
  RoutineHandle StartRoutine(Routine routine, std::function<void()> onComplete = {});
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Destroy was called on the object or one of its ancestors.
  bool IsDestroyed() const;
  Scene* scene() const;
  SceneManager& manager() const { return *_manager; }
  LifeToken lifeToken() const { return _life; }

 private:
  friend class SceneManager;
  friend class Scene;
  friend class Component;
  template <class T>
  void CollectComponents(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
    for (auto& child : _children) child->template CollectComponents<T>(out, includeInactive);
  }
  GameObject* FindChildParts(const std::vector<std::string_view>& parts, size_t index) const;

  SceneManager* _manager;
  std::string _name;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;  // the scene owning the root of this tree
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  RectTransform _rect;
  LifeToken _life;
  bool _active = true;
  bool _destroyPending = false;
};

// The names of an object path, in order: "a/b/c" gives a, b, c; "a//b" and a trailing "/" keep
// their empty names. Used by FindChild and SceneManager::FindPath.
std::vector<std::string_view> SplitObjectPath(std::string_view path);

}  // namespace Engine
