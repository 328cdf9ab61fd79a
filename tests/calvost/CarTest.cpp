// Cars and their manager played headless on small boards of their own:
// the launch, the start, speeds from the slider and the mouse, turning by
// the board's answer, the losses with their messages, fuel, the
// all-terrain vehicle, pushes refused where a car stands, oil drops and the
// round reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RoadFixture.h"
#include "calvost/level/ALevelText.h"
#include "calvost/scenes/FailureReason.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"
#include "common/CActorSlider.h"
#include "common/COptions.h"
#include "common/CStatus.h"
#include "support/engine/EngineHarness.h"
#include "support/session/Replay.h"
#include "win32/BSound.h"

namespace {

using vqtest::IsOneOf;
using vqtest::kStraightRoad;
using vqtest::kTurnSouth;
using vqtest::LevelTextBuilder;
using vqtest::NodeX;
using vqtest::NodeY;
using vqtest::Outcome;
using vqtest::Replay;
using vqtest::ReplayResult;
using vqtest::RoadBoard;
using vqtest::SessionSetup;

CFixed Px(int pixels) { return CFixed(pixels); }

constexpr int kKnobLow = 678;
constexpr int kKnobMark = 753;
constexpr int kKnobHigh = 771;

// Along row 1 to column 3, then north to row 0.
const char* const kTurnNorth = "000C00\nBBB000\n000000\n000000";
// Red enters row 1 heading east.
const char* const kRedFromWest = "01-1030";
// Red enters heading east 22 px short of node (1, 3).
const char* const kRedBeforeTurn = "0102030";

class CarRound : public vqtest::RoadRound {
protected:
    // The same on a fresh session at another frame time.
    void PlayAtStep(const LevelTextBuilder& level, CFixed step)
    {
        replay.reset();  // one session at a time: they share the engine's globals
        replay = std::make_unique<Replay>(SessionSetup{}, step);
        Play(level);
    }
    void SetDistractions(int value) { replay->Session().Options().nDistractions = value; }

