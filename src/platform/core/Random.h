// The one source of random draws in the game: every shuffle, pick and jitter goes through the
// application's Random (App().GetRandom()), so a run started with --seed N repeats exactly.
// Not thread-safe: draw on the main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace Engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { SetSeed(seed); }
  void SetSeed(uint64_t seed) {
    _seed = seed;
    _engine.seed(seed);
  }
  uint64_t Seed() const { return _seed; }

  // A seed for a run that was given none: the system's entropy mixed with the clock, so every
  // launch draws anew even where the entropy source is weak or missing. Always within
  // 0 .. INT64_MAX, so that the logged value can be given back with --seed to replay the run.
  static uint64_t FreshSeed();

  // Whole number in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Number in [minInclusive, maxInclusive] (both ends reachable); the ends may be swapped.
  float Range(float minInclusive, float maxInclusive);
  // Number in [0, 1].
  float value();

 private:
  uint64_t _seed = 0;
  std::mt19937_64 _engine;
};

}  // namespace Engine
