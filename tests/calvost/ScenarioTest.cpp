// Every shipped level played headless by the replay helper: its pushes win
// it at each difficulty and at other frame steps; without them it is lost
// or stalls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "calvost/board/AFlag.h"
#include "calvost/board/AFlagMgr.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/level/SolutionLines.h"
#include "calvost/scenes/FailureReason.h"
#include "calvost/vehicles/ATrain.h"
#include "calvost/vehicles/ATrainMgr.h"
#include "common/CActorSlider.h"
#include "support/session/Replay.h"

namespace {

using vqtest::Outcome;
using vqtest::Replay;
using vqtest::ReplayResult;
using vqtest::SessionSetup;

struct Scenario {
    std::string slug;  // the level's file name without its number
    int difficulty;
    int step;  // frame time in 1/256 s
};

// Every shipped level at each difficulty, and with `moreSteps` at
// difficulty 0 at two more frame steps, so that a solution does not hang on
// one frame rate. Levels are named by slug: their numbers change as levels
// are added.
std::vector<Scenario> ScenariosOf(bool moreSteps)
{
    std::vector<Scenario> scenarios;
    for (const std::string& source : vqtest::LevelSourceNames()) {
        const std::string slug = source.substr(source.find('-') + 1, source.size() - source.find('-') - 5);
        for (int difficulty : {0, 1, 2})
            scenarios.push_back({slug, difficulty, 4});
        for (int step : {3, 6})
            if (moreSteps)
                scenarios.push_back({slug, 0, step});
    }
    return scenarios;
}

std::string NameOf(const testing::TestParamInfo<Scenario>& info)
{
    std::string name;
    for (char c : info.param.slug)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "_Difficulty" + std::to_string(info.param.difficulty) + "_Step" + std::to_string(info.param.step);
}

// A slug as one word for a test name ("pumps-and-rails": "pumpsandrails").
std::string SlugWord(const char* slug)
{
    std::string name;
    for (const char* c = slug; *c; ++c)
        if (*c != '-')
            name += *c;
    return name;
}

class StarterLevel : public testing::TestWithParam<Scenario> {
protected:
    // A round is given twice the level's goal time.
    ReplayResult Play(bool withPushes)
    {
        SessionSetup setup;
        setup.difficulty = GetParam().difficulty;
        Replay replay(setup, CFixed::FromRaw(GetParam().step));
        const int level = vqtest::LevelOfSlug(GetParam().slug);
        EXPECT_LE(0, level) << "no level source " << GetParam().slug;
        if (level < 0)
            return {};
        const std::string source = vqtest::LevelSourceNames().at(size_t(level));
        const std::string text = vqtest::ReadLevelSource(source);
        pushes = vqtest::ReadPushLines(text);
        EXPECT_FALSE(pushes.empty()) << source << " carries its solution";
        EXPECT_TRUE(replay.StartLevel(level));
        goals = replay.Game().GetLevelRecord(level);
        if (withPushes)
            replay.FireScript(text);
        return replay.Run(CFixed(2 * goals.lGoalTime));
    }
    std::vector<vqtest::ScriptedPush> pushes;
    LevelRecord goals{};
};

TEST_P(StarterLevel, IsWonByItsPushes)
{
    const ReplayResult result = Play(true);
    EXPECT_EQ(Outcome::Won, result.outcome) << vqtest::OutcomeName(result.outcome) << ", reason " << result.reason;
    // The goals are measured from the solution.
    EXPECT_EQ(int(pushes.size()), result.missilesFired);
    EXPECT_EQ(goals.lGoalMissiles, result.missilesFired);
    EXPECT_EQ(goals.lGoalBlocks, result.linksShown);
    EXPECT_LE(result.time, CFixed(goals.lGoalTime));
}

// The frame step does not matter to a round without pushes.
class StarterLevelUnsolved : public StarterLevel {};

TEST_P(StarterLevelUnsolved, IsNotWonWithoutThem)
{
    const ReplayResult result = Play(false);
    EXPECT_NE(Outcome::Won, result.outcome);
    EXPECT_EQ(0, result.missilesFired);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StarterLevel, testing::ValuesIn(ScenariosOf(true)), NameOf);
INSTANTIATE_TEST_SUITE_P(Shipped, StarterLevelUnsolved, testing::ValuesIn(ScenariosOf(false)), NameOf);

// A railway level is won by its pushes whichever way its first two trains
// run: its seeds send each of them every way its lines allow, and all of
// them are won.
struct RailwayScenario {
    const char* slug;
    unsigned seeds;       // seeds 1 to this many
    int firstTrain;       // s into the round by which the first train runs
    int interval;         // s between trains
    int timeout;          // s
    std::set<int> headings;  // the ways a train can take
};

std::string RailwayName(const testing::TestParamInfo<RailwayScenario>& info) { return SlugWord(info.param.slug); }

class StarterRailway : public testing::TestWithParam<RailwayScenario> {};

TEST_P(StarterRailway, IsWonForEveryDirectionOfItsFirstTrains)
{
    const RailwayScenario& c = GetParam();
    const int level = vqtest::LevelOfSlug(c.slug);
    ASSERT_GE(level, 0);
    const auto pushes = vqtest::ReadPushLines(vqtest::ReadLevelSource(vqtest::LevelSourceNames().at(size_t(level))));
    std::set<int> headings[2];
    for (unsigned seed = 1; seed <= c.seeds; ++seed) {
        SCOPED_TRACE(seed);
        SessionSetup setup;
        setup.seed = seed;
        Replay replay(setup);
        ASSERT_TRUE(replay.StartLevel(level));
        replay.Fire(pushes);
        for (int train = 0; train < 2; ++train)
            replay.At(CFixed(c.firstTrain + c.interval * train), [&headings, train](vqtest::GameSession& s) {
                ATrainMgr& trains = *s.Game().pTrainMgr;
                ASSERT_GT(trains.nPlaced, train);
                headings[train].insert(int(trains.rgpTrain[train]->nDirection));
            });
        const ReplayResult result = replay.Run(CFixed(c.timeout));
        EXPECT_EQ(Outcome::Won, result.outcome) << vqtest::OutcomeName(result.outcome) << ", reason " << result.reason;
    }
    for (const std::set<int>& seen : headings)
        EXPECT_EQ(c.headings, seen);
}

// The first train of the one-line level comes about 2 s into the round,
// the second 4 s later; on the two lines about 6.5 s in, then every 9 s.
INSTANTIATE_TEST_SUITE_P(Shipped, StarterRailway,
                         testing::Values(RailwayScenario{"mind-the-train", 6, 3, 4, 25, {DIR_E, DIR_W}},
                                         RailwayScenario{"two-lines", 6, 7, 9, 40, {DIR_N, DIR_E, DIR_S, DIR_W}},
                                         RailwayScenario{"pumps-and-rails", 6, 8, 10, 40, {DIR_N, DIR_S}},
                                         RailwayScenario{"grand-tour", 6, 8, 12, 60, {DIR_N, DIR_S}}),
                         RailwayName);

// What each level of the speed slider, mud and oil teaches: left without
// its hold (or its push), its hazard fails the round.
TEST(HazardLevel, FailsByItsHazardWithoutItsHoldOrPush)
{
    const struct {
        const char* slug;
        int distractions;
        bool pushes;  // the push lines are played, never the hold lines
        int reason;
    } cases[] = {
        {"speed-trap", 0, true, FAIL_WATER},   // the bridge is raised at the default speed
        {"slick", 1, true, FAIL_OIL},          // too fast on the oily corner
        {"mud-season", 1, false, FAIL_CRASH},  // slowed by the mud into the other car
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slug);
        SessionSetup setup;
        setup.distractions = c.distractions;
        Replay replay(setup);
        const int level = vqtest::LevelOfSlug(c.slug);
        ASSERT_GE(level, 0);
        ASSERT_TRUE(replay.StartLevel(level));
        if (c.pushes)
            replay.Fire(vqtest::ReadPushLines(vqtest::ReadLevelSource(vqtest::LevelSourceNames().at(size_t(level)))));
        const ReplayResult result = replay.Run(CFixed(25));
        EXPECT_EQ(Outcome::Lost, result.outcome) << vqtest::OutcomeName(result.outcome);
        EXPECT_EQ(c.reason, result.reason);
    }
}

