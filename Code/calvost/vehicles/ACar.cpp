/*
 * Drives a car over the board from checkpoint to checkpoint and plays out what becomes of it when
 * it is wrecked. Update is the hub: it settles fuel, stop sign, speed and arrival in that order,
 * and a car standing at its checkpoint then asks the vehicle manager for the next heading and
 * target. The answer leads to driving straight on, a turn, a refused turn or a wreck. Collisions
 * arrive through OnHit, which mostly sets state flags that later frames act on. Wrecks go through
 * one shared routine, report their loss to the car manager and end in FinishWreck once their strip
 * has finished.
 */
#include "calvost/vehicles/ACar.h"

#include <algorithm>
#include <cmath>

#include "calvost/board/AConstruction.h"
#include "calvost/board/AGas.h"
#include "calvost/board/AStopSign.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/ACarMgr.h"
#include "calvost/vehicles/ASoundSet.h"
#include "common/CFileMM.h"
#include "common/CSpriteA.h"
#include "common/CStatus.h"
#include "common/DeleteAndClear.h"

namespace {

ASoundSet<ACar::kCarSounds> s_sounds;
// Shared by all cars and laid out in blocks of kBlockStrips per vehicle type; GetStrip computes
// the index. Freeing them affects each car that still shows one.
CSpriteArray* s_rgpStrip[ACar::kStrips] = {};

constexpr float kDriveRate = 12.0f;
constexpr int kWaterRun = 10;  // px a car drives into a river before it sinks

// Frames per second of the wreck strips.
float WreckRate(ACar::StripKind kind)
{
    switch (kind) {
    case ACar::STRIP_CRASH: return 10.0f;
    case ACar::STRIP_SQUASH: return 8.0f;
    default: return 6.0f;  // sinking
    }
}

// The state velocity factors (CFixed raw values).
const CFixed kSlidFactor = CFixed::FromRaw(204);
// The raw values are 256ths, so 76 is about 0.3 of the speed, 128 is 0.5, 230 about 0.9, 102 about
// 0.4 and 25 about 0.1.
const CFixed kMuddyFactor = CFixed::FromRaw(76);
const CFixed kWreckFactor = CFixed::FromRaw(128);
const CFixed kFellFactor = CFixed::FromRaw(230);
const CFixed kAtvFactor = CFixed::FromRaw(102);
const CFixed kCrawlFactor = CFixed::FromRaw(25);

// The unit components of a heading, north first, clockwise; none for a
// value that is no heading.
struct Unit {
    int dx, dy;
};
Unit UnitOf(int direction)
{
    // Diagonals have both components at 1, so a velocity built from them is about 1.41 times as
    // fast as the same speed on a main heading.
    static constexpr Unit kUnits[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    return direction >= DIR_N && direction <= DIR_NW ? kUnits[direction - 1] : Unit{0, 0};
}

CFixVector Along(int direction, int speed)
{
    const Unit unit = UnitOf(direction);
    return CFixVector(CFixed(unit.dx * speed), CFixed(unit.dy * speed), CFixed());
}

bool IsMainHeading(int direction)
{
    return direction == DIR_N || direction == DIR_E || direction == DIR_S || direction == DIR_W;
}

// Which of the four strips of a wreck kind: by the heading's quarter.
int HeadingQuarter(int direction) { return direction >= DIR_N && direction <= DIR_NW ? (direction - 1) / 2 : 0; }

// Old heading = new + 2 (or new - 6): the turn is anticlockwise.
bool IsAnticlockwise(int oldDirection, int newDirection)
{
    // Headings run clockwise from north = 1 with main headings two apart. East (3) to north (1)
    // fits the first test, and north (1) to west (7) fits the second, which covers the wrap from 1
    // back to 7.
    return oldDirection == newDirection + 2 || oldDirection == newDirection - 6;
}

}  // namespace

ACar::ACar(CScene* scene, const CFixVector& position, int speed, int direction, int vehicleType)
    : AVehicle(scene, position, speed, direction, vehicleType), nOldDirection(direction), nFullSpeed(speed)
{
    nKind = KIND_CAR;
    const CFixVector run = Along(direction, kEntryRun);
    // The first checkpoint lies kEntryRun straight ahead, so a new car first drives onto the board
    // before it asks for a waypoint.
    ptCheckpoint = CFixVector(vPosition.x + run.x, vPosition.y + run.y, vPosition.z);
    SetDirection(direction);
}

AGameCalvost* ACar::Game() const { return static_cast<AGameCalvost*>(g_pGame); }

// --- assets ------------------------------------------------------------------

int ACar::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    const int sounds = s_sounds.Load(screen, assets);
    for (CSpriteArray*& strip : s_rgpStrip)
        strip = LoadSpriteArray(assets, 1);
    const int vehicle = AVehicle::LoadAssets(screen, assets);
    // A sound error takes precedence over the base class's result, but the strips and the base
    // assets are loaded either way.
    return sounds ? sounds : vehicle;
}