    ACarMgr& Mgr() const { return *ACarMgr::pInstance; }
    CActorSlider& Slider() const { return *replay->Session().Panel().pSpeedSlider; }
    void SetKnob(int position)
    {
        Slider().SetUnlocked(1);
        Slider().SetPosition(position);
    }
};

TEST_F(CarRound, CarsStandUntilTheCountdownEndsThenDriveOnTheRoad)
{
    Play(RoadBoard(kStraightRoad, {kRedFromWest}));
    ACar* car = Car(0);
    ASSERT_NE(nullptr, car);
    // At its entry, heading east, 28 px short of node (1, 0).
    EXPECT_EQ(Px(NodeX(0) - 28), car->vPosition.x);
    EXPECT_EQ(Px(NodeY(1)), car->vPosition.y);
    EXPECT_EQ(0, car->bMoving) << "still standing in the frame the round starts";
    Run(1.0);
    EXPECT_EQ(1, car->bMoving);
    EXPECT_EQ(uint32_t(DIR_E), car->nDirection);
    EXPECT_NEAR(NodeX(0) - 28 + 40, car->vPosition.x.ToInt(), 1) << "40 px/s at the default slider";
    EXPECT_EQ(Px(NodeX(1) - 6), car->ptCheckpoint.x) << "past its entry target, 6 px short of the next node";
    EXPECT_EQ(Px(NodeY(1)), car->vPosition.y);
}

TEST_F(CarRound, DriveSpeedFollowsTheSliderAndStaysForward)
{
    const struct {
        int knob, reserve, drive;
    } cases[] = {
        {kKnobHigh, 50, 80},
        {kKnobLow, 50, 35},
        {709, 40, 40},
        // trunc(0 + 10 - 15) is -5: at least 1 px/s, and forward.
        {kKnobLow, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("knob " + std::to_string(c.knob) + ", reserve " + std::to_string(c.reserve));
        Play(RoadBoard(kStraightRoad, {kRedFromWest}, "0", c.reserve));
        SetKnob(c.knob);
        Run(0.25);
        ACar* car = Car(0);
        EXPECT_EQ(c.drive, car->nDriveSpeed);
        EXPECT_EQ(Px(c.drive), car->vVelocity.x);
        EXPECT_EQ(Px(0), car->vVelocity.y);
    }
}

TEST_F(CarRound, ATurnCutsTheCornerAtSixtyPercentOfTheSpeed)
{
    const struct {
        int knob, reserve, turn;
    } cases[] = {{kKnobMark, 40, 36}, {kKnobLow, 50, 21}, {kKnobLow, 10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("reserve " + std::to_string(c.reserve));
        Play(RoadBoard(kTurnNorth, {kRedBeforeTurn}, "0", c.reserve));
        ACar* car = Car(0);
        // The slider is set just before the turn, so a slow car gets there.
        RunUntil([&] { return car->vPosition.x >= Px(NodeX(3) - 8); }, 5);
        SetKnob(c.knob);
        RunUntil([&] { return car->bTurning != 0; }, 5);
        // East to north: up and right at the turn speed until level with x.
        EXPECT_EQ(uint32_t(DIR_N), car->nDirection);
        EXPECT_EQ(Px(NodeX(3)), car->ptCheckpoint.x);
        EXPECT_EQ(Px(NodeY(0) + 6), car->ptCheckpoint.y);
        EXPECT_EQ(Px(c.turn), car->vVelocity.x);
        EXPECT_EQ(Px(-c.turn), car->vVelocity.y);
        EXPECT_EQ(1, car->bBackwards) << "east to north turns anticlockwise";
        RunUntil([&] { return car->bTurning == 0; }, 60);
        EXPECT_GE(car->vPosition.x, Px(NodeX(3)));
        EXPECT_EQ(Px(0), car->vVelocity.x);
        EXPECT_EQ(Px(-car->nDriveSpeed), car->vVelocity.y);
    }
}

TEST_F(CarRound, ACarWithoutRoadCrashesAndItsWreckGoes)
{
    Play(RoadBoard(kStraightRoad, {kRedFromWest}));
    const ReplayResult result = Run(20);
    ASSERT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_NO_ROAD, result.reason);
    // Five links and the entry run at 40 px/s.
    EXPECT_NEAR((5 * 58 + 22) / 40.0, result.time.GetRaw() / 256.0, 0.1);
    EXPECT_TRUE(IsOneOf(Line(), {"A car needs a road to drive on!", "The road rug was pulled out!",
                                 "No four-wheel driving here!", "Car + No road = Crash!"}))
        << Line();
    ACar* car = Car(0);
    EXPECT_EQ(1, car->bCrashed);
    EXPECT_EQ(0, car->bOutOfPlay) << "the wreck slides on while its strip plays";
    RunUntil([&] { return car->bOutOfPlay != 0; }, 2);
    EXPECT_EQ(1, car->bHidden);
    EXPECT_EQ(Px(ACar::kWreckDepth), car->vPosition.z);
}

TEST_F(CarRound, ATurnBeyondTheSliderMarkSlidesOff)
{
    Play(RoadBoard(kTurnSouth, {kRedBeforeTurn}));
    SetKnob(kKnobHigh);
    const ReplayResult result = Run(20);
    ASSERT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_TOO_FAST, result.reason);
    EXPECT_EQ("Going a bit too fast, perhaps?", Line());
    EXPECT_EQ(1, Car(0)->bSlid);
    EXPECT_EQ(uint32_t(DIR_E), Car(0)->nDirection) << "it keeps straight on";
}

TEST_F(CarRound, AnOilyCarTurnsAtSixtyPxPerSecondAndSlidesAbove)
{
    for (const int reserve : {60, 61}) {
        SCOPED_TRACE(reserve);
        Play(RoadBoard(kTurnSouth, {kRedBeforeTurn}, "0", reserve));
        ACar* car = Car(0);
        RunUntil([&] {
            car->bOily = 1;
            return car->bTurning || car->bCrashed;
        });
        EXPECT_EQ(reserve, car->nDriveSpeed);
        EXPECT_EQ(reserve > 60, car->bSlid);
        if (reserve > 60) {
            EXPECT_EQ(FAIL_OIL, Run(1).reason);
            EXPECT_EQ("Bad, bad, slippery oil!", Line());
        }
    }
}

TEST_F(CarRound, CarsThatMeetBothCrash)
{
    Play(RoadBoard(kStraightRoad, {kRedFromWest, "0105170"}, "01"));
    const ReplayResult result = Run(20);
    ASSERT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_CRASH, result.reason);
    EXPECT_TRUE(IsOneOf(Line(), {"Only a pile of metal left!", "That's got to hurt!", "Call an ambulance!",
                                 "Is your insurance paid up?", "Back to driving school!", "Bring out the reserve car!"}))
        << Line();
    EXPECT_EQ(1, Car(0)->bCrashed);
    EXPECT_EQ(1, Car(1)->bCrashed);
    EXPECT_LT(result.time, CFixed(5));
}

