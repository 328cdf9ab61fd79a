#pragma once
// One car of a round, or the all-terrain vehicle (VehicleType 2). It stands
// at the board edge until the start countdown ends, then drives from target
// to target, asking the board at every target where the road goes on. Its
// speed follows the panel's slider; a turn beyond the slider's mark, or a
// fast turn while oily, slides it off. It lights flags (the flags respond),
// uses fuel, waits at stop signs, refuels at gas stations, and reacts to
// other cars, motorcycles, trains, construction pits, rivers, oil and mud.
// A lost car reports to the car manager.
#include "calvost/vehicles/AVehicle.h"

class AConstruction;
class AGameCalvost;
class AGas;
class AStopSign;

class ACar : public AVehicle {
public:
    // The car file's sounds, in asset order (the first two are never played).
    enum CarSound : int { SOUND_UNUSED_A, SOUND_UNUSED_B, SOUND_REFUEL, SOUND_OUT_OF_GAS, kCarSounds };
    // The strips of one VehicleType block: driving, then four per heading
    // of each wreck kind.
    enum StripKind : int { STRIP_DRIVE = 0, STRIP_SQUASH = 1, STRIP_CRASH = 5, STRIP_SINK = 9 };
    static constexpr int kStrips = 61;
    static constexpr int kBlockStrips = 13;
    static constexpr int kAtvStrips = 9;  // no sinking strips
    static constexpr int kWaitDepth = 300;
    static constexpr int kSinkDepth = 425;
    static constexpr int kWreckDepth = 430;
    static constexpr int kEntryRun = 22;  // px to the first target
    // A dry car slows by this many px/s per second.
    static constexpr int kDryDeceleration = 64;
    static constexpr CFixed kStopAskTime = CFixed(1);             // between two requests at a sign
    static constexpr CFixed kStopCooldown = CFixed::FromRaw(384);  // 1.5 s the last sign is ignored
    static constexpr int kRefuelReach = 10;  // px behind the car's centre on the station

    // Standing at `position` facing `direction` until the start message is
    // gone; its first target lies 22 px ahead.
    ACar(CScene* scene, const CFixVector& position, int speed, int direction, int vehicleType);
    ~ACar() override = default;

    // Cars, flags, missiles, motorcycles, trains, rivers, oil, mud, gas
    // stations and stop signs, while neither this car nor the other is out
    // of play and this car is no wreck. (Construction pits test the cars.)
    int CanCollide(CActor* other) override;
    // The hit responses by the other's ActorKind (a missile does nothing
    // to a car; it only explodes on it).
    void OnHit(CActor* other) override;
    // Every car leaves at the round reset.
    void Reset(int a, int b) override;
    // Stores the heading, shows its driving frame and drives along it at
    // nSpeed (north, east, south and west only).
    void SetDirection(int direction) override;
    // Start, fuel, the stop sign, speed, arrival, the target query, then
    // the movement.
    void Update(CFixed dt) override;

    // nSpeed back to the full speed; refuelling while `flag` is set.
    void Refuel(int flag);

    int IsAtv() const { return nType == VEHICLE_ATV; }
    // Crashed, run over, fallen or sunk.
    int IsWreck() const { return bCrashed || bRunOver || bFell || bSunk; }

    // The car file's part of asset entry 6 (freeing first): four sounds, the
    // 61 strips, then the vehicle file's. 0, or 68 when a sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    // The strip of a kind for a VehicleType and heading; none for a type
    // without art (and for the all-terrain vehicle's sinking).
    static CSpriteArray* GetStrip(int vehicleType, StripKind kind, int direction);

    CFixVector ptCheckpoint;  // the current target, in vPosition coordinates
    int nOldDirection;        // the heading a turn comes from
    int nDriveSpeed = 0;      // px/s from the slider, at least 1
    int nAppliedSpeed = 0;    // px/s last written into the velocity
    int nFullSpeed;           // px/s of a full tank
    int bTurning = 0;
    int bWaitingToStart = 1;
    int bAtStopSign = 0;
    int bStopCooldown = 0;  // has just left pStopSign, which it ignores
    int bRefuelling = 0;
    int bOutOfGas = 0;  // the dry car has reported
    int bSlid = 0;
    CFixed nStopTimer = kStopAskTime;
    CFixed nCooldownTimer = kStopCooldown;
    AStopSign* pStopSign = nullptr;  // the sign it stopped at last
    CFixed nDrySlowdown;  // part of a px/s not yet taken off a dry car

private:
    AGameCalvost* Game() const;
    // 0 when a dry car stands frozen this frame.
    int UpdateFuel(CFixed dt);
    // Asks the sign once a second; the cooldown after leaving it.
    void UpdateStopSign(CFixed dt);
    void UpdateSpeed();
    void UpdateArrival();
    int TurnHasEnded() const;
    // The target query at a reached target.
    void AtCheckpoint();
    void WrapRound();
    int TurnRefused() const;
    void BeginTurn();
    void RefuseTurn();
    // The wrecks: no road, slid off, crashed, run over, sunk.
    void NoRoad();
    void Slide();
    void Crash();
    void RunOver();
    void Sink();
    void Fall();
    void EnterRiver(CActor* river);
    void TouchMud();
    void ReachStopSign(AStopSign* sign);
    void ReachPit(AConstruction* pit);
    void ReachStation(AGas* station);
    // The point kRefuelReach px behind the centre lies on the station.
    int IsTailOn(const CActor& station) const;
    // Sound, flag, state velocity, the wreck strip from its first frame.
    void Wreck(int AVehicle::*flag, Sound sound, StripKind strip);
    // Crashed, run over, fallen, sunk, in the water or refuelling.
    void UpdateState(CFixed dt);
    void FinishWreck();
    int TurnSpeed() const;
    // The driving velocity of the heading (and of the turn under way).
    CFixVector DriveVelocity() const;
    void ApplyDriveVelocity();
    // The reduced velocity of a changed state (wreck, mud, water).
    void ApplyStateVelocity();
    void SetDrivingAnimation();
    void SetWreckAnimation(StripKind strip);
};
