#pragma once
// Sends stray motorcycles across the board while the Distractions option
// is on: every interval (half of it at 2) the next of a pool of four is
// placed just outside a random edge on a random node line, facing in,
// under a blinking warning sign; after the warning delay it starts. It
// pays the bounded award for a motorcycle that leaves or is shot.
#include "calvost/vehicles/AVehicleMgr.h"

class AMotorcycle;
class CActorSprite;
class CFileMM;
class CScreen;

class AMotorcycleMgr : public AVehicleMgr {
public:
    static constexpr int kPool = 4;
    static constexpr CFixed kBlinkPeriod = CFixed::FromRaw(76);  // 0.296875 s
    static constexpr int kWarningDepth = 260;

    // The pool of four hidden motorcycles and the hidden warning sign, in
    // the game scene; publishes itself in pInstance.
    AMotorcycleMgr();
    // The motorcycles and the sign belong to the scene.
    ~AMotorcycleMgr() override;

    // lMotorcycleAwards awards of lMotorcyclePoints, counted across rounds.
    int GetAward() override;
    // The round's interval, delay, speed and award; nothing waiting.
    void SetupRound(const LevelRecord& record) override;
    // Placement, start and the warning's blinking.
    void Tick(CFixed dt) override;

    // The warning goes when the motorcycle under it crashes.
    void HideWarning(AMotorcycle* motorcycle);
    // A motorcycle left the field or was shot: the panel's award.
    void OnMotorcycleLeft();
    // The pool slot the next placement and start use.
    AMotorcycle* Current() const;

    // The manager's two sounds and the warning frame, then the motorcycle
    // file's strips (freeing first). 0, or 68 when a sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);

    static AMotorcycleMgr* pInstance;

    AMotorcycle* rgpMotorcycle[kPool] = {};
    CActorSprite* pWarning = nullptr;
    int bWaiting = 0;
    int bWarningShown = 0;
    CFixed nBlinkCountdown = kBlinkPeriod;

private:
    void CreatePool();
    // The placement interval, halved at Distractions 2.
    CFixed PlacementInterval() const;
    void TickPlacement(CFixed dt);
    void Place();
    void TickStart(CFixed dt);
    void TickBlink(CFixed dt);
};
