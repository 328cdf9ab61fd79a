// Stop signs: the right-of-way queue of a sign, and cars played headless
// on small boards of their own: the stop, the requests once a second, one
// car at a time in turn, the cooldown, a car behind a waiting car, and the
// manager's placement after the drawbridges.
#include <gtest/gtest.h>

#include "calvost/board/AStopSign.h"
#include "calvost/board/AStopSignMgr.h"
#include "calvost/scenes/FailureReason.h"
#include "common/CActorSprite.h"
#include "support/engine/EngineHarness.h"
#include "RoadFixture.h"

namespace {

using vqtest::At;
using vqtest::NodeX;
using vqtest::NodeY;
using vqtest::Outcome;
using vqtest::RoadBoard;
using vqtest::RoadRound;

// --- the queue ---------------------------------------------------------------

class SignQueue : public testing::Test {
protected:
    SignQueue() : engine(800, 600), scene(&engine.Screen(), CFixed(), CFixed())
    {
        sign = new AStopSign(&scene, At(300, 300));
        for (CActorSprite*& car : cars) {
            car = new CActorSprite(&scene, At(300, 300), 0);
            car->nKind = KIND_CAR;
        }
    }
    // 1.5 s of the sign's time, in one step.
    void PassTime() { sign->Update(AStopSign::kPassTime); }

