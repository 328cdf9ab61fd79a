#include "common/CCollisionMgr.h"

#include <algorithm>

#include "common/CActor.h"
#include "common/CScene.h"
#include "common/CSprite.h"
#include "win32/MTexture.h"

CCollisionMgr::CCollisionMgr(CScene* scene, int collisionOrder)
    : nCollisionOrder(collisionOrder), pScene(scene)
{
}

void CCollisionMgr::Test()
{
    if (nDrawnCount < 2)
        return;
    const bool headFirst = nCollisionOrder != 0;
    const auto next = [headFirst](CActor* actor) { return headFirst ? actor->pNext : actor->pPrev; };
    for (CActor* a = headFirst ? pScene->pFirstActor : pScene->pLastActor; a; a = next(a)) {
        // A's class is read once: an A killed by a response finishes its pass.
        const int32_t aClass = a->nCollisionClass;
        if (aClass == COLLIDE_NONE || !a->bDrawn)
            continue;
        for (CActor* b = next(a); b; b = next(b)) {
            if (!b->bDrawn)
                continue;
            const bool partner = aClass == COLLIDE_ACTIVE ? b->nCollisionClass != COLLIDE_NONE
                                                           : b->nCollisionClass == COLLIDE_ACTIVE;
            if (!partner)
                continue;
            const int hit = a->CanCollide(b) ? a->Collides(b) : b->CanCollide(a) && b->Collides(a);
            if (hit) {
                a->OnHit(b);
                b->OnHit(a);
            }
        }
    }
}

namespace {
CFixPoint PixelPoint(int x, int y) { return CFixPoint(CFixed(x), CFixed(y)); }

CFixed RadiusOf(const ActorRect& r, int32_t less)
{
    const int64_t sum = int64_t(r.right) - r.left + (int64_t(r.bottom) - r.top);
    return CFixed::FromRaw(int32_t(sum * 65536 / 1024 - less));
}

// Texels of a locked texture addressed by client pixels: frame pixel
// (i, j) covers client pixel (originX + i, originY + j), read as stored
// (unmirrored).
struct TexelView {
    const uint8_t* pBase = nullptr;  // texel at (nOriginX, nOriginY)
    int nPitch = 0;
    int nBytes = 0;
    int nOriginX = 0;
    int nOriginY = 0;

    // Judged by the given texture format.
    bool IsOpaque(int x, int y, uint32_t format) const
    {
        return MTexture::IsOpaqueTexel(format, pBase + (y - nOriginY) * nPitch + (x - nOriginX) * nBytes);
    }
    // The same locked texture as seen by an actor whose frame starts at
    // another client position.
    TexelView At(int originX, int originY) const
    {
        TexelView moved = *this;
        moved.nOriginX = originX;
        moved.nOriginY = originY;
        return moved;
    }
};

// Locks the part of an actor's frame texture under a client area (all of
// it when whole is set) for as long as it lives.
class TextureLock {
public:
    TextureLock(MTexture* texture, const ActorRect& bounds, const ActorRect& area, bool whole)
        : pTexture(texture), nFormat(texture->GetFormat())
    {
        const ActorRect part = OffsetRect(area, -bounds.left, -bounds.top);
        view.pBase = static_cast<const uint8_t*>(texture->LockForReading(whole ? nullptr : &part, &view.nPitch, 0));
        view.nBytes = MTexture::TexelBytes(nFormat);
        view.nOriginX = whole ? bounds.left : area.left;
        view.nOriginY = whole ? bounds.top : area.top;
    }
    ~TextureLock()
    {
        if (view.pBase)
            pTexture->UnLock(0);
    }
    TextureLock(const TextureLock&) = delete;
    TextureLock& operator=(const TextureLock&) = delete;

    bool IsLocked() const { return view.pBase != nullptr; }

    MTexture* pTexture;
    uint32_t nFormat;
    TexelView view;
};

// The actor's texture frame, or none (no frame, a surface frame).
MTexture* TextureOf(CActor* actor)
{
    CSprite* frame = actor->GetSprite();
    return frame ? frame->pTexture : nullptr;
}

// The client rectangle that a frame really covers, inside the actor's
// rectangle, so no scan reads past the frame.
ActorRect FrameArea(CActor* actor)
{
    const CSprite* frame = actor->GetSprite();
    const ActorRect& r = actor->rcBounds;
    return OverlapRect(r, SizedRect(r.left, r.top, frame->nWidth, frame->nHeight));
}

// Calls visit(x, y) for every opaque texel of the area, top row first;
// true as soon as visit returns true.
template <class Visit>
bool AnyOpaque(const TextureLock& texels, const ActorRect& area, Visit visit)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (texels.view.IsOpaque(x, y, texels.nFormat) && visit(x, y))
                return true;
    return false;
}
}  // namespace

