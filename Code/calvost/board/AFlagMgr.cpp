/*
 * Places the round's flags one per interval and judges the flags that are lit. Tick waits until
 * the other board items stand, runs the countdown and lets PlaceNext turn the level entry at index
 * nPlaced into an AFlag. OnFlagLit counts the flag and locks its link; while the round is
 * undecided, BrokenRule then either names a failure for the status panel or leaves the flag to
 * Score. The per-colour tables are the shared state: totals grow at placement, lit counts at
 * lighting, and the next and last passed numbers feed the order rules.
 */
#include "calvost/board/AFlagMgr.h"

#include <algorithm>
#include <iterator>

#include "calvost/board/AFlag.h"
#include "calvost/board/AVellquorrMgr.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "common/DeleteAndClear.h"
#include "win32/MSound.h"

AFlagMgr* g_pFlagMgr = nullptr;

namespace {

constexpr int kSoundFailed = 68;
constexpr int kFewFlags = 4;  // up to this many: the long interval

// Shared by the whole class: LoadAssets and FreeAssets own it, not a manager instance, and it may
// be null.
MSound* s_pPlacementSound = nullptr;

// The kinds of board item that stand before the first flag, asked in this
// order.
using Question = int (AGameCalvost::*)() const;
constexpr Question kPlacedBefore[] = {
    &AGameCalvost::AllTracksPlaced,     &AGameCalvost::AllRiversPlaced,     &AGameCalvost::AllOilSpillsPlaced,
    &AGameCalvost::AllMudPlaced,        &AGameCalvost::AllGasStationsPlaced, &AGameCalvost::AllStopSignsPlaced,
    &AGameCalvost::AllBridgesPlaced,    &AGameCalvost::BoardRevealed,       &AGameCalvost::AllConstructionPlaced,
};

// A colour with art; only these index the tables.
bool IsColour(int colour) { return IsCarType(colour); }
// A colour whose flags count towards completion.
bool IsCounted(int colour) { return IsColour(colour) && colour != VEHICLE_ATV; }

}  // namespace

AFlagMgr::AFlagMgr()
{
    nInterval = nCountdown = kInterval;
    ClearTables();
    g_pFlagMgr = this;
}

AFlagMgr::~AFlagMgr()
{
    // A manager created later may have taken over the global, so only the registered one clears
    // it.
    if (g_pFlagMgr == this)
        g_pFlagMgr = nullptr;
}

int AFlagMgr::Difficulty()
{
    const COptions* options = GetOptions();
    const int difficulty = options ? options->nDifficulty : 0;
    return difficulty == 0 || difficulty == 1 ? difficulty : 2;
}

void AFlagMgr::ClearTables()
{
    std::fill(std::begin(rgpFlag), std::end(rgpFlag), nullptr);
    std::fill(std::begin(rgnTotal), std::end(rgnTotal), 0);
    std::fill(std::begin(rgnLit), std::end(rgnLit), 0);
    // Next 1 and last passed 0 let a colour's flag 1 meet both order rules: 1 == 1 and 1 == 0 + 1.
    std::fill(std::begin(rgnNext), std::end(rgnNext), 1);
    std::fill(std::begin(rgnLastPassed), std::end(rgnLastPassed), 0);
}

void AFlagMgr::SetupRound(const LevelRecord& record)
{
    AVehicleMgr::SetupRound(record);
    // The clamp keeps nPlaced, which stays below nCount while placing, inside the 64 slots of
    // rgpFlag.
    nCount = std::clamp(record.lFlagCount, 0, kMaxFlags);
    nInterval = nCountdown = nCount <= kFewFlags ? kInterval : kShortInterval;
    ClearTables();
}

// --- placement -------------------------------------------------------------

int AFlagMgr::OthersPlaced() const
{
    if (!pGame)
        return 0;
    for (Question placed : kPlacedBefore)
        if (!(pGame->*placed)())
            return 0;
    return 1;
}

void AFlagMgr::Tick(CFixed dt)
{
    // CountDown comes after these checks, so no time runs off while other items are still being
    // placed.
    if (nPlaced >= nCount || !pLevel || !OthersPlaced())
        return;
    if (!CountDown(dt))
        return;
    PlaceNext();
}

void AFlagMgr::PlaceNext()
{
    // An entry is eight digits: row (2), column (2), colour (1), direction (1) and number (2).
    // "03051702" is row 3, column 5, colour 1, direction 7, number 2.
    const char* entry = pLevel->rgFlagEntry[nPlaced].rgch;
    const int row = EntryNumber(entry, 0, 2);
    const int column = EntryNumber(entry, 2, 2);
    const int colour = EntryNumber(entry, 4, 1);
    const int direction = EntryNumber(entry, 5, 1);
    const int number = EntryNumber(entry, 6, 2);

    int x = pLevel->lBoardX + column * pLevel->lColPitch;
    int y = pLevel->lBoardY + row * pLevel->lRowPitch;
    // The flag stands half a pitch off its node: along x for directions 7 and 3, along y for the
    // others.
    switch (direction) {
    case 7: x += pLevel->lMargin - pLevel->lColPitch / 2; break;
    case 3: x += pLevel->lMargin + pLevel->lColPitch / 2; break;
    case 1: y += pLevel->lMargin - pLevel->lRowPitch / 2; break;
    default: y += pLevel->lMargin + pLevel->lRowPitch / 2; break;
    }
    const CFixVector at(CFixed(x), CFixed(y), CFixed(AFlag::kDepth));
    AFlag* flag = new AFlag(pGame, at, direction, colour, number, column, row);
    rgpFlag[nPlaced++] = flag;
    flag->Stop();
    // Totals count only the flags placed so far, so a colour can be complete before its later
    // flags arrive.
    if (IsCounted(colour))
        ++rgnTotal[colour];
    nCountdown = nInterval;
    if (s_pPlacementSound)
        s_pPlacementSound->Play(0);
}

