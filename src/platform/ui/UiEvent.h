// UiEvent<Args...>: a list of listeners called in the order they were added (a button's onClick,
// a slider's onValueChanged, a scroll view's onValueChanged). Listeners may add or remove
// listeners while the event is being invoked: the change applies from the next Invoke.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Answers a handle for RemoveListener.
  int AddListener(Listener listener) {
    const int handle = _next++;
    _listeners.push_back({handle, std::move(listener)});
    return handle;
  }
  void RemoveListener(int handle) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
      if (it->handle == handle) {
        _listeners.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { _listeners.clear(); }
  int listenerCount() const { return static_cast<int>(_listeners.size()); }

  void Invoke(Args... args) const {
    if (_listeners.empty()) return;
    // A copy, so listeners that change the list do not disturb this call.
    const auto snapshot = _listeners;
    for (const auto& entry : snapshot)
      if (entry.call) entry.call(args...);
  }

 private:
  struct Entry {
    int handle;
    Listener call;
  };
  std::vector<Entry> _listeners;
  int _next = 1;
};

}  // namespace Engine
