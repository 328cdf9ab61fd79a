#pragma once
// The board's fixed rules as pure functions of a node's or a cell's links,
// so that the board manager and the level tools follow one copy of them:
// where a vehicle drives on from a node, and what a push does to a cell.

namespace roads {

constexpr int kHorizontal = 0;  // a node's east link
constexpr int kVertical = 1;    // a node's south link

// The four links of a node; a set of them is a mask of SideBit values.
enum Side : int { SIDE_NORTH, SIDE_EAST, SIDE_SOUTH, SIDE_WEST };
constexpr unsigned SideBit(Side side) { return 1u << side; }

// North, east, south or west (a diagonal or no Direction is not).
bool IsStraight(int direction);
// The side a vehicle heading `direction` (1, 3, 5, 7) leaves a node by.
Side SideOf(int direction);
// The heading taken at a node whose shown links are `shown`: straight on,
// else heading north or south west before east, heading east or west north
// before south, never back; `mayTurn` false allows straight on only.
// 0 when there is no road.
int NextHeading(int direction, unsigned shown, bool mayTurn);

// A link named by its west or north node and its orientation.
struct Link {
    int row, col, orientation;
};

// The cell that a push of link (row, col) towards `direction` crosses, in
// a grid of rows x cols nodes; false when it lies off the grid or the
// direction is not straight.
bool CrossedCell(int row, int col, int direction, int rows, int cols, int& cellRow, int& cellCol);
// The orientation of the links a push towards `direction` moves; -1 for a
// direction that is not straight.
int PushedOrientation(int direction);
// A side of the crossed cell: 0 the far side the push shows, 1 and 2 the
// two sides it toggles.
Link PushedSide(int cellRow, int cellCol, int direction, int which);

}  // namespace roads