// The starter levels with mud, oil, motorcycles and the all-terrain
// vehicle, found by slug, won at every Distractions setting with the seed
// each level names (and at the difficulties where the vehicle's own flags
// must stay unlit); the grade follows the setting.
struct DistractionScenario {
    const char* slug;
    int distractions;
    unsigned seed;
    int difficulty = 0;
};

std::string DistractionName(const testing::TestParamInfo<DistractionScenario>& info)
{
    const std::string name = SlugWord(info.param.slug) + "Distractions" + std::to_string(info.param.distractions);
    return info.param.difficulty ? name + "Difficulty" + std::to_string(info.param.difficulty) : name;
}

class DistractionLevel : public testing::TestWithParam<DistractionScenario> {
protected:
    ReplayResult Play(bool withPushes)
    {
        SessionSetup setup;
        setup.distractions = GetParam().distractions;
        setup.seed = GetParam().seed;
        setup.difficulty = GetParam().difficulty;
        Replay replay(setup);
        const auto names = vqtest::LevelSourceNames();
        const int level = vqtest::LevelOfSlug(GetParam().slug);
        EXPECT_GE(level, 0) << GetParam().slug << " is shipped";
        if (level < 0)
            return {};
        const std::string text = vqtest::ReadLevelSource(names[size_t(level)]);
        const auto pushes = vqtest::ReadPushLines(text);
        EXPECT_FALSE(pushes.empty());
        EXPECT_TRUE(replay.StartLevel(level));
        if (withPushes)
            replay.FireScript(text);
        // A round is given twice the level's goal time.
        ReplayResult result = replay.Run(CFixed(2 * replay.Game().GetLevelRecord(level).lGoalTime));
        grade = replay.Session().Panel().GetLevelState(level, GetParam().difficulty);
        bonus = replay.Session().Panel().nRoundBonus;
        base = 5000 + 400 * level;
        return result;
    }
    int grade = -1;
    int bonus = -1;
    int base = 0;
};

