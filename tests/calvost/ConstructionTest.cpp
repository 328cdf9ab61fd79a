// Construction pits played headless: the first car whose centre drives
// into a pit falls in and is lost, the pit is filled and the next car
// drives over it; the all-terrain vehicle fills it and pays its award.
#include <gtest/gtest.h>

#include "RoadFixture.h"
#include "calvost/board/AConstruction.h"
#include "calvost/board/AConstructionMgr.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "calvost/scenes/FailureReason.h"
#include "common/COptions.h"

namespace {

using vqtest::NodeX;
using vqtest::RoadBoard;
using vqtest::RoadRound;

class PitRound : public RoadRound {
protected:
    AConstruction* Pit(int i) { return static_cast<AConstruction*>(Game().pConstructionMgr->rgpItem[i]); }
};

// A first car, then a red one 58 px behind it, on row 1; a pit on link (1, 2).
TEST_F(PitRound, TheFirstCarFallsInAndTheNextDrivesOverTheFilledPit)
{
    const struct {
        const char* first;
        int points;
    } cases[] = {{"0100030", 0}, {"0100230", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Session().Options().nDistractions = 1;  // the all-terrain vehicle is shown
        Play(RoadBoard(vqtest::kStraightRoad, {c.first, "01-1030"}).Set("pits", "1\n01023"));
        ACar* first = Car(0);
        ACar* second = Car(1);
        AConstruction* pit = Pit(0);
        RunUntil([&] { return pit->bAnimStarted != 0; });
        EXPECT_EQ(0, first->bFell) << "a touch of its pixels starts the strip, no more";
        RunUntil([&] { return first->bFell != 0; });
        EXPECT_TRUE(pit->Contains(*first));
        EXPECT_EQ(0, pit->bFilled) << "filled at the next frame of contact";
        RunUntil([&] { return pit->bFilled != 0; }, 0.1);
        RunUntil([&] { return second->vPosition.x > pit->GetX() + CFixed(15); }, 5);
        EXPECT_EQ(0, second->bFell);
        EXPECT_EQ(0, second->bCrashed);
        EXPECT_EQ(1, first->bOutOfPlay);
        EXPECT_EQ(0, first->bHidden) << "a car in a pit stays in sight";
        EXPECT_EQ(c.points, Session().Panel().nRoundPoints);
        EXPECT_FALSE(Session().Panel().IsLost()) << "a red car is left";
    }
}

TEST_F(PitRound, TheLastCarOfItsTypeLostInAPitFailsTheRound)
{
    Play(RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set("pits", "1\n01023"));
    const vqtest::ReplayResult result = Run(10);
    EXPECT_EQ(vqtest::Outcome::Lost, result.outcome);
    EXPECT_EQ(FAIL_CRASH, result.reason);
    EXPECT_EQ(1, Car(0)->bFell);
    RunUntil([&] { return Car(0)->bOutOfPlay != 0; }, 1);
    EXPECT_EQ(1, Car(0)->nCurrentFrame) << "the squash stops at frame 1";
}

// Orientation digits 3 and 7 lie east-west, any other north-south.
TEST_F(PitRound, PitsStandInTheMiddleOfTheirLinks)
{
    Load(RoadBoard(vqtest::kStraightRoad, {"01-1030"}).Set("pits", "4\n01023\n02037\n00011\n03045"));
    RunUntil([&] { return Game().AllConstructionPlaced() != 0; });
    const struct {
        int x, y;
        uint32_t direction;
    } expected[] = {
        {NodeX(2) + 29, vqtest::NodeY(1), DIR_E},
        {NodeX(3) + 29, vqtest::NodeY(2), DIR_E},
        {NodeX(1), vqtest::NodeY(0) + 29, DIR_S},
        {NodeX(4), vqtest::NodeY(3) + 29, DIR_S},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CFixed(expected[i].x), Pit(i)->GetX());
        EXPECT_EQ(CFixed(expected[i].y), Pit(i)->GetY());
        EXPECT_EQ(expected[i].direction, Pit(i)->nDirection);
        EXPECT_EQ(CFixed(AConstruction::kDepth), Pit(i)->vPosition.z);
        EXPECT_EQ(1, Pit(i)->bFinished) << "standing on frame 0";
    }
}

}  // namespace
