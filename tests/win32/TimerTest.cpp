// The application timer on the manual clock, and the system queries.
#include "Win32Fixture.h"
#include "host/host_test.h"
#include "win32/AppTimer.h"

namespace {

// The manual clock counts in nanoseconds.
constexpr int64_t kSecond = 1'000'000'000;

class Timer : public Win32Host {
protected:
    void SetUp() override
    {
        Win32Host::SetUp();
        // AppTimer is a free function, so its state outlasts a test. The reset gives each one a
        // running timer at zero.
        AppTimer(TIMERCMD_RESET);
    }
    static void Wait(double seconds) { host::test::advance_clock(static_cast<int64_t>(seconds * kSecond)); }
};

TEST_F(Timer, StoppedPeriodDoesNotCount)
{
    Wait(2);
    AppTimer(TIMERCMD_STOP);
    Wait(5);
    AppTimer(TIMERCMD_START);
    Wait(1);
    // 2 seconds before the stop plus 1 after the start; the 5 between them are dropped.
    EXPECT_DOUBLE_EQ(AppTimer(TIMERCMD_APPTIME), 3.0);
}

TEST_F(Timer, ReadingsWhileStoppedAreEqual)
{
    Wait(1);
    AppTimer(TIMERCMD_STOP);
    const double first = AppTimer(TIMERCMD_APPTIME);
    Wait(3);
    EXPECT_EQ(AppTimer(TIMERCMD_APPTIME), first);
    EXPECT_EQ(AppTimer(TIMERCMD_ELAPSED), 0.0);
}

TEST_F(Timer, SecondStopChangesNothing)
{
    Wait(1);
    AppTimer(TIMERCMD_STOP);
    Wait(1);
    AppTimer(TIMERCMD_STOP);
    Wait(1);
    AppTimer(TIMERCMD_START);
    // The stop at second 1 must stay in force until the start at second 3. If the second stop
    // replaced it, only one second would be discounted and the reading would be 2.0.
    EXPECT_DOUBLE_EQ(AppTimer(TIMERCMD_APPTIME), 1.0);
}

// Also after time has passed while stopped, as when a scene is made while
// the window is inactive.
TEST_F(Timer, ResetRestartsAtZeroAndRuns)
{
    Wait(4);
    AppTimer(TIMERCMD_STOP);
    Wait(3);
    AppTimer(TIMERCMD_RESET);
    EXPECT_EQ(AppTimer(TIMERCMD_APPTIME), 0.0);
    // No start command is given: the reset alone sets a stopped timer running.
    Wait(0.5);
    EXPECT_DOUBLE_EQ(AppTimer(TIMERCMD_APPTIME), 0.5);
}

TEST_F(Timer, ElapsedCountsFromTheLastElapsedReading)
{
    Wait(0.5);
    EXPECT_DOUBLE_EQ(AppTimer(TIMERCMD_ELAPSED), 0.5);
    Wait(0.25);
    // A count from the reset would give 0.75 here.
    EXPECT_DOUBLE_EQ(AppTimer(TIMERCMD_ELAPSED), 0.25);
}

TEST_F(Timer, AdvanceStepsAStoppedTimerByATenth)
{
    Wait(1);
    AppTimer(TIMERCMD_STOP);
    EXPECT_EQ(AppTimer(TIMERCMD_ADVANCE), 0.0);
    // The step is added to the stopped reading, 1.0 + 0.1, while the command itself returns 0.
    EXPECT_DOUBLE_EQ(AppTimer(TIMERCMD_APPTIME), 1.1);
}

TEST_F(Timer, AbsoluteFollowsTheClockEvenWhileStopped)
{
    AppTimer(TIMERCMD_STOP);
    const double before = AppTimer(TIMERCMD_ABSOLUTE);
    Wait(2);
    // Compared as a difference, because the clock's starting value is not fixed here.
    EXPECT_DOUBLE_EQ(AppTimer(TIMERCMD_ABSOLUTE) - before, 2.0);
}

TEST_F(Timer, UnknownCommandGivesMinusOneAndChangesNothing)
{
    Wait(1);
    for (int command : {7, -1, 100})
        EXPECT_EQ(AppTimer(command), -1.0) << command;
    EXPECT_DOUBLE_EQ(AppTimer(TIMERCMD_APPTIME), 1.0);
}

TEST(LightColour, IsRedPlusGreenPlusBlueAbove256)
{
    struct Case {
        uint32_t colour;
        // The sum must exceed 256: 0x555555 gives 255 and 0x0100FF gives exactly 256, both dark,
        // while 0x0101FF gives 257 and is light. 0xFF555555 shows that the top byte is ignored.
        int light;
    } cases[] = {{0x808080, 1}, {0x555555, 0}, {0x565656, 1}, {0x0000FF, 0}, {0x0100FF, 0},
                 {0x0101FF, 1}, {0xFF555555, 0}, {0x000000, 0}, {0xFFFFFF, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(IsLightColour(c.colour), c.light) << std::hex << c.colour;
}

TEST_F(Timer, SystemQueriesReportTheDesktop)
{
    host::test::set_desktop_size(1280, 1024);
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 1024);
    EXPECT_EQ(AreMouseButtonsSwapped(), 0);
}

}  // namespace
