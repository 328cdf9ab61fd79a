/*
 * Drives a drawbridge with a countdown, a pending turn and one strip that is played both ways. The
 * countdown starts a movement, and when the strip has stopped the next Update reverses the
 * direction for the movement after it. Interval, sound and strips are shared by all bridges.
 */
#include "calvost/board/ABridge.h"

#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/ASoundSet.h"
#include "common/CFileMM.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {
ASoundSet<1> s_sound;
CSpriteArray* s_pEastWestStrip = nullptr;
CSpriteArray* s_pNorthSouthStrip = nullptr;
CFixed s_nToggleInterval = CFixed(8);
constexpr float kFramesPerSecond = 6.0f;
}  // namespace

ABridge::ABridge(CScene* scene, const CFixVector& position, int eastWest)
    : ABoardItem(scene, position, 0, 0), nToggleCountdown(s_nToggleInterval)
{
    nKind = KIND_BRIDGE;
    nDirection = eastWest ? DIR_E : DIR_N;
    const CAnimParams params{0, MIRROR_NONE, kFramesPerSecond};
    SetAnimation(GetStrip(eastWest), &params, 0, 0);
    ShowFirst();
    // Finished with no toggle pending keeps the bridge on its first frame until the countdown
    // first runs out.
    bFinished = 1;
    bHold = 1;
}

void ABridge::Update(CFixed dt)
{
    const AGameCalvost* game = static_cast<AGameCalvost*>(g_pGame);
    if (nToggleCountdown > CFixed() && game && game->AllCarsLaunched()) {
        nToggleCountdown = nToggleCountdown - dt;
        if (nToggleCountdown <= CFixed()) {
            if (!bRaised)
                s_sound.Play(0);
            bTogglePending = 1;
            bFinished = 0;
            // Restarted as the movement begins, so the interval runs from start to start and
            // includes the time spent moving.
            nToggleCountdown = s_nToggleInterval;
        }
    }
    // Frames 0 to 2 count as down: a rising bridge becomes raised at frame 3, and a descending one
    // is down again at frame 2.
    bRaised = nCurrentFrame > kLastDownFrame;
    if (bFinished && bTogglePending) {
        bTogglePending = 0;
        bBackwards = !bBackwards;
        if (!bRaised)
            s_sound.Play(0);
    }
    CActorAnim::Update(dt);
}

void ABridge::SetToggleInterval(CFixed seconds) { s_nToggleInterval = seconds; }

int ABridge::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    const int result = s_sound.Load(screen, assets);
    s_pEastWestStrip = LoadSpriteArray(assets, 1);
    s_pNorthSouthStrip = LoadSpriteArray(assets, 1);
    return result;
}

void ABridge::FreeAssets()
{
    s_sound.Free();
    DeleteAndClear(s_pEastWestStrip);
    DeleteAndClear(s_pNorthSouthStrip);
}

void ABridge::SetSoundVolume(float volume) { s_sound.SetVolume(volume); }
CSpriteArray* ABridge::GetStrip(int eastWest) { return eastWest ? s_pEastWestStrip : s_pNorthSouthStrip; }
MSound* ABridge::GetSound() { return s_sound.Get(0); }