TEST_F(CarRound, OnlyTheLastCarOfATypeFailsTheRound)
{
    // Two blue cars run out of road, the one on the short road first.
    Play(RoadBoard("000000\nBB0000\n000000\nBBBB00", {"01-1130", "03-1130"}, "1"));
    RunUntil([&] { return Car(0)->bCrashed != 0; });
    EXPECT_EQ(0, Car(1)->bCrashed);
    EXPECT_EQ(1, Mgr().CarsLeft(VEHICLE_BLUE));
    EXPECT_EQ(Outcome::Undecided, Run(0.1).outcome);
    const ReplayResult result = Run(20);
    EXPECT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_NO_ROAD, result.reason);
    EXPECT_EQ(1, Car(1)->bCrashed);
}

TEST_F(CarRound, LosingTheAllTerrainVehicleInACrashPaysAndNeverFails)
{
    SetDistractions(1);
    // The vehicle meets one of two red cars head on.
    Play(RoadBoard("000000\nBBBBB0\n000000\nBBBB00", {kRedFromWest, "0105270", "03-1030"}));
    RunUntil([&] { return Car(1)->bCrashed != 0; });
    EXPECT_EQ(1, Car(0)->bCrashed);
    EXPECT_EQ(1000, replay->Session().Panel().nRoundPoints);
    EXPECT_FALSE(replay->Session().Panel().IsLost()) << "one red car is left";
}

TEST_F(CarRound, EveryLossStopsTheEngineSound)
{
    Play(RoadBoard("000000\nBB0000\n000000\nBBBB00", {"01-1130", "03-1130"}, "1"));
    BSound* engine = ACarMgr::GetSound(ACarMgr::SOUND_ENGINE);
    if (!engine)
        GTEST_SKIP() << "no engine sound in the container";
    EXPECT_NE(0, engine->IsPlaying()) << "started with the last car";
    RunUntil([&] { return Car(0)->bCrashed != 0; });
    EXPECT_EQ(0, engine->IsPlaying()) << "stopped although the round goes on";
}

