// The fingerprint game's powder: puffs add random patterns, blows take powder off (slowly on
// the print, fast elsewhere) and throw particles, and every fourth frame the picture is
// uploaded and the print tested, each frame working on one 192-row band.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "minigame/finger/finger.h"
#include "minigame/mg_frame.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tables/engine/display_tables.h"
#include "tables/generated/chr_keys_data.h"

namespace kx::minigame {

namespace {

constexpr int POWDER_TARGET = 8;
constexpr int TP_EFF021 = 146;
constexpr std::array<std::string_view, POWPATNUM> kPatterns = {
    kx::tables::CKEY2D_CHR_POWPAT0, kx::tables::CKEY2D_CHR_POWPAT1, kx::tables::CKEY2D_CHR_POWPAT2,
    kx::tables::CKEY2D_CHR_POWPAT3};
constexpr std::size_t kRowPixels = FINGER_SCREEN_X;

// Both ends included.
int Rand(plat::BulkRandom& rnd, int lo, int hi) { return rnd.Range(lo, hi + 1); }
std::size_t BandStart(const SUBW_FINGER_WORK& w) {
  return static_cast<std::size_t>(w.trans_frame & 3) * FINGER_BAND_PIXELS;
}
void UnsettleBand(SUBW_FINGER_WORK& w) {
  std::fill_n(w.rowSettled.begin() + (w.trans_frame & 3) * FINGER_BAND_ROWS, FINGER_BAND_ROWS, std::uint8_t{0});
}
void powderSet(Korvex& k, int x, int y, int z, int zang, int scale, int alpha) {
  k.Poly.DispPolyCommon(TP_EFF021, static_cast<float>(x), static_cast<float>(y), z, 64, 64, 0, 0, zang, scale, 0, 0,
                        64, 64, alpha == 0 ? 31 : alpha, 0, 0, 0, false, -1, false);
}

// How many rows up a particle in column c jumps for the draw a, and how far sideways.
constexpr int ParticleRise(int c, int a) {
  const float x = static_cast<float>(c - 512) * (1.0f / 512) * 96;
  return static_cast<int>(128 - (x < 0 ? -x : x) + a);
}
constexpr int ParticleShift(int c) { return 4 * static_cast<int>(static_cast<float>(c - 512) * (1.0f / 512) * 8); }
// The row passes add the draw to the rise of draw 0: exact, as every float term is a multiple
// of 1/16 below 256.
constexpr bool RiseAddsTheDraw() {
  for (int c = 0; c < FINGER_SCREEN_X; ++c)
    for (int a = 0; a < 64; ++a)
      if (ParticleRise(c, a) != ParticleRise(c, 0) + a) return false;
  return true;
}
static_assert(RiseAddsTheDraw());
// Both by column, for the row passes: the float terms once rather than per particle.
struct ParticleJumps {
  std::array<std::int16_t, FINGER_SCREEN_X> shift{}, rise{};
};
constexpr ParticleJumps MakeParticleJumps() {
  ParticleJumps j;
  for (int c = 0; c < FINGER_SCREEN_X; ++c)
    j.shift[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(ParticleShift(c)),
    j.rise[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(ParticleRise(c, 0));
  return j;
}
constexpr ParticleJumps kParticleJumps = MakeParticleJumps();

// --- the row passes ---
// They work one row at a time through plain pointers and take a row's random numbers in one run
// before its bytes are written: a byte store may alias anything, so a draw between byte stores
// would reload the generator's state for every pixel. The pixel-by-pixel passes draw the same
// numbers: a puff, a blow and a show each take one word of the stream as the key of their
// pixels' draws, so a pixel's amount, random bit or particle jump does not depend on which
// other pixels drew.

using Row = std::array<std::uint8_t, kRowPixels>;
using RowInts = std::array<int, kRowPixels>;

// The columns of the first n whose byte in sel is nonzero, in order; answers their count.
int NonzeroColumns(const std::uint8_t* sel, RowInts& cols, int n = static_cast<int>(kRowPixels)) {
  int k = 0, c = 0;
#if defined(__SSE2__)
  for (; c + 16 <= n; c += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sel + c));
    unsigned set = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & 0xFFFFu;
    for (; set != 0; set &= set - 1) cols[static_cast<std::size_t>(k++)] = c + std::countr_zero(set);
  }
#endif
  for (; c + 8 <= n; c += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, sel + c, 8);
    while (bytes != 0) {
      const int b = std::countr_zero(bytes) / 8;
      cols[static_cast<std::size_t>(k++)] = c + b;
      bytes &= ~(std::uint64_t{0xFF} << (8 * b));
    }
  }
  for (; c < n; ++c)
    if (sel[c] != 0) cols[static_cast<std::size_t>(k++)] = c;
  return k;
}
// The columns [from, to) of the first n from the first to the last set byte of a pattern row;
// from == to when none is set. Only they draw a puff's amounts.
std::pair<int, int> SetSpan(const std::uint8_t* __restrict pattern, int n) {
  const auto set16 = [pattern](int c) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + c));
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & 0xFFFFu;
#else
    unsigned m = 0;
    for (int b = 0; b < 16; ++b) m |= unsigned{pattern[c + b] != 0} << b;
    return m;
