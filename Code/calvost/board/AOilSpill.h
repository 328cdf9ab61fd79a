#pragma once
// An oil spill on a node, or one dropped under a driving car. It is inert
// for 1.2 s after it appears and after each car it counts; a counted car
// earns the oil award (not the all-terrain vehicle) and makes it splash,
// and 5 s after the last counted car the spill fades away. The vehicles
// get oily themselves on every contact with an armed spill.
#include "calvost/board/ABoardItem.h"
#include "common/CActorAnim.h"

class AOilSpillMgr;
class CFileMM;
class CScreen;

class AOilSpill : public ABoardItem<CActorAnim> {
public:
    static constexpr int kDepth = 350;
    static constexpr CFixed kArmTime = CFixed::FromRaw(307);  // 1.2 s
    static constexpr CFixed kFadeTime = CFixed(5);

    // At a layout position, lying east-west or north-south; arming. Plays
    // the oil sound unless the Distractions option is 0.
    AOilSpill(CScene* scene, const CFixVector& position, int eastWest);
    ~AOilSpill() override = default;

    // Cars and motorcycles.
    int CanCollide(CActor* other) override;
    // A car counted (award, splash, fade restarted, inert again) unless
    // the spill is arming or fading; a motorcycle only splashes it.
    void OnHit(CActor* other) override;
    // Arming, the end of the fade, the fade's start, then the strip.
    void Update(CFixed dt) override;

    // The oil spill file's part of asset entry 6 (freeing first): the sound,
    // then the four strips. 0, or 68 when the sound failed (the strips
    // still load).
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    // The manager whose list a faded spill leaves; none to forget it.
    static void SetManager(AOilSpillMgr* manager);

    int bFading = 0;
    CFixed nFadeCountdown;
    CFixed nArmCountdown = kArmTime;

private:
    void SetupAnim(int eastWest);
    void FadeAnim(int eastWest);
};
