#include "platform/core/Random.h"

#include <atomic>
#include <chrono>
#include <utility>

namespace Engine {

namespace {
// splitmix64's finaliser: every input bit reaches every output bit.
uint64_t Mix(uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

uint64_t Random::FreshSeed() {
  uint64_t entropy = 0;
  try {
    std::random_device device;
    entropy = (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No entropy source here: the clock and the counter below still differ per launch and call.
  }
  // Two seeds asked for in the same clock tick still differ.
  static std::atomic<uint64_t> calls{0};
  const auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const uint64_t mixed = Mix(entropy ^ Mix(wall ^ Mix(steady + calls.fetch_add(1))));
  return mixed >> 1;  // 63 bits: what --seed takes
}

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
