#pragma once
// A seedable random source for passes that draw hundreds of thousands of small numbers a frame.
// Word i of the stream is a mix of the seed and i alone, so a run of words can be made ahead
// and the unused ones given back. A word is cut into four 16-bit pieces, one a number below
// 2^16 (two for a wider range), scaled to its range by a multiply with the rare biased piece
// rejected, so every number of a range is equally likely. Fill gives what as many calls of
// Range would, a block of pieces at a time on vectors. Inline, so a pass with a constant range
// folds the scaling into its loop.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KX_BULK_RANDOM_AVX2 1
#endif

namespace plat {

class BulkRandom {
 public:
  explicit BulkRandom(uint64_t seed = 0x4B58) { Seed(seed); }
  void Seed(uint64_t seed) {
    state_ = seed;
    left_ = 0;
  }
  // Uniform in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t n = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + (n <= kPiece ? Small(n) : Wide(n)));
  }
  // count numbers as count calls of Range(minInclusive, maxExclusive) would give them.
  template <class T>
  void Fill(int minInclusive, int maxExclusive, int count, T* out) {
    const int64_t n = static_cast<int64_t>(maxExclusive) - minInclusive;
    if (n <= 0 || n > kBlockRange || count < kBlock / 4) {
      for (int j = 0; j < count; ++j) out[j] = static_cast<T>(Range(minInclusive, maxExclusive));
      return;
    }
    // The spare pieces of the current word first, so each block starts on a word.
    while (left_ > 0 && count > 0) *out++ = static_cast<T>(Range(minInclusive, maxExclusive)), --count;
    const uint32_t threshold = kPiece % static_cast<uint32_t>(n);
    while (count > 0) {
      const int got = Block(static_cast<uint32_t>(n), threshold, minInclusive, count, out);
      out += got, count -= got;
    }
  }
  // Uniform in [0, 1).
  float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  uint32_t Next() {
    const uint32_t low = Piece();
    return low | (uint32_t{Piece()} << 16);
  }
  // A whole word of 64 random bits; the spare pieces of the current word are dropped.
  uint64_t Word() {
    left_ = 0;
    return Mix(state_ += kStep);
  }
  // Stands where n calls of Word would, without making the words: a pass may take a later
  // run of words first.
  void SkipWords(uint64_t n) {
    if (n == 0) return;
    left_ = 0;
    state_ += kStep * n;
  }

 private:
  static constexpr uint32_t kPiece = 1u << 16;
  static constexpr int kBlock = 64;           // pieces made at once by Fill
  static constexpr int64_t kBlockRange = 256;  // beyond it a block would be rejected too often
  static constexpr uint64_t kStep = 0xA0761D6478BD642Full;

  static uint64_t Mix(uint64_t s) {
    const unsigned __int128 t = static_cast<unsigned __int128>(s) * (s ^ 0xE7037ED1A0B428DBull);
    return static_cast<uint64_t>(t >> 64) ^ static_cast<uint64_t>(t);
  }
  uint16_t Piece() {
    if (left_ == 0) word_ = Mix(state_ += kStep), left_ = 4;
    const uint16_t p = static_cast<uint16_t>(word_);
    word_ >>= 16, --left_;
    return p;
  }
  // The low 2^16 mod n products (2^32 mod n for a wide range) would make some numbers
  // likelier: drawn again.
  uint32_t Small(uint32_t n) {
    const uint32_t threshold = kPiece % n;
    uint32_t m = uint32_t{Piece()} * n;
    while ((m & (kPiece - 1)) < threshold) m = uint32_t{Piece()} * n;
    return m >> 16;
  }
  uint32_t Wide(uint32_t n) {
    const uint32_t threshold = (0u - n) % n;
    uint64_t m = uint64_t{Next()} * n;
    while (static_cast<uint32_t>(m) < threshold) m = uint64_t{Next()} * n;
    return static_cast<uint32_t>(m >> 32);
  }
  // Up to count numbers from the next block of pieces, starting on a word; answers how many.
  // Words made beyond the pieces used are given back: the next draw makes them again.
  template <class T>
  int Block(uint32_t n, uint32_t threshold, int lo, int count, T* out) {
    uint64_t words[kBlock / 4];
    const uint64_t start = state_;
    for (int i = 0; i < kBlock / 4; ++i) words[i] = Mix(start + kStep * static_cast<uint64_t>(i + 1));
    // Little-endian: the low piece of a word first, as Piece takes them.
    uint16_t piece[kBlock], value[kBlock];
    std::memcpy(piece, words, sizeof piece);
    const bool whole = count >= kBlock && Scale(piece, n, threshold, value);
    int used = 0, got = 0;
    if (whole) {
#if defined(__SSE2__)
      if constexpr (std::is_same_v<T, uint8_t>) {
        if (lo >= 0 && lo + n <= 256) {  // packed with no number saturated
          const __m128i vlo = _mm_set1_epi16(static_cast<short>(lo));
          for (int j = 0; j < kBlock; j += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value + j));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value + j + 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                             _mm_packus_epi16(_mm_add_epi16(a, vlo), _mm_add_epi16(b, vlo)));
          }
          used = got = kBlock;
        }
      }
