#pragma once
// A stray motorcycle of the manager's pool of four. Placed at a board edge
// it stands under the warning sign until the manager starts it, then it
// drives straight across. It crashes into cars, motorcycles and missiles,
// is run over by trains, sinks in rivers and falls into open pits; when it leaves the field or
// is shot the manager is asked for the award, once per trip.
#include "calvost/vehicles/AVehicle.h"

class AConstruction;
class CFileMM;

class AMotorcycle : public AVehicle {
public:
    static constexpr int kDriveDepth = 250;
    static constexpr int kSinkDepth = 420;
    static constexpr int kWreckDepth = 450;
    static constexpr int kStrips = 16;

    // Standing at a layout position facing `direction`, driving strip on.
    AMotorcycle(CScene* scene, const CFixVector& position, int speed, int direction);
    ~AMotorcycle() override = default;

    // Cars, missiles, motorcycles, trains, rivers and pits, while neither it nor
    // the other is out of play and it is no wreck.
    int CanCollide(CActor* other) override;
    // The hit responses by the other's ActorKind.
    void OnHit(CActor* other) override;
    // Hidden and standing at the manager's speed; then the vehicle's reset.
    void Reset(int a, int b) override;
    // Stores the heading, plays its driving strip and drives along it.
    void SetDirection(int direction) override;
    // Leaving the field, sinking, the end of a wreck, then the movement.
    void Update(CFixed dt) override;

    // Placed at an edge: a new trip that may earn its award again.
    void BeginTrip();
    // Crashed, run over, fallen or sunk.
    int IsWreck() const { return bCrashed || bRunOver || bFell || bSunk; }
    // A squashed wreck left standing: its pool slot is passed over.
    int IsStandingWreck() const { return bRunOver || bFell; }

    // The motorcycle file's 16 strips (freeing first).
    static void LoadAssets(CFileMM* assets);
    static void FreeAssets();

    // The trip has been awarded (left or shot).
    int bAwarded = 0;

private:
    enum State : int { STATE_DRIVE, STATE_SQUASH, STATE_CRASH, STATE_SINK };
    void SetStateAnimation(State state);
    void ApplyStateVelocity();
    void Crash();
    void Squash(int AVehicle::*flag, Sound sound);
    void EnterRiver(CActor* river);
    void ReachPit(AConstruction* pit);
    // Hidden and stopped outside the field; awarded once.
    void Leave();
    void Award();
    int IsOutsideField() const;
};