void ACar::FreeAssets()
{
    s_sounds.Free();
    for (CSpriteArray*& strip : s_rgpStrip)
        DeleteAndClear(strip);
    AVehicle::FreeAssets();
}

void ACar::SetSoundVolume(float volume)
{
    s_sounds.SetVolume(volume);
    AVehicle::SetSoundVolume(volume);
}

CSpriteArray* ACar::GetStrip(int vehicleType, StripKind kind, int direction)
{
    const int block = VehicleBlock(vehicleType);
    if (block < 0)
        return nullptr;
    // A wreck kind's value is the offset of its first strip in the block, and the heading's
    // quarter picks one of four from there. The all-terrain vehicle has its own strip count, so an
    // offset beyond it gives null and never reaches into another block.
    const int offset = kind == STRIP_DRIVE ? 0 : kind + HeadingQuarter(direction);
    const int count = vehicleType == VEHICLE_ATV ? kAtvStrips : kBlockStrips;
    return offset < count ? s_rgpStrip[block * kBlockStrips + offset] : nullptr;
}

// --- the animations ------------------------------------------------------------

void ACar::SetDrivingAnimation()
{
    const CAnimParams params{0, MIRROR_NONE, kDriveRate};
    SetAnimation(GetStrip(int(nType), STRIP_DRIVE, int(nDirection)), &params, 0, 0);
    // The driving strip has one frame per heading, so frame and stop frame are the same and the
    // picture stands still until BeginTurn moves the stop frame.
    ShowFrame(int(nDirection) - 1);
    SetStopFrame(int(nDirection) - 1);
    bFinished = 0;
}

void ACar::SetWreckAnimation(StripKind strip)
{
    const CAnimParams params{0, MIRROR_NONE, WreckRate(strip)};
    SetAnimation(GetStrip(int(nType), strip, int(nDirection)), &params, 0, 0);
    ShowFirst();
    bHold = 1;
    // No stop frame, so the strip is not cut short by the one left from driving; its end shows in
    // bFinished, which UpdateState waits for.
    SetStopFrame(-1);
    bFinished = 0;
}

// --- velocities ----------------------------------------------------------------

int ACar::TurnSpeed() const { return std::max(1, nDriveSpeed * 6 / 10); }

CFixVector ACar::DriveVelocity() const
{
    // The all-terrain vehicle ignores the slider.
    const int atvSpeed = std::max(1, nBaseSpeed);
    // Straight on, the full speed goes along the heading. In a turn, 60% goes along the old and
    // the new heading at once, which gives a diagonal: from north to east at drive speed 50 the
    // velocity is (30, -30).
    if (!bTurning)
        return Along(int(nDirection), IsAtv() ? atvSpeed : nDriveSpeed);
    const int t = IsAtv() ? atvSpeed : TurnSpeed();
    const CFixVector from = Along(nOldDirection, t), to = Along(int(nDirection), t);
    return CFixVector(from.x + to.x, from.y + to.y, CFixed());
}

void ACar::ApplyDriveVelocity() { SetVelocityVector(DriveVelocity()); }

void ACar::ApplyStateVelocity()
{
    // The order of the tests matters, since several flags can be set together. A slide sets bSlid
    // as well as bCrashed and must get 0.8, not the 0.5 of a crash. A sinking car matches none of
    // the tests unless it is muddy, and so keeps the crawl factor.
    CFixed factor = kCrawlFactor;
    if (bSlid)
        factor = kSlidFactor;
    else if (bMuddy)
        factor = kMuddyFactor;
    else if (bCrashed || bRunOver)
        factor = kWreckFactor;
    else if (bFell)
        factor = kFellFactor;
    else if (IsAtv())
        factor = kAtvFactor;
    const Unit unit = UnitOf(int(nDirection));
    SetVelocity(CFixed(unit.dx * nSpeed) * factor, CFixed(unit.dy * nSpeed) * factor, CFixed());
}

