#pragma once
// A seedable random source for passes that draw hundreds of thousands of small numbers a frame:
// a 64-bit word from one multiply, cut into two 32-bit halves, each scaled to its range by a
// multiply with the rare biased draw rejected, so every number in a range is equally likely.
// Inline, so a pass with a constant range folds the scaling into its loop.
#include <cstdint>

namespace plat {

class BulkRandom {
 public:
  explicit BulkRandom(uint64_t seed = 0x4B58) { Seed(seed); }
  void Seed(uint64_t seed) {
    state_ = seed;
    spare_ = false;
  }
  // Uniform in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t n = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t m = uint64_t{Next()} * n;
    if (static_cast<uint32_t>(m) < n) {
      // The low 2^32 mod n products would make some numbers likelier: drawn again.
      const uint32_t threshold = (0u - n) % n;
      while (static_cast<uint32_t>(m) < threshold) m = uint64_t{Next()} * n;
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
  }
  // Uniform in [0, 1).
  float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  uint32_t Next() {
    if (spare_) {
      spare_ = false;
      return static_cast<uint32_t>(word_ >> 32);
    }
    word_ = NextWord();
    spare_ = true;
    return static_cast<uint32_t>(word_);
  }

 private:
  uint64_t NextWord() {
    state_ += 0xA0761D6478BD642Full;
    const unsigned __int128 t = static_cast<unsigned __int128>(state_) * (state_ ^ 0xE7037ED1A0B428DBull);
    return static_cast<uint64_t>(t >> 64) ^ static_cast<uint64_t>(t);
  }
  uint64_t state_ = 0;
  uint64_t word_ = 0;
  bool spare_ = false;
};

}  // namespace plat
