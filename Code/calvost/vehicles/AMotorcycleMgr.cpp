/*
 * Sends pooled motorcycles out one at a time on three countdowns: placement, start and blinking.
 * Tick runs them in that order. Place puts the current motorcycle at an edge under the sign, and
 * TickStart sets it going and moves nPlaced on to the next slot. Motorcycles report back through
 * pInstance when they crash, leave or are shot. LoadAssets must come before the constructor, which
 * builds the pool and the sign from the loaded strips and sprite.
 */
#include "calvost/vehicles/AMotorcycleMgr.h"

#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "calvost/vehicles/AMotorcycle.h"
#include "calvost/vehicles/ASoundSet.h"
#include "common/CActorSprite.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/CStatus.h"
#include "common/DeleteAndClear.h"

AMotorcycleMgr* AMotorcycleMgr::pInstance = nullptr;

namespace {

enum Sound : int { SOUND_WARNING, SOUND_START, kSoundCount };
ASoundSet<kSoundCount> s_sounds;
CSprite* s_pWarning = nullptr;

// Where a heading starts: the node line and the offset from its end node.
struct Start {
    int row, col, dx, dy;
};
Start StartOf(int direction, const LevelRecord& level)
{
    const int colHalf = level.lColPitch / 2, rowHalf = level.lRowPitch / 2;
    switch (direction) {
    // Each heading starts on the opposite side, about half a pitch beyond the end node. Going west
    // with 5 columns and pitch 100 it is column 4 plus 50, so 450 from the first node.
    case DIR_W: return {CStatus::Random(level.lRows), level.lCols - 1, colHalf, -1};
    case DIR_E: return {CStatus::Random(level.lRows), 0, -colHalf, -2};
    case DIR_N: return {level.lRows - 1, CStatus::Random(level.lCols), -1, rowHalf - 4};
    default: return {0, CStatus::Random(level.lCols), 0, -rowHalf};
    }
}

}  // namespace

AMotorcycleMgr::AMotorcycleMgr()
{
    CreatePool();
    pInstance = this;
}

AMotorcycleMgr::~AMotorcycleMgr()
{
    // Tested so that destroying an older manager doesn't clear the pointer to a newer one.
    if (pInstance == this)
        pInstance = nullptr;
}

void AMotorcycleMgr::CreatePool()
{
    bWaiting = bWarningShown = 0;
    nBlinkCountdown = kBlinkPeriod;
    // Without a game the pool and the sign stay null, which is why later code tests them before
    // use.
    if (!pGame)
        return;
    const int x = pGame->GetBoardX() + pGame->GetMargin();
    const int y = pGame->GetBoardY() + pGame->GetMargin();
    const CFixVector at(CFixed(x), CFixed(y), CFixed(AMotorcycle::kDriveDepth));
    for (AMotorcycle*& motorcycle : rgpMotorcycle) {
        motorcycle = new AMotorcycle(pGame, at, nSpeed, DIR_E);
        motorcycle->Hide();
    }
    pWarning = new CActorSprite(pGame, CFixVector(CFixed(), CFixed(), CFixed(kWarningDepth)), s_pWarning, 0);
    pWarning->Hide();
}

int AMotorcycleMgr::GetAward() { return GetBoundedAward(); }

CFixed AMotorcycleMgr::PlacementInterval() const
{
    // Halved on the raw value: 5 s is 1280, which becomes 640, or 2.5 s.
    return Distractions() == 2 ? CFixed::FromRaw(nInterval.GetRaw() / 2) : nInterval;
}

void AMotorcycleMgr::SetupRound(const LevelRecord& record)
{
    AVehicleMgr::SetupRound(record);
    bWaiting = bWarningShown = 0;
    nInterval = CFixed(record.lMotorcycleInterval);
    // The interval is given in whole seconds but the delay in 256ths, so a delay of 512 means 2 s.
    nInterval2 = CFixed::FromRaw(record.lMotorcycleDelay);
    nBlinkCountdown = kBlinkPeriod;
    nSpeed = record.lMotorcycleSpeed;
    nAwardPoints = record.lMotorcyclePoints;
    nAwardLimit = record.lMotorcycleAwards;
    if (pWarning)
        pWarning->Hide();
    // PlacementInterval reads nInterval, so this has to follow its assignment above.
    nCountdown = PlacementInterval();
    nCountdown2 = nInterval2;
}

// The slots are used in turn: with nPlaced at 5 the slot is 1. Placement and start find the same
// motorcycle because nPlaced changes only after the start.
AMotorcycle* AMotorcycleMgr::Current() const { return rgpMotorcycle[nPlaced % kPool]; }

