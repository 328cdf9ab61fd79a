/*
 * Places the round's gas stations from the level entries and keeps the fuel gauges that cars of
 * one colour share. Tick spawns a station each time the countdown ends, and the first Spawn also
 * builds the gauges and their panel. Fuel calls go by vehicle type through GaugeOf to a slot, and
 * a type without a gauge is treated as having fuel. The sound and pictures are static and must be
 * loaded before stations or gauges are made, because their constructors fetch pictures here.
 */
#include "calvost/board/AGasMgr.h"

#include <algorithm>
#include <iterator>

#include "calvost/board/AGas.h"
#include "calvost/board/AGasGauge.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/ASoundSet.h"
#include "calvost/vehicles/VehicleType.h"
#include "common/CActorSprite.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/DeleteAndClear.h"

namespace {

ASoundSet<1> s_sound;
CSprite* s_rgpPicture[AGasMgr::kPictures] = {};

// The gauges' colours, in the order of their slots and pictures.
constexpr int kGaugeTypes[AGasMgr::kGauges] = {VEHICLE_RED, VEHICLE_BLUE, VEHICLE_PURPLE, VEHICLE_YELLOW};

// One slot number serves kGaugeTypes, rgpGauge and the pictures from PICTURE_GAUGE_RED on, so all
// three must keep the same order. Purple is third: slot 2, picture PICTURE_GAUGE_RED + 2. Returns
// -1 for a type without a gauge.
int GaugeSlot(int vehicleType)
{
    const auto* found = std::find(std::begin(kGaugeTypes), std::end(kGaugeTypes), vehicleType);
    return found == std::end(kGaugeTypes) ? -1 : int(found - std::begin(kGaugeTypes));
}

CFixVector At(int x, int y, int z) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }

}  // namespace

void AGasMgr::SetupRound(const LevelRecord& record)
{
    AVehicleMgr::SetupRound(record);
    pItemEntry = record.rgStationEntry;
    lItemCount = record.lStationCount;
    nStationRefills = record.lStationRefills;
    nFuelCapacity = record.lFuelCapacity;
    bGaugesMade = 0;
    std::fill(std::begin(rgpGauge), std::end(rgpGauge), nullptr);
    std::fill(std::begin(rgpStation), std::end(rgpStation), nullptr);
    // The panel is a plain sprite rather than a board item, so it is removed here by hand.
    if (pGaugePanel)
        pGaugePanel->Kill();
    pGaugePanel = nullptr;
}

int AGasMgr::MayPlace() const
{
    return pGame && nCountdown > CFixed() && nPlaced < lItemCount && pGame->AllTracksPlaced() &&
           pGame->BoardRevealed();
}

void AGasMgr::Tick(CFixed dt)
{
    if (!MayPlace() || !CountDown(dt))
        return;
    if (nPlaced < kStations) {
        const char* entry = pItemEntry[nPlaced].rgch;
        // Digits 0-1 are the row, 2-3 the column, and a 3 in digit 4 means east-west: "02043" is
        // row 2, column 4, east-west.
        Spawn(EntryNumber(entry, 0, 2), EntryNumber(entry, 2, 2), EntryNumber(entry, 4, 1) == 3);
    } else {
        ++nPlaced;  // past the record's entries: counted, so the round completes
    }
    // Stations that are only counted also play the sound and take a full interval.
    s_sound.Play(0);
    nCountdown = nInterval;
}

void AGasMgr::Spawn(int row, int column, int eastWest)
{
    auto* free = std::find(std::begin(rgpStation), std::end(rgpStation), nullptr);
    if (free == std::end(rgpStation) || !pLevel) {
        // Counted even though nothing was made; otherwise AllPlaced would never become true.
        ++nPlaced;
        return;
    }
    if (!bGaugesMade) {
        CreateGauges();
        bGaugesMade = 1;
        CreatePanel();
    }
    int x = pLevel->lBoardX + pLevel->lMargin + column * pLevel->lColPitch;
    int y = pLevel->lBoardY + pLevel->lMargin + row * pLevel->lRowPitch;
    // Moves from the node to the middle of its link. With a column pitch of 60 and a margin of 10,
    // an east-west station at column 2 is at lBoardX + 10 + 120 + 30.
    if (eastWest)
        x += pLevel->lColPitch / 2;
    else
        y += pLevel->lRowPitch / 2;
    *free = new AGas(pGame, At(x, y, AGas::kDepth), eastWest, nStationRefills);
    (*free)->Show();
    ++nPlaced;
}

// A colour without cars gets no gauge and leaves no gap.
void AGasMgr::CreateGauges()
{
    int y = kGaugeY;
    for (int slot = 0; slot < kGauges; ++slot) {
        // The slot of an absent colour stays null while y does not advance: with only red and
        // purple present, the gauges sit at y 323 and 336 in slots 0 and 2.
        if (!pGame->IsVehicleTypePresent(kGaugeTypes[slot]))
            continue;
        rgpGauge[slot] = new AGasGauge(pGame, At(kGaugeX, y, AGasGauge::kDepth), kGaugeTypes[slot], nFuelCapacity);
        y += kGaugeSpacing;
    }
}

void AGasMgr::CreatePanel()
{
    pGaugePanel = new CActorSprite(pGame, At(kPanelX, kPanelY, AGasGauge::kDepth), s_rgpPicture[PICTURE_PANEL], 0);
}

AGasGauge* AGasMgr::GaugeOf(int vehicleType) const
{
    const int slot = GaugeSlot(vehicleType);
    return slot < 0 ? nullptr : rgpGauge[slot];
}

void AGasMgr::ConsumeFuel(int vehicleType)
{
    if (AGasGauge* gauge = GaugeOf(vehicleType))
        gauge->Consume();
}

int AGasMgr::HasFuel(int vehicleType) const
{
    const AGasGauge* gauge = GaugeOf(vehicleType);
    // With a capacity of 3, three units take the fraction through 2/3 and 1/3 to 0, and only then
    // is the answer 0.
    return !gauge || gauge->GetFraction() > 0.0f;
}

void AGasMgr::Refill(int vehicleType)
{
    if (AGasGauge* gauge = GaugeOf(vehicleType))
        gauge->Refill();
}

// --- assets ----------------------------------------------------------------

// The pictures load even after a failed sound, so the files after read their own chunks.
int AGasMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    const int result = s_sound.Load(screen, assets);
    // Reads the pictures in the order of the Picture enum, so the enum has to match the asset
    // file.
    for (CSprite*& picture : s_rgpPicture)
        picture = LoadSprite(assets, 1);
    return result;
}

void AGasMgr::FreeAssets()
{
    s_sound.Free();
    for (CSprite*& picture : s_rgpPicture)
        DeleteAndClear(picture);
}

void AGasMgr::SetSoundVolume(float volume) { s_sound.SetVolume(volume); }

BSound* AGasMgr::GetSound() { return s_sound.Get(0); }

CSprite* AGasMgr::GetPicture(int picture) { return picture >= 0 && picture < kPictures ? s_rgpPicture[picture] : nullptr; }

CSprite* AGasMgr::GaugePicture(int vehicleType)
{
    const int slot = GaugeSlot(vehicleType);
    return slot < 0 ? nullptr : s_rgpPicture[PICTURE_GAUGE_RED + slot];
}
