#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/glyphs.h"
#include "host/host_test.h"

namespace {

using FacePtr = std::unique_ptr<host::GlyphFace, void (*)(host::GlyphFace*)>;

FacePtr Open(const char* name, int em, bool bold = false, bool italic = false)
{
    return {host::glyph_face_open(name, em, bold, italic), host::glyph_face_close};
}

// A side x side grey bitmap of exactly that size, so the sanitizer sees
// any write before or after it.
struct Bitmap {
    explicit Bitmap(int side, uint8_t fill = 0) : side(side), bytes(size_t(side) * size_t(side), fill) {}
    uint8_t& At(int x, int y) { return bytes[size_t(y) * size_t(side) + size_t(x)]; }
    void Draw(host::GlyphFace* face, unsigned char c, int x, int y)
    {
        host::glyph_draw_opaque(face, c, bytes.data(), side, x, y);
    }
    long Ink(int x0, int y0, int x1, int y1)
    {
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += At(x, y);
        return sum;
    }
    int side;
    std::vector<uint8_t> bytes;
};

TEST(Glyphs, LogicalDpiIs96) { EXPECT_EQ(96, host::logical_dpi_y()); }

// The stub face gives every test the same boxes, with or without fonts.
class StubGlyphs : public testing::Test {
protected:
    void SetUp() override { host::test::stub_glyphs(true); }
    void TearDown() override { host::test::stub_glyphs(false); }
};

TEST_F(StubGlyphs, HasTheDocumentedBoxesAndInk)
{
    FacePtr face = Open("Anything", 20);
    ASSERT_TRUE(face);
    EXPECT_STREQ("stub", host::glyph_face_family(face.get()));
    const host::GlyphExtent a = host::glyph_extent(face.get(), 'A');  // 65 & 3 = 1
    EXPECT_EQ(11, a.w);
    EXPECT_EQ(25, a.h);
    EXPECT_EQ(10, host::glyph_extent(face.get(), ' ').w);  // 32 & 3 = 0

    Bitmap bitmap(64, 7);
    bitmap.Draw(face.get(), 'A', 2, 3);
    EXPECT_EQ(0, bitmap.At(2, 3));                 // cleared cell edge
    EXPECT_EQ(255, bitmap.At(3, 4));               // ink inset by one
    EXPECT_EQ(255, bitmap.At(2 + 11 - 2, 3 + 25 - 2));
    EXPECT_EQ(0, bitmap.At(2 + 11 - 1, 3 + 25 - 1));
    EXPECT_EQ(7, bitmap.At(2 + 11, 3));             // outside the cell
    bitmap.Draw(face.get(), ' ', 2, 3);
    EXPECT_EQ(0, bitmap.Ink(2, 3, 12, 28));
}

// Fonts from fonts-liberation2; every test below skips without them.
class LiberationGlyphs : public testing::Test {
protected:
    void SetUp() override
    {
        if (!host::glyph_family_installed("Liberation Sans") || !host::glyph_family_installed("Liberation Mono"))
            GTEST_SKIP() << "fonts-liberation2 is not installed";
    }
};

TEST_F(LiberationGlyphs, FaceNamesMapToMetricCompatibleFamilies)
{
    struct Case {
        const char* asked;
        const char* family;
    };
    for (const Case& c : {Case{"Arial", "Liberation Sans"}, Case{"Courier New", "Liberation Mono"},
                          Case{"courier new", "Liberation Mono"}, Case{"Lucinda Console", "Liberation Mono"},
                          Case{"", "Liberation Sans"}}) {
        SCOPED_TRACE(c.asked);
        for (bool bold : {false, true}) {
            FacePtr face = Open(c.asked, 16, bold);
            ASSERT_TRUE(face);
            EXPECT_STREQ(c.family, host::glyph_face_family(face.get()));
            EXPECT_FALSE(host::glyph_face_synthetic_bold(face.get()));  // real bold faces exist
        }
    }
    EXPECT_FALSE(Open("Arial", 0));
    EXPECT_FALSE(host::glyph_family_installed("No Such Family Anywhere"));
}

TEST_F(LiberationGlyphs, CellHeightIsTheWindowsAscentPlusDescent)
{
    struct Case {
        const char* face;
        int em, height;
    };
    // Liberation Sans: 1854 + 434 of 2048 units; Liberation Mono: 1705 + 615.
    for (const Case& c : {Case{"Arial", 21, 19 + 4}, Case{"Arial", 13, 12 + 3}, Case{"Courier New", 24, 20 + 7}}) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.em));
        FacePtr face = Open(c.face, c.em, true);
        ASSERT_TRUE(face);
        for (unsigned char ch : {' ', 'g', 'W', '~'})
            EXPECT_EQ(c.height, host::glyph_extent(face.get(), ch).h);
    }
}

