#pragma once
// Places the round's gas stations one by one, with a sound, once every
// railway line is laid and the road links are revealed; with the first
// station it makes one fuel gauge per colour of car the level has, and
// their panel. It answers the cars' fuel questions, which the game scene
// forwards. A level without stations has no gauges and never runs dry.
#include "calvost/vehicles/AVehicleMgr.h"

class AGas;
class AGasGauge;
class BSound;
class CActorSprite;
class CFileMM;
class CScreen;
class CSprite;
struct ItemEntry;

class AGasMgr : public AVehicleMgr {
public:
    static constexpr int kStations = 8;
    static constexpr int kGauges = 4;
    static constexpr int kGaugeX = 662;
    static constexpr int kGaugeY = 323;
    static constexpr int kGaugeSpacing = 13;
    static constexpr int kPanelX = 660;
    static constexpr int kPanelY = 298;

    // The manager's pictures, in asset order after its sound.
    enum Picture : int {
        PICTURE_PANEL,
        PICTURE_STATION_EW,
        PICTURE_STATION_NS,
        PICTURE_GAUGE,  // shared by every colour
        PICTURE_GAUGE_RED,
        PICTURE_GAUGE_BLUE,
        PICTURE_GAUGE_PURPLE,
        PICTURE_GAUGE_YELLOW,
        kPictures
    };

    AGasMgr() = default;
    ~AGasMgr() override = default;

    // The round's stations, refills and capacity; no station or gauge yet
    // (the old ones remove themselves at the round reset, the panel now).
    void SetupRound(const LevelRecord& record) override;
    // Places the next station when its countdown has run out, every railway
    // line is laid and the road links are revealed.
    void Tick(CFixed dt) override;
    // A station on the link east (eastWest) or south of node (row, column);
    // the gauges and their panel come with the first. A station beyond the
    // eighth is only counted.
    void Spawn(int row, int column, int eastWest);

    // Every station of the round placed.
    int AllPlaced() const { return nPlaced == lItemCount; }
    // One unit from that type's gauge; nothing without one.
    void ConsumeFuel(int vehicleType);
    // 0 when that type has a gauge and it is empty, else 1.
    int HasFuel(int vehicleType) const;
    // That type's gauge full again, if it has one.
    void Refill(int vehicleType);
    // The gauge of a type, or null.
    AGasGauge* GaugeOf(int vehicleType) const;

    // The placement sound (68 when it fails), then the eight pictures.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    static BSound* GetSound();
    static CSprite* GetPicture(int picture);
    // The gauge picture of a colour, or null for a type without one.
    static CSprite* GaugePicture(int vehicleType);

    int lItemCount = 0;
    int nStationRefills = 0;
    int nFuelCapacity = 0;
    int bGaugesMade = 0;
    const ItemEntry* pItemEntry = nullptr;
    AGas* rgpStation[kStations] = {};
    CActorSprite* pGaugePanel = nullptr;
    AGasGauge* rgpGauge[kGauges] = {};  // VehicleType 0, 1, 6, 3

private:
    int MayPlace() const;
    void CreateGauges();
    void CreatePanel();
};
