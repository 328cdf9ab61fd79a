/*
 * Holds the state that vehicles have in common and runs down their oil and mud effects. Update
 * clears the oil and mud flags when their timers run out, while Reset clears every hazard at once.
 * The sound set is a single static object, so loading, freeing or a volume change affects all
 * vehicles.
 */
#include "calvost/vehicles/AVehicle.h"

#include "calvost/vehicles/ASoundSet.h"
#include "common/CScene.h"

namespace {
ASoundSet<AVehicle::kSoundCount> s_sounds;
}  // namespace

AVehicle::AVehicle(CScene* scene, const CFixVector& position, int speed, int direction, int vehicleType)
    : CActorAnim(scene, position, 0, 0), nSpeed(speed), nBaseSpeed(speed)
{
    nDirection = uint32_t(direction);
    nType = uint32_t(vehicleType);
    bFinished = 1;
    Stop();
    nCollisionClass = COLLIDE_ACTIVE;
    nCollisionShape = SHAPE_PIXELS;
}

void AVehicle::ClearHazards()
{
    bMudEnded = bCrashed = bRunOver = bFell = bOily = bMuddy = bSunk = bInWater = 0;
    nWaterX = nWaterY = CFixed();
    nOilTimer = kOilTime;
    nMudTimer = kMudTime;
}

void AVehicle::Reset(int a, int b)
{
    ClearHazards();
    CActorAnim::Reset(a, b);
}

void AVehicle::Update(CFixed dt)
{
    // A contact sets bOily without touching the timer: the effect lasts
    // from the first contact.
    if (bOily && nOilTimer > CFixed()) {
        nOilTimer = nOilTimer - dt;
        if (nOilTimer <= CFixed()) {
            bOily = 0;
            // Refilled for the next contact: left at 0, the timer test above would fail and that
            // effect would not end.
            nOilTimer = kOilTime;
        }
    }
    // Every mud contact reloads the timer: the effect lasts while touching.
    if (bMuddy && nMudTimer > CFixed()) {
        nMudTimer = nMudTimer - dt;
        if (nMudTimer <= CFixed()) {
            bMuddy = 0;
            bMudEnded = 1;
            nMudTimer = kMudTime;
        }
    }
    CActorAnim::Update(dt);
}

CFixed AVehicle::PastWaterEntry() const
{
    // The water point is in layout pixels but vPosition has the origin taken off. Heading east
    // with nWaterX 300, origin 20 and x 290, the result is 290 - 280 = 10; short of the entry it
    // is negative.
    const CFixed entryX = nWaterX - pScene->nOriginX, entryY = nWaterY - pScene->nOriginY;
    const CFixed x = vPosition.x, y = vPosition.y;
    switch (nDirection) {
    case DIR_N: return entryY - y;
    case DIR_E: return x - entryX;
    case DIR_S: return y - entryY;
    case DIR_W: return entryX - x;
    default: return CFixed();
    }
}

int AVehicle::LoadAssets(CScreen* screen, CFileMM* assets) { return s_sounds.Load(screen, assets); }
void AVehicle::FreeAssets() { s_sounds.Free(); }
void AVehicle::SetSoundVolume(float volume) { s_sounds.SetVolume(volume); }
void AVehicle::PlaySound(Sound sound) { s_sounds.Play(sound); }