#endif
  };
  int lo = 0, hi = n;
  const int whole = n & ~15;
  for (; lo < whole; lo += 16)
    if (const unsigned m = set16(lo); m != 0) {
      lo += std::countr_zero(m);
      break;
    }
  if (lo >= whole)
    for (; lo < n && pattern[lo] == 0; ++lo) {}
  if (lo == n) return {0, 0};
  for (; hi > whole && pattern[hi - 1] == 0; --hi) {}
  if (hi == whole)
    for (int c = whole - 16; c >= 0; c -= 16)
      if (const unsigned m = set16(c); m != 0) {
        hi = c + 32 - std::countl_zero(m);
        break;
      }
  return {lo, hi};
}
// A puff row's amounts, random 0..95, added to its powder where the pattern is set, saturated.
void AddAmounts(std::uint8_t* __restrict p, const std::uint8_t* __restrict pattern, const std::uint8_t* __restrict a,
                int n, int shift) {
  int col = 0;
#if defined(__SSE2__)
  // Sixteen at once: doubling with saturation `shift` times is min(255, amount << shift).
  for (; col + 16 <= n; col += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + col));
    for (int s = 0; s < shift; ++s) v = _mm_adds_epu8(v, v);
    const __m128i empty =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + col)), _mm_setzero_si128());
    __m128i* to = reinterpret_cast<__m128i*>(p + col);
    _mm_storeu_si128(to, _mm_adds_epu8(_mm_loadu_si128(to), _mm_andnot_si128(empty, v)));
  }
#endif
  for (; col < n; ++col) {
    const int amount = pattern[col] != 0 ? a[col] : 0;
    p[col] = static_cast<std::uint8_t>(std::min(255, (amount << shift) + p[col]));
  }
}

// How far back each of n powdered pixels throws its second particle in the tutorial's blow; -1
// for none.
[[gnu::flatten]] void TutorialJumps(plat::BulkRandom& source, int n, RowInts& out) {
  plat::BulkRandom rnd = source;
  for (int j = 0; j < n; ++j) {
    int e = -1;
    if (Rand(rnd, 0, 3) == 0) {
      const int e0 = Rand(rnd, 0, 7);
      e = e0 + Rand(rnd, 0, 6) * 256 + 252;
    }
    out[static_cast<std::size_t>(j)] = e;
  }
  source = rnd;
}

// The blow's random 0..1 of each powdered print pixel: a row's 1024 random bits, bit c of the
// words for column c, the blow's draws for the row's 32 words. Keyed by the row, so a row is
// blown without first finding which rows below it hold powder.
constexpr std::size_t kRowWords = BitPlane::kRowWords;
using RowWords = std::array<std::uint64_t, kRowWords>;
void RowWordsDrawn(const plat::KeyedRandom& bits, int row, RowWords& words) {
  const std::uint32_t at = static_cast<std::uint32_t>(row) * (2 * kRowWords);
  for (std::uint32_t k = 0; k < kRowWords; ++k)
    words[k] = bits.Word(at + 2 * k) | std::uint64_t{bits.Word(at + 2 * k + 1)} << 32;
}
int RowBit(const RowWords& words, std::size_t col) { return static_cast<int>((words[col / 64] >> (col % 64)) & 1); }
// Eight bits as bytes 0 or 1, bit k in byte k.
constexpr std::array<std::uint64_t, 256> MakeBitBytes() {
  std::array<std::uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k) t[static_cast<std::size_t>(b)] |= std::uint64_t((b >> k) & 1) << (8 * k);
  return t;
}
constexpr std::array<std::uint64_t, 256> kBitBytes = MakeBitBytes();

// The player's blow on a row: off the print half the strength; on it the strength beyond the
// mask and the row's random bit, a particle where that loss is odd and calc_tbl2 is set, each
// only where powder lies. The particles and tables are bits, 64 columns a word. Answers whether
// the row held powder.
bool BlowRow(std::uint8_t* __restrict p, std::uint64_t* __restrict tmp, const std::uint8_t* __restrict mask,
             const std::uint64_t* __restrict tbl, const std::uint64_t* __restrict tbl2, const RowWords& bits,
             std::uint8_t vel, std::uint8_t half) {
  std::uint64_t any = 0;
  for (std::size_t k = 0; k < kRowWords; ++k) {
    // Per column: powder there, a print pixel, an odd loss beyond the mask.
    std::uint64_t powdered = 0, print = 0, odd = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), vv = _mm_set1_epi8(static_cast<char>(vel)),
                  vh = _mm_set1_epi8(static_cast<char>(half)), v80 = _mm_set1_epi8(80);
    for (int g = 0; g < 4; ++g) {
      const std::size_t c = 64 * k + 16 * static_cast<std::size_t>(g);
      const unsigned r16 = static_cast<unsigned>(bits[k] >> (16 * g)) & 0xFFFFu;
      const __m128i r = _mm_set_epi64x(static_cast<long long>(kBitBytes[r16 >> 8]),
                                       static_cast<long long>(kBitBytes[r16 & 0xFF]));
      __m128i* to = reinterpret_cast<__m128i*>(p + c);
      const __m128i v = _mm_loadu_si128(to), m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + c));
      const __m128i offPrint = _mm_cmpeq_epi8(_mm_subs_epu8(m, v80), zero);  // m <= 80
      const __m128i beyond = _mm_subs_epu8(vv, m);
      const __m128i on = _mm_subs_epu8(_mm_subs_epu8(v, beyond), r), off = _mm_subs_epu8(v, vh);
      _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(offPrint, off), _mm_andnot_si128(offPrint, on)));
      const int shift = 16 * g;
      powdered |= std::uint64_t(~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) & 0xFFFFu) << shift;
      print |= std::uint64_t(~static_cast<unsigned>(_mm_movemask_epi8(offPrint)) & 0xFFFFu) << shift;
      odd |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(beyond, 7)))) << shift;
    }
