#pragma once
// Internal to the renderer: texel formats to 0xAARRGGBB and the per-channel
// arithmetic of modulation and blending, all exact integer math.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/render.h"

namespace host::detail {

// A 5- or 6-bit channel widened to 8 bits by bit replication.
constexpr uint32_t widen5(uint32_t n) { return (n << 3) | (n >> 2); }
constexpr uint32_t widen6(uint32_t n) { return (n << 2) | (n >> 4); }

template <Format F>
inline uint32_t expand(uint32_t t)
{
    if constexpr (F == A8R8G8B8) {
        return t;
    } else if constexpr (F == X8R8G8B8) {
        return t | 0xFF000000u;
    } else if constexpr (F == R5G6B5) {
        return 0xFF000000u | widen5((t >> 11) & 31) << 16 | widen6((t >> 5) & 63) << 8 | widen5(t & 31);
    } else if constexpr (F == X1R5G5B5 || F == A1R5G5B5) {
        const uint32_t a = F == X1R5G5B5 || (t & 0x8000) ? 0xFF000000u : 0;
        return a | widen5((t >> 10) & 31) << 16 | widen5((t >> 5) & 31) << 8 | widen5(t & 31);
    } else {
        static_assert(F == A4R4G4B4 || F == X4R4G4B4);
        const uint32_t a = F == X4R4G4B4 ? 15 : (t >> 12) & 15;
        return (a * 17) << 24 | ((t >> 8) & 15) * 17 << 16 | ((t >> 4) & 15) * 17 << 8 | (t & 15) * 17;
    }
}

template <Format F>
inline uint32_t load_texel(const uint8_t* row, int col)
{
    if constexpr (F == A8R8G8B8 || F == X8R8G8B8) {
        uint32_t t;
        std::memcpy(&t, row + col * 4, 4);
        return expand<F>(t);
    } else {
        uint16_t t;
        std::memcpy(&t, row + col * 2, 2);
        return expand<F>(t);
    }
}

// Calls f.template operator()<F>() for the buffer's format.
template <class Fn>
inline void with_format(Format format, Fn&& fn)
{
    switch (format) {
    case A8R8G8B8: fn.template operator()<A8R8G8B8>(); break;
    case X8R8G8B8: fn.template operator()<X8R8G8B8>(); break;
    case R5G6B5: fn.template operator()<R5G6B5>(); break;
    case X1R5G5B5: fn.template operator()<X1R5G5B5>(); break;
    case A1R5G5B5: fn.template operator()<A1R5G5B5>(); break;
    case A4R4G4B4: fn.template operator()<A4R4G4B4>(); break;
    case X4R4G4B4: fn.template operator()<X4R4G4B4>(); break;
    default: break;
    }
}

// x * y / 255, rounded, for 0..255 operands.
constexpr uint32_t mul8(uint32_t x, uint32_t y)
{
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Channel-wise product of a texel and a colour.
inline uint32_t modulate(uint32_t t, uint32_t c)
{
    return mul8(t >> 24, c >> 24) << 24 | mul8((t >> 16) & 255, (c >> 16) & 255) << 16 |
           mul8((t >> 8) & 255, (c >> 8) & 255) << 8 | mul8(t & 255, c & 255);
}

// src x a + dst x (1 - a) on all four channels, two at a time.
inline uint32_t blend(uint32_t s, uint32_t d, uint32_t a)
{
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

}  // namespace host::detail
