/*
 * Shows a fraction by cutting the bounds in two at that point and drawing the empty image in one
 * part and the full image in the other. The bounds come from the empty image alone, so both images
 * need the same size.
 */
#include "common/CActorGauge.h"

#include <algorithm>
#include <cmath>

#include "common/CScene.h"
#include "common/CSprite.h"

namespace {
// Not a number is caught first because std::clamp would pass it through; it would then differ from
// itself in every later comparison.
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
    rcBounds = SizedRect(vPosition.x.ToInt() + pEmpty->nOffsetX, vPosition.y.ToInt() + pEmpty->nOffsetY,
                         pEmpty->nWidth, pEmpty->nHeight);
}

void CActorGauge::DrawPart(CSprite* image, const ActorRect& part, const ActorRect& clip)
{
    const ActorRect shown = OverlapRect(part, clip);
    if (!image || IsRectEmpty(shown))
        return;
    // The source is measured from the whole gauge, not from the part, so the images stay still
    // while the dividing line moves.
    image->Draw(shown, OffsetRect(shown, -rcBounds.left, -rcBounds.top), SpriteDepth(vPosition.z), 0);
}

void CActorGauge::Draw(const ActorRect& clip)
{
    if (!pEmpty)
        return;
    ActorRect emptyPart = rcBounds, fullPart = rcBounds;
    if (bVertical) {
        const int h = pEmpty->nHeight;
        // Height 50 at 0.25 gives 50 - 12 = 38: 38 empty rows above 12 full ones.
        const int k = h - int(float(h) * fFraction);
        emptyPart.bottom = fullPart.top = rcBounds.top + k;
    } else {
        const int f = int(float(pEmpty->nWidth) * fFraction);
        fullPart.right = emptyPart.left = rcBounds.left + f;
    }
    DrawPart(pEmpty, emptyPart, clip);
    DrawPart(pFull, fullPart, clip);
}