#endif
      for (int j = got; j < kBlock; ++j) out[j] = static_cast<T>(lo + value[j]);
      used = got = kBlock;
    } else {
      for (; used < kBlock && got < count; ++used) {
        const uint32_t m = uint32_t{piece[used]} * n;
        if ((m & (kPiece - 1)) >= threshold) out[got++] = static_cast<T>(lo + static_cast<int>(m >> 16));
      }
    }
    // Stand where Piece would after taking `used` pieces.
    const int full = used / 4, part = used % 4;
    state_ = start + kStep * static_cast<uint64_t>(full);
    if (part != 0) {
      word_ = Mix(state_ += kStep) >> (16 * part);
      left_ = static_cast<uint8_t>(4 - part);
    }
    return got;
  }
  // The block's pieces scaled to [0, n); false when one of them is rejected.
  static bool Scale(const uint16_t* piece, uint32_t n, uint32_t threshold, uint16_t* value) {
#if defined(__SSE2__)
    // Eight at once: the high half of each product is the number, the low half is tested.
    const __m128i vn = _mm_set1_epi16(static_cast<short>(n)), vt = _mm_set1_epi16(static_cast<short>(threshold));
    __m128i rejected = _mm_setzero_si128();
    for (int j = 0; j < kBlock; j += 8) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(piece + j));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(value + j), _mm_mulhi_epu16(p, vn));
      rejected = _mm_or_si128(rejected, _mm_subs_epu16(vt, _mm_mullo_epi16(p, vn)));  // low < threshold
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(rejected, _mm_setzero_si128())) == 0xFFFF;
#else
    bool ok = true;
    for (int j = 0; j < kBlock; ++j) {
      const uint32_t m = uint32_t{piece[j]} * n;
      value[j] = static_cast<uint16_t>(m >> 16);
      ok &= (m & (kPiece - 1)) >= threshold;
    }
    return ok;
#endif
  }

  uint64_t state_ = 0;
  uint64_t word_ = 0;
  uint8_t left_ = 0;  // pieces of word_ not taken yet
};

// Draws that are a function of a key and an index alone, so a pass keyed by one word of a
// stream may draw for any of its pixels, in any order, and skip the ones it does not need.
// Word i is a 32-bit mix of the key and i holding the 16-bit pieces of indexes 2i and 2i + 1;
// a piece is scaled to its range by a multiply, and a biased one is drawn again from a word of
// another key rather than taking the next piece, so no other index moves. Fill makes 32 at once
// on AVX2 where the processor has it, the same numbers as Below.
class KeyedRandom {
 public:
  explicit KeyedRandom(uint64_t key) : k0_(static_cast<uint32_t>(key)), k1_(static_cast<uint32_t>(key >> 32)) {}
  // Uniform in [0, n) for index i; 1 <= n <= 65536.
  uint32_t Below(uint32_t n, uint32_t i) const {
    const uint32_t threshold = kPiece % n;
    uint32_t m = Piece(i) * n;
    for (uint32_t again = 1; (m & (kPiece - 1)) < threshold; ++again) m = Redrawn(i, again) * n;
    return m >> 16;
  }
  // out[j] := Below(n, from + j) for j < count; n <= 256, so every number fits a byte.
  void Fill(uint32_t n, uint32_t from, int count, uint8_t* out) const {
    if (n == 0 || n > 256) return;
    // Pairs of pieces share a word: the vector loop starts on an even index.
    if ((from & 1) != 0 && count > 0) *out++ = static_cast<uint8_t>(Below(n, from++)), --count;
    int done = 0;
#if defined(KX_BULK_RANDOM_AVX2)
    if (HasAvx2()) done = Fill32Avx2(n, kPiece % n, from, count, out);
#endif
    for (int j = done; j < count; ++j) out[j] = static_cast<uint8_t>(Below(n, from + static_cast<uint32_t>(j)));
  }
  uint32_t Word(uint32_t i) const { return Mix(i, k0_, k1_); }

