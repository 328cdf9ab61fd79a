/*
 * Places and draws a single sprite frame, working out its rectangle and centre from the position,
 * the frame's offset and size, and the mirror flags. The rectangle uses whole pixels in the
 * scene's own coordinates; the centre keeps fractions and adds the scene's origin. Both must
 * mirror in the same way, or the centre would drift from what is drawn.
 */
#include "common/CActorSprite.h"

#include "common/CScene.h"
#include "common/CSprite.h"

namespace {
// Raw centre of a frame along one axis: position + offset x 256 + size x
// 128, or reflected about the position.
CFixed FrameCentre(CFixed position, int32_t offset, int32_t size, bool mirrored)
{
    // Unsigned arithmetic wraps on overflow, where signed would be undefined. Position 100, offset
    // -2 and size 5 give 100 - 2 + 2.5 = 100.5, or 100 - 2.5 + 2 = 99.5 mirrored.
    const uint32_t half = uint32_t(size) * 128u, shift = uint32_t(offset) * 256u;
    const uint32_t p = uint32_t(position.GetRaw());
    return CFixed::FromRaw(int32_t(mirrored ? p - half - shift : p + shift + half));
}
}  // namespace

CActorSprite::CActorSprite(CScene* scene, CFixVector position, CSprite* frame, int refreshOnDepth)
    : CActor(scene, position, COLLIDE_NONE, SHAPE_BOX), pFrame(frame), bRefreshFlag(refreshOnDepth)
{
    bRefreshOnDepth = refreshOnDepth != 0;
    CActorSprite::UpdateRect();
    if (!bHidden)
        scene->Invalidate(&rcBounds);
}

CActorSprite::CActorSprite(CScene* scene, CFixVector position, int refreshOnDepth)
    : CActor(scene, position, COLLIDE_NONE, SHAPE_BOX), bRefreshFlag(refreshOnDepth)
{
    bRefreshOnDepth = refreshOnDepth != 0;
}

CSprite* CActorSprite::GetSprite() { return pFrame; }

void CActorSprite::GetCenter(CFixed* x, CFixed* y)
{
    // Without a frame the centre is the position itself.
    const int32_t ox = pFrame ? pFrame->nOffsetX : 0, oy = pFrame ? pFrame->nOffsetY : 0;
    const int32_t w = pFrame ? pFrame->nWidth : 0, h = pFrame ? pFrame->nHeight : 0;
    *x = FrameCentre(vPosition.x + pScene->nOriginX, ox, w, MirrorsX(nMirror));
    *y = FrameCentre(vPosition.y + pScene->nOriginY, oy, h, MirrorsY(nMirror));
}

CFixPoint CActorSprite::GetCenterPoint()
{
    CFixed x, y;
    GetCenter(&x, &y);
    return CFixPoint(x, y);
}

void CActorSprite::UpdateRect()
{
    // Without a frame the last rectangle stays as it was.
    if (!pFrame)
        return;
    const int32_t px = vPosition.x.ToInt(), py = vPosition.y.ToInt();
    const int32_t w = pFrame->nWidth, h = pFrame->nHeight;
    // Position 100, offset -2 and width 5 cover 98 to 103; mirrored, 100 - 5 + 2 = 97 to 102.
    rcBounds.left = MirrorsX(nMirror) ? px - w - pFrame->nOffsetX : px + pFrame->nOffsetX;
    rcBounds.right = rcBounds.left + w;
    rcBounds.top = MirrorsY(nMirror) ? py - h - pFrame->nOffsetY : py + pFrame->nOffsetY;
    rcBounds.bottom = rcBounds.top + h;
}

void CActorSprite::Draw(const ActorRect& clip)
{
    if (!pFrame)
        return;
    pFrame->Draw(clip, OffsetRect(clip, -rcBounds.left, -rcBounds.top), SpriteDepth(vPosition.z), nMirror);
}

void CActorSprite::SetFrame(CSprite* frame)
{
    pFrame = frame;
    Refresh();
}
