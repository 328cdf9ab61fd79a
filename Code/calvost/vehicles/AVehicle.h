#pragma once
// The animated actor behind the cars, the all-terrain vehicle, the
// motorcycles and the trains: its speed, heading (CActor::nDirection) and
// VehicleType (CActor::nType), the state flags the hazards set, the two
// timers that end the oil and mud effects, and the six sounds every
// vehicle shares.
#include "calvost/vehicles/VehicleType.h"
#include "common/CActorAnim.h"

class CFileMM;
class CScreen;

class AVehicle : public CActorAnim {
public:
    // The vehicle file's sounds, in asset order.
    enum Sound : int { SOUND_CRASH, SOUND_TRAIN, SOUND_WATER, SOUND_PIT, SOUND_OIL, SOUND_MUD, kSoundCount };

    static constexpr CFixed kOilTime = CFixed::FromRaw(307);  // 1.2 s
    static constexpr CFixed kMudTime = CFixed::FromRaw(51);   // 0.2 s

    // Standing (Stop), no strip and no frame stepping until a subclass sets
    // one; an active collider by pixel mask.
    AVehicle(CScene* scene, const CFixVector& position, int speed, int direction, int vehicleType);
    ~AVehicle() override = default;

    // Every hazard flag, the water point and both timers cleared; the
    // speeds are kept. Then the actor's reset.
    void Reset(int a, int b) override;
    // The oil and mud effects run out, then the strip and the movement.
    void Update(CFixed dt) override;

    // The vehicle file's part of asset entry 6 (freeing first): 0, or 68
    // when a sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    // Plays one of the six sounds when it is loaded.
    static void PlaySound(Sound sound);

    // Px driven past the point where it entered the water, along its
    // heading (north, east, south or west; 0 for any other).
    CFixed PastWaterEntry() const;

    int nSpeed;      // px/s; lowered while the car's gauge is empty
    int nBaseSpeed;  // px/s, the constructor's
    int bMudEnded = 0;
    int bCrashed = 0;  // another vehicle, no road, or slid off at a turn
    int bRunOver = 0;
    int bFell = 0;
    int bOily = 0;
    int bMuddy = 0;
    int bSunk = 0;
    int bInWater = 0;
    CFixed nWaterX;  // layout point where it entered the river
    CFixed nWaterY;
    CFixed nOilTimer = kOilTime;
    CFixed nMudTimer = kMudTime;

private:
    void ClearHazards();
};
