// Pacing presents that do not wait for the display.
#include <gtest/gtest.h>

#include "host/frame_pacer.h"

namespace {

using host::detail::FramePacer;

constexpr int64_t kMs = 1'000'000;

TEST(FramePacer, ThePeriodFollowsTheRefreshRateAnd60HzWhenUnknown)
{
    EXPECT_EQ(FramePacer(60).period(), 16'666'666);
    EXPECT_EQ(FramePacer(0).period(), 16'666'666);
    EXPECT_EQ(FramePacer(-5).period(), 16'666'666);
    EXPECT_EQ(FramePacer(144).period(), 6'944'444);
}

// Presents that return at once wait out each period from the first, so
// the rate holds even when a wait ends early or late.
TEST(FramePacer, QuickFramesWaitForTheNextPeriod)
{
    FramePacer pacer(50);  // 20 ms
    int64_t now = 1000 * kMs;
    EXPECT_EQ(pacer.delay_after_present(now), 0);
    now += 2 * kMs;
    EXPECT_EQ(pacer.delay_after_present(now), 18 * kMs);
    now += 18 * kMs - kMs + 2 * kMs;  // woke 1 ms early, then 2 ms of work
    EXPECT_EQ(pacer.delay_after_present(now), 19 * kMs);
    now += 19 * kMs + 3 * kMs + kMs;  // woke 3 ms late, then 1 ms of work
    EXPECT_EQ(pacer.delay_after_present(now), 16 * kMs);
}

// A present that waited for the display (or a frame busy for most of the
// period) is let go at once and becomes the new start.
TEST(FramePacer, FramesHeldByTheDisplayOrBusyAreNotDelayed)
{
    FramePacer pacer(50);
    int64_t now = 0;
    pacer.delay_after_present(now);
    for (int64_t step : {20 * kMs, 20 * kMs, 15 * kMs, 40 * kMs}) {
        now += step;
        EXPECT_EQ(pacer.delay_after_present(now), 0) << step;
    }
    now += kMs;
    EXPECT_EQ(pacer.delay_after_present(now), 19 * kMs);
}

}  // namespace
