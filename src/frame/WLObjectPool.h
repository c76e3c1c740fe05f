// WLObjectPool<T>: a pool of plain objects, one per T (a WLSingleton). Get() takes the first
// available object (dropping empty entries) or makes a new T; Release() gives it back once, no
// matter how often it is released. Released objects are not reset: the user clears them after
// Get (the archive loader empties its wait lists). Used by the archive loaders' dependency waits.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "frame/WLSingleton.h"

namespace WenloSoft {

template <class T>
class WLObjectPool : public WLSingleton<WLObjectPool<T>> {
 public:
  using Item = std::shared_ptr<T>;

  Item Get() {
    std::lock_guard<std::mutex> lock(_lock);
    Item item;
    while (!_available.empty() && !item) {
      item = _available.front();
      _available.erase(_available.begin());
    }
    if (!item) item = std::make_shared<T>();
    _inUse.push_back(item);
    return item;
  }

  // Appends the item to the available list unless it is there already, and forgets its first
  // in-use entry.
  void Release(const Item& item) {
    std::lock_guard<std::mutex> lock(_lock);
    ReleaseLocked(item);
  }

  // Releases every in-use item, then empties the in-use list.
  void ReleaseAll() {
    std::lock_guard<std::mutex> lock(_lock);
    std::vector<Item> items = _inUse;
    for (const Item& item : items) ReleaseLocked(item);
    _inUse.clear();
  }

  // Forgets both lists (the objects are not reset).
  void Clear() {
    std::lock_guard<std::mutex> lock(_lock);
    _available.clear();
    _inUse.clear();
  }

  // Removes the item from the available list when there, else from the in-use list.
  void Remove(const Item& item) {
    std::lock_guard<std::mutex> lock(_lock);
    if (!EraseFirst(_available, item)) EraseFirst(_inUse, item);
  }

  std::vector<Item> available() const {
    std::lock_guard<std::mutex> lock(_lock);
    return _available;
  }
  std::vector<Item> use() const {
    std::lock_guard<std::mutex> lock(_lock);
    return _inUse;
  }

 private:
  static bool EraseFirst(std::vector<Item>& list, const Item& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  }
  void ReleaseLocked(const Item& item) {
    if (!item || std::find(_available.begin(), _available.end(), item) != _available.end()) return;
    _available.push_back(item);
    EraseFirst(_inUse, item);
  }

  mutable std::mutex _lock;
  std::vector<Item> _available;
  std::vector<Item> _inUse;
};

}  // namespace WenloSoft
