// MainThreadQueue: the persistent scene singleton that runs queued actions one per fixed
// simulation step, in the order they were added. The boot chain, the configuration load and the
// lobby's reaction to a clear use it to run a step at the next fixed step rather than at once.
// Filled and run on the main thread only.
#pragma once

#include <deque>
#include <functional>

#include "frame/WLSceneSingleton.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft {

class MainThreadQueue : public WLSceneSingleton<MainThreadQueue> {
 public:
  void AddThread(std::function<void()> callback);
  // Actions still waiting.
  int PendingCount() const { return _nThreadCount; }

  void WenloAwake() override;
  void Term() override;

 private:
  void OnFixedStep();

  std::deque<std::function<void()>> _listMainThread;
  int _nThreadCount = 0;
  int _fixedListener = 0;
  Engine::Application* _app = nullptr;  // the application whose fixed steps run the queue
};

}  // namespace WenloSoft
