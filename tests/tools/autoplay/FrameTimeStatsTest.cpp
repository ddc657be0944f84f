#include <gtest/gtest.h>

#include "tools/autoplay/FrameTimeStats.h"

namespace {

TEST(FrameTimeStats, TheMedianIsReadWithinABucketWhateverTheRunsLength) {
    FrameTimeStats stats;
    EXPECT_EQ(stats.medianMs(), 0.0);
    // A million frames: most at 0.015 ms, a tail of slow ones, and extremes
    // outside the buckets, which land in the end buckets instead of failing.
    for (int i = 0; i < 1'000'000; ++i) stats.add(i % 10 == 0 ? 4.0 : 0.015);
    stats.add(0.0);
    stats.add(-1.0);
    stats.add(1e9);
    EXPECT_EQ(stats.count(), 1'000'003);
    EXPECT_NEAR(stats.medianMs(), 0.015, 0.015 * 0.011);

    FrameTimeStats slow;
    for (double ms : {1.0, 2.0, 3.0, 4.0, 5.0}) slow.add(ms);
    EXPECT_NEAR(slow.medianMs(), 3.0, 3.0 * 0.011);
}

}  // namespace
