// Deterministic random numbers for the content generator: the same seed gives the same stream
// on every machine (SplitMix64, no library distributions whose output differs between
// standard libraries). Every picture, track and video derives its own stream from the run's
// seed and its own name, so output does not depend on the order jobs run in.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Contentgen {

class Random {
 public:
  explicit Random(uint64_t seed) : _state(seed) {}
  // A stream of its own for a named part of the build (FNV-1a of the tag mixed into the seed).
  static Random For(uint64_t seed, std::string_view tag, int64_t index = 0) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : tag) h = (h ^ c) * 1099511628211ull;
    h ^= static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull;
    Random r(seed ^ h);
    r.Next();
    return r;
  }

  uint64_t Next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // Uniform whole number in [lo, hi] (inclusive).
  int Int(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool Chance(double p) { return Unit() < p; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }
  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) {
      size_t j = static_cast<size_t>(Next() % i);
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  uint64_t _state;
};

}  // namespace Contentgen
