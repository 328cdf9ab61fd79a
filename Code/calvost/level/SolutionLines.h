#pragma once
// The solution comments of a level source, which the game itself never
// reads; the level packer's route check, the replay tests and the level
// sheet play them:
//   # push <s> <x> <y> <N|E|S|W>      at s seconds from the round start the
//                                     launcher goes to (x, y) and fires
//   # hold <s> <left|right> <frames>  a mouse button held over the board for
//                                     that many frames of 4/256 s
// A line that does not read whole is no solution line and is skipped.
#include <string>
#include <vector>

struct LevelRecord;

struct SolutionPush {
    double seconds = 0;
    int x = 0;
    int y = 0;
    char fire = 0;     // 'N', 'E', 'S' or 'W'
    int direction = 0;  // the same as a Direction
    std::string text;  // the line without its trailing comment
};

struct SolutionHold {
    double seconds = 0;
    bool right = false;  // the right button speeds the cars up
    int frames = 0;
};

// The push lines of a level source, in their order.
std::vector<SolutionPush> ReadSolutionPushes(const std::string& source);
// The hold lines of a level source, in their order.
std::vector<SolutionHold> ReadSolutionHolds(const std::string& source);
// The board cell of the record that the push's launcher stands in, by
// floor division: a point left of or above the board is in row or column -1.
struct SolutionCell {
    int row = 0, col = 0;
};
SolutionCell LauncherCell(const LevelRecord& record, const SolutionPush& push);
// True when the push fires along an outer strip of the record's board, past
// every link: it can only hit a motorcycle waiting there, and pushes nothing.
bool IsOuterStripShot(const LevelRecord& record, const SolutionPush& push);