#else
    for (std::size_t b = 0; b < 64; ++b) {
      const std::size_t c = 64 * k + b;
      const std::uint8_t v = p[c], m = mask[c];
      const int beyond = vel > m ? vel - m : 0, r = static_cast<int>((bits[k] >> b) & 1);
      p[c] = static_cast<std::uint8_t>(m > 80 ? std::max(v - beyond - r, 0) : std::max(v - half, 0));
      powdered |= std::uint64_t(v != 0) << b, print |= std::uint64_t(m > 80) << b;
      odd |= std::uint64_t(beyond & 1) << b;
    }
#endif
    odd ^= bits[k];
    const std::uint64_t thrown = (print & odd & tbl2[k]) | (~print & tbl[k]);
    tmp[k] = (powdered & thrown) | (~powdered & tmp[k]);
    any |= powdered;
  }
  return any != 0;
}

// The shown alphas of a row written; answers whether one changed, and sets live when the row
// shows or holds anything.
bool ShowRow(std::uint8_t* __restrict px, const std::uint8_t* __restrict shown, const std::uint8_t* __restrict powder,
             bool& live) {
#if defined(__SSE2__)
  // The tests folded in bytes: the compiler's loop widens every byte to a word first.
  const __m128i zero = _mm_setzero_si128();
  __m128i diff = zero, any = zero;
  for (std::size_t c = 0; c < kRowPixels; c += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + c));
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(powder + c));
    __m128i* to = reinterpret_cast<__m128i*>(px + c);
    diff = _mm_or_si128(diff, _mm_xor_si128(_mm_loadu_si128(to), s));
    any = _mm_or_si128(any, _mm_or_si128(s, p));
    _mm_storeu_si128(to, s);
  }
  live = _mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0xFFFF;
  return _mm_movemask_epi8(_mm_cmpeq_epi8(diff, zero)) != 0xFFFF;
#else
  unsigned diff = 0, any = 0;
  for (std::size_t c = 0; c < kRowPixels; ++c) {
    diff |= static_cast<unsigned>(px[c] ^ shown[c]);
    any |= shown[c] | powder[c];
    px[c] = shown[c];
  }
  live = any != 0;
  return diff != 0;
#endif
}

// The columns [from, to) where rows a and b of the picture differ; from == to when they do not.
static_assert(std::endian::native == std::endian::little && kRowPixels % 32 == 0);
std::pair<int, int> DiffSpan(const std::uint8_t* a, const std::uint8_t* b) {
  constexpr int kWords = static_cast<int>(kRowPixels / 8);
  const auto diff = [&](int i) {
    std::uint64_t x, y;
    std::memcpy(&x, a + 8 * i, 8), std::memcpy(&y, b + 8 * i, 8);
    return x ^ y;
  };
  // Four words a step, so the search runs as fast as a copy would.
  const auto any4 = [&](int i) { return (diff(i) | diff(i + 1) | diff(i + 2) | diff(i + 3)) != 0; };
  int lo = 0;
  while (lo < kWords && !any4(lo)) lo += 4;
  if (lo == kWords) return {0, 0};
  while (diff(lo) == 0) ++lo;
  int hi = kWords - 4;
  while (!any4(hi)) hi -= 4;
  hi += 3;
  while (diff(hi) == 0) --hi;
  return {8 * lo + std::countr_zero(diff(lo)) / 8, 8 * hi + 8 - std::countl_zero(diff(hi)) / 8};
}

// The clean test's counts of a row: print pixels with more than 128, and whether powder lies off
// the print.
bool ScoreRow(const std::uint8_t* __restrict p, const std::uint8_t* __restrict mask, std::int32_t& score) {
  int s = 0;
  unsigned stray = 0;
  for (std::size_t c = 0; c < kRowPixels; ++c) {
    const bool print = mask[c] > 79;
    s += print & (p[c] > 128);
    stray |= !print & (p[c] != 0);
  }
  score += s;
  return stray != 0;
}

