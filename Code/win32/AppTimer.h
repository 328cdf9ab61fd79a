#pragma once
// The application timer (seconds that stand still while it is stopped) and
// the small system queries beside it.
#include <cstdint>

enum TimerCommand : int {
    TIMERCMD_RESET = 0,     // application time restarts at 0, running
    TIMERCMD_START = 1,     // resumes; the stopped period does not count
    TIMERCMD_STOP = 2,      // freezes every reading at this moment
    TIMERCMD_ADVANCE = 3,   // steps a stopped timer by 0.1 s
    TIMERCMD_ABSOLUTE = 4,  // returns the clock's own seconds
    TIMERCMD_APPTIME = 5,   // returns the application time in seconds
    TIMERCMD_ELAPSED = 6,   // returns the seconds since the last elapsed reading
};

// Runs a command; returns seconds as the command says, 0 for the commands
// without a result, -1 for an unknown command.
double AppTimer(int command);

// The primary screen's size in pixels.
int GetScreenWidth();
int GetScreenHeight();
// Nonzero when the user swapped the left and right mouse buttons.
int AreMouseButtonsSwapped();
// 1 when red + green + blue of 0x..RRGGBB exceed 256, else 0.
int IsLightColour(uint32_t colour);
