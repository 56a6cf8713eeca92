/*
 * Two generators given the same seed must agree for 100 draws, even when the forced one is told to
 * reseed from time; real draws stay below their bound while integer draws can reach it.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

using tess::Random;

TEST(Random, SameSeedSameSequenceAndForcedSeedIgnoresTime) {
  Random a, b;
  a.forceSeed(42);
  b.seed(42);
  a.seedFromTime();  // forced: must not reseed
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
}

TEST(Random, RangesStayInBounds) {
  Random r;
  r.seed(7);
  bool sawTop = false;
  for (int i = 0; i < 10000; ++i) {
    double v = r.real(3.0);
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 3.0);
    int64_t k = r.integer(4);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 4);
    sawTop |= (k == 4);
  }
  EXPECT_TRUE(sawTop);
  // A negative bound gives 0, not a negative number.
  EXPECT_EQ(r.integer(-3), 0);
}