void BlowRows(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel) {
  const std::uint8_t half = static_cast<std::uint8_t>(vel / 2);
  const int first = (w.trans_frame & 3) * FINGER_BAND_ROWS;
  const plat::KeyedRandom keyed(rnd.Word());
  RowWords bits;
  for (int row = first; row < first + FINGER_BAND_ROWS; ++row) {
    if (w.rowLive[static_cast<std::size_t>(row)] == 0) continue;
    const std::size_t base = static_cast<std::size_t>(row) * kRowPixels;
    w.rowSettled[static_cast<std::size_t>(row)] = 0;
    RowWordsDrawn(keyed, row, bits);
    if (BlowRow(w.membmp.data() + base, w.memtmp.Row(row), w.memmask.data() + base, w.calc_tbl.Row(row),
                w.calc_tbl2.Row(row), bits, static_cast<std::uint8_t>(vel), half))
      w.calc_flag = 1;
  }
}

void Blow3Rows(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel) {
  const int first = (w.trans_frame & 3) * FINGER_BAND_ROWS;
  RowInts cols, jumps;
  for (int row = first; row < first + FINGER_BAND_ROWS; ++row) {
    if (w.rowLive[static_cast<std::size_t>(row)] == 0) continue;
    const std::size_t base = static_cast<std::size_t>(row) * kRowPixels;
    const int n = NonzeroColumns(w.membmp.data() + base, cols);
    if (n == 0) continue;
    w.calc_flag = 1;
    w.rowSettled[static_cast<std::size_t>(row)] = 0;
    TutorialJumps(rnd, n, jumps);
    for (int j = 0; j < n; ++j) {
      const std::size_t i = base + static_cast<std::size_t>(cols[static_cast<std::size_t>(j)]);
      const int e = jumps[static_cast<std::size_t>(j)];
      if (e >= 0) {
        if (static_cast<std::size_t>(e) < i) {
          const std::size_t to = i - static_cast<std::size_t>(e);
          w.memtmp.Set(to, true);
          w.rowLive[to / kRowPixels] = 1, w.rowSettled[to / kRowPixels] = 0;
        }
        w.memtmp.Set(i, true);
      }
      w.membmp[i] = static_cast<std::uint8_t>(std::max(w.membmp[i] - vel, 0));
    }
  }
}

// A row's powder and shown bytes asked for a few rows before the show reaches it: it goes
// down the band, against the rows' order in memory.
void FetchRow(const SUBW_FINGER_WORK& w, int row) {
  if (w.rowLive[static_cast<std::size_t>(row)] == 0 || w.rowSettled[static_cast<std::size_t>(row)] != 0) return;
  const std::size_t base = static_cast<std::size_t>(row) * kRowPixels;
  for (std::size_t c = 0; c < kRowPixels; c += 64)
    __builtin_prefetch(w.membmp.data() + base + c, 0, 2), __builtin_prefetch(w.BGAlpha.data() + base + c, 1, 2);
}
struct ShowScratch {
  Row shown;
};
// A particle's draw is the pass's for its pixel: a row with none draws nothing.
void ShowRowOf(SUBW_FINGER_WORK& w, const plat::KeyedRandom& jumps, int row, ShowScratch& s) {
  Row& shown = s.shown;
  // A settled row would be shown as it is shown now.
  if (w.rowLive[static_cast<std::size_t>(row)] == 0 || w.rowSettled[static_cast<std::size_t>(row)] != 0) return;
  const std::size_t base = static_cast<std::size_t>(row) * kRowPixels;
  std::uint64_t* tmp = w.memtmp.Row(row);
  const std::uint8_t* powder = w.membmp.data() + base;
  std::uint64_t any = 0;
  for (std::size_t k = 0; k < kRowWords; ++k) any |= tmp[k];
  const std::uint8_t* show = powder;
  if (any != 0) {
    std::memcpy(shown.data(), powder, kRowPixels);
    for (std::size_t k = 0; k < kRowWords; ++k) {
      for (std::uint64_t set = tmp[k]; set != 0; set &= set - 1) {
        const int c = 64 * static_cast<int>(k) + std::countr_zero(set);
        const int draw = static_cast<int>(jumps.Below(64, static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(c)));
        shown[static_cast<std::size_t>(c)] = (draw & 1) != 0 ? 255 : 0;
        const int dx = kParticleJumps.shift[static_cast<std::size_t>(c)];
        if (c + dx < 0 || c + dx > FINGER_SCREEN_X - 1) continue;
        const int d = kParticleJumps.rise[static_cast<std::size_t>(c)] + draw;
        if (row + d > FINGER_SCREEN_Y - 1) continue;
        // Always a row above (d >= 32): not one of this row's words.
        w.memtmp.Set(static_cast<std::size_t>(row + d) * kRowPixels + static_cast<std::size_t>(c + dx), true);
        w.rowLive[static_cast<std::size_t>(row + d)] = 1, w.rowSettled[static_cast<std::size_t>(row + d)] = 0;
      }
      tmp[k] = 0;
    }
    show = shown.data();
  }
  bool live = false;
  const bool changed = ShowRow(w.BGAlpha.data() + base, show, powder, live);
  w.rowLive[static_cast<std::size_t>(row)] = live ? 1 : 0;
  w.rowSettled[static_cast<std::size_t>(row)] = any == 0 ? 1 : 0;
  if (changed) {
    w.dirtyFrom = std::min(w.dirtyFrom, row), w.dirtyTo = std::max(w.dirtyTo, row + 1);
    w.rowUnsent[static_cast<std::size_t>(row)] = 1;
  }
}

