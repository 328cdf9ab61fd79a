// Rivers, drawbridges, railway lines and trains played headless on small
// boards of their own: 4 x 6 nodes at (199, 174), pitch 58, margin 10.
#pragma once

#include <string>
#include <vector>

#include "SmallBoardFixture.h"

namespace vqtest {

// The channels midway between node rows r and r + 1 (columns c and c + 1).
inline int RowLineY(int r) { return NodeY(r) + 29; }
inline int ColumnLineX(int c) { return NodeX(c) + 29; }
// Where a row line starts (199 - 87 - 10) and a column line (174 - 87 - 9).
inline constexpr int kRowLineX = 102;
inline constexpr int kColumnLineY = 78;

// A road down column 1 from above the board to row 3; the red car enters
// it heading south.
inline const char* const kDownColumn1 = "0C0000\n0C0000\n0C0000\n000000";
inline const char* const kRedFromAbove = "-101050";
// A loop on rows 2 and 3 (columns 0 to 3) that the red car circles, away
// from row 1's channel; its flag stands off the road, so the round runs on.
inline const char* const kLowLoop = "000000\n000000\nDBBC00\nBBB000";
inline const char* const kRedIntoLowLoop = "02-1030";

// A board of the given map and cars and one red flag at (0, 0) east.
inline LevelTextBuilder HazardBoard(const std::string& map, const std::vector<std::string>& cars,
                                    const std::string& flags = "1\n00000301")
{
    return SmallBoard(map, cars, flags);
}

using HazardRound = SmallBoardRound;

// An actor's layout position in whole pixels (the session plays full screen).
inline int X(const CActor& actor) { return actor.GetX().ToInt(); }
inline int Y(const CActor& actor) { return actor.GetY().ToInt(); }
inline int Z(const CActor& actor) { return actor.vPosition.z.ToInt(); }

}  // namespace vqtest
