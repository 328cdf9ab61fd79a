/*
 * Holds a fraction and passes it to the gauge when it is marked dirty. The loss test does not
 * depend on the dirty mark: PlayerLost is called at each Update while the value is below 0.005.
 */
#include "common/CGaugeLink.h"

#include <algorithm>

#include "common/CActorGauge.h"
#include "common/CGame.h"

CGaugeLink::CGaugeLink(CActorGauge* gauge, CGame* game, int noLoss) : pGauge(gauge), pGame(game), bNoLoss(noLoss) {}

void CGaugeLink::SetPercent(int p)
{
    // A p of 250 is stored as 1.0.
    fValue = std::clamp(float(p) * 0.01f, 0.0f, 1.0f);
    bDirty = 1;
}

void CGaugeLink::OnLevelStart(int, int flag)
{
    if (flag && bNoLoss)
        fValue = 0.0f;
    else if (!flag && !bNoLoss)
        fValue = 1.0f;
    bDirty = 1;
    Update();
}

void CGaugeLink::Update()
{
    if (bDirty && pGauge)
        pGauge->SetFraction(fValue);
    bDirty = 0;
    if (!bNoLoss && fValue < 0.005f && pGame)
        pGame->PlayerLost(-1, 0);
}
