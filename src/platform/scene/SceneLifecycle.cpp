// The component lifecycle part of SceneManager: waking, enabling and disabling, the update
// walks and deferred destruction (the order is written down in Component.h).
#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace Engine {

namespace {
// Components of a subtree, parents first, each object's components in order.
void Collect(GameObject& object, std::vector<Component*>& out) {
  for (auto& c : object.components()) out.push_back(c.get());
  for (auto& child : object.children()) Collect(*child, out);
}

// Runs one hook. An exception escaping a component's hook is logged (with the object's path and
// the hook) and the frame goes on, as one faulty component must not stop the game.
template <class Hook>
void Call(Component& c, Hook hook, const char* name) {
  try {
    hook();
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Exception, std::string(name) + " of " + c.gameObject()->Path() + ": " + e.what());
  } catch (...) {
    Log::Write(LogLevel::Exception, std::string(name) + " of " + c.gameObject()->Path() + ": unknown exception");
  }
}

// An object waiting for destruction keeps running until the end of the frame.
bool WantsLive(const Component& c) { return c.enabled() && c.gameObject()->activeInHierarchy(); }
}  // namespace

void SceneManager::BeginBuild() { ++_buildDepth; }

void SceneManager::EndBuild() {
  if (_buildDepth == 0 || --_buildDepth > 0) return;
  std::vector<Component*> built;
  built.swap(_built);
  // Awake for the whole tree first, so every component can find its siblings' components
  // ready; then OnEnable, parents first. (Nothing is deleted before the end of the frame, so the
  // pointers stay valid while the hooks run.)
  for (Component* c : built) {
    if (c->_awoken || c->_destroyed) continue;
    c->_awoken = true;
    Call(*c, [c] { c->Awake(); }, "Awake");
  }
  for (Component* c : built) RefreshComponent(*c);
}

void SceneManager::OnComponentAdded(Component& c) {
  if (_buildDepth > 0) {
    _built.push_back(&c);
    return;
  }
  c._awoken = true;
  Call(c, [&c] { c.Awake(); }, "Awake");
  RefreshComponent(c);
}

void SceneManager::SetLive(Component& c, bool live) {
  c._live = live;
  if (live) {
    c._updateIndex = static_cast<int>(_updateList.size());
    _updateList.push_back(&c);
    if (!c._started) _startQueue.push_back(&c);
    Call(c, [&c] { c.OnEnable(); }, "OnEnable");
  } else {
    if (c._updateIndex >= 0) {
      _updateList[static_cast<size_t>(c._updateIndex)] = nullptr;
      c._updateIndex = -1;
      _updateHoles = true;
    }
    Call(c, [&c] { c.OnDisable(); }, "OnDisable");
  }
}

void SceneManager::RefreshComponent(Component& c) {
  if (!c._awoken || c._destroyed) return;
  bool want = WantsLive(c) && !c._destroyed;
  if (want != c._live) SetLive(c, want);
}

std::vector<Component*>& SceneManager::AcquireList() {
  if (_listDepth == _listPool.size()) _listPool.push_back(std::make_unique<std::vector<Component*>>());
  auto& list = *_listPool[_listDepth++];
  list.clear();
  return list;
}

void SceneManager::ReleaseList() {
  if (_listDepth > 0) --_listDepth;
}

void SceneManager::RefreshSubtree(GameObject& root) {
  // Activation changes are frequent (popups, tabs, list items): the list is a reused buffer.
  std::vector<Component*>& list = AcquireList();
  Collect(root, list);
  // Disables children first (reverse order), then enables parents first. Each state is read
  // again right before its hook, so hooks that change the tree are taken into account.
  for (size_t i = list.size(); i-- > 0;) {
    Component& c = *list[i];
    if (c._awoken && !c._destroyed && c._live && !WantsLive(c)) SetLive(c, false);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->_awoken && !c->_destroyed && !c->_live && WantsLive(*c)) SetLive(*c, true);
  }
  ReleaseList();
}

void SceneManager::CompactUpdateList() {
  if (!_updateHoles || _walking > 0) return;
  _updateHoles = false;
  size_t out = 0;
  for (size_t i = 0; i < _updateList.size(); ++i) {
    Component* c = _updateList[i];
    if (!c) continue;
    c->_updateIndex = static_cast<int>(out);
    _updateList[out++] = c;
  }
  _updateList.resize(out);
}

void SceneManager::StartAndUpdate() {
  ++_walking;
  // Start: every component enabled since the previous frame's start pass. Components enabled
  // by these Starts wait for the next frame.
  _startBatch.clear();
  _startBatch.swap(_startQueue);
  for (size_t i = 0; i < _startBatch.size(); ++i) {
    Component* c = _startBatch[i];
    if (!c || c->_started || !c->_live || c->_destroyed) continue;
    c->_started = true;
    Call(*c, [c] { c->Start(); }, "Start");
  }
  _startBatch.clear();
  // Update: the list as it was when the walk began; slots of components disabled meanwhile are
  // empty, components enabled meanwhile are appended and not started yet.
  const size_t n = _updateList.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _updateList[i];
    if (c && c->_started) Call(*c, [c] { c->Update(); }, "Update");
  }
  --_walking;
  CompactUpdateList();
}

