/*
 * Lets cars through a node one at a time. OnHit gives a car a place in a ring of six, MayPass
 * grants the turn to the car whose place is up, and Update frees that place when the pass time is
 * over. A car that goes away without passing must be taken out with RemoveCar, or its place would
 * hold the turn.
 */
#include "calvost/board/AStopSign.h"

#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/DeleteAndClear.h"

namespace {
CSprite* s_pPicture = nullptr;
int NextPlace(int place) { return (place + 1) % AStopSign::kQueuePlaces; }
}  // namespace

AStopSign::AStopSign(CScene* scene, CFixVector position) : ABoardItem<CActorSprite>(scene, position, s_pPicture, 0)
{
    nKind = KIND_STOP_SIGN;
    nCollisionClass = COLLIDE_PASSIVE;
    nCollisionShape = SHAPE_BOX;
}

// A finished wreck left on the sign (run over) must not queue again and
// hold the turn from the cars behind it.
int AStopSign::CanCollide(CActor* other) { return other && !other->bOutOfPlay && other->nKind == KIND_CAR; }

void AStopSign::OnHit(CActor* other)
{
    if (!other || other->nKind != KIND_CAR)
        return;
    // Contact repeats while a car stands on the sign, and this test keeps it to one place.
    if (PlaceOf(other) < 0) {
        rgpQueue[nInsert] = other;
        ++nInsert;
    }
    nInsert %= kQueuePlaces;
}

int AStopSign::MayPass(CActor* car)
{
    if (bPassing)
        return 0;
    // Skips empty places, at most six steps so that an empty ring ends the search. With nTurn at 1
    // and cars in 3 and 5, the turn moves to 3; after that grant it is 4, and the next search
    // stops at 5.
    for (int step = 0; step < kQueuePlaces && !rgpQueue[nTurn]; ++step)
        nTurn = NextPlace(nTurn);
    if (!car || rgpQueue[nTurn] != car)
        return 0;
    // Remembered apart from nTurn, which moves on at once. The car keeps its place until Update
    // clears it, so contacts while it drives off do not queue it again.
    nPassing = nTurn;
    bPassing = 1;
    nTurn = NextPlace(nTurn);
    return 1;
}

void AStopSign::Update(CFixed dt)
{
    if (bPassing && nPassCountdown > CFixed()) {
        nPassCountdown = nPassCountdown - dt;
        if (nPassCountdown <= CFixed()) {
            rgpQueue[nPassing] = nullptr;
            bPassing = 0;
            // Refilled here because a grant only sets bPassing and relies on a full countdown.
            nPassCountdown = kPassTime;
        }
    }
    CActorSprite::Update(dt);
}

void AStopSign::RemoveCar(CActor* car)
{
    const int place = PlaceOf(car);
    if (place >= 0)
        rgpQueue[place] = nullptr;
}

int AStopSign::IsQueued(const CActor* car) const { return PlaceOf(car) >= 0; }

int AStopSign::PlaceOf(const CActor* car) const
{
    if (!car)
        return -1;
    for (int place = 0; place < kQueuePlaces; ++place)
        if (rgpQueue[place] == car)
            return place;
    return -1;
}

void AStopSign::LoadAssets(CFileMM* assets)
{
    FreeAssets();
    s_pPicture = LoadSprite(assets, 1);
}

void AStopSign::FreeAssets() { DeleteAndClear(s_pPicture); }

CSprite* AStopSign::GetPicture() { return s_pPicture; }
