// VideoEvent: a list of handlers the video player calls, on the main thread, from its
// Update. Handlers are added with a handle and removed by it; a handler may remove itself or
// others while it runs (the call walks a copy). Used by VideoPlayer's prepared, seek-completed,
// end-reached and error events.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class VideoEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    if (!handler) return 0;
    _handlers.emplace_back(++_lastHandle, std::move(handler));
    return _lastHandle;
  }
  void Remove(int handle) {
    std::erase_if(_handlers, [handle](const auto& entry) { return entry.first == handle; });
  }
  void Clear() { _handlers.clear(); }
  bool empty() const { return _handlers.empty(); }

  void Invoke(const Args&... args) const {
    const auto copy = _handlers;
    for (const auto& entry : copy) {
      const bool stillThere = std::any_of(_handlers.begin(), _handlers.end(),
                                          [&](const auto& e) { return e.first == entry.first; });
      if (stillThere) entry.second(args...);
    }
  }

 private:
  std::vector<std::pair<int, Handler>> _handlers;
  int _lastHandle = 0;
};

}  // namespace Engine
