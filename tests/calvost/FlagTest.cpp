// Flags on a game scene played headless: their placement in time and on
// the board, the rules of each difficulty with the panel's messages, the
// number labels, the points of scored flags and the win, and the round
// reset. Cars are stood in for by the flag's "car passed" entry point, or
// by a plain actor of the car kind where the collision test matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "calvost/board/AFlag.h"
#include "calvost/board/AFlagMgr.h"
#include "calvost/board/AVellquorr.h"
#include "calvost/board/AVellquorrMgr.h"
#include "calvost/level/ALevelText.h"
#include "common/CActorButton.h"
#include "common/CActorSprite.h"
#include "common/CSpriteA.h"
#include "support/LevelTextBuilder.h"
#include "support/session/GameSession.h"

namespace {

using vqtest::GameSession;
using vqtest::LevelTextBuilder;
using vqtest::RoundPhase;
using vqtest::SessionSetup;

const CFixed kLimit = CFixed(30);
constexpr CFixed kFrame = CFixed::FromRaw(8);
constexpr CFixed kFineFrame = CFixed::FromRaw(2);  // every interval falls on a frame
constexpr int kFlagPoints = 250;

// The builder's board: 4 rows, 3 columns, at (257, 213), pitch 58, margin 10.
constexpr int kBoardX = 257, kBoardY = 213, kPitch = 58, kMargin = 10;

class Flags : public testing::Test {
protected:
    // A session at `difficulty` whose level 0 has these flags; the round
    // runs until every flag stands.
    void Open(int difficulty, const std::string& flags)
    {
        SessionSetup setup;
        setup.difficulty = difficulty;
        setup.step = kFrame;
        session.reset();  // one session at a time: it owns the host
        session = std::make_unique<GameSession>(setup);
        Load(0, flags);
        Game().StartLevel(0);
        ASSERT_TRUE(session->RunUntil([&] { return Game().AllFlagsPlaced() != 0; }, kLimit));
    }

    // No gas station: the flags follow the road links' reveal.
    void Load(int level, const std::string& flags)
    {
        ALevelText text(LevelTextBuilder().Set("stations", "0").Set("flags", flags).Build());
        ASSERT_EQ(0, Game().Levels().ReadLevel(text, level)) << Game().Levels().GetFault().What();
    }

    AGameCalvost& Game() { return session->Game(); }
    AFlagMgr& Mgr() { return *Game().pFlagMgr; }
    AFlag& Flag(int i) { return *Mgr().rgpFlag[i]; }
    std::vector<std::string> Lost() const { return session->LogOf("lost"); }

