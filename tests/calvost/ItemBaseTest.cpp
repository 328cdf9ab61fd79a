// The pieces every item manager and board item share: the manager's round
// set-up and bounded award, entry numbers, item slots, and the round reset
// that clears the board but not the panel.
#include <gtest/gtest.h>

#include "calvost/board/ABoardItem.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/vehicles/AItemMgr.h"
#include "common/CActorSprite.h"
#include "support/engine/EngineHarness.h"

namespace {

using vqtest::At;

class BoundedMgr : public AItemMgr {
public:
    int GetAward() override { return GetBoundedAward(); }
    using AItemMgr::ClearItems;
    using AItemMgr::CountDown;
    using AItemMgr::FreeSlot;
};

TEST(VehicleMgr, SetupRoundRestartsBothCountdownsAndKeepsTheAwardsGiven)
{
    BoundedMgr mgr;
    mgr.nAwardPoints = 250;
    mgr.nAwardLimit = 3;
    LevelRecord record{};
    for (int round = 0; round < 2; ++round) {
        mgr.nPlaced = 4;
        mgr.nCountdown = mgr.nCountdown2 = CFixed();
        mgr.SetupRound(record);
        EXPECT_EQ(mgr.nPlaced, 0);
        EXPECT_EQ(mgr.nCountdown, CFixed::FromRaw(128));
        EXPECT_EQ(mgr.nCountdown2, CFixed(1));
        EXPECT_EQ(mgr.pLevel, &record);
        if (round == 0) {
            EXPECT_EQ(mgr.GetAward(), 250);
            EXPECT_EQ(mgr.GetAward(), 250);
        }
    }
    // The limit counts from construction, across rounds.
    EXPECT_EQ(mgr.GetAward(), 250);
    EXPECT_EQ(mgr.GetAward(), 0);
    EXPECT_EQ(mgr.nAwardsGiven, 3);
}

TEST(VehicleMgr, CountDownRunsOutAtZero)
{
    BoundedMgr mgr;
    EXPECT_FALSE(mgr.CountDown(CFixed::FromRaw(127)));
    EXPECT_TRUE(mgr.CountDown(CFixed::FromRaw(1)));
}

TEST(VehicleMgr, EntryNumbersAreReadByColumns)
{
    const char entry[8] = {'1', '2', '0', '7', '3', '5', '0', '9'};  // no terminator
    EXPECT_EQ(AVehicleMgr::EntryNumber(entry, 0, 2), 12);
    EXPECT_EQ(AVehicleMgr::EntryNumber(entry, 2, 2), 7);
    EXPECT_EQ(AVehicleMgr::EntryNumber(entry, 4, 1), 3);
    EXPECT_EQ(AVehicleMgr::EntryNumber(entry, 6, 2), 9);
    const char junk[8] = {'x', '-', '1', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(AVehicleMgr::EntryNumber(junk, 0, 1), 0);
    EXPECT_EQ(AVehicleMgr::EntryNumber(junk, 1, 2), -1);
}

TEST(ItemMgr, SlotsFillInOrderAndClear)
{
    BoundedMgr mgr;
    EXPECT_EQ(mgr.FreeSlot(), 0);
    CActor* const marker = reinterpret_cast<CActor*>(&mgr);  // never dereferenced
    for (CActor*& slot : mgr.rgpItem)
        slot = marker;
    EXPECT_EQ(mgr.FreeSlot(), -1);
    mgr.rgpItem[5] = nullptr;
    EXPECT_EQ(mgr.FreeSlot(), 5);
    mgr.ClearItems();
    EXPECT_EQ(mgr.FreeSlot(), 0);
    mgr.lItemCount = 2;
    mgr.nPlaced = 1;
    EXPECT_FALSE(mgr.AllPlaced());
    mgr.nPlaced = 2;
    EXPECT_TRUE(mgr.AllPlaced());
}

using BoardPiece = ABoardItem<CActorSprite>;

TEST(BoardItem, RoundResetRemovesPiecesLeftOfThePanelOnly)
{
    vqtest::HeadlessEngine engine(800, 600);
    // A windowed origin: the rule reads layout x, not client x.
    vqtest::TestScene scene(&engine.Screen(), CFixed(3), CFixed(13));
    auto* left = new BoardPiece(&scene, At(649, 100), 0);
    auto* panel = new BoardPiece(&scene, At(650, 100), 0);
    left->bOutOfPlay = panel->bOutOfPlay = 1;
    scene.ResetActors(0, 0);
    EXPECT_TRUE(left->bDead);
    EXPECT_FALSE(panel->bDead);
    EXPECT_FALSE(panel->bOutOfPlay);  // the actor's own reset ran
    EXPECT_FALSE(left->bOutOfPlay);
}

}  // namespace
