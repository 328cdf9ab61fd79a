/*
 * Takes an oil spill through arming, armed and fading. Two countdowns, run down in Update, drive
 * the changes, and a car counted by OnHit starts both of them again. When the fade strip has
 * finished, Update kills the spill and takes it off the manager's list. Sound, strips and manager
 * pointer are shared by the spills.
 */
#include "calvost/board/AOilSpill.h"

#include "calvost/board/AMud.h"
#include "calvost/board/AOilSpillMgr.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "calvost/vehicles/ASoundSet.h"
#include "calvost/vehicles/AVehicleMgr.h"
#include "calvost/vehicles/VehicleType.h"
#include "common/CFileMM.h"
#include "common/CSpriteA.h"

namespace {

const CAnimParams kParams{0, MIRROR_NONE, 6.0f};

// The file's strips, in load order.
enum Strip : int { STRIP_FADE_EW, STRIP_FADE_NS, STRIP_SPILL_EW, STRIP_SPILL_NS, kStrips };

ASoundSet<1> s_sound;
CSpriteArray* s_rgpStrip[kStrips] = {};
// Set and cleared by the manager's constructor and destructor, so it is null when no manager lives
// and has to be tested before use.
AOilSpillMgr* s_pManager = nullptr;

}  // namespace

AOilSpill::AOilSpill(CScene* scene, const CFixVector& position, int eastWest)
    : ABoardItem<CActorAnim>(scene, position, 0, 0)
{
    nKind = KIND_OIL_SPILL;
    nCollisionClass = COLLIDE_NONE;  // not tested until armed
    nCollisionShape = SHAPE_PIXELS;
    SetupAnim(eastWest);
    if (AVehicleMgr::Distractions() != 0)
        s_sound.Play(0);
}

void AOilSpill::SetupAnim(int eastWest)
{
    SetAnimation(s_rgpStrip[eastWest ? STRIP_SPILL_EW : STRIP_SPILL_NS], &kParams, 0, 0);
    // Update reads the direction back to pick the fade strip that lies the same way.
    nDirection = uint32_t(eastWest ? DIR_E : DIR_N);
    ShowFirst();
    // Still on frame 0; a restart splashes once, out and back.
    bFinished = bPingPong = bHold = 1;
}

void AOilSpill::FadeAnim(int eastWest)
{
    // bFinished is usually still set from the resting state. With bFading already 1, leaving it
    // set would make the next Update kill the spill before the fade was seen.
    bFinished = bBackwards = bPingPong = 0;
    SetAnimation(s_rgpStrip[eastWest ? STRIP_FADE_EW : STRIP_FADE_NS], &kParams, 0, 0);
    nDirection = uint32_t(eastWest ? DIR_E : DIR_N);
    ShowFirst();
}

int AOilSpill::CanCollide(CActor* other) { return AMud::CanCollideWith(other); }

void AOilSpill::OnHit(CActor* other)
{
    if (!other || other->bOutOfPlay || bFading)
        return;
    if (other->nKind == KIND_MOTORCYCLE) {
        bFinished = 0;
        return;
    }
    // A car that stays on the spill touches it again and again; the arm countdown limits it to one
    // count per 1.2 s.
    if (other->nKind != KIND_CAR || nArmCountdown > CFixed())
        return;
    // Zero until the first counted car, so a spill that no car has crossed does not fade. A car
    // counted at 0 s and another at 3 s put the start of the fade at 8 s.
    nFadeCountdown = kFadeTime;
    if (other->nType != VEHICLE_ATV && g_pStatus)
        static_cast<AStatusCalvost*>(g_pStatus)->AwardOilSpill();
    bFinished = 0;
    nArmCountdown = kArmTime;
}

void AOilSpill::Update(CFixed dt)
{
    if (nArmCountdown > CFixed()) {
        nArmCountdown = nArmCountdown - dt;
        // Matters for the first arming only. After a counted car the class stays passive, so
        // motorcycles still splash the spill while OnHit turns cars away.
        if (nArmCountdown <= CFixed())
            nCollisionClass = COLLIDE_PASSIVE;
    }
    // Tested before the fade countdown below, so the start and the end of a fade fall in different
    // updates.
    if (bFinished && bFading) {
        Kill();
        if (s_pManager)
            s_pManager->Remove(this);
    }
    if (nFadeCountdown > CFixed()) {
        nFadeCountdown = nFadeCountdown - dt;
        if (nFadeCountdown <= CFixed()) {
            bFading = 1;
            FadeAnim(nDirection == DIR_E);
            nCollisionClass = COLLIDE_NONE;
        }
    }
    CActorAnim::Update(dt);
}

// --- assets ------------------------------------------------------------------

int AOilSpill::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    // The strips load after a failed sound too, so the chunks that follow
    // are read where they lie.
    const int sound = s_sound.Load(screen, assets);
    // Fills the array in the order of the Strip enum, which must match the order of the chunks.
    for (CSpriteArray*& strip : s_rgpStrip)
        strip = LoadSpriteArray(assets, 1);
    return sound;
}

void AOilSpill::FreeAssets()
{
    s_sound.Free();
    for (CSpriteArray*& strip : s_rgpStrip)
        DeleteAndClear(strip);
}

void AOilSpill::SetSoundVolume(float volume) { s_sound.SetVolume(volume); }

void AOilSpill::SetManager(AOilSpillMgr* manager) { s_pManager = manager; }