    vqtest::HeadlessEngine engine;
    vqtest::TestScene scene;
    AStopSign* sign;
    CActorSprite* cars[7];
};

TEST_F(SignQueue, OneCarPassesAtATimeInArrivalOrder)
{
    sign->OnHit(cars[0]);
    sign->OnHit(cars[1]);
    sign->OnHit(cars[0]);  // touching again keeps its place
    EXPECT_EQ(2, sign->nInsert);
    EXPECT_EQ(0, sign->MayPass(cars[1])) << "the first to touch goes first";
    EXPECT_EQ(1, sign->MayPass(cars[0]));
    EXPECT_EQ(0, sign->MayPass(cars[1])) << "the first is passing";
    sign->Update(AStopSign::kPassTime - CFixed::FromRaw(1));
    EXPECT_EQ(0, sign->MayPass(cars[1]));
    sign->Update(CFixed::FromRaw(1));
    EXPECT_FALSE(sign->IsQueued(cars[0])) << "its place is freed 1.5 s after the grant";
    EXPECT_EQ(1, sign->MayPass(cars[1]));
    PassTime();
    EXPECT_EQ(0, sign->MayPass(cars[2])) << "a car that is not queued never goes";
}

TEST_F(SignQueue, TurnsGoRoundRobinAndSkipEmptyPlaces)
{
    for (int i = 0; i < 3; ++i)
        sign->OnHit(cars[i]);
    sign->RemoveCar(cars[0]);
    EXPECT_FALSE(sign->IsQueued(cars[0]));
    EXPECT_EQ(1, sign->MayPass(cars[1])) << "place 0 is empty: the turn moves on";
    PassTime();
    sign->OnHit(cars[0]);  // back in, at place 3
    EXPECT_EQ(1, sign->MayPass(cars[2]));
    PassTime();
    EXPECT_EQ(1, sign->MayPass(cars[0]));
    PassTime();
    EXPECT_EQ(0, sign->MayPass(cars[0])) << "an empty queue grants nobody";
}

TEST_F(SignQueue, ASeventhCarTakesThePlaceOfTheOneAtTheInsertPlace)
{
    for (CActorSprite* car : cars)
        sign->OnHit(car);
    EXPECT_EQ(1, sign->nInsert);
    EXPECT_FALSE(sign->IsQueued(cars[0]));
    EXPECT_TRUE(sign->IsQueued(cars[6]));
    EXPECT_EQ(1, sign->MayPass(cars[6]));
}

TEST_F(SignQueue, OnlyCarsAreQueued)
{
    cars[0]->nKind = KIND_MOTORCYCLE;
    EXPECT_FALSE(sign->CanCollide(cars[0]));
    EXPECT_FALSE(sign->CanCollide(nullptr));
    EXPECT_TRUE(sign->CanCollide(cars[1]));
    sign->OnHit(cars[0]);
    EXPECT_EQ(0, sign->nInsert);
}

// --- cars at a sign ----------------------------------------------------------

class StopSignRound : public RoadRound {
protected:
    AStopSign* Sign(int i) const { return static_cast<AStopSign*>(replay->Game().pStopSignMgr->rgpItem[i]); }
};

// Red on row 1 heading east; a sign on node (1, 2).
TEST_F(StopSignRound, ACarStopsAsksEverySecondAndThenIgnoresTheSignForOneAndAHalf)
{
    Play(RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set("stopsigns", "1\n01020"));
    ACar* car = Car(0);
    RunUntil([&] { return car->bAtStopSign != 0; });
    const double stopped = Seconds();
    EXPECT_EQ(0, car->bMoving);
    EXPECT_LT(car->vPosition.x, CFixed(NodeX(2) - 8)) << "it stops on its first touch of the sign";
    EXPECT_TRUE(Sign(0)->IsQueued(car));
    RunUntil([&] { return car->bMoving != 0; });
    EXPECT_NEAR(1.0, Seconds() - stopped, 0.02) << "alone, it goes at its first request";
    EXPECT_EQ(1, car->bStopCooldown);
    const double left = Seconds();
    RunUntil([&] { return car->bStopCooldown == 0; });
    EXPECT_NEAR(1.5, Seconds() - left, 0.02);
    EXPECT_EQ(0, car->bAtStopSign) << "it drove on over the sign";
    EXPECT_GT(car->vPosition.x, CFixed(NodeX(2) + 8));
}

// Red from the west and blue from the north meet at the sign on node (1, 2).
TEST_F(StopSignRound, CarsGoOneAtATimeTheNextOneAndAHalfSecondsAfterAGrant)
{
    Play(RoadBoard("00C000\nBBDBB0\n00C000\n00C000", {"01-1030", "-102150"}, "01")
             .Set("stopsigns", "1\n01020"));
    ACar* red = Car(0);
    ACar* blue = Car(1);
    double redGo = 0, blueGo = 0, blueStop = 0;
    RunUntil([&] {
        if (blue->bAtStopSign && blueStop == 0)
            blueStop = Seconds();
        if (red->bStopCooldown && redGo == 0)
            redGo = Seconds();
        if (blue->bStopCooldown && blueGo == 0)
            blueGo = Seconds();
        return blueGo != 0 && redGo != 0;
    });
    ASSERT_GT(blueStop, 0);
    const double first = std::min(redGo, blueGo), second = std::max(redGo, blueGo);
    EXPECT_GE(second - first, 1.5) << "the next car waits for the pass time";
    EXPECT_LT(second - first, 2.5) << "and goes at its next request";
    EXPECT_EQ(0, red->bCrashed);
    EXPECT_EQ(0, blue->bCrashed);
}

// Two red cars on row 1, the second 58 px behind, fast: the first waits at
// the sign on node (1, 3) and the second drives into it.
TEST_F(StopSignRound, ACarBehindAWaitingCarCrashesIntoIt)
{
    Play(RoadBoard(vqtest::kStraightRoad, {"0100030", "01-1030"}, "0", 75).Set("stopsigns", "1\n01030"));
    const vqtest::ReplayResult result = Run(10);
    EXPECT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_CRASH, result.reason);
    EXPECT_EQ(1, Car(0)->bCrashed);
    EXPECT_EQ(1, Car(1)->bCrashed);
    RunUntil([&] { return Car(0)->bOutOfPlay != 0; }, 1);
    EXPECT_FALSE(Sign(0)->IsQueued(Car(0))) << "a finished wreck leaves the queue";
}

TEST_F(StopSignRound, SignsStandOnTheirNodes)
{
    Load(RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set("stopsigns", "2\n01020\n03050"));
    RunUntil([&] { return Game().AllStopSignsPlaced() != 0; });
    EXPECT_EQ(CFixed(NodeX(2)), Sign(0)->GetX());
    EXPECT_EQ(CFixed(NodeY(1)), Sign(0)->GetY());
    EXPECT_EQ(CFixed(AStopSign::kDepth), Sign(0)->vPosition.z);
    EXPECT_EQ(CFixed(NodeX(5)), Sign(1)->GetX());
    EXPECT_EQ(CFixed(NodeY(3)), Sign(1)->GetY());
}

}  // namespace
