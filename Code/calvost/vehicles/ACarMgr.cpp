/*
 * Runs the cars' side of a round from launch to loss. SetupRound copies geometry, speed and
 * intervals out of the level record and zeroes the counts; Tick then launches one car per
 * countdown and, once all are out, counts towards oil drops. The oil drops, the Distractions
 * switch and the push test share rgpCar, which is filled in launch order and can hold null slots.
 * The LoseCar methods lower the per-type counts that Launch raised. The sounds belong to the file,
 * not to a manager, so the static functions work without an instance.
 */
#include "calvost/vehicles/ACarMgr.h"

#include <algorithm>
#include <iterator>

#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ASoundSet.h"
#include "common/CStatus.h"

ACarMgr* ACarMgr::pInstance = nullptr;
int ACarMgr::bCheckpointsOn = 0;

namespace {

ASoundSet<ACarMgr::kSoundCount> s_sounds;

// 256 raw units make one second, so 128 is half a second and 64 a quarter.
const CFixed kInterval = CFixed::FromRaw(128);     // 0.5 s
const CFixed kFastInterval = CFixed::FromRaw(64);  // 0.25 s, five cars or more
constexpr int kFastCount = 5;
constexpr int kEntrySize = 8;
constexpr int kEntryMargin = 12;  // px from the edge offset to the car

}  // namespace

ACarMgr::ACarMgr() { pInstance = this; }

ACarMgr::~ACarMgr()
{
    // If a newer manager has already published itself, its pointer must survive the end of the old
    // one.
    if (pInstance == this)
        pInstance = nullptr;
}

// --- assets ------------------------------------------------------------------

int ACarMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    // Both loads run even when the first fails, and the manager's own error is the one returned.
    // The order follows the asset entry, sounds of the manager first.
    const int sounds = s_sounds.Load(screen, assets);
    const int cars = ACar::LoadAssets(screen, assets);
    return sounds ? sounds : cars;
}

void ACarMgr::FreeAssets()
{
    s_sounds.Free();
    ACar::FreeAssets();
}

void ACarMgr::SetSoundVolume(float volume)
{
    s_sounds.SetVolume(volume);
    ACar::SetSoundVolume(volume);
}

BSound* ACarMgr::GetSound(Sound sound) { return s_sounds.Get(sound); }

void ACarMgr::StopEngineSound() { s_sounds.Stop(SOUND_ENGINE); }

// --- the round -------------------------------------------------------------------

void ACarMgr::SetupRound(const LevelRecord& record)
{
    std::fill(std::begin(rgbHasType), std::end(rgbHasType), 0);
    nRows = record.lRows;
    nCols = record.lCols;
    nBoardY = record.lBoardY;
    nBoardX = record.lBoardX;
    nRowPitch = record.lRowPitch;
    nColPitch = record.lColPitch;
    nMargin = record.lMargin;
    if (MSound* engine = s_sounds.Get(SOUND_ENGINE)) {
        engine->Stop();
        engine->Rewind();
    }
    // The clamp keeps nPlaced usable as an index into rgpCar and the record's car entries: a count
    // of 20 becomes 16, a negative one 0.
    nCount = std::clamp(record.lCarCount, 0, kSlots);
    nSpeed = record.lCarReserve;
    // An interval of 0 or less turns oil drops off for the round, since TickOilDrops returns on
    // such a countdown.
    nOilInterval = nOilCountdown = CFixed(record.lOilDropInterval);
    // The previous round's cars remove themselves at the round reset.
    std::fill(std::begin(rgpCar), std::end(rgpCar), nullptr);
    std::fill(std::begin(rgnLeft), std::end(rgnLeft), 0);
    bCheckpointsOn = 0;
    AVehicleMgr::SetupRound(record);
    nInterval = nCount >= kFastCount ? kFastInterval : kInterval;
    nCountdown = nInterval;
    for (int i = 0; i < nCount; ++i) {
        const int block = VehicleBlock(ParseCarEntry(i).nType);
        if (block >= 0)
            rgbHasType[block] = 1;
    }
}

