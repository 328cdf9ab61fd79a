#pragma once
// Internal to the rasterizer: the sub-pixel grid and fixed-point steps that
// triangles and glyph blits share, so that both cover the same pixels.
#include <algorithm>
#include <cstdint>

#include "host/render.h"

namespace host::detail {

constexpr int64_t kSub = 256;          // sub-pixel steps per pixel
constexpr double kMaxCoord = 1 << 20;  // pixels; farther vertices are clamped

inline int64_t floor_div(int64_t a, int64_t b)  // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// A coordinate in sub-pixels, rounded half away from zero.
inline int64_t snap(float c)
{
    const double v = std::clamp<double>(c, -kMaxCoord, kMaxCoord) * kSub;
    return static_cast<int64_t>(v < 0 ? v - 0.5 : v + 0.5);
}

// 16.16 fixed point, clamped far outside any texture.
inline int64_t to_fixed16(double v) { return static_cast<int64_t>(std::clamp(v, -1e12, 1e12) * 65536.0); }

// The smallest alpha the alpha test passes, for the tests the blend span
// covers; -1 for the others.
inline int alpha_threshold(const RenderState& st)
{
    if (!st.alpha_test || st.alpha_func == CMP_ALWAYS)
        return 0;
    if (st.alpha_func == CMP_GREATEREQUAL)
        return st.alpha_ref;
    if (st.alpha_func == CMP_GREATER)
        return st.alpha_ref + 1;
    return -1;
}

}  // namespace host::detail