TEST_P(DistractionLevel, IsWonByItsPushesWithItsGrade)
{
    const ReplayResult result = Play(true);
    EXPECT_EQ(Outcome::Won, result.outcome) << vqtest::OutcomeName(result.outcome) << ", reason " << result.reason;
    EXPECT_EQ(GetParam().distractions + 1, grade) << "Solved, Solved + or Solved ++";
    EXPECT_EQ(base + base / 2 * GetParam().distractions, bonus) << "half the base more per step";
}

TEST_P(DistractionLevel, IsNotWonWithoutThem)
{
    EXPECT_NE(Outcome::Won, Play(false).outcome);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DistractionLevel,
                         testing::Values(DistractionScenario{"slippery-loops", 0, 1},
                                         DistractionScenario{"slippery-loops", 1, 1},
                                         DistractionScenario{"slippery-loops", 2, 1},
                                         DistractionScenario{"easy-rider", 0, 14},
                                         DistractionScenario{"easy-rider", 1, 14},
                                         DistractionScenario{"easy-rider", 2, 14},
                                         DistractionScenario{"slick", 0, 1},
                                         DistractionScenario{"slick", 1, 1},
                                         DistractionScenario{"slick", 2, 1},
                                         DistractionScenario{"oil-drops", 0, 1},
                                         DistractionScenario{"oil-drops", 1, 1},
                                         DistractionScenario{"oil-drops", 2, 1},
                                         DistractionScenario{"mud-season", 0, 1},
                                         DistractionScenario{"mud-season", 1, 1},
                                         DistractionScenario{"mud-season", 2, 1},
                                         DistractionScenario{"all-terrain", 0, 1},
                                         DistractionScenario{"all-terrain", 1, 1},
                                         DistractionScenario{"all-terrain", 2, 1},
                                         DistractionScenario{"all-terrain", 2, 1, 2},
                                         DistractionScenario{"keep-off-my-flag", 0, 1},
                                         DistractionScenario{"keep-off-my-flag", 1, 1},
                                         DistractionScenario{"keep-off-my-flag", 2, 1},
                                         DistractionScenario{"keep-off-my-flag", 1, 1, 1},
                                         DistractionScenario{"keep-off-my-flag", 1, 1, 2},
                                         DistractionScenario{"keep-off-my-flag", 2, 1, 1},
                                         DistractionScenario{"keep-off-my-flag", 2, 1, 2},
                                         DistractionScenario{"motorcycles", 0, 12},
                                         DistractionScenario{"motorcycles", 1, 12},
                                         DistractionScenario{"motorcycles", 2, 12},
                                         DistractionScenario{"grand-tour", 0, 1},
                                         DistractionScenario{"grand-tour", 1, 1},
                                         DistractionScenario{"grand-tour", 2, 1}),
                         DistractionName);

// The all-terrain vehicle's levels without the push that turns it away, at
// Distractions 1: the vehicle rams the car or lights its own flags, which
// fails the round at difficulty 1 and 2 and pays at difficulty 0.
struct UnturnedVehicle {
    const char* slug;
    size_t push;  // the push that turns the vehicle, left out
    int difficulty;
    int reason;  // FailureReason, or -1: won
    int vehicleFlagsLit;
};

