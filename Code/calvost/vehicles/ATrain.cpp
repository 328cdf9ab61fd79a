/*
 * Runs a train through its trips: Send turns it, places it, shows it and starts it, Update watches
 * for the field's edge, and Reset parks it. SetDirection turns nSpeed into a velocity, so a
 * changed speed takes effect only at the next heading. The four strips are static and shared by
 * the trains; each SetDirection looks one up, so they have to be loaded before that.
 */
#include "calvost/vehicles/ATrain.h"

#include "calvost/vehicles/ATrainMgr.h"
#include "common/CFileMM.h"
#include "common/CScene.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {
CSpriteArray* s_rgpStrip[ATrain::kStrips] = {};
constexpr float kFramesPerSecond = 8.0f;
}  // namespace

ATrain::ATrain(CScene* scene, const CFixVector& position, int speed, int direction)
    : AVehicle(scene, position, speed, direction, VEHICLE_OTHER)
{
    nKind = KIND_TRAIN;
    SetDirection(direction);
    bFinished = 0;
}

void ATrain::SetDirection(int direction)
{
    AVehicle::SetDirection(direction);
    const CAnimParams params{0, MIRROR_NONE, kFramesPerSecond};
    SetAnimation(GetStrip(direction), &params, 0, 0);
    ShowFirst();
    // y grows downward, so north is negative: speed 50 gives (0, -50) north and (50, 0) east.
    const CFixed speed(nSpeed);
    switch (direction) {
    case DIR_N: SetVelocity(CFixed(), -speed, CFixed()); break;
    case DIR_E: SetVelocity(speed, CFixed(), CFixed()); break;
    case DIR_S: SetVelocity(CFixed(), speed, CFixed()); break;
    case DIR_W: SetVelocity(-speed, CFixed(), CFixed()); break;
    default: break;  // no heading: the velocity is kept
    }
}

void ATrain::Send(int direction, int x, int y)
{
    SetDirection(direction);
    MoveTo(CFixed(x), CFixed(y), CFixed(kDepth));
    Show();
    Go();
    bExitTold = 0;
}

int ATrain::IsOutsideField() const
{
    const int x = GetX().ToInt(), y = GetY().ToInt();
    return x > kFieldRight || x < kFieldLeft || y < kFieldTop || y > kFieldBottom;
}

void ATrain::Update(CFixed dt)
{
    // Tested before the movement, so a train that crosses the edge in this frame is stopped in the
    // next. At x = 900 it is still inside, at 901 out.
    if (IsOutsideField()) {
        Stop();
        Hide();
        // A train parked outside stays there until it is sent again: only
        // its first frame outside earns the award.
        if (!bExitTold) {
            bExitTold = 1;
            if (ATrainMgr::pInstance)
                ATrainMgr::pInstance->OnTrainLeft();
        }
    }
    AVehicle::Update(dt);
}

int ATrain::CanCollide(CActor* other)
{
    return other && (other->nKind == KIND_CAR || other->nKind == KIND_MOTORCYCLE || other->nKind == KIND_TRAIN);
}

void ATrain::OnHit(CActor* other)
{
    if (!other || pScene->IsFadeOutDone() || other->nKind != KIND_TRAIN)
        return;
    // Neither train is stopped and bExitTold is left alone, so both still report their exit.
    Hide();
    other->Hide();
}

void ATrain::Reset(int a, int b)
{
    Hide();
    Stop();
    if (ATrainMgr::pInstance)
        nSpeed = ATrainMgr::pInstance->nSpeed;
    AVehicle::Reset(a, b);
}

void ATrain::LoadAssets(CFileMM* assets)
{
    FreeAssets();
    // The chunk order must match the indexes in GetStrip.
    for (CSpriteArray*& strip : s_rgpStrip)
        strip = LoadSpriteArray(assets, 1);
}

void ATrain::FreeAssets()
{
    for (CSpriteArray*& strip : s_rgpStrip)
        DeleteAndClear(strip);
}

CSpriteArray* ATrain::GetStrip(int direction)
{
    switch (direction) {
    case DIR_N: return s_rgpStrip[0];
    case DIR_E: return s_rgpStrip[1];
    case DIR_S: return s_rgpStrip[2];
    default: return s_rgpStrip[3];
    }
}
