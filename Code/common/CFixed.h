#pragma once
// Fixed-point numbers: a signed 32-bit raw value with 8 fraction bits
// (256 = 1.0) for positions in pixels, velocities in pixels per second,
// depths and times in seconds. Sums, products and shifts wrap at 32 bits as
// the game has always relied on; they are computed in unsigned or 64-bit
// arithmetic so that the wrap is defined. Division by zero gives 0.
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>

class CFixed {
public:
    constexpr CFixed() = default;
    // The integer shifted left by 8 on 32 bits (beyond +-8388607 it wraps).
    template <std::integral T>
    constexpr CFixed(T i) : lRaw(Wrap(static_cast<uint32_t>(i) << 8)) {}
    // f x 256 truncated toward zero, wrapping at 32 bits; NaN, infinities
    // and magnitudes beyond 64 bits give 0.
    template <std::floating_point T>
    constexpr CFixed(T f) : lRaw(RawFromFloating(static_cast<double>(f))) {}

    static constexpr CFixed FromRaw(int32_t raw)
    {
        CFixed f;
        f.lRaw = raw;
        return f;
    }
    constexpr int32_t GetRaw() const { return lRaw; }

    // Arithmetic shift: rounds toward minus infinity (-0.5 gives -1).
    constexpr int ToInt() const { return lRaw >> 8; }

    constexpr CFixed operator-() const { return FromRaw(Wrap(0u - Bits(*this))); }
    constexpr CFixed Subtract(CFixed b) const { return FromRaw(Wrap(Bits(*this) - Bits(b))); }

    friend constexpr CFixed operator+(CFixed a, CFixed b) { return FromRaw(Wrap(Bits(a) + Bits(b))); }
    friend constexpr CFixed operator-(CFixed a, CFixed b) { return a.Subtract(b); }
    // The raw product on 32 bits, then an arithmetic shift right by 8.
    friend constexpr CFixed operator*(CFixed a, CFixed b) { return FromRaw(Wrap(Bits(a) * Bits(b)) >> 8); }
    // The raw dividend shifted left by 8 on 32 bits, divided truncating.
    friend constexpr CFixed operator/(CFixed a, CFixed b)
    {
        if (b.lRaw == 0)
            return CFixed();
        const int64_t dividend = Wrap(Bits(a) << 8);
        return FromRaw(Wrap(static_cast<uint64_t>(dividend / b.lRaw)));
    }

    friend constexpr bool operator==(const CFixed&, const CFixed&) = default;
    friend constexpr auto operator<=>(const CFixed&, const CFixed&) = default;

private:
    static constexpr uint32_t Bits(CFixed f) { return static_cast<uint32_t>(f.lRaw); }
    static constexpr int32_t Wrap(uint64_t bits) { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    static constexpr int32_t RawFromFloating(double f)
    {
        const double scaled = f * 256.0;
        if (!(scaled > -9.2e18 && scaled < 9.2e18))  // also false for NaN
            return 0;
        return Wrap(static_cast<uint64_t>(static_cast<int64_t>(scaled)));
    }

    int32_t lRaw = 0;
};
static_assert(sizeof(CFixed) == 4);

// A two-dimensional point.
class CFixPoint {
public:
    CFixPoint() = default;
    CFixPoint(CFixed fx, CFixed fy) : x(fx), y(fy) {}
    CFixPoint(const CFixPoint&) = default;
    CFixPoint& operator=(const CFixPoint&) = default;
    virtual ~CFixPoint() = default;

    // Euclidean distance computed in double precision, truncated.
    CFixed Distance(CFixPoint other) const
    {
        const double dx = static_cast<double>(int64_t{x.GetRaw()} - other.x.GetRaw()) / 256.0;
        const double dy = static_cast<double>(int64_t{y.GetRaw()} - other.y.GetRaw()) / 256.0;
        return CFixed(std::sqrt(dx * dx + dy * dy));
    }

    CFixed x;
    CFixed y;
};

// A position or velocity: x, y and depth z (a smaller z is nearer).
class CFixVector {
public:
    constexpr CFixVector() = default;
    constexpr CFixVector(CFixed fx, CFixed fy, CFixed fz) : x(fx), y(fy), z(fz) {}

    CFixed x;
    CFixed y;
    CFixed z;
};

// Compass codes clockwise from north (y decreasing); 0 is none.
enum Direction : int {
    DIR_NONE = 0,
    DIR_N = 1,
    DIR_NE = 2,
    DIR_E = 3,
    DIR_SE = 4,
    DIR_S = 5,
    DIR_SW = 6,
    DIR_W = 7,
    DIR_NW = 8,
};

// The largest frame time handed to any update: 25/256 s.
inline constexpr CFixed MAX_FRAME_TIME = CFixed::FromRaw(25);

inline constexpr CFixed FIX_HALF = CFixed::FromRaw(128);
inline constexpr CFixed FIX_QUARTER = CFixed::FromRaw(64);
inline constexpr CFixed FIX_THIRD = CFixed::FromRaw(85);
inline constexpr CFixed FIX_E = CFixed::FromRaw(695);
inline constexpr CFixed FIX_PI = CFixed::FromRaw(804);
inline constexpr CFixed FIX_EPSILON = CFixed::FromRaw(1);
inline constexpr CFixed FIX_MAX = CFixed::FromRaw(0x7FFFFF);  // 32767.99609375, 23 bits