void ShowRows(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd) {
  const int first = (w.trans_frame & 3) * FINGER_BAND_ROWS;
  const plat::KeyedRandom jumps(rnd.Word());
  ShowScratch s;
  for (int row = first + FINGER_BAND_ROWS - 1; row >= first; --row) {
    if (row - 8 >= first) FetchRow(w, row - 8);
    ShowRowOf(w, jumps, row, s);
  }
}

// The player's blow and the show of the band, a run of rows shown right after its blow while
// their bytes are at hand: the results and draws of the two passes in turn, since the blow of a
// row touches that row alone and the show of a row moves particles only into rows above it,
// already shown.
void BlowShowRows(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel) {
  const std::uint8_t half = static_cast<std::uint8_t>(vel / 2);
  const int first = (w.trans_frame & 3) * FINGER_BAND_ROWS;
  const plat::KeyedRandom keyed(rnd.Word());
  const plat::KeyedRandom jumps(rnd.Word());
  ShowScratch s;
  RowWords bits;
  // A few rows at a time from the top: blown upwards, as the cache fetches ahead, then shown
  // downwards while they are still in it.
  constexpr int kRun = 16;
  static_assert(FINGER_BAND_ROWS % kRun == 0);
  for (int top = FINGER_BAND_ROWS; top > 0; top -= kRun) {
    for (int n = top - kRun; n < top; ++n) {
      const int row = first + n;
      if (w.rowLive[static_cast<std::size_t>(row)] == 0) continue;
      w.rowSettled[static_cast<std::size_t>(row)] = 0;
      const std::size_t base = static_cast<std::size_t>(row) * kRowPixels;
      // The show compares with the shown row: asked for now, it is at hand when the run is shown.
      for (std::size_t c = 0; c < kRowPixels; c += 64) __builtin_prefetch(w.BGAlpha.data() + base + c, 1, 3);
      RowWordsDrawn(keyed, row, bits);
      if (BlowRow(w.membmp.data() + base, w.memtmp.Row(row), w.memmask.data() + base, w.calc_tbl.Row(row),
                  w.calc_tbl2.Row(row), bits, static_cast<std::uint8_t>(vel), half))
        w.calc_flag = 1;
    }
    for (int n = top - 1; n >= top - kRun; --n) ShowRowOf(w, jumps, first + n, s);
  }
}

void ScoreRows(SUBW_FINGER_WORK& w) {
  const int first = (w.trans_frame & 3) * FINGER_BAND_ROWS;
  for (int row = first; row < first + FINGER_BAND_ROWS; ++row) {
    if (w.rowLive[static_cast<std::size_t>(row)] == 0) continue;
    const std::size_t base = static_cast<std::size_t>(row) * kRowPixels;
    const std::uint8_t* p = w.membmp.data() + base;
    const std::uint8_t* mask = w.memmask.data() + base;
    std::int32_t score = 0;
    if (!ScoreRow(p, mask, score)) {
      w.score += score;
      continue;
    }
    // The scan stops at the first stray pixel: the row counts up to there.
    for (std::size_t c = 0; c < kRowPixels; ++c) {
      if (mask[c] > 79) {
        if (p[c] > 128) ++w.score;
      } else if (p[c] != 0) {
        ++w.useless;
        return;
      }
    }
  }
}

}  // namespace

namespace {
// The run's own stream for the powder, apart from the host's: seeded from the run's seed, so
// the same seed plays the same game.
struct PowderRandom {
  bool seeded = false;
  plat::BulkRandom rnd;
};
}  // namespace

plat::BulkRandom& FingerRandom() {
  static plat::BulkRandom own;
  if (!plat::Host::HasInstance()) return own;
  plat::Host& host = plat::Host::Instance();
  PowderRandom& r = host.Local<PowderRandom>();
  if (!r.seeded) r.rnd.Seed(host.config().seed ^ 0x706F77646572ull), r.seeded = true;
  return r.rnd;
}

FingerClip calc_offset(int px, int py, int pw, int ph) {
  FingerClip c;
  px -= pw / 2;
  if (px < 0) {
    c.offset_x = -px, c.offset_w = -px;
    c.w = px + pw, c.x = 0;
  } else {
    c.w = pw, c.x = px;
  }
  if (px + pw > FINGER_SCREEN_X) {
    c.offset_w += px + pw - FINGER_SCREEN_X;
    c.w -= px + pw - FINGER_SCREEN_X;
  }
  py -= ph / 2;
  if (py < 0) {
    c.offset_y += std::abs(ph * py);
    c.h = py + ph, c.y = 0;
  } else {
    c.h = ph, c.y = py;
  }
  if (py + ph >= FINGER_SCREEN_Y + 1) c.h -= py + ph - FINGER_SCREEN_Y;
  return c;
}

