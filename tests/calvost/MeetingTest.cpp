// Pieces that meet on one board: motorcycles in pits, rivers and under
// trains, cars waiting at a stop sign or refuelling that are wrecked there
// by a train or a motorcycle, and a car waiting at a stop sign before a
// drawbridge.
#include <gtest/gtest.h>

#include "HazardFixture.h"
#include "calvost/board/ABridge.h"
#include "calvost/board/ABridgeMgr.h"
#include "calvost/board/AConstruction.h"
#include "calvost/board/AConstructionMgr.h"
#include "calvost/board/AGas.h"
#include "calvost/board/AGasMgr.h"
#include "calvost/board/AStopSign.h"
#include "calvost/board/AStopSignMgr.h"
#include "calvost/scenes/FailureReason.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"
#include "calvost/vehicles/AMotorcycle.h"
#include "calvost/vehicles/AMotorcycleMgr.h"
#include "calvost/vehicles/ATrain.h"
#include "calvost/vehicles/ATrainMgr.h"

namespace {

using namespace vqtest;

// A road along row 1 from column 0 to 5.
const char* const kRow1Road = "000000\nBBBBB0\n000000\n000000";

// Motorcycles of 90 px/s that are never placed on their own; trains of
// 120 px/s that are never sent on their own.
LevelTextBuilder MeetingBoard(const std::string& map, const std::vector<std::string>& cars)
{
    return HazardBoard(map, cars)
        .Set("motorcycles", "0\n10\n90\n250\n3")
        .Set("trains", "0\n120\n1000\n3");
}

class Meeting : public HazardRound {
protected:
    // A new session for the next case; only one may live at a time.
    void Fresh()
    {
        replay.reset();
        replay = std::make_unique<Replay>();
    }
    ACar& Car(int i) { return *ACarMgr::pInstance->rgpCar[i]; }
    ATrain& Train() { return *Game().pTrainMgr->rgpTrain[0]; }
    // A pool motorcycle standing at (x, y) facing `direction`, started.
    AMotorcycle& Ride(int x, int y, int direction)
    {
        AMotorcycle& bike = *AMotorcycleMgr::pInstance->rgpMotorcycle[0];
        bike.SetDirection(direction);
        bike.MoveTo(CFixed(x), CFixed(y), CFixed(AMotorcycle::kDriveDepth));
        bike.Show();
        bike.bOutOfPlay = 0;
        bike.Go();
        return bike;
    }
    // A westbound train whose front is just west of (x, y): its cars cover it.
    void TrainOver(int x, int y) { Train().Send(DIR_W, x - 30, y); }

