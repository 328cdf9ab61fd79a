#pragma once
// Rectangles of whole pixels (left, top, right, bottom; right and bottom
// exclusive) and the helpers that drawing, hit tests, collisions and dirty
// rectangles share.
#include <algorithm>
#include <cstdint>

#include "common/CFixed.h"
#include "host/winapi.h"

using ActorRect = host::Rect;

// left, top, right, bottom of the two: the larger edges in front, the
// smaller behind. Empty or inverted when the two do not meet.
inline ActorRect OverlapRect(const ActorRect& a, const ActorRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The smallest rectangle holding both.
inline ActorRect UnionRect(const ActorRect& a, const ActorRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// a minus b as up to four bands (above, left, right, below) written to
// out; their count. Meant for rectangles that overlap.
int SubtractRect(const ActorRect& a, const ActorRect& b, ActorRect out[4]);

inline int RectWidth(const ActorRect& r) { return r.right - r.left; }
inline int RectHeight(const ActorRect& r) { return r.bottom - r.top; }

// No pixel inside (also when inverted).
inline bool IsRectEmpty(const ActorRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The two edge pairs cross: a common area of at least one pixel when both
// are proper rectangles.
inline bool RectsOverlap(const ActorRect& a, const ActorRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool RectContains(const ActorRect& outer, const ActorRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

inline bool RectContainsPoint(const ActorRect& r, int x, int y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// The rectangle moved by (dx, dy).
inline ActorRect OffsetRect(const ActorRect& r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The rectangle of a w x h picture whose top-left corner is (left, top).
inline ActorRect SizedRect(int left, int top, int w, int h) { return {left, top, left + w, top + h}; }

// Centre in CFixed pixels: low x 256 + (high - low) x 128 on each axis,
// wrapping as CFixed.
inline CFixPoint RectCentre(const ActorRect& r)
{
    const auto centre = [](int32_t low, int32_t high) {
        return CFixed::FromRaw(int32_t(uint32_t(low) * 256u + (uint32_t(high) - uint32_t(low)) * 128u));
    };
    return CFixPoint(centre(r.left, r.right), centre(r.top, r.bottom));
}
