// Fixed-point arithmetic to the bit: truncation, shifts toward minus
// infinity, 32-bit wrap without undefined behaviour, division by zero.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "common/CFixed.h"
#include "common/CommonConstants.h"

namespace {

// Lets the tests name exact bit patterns, since 256 raw steps make 1.0 and a converting
// constructor would scale its argument.
CFixed Raw(int32_t raw) { return CFixed::FromRaw(raw); }

// Conversion scales by 256 and drops the fraction: 0.3 gives 76.8 and so 76, -0.9 gives -230.4 and
// so -230, not -231. Results too wide for 32 bits keep their low half, and NaN and the infinities
// have to come out as 0.
TEST(CFixed, FromFloatingTruncatesTowardZero)
{
    const std::pair<double, int32_t> cases[] = {
        {1.999, 511}, {-0.001, 0}, {0.3, 76}, {-0.9, -230}, {2.99, 765}, {-1.0 / 256, -1},
        {40000.0, 10240000}, {8388608.0, INT_MIN},  // 2^31 raw wraps
        {16777216.0, 0},                            // 2^32 raw wraps to 0
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0}, {1e30, 0},
    };
    for (const auto& [value, raw] : cases)
        EXPECT_EQ(CFixed(value).GetRaw(), raw) << value;
    EXPECT_EQ(CFixed(0.3f).GetRaw(), 76);
    EXPECT_EQ(CFixed(-0.9f).GetRaw(), -230);
}

TEST(CFixed, FromIntegerShiftsOn32Bits)
{
    // The largest whole number that keeps its value is 8388607; one more lands on INT_MIN. INT_MAX
    // becomes 0x7FFFFFFF00, whose low 32 bits 0xFFFFFF00 read as -256.
    const std::pair<long long, int32_t> cases[] = {
        {0, 0}, {1, 256}, {-1, -256}, {8388607, 0x7FFFFF00}, {8388608, INT_MIN},
        {-8388608, INT_MIN}, {8388609, INT_MIN + 256}, {INT_MIN, 0}, {INT_MAX, -256},
        {0x100000001LL, 256},  // only the low 32 bits of the shifted value count
    };
    for (const auto& [value, raw] : cases)
        EXPECT_EQ(CFixed(value).GetRaw(), raw) << value;
    EXPECT_EQ(CFixed(50u).GetRaw(), 12800);
    EXPECT_EQ(CFixed(short{-3}).GetRaw(), -768);
}

TEST(CFixed, ToIntRoundsTowardMinusInfinity)
{
    // The low 8 bits are shifted out with the sign kept, so raw -257 (just below -1.0) gives -2,
    // and raw -1 gives -1 rather than 0.
    const std::pair<int32_t, int> cases[] = {
        {-128, -1}, {-1, -1}, {765, 2}, {0, 0}, {255, 0}, {256, 1}, {-256, -1}, {-257, -2},
        {INT_MIN, -8388608}, {INT_MAX, 8388607},
    };
    for (const auto& [raw, whole] : cases)
        EXPECT_EQ(Raw(raw).ToInt(), whole) << raw;
    EXPECT_EQ(CFixed(-0.9).ToInt(), -1) << "the conversion and ToInt round differently";
}

// One pair of operands with the expected results, all raw values, so 256 means 1.0.
struct BinaryCase {
    const char* what;
    int32_t a, b, sum, difference, product, quotient;
};

TEST(CFixed, ArithmeticWrapsAt32Bits)
{
    // A product is cut to 32 bits before the shift right by 8, and a dividend is shifted left by 8
    // and cut before the division. For 40000 / 2, 10240000 * 256 = 2621440000 wraps to
    // -1673527296, and dividing by 512 gives -3268608. The quotient truncates toward zero (-1 / 3
    // is -85), unlike the product, where -1 * 1 shifts down to -1.
    const BinaryCase cases[] = {
        {"1.5 and 1.5", 384, 384, 768, 0, 576, 256},
        {"-1/256 and 1/256", -1, 1, 0, -2, -1, -256},
        {"1 and 3", 256, 768, 1024, -512, 768, 85},
        {"-1 and 3", -256, 768, 512, -1024, -768, -85},
        {"200 and 200", 51200, 51200, 102400, 0, static_cast<int32_t>(2621440000u) >> 8, 256},
        {"100 and 100", 25600, 25600, 51200, 0, 2560000, 256},
        {"40000 and 2", 10240000, 512, 10240512, 10239488, 3702784, -3268608},  // both wrap
        {"100 and 0.5", 25600, 128, 25728, 25472, 12800, 51200},
        {"division by zero", 25600, 0, 25600, 25600, 0, 0},
        {"most positive and one step", INT_MAX, 1, INT_MIN, INT_MAX - 1, INT_MAX >> 8, -256},
        {"most negative and one step", INT_MIN, 1, INT_MIN + 1, INT_MAX, INT_MIN >> 8, 0},
        {"most negative squared", INT_MIN, INT_MIN, 0, 0, 0, 0},
        {"most negative and -1/256", INT_MIN, -1, INT_MAX, INT_MIN + 1, INT_MIN >> 8, 0},
        {"-32768 and -1/256", -8388608, -1, -8388609, -8388607, 32768, INT_MIN},  // quotient 2^31 wraps
    };
    for (const BinaryCase& c : cases) {
        const CFixed a = Raw(c.a), b = Raw(c.b);
        EXPECT_EQ((a + b).GetRaw(), c.sum) << c.what;
        EXPECT_EQ(a.Subtract(b).GetRaw(), c.difference) << c.what;
        // Subtract and the operator must agree, wrapping included.
        EXPECT_EQ((a - b).GetRaw(), c.difference) << c.what;
        EXPECT_EQ((a * b).GetRaw(), c.product) << c.what;
        EXPECT_EQ((a / b).GetRaw(), c.quotient) << c.what;
    }
    EXPECT_LT((CFixed(200.0) * CFixed(200.0)).GetRaw(), 0);
    EXPECT_LT((CFixed(40000.0) / CFixed(2.0)).GetRaw(), 0);
    EXPECT_EQ(CFixed(100.0) / CFixed(0.5), CFixed(200));
    // INT_MIN has no positive counterpart in 32 bits, so negating it has to wrap back to itself.
    EXPECT_EQ((-Raw(INT_MIN)).GetRaw(), INT_MIN);
    EXPECT_EQ((-Raw(5)).GetRaw(), -5);
}

