/*
 * Runs a gas station through three states: open, refuelling and leaving. BeginRefuel stores the
 * car and switches collisions off, Update counts the refuelling down, and EndRefuel releases the
 * car, has the manager fill its colour's gauge and starts the leaving time, after which collisions
 * come back. Each countdown is reset as it ends, ready for the next car.
 */
#include "calvost/board/AGas.h"

#include <algorithm>
#include <cstdio>

#include "calvost/board/AGasMgr.h"
#include "calvost/board/ItemLabel.h"
#include "calvost/vehicles/ACar.h"
#include "common/CActorButton.h"
#include "common/CStatus.h"

namespace {
AGasMgr* s_pManager = nullptr;
}  // namespace

void AGas::SetManager(AGasMgr* manager) { s_pManager = manager; }

AGas::AGas(CScene* scene, CFixVector position, int eastWest, int refills)
    : ABoardItem<CActorSprite>(
          scene, position,
          AGasMgr::GetPicture(eastWest ? AGasMgr::PICTURE_STATION_EW : AGasMgr::PICTURE_STATION_NS), 0),
      nRefills(refills)
{
    nKind = KIND_GAS_STATION;
    nCollisionClass = COLLIDE_PASSIVE;
    nCollisionShape = SHAPE_PIXELS;
    nDirection = eastWest ? DIR_E : DIR_N;
    // nDirection must be set by now, since CreateLabel reads it to choose the label's side.
    if (refills >= 1)
        CreateLabel();
    else
        bUnlimited = 1;
}

void AGas::CreateLabel()
{
    ShowRefills();
    const int eastWest = nDirection == DIR_E;
    const CFixed dx = eastWest ? CFixed() : CFixed(-kLabelOffset);
    const CFixed dy = eastWest ? CFixed(-kLabelOffset) : CFixed();
    pLabel = MakeItemLabel(pScene, szRefills, CFixVector(GetX() + dx, GetY() + dy, CFixed(kDepth)));
}

void AGas::ShowRefills()
{
    // szRefills holds three digits and the terminator, hence the limit of 999.
    std::snprintf(szRefills, sizeof szRefills, "%d", std::clamp(nRefills, 0, 999));
    if (pLabel)
        pLabel->SetText(szRefills);
}

int AGas::CanCollide(CActor* other) { return other && !other->bOutOfPlay && other->nKind == KIND_CAR; }

void AGas::OnHit(CActor*) {}

void AGas::BeginRefuel(ACar* car)
{
    bRefuelling = 1;
    pCar = car;
    nCollisionClass = COLLIDE_NONE;
}

void AGas::Update(CFixed dt)
{
    // Leaving goes first so that the frame that ends a refuelling does not also use up part of the
    // leaving time.
    UpdateLeaving(dt);
    UpdateRefuel(dt);
    CActorSprite::Update(dt);
}

void AGas::UpdateLeaving(CFixed dt)
{
    if (!bLeaving || nLeaveCountdown <= CFixed())
        return;
    nLeaveCountdown = nLeaveCountdown - dt;
    if (nLeaveCountdown <= CFixed()) {
        nCollisionClass = COLLIDE_PASSIVE;
        nLeaveCountdown = kLeaveTime;
        bLeaving = 0;
    }
}

// Once the round is won the car stays put.
void AGas::UpdateRefuel(CFixed dt)
{
    if (!bRefuelling || nRefuelCountdown <= CFixed())
        return;
    nRefuelCountdown = nRefuelCountdown - dt;
    // In a won round the countdown stays at or below zero, so the early return above holds from
    // then on and the refuelling never ends.
    if (nRefuelCountdown <= CFixed() && !(g_pStatus && g_pStatus->IsWon()))
        EndRefuel();
}

void AGas::EndRefuel()
{
    if (pCar) {
        pCar->Go();
        pCar->Refuel(0);
        if (s_pManager)
            s_pManager->Refill(int(pCar->nType));
    }
    // An unlimited station counts below zero here without effect, as CanRefuel tests bUnlimited
    // first.
    --nRefills;
    ShowRefills();
    bRefuelling = 0;
    nRefuelCountdown = kRefuelTime;
    bLeaving = 1;
}

void AGas::Reset(int a, int b)
{
    if (IsOnBoard(*this) && pLabel)
        pLabel->Kill();
    ABoardItem<CActorSprite>::Reset(a, b);
}
