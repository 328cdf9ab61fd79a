// Gas stations and fuel gauges played headless: the stations and the
// gauges with their panel, refuelling with the refills counted down or
// unlimited, a second car passing through a busy station, running out of
// gas, and the starter level whose cars run dry without their pushes.
#include <gtest/gtest.h>

#include <string>

#include "RoadFixture.h"
#include "calvost/board/AGas.h"
#include "calvost/board/AGasGauge.h"
#include "calvost/board/AGasMgr.h"
#include "calvost/scenes/FailureReason.h"
#include "common/CActorButton.h"
#include "common/CActorSprite.h"

namespace {

using vqtest::NodeX;
using vqtest::NodeY;
using vqtest::Outcome;
using vqtest::RoadBoard;
using vqtest::RoadRound;

class GasRound : public RoadRound {
protected:
    AGasMgr& Mgr() { return *Game().pGasMgr; }
    AGas* Station(int i) { return Mgr().rgpStation[i]; }
    std::string Label(int i)
    {
        const CActorButton* label = Station(i)->pLabel;
        return label && label->GetText() ? label->GetText() : "";
    }
};

// Red and yellow cars; two stations: east of node (0, 1) and south of (2, 4).
TEST_F(GasRound, StationsAndTheGaugesOfEachColourComeAfterTheReveal)
{
    Load(RoadBoard(vqtest::kStraightRoad, {"01-1030", "03-1330"}, "03")
             .Set("fuel", "4\n0")
             .Set("stations", "2\n00013\n02045"));
    int revealed = -1, first = -1;
    RunUntil([&] {
        if (revealed < 0 && Game().BoardRevealed())
            revealed = Session().Time();
        if (first < 0 && Mgr().nPlaced == 1) {
            first = Session().Time();
            EXPECT_NE(nullptr, Mgr().GaugeOf(VEHICLE_RED)) << "the gauges come with the first station";
        }
        return Mgr().AllPlaced() != 0;
    });
    EXPECT_NEAR(0.5, (Session().Time() - first) / 256.0, 0.04);
    EXPECT_GT(first, revealed);
    EXPECT_EQ(CFixed(NodeX(1) + 29), Station(0)->GetX());
    EXPECT_EQ(CFixed(NodeY(0)), Station(0)->GetY());
    EXPECT_EQ(uint32_t(DIR_E), Station(0)->nDirection);
    EXPECT_EQ(CFixed(NodeX(4)), Station(1)->GetX());
    EXPECT_EQ(CFixed(NodeY(2) + 29), Station(1)->GetY());
    EXPECT_EQ(uint32_t(DIR_N), Station(1)->nDirection);
    EXPECT_EQ(CFixed(AGas::kDepth), Station(1)->vPosition.z);

    // One gauge per colour present, in the order 0, 1, 6, 3, without gaps.
    const AGasGauge* red = Mgr().GaugeOf(VEHICLE_RED);
    const AGasGauge* yellow = Mgr().GaugeOf(VEHICLE_YELLOW);
    ASSERT_TRUE(red && yellow);
    EXPECT_EQ(nullptr, Mgr().GaugeOf(VEHICLE_BLUE));
    EXPECT_EQ(CFixed(662), red->GetX());
    EXPECT_EQ(CFixed(323), red->GetY());
    EXPECT_EQ(CFixed(336), yellow->GetY());
    // The shared image over the empty part, the colour's over the filled part.
    EXPECT_EQ(AGasMgr::GetPicture(AGasMgr::PICTURE_GAUGE), yellow->pEmpty);
    EXPECT_EQ(AGasMgr::GaugePicture(VEHICLE_YELLOW), yellow->pFull);
    ASSERT_NE(nullptr, Mgr().pGaugePanel);
    EXPECT_EQ(CFixed(660), Mgr().pGaugePanel->GetX());
    EXPECT_EQ(CFixed(298), Mgr().pGaugePanel->GetY());
}

TEST_F(GasRound, AnEmptyGaugeHasNoFuelUntilItIsRefilled)
{
    Load(RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set("fuel", "4\n0").Set("stations", "1\n00013"));
    RunUntil([&] { return Mgr().AllPlaced() != 0; });
    AGasGauge* red = Mgr().GaugeOf(VEHICLE_RED);
    ASSERT_NE(nullptr, red);
    for (int unit = 0; unit < 3; ++unit)
        Game().ConsumeFuel(VEHICLE_RED);
    EXPECT_FLOAT_EQ(0.25f, red->GetFraction());
    EXPECT_TRUE(Game().HasFuel(VEHICLE_RED));
    Game().ConsumeFuel(VEHICLE_RED);
    EXPECT_FALSE(Game().HasFuel(VEHICLE_RED));
    EXPECT_TRUE(Game().HasFuel(VEHICLE_BLUE)) << "a colour without a gauge never runs dry";
    Game().ConsumeFuel(VEHICLE_BLUE);
    Mgr().Refill(VEHICLE_RED);
    EXPECT_EQ(4, red->nUnits);
    EXPECT_TRUE(Game().HasFuel(VEHICLE_RED));
}

TEST_F(GasRound, WithoutStationsThereAreNoGaugesAndFuelNeverEnds)
{
    Play(RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set("fuel", "1\n0"));
    for (int unit = 0; unit < 5; ++unit)
        Game().ConsumeFuel(VEHICLE_RED);
    EXPECT_TRUE(Game().HasFuel(VEHICLE_RED));
    EXPECT_EQ(nullptr, Mgr().GaugeOf(VEHICLE_RED));
    EXPECT_EQ(nullptr, Mgr().pGaugePanel);
}

// Red laps the small loop; a station on its top side. A station with
// refills stops the car once per refill, then lets it pass; one without
// refuels it every lap. Three laps at 60 px/s, and the stops.
TEST_F(GasRound, StationsCountTheirRefillsDownOrRefuelWithoutLimit)
{
    const struct {
        const char* refills;
        int stops;
        const char* labels;  // the label after each stop
    } cases[] = {{"2", 2, "10"}, {"0", 3, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("refills ") + c.refills);
        Play(RoadBoard(vqtest::kSmallLoop, {"0100030"}, "0", 60)
                 .Set("fuel", std::string("20\n") + c.refills)
                 .Set("stations", "1\n01013"));
        ACar* car = Car(0);
        EXPECT_EQ(c.refills == std::string("0"), Station(0)->bUnlimited);
        EXPECT_EQ(c.refills == std::string("0") ? "" : c.refills, Label(0));
        int stops = 0;
        std::string labels;
        double stoppedAt = 0;
        RunUntil([&] {
            if (car->bRefuelling && stoppedAt == 0) {
                stoppedAt = Seconds();
                EXPECT_EQ(0, car->bMoving);
                EXPECT_EQ(COLLIDE_NONE, Station(0)->nCollisionClass);
            } else if (!car->bRefuelling && stoppedAt != 0) {
                EXPECT_NEAR(2.0, Seconds() - stoppedAt, 0.02);
                EXPECT_EQ(20, Mgr().GaugeOf(VEHICLE_RED)->nUnits) << "full again";
                stoppedAt = 0;
                ++stops;
                labels += Label(0);
            }
            return replay->RoundTime() > CFixed(3 * 4 * 58 / 60.0 + 2.0 * c.stops);
        }, 40);
        EXPECT_EQ(c.stops, stops);
        EXPECT_EQ(c.labels, labels);
        EXPECT_EQ(0, car->bCrashed);
        EXPECT_TRUE(Game().HasFuel(VEHICLE_RED));
    }
}

// Red stops at the station on link (1, 3); a second red car arrives as the
// first drives off and passes through while the station ignores cars.
TEST_F(GasRound, ASecondCarPassesThroughTheStationJustLeft)
{
    Play(RoadBoard(vqtest::kStraightRoad, {"0102030", "01-1030"}, "0", 72)
             .Set("fuel", "10\n0")
             .Set("stations", "1\n01033"));
    ACar* first = Car(0);
    ACar* second = Car(1);
    RunUntil([&] { return first->bRefuelling != 0; });
    RunUntil([&] { return first->bRefuelling == 0; });
    EXPECT_EQ(1, Station(0)->bLeaving);
    EXPECT_EQ(COLLIDE_NONE, Station(0)->nCollisionClass);
    RunUntil([&] { return Station(0)->bLeaving == 0; }, 1.1);
    EXPECT_EQ(COLLIDE_PASSIVE, Station(0)->nCollisionClass) << "1 s after, the station takes cars again";
    Session().RunFor(CFixed(0.5));
    EXPECT_EQ(0, second->bRefuelling) << "it never stopped";
    EXPECT_EQ(1, second->bMoving);
    EXPECT_GT(second->vPosition.x, CFixed(NodeX(4)));
    EXPECT_EQ(0, second->bCrashed);
}

// Three units for red, whose road has no station.
TEST_F(GasRound, ACarThatRunsDryFailsTheRound)
{
    Play(RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set("fuel", "3\n0").Set("stations", "1\n03013"));
    const vqtest::ReplayResult result = Run(10);
    EXPECT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_NO_GAS, result.reason);
    EXPECT_EQ("You ran out of gas!", Session().Line(1));
    EXPECT_EQ(0, Car(0)->nSpeed);
    EXPECT_LT(Car(0)->vPosition.x, CFixed(NodeX(3))) << "dry after its third target";
}

TEST(FillHerUp, WithoutItsPushesBothCarsRunDry)
{
    const int level = vqtest::LevelOfSlug("fill-her-up");
    ASSERT_GE(level, 0);
    vqtest::Replay replay;
    ASSERT_TRUE(replay.StartLevel(level));
    const vqtest::ReplayResult result = replay.Run(CFixed(25));
    EXPECT_EQ(Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_NO_GAS, result.reason);
    EXPECT_NEAR(13.6, result.time.GetRaw() / 256.0, 1.0);
}

}  // namespace
