// SceneManager: the scene system of an Application. Owns the loaded scene and the keep-alive
// objects, drives the component lifecycle (Component.h), loads scenes by name, finds objects by
// path, and holds the prefab source and asset resolver that prefabs use.
// Engine::Scenes() answers the running application's manager (made on first use).
//
// Scene loading:
// - A scene named N is built by the builder registered for N (RegisterScene), or else from the
//   prefab document N of the prefab source (see Prefab.h: a document with "roots", or one
//   element that becomes the only root).
// - LoadScene(N) replaces the current scene at the end of the current frame: the old scene's
//   objects are destroyed (OnDisable/OnDestroy; their routines end), then N is built (Awake,
//   OnEnable), becomes the active scene and the scene-loaded listeners run. Objects kept with
//   DontDestroyOnLoad stay. Answers false (and logs) when N is unknown; nothing changes then.
// - LoadSceneAsync(N) answers an operation. In the end-of-frame phase of the frame after the
//   call, N's document is read and checked and progress() becomes 0.9 (an unknown N logs and the
//   operation is done with failed() true, progress 1). While allowSceneActivation is false it
//   stays at 0.9; in the first end-of-frame phase where it is true the scene replaces the
//   current one as LoadScene does, progress() becomes 1 and isDone() true, then the operation's
//   completion action runs. A later load request replaces a pending one (the earlier operation
//   fails).
// - Until a scene is loaded the active scene is an empty scene named "".
//
// Paths: FindPath("A/b/c") matches an object named A anywhere in the loaded scene and the kept
// objects (depth first, roots in order, kept objects after the scene), followed by direct
// children b and c. The first match that is active in the hierarchy is answered; when no match
// is active, the first match at all (so "expect PATH inactive" can see it).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Application.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Engine {

class PrefabSource;
class PrefabLibrary;

class SceneLoadOperation {
 public:
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  bool IsDone() const { return _done; }  // for co_await
  bool failed() const { return _failed; }
  bool allowSceneActivation() const { return _allow; }
  void SetAllowSceneActivation(bool allow) { _allow = allow; }
  const std::string& sceneName() const { return _name; }
  // Called once when the operation is done (loaded or failed); at once when it already is.
  void OnCompleted(std::function<void()> action);

 private:
  friend class SceneManager;
  void Complete(bool failed);
  std::string _name;
  float _progress = 0;
  bool _done = false;
  bool _failed = false;
  bool _allow = true;
  bool _prepared = false;
  long long _requestFrame = 0;
  std::vector<std::function<void()>> _completed;
};

class SceneManager final : public FrameSystem {
 public:
  explicit SceneManager(Application& app);
  ~SceneManager() override;

  Application& app() const { return _app; }

  // Scenes.
  Scene& activeScene() { return *_active; }
  const std::string& activeSceneName() const { return _active->name(); }
  Scene& keptObjects() { return *_kept; }
  void RegisterScene(std::string name, std::function<void()> build);
  bool LoadScene(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  // Called with the scene's name after a scene has been loaded and activated.
  int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
  void RemoveSceneLoadedListener(int handle);

  // Prefabs and assets.
  void SetPrefabSource(std::shared_ptr<PrefabSource> source);
  PrefabLibrary& prefabs() { return *_prefabs; }
  void SetAssetResolver(std::shared_ptr<AssetResolver> resolver) { _resolver = std::move(resolver); }
  AssetResolver* assetResolver() const { return _resolver.get(); }

  // Finding.
  GameObject* FindPath(std::string_view path) const;
  // Depth first over the loaded scene, then the kept objects (parents before children).
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  size_t ObjectCount() const;

  // While a build scope is open, new components are not woken: the scope's end wakes every
  // component made inside it, then enables those that are active (Instantiate, prefabs).
  void BeginBuild();
  void EndBuild();

  // FrameSystem.
  void StartAndUpdate() override;
  void LateUpdate() override;
  void EndOfFrame() override;
  void Shutdown() override;

  // Used by GameObject and Component.
  void OnComponentAdded(Component& component);
  void RefreshSubtree(GameObject& root);  // reconcile enable states after activation changes
  void RefreshComponent(Component& component);
  void MarkDestroyed(GameObject& object);
  void MarkDestroyed(Component& component);
  void AddRoot(std::unique_ptr<GameObject> object, Scene* scene);
  std::unique_ptr<GameObject> DetachFromParent(GameObject& object);

 private:
  void SetLive(Component& c, bool live);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void ProcessDestroyQueue();
  void ProcessSceneLoad();
  bool BuildScene(const std::string& name);
  bool CanBuild(const std::string& name, std::string* reason);
  void ReplaceScene(const std::string& name);
  void CompactUpdateList();
  // Component lists for subtree walks, reused (hooks may start nested walks, so one per depth).
  std::vector<Component*>& AcquireList();
  void ReleaseList();

  Application& _app;
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _kept;
  std::unordered_map<std::string, std::function<void()>> _builders;
  std::unique_ptr<PrefabLibrary> _prefabs;
  std::shared_ptr<AssetResolver> _resolver;

  std::vector<Component*> _updateList;
  std::vector<Component*> _startQueue;
  std::vector<Component*> _startBatch;
  bool _updateHoles = false;
  int _walking = 0;

  std::vector<GameObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  int _buildDepth = 0;
  std::vector<Component*> _built;
  std::vector<std::unique_ptr<std::vector<Component*>>> _listPool;
  size_t _listDepth = 0;

  std::shared_ptr<SceneLoadOperation> _pendingLoad;
  std::string _pendingSyncLoad;
  bool _hasPendingSyncLoad = false;
  struct LoadedListener {
    int handle;
    std::function<void(const std::string&)> call;
  };
  std::vector<LoadedListener> _loadedListeners;
  int _nextListener = 1;
};

// The running application's scene manager (installed into App() on first use).
SceneManager& Scenes();

}  // namespace Engine
