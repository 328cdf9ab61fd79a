/*
 * Keeps one process-wide stopwatch and answers small screen, mouse and colour queries. AppTimer
 * takes a single reading, from the live clock or the stored stop time, and runs its command on it.
 * Application time is that reading minus baseTime, which a start moves forward by the length of
 * the stop.
 */
#include "win32/AppTimer.h"

#include "host/clock.h"
#include "host/input.h"

namespace {

// Readings are ticks: of the performance counter when there is one, else
// of the millisecond clock, so one arithmetic serves both.
struct TimerState {
    bool probed = false;
    bool hasCounter = false;
    int64_t frequency = 0;
    int64_t stopTime = 0;
    int64_t baseTime = 0;
    int64_t lastElapsed = 0;
    bool stopped = true;
};

TimerState g_timer;

void Probe()
{
    g_timer.probed = true;
    int64_t hz = 0;
    // A zero frequency counts as no counter, since Seconds divides by it; the fallback of 1000
    // matches millisecond ticks.
    g_timer.hasCounter = host::perf_frequency(&hz) && hz > 0;
    g_timer.frequency = g_timer.hasCounter ? hz : 1000;
}

int64_t ClockTicks()
{
    int64_t ticks = 0;
    if (g_timer.hasCounter && host::perf_counter(&ticks))
        return ticks;
    return static_cast<int64_t>(host::milliseconds());
}

double Seconds(int64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(g_timer.frequency); }

}  // namespace

double AppTimer(int command)
{
    if (command < TIMERCMD_RESET || command > TIMERCMD_ELAPSED)
        return -1.0;
    if (!g_timer.probed)
        Probe();
    // A reset reads the clock even while stopped: a scene made while the
    // window is inactive must still start at time 0.
    const bool frozen = g_timer.stopTime != 0 && command != TIMERCMD_START && command != TIMERCMD_ABSOLUTE &&
                        command != TIMERCMD_RESET;
    const int64_t now = frozen ? g_timer.stopTime : ClockTicks();
    switch (command) {
    case TIMERCMD_RESET:
        g_timer.baseTime = g_timer.lastElapsed = now;
        g_timer.stopTime = 0;
        g_timer.stopped = false;
        return 0.0;
    case TIMERCMD_START:
        // Stopped at 500 and started at 800, baseTime grows by 300, so application time resumes
        // where it froze. On a first start stopTime and baseTime are both 0, so it begins at 0.
        if (g_timer.stopped)
            g_timer.baseTime += now - g_timer.stopTime;
        g_timer.stopTime = 0;
        g_timer.lastElapsed = now;
        g_timer.stopped = false;
        return 0.0;
    case TIMERCMD_STOP:
        g_timer.stopTime = g_timer.lastElapsed = now;
        g_timer.stopped = true;
        return 0.0;
    case TIMERCMD_ADVANCE:
        // lastElapsed stays put, so the next elapsed reading of a stopped timer gives the 0.1 s
        // step, and the one after gives 0.
        g_timer.stopTime += g_timer.frequency / 10;
        return 0.0;
    case TIMERCMD_ABSOLUTE:
        return Seconds(now);
    case TIMERCMD_APPTIME:
        return Seconds(now - g_timer.baseTime);
    default: {  // TIMERCMD_ELAPSED
        const double elapsed = Seconds(now - g_timer.lastElapsed);
        g_timer.lastElapsed = now;
        return elapsed;
    }
    }
}

int GetScreenWidth() { return host::screen_width(); }

int GetScreenHeight() { return host::screen_height(); }

int AreMouseButtonsSwapped() { return host::mouse_buttons_swapped() ? 1 : 0; }

int IsLightColour(uint32_t colour)
{
    // The top byte is ignored: 0xFF0100 sums to 256 and gives 0, 0xFF0200 gives 1.
    const uint32_t sum = ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF);
    return sum > 256 ? 1 : 0;
}
