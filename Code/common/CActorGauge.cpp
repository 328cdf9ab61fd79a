#include "common/CActorGauge.h"

#include <algorithm>
#include <cmath>

#include "common/CEditBox.h"
#include "common/CScene.h"
#include "common/CSprite.h"

namespace {
float ClampFraction(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }
}  // namespace

CActorGauge::CActorGauge(CScene* scene, CFixVector position, int vertical, float fraction)
    : CActor(scene, position, COLLIDE_NONE, SHAPE_BOX), bVertical(vertical), fFraction(ClampFraction(fraction))
{
}

void CActorGauge::SetImages(CSprite* empty, CSprite* full)
{
    pEmpty = empty;
    pFull = full;
    UpdateRect();
    if (!bHidden)
        pScene->Invalidate(&rcBounds);
}

void CActorGauge::SetFraction(float value)
{
    const float fraction = ClampFraction(value);
    if (fraction == fFraction)
        return;
    fFraction = fraction;
    Refresh();
}

void CActorGauge::UpdateRect()
{
    if (!pEmpty)
        return;
    rcBounds.left = vPosition.x.ToInt() + pEmpty->nOffsetX;
    rcBounds.top = vPosition.y.ToInt() + pEmpty->nOffsetY;
    rcBounds.right = rcBounds.left + pEmpty->nWidth;
    rcBounds.bottom = rcBounds.top + pEmpty->nHeight;
}

void CActorGauge::DrawPart(CSprite* image, const ActorRect& part, const ActorRect& clip)
{
    const ActorRect shown = OverlapRect(part, clip);
    if (!image || shown.left >= shown.right || shown.top >= shown.bottom)
        return;
    const ActorRect source{shown.left - rcBounds.left, shown.top - rcBounds.top, shown.right - rcBounds.left,
                           shown.bottom - rcBounds.top};
    image->Draw(shown, source, SpriteDepth(vPosition.z), 0);
}

void CActorGauge::Draw(const ActorRect& clip)
{
    if (!pEmpty)
        return;
    ActorRect emptyPart = rcBounds, fullPart = rcBounds;
    if (bVertical) {
        const int h = pEmpty->nHeight;
        const int k = h - int(float(h) * fFraction);
        emptyPart.bottom = fullPart.top = rcBounds.top + k;
    } else {
        const int f = int(float(pEmpty->nWidth) * fFraction);
        fullPart.right = emptyPart.left = rcBounds.left + f;
    }
    DrawPart(pEmpty, emptyPart, clip);
    DrawPart(pFull, fullPart, clip);
}
