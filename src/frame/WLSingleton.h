// WLSingleton<T>: a plain process-wide object made with T's parameterless constructor on first
// use. Instance() reads it under the class's lock (padlock), so a first use from two threads
// makes one object. Used by the player record and the object pools (WLObjectPool<T>).
#pragma once

#include <mutex>

namespace WenloSoft {

template <class T>
class WLSingleton {
 public:
  static T& Instance() {
    std::lock_guard<std::mutex> lock(padlock);
    static T instance;
    return instance;
  }

 protected:
  WLSingleton() = default;
  static inline std::mutex padlock;
};

}  // namespace WenloSoft
