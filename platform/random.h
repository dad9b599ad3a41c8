#pragma once
// A seedable random source, so a run with a fixed seed replays exactly.
#include <cstdint>
#include <random>

namespace plat {

class Random {
 public:
  explicit Random(uint64_t seed = 0x4B58) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
  }
  // Uniform in [0, 1).
  float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
  uint32_t Next() { return static_cast<uint32_t>(engine_()); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace plat