void SceneManager::LateUpdate() {
  ++_walking;
  const size_t n = _updateList.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _updateList[i];
    if (c && c->_started) Call(*c, [c] { c->LateUpdate(); }, "LateUpdate");
  }
  --_walking;
  CompactUpdateList();
}

void SceneManager::EndOfFrame() {
  ProcessDestroyQueue();
  ProcessSceneLoad();
  ProcessDestroyQueue();
  CompactUpdateList();
}

// ---- destruction ----

void SceneManager::MarkDestroyed(GameObject& object) {
  if (object._destroyPending) return;
  object._destroyPending = true;
  _destroyQueue.push_back(&object);
}

void SceneManager::MarkDestroyed(Component& c) {
  if (c._destroyPending || c._destroyed) return;
  c._destroyPending = true;
  _componentDestroyQueue.push_back(&c);
}

void SceneManager::DestroyComponentNow(Component& c) {
  if (c._destroyed) return;
  if (c._live) SetLive(c, false);
  if (c._awoken) Call(c, [&c] { c.OnDestroy(); }, "OnDestroy");
  c._destroyed = true;
  if (c._live) SetLive(c, false);  // enabled again by its own OnDestroy
  if (c._updateIndex >= 0) {
    _updateList[static_cast<size_t>(c._updateIndex)] = nullptr;
    c._updateIndex = -1;
    _updateHoles = true;
  }
  std::replace(_startQueue.begin(), _startQueue.end(), &c, static_cast<Component*>(nullptr));
  std::replace(_startBatch.begin(), _startBatch.end(), &c, static_cast<Component*>(nullptr));
  std::replace(_built.begin(), _built.end(), &c, static_cast<Component*>(nullptr));
}

void SceneManager::DestroyNow(GameObject& top) {
  // Hooks first, children before parents and components in reverse order: OnDisable for the
  // live ones, then OnDestroy. Hooks may add objects or components to the subtree; the loop
  // runs until every component of the subtree has been through its hooks.
  std::vector<Component*> list;
  for (int pass = 0; pass < 8; ++pass) {
    list.clear();
    Collect(top, list);
    bool pending = false;
    for (size_t i = list.size(); i-- > 0;)
      if (list[i]->_live && !list[i]->_destroyed) {
        SetLive(*list[i], false);
        pending = true;
      }
    for (size_t i = list.size(); i-- > 0;) {
      if (list[i]->_destroyed) continue;
      DestroyComponentNow(*list[i]);
      pending = true;
    }
    if (!pending) break;
  }
  list.clear();
  Collect(top, list);
  for (Component* c : list) {
    c->_destroyed = true;
    if (c->_updateIndex >= 0) {
      _updateList[static_cast<size_t>(c->_updateIndex)] = nullptr;
      c->_updateIndex = -1;
      _updateHoles = true;
    }
    std::replace(_startQueue.begin(), _startQueue.end(), c, static_cast<Component*>(nullptr));
    std::replace(_built.begin(), _built.end(), c, static_cast<Component*>(nullptr));
  }
  std::unique_ptr<GameObject> owned = DetachFromParent(top);
  owned.reset();  // deletes the subtree; each object ends its routines
}

void SceneManager::ProcessDestroyQueue() {
  // Components destroyed alone.
  for (int guard = 0; guard < 64 && !_componentDestroyQueue.empty(); ++guard) {
    std::vector<Component*> batch;
    batch.swap(_componentDestroyQueue);
    for (Component* c : batch) {
      if (c->_destroyed) continue;
      GameObject* owner = c->gameObject();
      if (owner->IsDestroyed()) continue;  // it goes with its object
      DestroyComponentNow(*c);
      auto& comps = owner->_components;
      comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                  comps.end());
    }
  }
  // Objects: each queued object whose ancestors are not queued takes its subtree with it. The
  // queue holds weak tokens, so an object deleted with an earlier one is skipped.
  for (int guard = 0; guard < 64 && !_destroyQueue.empty(); ++guard) {
    std::vector<std::pair<GameObject*, std::weak_ptr<const bool>>> batch;
    batch.reserve(_destroyQueue.size());
    for (GameObject* o : _destroyQueue) batch.emplace_back(o, o->lifeToken());
    _destroyQueue.clear();
    for (auto& [object, token] : batch) {
      if (token.expired()) continue;
      bool ancestorPending = false;
      for (GameObject* p = object->parent(); p; p = p->parent())
        if (p->_destroyPending) ancestorPending = true;
      if (ancestorPending) continue;
      DestroyNow(*object);
    }
  }
  if (!_destroyQueue.empty() || !_componentDestroyQueue.empty())
    Log::Error("Scene: destruction keeps destroying more objects; the rest waits for the next frame");
}

}  // namespace Engine
