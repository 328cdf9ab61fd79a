#pragma once
// Small boards of the game suites' own, 4 x 6 nodes at (199, 174), pitch
// 58, margin 10, read into level record 0 and played by the replay helper.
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

// A road along row 1 from column 0 to 5; rows 0, 2 and 3 empty.
inline const char* const kStraightRoad = "000000\nBBBBB0\n000000\n000000";
// Along row 1 to column 3, then south to row 3.
inline const char* const kTurnSouth = "000000\nBBBC00\n000C00\n000000";
// A loop round the cell of nodes (1, 1) to (2, 2), driven clockwise.
inline const char* const kSmallLoop = "000000\n0DC000\n0B0000\n000000";

// A list step of a level text: its count, then its entries.
inline std::string ListLines(const std::vector<std::string>& entries)
{
    std::string lines = std::to_string(entries.size());
    for (const std::string& entry : entries)
        lines += "\n" + entry;
    return lines;
}

// A board of the given map, cars (RRCCTDX) and flags step; no gas station.
inline LevelTextBuilder SmallBoard(const std::string& map, const std::vector<std::string>& cars,
                                   const std::string& flags, int reserve = 40)
{
    LevelTextBuilder level;
    level.Set("rows", "4")
        .Set("cols", "6")
        .Set("boardy", "174")
        .Set("boardx", "199")
        .Set("map", map)
        .Set("reserve", std::to_string(reserve) + "\n0")
        .Set("cars", ListLines(cars))
        .Set("stations", "0")
        .Set("flags", flags);
    return level;
}

inline bool IsOneOf(const std::string& line, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (line == text)
            return true;
    return false;
}

class SmallBoardRound : public ::testing::Test {
protected:
    void SetUp() override { replay = std::make_unique<Replay>(); }

    // Reads the level into record 0.
    void Read(const LevelTextBuilder& level)
    {
        ALevelText text(level.Build());
        ASSERT_EQ(0, Game().Levels().ReadLevel(text, 0)) << Game().Levels().GetFault().What();
    }
    // Reads it and runs to the round start; the session is kept from level
    // to level.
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

}  // namespace vqtest
