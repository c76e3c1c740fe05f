/*
 * Passes a component's requests on to its GameObject; until one has taken it in, routine calls do
 * nothing and SetEnabled only stores the flag.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace Engine {

// Needs an attached component: the owner is dereferenced without a null test.
RectTransform& Component::rectTransform() const { return _gameObject->rectTransform(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_gameObject) _gameObject->manager().RefreshComponent(*this);
}

bool Component::IsDestroyed() const { return _destroyPending || _destroyed || (_gameObject && _gameObject->IsDestroyed()); }

RoutineHandle Component::StartRoutine(Routine routine, std::function<void()> onComplete) {
  if (!_gameObject) return {};
  return _gameObject->StartRoutine(std::move(routine), std::move(onComplete));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (_gameObject) _gameObject->StopRoutine(handle);
}

}  // namespace Engine
