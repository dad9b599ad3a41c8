// The bulk generator: every number of each range the games draw from is equally likely, drawn
// one at a time or a run at once, the numbers cut from one word are independent, a run at once
// is what as many single draws give, and a seed replays its stream.
#include "platform/bulk_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The chi-square value above which uniform counts over df degrees of freedom are met less
// than once in 10,000 runs (Wilson and Hilferty's approximation).
double ChiSquareLimit(int df) {
  const double z = 3.719, k = 2.0 / (9.0 * df);
  return df * std::pow(1 - k + z * std::sqrt(k), 3);
}

double ChiSquare(const std::vector<long>& counts, double expected) {
  double x = 0;
  for (long c : counts) x += (c - expected) * (c - expected) / expected;
  return x;
}

struct RangeCase {
  int lo, hi;  // [lo, hi)
  long draws;
};

// The fingerprint game's ranges, and ones far from a power of two, where a scaled draw would
// be biased without its rejection.
constexpr RangeCase kRanges[] = {
    {0, 2, 200'000},     {0, 4, 200'000},      {0, 7, 280'000},  {0, 8, 320'000},
    {0, 20, 400'000},    {0, 64, 640'000},     {0, 96, 960'000}, {-5, 5, 200'000},
    {100, 103, 90'000},  {0, 1000, 2'000'000},
};

void ExpectUniform(const RangeCase& r, const std::vector<int>& draws, const char* how) {
  const int n = r.hi - r.lo;
  std::vector<long> counts(static_cast<size_t>(n), 0);
  long outside = 0;
  for (int v : draws) {
    if (v < r.lo || v >= r.hi) ++outside;
    else ++counts[static_cast<size_t>(v - r.lo)];
  }
  EXPECT_EQ(outside, 0) << how << " " << r.lo << ".." << r.hi;
  const double x = ChiSquare(counts, static_cast<double>(draws.size()) / n);
  EXPECT_LT(x, ChiSquareLimit(n - 1)) << how << " " << r.lo << ".." << r.hi;
}

TEST(BulkRandom, EveryNumberOfARangeIsEquallyLikely) {
  plat::BulkRandom rnd(0x4B58);
  for (const RangeCase& r : kRanges) {
    std::vector<int> one(static_cast<size_t>(r.draws)), run(static_cast<size_t>(r.draws));
    for (int& v : one) v = rnd.Range(r.lo, r.hi);
    ExpectUniform(r, one, "one at a time");
    // Runs of a puff row's length and shorter ones, each starting partway into a word.
    for (long i = 0; i < r.draws;) {
      const int len = static_cast<int>(std::min<long>(i % 3 == 0 ? 512 : 37, r.draws - i));
      rnd.Fill(r.lo, r.hi, len, run.data() + i);
      i += len;
    }
    ExpectUniform(r, run, "in runs");
  }
}

// A run at once is the same numbers, and leaves the generator where, as many single draws
// would: over the block's width, its tail, spare pieces of a word, rejected pieces and ranges
// too wide for a block.
TEST(BulkRandom, ARunIsWhatAsManySingleDrawsGive) {
  struct Case {
    int lo, hi, count, before;  // `before` single draws first, so the run starts partway into a word
  };
  constexpr Case kCases[] = {{0, 96, 512, 0},   {0, 96, 300, 1},    {0, 2, 1024, 3},   {0, 64, 17, 2},
                             {0, 200, 20'000, 0}, {0, 255, 5'000, 1}, {-5, 5, 130, 0},   {0, 1, 100, 0},
                             {0, 256, 640, 0},  {0, 1000, 200, 1},   {0, 7, 5, 0},      {4, 4, 30, 0}};
  for (const Case& c : kCases) {
    plat::BulkRandom a(31), b(31);
    for (int i = 0; i < c.before; ++i) EXPECT_EQ(a.Range(0, 8), b.Range(0, 8));
    std::vector<int> single(static_cast<size_t>(c.count)), run(static_cast<size_t>(c.count), -99);
    for (int& v : single) v = a.Range(c.lo, c.hi);
    b.Fill(c.lo, c.hi, c.count, run.data());
    EXPECT_EQ(single, run) << c.lo << ".." << c.hi << " x" << c.count;
    EXPECT_EQ(a.Next(), b.Next()) << "then the same stream: " << c.lo << ".." << c.hi << " x" << c.count;
  }
}

// Skipping words leaves the generator where taking them would, from the start of a word or
// partway into one; skipping none keeps a word's spare pieces.
TEST(BulkRandom, SkippingWordsIsTakingThem) {
  struct Case {
    int before, words;  // single draws first, then the words skipped
  };
  constexpr Case kCases[] = {{0, 0}, {1, 0}, {0, 1}, {3, 16}, {2, 3072}};
  for (const Case& c : kCases) {
    plat::BulkRandom a(12), b(12);
    for (int i = 0; i < c.before; ++i) a.Range(0, 8), b.Range(0, 8);
    for (int i = 0; i < c.words; ++i) a.Word();
    b.SkipWords(static_cast<std::uint64_t>(c.words));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.Range(0, 64), b.Range(0, 64)) << c.before << " then " << c.words;
  }
}

