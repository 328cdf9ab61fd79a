#pragma once
// A mud puddle on a node. Cars and motorcycles that cross it make it
// splash; the vehicles slow down themselves. A car other than the
// all-terrain vehicle earns the mud award 0.2 s after its last contact, so
// cars crossing within that time earn one award together.
#include "calvost/board/ABoardItem.h"
#include "common/CActorAnim.h"

class CFileMM;
class CScreen;

class AMud : public ABoardItem<CActorAnim> {
public:
    static constexpr int kDepth = 350;
    static constexpr CFixed kAwardDelay = CFixed::FromRaw(51);  // 0.2 s

    // At a layout position, still on its first frame.
    AMud(CScene* scene, const CFixVector& position);
    ~AMud() override = default;

    // Cars and motorcycles.
    int CanCollide(CActor* other) override;
    // A car in play splashes it and (unless the all-terrain vehicle)
    // starts the award delay again; a motorcycle only splashes it.
    void OnHit(CActor* other) override;
    // The award when its delay runs out, then the strip.
    void Update(CFixed dt) override;

    // The collision rule of the mud and the oil: a car or a motorcycle.
    static int CanCollideWith(const CActor* other);

    // The puddle's strip (freeing first).
    static void LoadAssets(CFileMM* assets);
    static void FreeAssets();

    CFixed nAwardCountdown;
};