void Init_staff(Korvex& k, SUBW_FINGER_WORK& w, plat::BulkRandom& rnd) {
  w.BGTexture = plat::render::Texture::Create(HD_W, HD_H, plat::render::TextureFormat::WhiteAlpha8,
                                              "fingerprint powder");
  w.BGAlpha.assign(HD_PIXELS, 0);
  w.dirtyFrom = 0, w.dirtyTo = HD_H;
  w.rowUnsent.fill(1);
  UpdateBgByFinger(k, w);
  w.block_powder2.assign(static_cast<std::size_t>(POWPATNUM) * POWPATSIZSE, 0);
  for (int p = 0; p < POWPATNUM; ++p) {
    const BytePlane alpha =
        GetAlphaPixelsForMask(k, kPatterns[static_cast<std::size_t>(p)], POWDER2_DROPWIDTH, POWDER2_DROPHEIGHT);
    for (std::size_t i = 0; i < alpha.size(); ++i)
      w.block_powder2[static_cast<std::size_t>(p) * POWPATSIZSE + i] = alpha[i] != 0 ? 1 : 0;
  }
  w.calc_tbl = BitPlane(HD_PIXELS);
  w.calc_tbl2 = BitPlane(HD_PIXELS);
  for (std::size_t i = 0; i < HD_PIXELS; ++i) {
    w.calc_tbl.Set(i, Rand(rnd, 0, 19) == 0);
    w.calc_tbl2.Set(i, Rand(rnd, 0, 3) == 0);
  }
  w.membmp.assign(HD_PIXELS, 0);
  w.memtmp = BitPlane(HD_PIXELS);
  w.rowLive.fill(0);
  w.rowSettled.fill(0);
  w.trans_frame = 0;
}

bool Init_finger(Korvex& k, SUBW_FINGER_WORK& w, std::uint16_t id, plat::BulkRandom& rnd) {
  Init_staff(k, w, rnd);
  w.memmask.assign(HD_PIXELS, 0);
  const auto* check = kx::tables::FingerCheck(id);
  if (!check) return false;
  const Pixels mask = GetPixelsForMask(k, check->file_id, HD_W, HD_H);
  std::transform(mask.begin(), mask.end(), w.memmask.begin(), [](const Color32& c) { return c.r; });
  return true;
}

void drop_powder(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int idx, int x, int y, int shift, PowderPass pass) {
  const int px = static_cast<int>(4.0f * static_cast<float>(x));
  const int py = static_cast<int>(4.0f * static_cast<float>(191 - y));
  const FingerClip c = calc_offset(px, py, POWDER2_DROPWIDTH, POWDER2_DROPHEIGHT);
  if (c.h >= 1 && c.w >= 1) {
    std::size_t pat = static_cast<std::size_t>(c.offset_x + idx * POWPATSIZSE + c.offset_y);
    std::size_t buf = static_cast<std::size_t>(c.y) * FINGER_SCREEN_X + static_cast<std::size_t>(c.x);
    // A pixel's amount is the puff's draw for its index, so only the pixels of the pattern draw.
    const plat::KeyedRandom amounts(rnd.Word());
    Row a;
    for (int r = 0; r < c.h; ++r) {
      w.rowLive[static_cast<std::size_t>(c.y + r)] = 1, w.rowSettled[static_cast<std::size_t>(c.y + r)] = 0;
      const std::uint8_t* pattern = w.block_powder2.data() + pat;
      std::uint8_t* p = w.membmp.data() + buf;
      if (pass == PowderPass::Fast) {
        // The bytes of a row a few ahead asked for now: the block is far from the cache (4 rows
        // ahead measured faster than 2 or 8).
        constexpr int kAhead = 4;
        if (r + kAhead < c.h)
          for (int col = 0; col < c.w; col += 64)
            __builtin_prefetch(p + kAhead * FINGER_SCREEN_X + col, 1, 3),
                __builtin_prefetch(pattern + kAhead * (c.w + c.offset_w) + col, 0, 3);
        const auto [from, to] = SetSpan(pattern, c.w);
        if (from < to) {
          amounts.Fill(96, static_cast<std::uint32_t>(buf + static_cast<std::size_t>(from)), to - from, a.data());
          AddAmounts(p + from, pattern + from, a.data(), to - from, shift);
        }
      } else {
        for (int col = 0; col < c.w; ++col) {
          if (w.block_powder2[pat + static_cast<std::size_t>(col)] == 0) continue;
          const std::size_t q = buf + static_cast<std::size_t>(col);
          const int amount = static_cast<int>(amounts.Below(96, static_cast<std::uint32_t>(q)));
          w.membmp[q] = static_cast<std::uint8_t>(std::min(255, (amount << shift) + w.membmp[q]));
        }
      }
      pat += static_cast<std::size_t>(c.w + c.offset_w);
      buf += FINGER_SCREEN_X;
    }
  }
  w.calc_flag = 1;
}