// The 64 bits of a word, each a blow's 0..1 for one pixel: each is set half the time.
TEST(BulkRandom, EveryBitOfAWordIsSetHalfTheTime) {
  plat::BulkRandom rnd(8);
  constexpr long kWords = 40'000;
  std::vector<long> ones(64, 0);
  for (long i = 0; i < kWords; ++i) {
    const std::uint64_t w = rnd.Word();
    for (int b = 0; b < 64; ++b) ones[static_cast<size_t>(b)] += (w >> b) & 1;
  }
  for (int b = 0; b < 64; ++b) {
    const std::vector<long> split = {ones[static_cast<size_t>(b)], kWords - ones[static_cast<size_t>(b)]};
    EXPECT_LT(ChiSquare(split, kWords / 2.0), ChiSquareLimit(1)) << "bit " << b;
  }
}

// In a range of 1.5 * 2^30 a 32-bit draw scaled without the rejection gives two numbers of every
// three 3 of its 2^32 values and the third 2: the numbers one below a multiple of 3 would come
// up a third less often.
TEST(BulkRandom, AWideRangeIsNotBiasedByTheScaling) {
  plat::BulkRandom rnd(12);
  constexpr int kHi = 3 << 29;
  constexpr long kDraws = 600'000;
  std::vector<long> byRest(3, 0);
  for (long i = 0; i < kDraws; ++i) ++byRest[static_cast<size_t>(rnd.Range(0, kHi) % 3)];
  EXPECT_LT(ChiSquare(byRest, kDraws / 3.0), ChiSquareLimit(2));
}

// Two draws in a row come from one word: every pair is equally likely too.
TEST(BulkRandom, SuccessiveDrawsAreIndependent) {
  plat::BulkRandom rnd(99);
  for (int n : {2, 8, 64}) {
    std::vector<long> pairs(static_cast<size_t>(n * n), 0);
    const long draws = 50L * n * n;
    for (long i = 0; i < draws; ++i) {
      const int a = rnd.Range(0, n), b = rnd.Range(0, n);
      ++pairs[static_cast<size_t>(a * n + b)];
    }
    EXPECT_LT(ChiSquare(pairs, 50.0), ChiSquareLimit(n * n - 1)) << n;
  }
}