ACarMgr::CarEntry ACarMgr::ParseCarEntry(int index) const
{
    CarEntry entry;
    // With no level or a bad index the caller gets the CarEntry defaults: a red car heading east
    // at row 1, column 0.
    if (!pLevel || index < 0 || index >= kSlots)
        return entry;
    const char* text = pLevel->rgCarEntry[index].rgch;
    static_assert(sizeof pLevel->rgCarEntry[0].rgch == kEntrySize);
    // An entry starting "030425" gives row 3, column 4, type 2 and direction 5.
    entry.nRow = EntryNumber(text, 0, 2);
    entry.nCol = EntryNumber(text, 2, 2);
    entry.nType = EntryNumber(text, 4, 1);
    entry.nDirection = EntryNumber(text, 5, 1);
    return entry;
}

void ACarMgr::Tick(CFixed dt)
{
    // Worked out afresh each tick, so the queries stay off without a game or while the start
    // message shows.
    bCheckpointsOn = 0;
    TickLaunch(dt);
    TickOilDrops(dt);
    if (pGame && !pGame->bStartMessageShown)
        bCheckpointsOn = 1;
}

int ACarMgr::MayLaunch() const
{
    const AGameCalvost& g = *pGame;
    return g.AllTracksPlaced() && g.AllRiversPlaced() && g.AllOilSpillsPlaced() && g.AllMudPlaced() &&
           g.AllGasStationsPlaced() && g.AllStopSignsPlaced() && g.AllBridgesPlaced() && g.BoardRevealed() &&
           g.AllConstructionPlaced() && g.AllFlagsPlaced() && g.CanLaunchCars();
}

void ACarMgr::TickLaunch(CFixed dt)
{
    // The pGame test must come before MayLaunch, which dereferences it unchecked.
    if (!pGame || nCountdown <= CFixed() || nPlaced >= nCount || !MayLaunch())
        return;
    pGame->RunStartLights();
    if (!CountDown(dt))
        return;
    Launch(ParseCarEntry(nPlaced));
    // Raised only after Launch, which uses nPlaced as the car's slot and to recognise the last
    // car. An entry without art still uses up its slot, leaving it null, so AllLaunched can become
    // true.
    ++nPlaced;
    nCountdown = nInterval;
}

void ACarMgr::Launch(const CarEntry& entry)
{
    // A type without art gets no car (the validator refuses such levels).
    if (!IsCarType(entry.nType))
        return;
    // The car stands this far inside the side of its entry cell that it is heading for. With a
    // column pitch of 100 and a margin of 10, reach is 6 + 10 + 12 = 28, so dx is 28 heading west
    // and 72 heading east.
    const int reach = nEdgeOffset.ToInt() + pGame->GetMargin() + kEntryMargin;
    int dx = 0, dy = 0;
    switch (entry.nDirection) {
    case DIR_W: dx = reach; break;
    case DIR_E: dx = pGame->GetColPitch() - reach; break;
    case DIR_N: dy = reach; break;
    default: dy = pGame->GetRowPitch() - reach; break;
    }
    const int x = pGame->GetBoardX() + entry.nCol * pGame->GetColPitch() + pGame->GetMargin() + dx;
    const int y = pGame->GetBoardY() + entry.nRow * pGame->GetRowPitch() + pGame->GetMargin() + dy;
    const CFixVector position(CFixed(x), CFixed(y), CFixed(ACar::kWaitDepth));
    auto* car = new ACar(pGame, position, nSpeed, entry.nDirection, entry.nType);
    rgpCar[nPlaced] = car;
    // Has to precede PlayLaunchSounds, which reads bHidden.
    ApplyDistractions(*car, Distractions());
    PlayLaunchSounds(*car);
    ++rgnLeft[entry.nType];
}

void ACarMgr::PlayLaunchSounds(const ACar& car)
{
    // The last car starts the engine sound along with its launch sound, hidden or not. When the
    // engine sound isn't loaded or the game is fading out, it is treated like any earlier car.
    if (s_sounds.Get(SOUND_ENGINE) && nPlaced + 1 == nCount && !pGame->IsFadingOut()) {
        s_sounds.Play(SOUND_LAUNCH);
        s_sounds.Play(SOUND_ENGINE, 1);
    } else if (!car.bHidden) {
        s_sounds.Play(SOUND_LAUNCH);
    }
}

void ACarMgr::TickOilDrops(CFixed dt)
{
    // Without a launched car there is nobody to drop oil under.
    if (nOilCountdown <= CFixed() || nPlaced == 0 || !AllLaunched() || Distractions() == 0)
        return;
    nOilCountdown = nOilCountdown - dt;
    if (nOilCountdown > CFixed())
        return;
    // Reloaded before the draw, so picking an empty slot or a hidden car still costs a full
    // interval.
    nOilCountdown = nOilInterval;
    ACar* car = rgpCar[CStatus::Random(nPlaced)];
    if (car && !car->bHidden)
        pGame->DropOil(*car);
}

