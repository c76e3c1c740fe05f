/*
 * Implements the scene tree, in which parents own their children and scenes own the roots. State
 * that depends on ancestors (activity, destruction, scene, path) is not cached but found by
 * climbing the _parent chain. SetActive and SetParent change the tree first and then have the
 * SceneManager refresh the subtree, while Destroy only passes a mark request on. Copying a tree
 * runs between BeginBuild and EndBuild and carries component values across as JSON.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace Engine {

GameObject::GameObject(SceneManager& manager, std::string name)
    : _manager(&manager), _name(std::move(name)), _rect(*this), _life(std::make_shared<const bool>(true)) {}

GameObject::~GameObject() {
  // Routines end first, while the object, its children and components are still whole (a
  // routine's locals may touch them as they are destroyed); then the children, last first.
  _manager->app().GetRoutines().StopAllOn(this);
  while (!_children.empty()) _children.pop_back();
  // Members are destroyed in reverse declaration order, so without this line _rect would be gone
  // before the components' destructors run.
  _components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  SceneManager& m = parent ? parent->manager() : Scenes();
  auto owned = std::make_unique<GameObject>(m, std::move(name));
  GameObject* raw = owned.get();
  if (parent) {
    raw->_parent = parent;
    parent->_children.push_back(std::move(owned));
  } else {
    m.AddRoot(std::move(owned), &m.activeScene());
  }
  return raw;
}

void GameObject::Destroy(GameObject* object) {
  if (object) object->manager().MarkDestroyed(*object);
}

void GameObject::Destroy(Component* component) {
  if (component && component->gameObject()) component->gameObject()->manager().MarkDestroyed(*component);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->_parent)
    if (!o->_active) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (_active == active) return;
  _active = active;
  _manager->RefreshSubtree(*this);
}

bool GameObject::IsDestroyed() const {
  for (const GameObject* o = this; o; o = o->_parent)
    if (o->_destroyPending) return true;
  return false;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->_parent)
    if (o == ancestor) return true;
  return false;
}

Scene* GameObject::scene() const {
  // Only the root's _scene counts; SetParent clears it when an object gets a parent.
  const GameObject* root = this;
  while (root->_parent) root = root->_parent;
  return root->_scene;
}

namespace {
float WorldRotation(const GameObject& o) {
  float r = 0;
  for (const GameObject* p = &o; p; p = p->parent()) r += p->rectTransform().localRotation();
  return r;
}
}  // namespace

bool GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _parent) return true;
  // IsChildOf starts at the object itself, so this one test also rejects self-parenting. A cycle
  // would make climbs to the root endless and leave the tree owning itself.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("GameObject \"" + _name + "\": cannot become a child of itself or of its own child \"" +
               parent->name() + "\"");
    return false;
  }
  if (parent && &parent->manager() != _manager) {
    Log::Error("GameObject \"" + _name + "\": the new parent belongs to another application");
    return false;
  }
  // Read before detaching: WorldRotation sums local rotations along the old parent chain, and
  // scene() climbs to the old root.
  Vector3 worldPos = _rect.position();
  Vector2 worldScale = _rect.lossyScale();
  float worldRot = WorldRotation(*this);
  Scene* oldScene = scene();

  std::unique_ptr<GameObject> self = _manager->DetachFromParent(*this);
  if (!self) return false;
  if (parent) {
    _parent = parent;
    _scene = nullptr;
    parent->_children.push_back(std::move(self));
  } else {
    _manager->AddRoot(std::move(self), oldScene ? oldScene : &_manager->activeScene());
  }
  if (worldPositionStays) {
    Vector2 parentScale = _parent ? _parent->rectTransform().lossyScale() : Vector2(1, 1);
    float parentRot = _parent ? WorldRotation(*_parent) : 0.0f;
    Vector3 s = _rect.localScale();
    // Divides the parent's scale back out: a world scale of 2 under a parent scaled 4 needs a
    // local 0.5. An axis the parent scales to zero has no solution, so the local value there
    // stays.
    s.x = parentScale.x != 0 ? worldScale.x / parentScale.x : s.x;
    s.y = parentScale.y != 0 ? worldScale.y / parentScale.y : s.y;
    _rect.SetLocalScale(s);
    _rect.SetLocalRotation(worldRot - parentRot);
    _rect.SetPosition(worldPos);
  }
  // Comes after the transform is restored, so hooks run by this refresh see the final placement.
  _manager->RefreshSubtree(*this);
  return true;
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
  Scene* s = scene();
  if (!_parent && !s) return 0;
  const auto& list = _parent ? _parent->_children : s->_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (_parent)
    list = &_parent->_children;
  else if (Scene* s = scene())
    list = &s->_roots;
  if (!list || list->empty()) return;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto b = list->begin();
  // Rotating only the range between the two slots shifts the others by one and keeps their order.
  // In A B C D, moving 0 to 2 gives B C A D; moving 3 to 1 gives A D B C.
  if (from < to)
    std::rotate(b + from, b + from + 1, b + to + 1);
  else
    std::rotate(b + to, b + from, b + from + 1);
}

GameObject* GameObject::FindChildParts(const std::vector<std::string_view>& parts, size_t index) const {
  // All names are used up, so this object is the match. A null from deeper down makes the caller's
  // loop try the next sibling of the same name.
  if (index >= parts.size()) return const_cast<GameObject*>(this);
  for (auto& child : _children) {
    if (child->_name != parts[index]) continue;
    if (GameObject* found = child->FindChildParts(parts, index + 1)) return found;
  }
  return nullptr;
}

std::vector<std::string_view> SplitObjectPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The <= lets a trailing slash yield its empty name: for "a/" the second pass starts at 2, the
  // size, and adds "". The parts are views into path, whose characters must outlive them.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  // Splitting an empty path gives one empty name, which could match a child that has no name; this
  // rules it out.
  if (path.empty()) return nullptr;
  return FindChildParts(SplitObjectPath(path), 0);
}

std::string GameObject::Path() const {
  std::string out = _name;
  for (const GameObject* p = _parent; p; p = p->_parent) out = p->_name + "/" + out;
  return out;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  _manager->OnComponentAdded(*raw);
  return raw;
}

RoutineHandle GameObject::StartRoutine(Routine routine, std::function<void()> onComplete) {
  return _manager->app().GetRoutines().Start(std::move(routine), this, std::move(onComplete));
}

void GameObject::StopRoutine(RoutineHandle handle) { _manager->app().GetRoutines().Stop(handle); }

void GameObject::StopAllRoutines() { _manager->app().GetRoutines().StopAllOn(this); }

namespace {
GameObject* CloneTree(const GameObject& source, GameObject* parent) {
  GameObject* copy = GameObject::Create(source.name(), parent);
  copy->rectTransform().CopyValuesFrom(source.rectTransform());
  copy->SetActive(source.activeSelf());
  auto& registry = ComponentRegistry::Instance();
  for (auto& c : source.components()) {
    // A component also counts as destroyed when its object is. With a destroyed source that would
    // drop them all, so in that case none is skipped.
    if (c->IsDestroyed() && !source.IsDestroyed()) continue;
    const std::string* name = registry.NameOf(*c);
    if (!name) {
      const Component& component = *c;
      Log::Error("Instantiate \"" + source.Path() + "\": component class " + typeid(component).name() +
                 " is not registered; the copy goes without it");
      continue;
    }
    auto clone = registry.Create(*name);
    Json::Value values = Json::Value::object();
    c->WriteFields(values);
    Json::FieldIssues issues;
    clone->ReadFields(values, &issues);
    for (auto& issue : issues) Log::Warning("Instantiate \"" + source.Path() + "\": " + *name + "." + issue.member + ": " + issue.reason);
    // The clone is still unattached, so this just stores the flag; AddComponent then hands over a
    // component with its values and flag in place.
    clone->SetEnabled(c->enabled());
    copy->AddComponent(std::move(clone));
  }
  // Children are copied from a snapshot: a component's hooks cannot run during the copy (the
  // build scope holds them back), so the source cannot change under us.
  for (auto& child : source.children()) CloneTree(*child, copy);
  return copy;
}
}  // namespace

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
  SceneManager& m = original.manager();
  m.BeginBuild();
  GameObject* copy = CloneTree(original, parent);
  // Placed before EndBuild, so the hooks held back by the build scope see the final position.
  if (worldPositionStays) copy->rectTransform().SetPosition(original.rectTransform().position());
  m.EndBuild();
  return copy;
}

GameObject* GameObject::Find(std::string_view path) { return Scenes().FindPath(path); }

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Moves the whole tree, since a scene holds only roots; a child cannot be kept without its
  // ancestors.
  GameObject* root = object;
  while (root->_parent) root = root->_parent;
  SceneManager& m = root->manager();
  if (root->_scene == &m.keptObjects()) return;
  std::unique_ptr<GameObject> owned = m.DetachFromParent(*root);
  if (owned) m.AddRoot(std::move(owned), &m.keptObjects());
}

}  // namespace Engine
