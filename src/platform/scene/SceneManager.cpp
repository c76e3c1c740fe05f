/*
 * Holds two root lists, the active scene and the kept objects, and swaps whole scenes in and out
 * of the first. A load request is only recorded when made; ProcessSceneLoad, called from
 * EndOfFrame between two runs of the destroy queue, carries it out by emptying the old scene,
 * building the new one inside a build scope and then telling the listeners. Path lookup and object
 * walks go depth first over both lists. AddRoot and DetachFromParent move ownership of objects
 * into and out of the tree.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Prefab.h"

namespace Engine {

void RegisterSceneComponents();  // Canvas.cpp

// ---- load operation ----

void SceneLoadOperation::OnCompleted(std::function<void()> action) {
  if (!action) return;
  if (_done) {
    action();
    return;
  }
  _completed.push_back(std::move(action));
}

void SceneLoadOperation::Complete(bool failed) {
  if (_done) return;
  _done = true;
  _failed = failed;
  _progress = 1;
  // The actions are moved out first, so one that calls OnCompleted again runs its new action at
  // once through the _done branch and cannot change the list being walked.
  auto actions = std::move(_completed);
  _completed.clear();
  for (auto& a : actions) a();
}

// ---- manager ----

SceneManager::SceneManager(Application& app)
    : _app(app),
      _active(std::make_unique<Scene>("")),
      _kept(std::make_unique<Scene>("DontDestroyOnLoad")),
      _prefabs(std::make_unique<PrefabLibrary>()) {
  RegisterSceneComponents();
  _updateList.reserve(256);
  _startQueue.reserve(64);
  _startBatch.reserve(64);
}

SceneManager::~SceneManager() { Shutdown(); }

// The cast is unchecked, so the application's scene system must be a SceneManager. On first use
// the raw pointer is taken before ownership moves to the application.
SceneManager& Scenes() {
  Application& app = App();
  if (FrameSystem* system = app.GetSceneSystem()) return static_cast<SceneManager&>(*system);
  auto owned = std::make_unique<SceneManager>(app);
  SceneManager* raw = owned.get();
  app.SetSceneSystem(std::move(owned));
  return *raw;
}

void SceneManager::Shutdown() {
  // Everything is destroyed with its full lifecycle, kept objects too.
  for (int pass = 0; pass < 4; ++pass) {
    // OnDestroy hooks can add new roots, so the scan repeats until a pass finds none, four passes
    // at most. MarkDestroyed only queues, which keeps the root lists unchanged while they are
    // walked.
    bool any = false;
    for (Scene* s : {_active.get(), _kept.get()}) {
      if (!s) continue;
      for (auto& root : s->_roots) {
        MarkDestroyed(*root);
        any = true;
      }
    }
    if (!any) break;
    ProcessDestroyQueue();
  }
  if (_pendingLoad) {
    auto op = std::move(_pendingLoad);
    op->Complete(true);
  }
}

// Registering a name again replaces its builder. An empty function still counts as a known scene
// and builds one without objects.
void SceneManager::RegisterScene(std::string name, std::function<void()> build) {
  _builders[std::move(name)] = std::move(build);
}

// Looks in the same order as BuildScene, builders before prefab documents; reason is written only
// when the answer is false.
bool SceneManager::CanBuild(const std::string& name, std::string* reason) {
  if (_builders.count(name)) return true;
  if (_prefabs->Document(name)) return true;
  *reason = "no scene of that name";
  return false;
}

bool SceneManager::LoadScene(std::string_view name) {
  std::string n(name);
  std::string reason;
  if (!CanBuild(n, &reason)) {
    Log::Error("Scene \"" + n + "\" cannot be loaded: " + reason);
    return false;
  }
  if (_pendingLoad) {
    // Taken out of the member before its actions run, so an action does not find the failed
    // operation still pending.
    auto op = std::move(_pendingLoad);
    op->Complete(true);
  }
  _pendingSyncLoad = n;
  _hasPendingSyncLoad = true;
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->_name = std::string(name);
  op->_requestFrame = _app.GetTime().frameCount();
  if (_pendingLoad) {
    Log::Warning("Scene load of \"" + _pendingLoad->_name + "\" replaced by \"" + op->_name + "\"");
    auto old = std::move(_pendingLoad);
    old->Complete(true);
  }
  _pendingLoad = op;
  return op;
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
  // Handles count up from 1 and are not reused after a removal.
  int h = _nextListener++;
  _loadedListeners.push_back({h, std::move(listener)});
  return h;
}

void SceneManager::RemoveSceneLoadedListener(int handle) {
  std::erase_if(_loadedListeners, [handle](const LoadedListener& l) { return l.handle == handle; });
}

void SceneManager::SetPrefabSource(std::shared_ptr<PrefabSource> source) { _prefabs->SetSource(std::move(source)); }

void SceneManager::ProcessSceneLoad() {
  if (_hasPendingSyncLoad) {
    // Flag and name are taken before ReplaceScene, so a LoadScene made by a hook, builder or
    // listener is kept for the next end of frame.
    _hasPendingSyncLoad = false;
    std::string name = std::move(_pendingSyncLoad);
    ReplaceScene(name);
  }
  if (!_pendingLoad) return;
  std::shared_ptr<SceneLoadOperation> op = _pendingLoad;
  if (!op->_prepared) {
    // Holds the operation back until a frame later than its request: asked for in frame 10, it
    // returns here at the end of frame 10 and is prepared at the end of frame 11. If activation is
    // allowed, the scene is replaced in that same pass.
    if (_app.GetTime().frameCount() <= op->_requestFrame) return;
    std::string reason;
    if (!CanBuild(op->_name, &reason)) {
      Log::Error("Scene \"" + op->_name + "\" cannot be loaded: " + reason);
      _pendingLoad.reset();
      op->Complete(true);
      return;
    }
    op->_prepared = true;
    op->_progress = 0.9f;
  }
  if (!op->_allow) return;
  // Cleared before the replacement, so a LoadSceneAsync made while the new scene builds is stored
  // and not wiped afterwards.
  _pendingLoad.reset();
  ReplaceScene(op->_name);
  op->Complete(false);
}

void SceneManager::ReplaceScene(const std::string& name) {
  // The old scene's objects go first, with their lifecycle; objects its hooks create in the old
  // scene go with it.
  for (int pass = 0; pass < 4 && _active->rootCount() > 0; ++pass) {
    for (auto& root : _active->_roots) MarkDestroyed(*root);
    ProcessDestroyQueue();
  }
  _active = std::make_unique<Scene>(name);
  BeginBuild();
  bool built = BuildScene(name);
  EndBuild();
  if (!built) Log::Error("Scene \"" + name + "\" was loaded empty");
  // Works on a copy because a listener may add or remove listeners. One removed by an earlier
  // listener is still called in this round, and one added waits for the next load.
  auto listeners = _loadedListeners;
  for (auto& l : listeners)
    if (l.call) l.call(name);
}

bool SceneManager::BuildScene(const std::string& name) {
  if (auto it = _builders.find(name); it != _builders.end()) {
    if (it->second) it->second();
    return true;
  }
  const Json::Value* doc = _prefabs->Document(name);
  if (!doc) return false;
  _prefabs->InstantiateRoots(*doc, name);
  return true;
}

// ---- finding ----

namespace {
// Every match of parts[index..] below `object`, depth first; stops when visit answers true.
bool MatchRest(GameObject& object, const std::vector<std::string_view>& parts, size_t index,
               const std::function<bool(GameObject&)>& visit) {
  // All parts are used up, so this object is the end of the path. When visit answers false the
  // search backtracks: with two children named b, the second is tried too.
  if (index == parts.size()) return visit(object);
  for (auto& child : object.children())
    if (child->name() == parts[index] && MatchRest(*child, parts, index + 1, visit)) return true;
  return false;
}

bool Walk(GameObject& object, const std::function<bool(GameObject&)>& visit) {
  if (visit(object)) return true;
  // Index and size are read again at each step, so children that visit appends are walked as well.
  for (size_t i = 0; i < object.children().size(); ++i)
    if (Walk(*object.children()[i], visit)) return true;
  return false;
}
}  // namespace

GameObject* SceneManager::FindPath(std::string_view path) const {
  if (path.empty()) return nullptr;
  auto parts = SplitObjectPath(path);
  GameObject* firstAny = nullptr;
  GameObject* firstActive = nullptr;
  // An active match ends the search; an inactive one is only remembered as the fallback. If two
  // objects fit A/b and only the second is active, the second is answered.
  auto onMatch = [&](GameObject& o) {
    if (!firstAny) firstAny = &o;
    if (o.activeInHierarchy()) {
      firstActive = &o;
      return true;
    }
    return false;
  };
  auto onObject = [&](GameObject& o) { return o.name() == parts[0] && MatchRest(o, parts, 1, onMatch); };
  for (Scene* s : {_active.get(), _kept.get()})
    for (auto& root : s->_roots)
      if (Walk(*root, onObject)) return firstActive;
  return firstActive ? firstActive : firstAny;
}

void SceneManager::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  for (Scene* s : {_active.get(), _kept.get()})
    for (size_t i = 0; i < s->_roots.size(); ++i) Walk(*s->_roots[i], [&](GameObject& o) {
        visit(o);
        return false;
      });
}

size_t SceneManager::ObjectCount() const {
  size_t n = 0;
  ForEachObject([&](GameObject&) { ++n; });
  return n;
}

// ---- tree ownership ----

void SceneManager::AddRoot(std::unique_ptr<GameObject> object, Scene* scene) {
  // A root has a scene and no parent; DetachFromParent tests the parent first, so a leftover one
  // would send it to the wrong list.
  object->_parent = nullptr;
  object->_scene = scene;
  scene->_roots.push_back(std::move(object));
}

std::unique_ptr<GameObject> SceneManager::DetachFromParent(GameObject& object) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (object._parent)
    list = &object._parent->_children;
  else if (object._scene)
    list = &object._scene->_roots;
  if (!list) return nullptr;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (it->get() != &object) continue;
    // Ownership must leave the slot before erase, which would otherwise delete the object. The
    // caller now owns it with its subtree, and dropping the result deletes both.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    object._parent = nullptr;
    object._scene = nullptr;
    return owned;
  }
  return nullptr;
}
}  // namespace Engine
