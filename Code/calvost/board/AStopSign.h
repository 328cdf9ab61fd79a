#pragma once
// A stop sign on a grid node. Every car that reaches it stops and asks,
// once a second, whether it may go; the sign lets one car pass at a time,
// taking the waiting cars in round-robin order, and holds the next one
// for 1.5 s after each grant.
#include "calvost/board/ABoardItem.h"
#include "common/CActorSprite.h"

class CFileMM;
class CScreen;
class CSprite;

class AStopSign : public ABoardItem<CActorSprite> {
public:
    static constexpr int kQueuePlaces = 6;
    static constexpr int kDepth = 400;
    // 1.5 s from a grant until the next car may go.
    static constexpr CFixed kPassTime = CFixed::FromRaw(384);

    // The sign picture at a layout position; no car queued.
    AStopSign(CScene* scene, CFixVector position);
    ~AStopSign() override = default;

    // Cars still in play only.
    int CanCollide(CActor* other) override;
    // A car that holds no place takes place nInsert (whatever held it).
    void OnHit(CActor* other) override;
    // The passing car's place is freed 1.5 s after its grant.
    void Update(CFixed dt) override;

    // 1 when the car holds the place whose turn it is and no car is
    // passing: it passes now. Else 0.
    int MayPass(CActor* car);
    // Clears the car's queue place, if it has one.
    void RemoveCar(CActor* car);
    // 1 when the car holds a queue place.
    int IsQueued(const CActor* car) const;

    // The sign picture, one frame, after the manager's sound.
    static void LoadAssets(CFileMM* assets);
    static void FreeAssets();
    static CSprite* GetPicture();

    CActor* rgpQueue[kQueuePlaces] = {};
    int nInsert = 0;
    int nTurn = 0;
    int nPassing = 0;
    int bPassing = 0;
    CFixed nPassCountdown = kPassTime;

private:
    // The queue place the car holds, or -1.
    int PlaceOf(const CActor* car) const;
};
