/*
 * Pins down the ranges and repeatability of the random draws: integers leave out the upper bound,
 * floats may reach both ends, and equal seeds give equal sequences. Fixed seeds make each run draw
 * the same numbers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "engine/random/Random.h"

using eng::Rng;

TEST(Random, IntegerDrawCoversLowToHighMinusOne) {
  // Range is called with a and b; lo and hi are the inclusive results expected. An empty or
  // reversed range yields a, so (5, 1) gives 5.
  struct Case {
    int a, b, lo, hi;
  };
  const Case cases[] = {
      {0, 3, 0, 2}, {-2, 2, -2, 1}, {5, 6, 5, 5},
      {5, 5, 5, 5}, {5, 1, 5, 5},   {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
  };
  Rng rng(42);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      int v = rng.Range(c.a, c.b);
      ASSERT_GE(v, c.lo) << c.a << "," << c.b;
      ASSERT_LE(v, c.hi) << c.a << "," << c.b;
      seen.insert(v);
    }
    // With the bounds checked above, this count proves that each value turned up: -2 to 1 needs
    // four.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.a << "," << c.b;
  }
  // The whole int range does not overflow.
  for (int i = 0; i < 100; ++i) (void)rng.Range(INT_MIN, INT_MAX);
}

TEST(Random, FloatDrawMayYieldBothEnds) {
  EXPECT_EQ(Rng::FloatFromBits(0, 0.1f, 0.7f), 0.1f);
  EXPECT_EQ(Rng::FloatFromBits(UINT64_MAX, 0.1f, 0.7f), 0.7f);
  EXPECT_EQ(Rng::DoubleFromBits(UINT64_MAX, -1.0, 3.0), 3.0);
  Rng rng(7);
  for (int i = 0; i < 1000; ++i) {
    float f = rng.Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    float u = rng.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
}

TEST(Random, SameSeedSameSequence) {
  Rng a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 20; ++i) {
    auto x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    // Single draws may coincide, so one difference in twenty is enough.
    differs |= x != c.NextU64();
  }
  EXPECT_TRUE(differs);
  eng::Random::Seed(5);
  int first = eng::Random::Range(0, 1000000);
  eng::Random::Seed(5);
  EXPECT_EQ(eng::Random::Range(0, 1000000), first);
}
