#include "calvost/board/RoadRules.h"

#include "common/CFixed.h"

namespace roads {
namespace {

// A side of a cell as the link that draws it: offsets from the cell's
// top-left node and the orientation.
struct CellSide {
    int dr, dc, orientation;
};
constexpr CellSide kTop{0, 0, kHorizontal};
constexpr CellSide kBottom{1, 0, kHorizontal};
constexpr CellSide kLeft{0, 0, kVertical};
constexpr CellSide kRight{0, 1, kVertical};

// A push by its Direction: the orientation of the links it moves, the
// crossed cell relative to the moving link, then the side it shows and the
// two it toggles.
struct PushRule {
    int orientation;
    int cellDr, cellDc;
    CellSide sides[3];
};
constexpr PushRule kPushRules[4] = {
    {kHorizontal, -1, 0, {kTop, kLeft, kRight}},    // north
    {kVertical, 0, 0, {kRight, kTop, kBottom}},     // east
    {kHorizontal, 0, 0, {kBottom, kLeft, kRight}},  // south
    {kVertical, 0, -1, {kLeft, kTop, kBottom}},     // west
};

const PushRule* RuleOf(int direction)
{
    switch (direction) {
    case DIR_N: return &kPushRules[0];
    case DIR_E: return &kPushRules[1];
    case DIR_S: return &kPushRules[2];
    case DIR_W: return &kPushRules[3];
    default: return nullptr;
    }
}

// The turn priority: straight on, then the preferred turn, then the other.
struct Priority {
    int direction;
    int tries[3];
};
constexpr Priority kPriority[4] = {
    {DIR_N, {DIR_N, DIR_W, DIR_E}},
    {DIR_E, {DIR_E, DIR_N, DIR_S}},
    {DIR_S, {DIR_S, DIR_W, DIR_E}},
    {DIR_W, {DIR_W, DIR_N, DIR_S}},
};

}  // namespace

bool IsStraight(int direction)
{
    return direction == DIR_N || direction == DIR_E || direction == DIR_S || direction == DIR_W;
}

Side SideOf(int direction)
{
    switch (direction) {
    case DIR_E: return SIDE_EAST;
    case DIR_S: return SIDE_SOUTH;
    case DIR_W: return SIDE_WEST;
    default: return SIDE_NORTH;
    }
}

int NextHeading(int direction, unsigned shown, bool mayTurn)
{
    for (const Priority& priority : kPriority) {
        if (priority.direction != direction)
            continue;
        for (int i = 0; i < (mayTurn ? 3 : 1); ++i)
            if (shown & SideBit(SideOf(priority.tries[i])))
                return priority.tries[i];
        return 0;
    }
    return 0;
}

bool CrossedCell(int row, int col, int direction, int rows, int cols, int& cellRow, int& cellCol)
{
    const PushRule* rule = RuleOf(direction);
    if (!rule)
        return false;
    cellRow = row + rule->cellDr;
    cellCol = col + rule->cellDc;
    return cellRow >= 0 && cellCol >= 0 && cellRow < rows - 1 && cellCol < cols - 1;
}

int PushedOrientation(int direction)
{
    const PushRule* rule = RuleOf(direction);
    return rule ? rule->orientation : -1;
}

Link PushedSide(int cellRow, int cellCol, int direction, int which)
{
    const PushRule* rule = RuleOf(direction);
    if (!rule || which < 0 || which > 2)
        return {-1, -1, -1};
    const CellSide& side = rule->sides[which];
    return {cellRow + side.dr, cellCol + side.dc, side.orientation};
}

}  // namespace roads
