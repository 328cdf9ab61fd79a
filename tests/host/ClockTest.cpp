// The headless clock moves only when the test moves it.
#include "HostFixture.h"
#include "host/host_test.h"

namespace {

using Clock = HeadlessHost;

TEST_F(Clock, ManualClockDrivesEveryReading)
{
    int64_t hz = 0, before = 0, after = 0;
    ASSERT_TRUE(host::perf_frequency(&hz));
    EXPECT_EQ(hz, 1'000'000'000);
    ASSERT_TRUE(host::perf_counter(&before));
    EXPECT_NE(before, 0);
    const uint32_t ms = host::milliseconds();
    // At 1,000,000,000 ticks a second, 2,500,000,000 ticks are 2.5 seconds, so the millisecond
    // reading must move by 2500: both readings share one clock. The negative step below is
    // ignored, not subtracted.
    host::test::advance_clock(2'500'000'000);
    ASSERT_TRUE(host::perf_counter(&after));
    EXPECT_EQ(after - before, 2'500'000'000);
    EXPECT_EQ(host::milliseconds() - ms, 2500u);
    host::test::advance_clock(-5);
    ASSERT_TRUE(host::perf_counter(&before));
    EXPECT_EQ(before, after) << "the clock never runs backwards";
}

}  // namespace