int finger_eff(Korvex& k, SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int slot, int x, int y, bool follow) {
  kx::engine::EFF_WK& e = *k.EfWk[static_cast<std::size_t>(slot)];
  if (e.Rno_0 == 0) {
    e.info[0].ang = e.info[1].ang = 0;
    e.info[0].frame = 0;
    e.info[1].x = e.info[1].y = e.info[2].x = e.info[2].y = 0;
    w.finger_eff_x1 = static_cast<std::int16_t>(x), w.finger_eff_y1 = static_cast<std::int16_t>(y);
    e.Rno_0 = 1;
    return 0;
  }
  if (e.Rno_0 != 1) return 0;
  const int b = static_cast<int>(e.info[0].frame * 0.5);
  const int zang1 = static_cast<int>(b * 65536 / 360) + e.info[0].ang;
  const int zang2 = static_cast<int>((360 - b) * 65536 / 360) + e.info[1].ang;
  const bool held = k.TpWk.state == kx::engine::TP_WK::TP_TOUCH || k.TpWk.state == kx::engine::TP_WK::TP_HOLD;
  if (follow && held) {
    w.finger_eff_x1 = static_cast<std::int16_t>(k.TpWk.x);
    w.finger_eff_y1 = static_cast<std::int16_t>(k.TpWk.y);
  }
  powderSet(k, w.finger_eff_x1 - 32, w.finger_eff_y1 - 32, 0, zang1, 3276, 31);
  powderSet(k, w.finger_eff_x1 - 32, w.finger_eff_y1 - 32, 28672, zang2, 3276, 31);
  drop_powder(w, rnd, Rand(rnd, 0, 3), w.finger_eff_x1, w.finger_eff_y1, 1);
  return e.info[0].frame++ == 4 ? 1 : 0;
}

void MeasureBlow(Korvex& k, SUBW_FINGER_WORK& w) {
  std::int16_t dx = 0, dy = 0;
  if (w.trans_frame != 0 || !k.TP_Check_Drag(0, 0, 255, 192, dx, dy)) return;
  const float v = std::sqrt(static_cast<float>(dx * dx + dy * dy));
  // A byte would keep a long swipe's low bits only, blowing it weakly: it saturates instead.
  if (v > 10) w.velocity = static_cast<std::uint8_t>(std::min(255, static_cast<int>(v)));
}

void Blow_finger(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel, PowderPass pass) {
  // The row pass holds half the strength in a byte.
  if (pass == PowderPass::Fast && vel >= 0 && vel <= 255) return BlowRows(w, rnd, vel);
  UnsettleBand(w);
  const std::size_t from = BandStart(w), to = from + FINGER_BAND_PIXELS;
  const plat::KeyedRandom keyed(rnd.Word());
  RowWords bits{};
  for (std::size_t i = from; i < to; ++i) {
    if (i % kRowPixels == 0) RowWordsDrawn(keyed, static_cast<int>(i / kRowPixels), bits);
    int p = w.membmp[i];
    if (p == 0) continue;
    const int m = w.memmask[i];
    if (m > 80) {
      const int c = std::max(vel - m, 0), r = RowBit(bits, i % kRowPixels);
      p = std::max(p - c - r, 0);
      w.memtmp.Set(i, ((c + r) & 1) != 0 && w.calc_tbl2[i]);
    } else {
      p = std::max(p - vel / 2, 0);
      w.memtmp.Set(i, w.calc_tbl[i]);
    }
    w.membmp[i] = static_cast<std::uint8_t>(p);
    w.calc_flag = 1;
  }
}

void Blow_finger3(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel, PowderPass pass) {
  if (pass == PowderPass::Fast) return Blow3Rows(w, rnd, vel);
  UnsettleBand(w);
  const std::size_t from = BandStart(w), to = from + FINGER_BAND_PIXELS;
  for (std::size_t i = from; i < to; ++i) {
    const int p = w.membmp[i];
    if (p == 0) continue;
    if (Rand(rnd, 0, 3) == 0) {
      const int e0 = Rand(rnd, 0, 7);
      const std::size_t e = static_cast<std::size_t>(e0 + Rand(rnd, 0, 6) * 256 + 252);
      if (e < i) w.memtmp.Set(i - e, true), w.rowLive[(i - e) / FINGER_SCREEN_X] = 1, w.rowSettled[(i - e) / FINGER_SCREEN_X] = 0;
      w.memtmp.Set(i, true);
    }
    w.membmp[i] = static_cast<std::uint8_t>(std::max(p - vel, 0));
    w.calc_flag = 1;
  }
}

