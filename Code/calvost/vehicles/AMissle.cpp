/*
 * Flies a missile in a straight line until a hit turns it into a slower explosion, then removes
 * it. CanCollide filters the partners, OnHit sets bExploded and starts the strip, and Update kills
 * the missile once that strip has finished or the position is out of range. The strips are shared
 * by all missiles and must be loaded before one is built.
 */
#include "calvost/vehicles/AMissle.h"

#include <algorithm>

#include "common/CFileMM.h"
#include "common/CScreen.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"
#include "win32/MSound.h"

namespace {

constexpr int kSoundFailed = 68;
const CAnimParams kParams{0, MIRROR_NONE, 20.0f};

MSound* s_pSound = nullptr;
CSpriteArray* s_pNorthSouth = nullptr;
CSpriteArray* s_pEastWest = nullptr;

CSpriteArray* StripOf(int direction) { return direction == DIR_E || direction == DIR_W ? s_pEastWest : s_pNorthSouth; }

bool Inside(CFixed v, int low, int high) { return v >= CFixed(low) && v <= CFixed(high); }

}  // namespace

AMissle::AMissle(CScene* scene, CFixVector position, int direction)
    : CActorAnim(scene, position, StripOf(direction), &kParams, 0, 1)
{
    nKind = KIND_MISSILE;
    nCollisionClass = COLLIDE_ACTIVE;
    nCollisionShape = SHAPE_PIXELS;
    bKillOffScreen = 1;
    nDirection = uint32_t(direction);
    // Marked finished so that frame 0 stays up during flight; OnHit clears this to let the
    // explosion play.
    bFinished = 1;
    ShowFirst();
    // Head reads nDirection, so the direction has to be stored before this call.
    Head(kSpeed);
}

void AMissle::Head(int speed)
{
    const CFixed v(speed);
    switch (nDirection) {
    case DIR_N: SetVelocity(CFixed(), -v, CFixed()); break;
    case DIR_E: SetVelocity(v, CFixed(), CFixed()); break;
    case DIR_S: SetVelocity(CFixed(), v, CFixed()); break;
    case DIR_W: SetVelocity(-v, CFixed(), CFixed()); break;
    default: break;
    }
}

int AMissle::CanCollide(CActor* other)
{
    if (!other || other->bOutOfPlay)
        return 0;
    switch (other->nKind) {
    case KIND_MOTORCYCLE:
        // Accepted even after the explosion has begun, but OnHit then returns early, so this
        // missile doesn't react twice.
        return 1;
    case KIND_VELLQUORR:
    case KIND_CAR:
    case KIND_TRAIN:
        return !bExploded;
    case KIND_MISSILE:
        // Frame 0 means the other missile is still in flight, since OnHit moves an exploding one
        // to frame 1.
        return !bExploded && static_cast<AMissle*>(other)->nCurrentFrame == 0;
    default:
        return 0;
    }
}

void AMissle::OnHit(CActor* other)
{
    if (!other || bExploded)
        return;
    switch (other->nKind) {
    case KIND_VELLQUORR:
        bOutOfPlay = 1;
        break;
    case KIND_CAR:
    case KIND_MOTORCYCLE:
    case KIND_TRAIN:
    case KIND_MISSILE:
        break;
    default:
        return;
    }
    bExploded = 1;
    ShowFrame(1);
    bFinished = 0;
    Head(kBlastSpeed);
}

void AMissle::Reset(int a, int b)
{
    Kill();
    CActor::Reset(a, b);
}

void AMissle::Update(CFixed dt)
{
    CActorAnim::Update(dt);
    // bFinished alone isn't enough: it is also 1 throughout the flight.
    const bool spent = bExploded && bFinished;
    if (spent || !Inside(GetX(), -20, 660) || !Inside(GetY(), -20, 620))
        Kill();
}

int AMissle::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    const int result = screen->LoadSound(&s_pSound, assets) != 0 ? kSoundFailed : 0;
    s_pNorthSouth = LoadSpriteArray(assets, 1);
    s_pEastWest = LoadSpriteArray(assets, 1);
    return result;
}

void AMissle::FreeAssets()
{
    DeleteAndClear(s_pSound);
    DeleteAndClear(s_pNorthSouth);
    DeleteAndClear(s_pEastWest);
}

void AMissle::SetSoundVolume(float volume)
{
    if (s_pSound)
        s_pSound->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}
