/*
 * An engine fixed-step listener, held from WenloAwake to Term, drains from the front the list that
 * AddThread fills at the back.
 */
#include "frame/MainThreadQueue.h"

#include "platform/core/Application.h"

namespace WenloSoft {

void MainThreadQueue::WenloAwake() {
  _listMainThread.clear();
  _nThreadCount = 0;
  Engine::GameObject::DontDestroyOnLoad(gameObject());
  _app = &gameObject()->manager().app();
  _fixedListener = _app->AddFixedStepListener([this] { OnFixedStep(); });
}

void MainThreadQueue::Term() {
  // The listener captures this, so it must not outlive the object.
  if (_fixedListener && _app) _app->RemoveFixedStepListener(_fixedListener);
  _fixedListener = 0;
  _listMainThread.clear();
  _nThreadCount = 0;
}

void MainThreadQueue::AddThread(std::function<void()> callback) {
  _listMainThread.push_back(std::move(callback));
  _nThreadCount = static_cast<int>(_listMainThread.size());
}

void MainThreadQueue::OnFixedStep() {
  if (_nThreadCount <= 0 || _listMainThread.empty()) return;
  --_nThreadCount;
  // Taken off the list before the call, so the action may itself call AddThread.
  std::function<void()> action = std::move(_listMainThread.front());
  _listMainThread.pop_front();
  if (action) action();
}

}  // namespace WenloSoft