TEST(CFixed, ComparesRawValuesSigned)
{
    EXPECT_LT(Raw(-1), CFixed(0));
    EXPECT_LT(Raw(INT_MIN), Raw(INT_MAX));
    EXPECT_GT(CFixed(2.5), 2);
    EXPECT_EQ(CFixed(3), CFixed(3.0));
    EXPECT_NE(CFixed(0.5), CFixed(0));
    // Evaluating this at compile time also proves that the operators, the zero divisor included,
    // are usable in constant expressions.
    static_assert(CFixed(1) + CFixed(2) == CFixed(3) && (CFixed(3) / CFixed(0)).GetRaw() == 0);
}

TEST(CFixPoint, Distance)
{
    const CFixPoint origin(CFixed(0), CFixed(0));
    EXPECT_EQ(origin.Distance(CFixPoint(CFixed(3), CFixed(4))), CFixed(5));
    // The square root of 2 is 362.04 raw steps, truncated to 362.
    EXPECT_EQ(origin.Distance(CFixPoint(CFixed(1), CFixed(1))).GetRaw(), 362);
    // The last two points lie at opposite corners, 0xFFFFFE raw steps apart on both axes, so the
    // squares need far more than 32 bits although the distance itself still fits.
    const CFixPoint points[] = {
        origin,
        {CFixed(-3), CFixed(4)},
        {Raw(1), Raw(-1)},
        {CFixed(650.5), CFixed(13.0)},
        {Raw(-0x7FFFFF), Raw(0x7FFFFF)},
        {FIX_MAX, Raw(-0x7FFFFF)},
    };
    // Each ordered pair is tried, a point with itself included; a wrapped intermediate result
    // would show up as a negative or lopsided distance.
    for (const CFixPoint& p : points)
        for (const CFixPoint& q : points) {
            const CFixed d = p.Distance(q);
            EXPECT_EQ(d, q.Distance(p));
            EXPECT_GE(d.GetRaw(), 0);
        }
    EXPECT_EQ(points[4].Distance(points[5]).GetRaw(), static_cast<int32_t>(std::sqrt(2.0) * 0xFFFFFE));
}

TEST(CFixed, Constants)
{
    // Fractions are truncated like other conversions: a third is 85.33 and becomes 85.
    // MAX_FRAME_TIME is 25 / 256, a little under 0.098.
    const std::pair<CFixed, int32_t> cases[] = {
        {MAX_FRAME_TIME, 25}, {FIX_HALF, 128}, {FIX_QUARTER, 64}, {FIX_THIRD, 85}, {FIX_E, 695},
        {FIX_PI, 804}, {FIX_EPSILON, 1}, {FIX_MAX, 0x7FFFFF}, {FIX_50, 50 * 256}, {FIX_100, 100 * 256},
        {FIX_150, 150 * 256}, {FIX_10, 10 * 256}, {FIX_20, 20 * 256}, {FIX_30, 30 * 256}, {FIX_6, 6 * 256},
    };
    for (const auto& [value, raw] : cases)
        EXPECT_EQ(value.GetRaw(), raw);
    EXPECT_EQ(DIR_N, 1);
    EXPECT_EQ(DIR_E, 3);
    EXPECT_EQ(DIR_S, 5);
    EXPECT_EQ(DIR_NW, 8);
    EXPECT_EQ(COLOUR_MAGENTA.r + COLOUR_MAGENTA.b + COLOUR_MAGENTA.a, 3.0f);
    EXPECT_EQ(COLOUR_MAGENTA.g, 0.0f);
    EXPECT_EQ(COLOUR_BLACK.a, 1.0f);
}

}  // namespace
