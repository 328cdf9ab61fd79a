// Rivers, their crossings and drawbridges: when they are laid, where they
// stand, cars that sink, the all-terrain vehicle that crawls through, and
// bridges that carry cars while down and only by their picture while up.
#include <gtest/gtest.h>

#include "HazardFixture.h"
#include "calvost/board/ABridge.h"
#include "calvost/board/ABridgeMgr.h"
#include "calvost/board/AFlagMgr.h"
#include "calvost/board/ARiver.h"
#include "calvost/board/ARiverMgr.h"
#include "calvost/scenes/FailureReason.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"
#include "calvost/vehicles/AVehicle.h"
#include "common/COptions.h"
#include "common/CSpriteA.h"
#include "win32/MSound.h"

namespace {

using namespace vqtest;

const std::vector<std::string> kWaterLines = {"These cars don't make good submarines!", "I guess metal doesn't float!",
                                              "Doing a little fishing?", "No miracles here!"};

// The red car down column 1 across the river between rows 1 and 2.
LevelTextBuilder RiverAcrossColumn1(const std::string& car = kRedFromAbove)
{
    return HazardBoard(kDownColumn1, {car}).Set("rivers", "1\n013");
}

class Water : public HazardRound {
protected:
    ARiverMgr& Rivers() { return *Game().pRiverMgr; }
    ABridgeMgr& Bridges() { return *Game().pBridgeMgr; }
    ABridge* Bridge(int i) { return static_cast<ABridge*>(Bridges().rgpItem[i]); }
    ACar* Car(int i) { return ACarMgr::pInstance->rgpCar[i]; }
};

TEST_F(Water, RiversComeAfterTheRevealHalfASecondApartWithTheirCrossings)
{
    Read(HazardBoard(kDownColumn1, {kRedFromAbove}).Set("rivers", "2\n013\n021").Set("rivercross", "1\n0102"));
    Game().StartLevel(0);
    RunUntil([&] { return Game().BoardRevealed() != 0; });
    const int revealed = Session().Time();
    EXPECT_EQ(0, Game().AllRiversPlaced());
    ASSERT_NE(nullptr, ARiverMgr::GetSound());
    EXPECT_EQ(0, ARiverMgr::GetSound()->IsPlaying());
    RunUntil([&] { return Rivers().nPlaced == 1; });
    EXPECT_NEAR(128, Session().Time() - revealed, 4) << "0.5 s after the reveal";
    EXPECT_EQ(1, ARiverMgr::GetSound()->IsPlaying()) << "each river comes with the sound";
    EXPECT_EQ(nullptr, Rivers().rgpCrossing[0]);
    const int first = Session().Time();
    RunUntil([&] { return Rivers().nPlaced == 2; });
    EXPECT_EQ(128, Session().Time() - first);
    EXPECT_EQ(1, Game().AllRiversPlaced());
    EXPECT_EQ(0, Game().pFlagMgr->nPlaced) << "the flags wait for the rivers";

    // Row river 1 from left of the board, column river 2 from above it.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CActor& row = *Rivers().rgpLinePiece[0][i];
        const CActor& column = *Rivers().rgpLinePiece[1][i];
        EXPECT_EQ(kRowLineX + 240 * i, X(row));
        EXPECT_EQ(RowLineY(1), Y(row));
        EXPECT_EQ(ColumnLineX(2), X(column));
        EXPECT_EQ(kColumnLineY + 240 * i, Y(column));
        EXPECT_EQ(ARiver::kDepth, Z(row));
        EXPECT_EQ(KIND_RIVER, row.nKind);
        EXPECT_EQ(ARiver::GetStrip(1), static_cast<const CActorAnim&>(row).pStrip);
        EXPECT_EQ(ARiver::GetStrip(0), static_cast<const CActorAnim&>(column).pStrip);
        EXPECT_EQ(0, row.bHidden);
    }
    const CActor* crossing = Rivers().rgpCrossing[0];
    ASSERT_NE(nullptr, crossing) << "in the frame of the last river";
    EXPECT_EQ(ColumnLineX(2), X(*crossing));
    EXPECT_EQ(RowLineY(1), Y(*crossing));
    EXPECT_EQ(469, Z(*crossing));
    EXPECT_EQ(KIND_RIVER_CROSSING, crossing->nKind);

    // The next round's set-up removes them all.
    CActor* piece = Rivers().rgpLinePiece[1][2];
    Game().StartLevel(0);
    EXPECT_EQ(1, piece->bDead);
    EXPECT_EQ(nullptr, Rivers().rgpLinePiece[1][2]);
    EXPECT_EQ(nullptr, Rivers().rgpCrossing[0]);
}