int CActor::Collides(CActor* other)
{
    if (!other)
        return 0;
    const int a = nCollisionShape, b = other->nCollisionShape;
    if (a == SHAPE_BOX && b == SHAPE_BOX)
        return !IsRectEmpty(OverlapRect(rcBounds, other->rcBounds));
    if (a == SHAPE_PIXELS && b == SHAPE_PIXELS)
        return PixelsHitPixels(other);
    if (a == SHAPE_BOX && b == SHAPE_PIXELS)
        return other->PixelsHitRect(rcBounds);
    if (a == SHAPE_PIXELS && b == SHAPE_BOX)
        return PixelsHitRect(other->rcBounds);
    if (a == SHAPE_CIRCLE && b == SHAPE_CIRCLE)
        return GetCenterPoint().Distance(other->GetCenterPoint()) < GetRadius() + other->GetRadius();
    if (a == SHAPE_BOX && b == SHAPE_CIRCLE)
        return other->CircleHitsRect(rcBounds);
    if (a == SHAPE_CIRCLE && b == SHAPE_BOX)
        return CircleHitsRect(other->rcBounds);
    if (a == SHAPE_CIRCLE && b == SHAPE_PIXELS)
        return other->PixelsHitCircle(rcBounds);
    if (a == SHAPE_PIXELS && b == SHAPE_CIRCLE)
        return PixelsHitCircle(other->rcBounds);
    return 0;
}

CFixed CActor::GetRadius() const { return RadiusOf(rcBounds, 64); }
CFixed CActor::GetRectRadius(const ActorRect& rect) { return RadiusOf(rect, 0); }

int CActor::CircleHitsRect(const ActorRect& rect)
{
    const ActorRect& c = rcBounds;
    const int midY = c.top + (c.bottom - c.top) / 2, midX = c.left + (c.right - c.left) / 2;
    if (RectContainsPoint(rect, c.left, midY) || RectContainsPoint(rect, c.right - 1, midY) ||
        RectContainsPoint(rect, midX, c.top) || RectContainsPoint(rect, midX, c.bottom - 1))
        return 1;
    const CFixPoint centre = RectCentre(c);
    const CFixed radius = GetRadius();
    const CFixPoint corners[] = {PixelPoint(rect.left, rect.top), PixelPoint(rect.right, rect.top),
                                 PixelPoint(rect.right, rect.bottom), PixelPoint(rect.left, rect.bottom)};
    for (const CFixPoint& corner : corners)
        if (corner.Distance(centre) < radius)
            return 1;
    return 0;
}

int CActor::PixelsHitRect(const ActorRect& rect)
{
    MTexture* texture = TextureOf(this);
    if (!texture)
        return 0;
    const ActorRect area = OverlapRect(FrameArea(this), rect);
    if (IsRectEmpty(area))
        return 0;
    TextureLock texels(texture, rcBounds, area, false);
    return texels.IsLocked() && AnyOpaque(texels, area, [](int, int) { return true; });
}

int CActor::PixelsHitCircle(const ActorRect& circle)
{
    MTexture* texture = TextureOf(this);
    if (!texture)
        return 0;
    const ActorRect area = OverlapRect(FrameArea(this), circle);
    if (IsRectEmpty(area))
        return 0;
    TextureLock texels(texture, rcBounds, area, false);
    const CFixPoint centre = RectCentre(circle);
    const CFixed radius = GetRectRadius(circle);
    return texels.IsLocked() && AnyOpaque(texels, area, [&](int x, int y) {
               return PixelPoint(x, y).Distance(centre) <= radius;
           });
}

int CActor::PixelsHitPixels(CActor* other)
{
    MTexture* mine = TextureOf(this);
    MTexture* theirs = other ? TextureOf(other) : nullptr;
    if (!mine || !theirs)
        return 0;
    const ActorRect area = OverlapRect(FrameArea(this), FrameArea(other));
    if (IsRectEmpty(area))
        return 0;
    // One texture shown by both actors is locked once, as a whole.
    const bool shared = mine == theirs;
    TextureLock a(mine, rcBounds, area, shared);
    if (!a.IsLocked())
        return 0;
    const auto bothOpaque = [&](const TexelView& b) {
        return AnyOpaque(a, area, [&](int x, int y) { return b.IsOpaque(x, y, a.nFormat); });
    };
    if (shared)
        return bothOpaque(a.view.At(other->rcBounds.left, other->rcBounds.top));
    TextureLock b(theirs, other->rcBounds, area, false);
    return b.IsLocked() && bothOpaque(b.view);
}