void ACar::SetDirection(int direction)
{
    AVehicle::SetDirection(direction);
    SetDrivingAnimation();
    // A diagonal heading changes the picture but leaves the velocity as it was.
    if (IsMainHeading(direction))
        SetVelocityVector(Along(direction, nSpeed));
}

void ACar::Refuel(int flag)
{
    nSpeed = nFullSpeed;
    bRefuelling = flag;
}

// --- the frame -------------------------------------------------------------------

void ACar::Update(CFixed dt)
{
    AGameCalvost* game = Game();
    if (bWaitingToStart && game && !game->bStartMessageShown) {
        bWaitingToStart = 0;
        Go();
    }
    // A zero means the car stands with an empty tank, and the whole frame is skipped, the base
    // class's movement and animation included.
    if (!UpdateFuel(dt))
        return;
    UpdateStopSign(dt);
    // Wrecks, cars in water and refuelling cars bypass steering, so they neither follow the slider
    // nor ask for a checkpoint.
    if (IsWreck() || bInWater || bRefuelling) {
        UpdateState(dt);
        return;
    }
    UpdateSpeed();
    UpdateArrival();
    // Runs after UpdateArrival so that a car which has just arrived gets its next target in the
    // same frame. A car held at a stop sign also stands still, and must not use up fuel or a
    // waypoint for that.
    if (ACarMgr::bCheckpointsOn && !bMoving && !bAtStopSign)
        AtCheckpoint();
    AVehicle::Update(dt);
}

int ACar::UpdateFuel(CFixed dt)
{
    AGameCalvost* game = Game();
    if (bRefuelling || !game)
        return 1;
    if (game->HasFuel(int(nType))) {
        // The gauge has fuel again: a car that ran dry drives on at full speed.
        if (nSpeed < nFullSpeed) {
            nSpeed = nFullSpeed;
            nDrySlowdown = CFixed();
            bOutOfGas = 0;
        }
        return 1;
    }
    if (nSpeed > 0) {
        // Speed is a whole number, so the fraction is carried over. At 0.4 a frame the sum goes
        // 0.4, 0.8, 1.2; the third frame takes 1 off the speed and keeps 0.2.
        nDrySlowdown = nDrySlowdown + CFixed(kDryDeceleration) * dt;
        const int whole = nDrySlowdown.ToInt();
        nDrySlowdown = nDrySlowdown - CFixed(whole);
        nSpeed = std::max(0, nSpeed - whole);
        return 1;
    }
    // The flag makes the sound and the report happen once per dry spell; it is cleared when the
    // gauge has fuel again.
    if (!bOutOfGas) {
        bOutOfGas = 1;
        s_sounds.Play(SOUND_OUT_OF_GAS);
        game->ReportOutOfGas(int(nType));
        s_sounds.Stop(SOUND_REFUEL);
    }
    return 0;
}

void ACar::UpdateStopSign(CFixed dt)
{
    if (bAtStopSign && nStopTimer > CFixed()) {
        nStopTimer = nStopTimer - dt;
        if (nStopTimer <= CFixed()) {
            if (pStopSign && pStopSign->MayPass(this)) {
                Go();
                bAtStopSign = 0;
                bStopCooldown = 1;
            }
            // Rearmed whether or not the car may pass: a refused car asks again after
            // kStopAskTime, and one that leaves has the timer ready for its next sign.
            nStopTimer = kStopAskTime;
        }
    }
    if (bStopCooldown && nCooldownTimer > CFixed()) {
        nCooldownTimer = nCooldownTimer - dt;
        if (nCooldownTimer <= CFixed()) {
            bStopCooldown = 0;
            nCooldownTimer = kStopCooldown;
        }
    }
}

void ACar::UpdateSpeed()
{
    const double fraction = g_pStatus ? g_pStatus->GetSpeed() : 1.0;
    // With nSpeed 40 and the slider at 0.5 this is 22.5 + 40 - 15 = 47.5, cut to 47. The lower
    // bound of 1 keeps a slow car from standing still or running backwards.
    nDriveSpeed = std::max(1, int(std::trunc(fraction * 45.0 + nSpeed - 15.0)));
    // Applied each frame, which also restores the normal velocity after ApplyStateVelocity slowed
    // the vehicle in a river.
    if (IsAtv()) {
        ApplyDriveVelocity();
        return;
    }
    // Mud keeps its own slow velocity whatever the slider does. bMudEnded forces one new
    // application afterwards, because an unchanged slider would otherwise leave the car at mud
    // speed.
    if (bMuddy || (nDriveSpeed == nAppliedSpeed && !bMudEnded))
        return;
    nAppliedSpeed = nDriveSpeed;
    ApplyDriveVelocity();
    bMudEnded = 0;
}

