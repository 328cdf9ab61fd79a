// The whole level set played through at Easy as a player plays it: the game
// goes on to the next level by itself after each win, every level is won by
// its own pushes, the score and the best score grow by each round's points,
// and the last win, with every level solved, keeps the level on screen and
// asks the player to choose one to revisit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CScore.h"
#include "support/session/Replay.h"

namespace {

using vqtest::Outcome;
using vqtest::Replay;
using vqtest::ReplayResult;

TEST(PlayThrough, EveryLevelIsWonInTurnAndTheLastStaysOnScreen)
{
    Replay replay;
    vqtest::GameSession& session = replay.Session();
    const std::vector<std::string> levels = vqtest::LevelSourceNames();
    int score = 0;
    for (size_t level = 0; level < levels.size(); ++level) {
        SCOPED_TRACE(levels[level]);
        ASSERT_TRUE(replay.AwaitRound()) << "the level's round never ran";
        ASSERT_EQ(int(level), session.Game().nLevel) << "the game went on to another level";
        replay.Fire(vqtest::ReadPushLines(vqtest::ReadLevelSource(levels[level])));
        const ReplayResult result = replay.Run(CFixed(40));
        ASSERT_EQ(Outcome::Won, result.outcome) << vqtest::OutcomeName(result.outcome) << ", reason " << result.reason;
        // The flags' points and the round bonus are counted onto the score;
        // the count of a long round's bonus takes some 3 s.
        session.RunFor(CFixed(4));
        EXPECT_GT(session.Panel().GetScore(), score);
        score = session.Panel().GetScore();
        EXPECT_EQ(score, session.Panel().pHighScore->GetValue());
    }
    session.RunFor(CFixed(12));
    EXPECT_EQ(int(levels.size()) - 1, session.Game().nLevel);
    EXPECT_EQ(vqtest::RoundPhase::Held, session.Phase());
    EXPECT_EQ("You can revisit other levels to improve your score.", session.Line(2));
    EXPECT_EQ("Press an arrow button to continue", session.Line(3));
}

TEST(PlayThrough, TheLastLevelWonAloneKeepsItsClosingLine)
{
    Replay replay;
    const std::vector<std::string> levels = vqtest::LevelSourceNames();
    const int last = int(levels.size()) - 1;
    ASSERT_TRUE(replay.StartLevel(last));
    replay.Fire(vqtest::ReadPushLines(vqtest::ReadLevelSource(levels.back())));
    ASSERT_EQ(Outcome::Won, replay.Run(CFixed(40)).outcome);
    replay.Session().RunFor(CFixed(12));
    EXPECT_EQ(last, replay.Game().nLevel);
    EXPECT_EQ(vqtest::RoundPhase::Held, replay.Session().Phase());
    EXPECT_EQ("You beat the final level! You can go back to unsolved levels.", replay.Session().Line(2));
    EXPECT_EQ("Press the back arrow to continue", replay.Session().Line(3));
}

}  // namespace