// The dry car's deceleration is a rate per second, whatever the frame time.
TEST_F(CarRound, ADryCarSlowsBy64PxPerSecondStopsReportsAndDrivesOnWithFuel)
{
    for (const int step : {4, 8}) {
        SCOPED_TRACE("step " + std::to_string(step) + "/256 s");
        PlayAtStep(RoadBoard(kStraightRoad, {kRedFromWest}), CFixed::FromRaw(step));
        ACar* car = Car(0);
        Run(0.5);
        int dry = 1;
        replay->Session().hasFuel = [&dry](int) { return !dry; };
        replay->Session().RunFor(CFixed(0.25));
        EXPECT_EQ(40 - 16, car->nSpeed);
        const ReplayResult result = Run(5);
        EXPECT_EQ(Outcome::Lost, result.outcome);
        EXPECT_EQ(FAIL_NO_GAS, result.reason);
        EXPECT_EQ("You ran out of gas!", Line());
        EXPECT_EQ(0, car->nSpeed);
        EXPECT_EQ(1, car->bOutOfGas);
        const CFixed frozen = car->vPosition.x;
        replay->Session().RunFor(CFixed(1));
        EXPECT_EQ(frozen, car->vPosition.x) << "a dry car stands";
        dry = 0;
        replay->Session().RunFor(CFixed(0.5));
        EXPECT_EQ(40, car->nSpeed) << "the gauge has fuel again";
        EXPECT_GT(car->vPosition.x, frozen + Px(15));
    }
}

TEST_F(CarRound, EveryTargetUsesOneFuelUnit)
{
    Play(RoadBoard(kStraightRoad, {kRedFromWest}));
    Run(20);
    // The entry target and the five nodes of the road.
    EXPECT_EQ(6, replay->Session().rgnFuelUsed[VEHICLE_RED]);
}

TEST_F(CarRound, EveryCarLeavesAtTheRoundReset)
{
    Play(RoadBoard(kStraightRoad, {kRedFromWest, "0305170"}, "01"));
    // Even a car standing still right of the board (x 700) goes, so none
    // is left over into the next level.
    ACar* parked = Car(1);
    parked->SetX(Px(700));
    parked->Stop();
    parked->SetVelocity(CFixed(), CFixed(), CFixed());
    replay->Game().StartLevel(0);
    replay->Session().Step();
    int cars = 0;
    for (CActor* actor = replay->Game().pFirstActor; actor; actor = actor->pNext)
        cars += actor->nKind == KIND_CAR;
    EXPECT_EQ(0, cars);
    EXPECT_EQ(nullptr, Car(0));
}

TEST_F(CarRound, AMissileExplodesOnACarAndDoesNothingToIt)
{
    Play(RoadBoard(kStraightRoad, {kRedFromWest}));
    Run(0.5);
    ACar* car = Car(0);
    vqtest::TestActor missile(&replay->Game(), "missile", vqtest::At(0, 0));
    missile.nKind = KIND_MISSILE;
    EXPECT_EQ(1, car->CanCollide(&missile)) << "so that the missile's response runs";
    const CFixVector velocity = car->vVelocity;
    car->OnHit(&missile);
    EXPECT_EQ(0, car->IsWreck());
    EXPECT_EQ(1, car->bMoving);
    EXPECT_EQ(velocity.x, car->vVelocity.x);
    EXPECT_EQ(Outcome::Undecided, Run(0.5).outcome);
}

TEST_F(CarRound, TheAllTerrainVehicleIgnoresTheSliderAndGapsAndWrapsRound)
{
    SetDistractions(1);
    Play(RoadBoard(kStraightRoad, {"01-1230"}, "0"));
    SetKnob(kKnobLow);
    ACar* atv = Car(0);
    Run(1);
    EXPECT_EQ(Px(40), atv->vVelocity.x) << "always at the car reserve";
    // Past the end of the road it drives on, off the board and round.
    RunUntil([&] { return atv->vPosition.x < Px(0); }, 15);
    EXPECT_EQ(0, atv->IsWreck());
    EXPECT_EQ(uint32_t(DIR_E), atv->nDirection);
    EXPECT_FALSE(replay->Session().Panel().IsLost());
}

