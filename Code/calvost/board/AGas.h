#pragma once
// A gas station on a road link. A car (not the all-terrain vehicle) that
// drives onto it while it has refills left stops for 2 s; then its colour's
// gauge is filled and it drives on. The station ignores cars while it
// refuels and for 1 s after, so a second car passes through. A station
// with refills shows their number in a label and counts it down; one made
// with fewer than 1 refill refuels without limit and has no label.
#include "calvost/board/ABoardItem.h"
#include "common/CActorSprite.h"

class ACar;
class AGasMgr;
class CActorButton;

class AGas : public ABoardItem<CActorSprite> {
public:
    static constexpr int kDepth = 200;
    static constexpr int kLabelOffset = 30;  // px above (east-west) or left (north-south)
    static constexpr CFixed kRefuelTime = CFixed(2);
    static constexpr CFixed kLeaveTime = CFixed(1);

    // The east-west or north-south picture at a layout position, with its
    // refills (below 1: unlimited).
    AGas(CScene* scene, CFixVector position, int eastWest, int refills);
    // The label belongs to the scene.
    ~AGas() override = default;

    // Cars still in play.
    int CanCollide(CActor* other) override;
    // Nothing: the car's response does the work.
    void OnHit(CActor* other) override;
    // On the board: removed with its label; then the base.
    void Reset(int a, int b) override;
    // The refuelling and leaving times; a refuelling ends, unless the round
    // is won, with the car driving on and its colour's gauge full.
    void Update(CFixed dt) override;

    // Unlimited, or refills left.
    int CanRefuel() const { return bUnlimited || nRefills > 0; }
    // The car stands here for 2 s; the station ignores cars meanwhile.
    void BeginRefuel(ACar* car);

    // The gas manager the stations refill the gauges through.
    static void SetManager(AGasMgr* manager);

    ACar* pCar = nullptr;
    CFixed nRefuelCountdown = kRefuelTime;
    CFixed nLeaveCountdown = kLeaveTime;
    int bRefuelling = 0;
    int bLeaving = 0;
    int bUnlimited = 0;
    int nRefills;
    CActorButton* pLabel = nullptr;
    char szRefills[4] = {};

private:
    void UpdateLeaving(CFixed dt);
    void UpdateRefuel(CFixed dt);
    void EndRefuel();
    void CreateLabel();
    void ShowRefills();
};
