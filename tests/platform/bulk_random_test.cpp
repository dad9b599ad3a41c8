// The bulk generator: every number of each range the games draw from is equally likely, the
// two numbers cut from one word are independent, and a seed replays its stream.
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

TEST(BulkRandom, EveryNumberOfARangeIsEquallyLikely) {
  plat::BulkRandom rnd(0x4B58);
  for (const RangeCase& r : kRanges) {
    const int n = r.hi - r.lo;
    std::vector<long> counts(static_cast<size_t>(n), 0);
    long outside = 0;
    for (long i = 0; i < r.draws; ++i) {
      const int v = rnd.Range(r.lo, r.hi);
      if (v < r.lo || v >= r.hi) ++outside;
      else ++counts[static_cast<size_t>(v - r.lo)];
    }
    EXPECT_EQ(outside, 0) << r.lo << ".." << r.hi;
    const double x = ChiSquare(counts, static_cast<double>(r.draws) / n);
    EXPECT_LT(x, ChiSquareLimit(n - 1)) << r.lo << ".." << r.hi;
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

}  // namespace