TEST_F(CarRound, DistractionsHideTheAllTerrainVehicleWhenItIsLaunched)
{
    for (const int distractions : {0, 1, 2}) {
        SCOPED_TRACE(distractions);
        SetDistractions(distractions);
        Play(RoadBoard(kStraightRoad, {kRedFromWest, "0305270"}));
        EXPECT_EQ(distractions == 0, Car(1)->bHidden);
        EXPECT_EQ(0, Car(0)->bHidden);
        // The options overlay closing applies the option again.
        replay->Session().Options().nDistractions = distractions ? 0 : 1;
        replay->Game().ApplyDistractions();
        EXPECT_EQ(distractions != 0, Car(1)->bHidden);
        EXPECT_EQ(0, Car(0)->bHidden);
    }
}

TEST_F(CarRound, TheMouseOverTheBoardMovesTheSpeedUpToTheMark)
{
    Play(RoadBoard(kStraightRoad, {kRedFromWest}));
    // 2 knob px per frame: 709 to the mark in 22 frames, held there.
    replay->HoldMouse(CFixed(), true, 40);
    Run(1);
    EXPECT_EQ(kKnobMark, Slider().nPos);
    EXPECT_EQ(61, Car(0)->nDriveSpeed);  // trunc(75 / 93 x 45 + 40 - 15)
    replay->HoldMouse(replay->RoundTime(), false, 60);
    Run(2);
    EXPECT_EQ(kKnobLow, Slider().nPos);
    EXPECT_EQ(25, Car(0)->nDriveSpeed);
}

TEST_F(CarRound, UnlockingTheMarkLetsTheMouseDriveTooFast)
{
    Play(RoadBoard(kTurnSouth, {"0101030"}));
    replay->At(CFixed(), [](vqtest::GameSession& s) { s.Press(16); });
    replay->HoldMouse(CFixed::FromRaw(8), true, 40);
    const ReplayResult result = Run(20);
    EXPECT_EQ(kKnobHigh, Slider().nPos);
    EXPECT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_TOO_FAST, result.reason);
}

// --- the manager -----------------------------------------------------------

