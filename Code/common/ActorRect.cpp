/*
 * Cuts what is left of a rectangle around a hole into bands that do not overlap.
 */
#include "common/ActorRect.h"

int SubtractRect(const ActorRect& a, const ActorRect& b, ActorRect out[4])
{
    const ActorRect o = OverlapRect(a, b);
    const int top = std::max(a.top, o.top), bottom = std::min(a.bottom, o.bottom);
    int count = 0;
    // Taking (2, 3, 5, 6) from (0, 0, 10, 10) gives (0, 0, 10, 3), (0, 3, 2, 6), (5, 3, 10, 6) and
    // (0, 6, 10, 10).
    if (a.top < o.top)
        out[count++] = {a.left, a.top, a.right, o.top};
    if (a.left < o.left)
        out[count++] = {a.left, top, o.left, bottom};
    if (o.right < a.right)
        out[count++] = {o.right, top, a.right, bottom};
    if (o.bottom < a.bottom)
        out[count++] = {a.left, o.bottom, a.right, a.bottom};
    return count;
}