TEST_F(Water, ACarSinksTenPixelsIntoTheRiverAndTheLastOfItsColourFails)
{
    Play(RiverAcrossColumn1());
    ACar& car = *Car(0);
    RunUntil([&] { return car.bInWater != 0; });
    // Its pixels touched the water earlier; only its centre inside counts.
    const CFixed top = CFixed(RowLineY(1) - 12);
    EXPECT_GE(car.vPosition.y, top);
    EXPECT_LT(car.vPosition.y, top + CFixed::FromRaw(160)) << "0.625 px a frame at 40 px/s";
    EXPECT_EQ(car.vPosition.y, car.nWaterY);
    RunUntil([&] { return car.bSunk != 0; });
    EXPECT_GT(car.vPosition.y - car.nWaterY, CFixed(10));
    EXPECT_LE(car.vPosition.y - car.nWaterY, CFixed(11));
    EXPECT_EQ(0, car.bInWater);
    EXPECT_EQ(ACar::kSinkDepth, Z(car));
    const ReplayResult result = replay->Run(CFixed(5));
    EXPECT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_WATER, result.reason);
    EXPECT_TRUE(IsOneOf(Line(), kWaterLines)) << Line();
    Session().RunFor(CFixed(2));
    EXPECT_EQ(1, car.bHidden) << "a sunk car is gone when its strip ends";
}

TEST_F(Water, TheAllTerrainVehicleCrawlsThroughTheRiver)
{
    // A red car on row 3 keeps the round going; with Distractions 0 the
    // vehicle would be launched hidden.
    Session().Options().nDistractions = 1;
    Play(HazardBoard("0C0000\n0C0000\n0C0000\nBBBBB0", {"-101250", "03-1030"}).Set("rivers", "1\n013"));
    ACar& atv = *Car(0);
    RunUntil([&] { return atv.bInWater != 0; });
    Session().Step(4);
    EXPECT_EQ(CFixed(40) * CFixed::FromRaw(102), atv.vVelocity.y) << "0.4 of its speed in the water";
    RunUntil([&] { return Y(atv) > RowLineY(1) + 24; });
    EXPECT_EQ(0, atv.bSunk);
    EXPECT_FALSE(Session().Panel().IsLost());
    Session().Step(2);
    EXPECT_EQ(CFixed(40), atv.vVelocity.y) << "full speed out of the water";
}

TEST_F(Water, ALoweredBridgeCarriesTheCarAndStandsMidLink)
{
    // A north-south bridge over the river and an east-west one; interval 0.
    Play(RiverAcrossColumn1().Set("bridges", "0\n2\n01015\n01023"));
    ASSERT_EQ(1, Game().AllBridgesPlaced());
    EXPECT_EQ(NodeX(1), X(*Bridge(0)));
    EXPECT_EQ(RowLineY(1), Y(*Bridge(0)));
    EXPECT_EQ(ABridge::GetStrip(0), Bridge(0)->pStrip);
    EXPECT_EQ(ColumnLineX(2), X(*Bridge(1)));
    EXPECT_EQ(NodeY(1), Y(*Bridge(1)));
    EXPECT_EQ(ABridge::GetStrip(1), Bridge(1)->pStrip);
    EXPECT_EQ(ABridge::kDepth, Z(*Bridge(0)));

    ACar& car = *Car(0);
    int everInWater = 0;
    ASSERT_TRUE(Session().RunUntil(
        [&] {
            everInWater |= car.bInWater;
            return Y(car) > RowLineY(1) + 30;
        },
        CFixed(10)));
    EXPECT_EQ(0, everInWater);
    EXPECT_EQ(0, car.bSunk);
}

