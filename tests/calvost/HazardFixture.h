// Rivers, drawbridges, railway lines and trains played headless on small
// boards of their own: 4 x 6 nodes at (199, 174), pitch 58, margin 10.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calvost/level/ALevelText.h"
#include "calvost/scenes/AGameCalvost.h"
#include "support/LevelTextBuilder.h"
#include "support/session/Replay.h"

namespace vqtest {

inline int NodeX(int col) { return 209 + 58 * col; }
inline int NodeY(int row) { return 184 + 58 * row; }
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
    std::string carLines = std::to_string(cars.size());
    for (const std::string& car : cars)
        carLines += "\n" + car;
    LevelTextBuilder level;
    level.Set("rows", "4")
        .Set("cols", "6")
        .Set("boardy", "174")
        .Set("boardx", "199")
        .Set("map", map)
        .Set("reserve", "40\n0")
        .Set("cars", carLines)
        .Set("stations", "0")
        .Set("flags", flags);
    return level;
}

class HazardRound : public ::testing::Test {
protected:
    void SetUp() override { replay = std::make_unique<Replay>(); }

    // Reads the level into record 0.
    void Read(const LevelTextBuilder& level)
    {
        ALevelText text(level.Build());
        ASSERT_EQ(0, Game().Levels().ReadLevel(text, 0)) << Game().Levels().GetFault().What();
    }
    // Reads it and runs to the round start.
    void Play(const LevelTextBuilder& level)
    {
        Read(level);
        ASSERT_TRUE(replay->StartLevel(0));
    }

    AGameCalvost& Game() { return replay->Game(); }
    GameSession& Session() { return replay->Session(); }
    void RunUntil(const std::function<bool()>& done, double seconds = 20)
    {
        ASSERT_TRUE(Session().RunUntil(done, CFixed(seconds)));
    }
    std::string Line() { return Session().Line(1); }

    std::unique_ptr<Replay> replay;
};

inline bool IsOneOf(const std::string& line, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (line == text)
            return true;
    return false;
}

// An actor's layout position in whole pixels (the session plays full screen).
inline int X(const CActor& actor) { return actor.GetX().ToInt(); }
inline int Y(const CActor& actor) { return actor.GetY().ToInt(); }
inline int Z(const CActor& actor) { return actor.vPosition.z.ToInt(); }

}  // namespace vqtest
