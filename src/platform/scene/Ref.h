// Ref<T>: a pointer to a GameObject or Component that knows when its target has been destroyed
// (get() answers nullptr then). Objects are owned by the scene tree and die at the end of the
// frame they are destroyed in; code that keeps a pointer across frames (routines, callbacks,
// caches) holds a Ref instead of a raw pointer.
#pragma once

#include <memory>

namespace Engine {

// The shared flag an object hands out to its Refs; it expires when the object is deleted.
using LifeToken = std::shared_ptr<const bool>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : _target(target), _token(target ? target->lifeToken() : LifeToken{}) {}  // NOLINT
  T* get() const { return _token.expired() ? nullptr : _target; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T* _target = nullptr;
  std::weak_ptr<const bool> _token;
};

}  // namespace Engine
