#include "platform/core/Random.h"

#include <utility>

namespace Engine {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(_engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // value() reaches both 0 and 1, so both ends of the range are reachable.
  return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
  // 24 random bits over 2^24 - 1: every float step of [0, 1] with both ends included.
  constexpr uint64_t kMax = (1u << 24) - 1;
  uint64_t bits = _engine() >> 40;
  return static_cast<float>(static_cast<double>(bits) / static_cast<double>(kMax));
}

}  // namespace Engine
