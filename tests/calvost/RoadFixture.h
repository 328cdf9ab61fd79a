#pragma once
// Helpers of the road-item suites (stop signs, gas stations, construction
// pits): small boards of their own played by the replay helper.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calvost/level/ALevelText.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"
#include "support/LevelTextBuilder.h"
#include "support/session/Replay.h"

namespace vqtest {

// The test boards: 4 x 6 nodes at (199, 174), pitch 58, margin 10.
inline int NodeX(int col) { return 209 + 58 * col; }
inline int NodeY(int row) { return 184 + 58 * row; }

// A road along row 1 from column 0 to 5; rows 0, 2 and 3 empty.
inline const char* const kStraightRoad = "000000\nBBBBB0\n000000\n000000";
// A loop round the cell of nodes (1, 1) to (2, 2), driven clockwise.
inline const char* const kSmallLoop = "000000\n0DC000\n0B0000\n000000";

// A board of the given map and cars (RRCCTDX); each colour given gets one
// flag out of the cars' way (row 2, east of the node in its column), so
// that its cars are still needed. No gas station unless set.
inline LevelTextBuilder RoadBoard(const std::string& map, const std::vector<std::string>& cars,
                                  const std::string& colours = "0", int reserve = 40)
{
    std::string carLines = std::to_string(cars.size());
    for (const std::string& car : cars)
        carLines += "\n" + car;
    std::string flagLines = std::to_string(colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
        flagLines += "\n020" + std::to_string(i) + colours[i] + "301";
    LevelTextBuilder level;
    level.Set("rows", "4")
        .Set("cols", "6")
        .Set("boardy", "174")
        .Set("boardx", "199")
        .Set("map", map)
        .Set("reserve", std::to_string(reserve) + "\n0")
        .Set("cars", carLines)
        .Set("stations", "0")
        .Set("flags", flagLines);
    return level;
}

// A list step of a level text: its count, then its entries.
inline std::string ListLines(const std::vector<std::string>& entries)
{
    std::string lines = std::to_string(entries.size());
    for (const std::string& entry : entries)
        lines += "\n" + entry;
    return lines;
}

class RoadRound : public ::testing::Test {
protected:
    void SetUp() override { replay = std::make_unique<Replay>(); }

    // Reads the level into record 0 and runs to the round start.
    void Play(const LevelTextBuilder& level)
    {
        ALevelText text(level.Build());
        ASSERT_EQ(0, Game().Levels().ReadLevel(text, 0)) << Game().Levels().GetFault().What();
        ASSERT_TRUE(replay->StartLevel(0));
    }
    // Reads the level into record 0 and starts it, without waiting.
    void Load(const LevelTextBuilder& level)
    {
        ALevelText text(level.Build());
        ASSERT_EQ(0, Game().Levels().ReadLevel(text, 0)) << Game().Levels().GetFault().What();
        Game().StartLevel(0);
    }

    AGameCalvost& Game() { return replay->Game(); }
    GameSession& Session() { return replay->Session(); }
    ACar* Car(int i) const { return ACarMgr::pInstance->rgpCar[i]; }
    ReplayResult Run(double seconds) { return replay->Run(CFixed(seconds)); }
    void RunUntil(const std::function<bool()>& done, double seconds = 20)
    {
        ASSERT_TRUE(Session().RunUntil(done, CFixed(seconds)));
    }
    double Seconds() const { return replay->Session().Time() / 256.0; }

    std::unique_ptr<Replay> replay;
};

}  // namespace vqtest