    // What hits a standing car from the east, and the loss it causes.
    struct Hit {
        const char* name;
        bool train;
        int reason;
    };
    static constexpr Hit kHits[] = {{"train", true, FAIL_TRAIN}, {"motorcycle", false, FAIL_CRASH}};
    void HitFromTheEast(const Hit& hit, ACar& car)
    {
        if (hit.train)
            TrainOver(X(car), Y(car));
        else
            Ride(X(car) + 60, Y(car), DIR_W);
    }
};

// A pit on link (1, 2); a motorcycle rides east along row 1 and the red car
// follows it: the motorcycle leaves the pit open, so the car falls in too.
TEST_F(Meeting, AMotorcycleFallsIntoAnOpenPitAndLeavesItOpen)
{
    Play(MeetingBoard(kRow1Road, {"01-1030"}).Set("pits", "1\n01023"));
    AConstruction& pit = *static_cast<AConstruction*>(Game().pConstructionMgr->rgpItem[0]);
    AMotorcycle& bike = Ride(NodeX(0), NodeY(1), DIR_E);
    ASSERT_TRUE(Session().RunUntil([&] { return bike.bFell != 0; }, CFixed(5)));
    EXPECT_TRUE(pit.Contains(bike));
    RunUntil([&] { return bike.bOutOfPlay != 0; }, 3);
    EXPECT_EQ(0, bike.bHidden) << "a fallen motorcycle stays in sight";
    EXPECT_TRUE(bike.IsStandingWreck());
    EXPECT_EQ(0, pit.bFilled);
    RunUntil([&] { return Car(0).bFell != 0; });
    RunUntil([&] { return pit.bFilled != 0; }, 0.1);
}

TEST_F(Meeting, AMotorcycleDrivesOverAFilledPit)
{
    Play(MeetingBoard(kLowLoop, {kRedIntoLowLoop}).Set("pits", "1\n01023"));
    AConstruction& pit = *static_cast<AConstruction*>(Game().pConstructionMgr->rgpItem[0]);
    pit.bFilled = 1;
    AMotorcycle& bike = Ride(NodeX(0), NodeY(1), DIR_E);
    RunUntil([&] { return X(bike) > X(pit) + 20; }, 5);
    EXPECT_EQ(0, bike.IsWreck());
}

// The red car circles rows 2 and 3; a motorcycle rides south down column 1
// across the river between rows 1 and 2, with or without a lowered bridge.
TEST_F(Meeting, AMotorcycleSinksInTheRiverUnlessABridgeCarriesIt)
{
    for (const bool bridged : {false, true}) {
        SCOPED_TRACE(bridged ? "bridge down" : "open river");
        LevelTextBuilder level = MeetingBoard(kLowLoop, {kRedIntoLowLoop}).Set("rivers", "1\n013");
        if (bridged)
            level.Set("bridges", "0\n1\n01015");
        Fresh();
        Play(level);
        AMotorcycle& bike = Ride(NodeX(1), NodeY(0), DIR_S);
        int everInWater = 0;
        ASSERT_TRUE(Session().RunUntil(
            [&] {
                everInWater |= bike.bInWater;
                return bike.bSunk || Y(bike) > RowLineY(1) + 30;
            },
            CFixed(5)));
        EXPECT_EQ(!bridged, bike.bSunk);
        EXPECT_EQ(!bridged, everInWater);
        if (!bridged) {
            EXPECT_EQ(AMotorcycle::kSinkDepth, Z(bike));
            RunUntil([&] { return bike.bOutOfPlay != 0; }, 3);
            EXPECT_EQ(1, bike.bHidden) << "a sunk motorcycle frees its slot";
            EXPECT_FALSE(bike.IsStandingWreck());
        }
        EXPECT_FALSE(Session().Panel().IsLost());
    }
}

TEST_F(Meeting, ATrainSquashesAMotorcycle)
{
    Play(MeetingBoard(kLowLoop, {kRedIntoLowLoop}).Set("rails", "1\n013"));
    AMotorcycle& bike = Ride(NodeX(1), NodeY(0), DIR_S);
    RunUntil([&] { return Y(bike) >= RowLineY(1) - 10; }, 5);
    TrainOver(X(bike), Y(bike));
    RunUntil([&] { return bike.bRunOver != 0; }, 1);
    EXPECT_EQ(CFixed(-120), Train().vVelocity.x) << "the train runs on";
    RunUntil([&] { return bike.bOutOfPlay != 0; }, 3);
    EXPECT_EQ(0, bike.bHidden) << "a squashed motorcycle stays in sight";
    EXPECT_TRUE(bike.IsStandingWreck());
    EXPECT_FALSE(Session().Panel().IsLost());
}

// The red car comes down column 1 and waits at the sign on node (1, 1);
// a train or a motorcycle from the east hits it there.
TEST_F(Meeting, ACarWaitingAtAStopSignIsWreckedThereAndLeavesTheQueue)
{
    for (const Hit& c : kHits) {
        SCOPED_TRACE(c.name);
        Fresh();
        Play(MeetingBoard(kDownColumn1, {kRedFromAbove}).Set("stopsigns", "1\n01010"));
        AStopSign& sign = *static_cast<AStopSign*>(Game().pStopSignMgr->rgpItem[0]);
        ACar& car = Car(0);
        RunUntil([&] { return car.bAtStopSign != 0; });
        ASSERT_TRUE(sign.IsQueued(&car));
        HitFromTheEast(c, car);
        RunUntil([&] { return Session().Panel().IsLost() != 0; }, 3);
        EXPECT_EQ(c.reason, replay->Run(CFixed()).reason);
        EXPECT_EQ(c.train, car.bRunOver != 0);
        EXPECT_EQ(!c.train, car.bCrashed != 0);
        RunUntil([&] { return car.bOutOfPlay != 0; }, 3);
        EXPECT_FALSE(sign.IsQueued(&car)) << "a finished wreck leaves the queue";
    }
}

// The red car refuels at the station on link (1, 1) down column 1; a train
// or a motorcycle from the east hits it there. The car is lost at once;
// the station ends its refuelling on time and takes cars again.
TEST_F(Meeting, ACarRefuellingIsWreckedThereAndTheStationIsFreed)
{
    for (const Hit& c : kHits) {
        SCOPED_TRACE(c.name);
        Fresh();
        Play(MeetingBoard(kDownColumn1, {kRedFromAbove}).Set("fuel", "20\n0").Set("stations", "1\n01015"));
        AGas& station = *Game().pGasMgr->rgpStation[0];
        ACar& car = Car(0);
        RunUntil([&] { return car.bRefuelling != 0; });
        const int stopped = Session().Time();
        HitFromTheEast(c, car);
        RunUntil([&] { return car.IsWreck() != 0; }, 1);
        EXPECT_TRUE(Session().Panel().IsLost()) << "lost at once";
        EXPECT_EQ(c.reason, replay->Run(CFixed()).reason);
        RunUntil([&] { return station.bRefuelling == 0; }, 3);
        EXPECT_NEAR(512, Session().Time() - stopped, 4) << "the refuelling time runs out as usual";
        RunUntil([&] { return station.nCollisionClass == COLLIDE_PASSIVE; }, 1.1);
        RunUntil([&] { return car.bOutOfPlay != 0; }, 3);
        EXPECT_EQ(0, car.bRefuelling);
    }
}

// The red car comes down column 1, waits at the sign on node (1, 1) and
// drives on over the drawbridge on link (1, 1) across the river between
// rows 1 and 2. The bridge moves only when the test starts its movement:
// it rises while the car waits, comes down while it waits, or stays down.
TEST_F(Meeting, ACarWaitingAtAStopSignBeforeADrawbridgeCrossesOnlyWhenItIsDown)
{
    struct Case {
        const char* name;
        bool raisedOnArrival;  // the bridge rises as the round starts
        bool movesWhileWaiting;
        bool sinks;
    };
    const Case cases[] = {
        {"stays down", false, false, false},
        {"rises while the car waits", false, true, true},
        {"comes down while the car waits", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Play(MeetingBoard(kDownColumn1, {kRedFromAbove})
                 .Set("rivers", "1\n013")
                 .Set("bridges", "60\n1\n01015")
                 .Set("stopsigns", "1\n01010"));
        ABridge& bridge = *static_cast<ABridge*>(Game().pBridgeMgr->rgpItem[0]);
        AStopSign& sign = *static_cast<AStopSign*>(Game().pStopSignMgr->rgpItem[0]);
        ACar& car = Car(0);
        const auto move = [&bridge] { bridge.nToggleCountdown = CFixed::FromRaw(1); };
        if (c.raisedOnArrival) {
            move();
            RunUntil([&] { return bridge.bRaised != 0; }, 2);
        }
        RunUntil([&] { return car.bAtStopSign != 0; }, 5);
        EXPECT_TRUE(sign.IsQueued(&car));
        EXPECT_EQ(c.raisedOnArrival, bridge.bRaised != 0);
        if (c.movesWhileWaiting)
            move();
        int everInWater = 0;
        RunUntil(
            [&] {
                everInWater |= car.bInWater;
                return car.bSunk || car.IsWreck() || Y(car) > RowLineY(1) + 30;
            },
            5);
        EXPECT_EQ(c.sinks, car.bSunk != 0);
        EXPECT_EQ(c.sinks, everInWater != 0);
        if (c.sinks) {
            EXPECT_EQ(FAIL_WATER, replay->Run(CFixed()).reason);
            RunUntil([&] { return car.bOutOfPlay != 0; }, 3);
            EXPECT_FALSE(sign.IsQueued(&car)) << "a sunk car leaves the queue";
        } else {
            EXPECT_FALSE(Session().Panel().IsLost());
        }
    }
}

}  // namespace