TEST_F(LiberationGlyphs, AdvancesAreWholeHintedPixels)
{
    // Liberation Mono advances 0.6 em for every character: 14.4 px at 24.
    FacePtr mono = Open("Courier New", 24, true);
    for (unsigned char ch = 32; ch < 127; ++ch)
        EXPECT_EQ(14, host::glyph_extent(mono.get(), ch).w) << ch;

    FacePtr sans = Open("Arial", 21, true);
    EXPECT_LT(host::glyph_extent(sans.get(), 'i').w, host::glyph_extent(sans.get(), 'W').w);
    EXPECT_GT(host::glyph_extent(sans.get(), ' ').w, 0);
}

TEST_F(LiberationGlyphs, DrawsInkInsideTheClearedCell)
{
    FacePtr face = Open("Arial", 21, true);
    const host::GlyphExtent cell = host::glyph_extent(face.get(), 'H');
    Bitmap bitmap(64, 9);
    bitmap.Draw(face.get(), 'H', 10, 5);
    // The cell is cleared around the ink, and nothing beyond it is touched.
    EXPECT_EQ(0, bitmap.At(10, 5));
    EXPECT_EQ(0, bitmap.At(10 + cell.w - 1, 5 + cell.h - 1));
    EXPECT_EQ(9, bitmap.At(10 + cell.w, 5));
    EXPECT_EQ(9, bitmap.At(10, 5 + cell.h));
    EXPECT_EQ(9, bitmap.At(9, 5));
    // 'H' sits on the baseline (ascent 19): ink above it, none in the descent.
    EXPECT_GT(bitmap.Ink(10, 5, 10 + cell.w, 5 + 19), 255 * 40);
    EXPECT_EQ(0, bitmap.Ink(10, 5 + 20, 10 + cell.w, 5 + cell.h));
    // Full coverage in the stems: anti-aliased grey, but solid where inked.
    EXPECT_EQ(255, *std::max_element(bitmap.bytes.begin(), bitmap.bytes.end()));
}

TEST_F(LiberationGlyphs, DrawingIsClippedToTheBitmap)
{
    FacePtr face = Open("Arial", 27, true);
    const int w = host::glyph_extent(face.get(), 'W').w;
    // Past the right edge: nothing wraps round into the next row's start.
    Bitmap right(40);
    right.Draw(face.get(), 'W', 40 - w / 2, 4);
    EXPECT_GT(right.Ink(40 - w / 2, 0, 40, 40), 0);
    EXPECT_EQ(0, right.Ink(0, 0, 40 - w / 2 - 2, 40));
    // Past the left edge: nothing wraps into the previous row's end.
    Bitmap left(40);
    left.Draw(face.get(), 'W', -w / 2, 4);
    EXPECT_GT(left.Ink(0, 0, w / 2, 40), 0);
    EXPECT_EQ(0, left.Ink(w / 2 + 2, 0, 40, 40));
    // Past the top and the bottom (the sanitizer checks the writes).
    Bitmap edges(40);
    edges.Draw(face.get(), 'g', 4, -12);
    edges.Draw(face.get(), 'g', 20, 30);
    edges.Draw(face.get(), 'g', 400, 400);
    EXPECT_GT(edges.Ink(0, 0, 40, 40), 0);
}

// Ink of a character in a face, summed over its cell.
long InkOf(host::GlyphFace* face, unsigned char c)
{
    Bitmap bitmap(64);
    bitmap.Draw(face, c, 4, 4);
    return bitmap.Ink(0, 0, 64, 64);
}

TEST_F(LiberationGlyphs, BoldIsHeavierRealOrSynthetic)
{
    FacePtr regular = Open("Arial", 24, false);
    FacePtr bold = Open("Arial", 24, true);
    FacePtr synthetic{host::test::glyph_face_open_synthetic_bold("Arial", 24), host::glyph_face_close};
    ASSERT_TRUE(regular && bold && synthetic);
    EXPECT_TRUE(host::glyph_face_synthetic_bold(synthetic.get()));
    EXPECT_STREQ("Liberation Sans", host::glyph_face_family(synthetic.get()));
    const long base = InkOf(regular.get(), 'n');
    EXPECT_GT(InkOf(bold.get(), 'n'), base * 6 / 5);
    EXPECT_GT(InkOf(synthetic.get(), 'n'), base * 6 / 5);
    EXPECT_GE(host::glyph_extent(synthetic.get(), 'n').w, host::glyph_extent(regular.get(), 'n').w);
}

}  // namespace