TEST_F(CarRound, CarsAreLaunchedOnePerIntervalAtTheirEntries)
{
    const struct {
        int count;
        int interval;  // 1/256 s
    } cases[] = {{4, 128}, {5, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Entries at node (1, 3) by heading: west, east, south, north.
        const std::vector<std::string> all = {"0103070", "0103130", "0103350", "0103610", "0303070"};
        ALevelText text(RoadBoard(kStraightRoad, std::vector<std::string>(all.begin(), all.begin() + c.count), "0136").Build());
        ASSERT_EQ(0, replay->Game().Levels().ReadLevel(text, 0));
        replay->Game().StartLevel(0);
        std::vector<int> times;
        std::vector<CFixVector> at;
        while (times.size() < size_t(c.count)) {
            ASSERT_LT(replay->Session().Time(), 256 * 10);
            replay->Session().Step();
            if (ACar* car = Car(int(times.size()))) {
                times.push_back(replay->Session().Time());
                at.push_back(car->vPosition);
            }
        }
        for (int i = 1; i < c.count; ++i)
            EXPECT_EQ(c.interval, times[size_t(i)] - times[size_t(i) - 1]);
        // 6 + margin + 12 = 28 px in from the cell's edge, depth 300.
        EXPECT_EQ(Px(NodeX(3) + 28), at[0].x);
        EXPECT_EQ(Px(NodeY(1)), at[0].y);
        EXPECT_EQ(Px(NodeX(3) + 30), at[1].x);
        EXPECT_EQ(Px(NodeY(1) + 30), at[2].y);
        EXPECT_EQ(Px(NodeX(3)), at[3].x);
        EXPECT_EQ(Px(NodeY(1) + 28), at[3].y);
        EXPECT_EQ(Px(ACar::kWaitDepth), at[0].z);
    }
}

TEST_F(CarRound, ACarOfATypeWithoutArtIsNeverLaunched)
{
    ALevelText text(RoadBoard(kStraightRoad, {kRedFromWest, "0305170"}, "01").Build());
    ASSERT_EQ(0, replay->Game().Levels().ReadLevel(text, 0));
    // Past the validator: a type 9 would index past every table by type.
    replay->Game().Levels().GetRecord(0).rgCarEntry[1].rgch[4] = '9';
    ASSERT_TRUE(replay->StartLevel(0));
    EXPECT_TRUE(Mgr().AllLaunched());
    EXPECT_NE(nullptr, Car(0));
    EXPECT_EQ(nullptr, Car(1));
    EXPECT_FALSE(Mgr().HasType(9));
    EXPECT_EQ(0, Mgr().CarsLeft(9));
    EXPECT_FALSE(replay->Game().IsVehicleTypePresent(VEHICLE_BLUE));
    EXPECT_TRUE(replay->Game().IsVehicleTypePresent(VEHICLE_RED));
}

TEST_F(CarRound, PushesAreRefusedWhereACarStands)
{
    SetDistractions(1);
    Play(RoadBoard(kStraightRoad, {kRedFromWest, "0305270"}, "0"));
    ACarMgr& mgr = Mgr();
    // Off the board at every edge.
    EXPECT_EQ(0, mgr.IsCellFree(0, 2, DIR_N));
    EXPECT_EQ(0, mgr.IsCellFree(1, 5, DIR_E));
    EXPECT_EQ(0, mgr.IsCellFree(3, 2, DIR_S));
    EXPECT_EQ(0, mgr.IsCellFree(1, 0, DIR_W));
    Run(1.3);  // the red car is in cell (1, 0) - (2, 1)
    ASSERT_GT(Car(0)->vPosition.x, Px(NodeX(0)));
    ASSERT_LT(Car(0)->vPosition.x, Px(NodeX(1) - 10));
    EXPECT_EQ(0, mgr.IsCellFree(2, 0, DIR_N)) << "a push north of row 2 crosses the car's cell";
    EXPECT_EQ(0, mgr.IsCellFree(1, 0, DIR_S));
    EXPECT_EQ(0, mgr.IsCellFree(1, 1, DIR_W));
    EXPECT_EQ(1, mgr.IsCellFree(1, 1, DIR_E));
    // The all-terrain vehicle in the cell between rows 2 and 3 blocks nothing.
    EXPECT_EQ(1, mgr.IsCellFree(2, 4, DIR_S));
    // A finished wreck is out of play and blocks nothing.
    Car(0)->bOutOfPlay = 1;
    EXPECT_EQ(1, mgr.IsCellFree(2, 0, DIR_N));
}

TEST_F(CarRound, OilDropsUnderARandomCarOnlyWithDistractions)
{
    for (const int distractions : {0, 1}) {
        SCOPED_TRACE(distractions);
        SetDistractions(distractions);
        Play(RoadBoard("000000\nBBBBB0\n000000\nBBBBB0", {kRedFromWest, "03-1130"}, "01").Set("oil", "1\n0\n0\n0\n0"));
        Run(3.5);
        // One a second once every car is launched (no manager ticks in the
        // countdown).
        EXPECT_EQ(distractions ? 3u : 0u, replay->Session().LogOf("oil under ").size());
    }
}

// Without a car there is nothing to drop oil under, and no random pick is
// drawn for it, so the random stream is the same as without drops.
TEST_F(CarRound, OilDropsAreSkippedWhenNoCarWasLaunched)
{
    int next[2] = {};
    SetDistractions(1);
    for (const int interval : {0, 1}) {
        CStatus::SeedRandom(1);
        Play(RoadBoard(kStraightRoad, {}).Set("oil", std::to_string(interval) + "\n0\n0\n0\n0"));
        Run(3);
        EXPECT_TRUE(replay->Session().LogOf("oil under ").empty());
        next[interval] = CStatus::Random(32768);
    }
    EXPECT_EQ(next[0], next[1]);
}

}  // namespace
