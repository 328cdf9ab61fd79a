/*
 * Draws a mud puddle as a strip that stands still until a contact sets it running. OnHit gives no
 * award itself: it loads a countdown, and Update reports the award to the status object when that
 * countdown runs out. The puddles share one static strip, so LoadAssets has to run before the
 * first puddle is built.
 */
#include "calvost/board/AMud.h"

#include "calvost/scenes/AStatusCalvost.h"
#include "calvost/vehicles/VehicleType.h"
#include "common/CFileMM.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {
const CAnimParams kParams{0, MIRROR_NONE, 4.0f};
CSpriteArray* s_pStrip = nullptr;
}  // namespace

AMud::AMud(CScene* scene, const CFixVector& position) : ABoardItem<CActorAnim>(scene, position, 0, 0)
{
    nKind = KIND_MUD;
    nCollisionClass = COLLIDE_PASSIVE;
    nCollisionShape = SHAPE_PIXELS;
    SetAnimation(s_pStrip, &kParams, 0, 0);
    nDirection = DIR_E;
    ShowFirst();
    // Still on frame 0; a restart splashes once, out and back.
    bFinished = bPingPong = bHold = 1;
}

int AMud::CanCollideWith(const CActor* other)
{
    return other && (other->nKind == KIND_CAR || other->nKind == KIND_MOTORCYCLE);
}

int AMud::CanCollide(CActor* other) { return CanCollideWith(other); }

void AMud::OnHit(CActor* other)
{
    if (!other || other->bOutOfPlay || !CanCollideWith(other))
        return;
    bFinished = 0;
    if (other->nKind == KIND_CAR && other->nType != VEHICLE_ATV)
        nAwardCountdown = kAwardDelay;
}

void AMud::Update(CFixed dt)
{
    if (nAwardCountdown > CFixed()) {
        nAwardCountdown = nAwardCountdown - dt;
        // The countdown was above zero before the subtraction, so one run-down gives one award.
        // With steps of 20/256 s it goes 51, 31, 11, -9 and the award comes on the third update.
        if (nAwardCountdown <= CFixed() && g_pStatus)
            static_cast<AStatusCalvost*>(g_pStatus)->AwardMud();
    }
    CActorAnim::Update(dt);
}

void AMud::LoadAssets(CFileMM* assets)
{
    FreeAssets();
    s_pStrip = LoadSpriteArray(assets, 1);
}

void AMud::FreeAssets() { DeleteAndClear(s_pStrip); }
