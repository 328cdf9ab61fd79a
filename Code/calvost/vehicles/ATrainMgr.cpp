/*
 * Sends trains from a pool filled at construction, paced by a countdown that the level record
 * sets. Tick runs the countdown, SendNext picks line, heading and start point, and a train reports
 * back through pInstance when it leaves the field. SetContext must have supplied the game scene
 * before construction, or the pool stays empty.
 */
#include "calvost/vehicles/ATrainMgr.h"

#include <algorithm>
#include <iterator>

#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "calvost/vehicles/ASoundSet.h"
#include "calvost/vehicles/ATrain.h"
#include "common/CStatus.h"

ATrainMgr* ATrainMgr::pInstance = nullptr;

namespace {
ASoundSet<1> s_horn;
}  // namespace

ATrainMgr::ATrainMgr()
{
    CreatePool();
    pInstance = this;
}

ATrainMgr::~ATrainMgr()
{
    if (pInstance == this)
        pInstance = nullptr;
}

void ATrainMgr::CreatePool()
{
    if (!pGame)
        return;
    const CFixVector park(CFixed(pGame->GetBoardX() + pGame->GetMargin() + pGame->GetColPitch() / 2),
                          CFixed(pGame->GetBoardY() + pGame->GetRowPitch() / 2 - 9), CFixed(ATrain::kDepth));
    for (ATrain*& train : rgpTrain) {
        train = new ATrain(pGame, park, nSpeed, DIR_E);
        train->Hide();
    }
}

// Each call uses up one award while any are left, so ask once per award.
int ATrainMgr::GetAward() { return GetBoundedAward(); }

void ATrainMgr::SetupRound(const LevelRecord& record)
{
    AVehicleMgr::SetupRound(record);
    nInterval2 = CFixed();
    // The base call has just filled nCountdown from the previous interval, so it is set again
    // here. With an interval of 0 no train is sent, as Tick returns unless nCountdown is above 0.
    nInterval = nCountdown = CFixed(record.lTrainInterval);
    nSpeed = record.lTrainSpeed;
    nCount = std::clamp(record.lRailCount, 0, int(std::size(record.rgRailEntry)));
    nAwardPoints = record.lTrainPoints;
    nAwardLimit = record.lTrainAwards;
}

void ATrainMgr::Tick(CFixed dt)
{
    if (!pGame || pGame->bStartMessageShown || pGame->IsFadeOutDone() || nCount <= 0 || nCountdown <= CFixed())
        return;
    if (!CountDown(dt))
        return;
    SendNext();
    ++nPlaced;
    nCountdown = nInterval;
}

void ATrainMgr::SendNext()
{
    const LevelRecord& l = *pLevel;
    const int line = CStatus::Random(nCount);
    pchEntry = l.rgRailEntry[line].rgch;
    const int orientation = EntryNumber(pchEntry, 2, 1);
    const int direction = orientation + 4 * CStatus::Random(2);
    const int index = EntryNumber(pchEntry, 0, 2);
    // Index 3 with a row pitch of 40 gives the middle of the line, 3 * 40 + 20 = 140 px past the
    // margin.
    const int railY = l.lBoardY + l.lMargin + index * l.lRowPitch + l.lRowPitch / 2;
    const int railX = l.lBoardX + l.lMargin + index * l.lColPitch + l.lColPitch / 2;
    int x = railX, y = kStartBefore;
    switch (direction) {
    case DIR_W: x = kStartRight, y = railY; break;
    case DIR_E: x = kStartBefore, y = railY; break;
    case DIR_N: y = kStartBelow; break;
    default: break;
    }
    // The fifth train of a round (nPlaced 4) is pool train 0 again, restarted even if it is still
    // running.
    rgpTrain[nPlaced % kPool]->Send(direction, x, y);
    s_horn.Play(0);
}

void ATrainMgr::OnTrainLeft()
{
    if (pStatus)
        pStatus->AwardTrain();
}

int ATrainMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    const int result = s_horn.Load(screen, assets);
    ATrain::LoadAssets(assets);
    return result;
}

void ATrainMgr::FreeAssets()
{
    s_horn.Free();
    ATrain::FreeAssets();
}

void ATrainMgr::SetSoundVolume(float volume) { s_horn.SetVolume(volume); }

MSound* ATrainMgr::GetHorn() { return s_horn.Get(0); }
