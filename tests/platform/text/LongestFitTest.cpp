// The search for the longest piece that fits: the right answer wherever the last fitting index
// lies, with a number of measurements that grows with the logarithm of the answer only.
#include "platform/text/LongestFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vl {
namespace {

TEST(LongestFitTest, FindsTheLastFittingIndexWithFewMeasurements) {
  for (const std::size_t count : {1u, 2u, 3u, 10u, 1000u, 100000u}) {
    for (const std::size_t last : {std::size_t{0}, std::size_t{1}, count / 2, count - 1}) {
      if (last >= count) continue;
      int measured = 0;
      const std::size_t found = LongestFit([count](std::size_t k) { return k < count; },
                                           [last, &measured](std::size_t k) {
                                             ++measured;
                                             return k <= last;
                                           });
      EXPECT_EQ(found, last) << count << " indexes";
      EXPECT_LE(measured, 2 * std::log2(last + 1.0) + 2) << count << " indexes, last " << last;
    }
  }
}

}  // namespace
}  // namespace vl