TEST(AllTerrainLevel, GoesWrongWhenTheVehicleIsNotTurned)
{
    for (const UnturnedVehicle& c : {UnturnedVehicle{"all-terrain", 1, 0, FAIL_CRASH, 0},
                                     UnturnedVehicle{"keep-off-my-flag", 0, 0, -1, 2},
                                     UnturnedVehicle{"keep-off-my-flag", 0, 1, FAIL_ATV_FLAG, 1},
                                     UnturnedVehicle{"keep-off-my-flag", 0, 2, FAIL_ATV_FLAG, 1}}) {
        SCOPED_TRACE(std::string(c.slug) + " at difficulty " + std::to_string(c.difficulty));
        const int level = vqtest::LevelOfSlug(c.slug);
        ASSERT_GE(level, 0);
        auto pushes = vqtest::ReadPushLines(vqtest::ReadLevelSource(vqtest::LevelSourceNames().at(size_t(level))));
        ASSERT_LT(c.push, pushes.size());
        pushes.erase(pushes.begin() + std::ptrdiff_t(c.push));
        SessionSetup setup;
        setup.distractions = 1;
        setup.difficulty = c.difficulty;
        Replay replay(setup);
        ASSERT_TRUE(replay.StartLevel(level));
        replay.Fire(pushes);
        const ReplayResult result = replay.Run(CFixed(25));
        if (c.reason < 0) {
            EXPECT_EQ(Outcome::Won, result.outcome) << "reason " << result.reason;
        } else {
            EXPECT_EQ(Outcome::Lost, result.outcome);
            EXPECT_EQ(c.reason, result.reason);
        }
        int lit = 0;
        for (const AFlag* flag : g_pFlagMgr->rgpFlag)
            lit += flag && flag->nType == VEHICLE_ATV && flag->bLit;
        EXPECT_EQ(c.vehicleFlagsLit, lit);
    }
}

// The shots down the outer strips are what keeps each level's seed's
// motorcycles off the cars: with the flips alone the round is lost.
struct ShotScenario {
    const char* slug;
    int distractions;
    unsigned seed;
    int shots;
};

std::string ShotName(const testing::TestParamInfo<ShotScenario>& info)
{
    return SlugWord(info.param.slug) + "Distractions" + std::to_string(info.param.distractions);
}

class MotorcycleShots : public testing::TestWithParam<ShotScenario> {};

TEST_P(MotorcycleShots, AreNeededWhereMotorcyclesCome)
{
    const ShotScenario& param = GetParam();
    const int level = vqtest::LevelOfSlug(param.slug);
    ASSERT_GE(level, 0);
    const std::string source = vqtest::ReadLevelSource(vqtest::LevelSourceNames().at(size_t(level)));
    const auto lines = ReadSolutionPushes(source);
    const auto pushes = vqtest::ReadPushLines(source);
    ASSERT_EQ(lines.size(), pushes.size());
    SessionSetup setup;
    setup.distractions = param.distractions;
    setup.seed = param.seed;
    Replay replay(setup);
    ASSERT_TRUE(replay.StartLevel(level));
    const LevelRecord board = replay.Game().GetLevelRecord(level);
    int shots = 0;
    for (size_t i = 0; i < pushes.size(); ++i) {
        if (IsOuterStripShot(board, lines[i]))
            ++shots;
        else
            replay.Fire(pushes[i]);
    }
    EXPECT_EQ(param.shots, shots);
    const ReplayResult result = replay.Run(CFixed(2 * board.lGoalTime));
    EXPECT_EQ(Outcome::Lost, result.outcome) << vqtest::OutcomeName(result.outcome);
    EXPECT_EQ(FAIL_CRASH, result.reason);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MotorcycleShots,
                         testing::Values(ShotScenario{"motorcycles", 1, 12, 2}, ShotScenario{"motorcycles", 2, 12, 2},
                                         ShotScenario{"grand-tour", 1, 1, 1}),
                         ShotName);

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

TEST(ReplayScript, HoldLinesAreReadFromTheLevelText)
{
    const auto holds = vqtest::ReadHoldLines(
        "# hold 2.5 right 30   to the mark\n"
        "# push 2.0 296 329 N\n"
        "# hold 1.0 middle 5\n"
        "# hold 1.0 left 0\n"
        "# hold 1.0 left\n"
        "#hold 1.0 left 5\n"
        "hold 1.0 left 5\n"
        "# hold 0.25 left 4\n");
    ASSERT_EQ(2u, holds.size());
    EXPECT_EQ(CFixed::FromRaw(640), holds[0].time);
    EXPECT_TRUE(holds[0].right);
    EXPECT_EQ(30, holds[0].frames);
    EXPECT_EQ(CFixed::FromRaw(64), holds[1].time);
    EXPECT_FALSE(holds[1].right);
    EXPECT_EQ(4, holds[1].frames);
}

// A hold's frames are frames of 4/256 s: at another step the button stays
// down as long as it takes the knob to move as far.
TEST(ReplayScript, AHoldMovesTheKnobAlikeAtEveryStep)
{
    const int level = vqtest::LevelOfSlug("first-push");
    ASSERT_GE(level, 0);
    for (const int step : {3, 4, 6}) {
        SCOPED_TRACE(step);
        Replay replay({}, CFixed::FromRaw(step));
        ASSERT_TRUE(replay.StartLevel(level));
        replay.Hold({{CFixed(1), true, 12}, {CFixed(2), false, 6}});
        replay.Run(CFixed(3));
        EXPECT_EQ(709 + 24 - 12, replay.Session().Panel().pSpeedSlider->nPos);
    }
}

}  // namespace
