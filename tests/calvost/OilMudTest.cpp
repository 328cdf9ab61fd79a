// Oil spills and mud puddles played headless on small boards of their
// own: placement after the kinds they wait for, hidden at Distractions 0,
// the spill's arming, counting and fading, sliding on oil above 60 px/s,
// mud slowing a car and paying after it leaves, the awards' limits, and
// the spills dropped under driving cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SmallBoardFixture.h"
#include "calvost/board/AMud.h"
#include "calvost/board/AMudMgr.h"
#include "calvost/board/AOilSpill.h"
#include "calvost/board/AOilSpillMgr.h"
#include "calvost/level/ALevelText.h"
#include "calvost/scenes/FailureReason.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"
#include "common/COptions.h"
#include "support/LevelTextBuilder.h"
#include "support/session/Replay.h"

namespace {

using vqtest::kSmallLoop;
using vqtest::kStraightRoad;
using vqtest::kTurnSouth;
using vqtest::LevelTextBuilder;
using vqtest::NodeX;
using vqtest::NodeY;
using vqtest::Outcome;
using vqtest::ReplayResult;

// One red car entering row 1 from the west (or `car`), its flag on row 3
// out of its way; the oil spills and mud puddles given.
LevelTextBuilder Board(const std::string& map, const std::vector<std::string>& oil,
                       const std::vector<std::string>& mud, int reserve = 40, const std::string& car = "01-1030")
{
    // The reserve is also the car's speed in px/s on these boards: with the default 40 the mud
    // test reads an x velocity of 40, and the sliding test passes 60 and 61 through it. A node is
    // two digits of row and two of column, so "0305" is row 3, column 5.
    return vqtest::SmallBoard(map, {car}, "1\n03040301", reserve)
        .Set("oilspills", vqtest::ListLines(oil))
        .Set("mud", vqtest::ListLines(mud));
}

class OilMudRound : public vqtest::SmallBoardRound {
protected:
    void Play(const LevelTextBuilder& level, int distractions = 1)
    {
        // Set before the round starts, because the items are placed during the build-up and take
        // both their pace and their hidden state from the option.
        Session().Options().nDistractions = distractions;
        SmallBoardRound::Play(level);
    }
    // Runs on for `seconds`, or until the round is decided.
    ReplayResult Run(double seconds) { return replay->Run(replay->RoundTime() + CFixed(seconds)); }
    AOilSpillMgr& Oil() { return *replay->Game().pOilSpillMgr; }
    AMudMgr& Mud() { return *replay->Game().pMudMgr; }
    // The manager lists its items as plain CActor pointers, so this cast is unchecked and the
    // index must be one of a placed spill. The slot turns null again once the spill has faded
    // away.
    AOilSpill* Spill(int i) { return static_cast<AOilSpill*>(Oil().rgpItem[i]); }
    AMud* Puddle(int i) { return static_cast<AMud*>(Mud().rgpItem[i]); }
    ACar* Car() { return ACarMgr::pInstance->rgpCar[0]; }
    int Points() { return replay->Session().Panel().nRoundPoints; }
    // Live spills of the scene that no manager lists.
    std::vector<AOilSpill*> DroppedSpills()
    {
        // Walks every actor of the scene, since a dropped spill is in no manager's list. Dead ones
        // are passed over even while they are still linked. Null slots in the manager's list do no
        // harm, as the walked actor is never null.
        std::vector<AOilSpill*> found;
        for (CActor* actor = replay->Game().pFirstActor; actor; actor = actor->pNext) {
            if (actor->nKind != KIND_OIL_SPILL || actor->bDead)
                continue;
            bool listed = false;
            for (CActor* item : Oil().rgpItem)
                listed = listed || item == actor;
            if (!listed)
                found.push_back(static_cast<AOilSpill*>(actor));
        }
        return found;
    }

};

TEST_F(OilMudRound, SpillsAndPuddlesStandOnTheirNodesShownOrHiddenByTheOption)
{
    for (const int distractions : {0, 1, 2}) {
        SCOPED_TRACE(distractions);
        Play(Board(kStraightRoad, {"0002", "0305"}, {"0300", "0004"}), distractions);
        EXPECT_EQ(1, Oil().AllPlaced());
        EXPECT_EQ(1, Mud().AllPlaced());
        const struct {
            CActor* item;
            int row, col;
        } placed[] = {{Spill(0), 0, 2}, {Spill(1), 3, 5}, {Puddle(0), 3, 0}, {Puddle(1), 0, 4}};
        for (const auto& p : placed) {
            ASSERT_NE(nullptr, p.item);
            EXPECT_EQ(CFixed(NodeX(p.col)), p.item->GetX());
            EXPECT_EQ(CFixed(NodeY(p.row)), p.item->GetY());
            // Only 0 hides the items; 1 and 2 both show them.
            EXPECT_EQ(distractions == 0, p.item->bHidden);
        }
        // The options overlay closing applies the option to every placed one.
        replay->Session().Options().nDistractions = distractions ? 0 : 1;
        // The option has just been flipped, 0 to 1 and 1 or 2 to 0, so each pass sees the items
        // change away from the state they were placed in.
        replay->Game().ApplyDistractions();
        for (const auto& p : placed)
            EXPECT_EQ(distractions != 0, p.item->bHidden);
    }
}

// Hidden items come 25/256 s apart, shown ones 0.5 s apart; the first
// puddle 0.5 s after the last spill.
TEST_F(OilMudRound, ItemsComeFasterWhileHiddenAndMudWaitsForTheOil)
{
    for (const int distractions : {0, 1}) {
        SCOPED_TRACE(distractions);
        // Play returns with everything placed, too late to time it, so the level is read and
        // started by hand here and watched step by step.
        replay->Session().Options().nDistractions = distractions;
        ALevelText text(Board(kStraightRoad, {"0002", "0003"}, {"0300", "0301"}).Build());
        ASSERT_EQ(0, replay->Game().Levels().ReadLevel(text, 0));
        replay->Game().StartLevel(0);
        std::vector<int> times;
        auto count = [&] { return Oil().nPlaced + Mud().nPlaced; };
        // The 30 s limit, at 256 ticks a second, ends the loop if an item never comes; the size
        // check below then fails.
        while (count() < 4 && replay->Session().Time() < 30 * 256) {
            const int before = count();
            replay->Session().Step();
            if (count() > before)
                times.push_back(replay->Session().Time());
        }
        // One time is noted per step, so two items placed in the same step would also leave fewer
        // than four.
        ASSERT_EQ(4u, times.size());
        const int gap = distractions ? 128 : 25;
        // Spill to spill, last spill to first puddle, puddle to puddle. Only the middle gap stays
        // at 128 ticks when the items are hidden.
        const int gaps[] = {gap, 128, gap};
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(gaps[i - 1], times[i] - times[i - 1], 4) << "item " << i;
    }
}

TEST_F(OilMudRound, ASpillArmsAfterOnePointTwoSecondsCountsACarAndFadesFiveSecondsLater)
{
    Play(Board(kStraightRoad, {"0102"}, {}));
    AOilSpill* spill = Spill(0);
    ASSERT_NE(nullptr, spill);
    EXPECT_EQ(COLLIDE_PASSIVE, spill->nCollisionClass) << "placed during the build-up, armed by now";

    // A spill dropped now is inert for exactly 307/256 s.
    replay->Game().DropOil(*Car());
    AOilSpill* dropped = DroppedSpills().at(0);
    // 300 ticks end just short of the 307, and the 8 more below end at 308, just past them.
    replay->Session().RunFor(CFixed::FromRaw(300));
    EXPECT_EQ(COLLIDE_NONE, dropped->nCollisionClass);
    replay->Session().RunFor(CFixed::FromRaw(8));
    EXPECT_EQ(COLLIDE_PASSIVE, dropped->nCollisionClass);

    RunUntil([&] { return Car()->bOily != 0; });
    // The fade is timed from this first contact, not from the award, which comes a little later.
    const int contact = replay->Session().Time();
    EXPECT_EQ(0, spill->bFinished) << "one splash";
    RunUntil([&] { return Points() > 0; }, 1);
    EXPECT_EQ(100, Points());
    // The car has been paid for already; another second shows that the same contact does not pay
    // twice.
    Run(1.0);
    EXPECT_EQ(100, Points()) << "one award per counted car";
    RunUntil([&] { return spill->bFading != 0; }, 6);
    EXPECT_NEAR(5 * 256, replay->Session().Time() - contact, 8);
    EXPECT_EQ(COLLIDE_NONE, spill->nCollisionClass);
    RunUntil([&] { return Oil().rgpItem[0] == nullptr; }, 3);
    // The slot is empty by now, so AllPlaced has to go by the number placed and not by the slots
    // still filled.
    EXPECT_EQ(1, Oil().AllPlaced()) << "the count placed stays";
}

// An oily car refuses a turn above 60 px/s: it slides off.
TEST_F(OilMudRound, ACarSlidesOnOilAtATurnAboveSixtyPxPerSecondOnly)
{
    for (const int speed : {60, 61}) {
        SCOPED_TRACE(speed);
        Play(Board(kTurnSouth, {"0103"}, {}, speed));
        // The spill lies at column 3 of row 1, where the road turns south, so the car is oily just
        // as it has to turn.
        RunUntil([&] { return Car()->bOily != 0; }, 10);
        const ReplayResult result = Run(2);
        if (speed > 60) {
            EXPECT_EQ(Outcome::Lost, result.outcome);
            EXPECT_EQ(FAIL_OIL, result.reason);
        } else {
            EXPECT_EQ(Outcome::Undecided, result.outcome);
            EXPECT_EQ(uint32_t(DIR_S), Car()->nDirection) << "turned south";
        }
    }
}

TEST_F(OilMudRound, MudSlowsACarWhileTouchingAndPaysAfterItLeaves)
{
    Play(Board(kStraightRoad, {}, {"0102"}));
    RunUntil([&] { return Car()->bMuddy != 0; });
    EXPECT_EQ(0, Puddle(0)->bFinished) << "one splash";
    // The flag is set on contact, but the velocity is read one step later, once the car has moved
    // as a muddy one: 40 * 76 / 256 = 11.875 px/s.
    replay->Session().Step();
    // 0.297 of its speed.
    EXPECT_EQ(CFixed(40) * CFixed::FromRaw(76), Car()->vVelocity.x);
    EXPECT_EQ(0, Points());
    // Two waits in this order: the car must first be out of the mud, and the award then has to
    // come within a second.
    RunUntil([&] { return Car()->bMuddy == 0; });
    RunUntil([&] { return Points() > 0; }, 1);
    EXPECT_EQ(100, Points());
    replay->Session().Step(2);
    EXPECT_EQ(CFixed(40), Car()->vVelocity.x) << "full speed again";
}

TEST_F(OilMudRound, TheAllTerrainVehicleSplashesMudAndOilButEarnsNothing)
{
    Play(Board(kStraightRoad, {"0104"}, {"0102"}, 40, "01-1230"));
    // Past column 5 the car has crossed both the puddle at column 2 and the spill at column 4.
    RunUntil([&] { return Car()->GetX() > CFixed(NodeX(5)); });
    EXPECT_EQ(0, Points());
    // Without this check the zero points would also pass if the car had never touched the oil.
    EXPECT_EQ(1, Spill(0)->nFadeCountdown > CFixed()) << "counted, so it fades";
}

// A car circling four puddles earns at most ten mud awards in the round.
TEST_F(OilMudRound, MudPaysAtMostTenTimesARound)
{
    Play(Board(kSmallLoop, {}, {"0101", "0102", "0202", "0201"}, 100, "0100030"));
    // This Run takes an end on the round's clock, not a length as the fixture's own does.
    replay->Run(CFixed(40));
    EXPECT_EQ(10, replay->Session().Panel().nMudAwards);
    EXPECT_EQ(1000, Points());
}

TEST_F(OilMudRound, SpillsAreDroppedUnderARandomCarAlongItsHeading)
{
    for (const int distractions : {0, 1}) {
        SCOPED_TRACE(distractions);
        Play(Board(kTurnSouth, {}, {}).Set("oil", "1\n0\n0\n0\n0"), distractions);
        Run(3.2);
        const auto dropped = DroppedSpills();
        ASSERT_EQ(distractions ? 3u : 0u, dropped.size());
        for (size_t i = 0; i < dropped.size(); ++i)
            EXPECT_EQ(uint32_t(DIR_E), dropped[i]->nDirection) << "lies east-west under an east-bound car";
        if (!distractions)
            continue;
        // Waits for the turn to be over, so that the next spill is dropped on the straight road
        // south.
        RunUntil([&] { return Car()->nDirection == DIR_S && !Car()->bTurning; });
        // The new spill is told from the older ones by its pointer, so its place in the actor list
        // does not matter.
        const auto before = DroppedSpills();
        RunUntil([&] { return DroppedSpills().size() > before.size(); }, 2);
        AOilSpill* southBound = nullptr;
        for (AOilSpill* spill : DroppedSpills())
            if (std::find(before.begin(), before.end(), spill) == before.end())
                southBound = spill;
        ASSERT_NE(nullptr, southBound);
        // A spill keeps only the axis of the road: a car bound for DIR_S leaves one facing DIR_N,
        // just as DIR_E stands for east-west.
        EXPECT_EQ(uint32_t(DIR_N), southBound->nDirection) << "lies north-south";
        EXPECT_NEAR(NodeX(3), southBound->GetX().ToInt(), 1);
    }
}

}  // namespace
