#pragma once
// A drawbridge in the middle of a road link over a river. It stands down
// (frames 0 to 2) until every car of the round is launched; from then on,
// every interval it alternately rises (forwards to the last frame) and
// comes down again (backwards to frame 0), at 6 frames per second. Its
// sound plays at the start of a rise and at the end of a descent. It never
// collides: the bridge manager answers whether it carries a vehicle.
#include "calvost/board/ABoardItem.h"
#include "common/CActorAnim.h"

class CFileMM;
class CScreen;
class CSpriteArray;
class MSound;

class ABridge : public ABoardItem<CActorAnim> {
public:
    static constexpr int kDepth = 410;
    static constexpr int kLastDownFrame = 2;

    // Down and still at a layout position, on an east-west link when
    // `eastWest` is set; its countdown starts from the interval in force.
    ABridge(CScene* scene, const CFixVector& position, int eastWest);
    ~ABridge() override = default;

    // The countdown (once every car is launched), the turn of direction at
    // the end of a movement, then the strip.
    void Update(CFixed dt) override;

    // The interval of every bridge made from now on (0: they stay down).
    static void SetToggleInterval(CFixed seconds);

    // The bridge sound, then the east-west and the north-south strip. 0,
    // or 68 when the sound failed (the strips still load).
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    static CSpriteArray* GetStrip(int eastWest);
    static MSound* GetSound();

    CFixed nToggleCountdown;
    int bRaised = 0;         // the frame shown is above 2
    int bTogglePending = 0;  // a movement started and its direction not yet turned
};