TEST(BulkRandom, ASeedReplaysItsStreamAndAnotherDoesNot) {
  auto stream = [](plat::BulkRandom& r) {
    std::vector<int> v;
    for (int i = 0; i < 64; ++i) v.push_back(r.Range(0, 96));
    std::vector<int> run(700);
    r.Fill(0, 96, 700, run.data());
    v.insert(v.end(), run.begin(), run.end());
    v.push_back(static_cast<int>(r.Word()));
    v.push_back(static_cast<int>(r.Next()));
    return v;
  };
  plat::BulkRandom a(77), b(77), c(78);
  const std::vector<int> first = stream(a);
  EXPECT_EQ(first, stream(b));
  EXPECT_NE(first, stream(c));
  // Seeding again starts the stream over, even halfway through a word.
  a.Range(0, 2);
  a.Seed(77);
  EXPECT_EQ(first, stream(a));
}

TEST(BulkRandom, EmptyRangeAnswersItsStartAndValueStaysBelowOne) {
  plat::BulkRandom rnd(5);
  EXPECT_EQ(rnd.Range(4, 4), 4);
  EXPECT_EQ(rnd.Range(4, 1), 4);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 100'000; ++i) {
    const float v = rnd.Value();
    lowest = std::min(lowest, v), highest = std::max(highest, v);
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LT(highest, 1.0f);
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

// --- draws keyed by a word of the stream and an index ---

// The puff's range and the others the games draw, and ones where a scaled piece without its
// redraw would be biased: in 0..49151 a third of the pieces are redrawn, and without that the
// multiples of 3 would come up twice as often as the other numbers.
struct KeyedCase {
  uint32_t n;
  long draws;
};
constexpr KeyedCase kKeyedRanges[] = {{2, 200'000}, {4, 200'000},   {7, 280'000},   {20, 400'000},
                                      {64, 640'000}, {96, 960'000}, {255, 1'020'000}, {1000, 2'000'000}};

TEST(KeyedRandom, EveryNumberOfARangeIsEquallyLikelyOneAtATimeAndInRuns) {
  for (const KeyedCase& c : kKeyedRanges) {
    const plat::KeyedRandom rnd(0x9E3779B97F4A7C15ull * c.n);
    const RangeCase r{0, static_cast<int>(c.n), c.draws};
    std::vector<int> one(static_cast<size_t>(c.draws));
    for (long i = 0; i < c.draws; ++i) one[static_cast<size_t>(i)] = static_cast<int>(rnd.Below(c.n, static_cast<uint32_t>(i)));
    ExpectUniform(r, one, "keyed one at a time");
    if (c.n > 256) continue;
    // A puff row's runs, from odd and even indexes.
    std::vector<uint8_t> bytes(static_cast<size_t>(c.draws));
    for (long i = 0; i < c.draws;) {
      const int len = static_cast<int>(std::min<long>(i % 2 == 0 ? 511 : 37, c.draws - i));
      rnd.Fill(c.n, static_cast<uint32_t>(i) + 1'000'000u, len, bytes.data() + i);
      i += len;
    }
    ExpectUniform(r, std::vector<int>(bytes.begin(), bytes.end()), "keyed in runs");
  }
  const plat::KeyedRandom rnd(5);
  std::vector<long> byRest(3, 0);
  for (uint32_t i = 0; i < 600'000; ++i) ++byRest[rnd.Below(3 << 14, i) % 3];
  EXPECT_LT(ChiSquare(byRest, 200'000.0), ChiSquareLimit(2)) << "a biased piece is drawn again";
}

// A run is the single draws of its indexes, whatever it starts on and however long: the vector
// loop, its tail, an odd start and runs holding redrawn pieces (about one piece in a thousand
// for 0..95, so the long runs hold many).
TEST(KeyedRandom, ARunIsTheDrawOfEachOfItsIndexes) {
  struct Case {
    uint32_t n, from;
    int count;
  };
  constexpr Case kCases[] = {{96, 0, 200'000}, {96, 1, 513}, {96, 786'431, 1}, {96, 7, 31}, {96, 6, 32},
                             {64, 3, 1000},    {2, 100, 65}, {255, 0, 50'000}, {256, 9, 100}, {1, 0, 40},
                             {96, 5, 0}};
  const plat::KeyedRandom rnd(0x706F77646572ull);
  for (const Case& c : kCases) {
    std::vector<uint8_t> run(static_cast<size_t>(c.count) + 1, 0xEE);
    rnd.Fill(c.n, c.from, c.count, run.data());
    int differ = 0;
    for (int j = 0; j < c.count; ++j) differ += run[static_cast<size_t>(j)] != rnd.Below(c.n, c.from + static_cast<uint32_t>(j));
    EXPECT_EQ(differ, 0) << c.n << " from " << c.from << " x" << c.count;
    EXPECT_EQ(run.back(), 0xEE) << "nothing written past the run";
  }
}

// Neighbouring pixels, the same pixel of the next row, and one pixel under two keys drawn one
// after the other from a stream: every pair of numbers is equally likely.
TEST(KeyedRandom, DrawsOfNeighboursAndOfSuccessiveKeysAreIndependent) {
  plat::BulkRandom stream(3);
  const plat::KeyedRandom a(stream.Word()), b(stream.Word());
  struct Pair {
    const char* name;
    const plat::KeyedRandom& second;
    uint32_t apart;
  };
  const Pair kPairs[] = {{"the next pixel", a, 1}, {"the next row", a, 1024}, {"the next key", b, 0}};
  for (const Pair& p : kPairs) {
    for (uint32_t n : {2u, 8u, 96u}) {
      std::vector<long> pairs(n * n, 0);
      const uint32_t draws = 60 * n * n;
      for (uint32_t k = 0; k < draws; ++k) {
        const uint32_t i = 2 * k;  // disjoint pairs, half of them sharing a word
        ++pairs[a.Below(n, i) * n + p.second.Below(n, i + p.apart)];
      }
      EXPECT_LT(ChiSquare(pairs, 60.0), ChiSquareLimit(static_cast<int>(n * n) - 1)) << p.name << " " << n;
    }
  }
}

// The bits of the keyed words, each a blow's 0..1 for one pixel of a row: each is set half the
// time, and a bit and the same bit of the next word agree half the time.
TEST(KeyedRandom, EveryBitOfAWordIsSetHalfTheTime) {
  const plat::KeyedRandom rnd(0xB10Bull);
  constexpr uint32_t kWords = 40'000;
  std::vector<long> ones(32, 0), agree(32, 0);
  for (uint32_t i = 0; i < kWords; ++i) {
    const uint32_t w = rnd.Word(2 * i), next = rnd.Word(2 * i + 1);
    for (int b = 0; b < 32; ++b) ones[static_cast<size_t>(b)] += (w >> b) & 1, agree[static_cast<size_t>(b)] += ((w ^ next) >> b & 1) == 0;
  }
  for (int b = 0; b < 32; ++b) {
    for (const std::vector<long>* counts : {&ones, &agree}) {
      const long n = (*counts)[static_cast<size_t>(b)];
      EXPECT_LT(ChiSquare({n, kWords - n}, kWords / 2.0), ChiSquareLimit(1)) << "bit " << b;
    }
  }
}

TEST(KeyedRandom, AKeyReplaysItsDrawsAndAnotherDoesNot) {
  const auto draws = [](uint64_t key) {
    const plat::KeyedRandom rnd(key);
    std::vector<uint8_t> v(4096);
    rnd.Fill(96, 1000, 4096, v.data());
    return v;
  };
  plat::BulkRandom s1(77), s2(77);
  const uint64_t key = s1.Word();
  EXPECT_EQ(key, s2.Word()) << "a seed replays the key";
  EXPECT_EQ(draws(key), draws(key));
  EXPECT_NE(draws(key), draws(key + 1));
  EXPECT_NE(draws(key), draws(key ^ (uint64_t{1} << 40))) << "both halves of the key count";
}

}  // namespace