    std::unique_ptr<GameSession> session;
};

// --- placement ---------------------------------------------------------------

TEST_F(Flags, ComeEvery76Or38TicksOfTheRunningRound)
{
    const struct {
        const char* flags;
        int interval;  // 1/256 s
    } cases[] = {
        {"4\n00000301\n01000302\n02000303\n00010504", 76},
        {"5\n00000301\n01000302\n02000303\n00010504\n01010505", 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        SessionSetup setup;
        setup.step = kFineFrame;
        session.reset();
        session = std::make_unique<GameSession>(setup);
        Load(0, c.flags);
        Game().StartLevel(0);
        std::vector<int> placed;
        int revealed = -1;
        ASSERT_TRUE(session->RunUntil(
            [&] {
                if (revealed < 0 && Game().BoardRevealed())
                    revealed = session->Time();
                if (int(placed.size()) < Mgr().nPlaced)
                    placed.push_back(session->Time());
                return Game().AllFlagsPlaced() != 0;
            },
            kLimit));
        ASSERT_EQ(size_t(Mgr().nCount), placed.size());
        for (size_t i = 1; i < placed.size(); ++i)
            EXPECT_EQ(c.interval, placed[i] - placed[i - 1]) << "flag " << i;
        // The first waits for the road links' reveal, then one interval
        // counted from the frame of the reveal.
        ASSERT_GE(revealed, 0);
        EXPECT_EQ(c.interval - kFineFrame.GetRaw(), placed[0] - revealed);
    }
}

TEST_F(Flags, StandOnTheMiddleOfTheLinkTheirDirectionNames)
{
    Open(0, "4\n01010101\n01010302\n01010503\n01010704");
    // Along the link its middle; across it the art stands the flag beside
    // the road line, one margin left of or above it.
    const int nodeX = kBoardX + kMargin + kPitch, nodeY = kBoardY + kMargin + kPitch;
    const struct {
        int x, y;
        int linkRow, linkCol, orientation;
    } expected[] = {
        {nodeX - kMargin, nodeY - kPitch / 2, 0, 1, 1},  // north: the vertical link above the node
        {nodeX + kPitch / 2, nodeY - kMargin, 1, 1, 0},  // east
        {nodeX - kMargin, nodeY + kPitch / 2, 1, 1, 1},  // south
        {nodeX - kPitch / 2, nodeY - kMargin, 1, 0, 0},  // west: the horizontal link left of the node
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("flag " + std::to_string(i + 1));
        AFlag& flag = Flag(i);
        EXPECT_EQ(CFixed(expected[i].x), flag.GetX());
        EXPECT_EQ(CFixed(expected[i].y), flag.GetY());
        EXPECT_EQ(CFixed(AFlag::kDepth), flag.vPosition.z);
        int row = -1, col = -1, orientation = -1;
        ASSERT_TRUE(flag.GetLink(&row, &col, &orientation));
        EXPECT_EQ(expected[i].linkRow, row);
        EXPECT_EQ(expected[i].linkCol, col);
        EXPECT_EQ(expected[i].orientation, orientation);
        EXPECT_EQ(0, flag.bLit);
        EXPECT_EQ(1, flag.bFinished) << "frame 0 stands still until lit";
    }
    EXPECT_EQ(AFlag::StripFor(0, 1), Flag(0).pStrip);
    EXPECT_EQ(AFlag::StripFor(0, 3), Flag(1).pStrip);
    EXPECT_NE(Flag(0).pStrip, Flag(1).pStrip) << "vertical and horizontal strips";
}

// Only the five colours with art have strips or index the tables; a flag
// of another colour (which the level check refuses) is placed but counts
// for nothing and lights nothing.
TEST_F(Flags, ColoursWithoutArtIndexNothing)
{
    Open(2, "2\n00000301\n00011501");
    for (int colour : {0, 1, 2, 3, 6})
        for (int direction : {1, 3}) {
            CSpriteArray* strip = AFlag::StripFor(colour, direction);
            ASSERT_NE(nullptr, strip) << colour;
            EXPECT_EQ(4, strip->nCount);
        }
    for (int colour : {-1, 4, 5, 7, 8, 9, 10}) {
        EXPECT_EQ(nullptr, AFlag::StripFor(colour, 3)) << colour;
        EXPECT_EQ(1, Mgr().IsColourComplete(colour)) << colour;
    }

    Game().Levels().GetRecord(0).rgFlagEntry[1].rgch[4] = '9';
    Game().StartLevel(0);
    ASSERT_TRUE(session->RunUntil([&] { return Game().AllFlagsPlaced() != 0; }, kLimit));
    AFlag& stray = Flag(1);
    EXPECT_EQ(nullptr, stray.pStrip);
    EXPECT_EQ(nullptr, stray.pFrame);
    stray.OnCarPassed(9);
    stray.OnCarPassed(9);
    EXPECT_EQ(1, Mgr().rgnTotal[0]);
    for (int colour = 1; colour < kVehicleTypeSlots; ++colour) {
        EXPECT_EQ(0, Mgr().rgnTotal[colour]) << colour;
        EXPECT_EQ(0, Mgr().rgnLit[colour]) << colour;
        EXPECT_EQ(1, Mgr().rgnNext[colour]) << colour;
        EXPECT_EQ(0, Mgr().rgnLastPassed[colour]) << colour;
    }
    EXPECT_TRUE(Lost().empty());
    Flag(0).OnCarPassed(0);
    EXPECT_EQ(std::vector<std::string>{"won 0"}, session->LogOf("won"));
}

// --- the rules -----------------------------------------------------------------

// Red 1, 2, 3; blue 1; the all-terrain vehicle's 1 and 2.
const char* const kRuleFlags = "6\n00000301\n01000302\n02000303\n00011501\n01012301\n02012302";

struct Pass {
    int flag;  // index in kRuleFlags
    int type;  // the car's vehicle type
};

struct RuleCase {
    const char* label;
    int difficulty;
    std::vector<Pass> passes;
    int reason;       // the failure, or -1
    const char* lit;  // '1' for each flag lit at the end
    int scored;       // flags that earned points (when nothing failed)
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.label; }

class FlagRules : public Flags, public testing::WithParamInterface<RuleCase> {};

TEST_P(FlagRules, DecideTheRound)
{
    const RuleCase& c = GetParam();
    Open(c.difficulty, kRuleFlags);
    AStatusCalvost& panel = session->Panel();
    for (const Pass& pass : c.passes)
        Flag(pass.flag).OnCarPassed(pass.type);
    if (c.reason < 0) {
        EXPECT_TRUE(Lost().empty()) << Lost().front() << ": " << session->Line(1);
        EXPECT_EQ(c.scored * kFlagPoints, panel.GetScore());
    } else {
        EXPECT_EQ(std::vector<std::string>{"lost 0 reason " + std::to_string(c.reason)}, Lost());
        EXPECT_EQ(AStatusCalvost::FailureMessage(c.reason, 0), session->Line(1));
    }
    std::string lit;
    for (int i = 0; i < 6; ++i)
        lit += Flag(i).bLit ? '1' : '0';
    EXPECT_EQ(c.lit, lit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlagRules,
    testing::Values(
        RuleCase{"AnyOrderAtDifficulty0", 0, {{1, 0}, {2, 0}}, -1, "011000", 2},
        RuleCase{"OrderAtDifficulty1", 1, {{0, 0}, {1, 0}, {2, 0}}, -1, "111000", 3},
        RuleCase{"OutOfOrderAtDifficulty1", 1, {{1, 0}}, FAIL_FLAG_ORDER, "010000", 0},
        RuleCase{"OutOfOrderAtDifficulty2", 2, {{0, 0}, {2, 0}}, FAIL_FLAG_ORDER, "101000", 0},
        RuleCase{"StepFreeAtDifficulty1", 1, {{0, 0}, {1, 0}, {0, 0}, {2, 0}}, -1, "111000", 3},
        // A car stays over a flag for several frames: each is a pass.
        RuleCase{"BackOverTheFlagJustLit", 2, {{0, 0}, {0, 0}, {0, 0}, {1, 0}}, -1, "110000", 2},
        RuleCase{"StepBackToAnEarlierFlag", 2, {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {2, 0}}, FAIL_FLAG_STEP,
                 "111000", 0},
        // A contact of a single frame records the flag just lit all the same.
        RuleCase{"SingleFrameContacts", 2, {{0, 0}, {1, 0}, {2, 0}}, -1, "111000", 3},
        RuleCase{"WrongColourAtDifficulty2", 2, {{3, 0}}, FAIL_WRONG_COLOUR, "000000", 0},
        RuleCase{"WrongColourAtDifficulty1", 1, {{3, 0}, {0, 1}}, -1, "000000", 0},
        RuleCase{"WrongColourAtDifficulty0", 0, {{3, 6}}, -1, "000000", 0},
        RuleCase{"AtvOverARedFlagAtDifficulty2", 2, {{0, 2}}, FAIL_WRONG_COLOUR, "000000", 0},
        RuleCase{"RedCarOverAnAtvFlagAtDifficulty2", 2, {{4, 0}}, FAIL_WRONG_COLOUR, "000000", 0},
        RuleCase{"AtvOnItsFlagAtDifficulty0", 0, {{4, 2}, {5, 2}}, -1, "000011", 2},
        RuleCase{"AtvOnItsFlag1AtDifficulty1", 1, {{4, 2}}, FAIL_ATV_FLAG, "000010", 0},
        RuleCase{"AtvOnItsFlag2AtDifficulty1", 1, {{5, 2}}, FAIL_FLAG_ORDER, "000001", 0},
        RuleCase{"AtvOnItsFlag1AtDifficulty2", 2, {{4, 2}}, FAIL_ATV_FLAG, "000010", 0},
        // Once decided, flags still light but fail nothing more.
        RuleCase{"DecidedRoundsStayDecided", 1, {{1, 0}, {2, 0}, {4, 2}, {0, 0}}, FAIL_FLAG_ORDER, "111010", 0}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.label); });

TEST_F(Flags, TheAtvColourIsAlwaysComplete)
{
    Open(0, kRuleFlags);
    EXPECT_EQ(0, Mgr().rgnTotal[2]);
    EXPECT_EQ(1, Mgr().IsColourComplete(2));
    Flag(4).OnCarPassed(2);
    EXPECT_EQ(0, Mgr().rgnLit[2]);
    EXPECT_EQ(1, Mgr().IsColourComplete(2));
    EXPECT_EQ(0, Mgr().IsColourComplete(0));
    EXPECT_EQ(0, Mgr().AllColoursComplete());
}

// --- scoring -------------------------------------------------------------------

TEST_F(Flags, FiveFlagsOfOneColourScoreFourTimesThenWin)
{
    Open(1, "5\n00000301\n01000302\n02000303\n00010504\n01010505");
    AStatusCalvost& panel = session->Panel();
    for (int i = 0; i < 4; ++i) {
        Flag(i).OnCarPassed(0);
        EXPECT_EQ((i + 1) * kFlagPoints, panel.GetScore());
        EXPECT_TRUE(session->LogOf("won").empty());
    }
    EXPECT_EQ(4 * kFlagPoints, panel.nRoundPoints);
    Flag(4).OnCarPassed(0);
    EXPECT_EQ(4 * kFlagPoints, panel.GetScore()) << "the last flag earns nothing (the bonus is queued)";
    EXPECT_EQ(std::vector<std::string>{"won 0"}, session->LogOf("won"));
    EXPECT_EQ(1, Mgr().AllColoursComplete());
    // The complete colour's flags wave at 8 frames a second.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CFixed::FromRaw(32), Flag(i).nFrameTime) << i;
}

TEST_F(Flags, TheLastFlagOfTheLastIncompleteColourWins)
{
    Open(0, "3\n00000301\n00011501\n01012301");
    Flag(1).OnCarPassed(1);
    Flag(2).OnCarPassed(2);  // the all-terrain vehicle's flag scores but completes nothing
    EXPECT_EQ(2 * kFlagPoints, session->Panel().GetScore());
    EXPECT_EQ(CFixed::FromRaw(64), Flag(0).nFrameTime) << "red is not complete: 4 frames a second";
    EXPECT_TRUE(session->LogOf("won").empty());
    Flag(0).OnCarPassed(0);
    EXPECT_EQ(std::vector<std::string>{"won 0"}, session->LogOf("won"));
}

// --- collisions ------------------------------------------------------------------

// A stand-in car: a box of the car kind drawn over the flag.
class CarDouble : public CActorSprite {
public:
    CarDouble(CScene* scene, CFixVector at, int type) : CActorSprite(scene, at, AFlag::StripFor(0, 3)->GetFrame(0), 0)
    {
        nKind = KIND_CAR;
        nCollisionClass = COLLIDE_ACTIVE;
        nType = uint32_t(type);
    }
};

TEST_F(Flags, ACarDrawnOverAFlagPassesIt)
{
    Open(2, "2\n00000301\n00011501");
    AFlag& red = Flag(0);
    EXPECT_EQ(0, red.CanCollide(nullptr));
    auto* wreck = new CarDouble(&Game(), CFixVector(red.GetX(), red.GetY(), CFixed(300)), 0);
    wreck->bOutOfPlay = 1;
    session->Step();
    EXPECT_EQ(0, red.bLit) << "a car out of play lights nothing";
    wreck->Kill();
    new CarDouble(&Game(), CFixVector(red.GetX(), red.GetY(), CFixed(300)), 0);
    session->Step();
    EXPECT_EQ(1, red.bLit);
    EXPECT_EQ(0, red.bFinished) << "the lit flag waves";
    EXPECT_EQ(1, Mgr().IsColourComplete(0));
    session->Step(3);  // still over it: passed again, nothing more
    EXPECT_TRUE(Lost().empty());
    EXPECT_EQ(1, Mgr().rgnLastPassed[0]);
}

// --- locks ------------------------------------------------------------------------

using LinkId = std::tuple<int, int, int>;  // row, column, orientation

std::vector<LinkId> LockedLinks(const AVellquorrMgr& board)
{
    std::vector<LinkId> locked;
    for (int r = 0; r < AVellquorrMgr::kGridSize; ++r)
        for (int c = 0; c < AVellquorrMgr::kGridSize; ++c)
            for (int o : {AVellquorrMgr::kHorizontal, AVellquorrMgr::kVertical})
                if (const AVellquorr* link = board.GetLink(r, c, o); link && link->bLocked)
                    locked.emplace_back(r, c, o);
    return locked;
}

TEST_F(Flags, ALitFlagLocksTheLinkItStandsOnAtTheHarderDifficulties)
{
    constexpr int H = AVellquorrMgr::kHorizontal, V = AVellquorrMgr::kVertical;
    // A flag on every side of node (1, 1): north, east, south, west.
    const char* flags = "4\n01010101\n01010302\n01010503\n01010704";
    const LinkId under[] = {{0, 1, V}, {1, 1, H}, {1, 1, V}, {1, 0, H}};
    for (int difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        Open(difficulty, flags);
        std::vector<LinkId> expected;
        for (int i = 0; i < 4; ++i) {
            Flag(i).OnCarPassed(0);
            if (difficulty != 0)
                expected.push_back(under[i]);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(expected, LockedLinks(*Game().pVellquorrMgr)) << "after flag " << i + 1;
        }
    }
    Game().StartLevel(0);
    EXPECT_TRUE(LockedLinks(*Game().pVellquorrMgr).empty()) << "the round reset unlocks";
}

// --- labels and the round reset ----------------------------------------------------

TEST_F(Flags, NumberLabelsAtTheHarderDifficulties)
{
    const char* flags = "3\n00000312\n01010501\n02012301";
    Open(0, flags);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, Flag(i).pLabel) << "no labels at difficulty 0";

    for (int difficulty : {1, 2}) {
        SCOPED_TRACE(difficulty);
        Open(difficulty, flags);
        ASSERT_NE(nullptr, Flag(0).pLabel);
        ASSERT_NE(nullptr, Flag(1).pLabel);
        EXPECT_EQ(nullptr, Flag(2).pLabel) << "the all-terrain vehicle's flags have none";
        const CActorButton& horizontal = *Flag(0).pLabel;
        EXPECT_STREQ("12", horizontal.GetText());
        EXPECT_EQ(Flag(0).GetX(), horizontal.GetX());
        EXPECT_EQ(Flag(0).GetY() + CFixed(9), horizontal.GetY());
        EXPECT_EQ(CFixed(AFlag::kLabelDepth), horizontal.vPosition.z);
        EXPECT_EQ(BUTTON_LABEL, horizontal.behaviourDesc.nKind);
        EXPECT_EQ(2, horizontal.textDesc.nFont);
        EXPECT_EQ(1, horizontal.textDesc.bShadow);
        const CActorButton& vertical = *Flag(1).pLabel;
        EXPECT_STREQ("1", vertical.GetText());
        EXPECT_EQ(Flag(1).GetX() + CFixed(9), vertical.GetX());
        EXPECT_EQ(Flag(1).GetY() - CFixed(1), vertical.GetY());
    }
}

TEST_F(Flags, TheNextLevelStartRemovesFlagsAndLabels)
{
    Open(1, "2\n00000301\n00011501");
    AFlag& red = Flag(0);
    CActorButton& label = *red.pLabel;
    red.OnCarPassed(0);
    Load(1, "1\n03000301");
    Game().StartLevel(1);
    EXPECT_EQ(1, red.bDead);
    EXPECT_EQ(0, red.bLit);
    EXPECT_EQ(1, label.bDead);
    EXPECT_EQ(nullptr, Mgr().rgpFlag[0]);
    EXPECT_EQ(0, Mgr().nPlaced);
    EXPECT_EQ(1, Mgr().nCount);
    EXPECT_EQ(0, Mgr().AllPlaced());
    EXPECT_EQ(1, Mgr().rgnNext[0]);
    EXPECT_EQ(0, Mgr().rgnLit[0]);
    EXPECT_EQ(0, Mgr().rgnTotal[0]);
    ASSERT_TRUE(session->RunUntil([&] { return Game().AllFlagsPlaced() != 0; }, kLimit));
    EXPECT_EQ(1, Mgr().rgnTotal[0]);
}

}  // namespace