// One bridge over the river, its interval 2 s: it rises 2 s after the last
// car is launched (during the countdown's time), stays up, comes down 2 s
// after the rise began, and rises again 2 s later. With interval 0 it
// stays down.
TEST_F(Water, TheBridgeTimetableStartsWithTheLastCarLaunched)
{
    struct Change {
        int time, frame;
    };
    // The frames the bridge shows in the 7 s after the last car's launch;
    // the red car circles away from the river.
    auto timetable = [&](const char* interval) {
        Read(HazardBoard(kLowLoop, {kRedIntoLowLoop})
                 .Set("rivers", "1\n013")
                 .Set("bridges", std::string(interval) + "\n1\n01015"));
        Game().StartLevel(0);
        RunUntil([&] { return Game().AllCarsLaunched() && ACarMgr::pInstance->nPlaced == 1; });
        const int launched = Session().Time();
        ABridge& bridge = *Bridge(0);
        std::vector<Change> changes;
        int frame = bridge.nCurrentFrame;
        while (Session().Time() - launched < 7 * 256) {
            Session().Step();
            if (bridge.nCurrentFrame != frame) {
                frame = bridge.nCurrentFrame;
                changes.push_back({Session().Time() - launched, frame});
            }
            // Between two movements: frames 0 to 2 count as down.
            const int t = Session().Time() - launched;
            if (t == 400 || t == 1400) {
                EXPECT_EQ(0, bridge.bRaised) << t;
            }
            if (t == 900) {
                EXPECT_EQ(changes.empty() ? 0 : 1, bridge.bRaised) << t;
            }
        }
        return changes;
    };
    // Frames 1 to 5 up, 4 to 0 down, then up again; the first step of a
    // strip started afresh shows its current frame once more.
    const int frameTime = 256 / 6 + 1;
    const std::vector<Change> changes = timetable("2");
    ASSERT_GE(changes.size(), 11u);
    EXPECT_EQ(1, changes[0].frame);
    EXPECT_GE(changes[0].time, 512) << "the first rise";
    EXPECT_LE(changes[0].time, 512 + 2 * frameTime + 4);
    EXPECT_EQ(5, changes[4].frame);
    EXPECT_EQ(4, changes[5].frame);
    EXPECT_GE(changes[5].time, 1024) << "the descent";
    EXPECT_LE(changes[5].time, 1024 + frameTime + 4);
    EXPECT_EQ(0, changes[9].frame);
    EXPECT_EQ(1, changes[10].frame);
    EXPECT_GE(changes[10].time, 1536) << "the next rise";
    EXPECT_LE(changes[10].time, 1536 + frameTime + 4);

    EXPECT_TRUE(timetable("0").empty()) << "interval 0: down for the whole round";
}

// Five bridges come 0.25 s apart, the first one interval after the last
// river; that interval is still the previous round's when a round starts.
TEST_F(Water, BridgesComeAfterTheRiversOnTheirInterval)
{
    Read(RiverAcrossColumn1().Set("bridges", "0\n5\n01015\n00003\n00013\n00023\n00033"));
    auto placements = [&] {
        Game().StartLevel(0);
        RunUntil([&] { return Game().AllRiversPlaced() != 0; });
        std::vector<int> times{Session().Time()};
        for (int n = 1; n <= 5; ++n) {
            RunUntil([&] { return Bridges().nPlaced == n; });
            times.push_back(Session().Time());
        }
        return times;
    };
    const std::vector<int> first = placements();
    EXPECT_NEAR(128, first[1] - first[0], 4) << "the first level played: 0.5 s";
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(64, first[size_t(n)] - first[size_t(n) - 1]);
    const std::vector<int> again = placements();
    EXPECT_NEAR(64, again[1] - again[0], 4) << "the previous round's interval";
}

// The raised frame covers a vehicle only where it is opaque under the
// vehicle's centre; a centre beyond the picture is not covered.
TEST_F(Water, ARaisedBridgeCoversOnlyByItsPicture)
{
    Play(RiverAcrossColumn1().Set("bridges", "0\n1\n01015"));
    ABridge& bridge = *Bridge(0);
    const int bx = X(bridge), by = Y(bridge);  // the picture spans 22 x 36 about it
    ACar* car = new ACar(&Game(), CFixVector(CFixed(bx), CFixed(by), CFixed(300)), 40, DIR_S, 0);
    struct Case {
        const char* name;
        int frame, dx, dy, covered;
    };
    const Case cases[] = {
        {"down, over the gap", 2, 0, 0, 1},
        {"down, centre beyond the picture", 2, 0, 27, 1},
        {"raised, over the gap", 5, 0, 0, 0},
        {"raised, on a leaf", 5, 0, -15, 1},
        {"raised, centre beyond the picture", 5, 0, 27, 0},
        {"rectangles only sharing an edge", 2, 21, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge.ShowFrame(c.frame);
        bridge.bRaised = c.frame > 2;
        car->MoveTo(CFixed(bx + c.dx), CFixed(by + c.dy), CFixed(300));
        EXPECT_EQ(c.covered, Game().IsProtectedByBridge(car));
    }
    car->Kill();
}

}  // namespace