void ACar::UpdateArrival()
{
    const CFixed x = vPosition.x, y = vPosition.y;
    const CFixed tx = ptCheckpoint.x, ty = ptCheckpoint.y;
    // Only the coordinate along the heading is compared, and overshooting counts as arrival, so a
    // long frame cannot carry the car past its checkpoint unnoticed.
    switch (nDirection) {
    case DIR_N: if (y <= ty) Stop(); break;
    case DIR_E: if (x >= tx) Stop(); break;
    case DIR_S: if (y >= ty) Stop(); break;
    case DIR_W: if (x <= tx) Stop(); break;
    default: return;
    }
    if (bTurning && TurnHasEnded()) {
        bTurning = 0;
        ApplyDriveVelocity();
    }
}

// Level with the new line: the turn's sideways part is done.
int ACar::TurnHasEnded() const
{
    const CFixed x = vPosition.x, y = vPosition.y;
    const CFixed tx = ptCheckpoint.x, ty = ptCheckpoint.y;
    switch (nDirection) {
    case DIR_N:
    case DIR_S:
        // A turn from east to north moves right and up together; once x reaches the checkpoint's x
        // the car is on the new road, and the eastward part must end.
        return nOldDirection == DIR_E ? x >= tx : nOldDirection == DIR_W && x <= tx;
    case DIR_E:
    case DIR_W:
        return nOldDirection == DIR_N ? y <= ty : nOldDirection == DIR_S && y >= ty;
    default:
        return 0;
    }
}

// --- the target query ----------------------------------------------------------

void ACar::AtCheckpoint()
{
    if (IsAtv())
        WrapRound();
    CFixPoint target(GetX(), GetY());
    nOldDirection = int(nDirection);
    const CFixed originX = pScene->nOriginX, originY = pScene->nOriginY;
    AGameCalvost* game = Game();
    if (!ACarMgr::pInstance || !game || bCrashed || bRunOver || bFell) {
        // The target and the scene origin are in screen terms, while ptCheckpoint is compared with
        // vPosition, so the origin is taken off. Here the car simply gets its own position as
        // checkpoint.
        ptCheckpoint = CFixVector(target.x - originX, target.y - originY, vPosition.z);
        return;
    }
    int direction = int(nDirection);
    // The query receives heading and target by address and may change both, so the old heading has
    // to be saved before it.
    const int road = AVehicleMgr::FindWaypoint(&direction, &target);
    nDirection = uint32_t(direction);
    // Fuel is charged per query, before the result is looked at, so a checkpoint without a road
    // costs as much as any other.
    game->ConsumeFuel(int(nType));
    ptCheckpoint = CFixVector(target.x - originX, target.y - originY, vPosition.z);
    if (!road && !IsAtv()) {
        NoRoad();
        return;
    }
    if (int(nDirection) == nOldDirection) {
        Go();
        return;
    }
    if (TurnRefused())
        RefuseTurn();
    else
        BeginTurn();
}

void ACar::WrapRound()
{
    const CFixed x = vPosition.x, y = vPosition.y;
    // The limits are strict, so a vehicle put at 660 or -10 does not wrap straight back. One edge
    // is handled per call, with x before y.
    if (x < CFixed(-10))
        SetX(CFixed(660));
    else if (x > CFixed(660))
        SetX(CFixed(-10));
    else if (y > CFixed(610))
        SetY(CFixed(-10));
    else if (y < CFixed(-10))
        SetY(CFixed(610));
}

int ACar::TurnRefused() const
{
    const CStatus* status = g_pStatus;
    // Oil refuses a turn even within the slider mark once the drive speed exceeds 60. With nSpeed
    // 40, a slider at 0.8 gives 61 and the car slides.
    return (status && !status->IsSpeedWithinMark()) || (bOily && nDriveSpeed > 60);
}

