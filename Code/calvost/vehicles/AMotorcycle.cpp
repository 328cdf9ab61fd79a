/*
 * Runs one motorcycle through its trip: waiting, driving, and then either leaving the field or
 * becoming a wreck. OnHit turns collisions into state flags, and those flags choose the speed in
 * ApplyStateVelocity and block further hits. Update acts on the flags in later frames, where it
 * starts the sinking, ends a wreck or handles the exit. The manager is reached through its
 * pInstance, which may be null. LoadAssets has to run before a motorcycle is built, because the
 * constructor picks a strip.
 */
#include "calvost/vehicles/AMotorcycle.h"

#include "calvost/board/AConstruction.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/AMotorcycleMgr.h"
#include "common/CFileMM.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {

CSpriteArray* s_rgpStrip[AMotorcycle::kStrips] = {};

// The field a motorcycle may leave, in layout pixels.
constexpr int kFieldLeft = -20, kFieldRight = 700, kFieldTop = -20, kFieldBottom = 620;

// Frames per second and hold of each state's strips.
struct StateStrip {
    float rate;
    int hold;
};
// Indexed by State, so the rows must stay in the order drive, squash, crash, sink.
constexpr StateStrip kStateStrips[] = {{8.0f, 0}, {8.0f, 1}, {12.0f, 1}, {6.0f, 1}};

// The state velocity factors (CFixed raw values).
const CFixed kCrashFactor = CFixed::FromRaw(102);
const CFixed kRunOverFactor = CFixed::FromRaw(76);
const CFixed kCrawlFactor = CFixed::FromRaw(25);

// The strip of a heading within a state's four: north, east, south, west;
// any other heading takes the west one.
int HeadingStrip(int direction)
{
    switch (direction) {
    case DIR_N: return 0;
    case DIR_E: return 1;
    case DIR_S: return 2;
    default: return 3;
    }
}

// The unit vector of a main heading; none for any other.
void UnitOf(int direction, int* dx, int* dy)
{
    *dx = direction == DIR_E ? 1 : direction == DIR_W ? -1 : 0;
    *dy = direction == DIR_S ? 1 : direction == DIR_N ? -1 : 0;
}

}  // namespace

AMotorcycle::AMotorcycle(CScene* scene, const CFixVector& position, int speed, int direction)
    : AVehicle(scene, position, speed, direction, VEHICLE_OTHER)
{
    nKind = KIND_MOTORCYCLE;
    SetStateAnimation(STATE_DRIVE);
    bFinished = 0;
}

void AMotorcycle::LoadAssets(CFileMM* assets)
{
    FreeAssets();
    for (CSpriteArray*& strip : s_rgpStrip)
        strip = LoadSpriteArray(assets, 1);
}

void AMotorcycle::FreeAssets()
{
    for (CSpriteArray*& strip : s_rgpStrip)
        DeleteAndClear(strip);
}

void AMotorcycle::SetStateAnimation(State state)
{
    const StateStrip& kind = kStateStrips[state];
    const CAnimParams params{0, MIRROR_NONE, kind.rate};
    // Four strips per state: a crash heading south uses 2 * 4 + 2 = 10.
    SetAnimation(s_rgpStrip[state * 4 + HeadingStrip(int(nDirection))], &params, 0, 0);
    ShowFirst();
    SetStopFrame(-1);
    bHold = kind.hold;
    bBackwards = 0;
    // Update takes a set bFinished as the end of a wreck, so a leftover 1 would put a motorcycle
    // that has just begun to drive out of play.
    bFinished = 0;
}

void AMotorcycle::SetDirection(int direction)
{
    // The base call comes first because the strip is chosen from nDirection.
    AVehicle::SetDirection(direction);
    SetStateAnimation(STATE_DRIVE);
    int dx = 0, dy = 0;
    UnitOf(direction, &dx, &dy);
    // A heading without a unit vector leaves the old velocity in place.
    if (dx || dy)
        SetVelocity(CFixed(dx * nSpeed), CFixed(dy * nSpeed), CFixed());
}

void AMotorcycle::ApplyStateVelocity()
{
    // The raw factors are 256ths. At speed 100 a crash or a fall slows to about 40 px/s, being run
    // over to about 30, and the crawl used for sinking to about 10.
    CFixed factor = kCrawlFactor;
    if (bCrashed || bFell)
        factor = kCrashFactor;
    else if (bRunOver)
        factor = kRunOverFactor;
    int dx = 0, dy = 0;
    UnitOf(int(nDirection), &dx, &dy);
    SetVelocity(CFixed(dx * nSpeed) * factor, CFixed(dy * nSpeed) * factor, CFixed());
}

void AMotorcycle::Reset(int a, int b)
{
    Hide();
    Stop();
    SetZ(CFixed(kDriveDepth));
    // The speed is taken from the manager here, so a speed set for a new round reaches a pooled
    // motorcycle at its reset.
    if (AMotorcycleMgr::pInstance)
        nSpeed = AMotorcycleMgr::pInstance->nSpeed;
    AVehicle::Reset(a, b);
}

void AMotorcycle::BeginTrip() { bAwarded = 0; }

// --- the frame -----------------------------------------------------------------

int AMotorcycle::IsOutsideField() const
{
    const int x = GetX().ToInt(), y = GetY().ToInt();
    return x > kFieldRight || x < kFieldLeft || y < kFieldTop || y > kFieldBottom;
}

