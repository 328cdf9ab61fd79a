// Motorcycles played headless on a small board of their own: placement by
// the Distractions option, the edge and node line of each heading, the
// blinking warning, the start, crossing and leaving, shots, crashes with
// cars, the award once per trip within the game's limit, and wrecks that
// keep their pool slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "calvost/scenes/FailureReason.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"
#include "calvost/vehicles/AMissle.h"
#include "calvost/vehicles/AMotorcycle.h"
#include "calvost/vehicles/AMotorcycleMgr.h"
#include "common/CActorSprite.h"
#include "common/COptions.h"
#include "SmallBoardFixture.h"

namespace {

using vqtest::LevelTextBuilder;
using vqtest::Outcome;
using vqtest::Replay;
using vqtest::ReplayResult;
using vqtest::NodeX;
using vqtest::NodeY;
constexpr int kPoints = 250;

// A board without cars (the round runs at once, nothing decides it), or
// with `cars`; motorcycles every `interval` s, warned 1.0 s, 90 px/s, at
// most `awards` awards.
LevelTextBuilder Board(int interval, int awards = 3, const std::vector<std::string>& cars = {})
{
    return vqtest::SmallBoard(vqtest::kStraightRoad, cars, "1\n03040301")
        .Set("motorcycles", std::to_string(interval) + "\n10\n90\n" + std::to_string(kPoints) + "\n" +
                                std::to_string(awards));
}

class MotorcycleRound : public vqtest::SmallBoardRound {
protected:
    void Play(const LevelTextBuilder& level, int distractions = 1)
    {
        replay.reset();  // a fresh session: a car-less round starts at once
        replay = std::make_unique<Replay>();
        Session().Options().nDistractions = distractions;
        SmallBoardRound::Play(level);
    }
    AMotorcycleMgr& Mgr() { return *AMotorcycleMgr::pInstance; }
    AMotorcycle* Bike(int i) { return Mgr().rgpMotorcycle[i]; }
    int Points() { return Session().Panel().nRoundPoints; }
    int Shown() { return int(!Bike(0)->bHidden) + !Bike(1)->bHidden + !Bike(2)->bHidden + !Bike(3)->bHidden; }
    // The round time (1/256 s) at which the next warning goes up over a
    // placed motorcycle; -1 when none comes within 10 s.
    int NextPlacement()
    {
        if (Mgr().bWarningShown)
            RunUntil([&] { return Mgr().bWarningShown == 0; }, 10);
        if (!Session().RunUntil([&] { return Mgr().bWarningShown != 0; }, CFixed(10)))
            return -1;
        return replay->RoundTime().GetRaw();
    }
};

TEST_F(MotorcycleRound, TheOptionDecidesWhetherAndHowOftenTheyCome)
{
    const struct {
        int distractions, first, second;  // 1/256 s from the round start; -1: never
    } cases[] = {{0, -1, -1}, {1, 4 * 256, 8 * 256}, {2, 2 * 256, 4 * 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distractions);
        Play(Board(4), c.distractions);
        const int first = NextPlacement();
        EXPECT_NEAR(c.first, first, c.first < 0 ? 0 : 4);
        if (c.first < 0)
            continue;
        EXPECT_NEAR(c.second, NextPlacement(), 4);
    }
}

// Each heading starts just outside its edge on a random node line.
TEST_F(MotorcycleRound, TheHeadingDecidesTheEdge)
{
    Play(Board(2, 0));
    int seen[9] = {};
    for (int trip = 0; trip < 8; ++trip) {
        ASSERT_GE(NextPlacement(), 0);
        const AMotorcycle* bike = Mgr().Current();
        const int x = bike->GetX().ToInt(), y = bike->GetY().ToInt(), d = int(bike->nDirection);
        ++seen[d];
        SCOPED_TRACE("heading " + std::to_string(d) + " at " + std::to_string(x) + "," + std::to_string(y));
        switch (d) {
        case DIR_W:
            EXPECT_EQ(NodeX(5) + 29, x);
            EXPECT_EQ(0, (y + 1 - NodeY(0)) % 58);
            break;
        case DIR_E:
            EXPECT_EQ(NodeX(0) - 29, x);
            EXPECT_EQ(0, (y + 2 - NodeY(0)) % 58);
            break;
        case DIR_N:
            EXPECT_EQ(NodeY(3) + 29 - 4, y);
            EXPECT_EQ(0, (x + 1 - NodeX(0)) % 58);
            break;
        case DIR_S:
            EXPECT_EQ(NodeY(0) - 29, y);
            EXPECT_EQ(0, (x - NodeX(0)) % 58);
            break;
        default:
            ADD_FAILURE() << "no main heading";
        }
        EXPECT_EQ(0, bike->bMoving) << "waits under its warning";
    }
    EXPECT_GT(seen[DIR_N] + seen[DIR_S], 0) << "a column line in 8 trips of seed 1";
    EXPECT_GT(seen[DIR_E] + seen[DIR_W], 0) << "a row line";
}

TEST_F(MotorcycleRound, TheWarningBlinksOverItUntilItStartsAndCrossesTheBoard)
{
    Play(Board(2));
    ASSERT_GE(NextPlacement(), 0);
    AMotorcycle* bike = Mgr().Current();
    CActorSprite* warning = Mgr().pWarning;
    EXPECT_EQ(bike->GetX(), warning->GetX());
    EXPECT_EQ(bike->GetY(), warning->GetY());
    EXPECT_EQ(0, warning->bHidden);
    Session().RunFor(CFixed::FromRaw(80));
    EXPECT_EQ(1, warning->bHidden) << "blinks every 76/256 s";
    Session().RunFor(CFixed::FromRaw(76));
    EXPECT_EQ(0, warning->bHidden);
    EXPECT_EQ(0, bike->bMoving);
    RunUntil([&] { return bike->bMoving != 0; }, 2);
    EXPECT_EQ(1, warning->bHidden);
    EXPECT_EQ(0, Mgr().bWarningShown);
    const int vx = bike->vVelocity.x.ToInt(), vy = bike->vVelocity.y.ToInt();
    EXPECT_EQ(90, std::abs(vx) + std::abs(vy)) << "90 px/s along its heading";
    EXPECT_EQ(0, vx * vy);
}

// The exit test runs in every frame while it stays outside: it pays once.
TEST_F(MotorcycleRound, OneThatLeavesIsAwardedOncePerTrip)
{
    Play(Board(3, 5));
    ASSERT_GE(NextPlacement(), 0);
    AMotorcycle* bike = Mgr().Current();
    RunUntil([&] { return Points() > 0; }, 15);
    EXPECT_EQ(1, bike->bHidden);
    EXPECT_EQ(kPoints, Points());
    Session().RunFor(CFixed::FromRaw(128));
    EXPECT_EQ(kPoints, Points());
    EXPECT_EQ(1, Mgr().nAwardsGiven);
}

// The limit counts from the game scene's start, across rounds.
TEST_F(MotorcycleRound, AwardsStopAtTheLimitAcrossRounds)
{
    Play(Board(2, 2));
    RunUntil([&] { return Mgr().nAwardsGiven == 2; }, 30);
    Session().RunFor(CFixed(6));
    EXPECT_EQ(2 * kPoints, Points());
    Game().Panel()->EndRound();
    Game().StartLevel(0);
    Session().RunFor(CFixed(10));
    EXPECT_EQ(0, Points());
    EXPECT_EQ(2, Mgr().nAwardsGiven);
}

TEST_F(MotorcycleRound, OneShotUnderItsWarningCrashesThereAndIsAwardedOnce)
{
    Play(Board(2));
    ASSERT_GE(NextPlacement(), 0);
    AMotorcycle* bike = Mgr().Current();
    const CFixed x = bike->GetX(), y = bike->GetY();
    new AMissle(&Game(), CFixVector(x, y, CFixed(200)), DIR_NONE);
    RunUntil([&] { return bike->bCrashed != 0; }, 1);
    EXPECT_EQ(kPoints, Points());
    EXPECT_EQ(0, Mgr().bWarningShown);
    EXPECT_EQ(1, Mgr().pWarning->bHidden);
    RunUntil([&] { return bike->bOutOfPlay != 0; }, 2);
    EXPECT_EQ(x, bike->GetX()) << "a hit never starts it";
    EXPECT_EQ(1, bike->bHidden) << "its slot is free again";
    Session().RunFor(CFixed(1));
    EXPECT_EQ(kPoints, Points());
}

TEST_F(MotorcycleRound, ACarAndADrivingMotorcycleBothCrash)
{
    Play(Board(0, 3, {"01-1030"}));
    AMotorcycle* bike = Bike(0);
    bike->SetDirection(DIR_W);
    bike->MoveTo(CFixed(NodeX(4)), CFixed(NodeY(1)), CFixed(AMotorcycle::kDriveDepth));
    bike->Show();
    bike->Go();
    const ReplayResult result = replay->Run(CFixed(10));
    EXPECT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_CRASH, result.reason);
    EXPECT_EQ(1, ACarMgr::pInstance->rgpCar[0]->bCrashed);
    EXPECT_TRUE(bike->bCrashed || bike->bOutOfPlay);
}

// A squashed wreck stays on the board: its slot is passed over.
TEST_F(MotorcycleRound, ASquashedWreckKeepsItsSlotUntilTheRoundReset)
{
    Play(Board(2));
    for (int i = 0; i < AMotorcycleMgr::kPool; ++i)
        Bike(i)->bRunOver = 1;
    Session().RunFor(CFixed(7));
    EXPECT_EQ(0, Shown());
    EXPECT_GE(Mgr().nPlaced, 2) << "each slot passed over after the delay";
    EXPECT_EQ(0, Mgr().bWarningShown);
}

}  // namespace
