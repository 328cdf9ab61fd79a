#pragma once
// Launches the cars of a round one by one at the board edge, once every
// other kind of board item is in place, running the start lights while it
// does; then drops oil under random cars at the level's interval (with the
// Distractions option on) and lets the cars ask for targets once the start
// countdown has ended. It counts the cars of each VehicleType still in play
// and fails the round, with the lost car's reason, when the last car of a
// type is lost. It also tells the board whether a push would sweep a car.
#include "calvost/vehicles/AVehicleMgr.h"
#include "calvost/vehicles/VehicleType.h"

class ACar;
class BSound;
class CFileMM;
class CScreen;

class ACarMgr : public AVehicleMgr {
public:
    static constexpr int kSlots = 16;
    static constexpr int kEdgeOffset = 6;  // px

    // The manager's sounds, in asset order.
    enum Sound : int { SOUND_ENGINE, SOUND_LAUNCH, kSoundCount };

    // One car entry of the level record (RRCCTDX).
    struct CarEntry {
        int nRow = 1;
        int nCol = 0;
        int nDirection = DIR_E;
        int nType = VEHICLE_RED;
    };

    // Publishes itself in pInstance.
    ACarMgr();
    ~ACarMgr() override;

    // The round's cars, geometry and oil interval; no car yet, counts 0.
    void SetupRound(const LevelRecord& record) override;
    // Launching, oil drops, and the target queries switched on once the
    // start message is gone.
    void Tick(CFixed dt) override;

    // Car entry `index` of the round's record.
    CarEntry ParseCarEntry(int index) const;
    // 1 when a push of link (row, col) towards `direction` (1, 3, 5, 7)
    // sweeps no car other than the all-terrain vehicle or a finished wreck.
    int IsCellFree(int row, int col, int direction) const;

    // A car of that type is lost; the last of its type fails the round with
    // the reason unless its colour is complete. The all-terrain vehicle
    // lost in a crash or to a train pays its award.
    void LoseCarCrash(int vehicleType);
    void LoseCarTrain(int vehicleType);
    void LoseCarWater(int vehicleType);
    void LoseCarNoRoad(int vehicleType);
    void LoseCarSlide(int vehicleType, int oily);

    int AllLaunched() const { return nPlaced == nCount; }
    void StopEngineSound();
    // Every car by the Distractions option: the all-terrain vehicle hidden
    // at 0, every car in play shown otherwise.
    void ApplyDistractions();
    // The round has a car of that type.
    int HasType(int vehicleType) const;
    // Cars of that type launched and not yet lost; 0 for a type without art.
    int CarsLeft(int vehicleType) const;

    // The manager's part of asset entry 6 (freeing first): its two sounds,
    // then the car file's. 0, or 68 when a sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    // A loaded sound, or null.
    static BSound* GetSound(Sound sound);

    // The one car manager, for the cars.
    static ACarMgr* pInstance;
    // The cars may ask for their next target.
    static int bCheckpointsOn;

    ACar* rgpCar[kSlots] = {};
    int rgbHasType[kVehicleBlocks] = {};  // by VehicleBlock
    int nRows = 0;
    int nCols = 0;
    int nBoardY = 0;
    int nBoardX = 0;
    int nRowPitch = 0;
    int nColPitch = 0;
    int nMargin = 0;
    int rgnLeft[kVehicleTypeSlots] = {};  // by VehicleType
    CFixed nEdgeOffset = CFixed(kEdgeOffset);
    CFixed nOilInterval;
    CFixed nOilCountdown;

private:
    // Every other kind of item is in place and cars may go.
    int MayLaunch() const;
    void TickLaunch(CFixed dt);
    void Launch(const CarEntry& entry);
    void PlayLaunchSounds(const ACar& car);
    void TickOilDrops(CFixed dt);
    void ApplyDistractions(ACar& car, int distractions);
    void LoseCar(int vehicleType, int reason, int atvAward);
};
