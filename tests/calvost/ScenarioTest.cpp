// Every starter level played headless by the replay helper: its pushes win
// it at each difficulty; without them it is lost or stalls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "calvost/vehicles/ATrain.h"
#include "calvost/vehicles/ATrainMgr.h"
#include "support/session/Replay.h"

namespace {

using vqtest::Outcome;
using vqtest::Replay;
using vqtest::ReplayResult;
using vqtest::SessionSetup;

// A shipped level by its file-name slug (the numbers change as levels are added).
struct Scenario {
    const char* slug;
    int difficulty;
};

std::string NameOf(const testing::TestParamInfo<Scenario>& info)
{
    std::string name;
    for (const char* c = info.param.slug; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name + "Difficulty" + std::to_string(info.param.difficulty);
}

class StarterLevel : public testing::TestWithParam<Scenario> {
protected:
    // Wins come by about 16 s; a stalled round is given 25.
    ReplayResult Play(bool withPushes)
    {
        SessionSetup setup;
        setup.difficulty = GetParam().difficulty;
        Replay replay(setup);
        const int level = vqtest::LevelOfSlug(GetParam().slug);
        EXPECT_GE(level, 0) << GetParam().slug << " is shipped";
        const std::string source = vqtest::LevelSourceNames().at(size_t(std::max(level, 0)));
        const auto pushes = vqtest::ReadPushLines(vqtest::ReadLevelSource(source));
        EXPECT_FALSE(pushes.empty()) << source << " carries its solution";
        EXPECT_TRUE(replay.StartLevel(level));
        if (withPushes)
            replay.Fire(pushes);
        return replay.Run(CFixed(25));
    }
};

TEST_P(StarterLevel, IsWonByItsPushes)
{
    const ReplayResult result = Play(true);
    EXPECT_EQ(Outcome::Won, result.outcome) << vqtest::OutcomeName(result.outcome) << ", reason " << result.reason;
    EXPECT_GE(result.missilesFired, 1);
}

TEST_P(StarterLevel, IsNotWonWithoutThem)
{
    const ReplayResult result = Play(false);
    EXPECT_NE(Outcome::Won, result.outcome);
    EXPECT_EQ(0, result.missilesFired);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StarterLevel,
                         testing::Values(Scenario{"first-push", 0}, Scenario{"first-push", 1},
                                         Scenario{"first-push", 2}, Scenario{"turn-by-turn", 0},
                                         Scenario{"turn-by-turn", 1}, Scenario{"turn-by-turn", 2},
                                         Scenario{"fill-her-up", 0}, Scenario{"fill-her-up", 1},
                                         Scenario{"fill-her-up", 2}, Scenario{"over-the-river", 0},
                                         Scenario{"over-the-river", 1}, Scenario{"over-the-river", 2},
                                         Scenario{"mind-the-train", 0}, Scenario{"mind-the-train", 1},
                                         Scenario{"mind-the-train", 2}, 
                                         Scenario{"stop-and-go", 0},
                                         Scenario{"stop-and-go", 1}, Scenario{"stop-and-go", 2},
                                         Scenario{"hard-hat-area", 0}, Scenario{"hard-hat-area", 1},
                                         Scenario{"hard-hat-area", 2}),
                         NameOf);

// The railway level is won by its pushes whichever way its first two
// trains run: seeds that send each of them east and west are all won.
TEST(StarterRailway, IsWonForEveryDirectionOfItsFirstTrains)
{
    const int level = vqtest::LevelOfSlug("mind-the-train");
    ASSERT_GE(level, 0);
    const auto pushes = vqtest::ReadPushLines(vqtest::ReadLevelSource(vqtest::LevelSourceNames().at(size_t(level))));
    std::set<int> headings[2];
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        SessionSetup setup;
        setup.seed = seed;
        Replay replay(setup);
        ASSERT_TRUE(replay.StartLevel(level));
        replay.Fire(pushes);
        // The first train comes about 2 s into the round, the second 4 s later.
        for (int train = 0; train < 2; ++train)
            replay.At(CFixed(3 + 4 * train), [&headings, train](vqtest::GameSession& s) {
                ATrainMgr& trains = *s.Game().pTrainMgr;
                ASSERT_GT(trains.nPlaced, train);
                headings[train].insert(int(trains.rgpTrain[train]->nDirection));
            });
        const ReplayResult result = replay.Run(CFixed(25));
        EXPECT_EQ(Outcome::Won, result.outcome) << vqtest::OutcomeName(result.outcome) << ", reason " << result.reason;
    }
    for (const std::set<int>& seen : headings)
        EXPECT_EQ((std::set<int>{DIR_E, DIR_W}), seen);
}

TEST(ReplayScript, PushLinesAreReadFromTheLevelText)
{
    const auto pushes = vqtest::ReadPushLines(
        "# push 2.0 296 329 N   cell (1,1)\n"
        "# push 4.5 412 271 S\n"
        "#push 1 2 3 N\n"
        "# push 1.0 10 20 X\n"
        "push 1.0 10 20 E\n"
        "# push 0.25 5 6 W\n");
    ASSERT_EQ(3u, pushes.size());
    EXPECT_EQ(CFixed(2), pushes[0].time);
    EXPECT_EQ(296, pushes[0].x);
    EXPECT_EQ(329, pushes[0].y);
    EXPECT_EQ(38, pushes[0].key);
    EXPECT_EQ(CFixed::FromRaw(1152), pushes[1].time);
    EXPECT_EQ(40, pushes[1].key);
    EXPECT_EQ(37, pushes[2].key);
    EXPECT_EQ(CFixed::FromRaw(64), pushes[2].time);
}

}  // namespace
