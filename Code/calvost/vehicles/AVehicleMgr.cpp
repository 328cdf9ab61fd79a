/*
 * Gives managers their common round set-up, countdown, award limit and reading of list entries.
 * CountDown only reports that the time is up; the caller's Tick must reload nCountdown itself. The
 * context pointers are static and not owned here.
 */
#include "calvost/vehicles/AVehicleMgr.h"

#include <cstring>

#include "calvost/board/AVellquorrMgr.h"
#include "common/COptions.h"
#include "win32/MStrings.h"

AGameCalvost* AVehicleMgr::pGame = nullptr;
AStatusCalvost* AVehicleMgr::pStatus = nullptr;
AVellquorrMgr* AVehicleMgr::pBoard = nullptr;

namespace {
const CFixed kInterval = CFixed::FromRaw(128);  // 0.5 s
const CFixed kInterval2 = CFixed(1);
constexpr int kEntryFieldMax = 7;
}  // namespace

AVehicleMgr::AVehicleMgr()
    : nInterval(kInterval), nCountdown(kInterval), nInterval2(kInterval2), nCountdown2(kInterval2)
{
}

AVehicleMgr::~AVehicleMgr() = default;

int AVehicleMgr::GetAward() { return nAwardPoints; }

void AVehicleMgr::SetupRound(const LevelRecord& record)
{
    nCountdown = nInterval;
    nPlaced = 0;
    nCountdown2 = nInterval2;
    // Only the address is kept, so the record must outlive its use in the round.
    pLevel = &record;
}

void AVehicleMgr::Tick(CFixed) {}

void AVehicleMgr::SetContext(AGameCalvost* game, AStatusCalvost* status, AVellquorrMgr* board)
{
    pGame = game;
    pStatus = status;
    pBoard = board;
}

int AVehicleMgr::FindWaypoint(int* direction, CFixPoint* point)
{
    return pBoard ? pBoard->FindWaypoint(*point, *direction) : 0;
}

int AVehicleMgr::EntryNumber(const char* entry, int offset, int width)
{
    // The zeroed buffer terminates the copied digits: offset 0 and width 2 of "071" give "07", so
    // 7. The entry must hold at least offset + width characters, as the copy does not stop at a
    // terminator.
    char text[kEntryFieldMax + 1] = {};
    if (width > kEntryFieldMax)
        width = kEntryFieldMax;
    if (width > 0)
        std::memcpy(text, entry + offset, size_t(width));
    return MStrings::TextToInt(text);
}

int AVehicleMgr::Distractions()
{
    const COptions* options = GetOptions();
    return options ? options->nDistractions : 0;
}

int AVehicleMgr::GetBoundedAward()
{
    if (nAwardsGiven >= nAwardLimit)
        return 0;
    ++nAwardsGiven;
    return nAwardPoints;
}

int AVehicleMgr::CountDown(CFixed dt)
{
    nCountdown = nCountdown - dt;
    return nCountdown <= CFixed();
}
