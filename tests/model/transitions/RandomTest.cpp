/*
 * Checks vl::Random and its global seed: fixed seeds give fixed sequences and final states, empty
 * or negative ranges return 0 yet still advance the state, and resetting a seed repeats the
 * values. The state is shared by every caller, so each test sets it with SetRandSeed before
 * drawing.
 */
#include "pool/Random.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

struct RandomCase {
  uint32_t seed;
  std::vector<int> ranges;
  std::vector<int> expected;
  uint32_t finalState;
};

TEST(RandomTest, FollowsTheLinearCongruentialSequence) {
  // Each row gives a seed, the ranges passed to Random in order, the values expected back and the
  // state RandSeed must report afterwards.
  const RandomCase cases[] = {
      {0, {100, 100, 100, 100}, {0, 3, 86, 20}, 870078620u},
      {12345, {6, 6, 6, 6, 6}, {2, 1, 0, 3, 3}, 2721613530u},
      {0xFFFFFFFFu, {1000, 1000}, {968, 201}, 866343917u},
  };
  for (const RandomCase& c : cases) {
    vl::SetRandSeed(c.seed);
    std::vector<int> got;
    for (int n : c.ranges) got.push_back(vl::Random(n));
    EXPECT_EQ(got, c.expected) << "seed " << c.seed;
    EXPECT_EQ(vl::RandSeed(), c.finalState) << "seed " << c.seed;
  }
}

TEST(RandomTest, EmptyOrNegativeRangeGivesZeroButStillSteps) {
  vl::SetRandSeed(0);
  EXPECT_EQ(vl::Random(0), 0);
  // Random(0) still advanced the state, and Random(-5) advances it again, as the two read-backs
  // show.
  EXPECT_EQ(vl::RandSeed(), 1u);
  EXPECT_EQ(vl::Random(-5), 0);
  EXPECT_EQ(vl::RandSeed(), 134775814u);
}

TEST(RandomTest, ValuesStayInRangeAndSeedsRepeat) {
  vl::SetRandSeed(42);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    const int v = vl::Random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    first.push_back(v);
  }
  vl::SetRandSeed(42);
  // Reseeding with 42 must repeat all 200 draws, each of which stayed within 0 to 6.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(vl::Random(7), first[static_cast<size_t>(i)]);
}

}  // namespace
