#pragma once
// The train manager: a pool of four trains for the whole game scene. Every
// train interval (counted whenever the start message is not shown) it sends
// the next pool train down a random railway line of the level in a random
// one of its two directions, from just outside the board, sounding the
// horn. A train that leaves earns lTrainPoints, at most lTrainAwards times
// in the game.
#include "calvost/vehicles/AVehicleMgr.h"

class ATrain;
class CFileMM;
class CScreen;
class MSound;

class ATrainMgr : public AVehicleMgr {
public:
    static constexpr int kPool = 4;
    static constexpr int kStartBefore = -20;  // x or y of a train entering east or south
    static constexpr int kStartRight = 650;   // x of a train entering west
    static constexpr int kStartBelow = 600;   // y of a train entering north

    // The pool, parked hidden on the current level's board; publishes
    // itself in pInstance.
    ATrainMgr();
    ~ATrainMgr() override;

    // lTrainPoints while fewer than lTrainAwards awards were given in the
    // game, then 0.
    int GetAward() override;
    // The level's railway lines, train interval, speed and awards; the
    // first train one interval from now.
    void SetupRound(const LevelRecord& record) override;
    // Counts down while the start message is not shown and the fade-out is
    // not over; sends the next train when the interval has run out.
    void Tick(CFixed dt) override;

    // A train has left the field: the panel asks for its award.
    void OnTrainLeft();

    // The horn, then the train file's four strips. 0, or 68 when the horn
    // failed (the strips still load).
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    static MSound* GetHorn();

    static ATrainMgr* pInstance;

    ATrain* rgpTrain[kPool] = {};

private:
    void CreatePool();
    void SendNext();
};