void AMotorcycle::Update(CFixed dt)
{
    // The exit test comes first, so outside the field neither sinking nor the end of a wreck is
    // handled.
    if (IsOutsideField()) {
        Leave();
    } else if (bInWater && PastWaterEntry() > CFixed(10)) {
        PlaySound(SOUND_WATER);
        // EnterRiver only marks the water; the sinking begins here. Clearing bInWater makes it
        // happen once, while bSunk goes on blocking hits.
        bInWater = 0;
        bSunk = 1;
        ApplyStateVelocity();
        SetStateAnimation(STATE_SINK);
        SetZ(CFixed(kSinkDepth));
        Go();
    } else if (bFinished && !bOutOfPlay) {
        // The wreck's strip has ended; a crashed or sunk one frees its slot.
        Stop();
        // Being out of play also keeps this branch from running again in the next frame.
        bOutOfPlay = 1;
        SetZ(CFixed(kWreckDepth));
        if (bCrashed || bSunk) {
            // Clearing the flags lets the manager place this motorcycle again. A run-over or
            // fallen one keeps its flag and stays visible, so IsStandingWreck still holds for it.
            bCrashed = bSunk = 0;
            Hide();
        }
    }
    AVehicle::Update(dt);
}

void AMotorcycle::Leave()
{
    Stop();
    Hide();
    Award();
}

// The exit test runs in every frame while it stays outside: only the
// first asks for the award.
void AMotorcycle::Award()
{
    if (bAwarded)
        return;
    bAwarded = 1;
    if (AMotorcycleMgr::pInstance)
        AMotorcycleMgr::pInstance->OnMotorcycleLeft();
}

// --- collisions ----------------------------------------------------------------------

int AMotorcycle::CanCollide(CActor* other)
{
    if (!other || bCrashed || bRunOver || bFell || bOutOfPlay || other->bOutOfPlay)
        return 0;
    switch (other->nKind) {
    case KIND_CAR:
    case KIND_MISSILE:
    case KIND_MOTORCYCLE:
    case KIND_TRAIN:
    case KIND_RIVER:
    case KIND_CONSTRUCTION:
        return 1;
    default:
        return 0;
    }
}

void AMotorcycle::OnHit(CActor* other)
{
    // The first serious hit decides the outcome: a wreck, or a motorcycle already in the water,
    // ignores whatever it touches next.
    if (!other || pScene->IsFadeOutDone() || bCrashed || bRunOver || bInWater || bSunk || bFell)
        return;
    switch (other->nKind) {
    case KIND_CAR:
    case KIND_MOTORCYCLE:
        Crash();
        break;
    case KIND_MISSILE:
        if (!bOutOfPlay) {
            Crash();
            // Paid at once for the shot. bAwarded then stops a second award if the wreck slides
            // out of the field.
            Award();
        }
        break;
    case KIND_TRAIN:
        Squash(&AVehicle::bRunOver, SOUND_TRAIN);
        break;
    case KIND_RIVER:
        EnterRiver(other);
        break;
    case KIND_CONSTRUCTION:
        ReachPit(static_cast<AConstruction*>(other));
        break;
    case KIND_OIL_SPILL:
        if (!bOily)
            PlaySound(SOUND_OIL);
        bOily = 1;
        break;
    case KIND_MUD:
        // Every contact renews the timer, but the sound plays only when the motorcycle wasn't
        // muddy yet.
        nMudTimer = kMudTime;
        if (!bMuddy)
            PlaySound(SOUND_MUD);
        bMuddy = 1;
        break;
    default:
        break;
    }
}

// No response calls Go: a motorcycle hit while it waits stays where it is.
void AMotorcycle::Crash()
{
    PlaySound(SOUND_CRASH);
    // The flag must be set before ApplyStateVelocity, which reads it to choose the factor.
    bCrashed = 1;
    ApplyStateVelocity();
    SetStateAnimation(STATE_CRASH);
    if (AMotorcycleMgr::pInstance)
        AMotorcycleMgr::pInstance->HideWarning(this);
}

void AMotorcycle::Squash(int AVehicle::*flag, Sound sound)
{
    PlaySound(sound);
    // The caller's flag also decides the speed: bRunOver takes the run-over factor, bFell the
    // crash factor.
    this->*flag = 1;
    ApplyStateVelocity();
    SetStateAnimation(STATE_SQUASH);
}

void AMotorcycle::EnterRiver(CActor* river)
{
    auto* game = static_cast<AGameCalvost*>(g_pGame);
    if (game && game->IsProtectedByBridge(this))
        return;
    const int x = vPosition.x.ToInt(), y = vPosition.y.ToInt();
    const ActorRect& r = river->rcBounds;
    // Touching the river isn't enough; the position itself must lie inside its bounds. Right and
    // bottom are excluded: with bounds 100 to 140, x = 139 enters and 140 does not.
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return;
    bInWater = 1;
    nWaterX = GetX();
    nWaterY = GetY();
}

// Only an open pit takes it; it stays open for the next vehicle.
void AMotorcycle::ReachPit(AConstruction* pit)
{
    if (!pit->bFilled && pit->Contains(*this))
        Squash(&AVehicle::bFell, SOUND_PIT);
}
