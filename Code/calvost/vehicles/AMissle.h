#pragma once
// A missile fired by the launcher: it flies straight on at 100 px/s and
// explodes on the first road link, car, train, motorcycle or flying
// missile it meets; the road link's own response decides the push. It is
// gone at the end of its explosion, when it leaves the board area, or at
// the round reset.
#include "common/CActorAnim.h"

class BSound;
class CFileMM;
class CScreen;

class AMissle : public CActorAnim {
public:
    static constexpr int kSpeed = 100;      // px/s in flight
    static constexpr int kBlastSpeed = 25;  // px/s while exploding

    // Flying towards `direction` (1, 3, 5, 7; another stands still), on
    // frame 0 of the strip of its axis.
    AMissle(CScene* scene, CFixVector position, int direction);
    ~AMissle() override = default;

    // Motorcycles always; while in flight also road links, cars, trains and
    // missiles still in flight. Never anything out of play.
    int CanCollide(CActor* other) override;
    // The first hit explodes it and slows it down; a road link also takes
    // it out of play.
    void OnHit(CActor* other) override;
    // Removes itself.
    void Reset(int a, int b) override;
    // Removes itself when the explosion has ended or when it has left
    // x -20..660, y -20..620.
    void Update(CFixed dt) override;

    // The missile file's part of asset entry 6 after the launcher strip:
    // the missile sound (never played), the north-south and the east-west
    // strips. 0, or 68 when the sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);

    int bExploded = 0;

private:
    // The velocity towards the missile's Direction at `speed` px/s.
    void Head(int speed);
};
