#pragma once
// Why a round failed; the panel turns each into its message line.

enum FailureReason : int {
    FAIL_CRASH = 0,         // hit a car or a motorcycle, or fell into a pit
    FAIL_NO_ROAD = 1,       // no road at a node
    FAIL_FLAG_ORDER = 2,    // a flag lit out of order
    FAIL_FLAG_STEP = 3,     // a flag not one greater than the last
    FAIL_WRONG_COLOUR = 4,  // through a flag of another colour
    FAIL_OIL = 5,           // slid off at a turn while oily
    FAIL_NO_GAS = 6,        // a gauge ran dry
    FAIL_WATER = 7,         // sank in a river
    FAIL_TOO_FAST = 8,      // slid off at a turn beyond the slider mark
    FAIL_ATV_FLAG = 9,      // the all-terrain vehicle lit its own flag
    FAIL_TRAIN = 10,        // a train hit the car
};

constexpr int kFailureReasons = 11;
