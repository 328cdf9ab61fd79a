/*
 * Turns a left press on an invisible rectangle into a key press of its command code; the bounds
 * are fixed at construction.
 */
#include "common/CActorHotspot.h"

#include "common/CScene.h"

namespace {
CFixVector CentreOf(const ActorRect& rect, CFixed depth)
{
    // Integer halving rounds down: edges 10 and 15 give 12.
    return CFixVector(CFixed(rect.left + (rect.right - rect.left) / 2), CFixed(rect.top + (rect.bottom - rect.top) / 2),
                      depth);
}
}  // namespace

CActorHotspot::CActorHotspot(CScene* scene, const ActorRect& rect, CFixed depth, int command)
    : CActor(scene, CentreOf(rect, depth), COLLIDE_NONE, SHAPE_BOX), nCommand(command)
{
    // Bounds are relative to the scene's origin: left 100 with origin 30 gives 70. UpdateRect is
    // empty, so a later change of origin does not move them.
    const int dx = scene->nOriginX.ToInt(), dy = scene->nOriginY.ToInt();
    rcBounds = {rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
}

void CActorHotspot::GetCenter(CFixed* x, CFixed* y)
{
    *x = GetX();
    *y = GetY();
}

int CActorHotspot::WantsMouse(SceneEventRecord* event) { return bEnabled && event->nType == EV_LBUTTONDOWN; }

int CActorHotspot::OnMouse(SceneEventRecord* event)
{
    if (!bEnabled || event->nType != EV_LBUTTONDOWN)
        return 0;
    CScene::SendKeyDown(nCommand);
    return 1;
}

// The rectangle never changes, and there is nothing to draw.
void CActorHotspot::UpdateRect() {}
void CActorHotspot::Draw(const ActorRect&) {}