// --- the rules -------------------------------------------------------------

int AFlagMgr::IsDecided() const
{
    // A missing panel counts as decided; this is what lets OnFlagLit and OnWrongColour use pStatus
    // without a null check of their own.
    return !pStatus || pStatus->IsWon() || pStatus->IsLost() || (pGame && pGame->bGameOverShown);
}

void AFlagMgr::OnFlagLit(AFlag* flag)
{
    const int colour = int(flag->nType);
    // Counted before the rules run, because Score compares this count with the total to detect the
    // colour's last flag.
    if (IsCounted(colour))
        ++rgnLit[colour];
    LockLinkUnder(*flag);
    if (IsDecided())
        return;
    switch (BrokenRule(*flag)) {
    case FAIL_FLAG_ORDER: pStatus->FailFlagOrder(); break;
    case FAIL_ATV_FLAG: pStatus->FailAtvFlag(); break;
    case FAIL_FLAG_STEP: pStatus->FailFlagStep(); break;
    default: Score(*flag); break;
    }
}

// The order of the tests decides which failure is reported: a wrong number comes before the ATV
// rule, and that before the step rule. At difficulty 2, with flags 1 and 2 scored, next is 3 and
// last passed is 2, so flag 3 passes. If the car went back over flag 1 first, last passed is 1,
// and flag 3 fails the step rule since 3 is not 1 + 1.
int AFlagMgr::BrokenRule(const AFlag& flag) const
{
    const int colour = int(flag.nType);
    const int difficulty = Difficulty();
    if (difficulty == 0 || !IsColour(colour))
        return -1;
    if (flag.nNumber != rgnNext[colour])
        return FAIL_FLAG_ORDER;
    if (colour == VEHICLE_ATV)
        return FAIL_ATV_FLAG;
    if (difficulty == 2 && flag.nNumber != rgnLastPassed[colour] + 1)
        return FAIL_FLAG_STEP;
    return -1;
}

// The flag just lit is the colour's last passed from now on, whether or not
// the car is still over it in a later frame.
void AFlagMgr::Score(AFlag& flag)
{
    const int colour = int(flag.nType);
    flag.PlaySound();
    if (IsColour(colour)) {
        ++rgnNext[colour];
        rgnLastPassed[colour] = flag.nNumber;
    }
    // IsCounted is needed here: the ATV's total and lit count both stay 0, so IsColourComplete
    // alone would be true at each of its flags.
    if (IsCounted(colour) && IsColourComplete(colour))
        AnimateColour(colour);
    // Comes last so that the panel, which is handed this manager, finds the tables up to date.
    pStatus->OnFlagScored(this);
}

// The link the flag stands on, whichever side of its node that is.
void AFlagMgr::LockLinkUnder(const AFlag& flag)
{
    int row = 0, column = 0, orientation = 0;
    if (pBoard && flag.GetLink(&row, &column, &orientation))
        pBoard->LockLink(row, column, orientation);
}

void AFlagMgr::OnFlagPassedAgain(AFlag* flag)
{
    const int colour = int(flag->nType);
    if (IsColour(colour))
        rgnLastPassed[colour] = flag->nNumber;
}

void AFlagMgr::OnWrongColour(AFlag*)
{
    if (Difficulty() == 2 && !IsDecided())
        pStatus->FailWrongColour();
}

int AFlagMgr::AllColoursComplete() const
{
    // Uncounted slots hold 0 in both tables and never block. Before the first flag is placed
    // everything is 0 and this is already true, so it says nothing about AllPlaced.
    return std::equal(std::begin(rgnLit), std::end(rgnLit), std::begin(rgnTotal));
}

int AFlagMgr::IsColourComplete(int colour) const
{
    return !IsColour(colour) || rgnLit[colour] == rgnTotal[colour];
}

void AFlagMgr::AnimateColour(int colour)
{
    for (AFlag* flag : rgpFlag)
        if (flag && int(flag->nType) == colour)
            flag->SetCompleteRate();
}

// --- assets ----------------------------------------------------------------

int AFlagMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    // A failed sound does not stop the loading; either failure ends up as the same code.
    int result = screen->LoadSound(&s_pPlacementSound, assets) != 0 ? kSoundFailed : 0;
    if (AFlag::LoadAssets(screen, assets) != 0)
        result = kSoundFailed;
    return result;
}

void AFlagMgr::FreeAssets()
{
    DeleteAndClear(s_pPlacementSound);
    AFlag::FreeAssets();
}

void AFlagMgr::SetSoundVolume(float volume)
{
    if (s_pPlacementSound)
        s_pPlacementSound->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    AFlag::SetSoundVolume(volume);
}

BSound* AFlagMgr::GetPlacementSound() { return s_pPlacementSound; }