void AMotorcycleMgr::Tick(CFixed dt)
{
    // A placement made in this tick sets bWaiting, so the start delay already loses this tick's
    // dt.
    TickPlacement(dt);
    TickStart(dt);
    TickBlink(dt);
}

void AMotorcycleMgr::TickPlacement(CFixed dt)
{
    // A countdown that isn't positive never runs, so a round with interval 0 places no motorcycle.
    if (!pGame || !pLevel || pGame->bStartMessageShown || pGame->IsFadeOutDone() || nCountdown <= CFixed() ||
        Distractions() == 0)
        return;
    if (!CountDown(dt))
        return;
    Place();
    nCountdown = PlacementInterval();
    // Set even when Place passed over a standing wreck. TickStart then still advances nPlaced, and
    // the next interval tries the following slot.
    bWaiting = 1;
}

void AMotorcycleMgr::Place()
{
    // Random numbers 0 to 3 become the main headings 1, 3, 5 and 7.
    const int direction = 2 * CStatus::Random(4) + 1;
    const Start start = StartOf(direction, *pLevel);
    AMotorcycle* motorcycle = Current();
    // A squashed wreck keeps its place until the round reset.
    if (!motorcycle || motorcycle->IsStandingWreck())
        return;
    motorcycle->SetDirection(direction);
    const int x = pLevel->lBoardX + start.col * pLevel->lColPitch + pLevel->lMargin + start.dx;
    const int y = pLevel->lBoardY + start.row * pLevel->lRowPitch + pLevel->lMargin + start.dy;
    motorcycle->MoveTo(CFixed(x), CFixed(y), CFixed(AMotorcycle::kDriveDepth));
    motorcycle->Show();
    // A finished wreck is left out of play; without this TickStart would not start it.
    motorcycle->bOutOfPlay = 0;
    motorcycle->BeginTrip();
    if (pWarning) {
        pWarning->SetX(motorcycle->GetX());
        pWarning->SetY(motorcycle->GetY());
        pWarning->Show();
    }
    bWarningShown = 1;
    s_sounds.Play(SOUND_WARNING);
}

void AMotorcycleMgr::TickStart(CFixed dt)
{
    if (!bWaiting || nCountdown2 < CFixed())
        return;
    nCountdown2 = nCountdown2 - dt;
    if (nCountdown2 > CFixed())
        return;
    AMotorcycle* motorcycle = Current();
    if (motorcycle && !motorcycle->bRunOver && !motorcycle->bOutOfPlay) {
        s_sounds.Play(SOUND_START);
        motorcycle->Go();
        if (pWarning)
            pWarning->Hide();
        bWarningShown = 0;
    }
    // Reached whether or not the motorcycle could start, so one lost while waiting doesn't hold up
    // the pool.
    nCountdown2 = nInterval2;
    ++nPlaced;
    bWaiting = 0;
}

void AMotorcycleMgr::TickBlink(CFixed dt)
{
    if (!bWarningShown || nBlinkCountdown < CFixed())
        return;
    nBlinkCountdown = nBlinkCountdown - dt;
    if (nBlinkCountdown > CFixed())
        return;
    if (pWarning)
        pWarning->ToggleHidden();
    nBlinkCountdown = kBlinkPeriod;
}

void AMotorcycleMgr::HideWarning(AMotorcycle* motorcycle)
{
    // A motorcycle that has already started is no longer the current one, so its crash leaves the
    // sign of the next one alone.
    if (!bWarningShown || motorcycle != Current())
        return;
    bWarningShown = 0;
    if (pWarning)
        pWarning->Hide();
    // The next warning then begins with a full blink period.
    nBlinkCountdown = kBlinkPeriod;
}

void AMotorcycleMgr::OnMotorcycleLeft()
{
    if (pStatus)
        pStatus->AwardMotorcycle();
}

// --- assets ------------------------------------------------------------------

int AMotorcycleMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    // Sounds, sign and strips are read in sequence from the same source, so the order is fixed.
    // The remaining reads still take place when a sound has failed.
    const int sounds = s_sounds.Load(screen, assets);
    s_pWarning = LoadSprite(assets, 1);
    AMotorcycle::LoadAssets(assets);
    return sounds;
}

void AMotorcycleMgr::FreeAssets()
{
    s_sounds.Free();
    DeleteAndClear(s_pWarning);
    AMotorcycle::FreeAssets();
}

void AMotorcycleMgr::SetSoundVolume(float volume) { s_sounds.SetVolume(volume); }
