#pragma once
// The clock: std::chrono::steady_clock since host::init; headless, a manual
// clock that only host::test::advance_clock moves.
#include <cstdint>

namespace host {

// Ticks per second of perf_counter (1'000'000'000); always true.
bool perf_frequency(int64_t* hz);
// Nanoseconds since the clock's start plus 1, so a reading is never 0.
bool perf_counter(int64_t* ticks);
// Milliseconds since the clock's start (wraps after 49 days).
uint32_t milliseconds();

}  // namespace host
