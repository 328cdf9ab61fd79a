// The placement of stop signs, construction pits and gas stations in the
// build-up: their intervals, and a list longer than a manager's slots,
// which still lets the flags and the cars come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadFixture.h"
#include "calvost/board/AConstructionMgr.h"
#include "calvost/board/AGasMgr.h"
#include "calvost/board/AStopSignMgr.h"
#include "calvost/scenes/AGameCalvost.h"

namespace {

using vqtest::ListLines;
using vqtest::RoadBoard;
using vqtest::RoadRound;

// Entries on distinct nodes, RRCC and an east-west orientation digit.
std::vector<std::string> Entries(int count)
{
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back("0" + std::to_string(i / 6 % 4) + "0" + std::to_string(i % 6) + "3");
    return entries;
}

// What a test reads of one manager of the game scene.
using PlacedCount = int (*)(AGameCalvost&);
int SignsPlaced(AGameCalvost& game) { return game.pStopSignMgr->nPlaced; }
int PitsPlaced(AGameCalvost& game) { return game.pConstructionMgr->nPlaced; }
int StationsPlaced(AGameCalvost& game) { return game.pGasMgr->nPlaced; }

template <class TItem, size_t N>
int Standing(TItem* const (&slots)[N])
{
    int standing = 0;
    for (const TItem* item : slots)
        standing += item != nullptr;
    return standing;
}

class ItemPlacement : public RoadRound {
protected:
    // The times (1/256 s) at which each item of the step's list came.
    std::vector<int> Placed(const char* step, PlacedCount placed, int count)
    {
        Load(RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set(step, ListLines(Entries(count))));
        std::vector<int> times;
        EXPECT_TRUE(Session().RunUntil(
            [&] {
                if (int(times.size()) < placed(Game()))
                    times.push_back(Session().Time());
                return int(times.size()) == count;
            },
            CFixed(10)));
        return times;
    }
};

// The first of a round comes after the interval of the previous round.
TEST_F(ItemPlacement, SignsAndPitsComeHalfASecondApartAQuarterWithFiveOrMore)
{
    const struct {
        const char* step;
        PlacedCount placed;
    } kinds[] = {{"stopsigns", SignsPlaced}, {"pits", PitsPlaced}};
    for (const auto& kind : kinds) {
        for (const int count : {4, 5, 4}) {
            SCOPED_TRACE(std::string(kind.step) + " " + std::to_string(count));
            const std::vector<int> times = Placed(kind.step, kind.placed, count);
            ASSERT_EQ(size_t(count), times.size());
            const int interval = count > 4 ? 64 : 128;
            for (size_t i = 1; i < times.size(); ++i)
                EXPECT_NEAR(interval, times[i] - times[i - 1], 4) << "item " << i;
        }
    }
}

// Counts above the slots (16 signs or pits, 8 stations) pass no check when
// a record is made by hand: the manager places what it can and counts the
// rest as placed, so the flags and the cars still come.
TEST_F(ItemPlacement, ItemsBeyondTheSlotsAreCountedSoTheRoundStillBuildsUp)
{
    const struct {
        const char* step;
        int slots;
        int LevelRecord::*count;
        PlacedCount placed;
    } kinds[] = {{"stopsigns", 16, &LevelRecord::lStopSignCount, SignsPlaced},
                 {"pits", 16, &LevelRecord::lPitCount, PitsPlaced},
                 {"stations", 8, &LevelRecord::lStationCount, StationsPlaced}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.step);
        ALevelText text(
            RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set(kind.step, ListLines(Entries(kind.slots))).Build());
        ASSERT_EQ(0, Game().Levels().ReadLevel(text, 0)) << Game().Levels().GetFault().What();
        Game().Levels().GetRecord(0).*kind.count = kind.slots + 2;
        Game().StartLevel(0);
        RunUntil([&] { return Game().AllCarsLaunched() != 0; }, 15);
        EXPECT_TRUE(Game().AllFlagsPlaced());
        EXPECT_EQ(kind.slots + 2, kind.placed(Game()));
    }
    EXPECT_EQ(8, Standing(Game().pGasMgr->rgpStation));
}

}  // namespace