void ACar::RefuseTurn()
{
    // The query has already written the new heading, so the old one must be restored before the
    // slide picks its velocity and strip.
    nDirection = uint32_t(nOldDirection);
    if (!IsAtv()) {
        Slide();
        return;
    }
    // The all-terrain vehicle keeps straight on for one more pitch.
    AGameCalvost* game = Game();
    const Unit unit = UnitOf(nOldDirection);
    // The pitch is added along the old heading only. UpdateArrival looks at that axis alone, so
    // the other coordinate may stay as the query left it.
    ptCheckpoint.x = ptCheckpoint.x + CFixed(unit.dx * game->GetColPitch());
    ptCheckpoint.y = ptCheckpoint.y + CFixed(unit.dy * game->GetRowPitch());
    Go();
}

void ACar::BeginTurn()
{
    // Must be set before the velocity is applied, since DriveVelocity chooses the diagonal by this
    // flag.
    bTurning = 1;
    ApplyDriveVelocity();
    // Plays the strip in reverse for a left turn: east to north runs from frame 2 back to frame 0.
    bBackwards = IsAnticlockwise(nOldDirection, int(nDirection));
    SetStopFrame(int(nDirection) - 1);
    bFinished = 0;
    Go();
}

// --- wrecks ------------------------------------------------------------------------

void ACar::Wreck(int AVehicle::*flag, Sound sound, StripKind strip)
{
    PlaySound(sound);
    // The flag must be set before ApplyStateVelocity, which reads it to choose the factor. The
    // strip is then picked by the current heading, so that has to be final too.
    this->*flag = 1;
    ApplyStateVelocity();
    SetWreckAnimation(strip);
    Go();
    // A left turn cut short by the wreck would otherwise leave the wreck strip running backwards.
    bBackwards = 0;
}

void ACar::NoRoad()
{
    // Lasts only for a hidden car, which is neither wrecked nor reported; for a visible one Wreck
    // sets a velocity again.
    SetVelocity(CFixed(), CFixed(), CFixed());
    if (bHidden)
        return;
    Wreck(&AVehicle::bCrashed, SOUND_CRASH, STRIP_CRASH);
    ACarMgr::pInstance->LoseCarNoRoad(int(nType));
}

void ACar::Slide()
{
    // Set before Wreck so that the slide's factor wins over the crash's. The manager is used
    // unchecked below because AtCheckpoint has tested it on the way here.
    bSlid = 1;
    Wreck(&AVehicle::bCrashed, SOUND_CRASH, STRIP_CRASH);
    ACarMgr::pInstance->LoseCarSlide(int(nType), bOily);
}

void ACar::Crash()
{
    Wreck(&AVehicle::bCrashed, SOUND_CRASH, STRIP_CRASH);
    if (ACarMgr::pInstance)
        ACarMgr::pInstance->LoseCarCrash(int(nType));
}

void ACar::RunOver()
{
    Wreck(&AVehicle::bRunOver, SOUND_TRAIN, STRIP_SQUASH);
    if (ACarMgr::pInstance)
        ACarMgr::pInstance->LoseCarTrain(int(nType));
}

void ACar::Sink()
{
    // Cleared so that UpdateState leaves its water branch and can finish the wreck when the strip
    // ends.
    bInWater = 0;
    Wreck(&AVehicle::bSunk, SOUND_WATER, STRIP_SINK);
    SetZ(CFixed(kSinkDepth));
    if (ACarMgr::pInstance)
        ACarMgr::pInstance->LoseCarWater(int(nType));
}

// It keeps moving at 0.9 of its speed while it squashes, then stands on frame 1.
void ACar::Fall()
{
    Wreck(&AVehicle::bFell, SOUND_PIT, STRIP_SQUASH);
    // Has to follow Wreck, which removes the stop frame.
    SetStopFrame(1);
    if (ACarMgr::pInstance)
        ACarMgr::pInstance->LoseCarCrash(int(nType));
}

void ACar::UpdateState(CFixed dt)
{
    if (bInWater) {
        if (IsAtv()) {
            // It crawls on and is caught by the river again next frame.
            ApplyStateVelocity();
            // OnHit ignores everything while this flag is set, so it must be cleared for the river
            // to register again.
            bInWater = 0;
        } else if (PastWaterEntry() > CFixed(kWaterRun)) {
            Sink();
        }
    } else if (bFinished && !bOutOfPlay && !bRefuelling) {
        FinishWreck();
    }
    AVehicle::Update(dt);
}

