#include "frame/WaitCache.h"

#include <map>

namespace WenloSoft {

namespace {
// std::map keeps its elements in place, so the references handed out stay valid.
std::map<float, Engine::WaitSeconds>& TimeInterval() {
  static std::map<float, Engine::WaitSeconds> cache;
  return cache;
}
}  // namespace

const Engine::WaitSeconds& WaitCache::WaitForSeconds(float seconds) {
  auto& cache = TimeInterval();
  auto it = cache.find(seconds);
  if (it == cache.end()) it = cache.emplace(seconds, Engine::WaitSeconds(seconds)).first;
  return it->second;
}

const Engine::WaitEndOfFrame& WaitCache::WaitForEndOfFrame() {
  static const Engine::WaitEndOfFrame wait;
  return wait;
}

const Engine::WaitFixedStep& WaitCache::WaitForFixedUpdate() {
  static const Engine::WaitFixedStep wait;
  return wait;
}

size_t WaitCache::Count() { return TimeInterval().size(); }

}  // namespace WenloSoft
