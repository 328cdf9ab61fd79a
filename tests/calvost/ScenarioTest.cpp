// Every starter level played headless by the replay helper: its pushes win
// it at each difficulty; without them it is lost or stalls.
#include <gtest/gtest.h>

#include <string>

#include "support/session/Replay.h"

namespace {

using vqtest::Outcome;
using vqtest::Replay;
using vqtest::ReplayResult;
using vqtest::SessionSetup;

struct Scenario {
    int level;
    int difficulty;
};

std::string NameOf(const testing::TestParamInfo<Scenario>& info)
{
    return "Level" + std::to_string(info.param.level) + "Difficulty" + std::to_string(info.param.difficulty);
}

class StarterLevel : public testing::TestWithParam<Scenario> {
protected:
    // Wins come by about 16 s; a stalled round is given 25.
    ReplayResult Play(bool withPushes)
    {
        SessionSetup setup;
        setup.difficulty = GetParam().difficulty;
        Replay replay(setup);
        const std::string source = vqtest::LevelSourceNames().at(size_t(GetParam().level));
        const auto pushes = vqtest::ReadPushLines(vqtest::ReadLevelSource(source));
        EXPECT_FALSE(pushes.empty()) << source << " carries its solution";
        EXPECT_TRUE(replay.StartLevel(GetParam().level));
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
                         testing::Values(Scenario{0, 0}, Scenario{0, 1}, Scenario{0, 2}, Scenario{1, 0},
                                         Scenario{1, 1}, Scenario{1, 2}, Scenario{2, 0}, Scenario{2, 1},
                                         Scenario{2, 2}),
                         NameOf);

// The starter levels with mud, oil and motorcycles, found by slug, won at
// every Distractions setting with the seed each level names; the grade
// follows the setting.
struct DistractionScenario {
    const char* slug;
    int distractions;
    unsigned seed;
};

std::string DistractionName(const testing::TestParamInfo<DistractionScenario>& info)
{
    std::string name;
    for (const char* c = info.param.slug; *c; ++c)
        if (*c != '-')
            name += *c;
    return name + "Distractions" + std::to_string(info.param.distractions);
}

class DistractionLevel : public testing::TestWithParam<DistractionScenario> {
protected:
    ReplayResult Play(bool withPushes)
    {
        SessionSetup setup;
        setup.distractions = GetParam().distractions;
        setup.seed = GetParam().seed;
        Replay replay(setup);
        const auto names = vqtest::LevelSourceNames();
        int level = -1;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].find(GetParam().slug) != std::string::npos)
                level = int(i);
        EXPECT_GE(level, 0) << GetParam().slug << " is shipped";
        if (level < 0)
            return {};
        const auto pushes = vqtest::ReadPushLines(vqtest::ReadLevelSource(names[size_t(level)]));
        EXPECT_FALSE(pushes.empty());
        EXPECT_TRUE(replay.StartLevel(level));
        if (withPushes)
            replay.Fire(pushes);
        ReplayResult result = replay.Run(CFixed(25));
        grade = replay.Session().Panel().GetLevelState(level, 0);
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
                                         DistractionScenario{"easy-rider", 0, 2},
                                         DistractionScenario{"easy-rider", 1, 2},
                                         DistractionScenario{"easy-rider", 2, 2}),
                         DistractionName);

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
