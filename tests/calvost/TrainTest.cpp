// Railway lines and trains: when the lines are laid and where, the trains'
// start points and headings along row and column lines, the interval they
// count, cars run over, two trains meeting, and the award of a train that
// leaves: once per trip, within the game's limit.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "HazardFixture.h"
#include "calvost/board/AFlagMgr.h"
#include "calvost/board/ATrack.h"
#include "calvost/board/ATrackMgr.h"
#include "calvost/scenes/FailureReason.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"
#include "calvost/vehicles/ATrain.h"
#include "calvost/vehicles/ATrainMgr.h"
#include "win32/MSound.h"

namespace {

using namespace vqtest;

const std::vector<std::string> kTrainLines = {"Flattened like a pancake!",
                                              "Squished like a bug!",
                                              "Driving a compact?",
                                              "It appears the train won that battle!",
                                              "Bring out the dustpan!",
                                              "Don't mess with trains!"};

// The red car circling rows 2 and 3 under a row line between rows 1 and 2;
// trains at 120 px/s worth 1000 points, at most `awards` in the game.
LevelTextBuilder RailAboveTheLoop(const char* interval = "0", int awards = 3)
{
    return HazardBoard(kLowLoop, {kRedIntoLowLoop})
        .Set("trains", std::string(interval) + "\n120\n1000\n" + std::to_string(awards))
        .Set("rails", "1\n013");
}

class Rails : public HazardRound {
protected:
    ATrackMgr& Tracks() { return *Game().pTrackMgr; }
    ATrainMgr& Trains() { return *Game().pTrainMgr; }
    ATrain& Train(int i) { return *Trains().rgpTrain[i]; }
    int Score() { return Session().Panel().GetScore(); }
};

TEST_F(Rails, LinesComeHalfASecondAfterTheLastBridgeWithTheirCrossings)
{
    Read(HazardBoard(kLowLoop, {kRedIntoLowLoop})
             .Set("rivers", "1\n021")
             .Set("bridges", "0\n1\n00023")
             .Set("rails", "2\n013\n001")
             .Set("railcross", "1\n0100"));
    Game().StartLevel(0);
    EXPECT_EQ(0, Game().AllTracksPlaced());
    RunUntil([&] { return Game().AllBridgesPlaced() != 0; });
    const int bridged = Session().Time();
    RunUntil([&] { return Tracks().nPlaced == 1; });
    EXPECT_NEAR(128, Session().Time() - bridged, 4);
    const int first = Session().Time();
    EXPECT_EQ(nullptr, Tracks().rgpCrossing[0]);
    RunUntil([&] { return Tracks().nPlaced == 2; });
    EXPECT_EQ(128, Session().Time() - first);
    EXPECT_EQ(1, Game().AllTracksPlaced());
    EXPECT_EQ(0, Game().pFlagMgr->nPlaced) << "the flags wait for the lines";

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CActor& row = *Tracks().rgpLinePiece[0][i];
        const CActor& column = *Tracks().rgpLinePiece[1][i];
        EXPECT_EQ(kRowLineX + 240 * i, X(row));
        EXPECT_EQ(RowLineY(1), Y(row));
        EXPECT_EQ(ColumnLineX(0), X(column));
        EXPECT_EQ(kColumnLineY + 240 * i, Y(column));
        EXPECT_EQ(ATrack::kDepth, Z(row));
        EXPECT_EQ(KIND_TRACK, row.nKind);
        EXPECT_EQ(COLLIDE_NONE, row.nCollisionClass);
        EXPECT_EQ(ATrack::GetPicture(1), const_cast<CActor&>(row).GetSprite());
        EXPECT_EQ(ATrack::GetPicture(0), const_cast<CActor&>(column).GetSprite());
    }
    const CActor* crossing = Tracks().rgpCrossing[0];
    ASSERT_NE(nullptr, crossing);
    EXPECT_EQ(ColumnLineX(0), X(*crossing));
    EXPECT_EQ(RowLineY(1), Y(*crossing));
    EXPECT_EQ(449, Z(*crossing));
    EXPECT_EQ(KIND_TRACK_CROSSING, crossing->nKind);
}