// The strip has ended: the wreck stands out of play, hidden unless it was
// run over or fell.
void ACar::FinishWreck()
{
    Stop();
    bOutOfPlay = 1;
    // A wreck must leave the sign's list, or it would go on counting there as a waiting car.
    if (pStopSign)
        pStopSign->RemoveCar(this);
    SetZ(CFixed(kWreckDepth));
    if (bCrashed || bSunk)
        Hide();
}

// --- collisions ----------------------------------------------------------------------

int ACar::CanCollide(CActor* other)
{
    if (!other || bCrashed || bRunOver || bFell || bOutOfPlay || other->bOutOfPlay)
        return 0;
    switch (other->nKind) {
    case KIND_CAR:
    case KIND_FLAG:
    case KIND_MISSILE:
    case KIND_MOTORCYCLE:
    case KIND_TRAIN:
    case KIND_RIVER:
    case KIND_OIL_SPILL:
    case KIND_MUD:
    case KIND_GAS_STATION:
    case KIND_STOP_SIGN:
        return 1;
    default:
        return 0;
    }
}

void ACar::OnHit(CActor* other)
{
    if (!other || pScene->IsFadeOutDone() || bCrashed || bRunOver || bInWater || bSunk || bFell)
        return;
    switch (other->nKind) {
    case KIND_CAR:
        Crash();
        break;
    case KIND_MOTORCYCLE:
        // A motorcycle wreck whose strip has moved on is harmless.
        if (static_cast<CActorAnim*>(other)->nCurrentFrame < 1)
            Crash();
        break;
    case KIND_TRAIN:
        RunOver();
        break;
    case KIND_RIVER:
        EnterRiver(other);
        break;
    case KIND_OIL_SPILL:
        if (!bOily)
            PlaySound(SOUND_OIL);
        bOily = 1;
        break;
    case KIND_MUD:
        TouchMud();
        break;
    case KIND_CONSTRUCTION:
        ReachPit(static_cast<AConstruction*>(other));
        break;
    case KIND_STOP_SIGN:
        ReachStopSign(static_cast<AStopSign*>(other));
        break;
    case KIND_GAS_STATION:
        ReachStation(static_cast<AGas*>(other));
        break;
    default:
        break;  // flags respond themselves; a missile only explodes
    }
}

void ACar::EnterRiver(CActor* river)
{
    AGameCalvost* game = Game();
    if (game && game->IsProtectedByBridge(this))
        return;
    const int x = vPosition.x.ToInt(), y = vPosition.y.ToInt();
    const ActorRect& r = river->rcBounds;
    // The car's position point decides, not its outline: touching the bank is not enough. Left and
    // top edges belong to the river, right and bottom do not.
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return;
    bInWater = 1;
    nWaterX = GetX();
    nWaterY = GetY();
}

void ACar::ReachPit(AConstruction* pit)
{
    if (!pit->bFilled && pit->Contains(*this))
        Fall();
}

// Stops at every sign but the one it has just left.
void ACar::ReachStopSign(AStopSign* sign)
{
    if (bStopCooldown && sign == pStopSign)
        return;
    // The wait timer is not restarted here, so repeated contact while the car stands at the sign
    // does not lengthen its stop.
    pStopSign = sign;
    bAtStopSign = 1;
    Stop();
}

void ACar::ReachStation(AGas* station)
{
    if (IsAtv() || !station->CanRefuel() || !IsTailOn(*station))
        return;
    // Set before the station takes over; from the next frame UpdateFuel lets the car pass and
    // Update runs only UpdateState until the flag is cleared.
    bRefuelling = 1;
    Stop();
    s_sounds.Play(SOUND_REFUEL);
    station->BeginRefuel(this);
}

int ACar::IsTailOn(const CActor& station) const
{
    const Unit unit = UnitOf(int(nDirection));
    // Tests a point kRefuelReach pixels behind the car, so it stops only after driving that far
    // beyond the station's near edge.
    const int x = vPosition.x.ToInt() - unit.dx * kRefuelReach, y = vPosition.y.ToInt() - unit.dy * kRefuelReach;
    const ActorRect& r = station.rcBounds;
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void ACar::TouchMud()
{
    // Each contact renews the time, so it counts from the last touch; sound and slowdown come only
    // with the first.
    nMudTimer = kMudTime;
    if (bMuddy)
        return;
    PlaySound(SOUND_MUD);
    bMuddy = 1;
    if (!IsAtv())
        ApplyStateVelocity();
}

void ACar::Reset(int a, int b)
{
    Kill();
    AVehicle::Reset(a, b);
}
