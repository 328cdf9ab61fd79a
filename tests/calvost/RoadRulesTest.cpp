// The turn priority that the board answers vehicles with and the level
// packer's route check drives by.
#include <gtest/gtest.h>

#include "calvost/board/RoadRules.h"
#include "common/CFixed.h"

namespace {

using roads::SideBit;

// Each side is one bit, so a case can OR several into the set of links it passes as shown.
constexpr unsigned N = SideBit(roads::SIDE_NORTH), E = SideBit(roads::SIDE_EAST), S = SideBit(roads::SIDE_SOUTH),
                   W = SideBit(roads::SIDE_WEST);

struct Case {
    int heading;
    unsigned shown;
    bool mayTurn;
    // The heading to leave by, or 0 when no shown link may be taken.
    int expected;
};

TEST(RoadRules, StraightOnElseNorthOrWestFirstNeverBack)
{
    // Heading north with only east and south shown gives east, since south leads back; a diagonal
    // heading gives 0 even with all four sides shown.
    const Case cases[] = {
        {DIR_N, N | W | E, true, DIR_N}, {DIR_N, W | E | S, true, DIR_W}, {DIR_N, E | S, true, DIR_E},
        {DIR_S, W | E | N, true, DIR_W}, {DIR_S, E, true, DIR_E},         {DIR_E, N | S | W, true, DIR_N},
        {DIR_E, S, true, DIR_S},         {DIR_W, N | S | E, true, DIR_N}, {DIR_W, S, true, DIR_S},
        {DIR_N, S, true, 0},             {DIR_W, E, true, 0},             {DIR_E, N | S, false, 0},
        {DIR_E, E | N, false, DIR_E},    {DIR_NE, N | E | S | W, true, 0},
    };
    // EXPECT lets the later cases run after a mismatch, so the message carries the inputs.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, roads::NextHeading(c.heading, c.shown, c.mayTurn))
            << "heading " << c.heading << ", links " << c.shown << ", may turn " << c.mayTurn;
}

}  // namespace