// --- distractions ----------------------------------------------------------------

void ACarMgr::ApplyDistractions()
{
    const int distractions = Distractions();
    for (ACar* car : rgpCar)
        if (car)
            ApplyDistractions(*car, distractions);
}

void ACarMgr::ApplyDistractions(ACar& car, int distractions)
{
    // A car out of play is not shown again when the option changes in mid-round.
    if (distractions == 0 && car.IsAtv())
        car.Hide();
    else if (!car.bOutOfPlay)
        car.Show();
}

int ACarMgr::HasType(int vehicleType) const
{
    const int block = VehicleBlock(vehicleType);
    return block >= 0 && rgbHasType[block];
}

int ACarMgr::CarsLeft(int vehicleType) const { return IsCarType(vehicleType) ? rgnLeft[vehicleType] : 0; }

// --- pushes -----------------------------------------------------------------------

int ACarMgr::IsCellFree(int row, int col, int direction) const
{
    // Finds the cell the push sweeps. For link (3, 4) that is cell (2, 4) going north, (3, 3)
    // going west, and (3, 4) itself going east or south. A push over the board's rim, or an
    // unknown direction, counts as not free.
    int cellRow = row, cellCol = col;
    switch (direction) {
    case DIR_N:
        if (row == 0)
            return 0;
        cellRow = row - 1;
        break;
    case DIR_E:
        if (col == nCols - 1)
            return 0;
        break;
    case DIR_S:
        if (row == nRows - 1)
            return 0;
        break;
    case DIR_W:
        if (col == 0)
            return 0;
        cellCol = col - 1;
        break;
    default:
        return 0;
    }
    // The cell in client pixels, as the cars' rectangles are.
    const int originX = pGame ? pGame->nOriginX.ToInt() : 0;
    const int originY = pGame ? pGame->nOriginY.ToInt() : 0;
    const int left = nBoardX + cellCol * nColPitch - originX;
    const int top = nBoardY + cellRow * nRowPitch - originY;
    // The margin is added so the rectangle takes in the border on both sides of the cell: pitch
    // 100 and margin 10 give 110 px.
    const int right = left + nColPitch + nMargin;
    const int bottom = top + nRowPitch + nMargin;
    for (const ACar* car : rgpCar) {
        if (!car || car->bOutOfPlay || car->IsAtv())
            continue;
        const ActorRect& r = car->rcBounds;
        // Strict comparisons let a car that merely touches the edge pass: with left at 200, a car
        // ending at 200 is clear and one ending at 201 blocks.
        if (left < r.right && right > r.left && top < r.bottom && bottom > r.top)
            return 0;
    }
    return 1;
}

// --- losses -----------------------------------------------------------------------

void ACarMgr::LoseCarCrash(int vehicleType) { LoseCar(vehicleType, FAIL_CRASH, 1); }
void ACarMgr::LoseCarTrain(int vehicleType) { LoseCar(vehicleType, FAIL_TRAIN, 1); }
void ACarMgr::LoseCarWater(int vehicleType) { LoseCar(vehicleType, FAIL_WATER, 0); }
void ACarMgr::LoseCarNoRoad(int vehicleType) { LoseCar(vehicleType, FAIL_NO_ROAD, 0); }
void ACarMgr::LoseCarSlide(int vehicleType, int oily) { LoseCar(vehicleType, oily ? FAIL_OIL : FAIL_TOO_FAST, 0); }

// With two cars of a type launched, the first loss leaves 1 and reports nothing; the second leaves
// 0 and calls OnCarLost with its own reason.
void ACarMgr::LoseCar(int vehicleType, int reason, int atvAward)
{
    if (IsCarType(vehicleType)) {
        // Losses after the last keep counting below 0; the panel ignores a
        // decided round.
        const int left = --rgnLeft[vehicleType];
        // The test for left >= 0 pays no award for losses beyond the number launched.
        if (atvAward && vehicleType == VEHICLE_ATV && left >= 0 && pStatus)
            pStatus->AwardAtvLoss();
        if (left <= 0 && pStatus)
            pStatus->OnCarLost(vehicleType, reason);
    }
    // Any loss silences the engine, even while other cars are still driving.
    StopEngineSound();
}
