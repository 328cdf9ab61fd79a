// The clock: steady_clock since the shell started; headless, a manual
// clock that only tests move, so frame times are exact.
#include <chrono>

#include "host/clock.h"
#include "host/host.h"
#include "host/host_test.h"
#include "host/shell_internal.h"

namespace host {
namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point g_epoch = SteadyClock::now();
int64_t g_manual_ns = 0;

int64_t now_ns()
{
    if (is_headless())
        return g_manual_ns;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - g_epoch).count();
}

}  // namespace

namespace detail {
void start_clock() { g_epoch = SteadyClock::now(); }
}  // namespace detail

bool perf_frequency(int64_t* hz)
{
    if (hz)
        *hz = 1'000'000'000;
    return true;
}

bool perf_counter(int64_t* ticks)
{
    if (ticks)
        *ticks = now_ns() + 1;
    return true;
}

uint32_t milliseconds() { return static_cast<uint32_t>(static_cast<uint64_t>(now_ns() / 1'000'000)); }

namespace test {
// The manual clock keeps running across host restarts, so a timer's stored
// readings never lie in the future.
void advance_clock(int64_t ns)
{
    if (ns > 0)
        g_manual_ns += ns;
}
}  // namespace test

}  // namespace host