// Trains on a row line run east from x -20 or west from x 650 along its
// rail; on a column line north from y 600 or south from y -20.
TEST_F(Rails, TrainsStartOutsideTheBoardAndRunAlongTheirLine)
{
    Play(HazardBoard(kLowLoop, {kRedIntoLowLoop}).Set("trains", "0\n120\n1000\n3").Set("rails", "2\n013\n021"));
    ATrainMgr& trains = Trains();
    trains.nCount = 2;
    trains.nInterval = CFixed::FromRaw(4);
    struct Start {
        int x, y, vx, vy;
    };
    const std::map<int, Start> starts = {
        {DIR_E, {-20, RowLineY(1), 120, 0}},
        {DIR_W, {650, RowLineY(1), -120, 0}},
        {DIR_N, {ColumnLineX(2), 600, 0, -120}},
        {DIR_S, {ColumnLineX(2), -20, 0, 120}},
    };
    std::set<int> seen;
    ASSERT_NE(nullptr, ATrainMgr::GetHorn());
    for (int sent = 1; sent <= 16; ++sent) {
        ATrainMgr::GetHorn()->Stop();
        trains.nCountdown = CFixed::FromRaw(4);
        trains.Tick(CFixed::FromRaw(4));
        ASSERT_EQ(sent, trains.nPlaced);
        EXPECT_EQ(1, ATrainMgr::GetHorn()->IsPlaying()) << "every train sounds the horn";
        ATrain& train = Train((sent - 1) % 4);
        const int heading = int(train.nDirection);
        ASSERT_EQ(1u, starts.count(heading)) << heading;
        const Start& start = starts.at(heading);
        SCOPED_TRACE(heading);
        seen.insert(heading);
        EXPECT_EQ(start.x, X(train));
        EXPECT_EQ(start.y, Y(train));
        EXPECT_EQ(ATrain::kDepth, Z(train));
        EXPECT_EQ(CFixed(start.vx), train.vVelocity.x);
        EXPECT_EQ(CFixed(start.vy), train.vVelocity.y);
        EXPECT_EQ(ATrain::GetStrip(heading), train.pStrip);
        EXPECT_EQ(0, train.bHidden);
        EXPECT_EQ(1, train.bMoving);
    }
    EXPECT_EQ(4u, seen.size()) << "both lines, both ways";

    trains.nCount = 0;  // no more trains
    Train(0).Send(DIR_E, -20, RowLineY(1));
    Session().Step(64);
    EXPECT_EQ(100, X(Train(0))) << "120 px in a second";
    EXPECT_EQ(RowLineY(1), Y(Train(0)));
}

// The interval runs while the start message is off: in the build-up before
// the first car's launch and in the round, not while the cars are launched
// nor in the countdown.
TEST_F(Rails, TheTrainIntervalSkipsTheLaunchAndTheCountdown)
{
    Read(RailAboveTheLoop("3"));
    Game().StartLevel(0);
    const int start = Session().Time();
    RunUntil([&] { return Game().bStartMessageShown != 0; });
    const int beforeLaunch = Session().Time() - start - 4;  // that frame's tick no longer counted
    RunUntil([&] { return Session().Phase() == RoundPhase::Running; });
    const int roundStart = Session().Time();
    EXPECT_EQ(0, Trains().nPlaced);
    RunUntil([&] { return Trains().nPlaced == 1; });
    EXPECT_NEAR(3 * 256 - beforeLaunch, Session().Time() - roundStart, 8);
}

TEST_F(Rails, ATrainRunsOverTheCarItTouches)
{
    Play(HazardBoard(kDownColumn1, {kRedFromAbove}).Set("rails", "1\n013"));
    ACar& car = *ACarMgr::pInstance->rgpCar[0];
    RunUntil([&] { return Y(car) >= RowLineY(1) - 40; });
    // A westbound train whose cars already cover column 1.
    ATrain& train = Train(0);
    train.Send(DIR_W, NodeX(1) - 30, RowLineY(1));
    RunUntil([&] { return car.bRunOver != 0; });
    EXPECT_EQ(0, train.bHidden);
    EXPECT_EQ(CFixed(-120), train.vVelocity.x) << "the train runs on";
    const ReplayResult result = replay->Run(CFixed(5));
    EXPECT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_TRAIN, result.reason);
    EXPECT_TRUE(IsOneOf(Line(), kTrainLines)) << Line();
    Session().RunFor(CFixed(2));
    EXPECT_EQ(0, car.bHidden) << "a car run over stays to be seen";
    EXPECT_EQ(ACar::kWreckDepth, Z(car));
}

// Two trains that meet both vanish and run on unseen; each pays once when
// it has left, and no more while it stays parked outside; the game's limit
// holds across rounds.
TEST_F(Rails, TrainsThatMeetVanishAndEachTripPaysOnceWithinTheLimit)
{
    Play(RailAboveTheLoop("0", 3));
    const int before = Score();
    Train(0).Send(DIR_E, -20, RowLineY(1));
    Train(1).Send(DIR_W, 650, RowLineY(1));
    RunUntil([&] { return Train(0).bHidden || Train(1).bHidden; });
    EXPECT_EQ(1, Train(0).bHidden);
    EXPECT_EQ(1, Train(1).bHidden);
    EXPECT_EQ(1, Train(0).bMoving);
    EXPECT_EQ(1, Train(1).bMoving);
    EXPECT_LT(X(Train(0)), X(Train(1)) + 200) << "they met on the board";
    EXPECT_EQ(before, Score());
    RunUntil([&] { return Train(0).bExitTold && Train(1).bExitTold; });
    EXPECT_GT(X(Train(0)), ATrain::kFieldRight);
    EXPECT_LT(X(Train(1)), ATrain::kFieldLeft);
    EXPECT_EQ(0, Train(0).bMoving);
    EXPECT_EQ(before + 2000, Score());
    Session().RunFor(CFixed(2));
    EXPECT_EQ(before + 2000, Score()) << "a train parked outside pays once";

    // The next round keeps the count: one award is left in the game.
    ASSERT_TRUE(replay->StartLevel(0));
    const int next = Score();
    Train(2).Send(DIR_E, -20, RowLineY(1));
    RunUntil([&] { return Train(2).bExitTold != 0; });
    Train(2).Send(DIR_E, -20, RowLineY(1));
    RunUntil([&] { return Train(2).bExitTold != 0; });
    EXPECT_EQ(next + 1000, Score()) << "the third award is the last";
}

}  // namespace