 private:
  static constexpr uint32_t kPiece = 1u << 16;
  static constexpr uint32_t kM1 = 0x21F0AAADu, kM2 = 0x735A2D97u;
  // The 2-round multiply-xorshift mix, the second half of the key put in between the rounds.
  static uint32_t Mix(uint32_t i, uint32_t k0, uint32_t k1) {
    uint32_t x = i ^ k0;
    x ^= x >> 16, x *= kM1;
    x ^= x >> 15, x ^= k1, x *= kM2;
    return x ^ (x >> 15);
  }
  uint32_t Piece(uint32_t i) const { return (Word(i >> 1) >> (16 * (i & 1))) & (kPiece - 1); }
  uint32_t Redrawn(uint32_t i, uint32_t again) const {
    return Mix(i, k0_ ^ (again * 0x9E3779B9u), k1_ + again * 0x85EBCA77u) & (kPiece - 1);
  }
#if defined(KX_BULK_RANDOM_AVX2)
  static bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
  }
  static __attribute__((target("avx2"))) __m256i Mix8(__m256i i, __m256i k0, __m256i k1) {
    __m256i x = _mm256_xor_si256(i, k0);
    x = _mm256_mullo_epi32(_mm256_xor_si256(x, _mm256_srli_epi32(x, 16)), _mm256_set1_epi32(static_cast<int>(kM1)));
    x = _mm256_xor_si256(_mm256_xor_si256(x, _mm256_srli_epi32(x, 15)), k1);
    x = _mm256_mullo_epi32(x, _mm256_set1_epi32(static_cast<int>(kM2)));
    return _mm256_xor_si256(x, _mm256_srli_epi32(x, 15));
  }
  // Whole runs of 32 from an even index; answers how many were made. A run holding a biased
  // piece is mended one number at a time.
  __attribute__((target("avx2"))) int Fill32Avx2(uint32_t n, uint32_t threshold, uint32_t from, int count,
                                                 uint8_t* out) const {
    const __m256i k0 = _mm256_set1_epi32(static_cast<int>(k0_)), k1 = _mm256_set1_epi32(static_cast<int>(k1_));
    const __m256i vn = _mm256_set1_epi16(static_cast<short>(n)),
                  vt = _mm256_set1_epi16(static_cast<short>(threshold));
    const __m256i step = _mm256_set1_epi32(8);
    __m256i idx = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(from >> 1)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int j = 0;
    for (; j + 32 <= count; j += 32) {
      const __m256i w0 = Mix8(idx, k0, k1);
      idx = _mm256_add_epi32(idx, step);
      const __m256i w1 = Mix8(idx, k0, k1);
      idx = _mm256_add_epi32(idx, step);
      // Little-endian: the low piece of a word is the even index's.
      const __m256i v0 = _mm256_mulhi_epu16(w0, vn), v1 = _mm256_mulhi_epu16(w1, vn);
      const __m256i r = _mm256_or_si256(_mm256_subs_epu16(vt, _mm256_mullo_epi16(w0, vn)),
                                        _mm256_subs_epu16(vt, _mm256_mullo_epi16(w1, vn)));  // low < threshold
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j),
                          _mm256_permute4x64_epi64(_mm256_packus_epi16(v0, v1), 0xD8));
      if (!_mm256_testz_si256(r, r))
        for (int k = 0; k < 32; ++k) out[j + k] = static_cast<uint8_t>(Below(n, from + static_cast<uint32_t>(j + k)));
    }
    return j;
  }
#endif

  uint32_t k0_, k1_;
};

}  // namespace plat