void mem2bg_finger(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, PowderPass pass) {
  if (pass == PowderPass::Fast) return ShowRows(w, rnd);
  const int t = w.trans_frame & 3;
  const plat::KeyedRandom jumps(rnd.Word());
  for (int n = FINGER_BAND_ROWS - 1; n >= 0; --n) {
    const int row = FINGER_BAND_ROWS * t + n;
    const std::size_t base = static_cast<std::size_t>(row) * FINGER_SCREEN_X;
    bool changed = false, live = false;
    for (int c = 0; c < FINGER_SCREEN_X; ++c) {
      const std::size_t q = base + static_cast<std::size_t>(c);
      std::uint8_t shown;
      if (w.memtmp[q]) {
        const int a = static_cast<int>(jumps.Below(64, static_cast<std::uint32_t>(q)));
        shown = (a & 1) != 0 ? 255 : 0;
        const int dx = ParticleShift(c);
        if (c + dx >= 0 && c + dx <= FINGER_SCREEN_X - 1) {
          const int d = ParticleRise(c, a);
          if (row + d <= FINGER_SCREEN_Y - 1) {
            w.memtmp.Set(q + static_cast<std::size_t>(FINGER_SCREEN_X * d + dx), true);
            w.rowLive[static_cast<std::size_t>(row + d)] = 1, w.rowSettled[static_cast<std::size_t>(row + d)] = 0;
          }
        }
        w.memtmp.Set(q, false);
      } else {
        shown = w.membmp[q];
      }
      live = live || shown != 0 || w.membmp[q] != 0;
      if (w.BGAlpha[q] != shown) w.BGAlpha[q] = shown, changed = true;
    }
    // A particle moved here from a lower row later in this pass marks the row again.
    w.rowLive[static_cast<std::size_t>(row)] = live ? 1 : 0;
    w.rowSettled[static_cast<std::size_t>(row)] = 0;
    if (changed) {
      w.dirtyFrom = std::min(w.dirtyFrom, row), w.dirtyTo = std::max(w.dirtyTo, row + 1);
      w.rowUnsent[static_cast<std::size_t>(row)] = 1;
    }
  }
}

void Blow_and_show_finger(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel) {
  if (vel >= 0 && vel <= 255) return BlowShowRows(w, rnd, vel);
  Blow_finger(w, rnd, vel);
  mem2bg_finger(w, rnd);
}

void UpdateBgByFinger(Korvex& k, SUBW_FINGER_WORK& w) {
  if (!w.BGTexture) return;
  plat::render::Texture& tex = *w.BGTexture;
  // Of the rows changed since the last upload only the span that differs from the texture goes
  // out again, so the upload narrows to it too; bottom-up row r is the texture's row h - 1 - r.
  if (tex.width() == HD_W && tex.height() == HD_H && tex.format() == plat::render::TextureFormat::WhiteAlpha8 &&
      w.BGAlpha.size() >= HD_PIXELS) {
    const int to = std::min(w.dirtyTo, HD_H);
    // Both pictures were last touched frames ago: without fetching rows ahead each row's compare
    // waits on memory twice.
    constexpr int kAhead = 8;
    for (int r = std::max(w.dirtyFrom, 0); r < to; ++r) {
      if (w.rowUnsent[static_cast<std::size_t>(r)] == 0) continue;
      const std::uint8_t* shown = w.BGAlpha.data() + static_cast<std::size_t>(r) * HD_W;
      const int y = HD_H - 1 - r;
      const std::uint8_t* old = tex.pixels().data() + static_cast<std::size_t>(y) * HD_W;
      if (r + kAhead < to)
        for (int c = 0; c < HD_W; c += 64)
          __builtin_prefetch(shown + kAhead * HD_W + c, 0, 3), __builtin_prefetch(old - kAhead * HD_W + c, 1, 3);
      const auto [from, end] = DiffSpan(shown, old);
      if (from < end)
        tex.WriteRegion(from, y, end - from, 1, {shown + from, static_cast<std::size_t>(end - from)});
    }
  }
  k.Vram_trans_set_texture(w.BGTexture, POWDER_TARGET);
  w.rowUnsent.fill(0);
  w.dirtyFrom = HD_H, w.dirtyTo = 0;
}

void Update_finger(Korvex& k, SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int blow) {
  if (blow != 0) Blow_and_show_finger(w, rnd, blow);
  else mem2bg_finger(w, rnd);
  if (w.trans_frame == 3) {
    UpdateBgByFinger(k, w);
    w.calc_flag = 0;
  }
  w.trans_frame = static_cast<std::int8_t>((w.trans_frame + 1) % 4);
}

int Mg_check_clear_finger(SUBW_FINGER_WORK& w, std::uint32_t min_cnt, PowderPass pass) {
  const int t = w.trans_frame & 3;
  if (t == 0) w.score = 0, w.useless = 0;
  if (w.useless <= 0) {
    if (pass == PowderPass::Fast) {
      ScoreRows(w);
    } else {
      const std::size_t from = BandStart(w), to = from + FINGER_BAND_PIXELS;
      for (std::size_t i = from; i < to; ++i) {
        if (w.memmask[i] > 79) {
          if (w.membmp[i] > 128) ++w.score;
        } else if (w.membmp[i] != 0) {
          ++w.useless;
          break;
        }
      }
    }
  }
  if (t != 3) return 0;
  return w.useless <= 0 && w.score >= static_cast<std::int64_t>(min_cnt) ? 1 : 0;
}

}  // namespace kx::minigame
