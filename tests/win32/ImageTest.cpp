#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/CException.h"
#include "support/TestEnv.h"
#include "win32/MFileMMIO.h"
#include "win32/MImage.h"

namespace {

// A Targa file built field by field.
struct Targa {
    uint8_t type = 2;
    uint16_t width = 1, height = 1;
    uint8_t bits = 24;
    uint8_t descriptor = 0x20;
    int16_t originX = 0, originY = 0;
    std::string id;
    uint8_t mapType = 0;
    uint16_t mapEntries = 0;
    uint8_t mapEntryBits = 0;
    std::string map;
    std::string pixels;

    std::string Bytes() const
    {
        std::string out;
        auto u8 = [&](unsigned v) { out += char(v & 0xFF); };
        auto u16 = [&](unsigned v) { u8(v); u8(v >> 8); };
        u8(unsigned(id.size()));
        u8(mapType);
        u8(type);
        u16(0);
        u16(mapEntries);
        u8(mapEntryBits);
        u16(uint16_t(originX));
        u16(uint16_t(originY));
        u16(width);
        u16(height);
        u8(bits);
        u8(descriptor);
        return out + id + map + pixels;
    }
};

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += char(v);
    return out;
}

// Decodes a file into the image: the result, or -1 for a CFileException.
int Decode(MImage& image, const std::string& path)
{
    MFileMMIO file;
    std::string p = path;
    file.Open(p.data(), BFILE_READ, BFILE_LITTLE_ENDIAN);
    try {
        return image.ReadTarga(&file);
    } catch (const CFileException&) {
        return -1;
    }
}

int DecodeBytes(MImage& image, const std::string& bytes)
{
    return Decode(image, vqtest::WriteTempFile("image.tga", bytes));
}

std::vector<uint32_t> PixelsOf(const MImage& image)
{
    if (!image.pPixels)
        return {};
    return {image.pPixels, image.pPixels + size_t(image.nWidth) * size_t(image.nHeight)};
}

constexpr int kRaised = -1;  // CFileException from a short header

struct Seed {
    int result;
    int width, height, originX, originY;
    std::vector<uint32_t> pixels;  // row 0 first
};

// What each seed of the fuzz corpus decodes to.
const std::map<std::string, Seed>& Seeds()
{
    static const std::map<std::string, Seed> seeds = {
        {"raw32_bottomup.tga", {0, 2, 2, 0, 0, {0x0B0A090C, 0x0F0E0D10, 0x03020104, 0x07060508}}},
        {"raw32_topdown.tga", {0, 2, 2, 0, 0, {0x03020104, 0x07060508, 0x0B0A090C, 0x0F0E0D10}}},
        {"raw24_topdown.tga", {0, 3, 1, 0, 0, {0x302010FF, 0x000000FF, 0x0180FFFF}}},
        // A run of four crosses the end of the bottom row into the row above.
        {"rle24_bottomup.tga",
         {0, 3, 2, 0, 0, {0x030201FF, 0x060504FF, 0x090807FF, 0x030201FF, 0x030201FF, 0x030201FF}}},
        {"rle32_topdown.tga", {0, 2, 2, 0, 0, {0x03020104, 0x07060508, 0x0B0A090C, 0x0F0E0D10}}},
        {"origin_signed.tga", {0, 1, 1, -16, -32768, {0x030201FF}}},
        {"colourmap_skipped.tga", {0, 1, 1, 0, 0, {0x60504070}}},
        {"rle_truncated.tga", {0, 2, 2, 0, 0, {0x07080906, 0x07080906, 0, 0}}},
        {"bad_grey.tga", {MERR_IMAGE_FORMAT, 0, 0, 0, 0, {}}},
        {"bad_16bit.tga", {MERR_IMAGE_FORMAT, 1, 1, 0, 0, {}}},
        {"bad_zero_width.tga", {MERR_IMAGE_FORMAT, 0, 1, 0, 0, {}}},
        {"bad_too_tall.tga", {MERR_IMAGE_FORMAT, 1, 8193, 0, 0, {}}},
        {"bad_raw_short.tga", {MERR_IMAGE_FORMAT, 2, 2, 0, 0, {}}},
        {"bad_map_past_end.tga", {MERR_IMAGE_FORMAT, 1, 1, 0, 0, {}}},
        {"bad_header_short.tga", {kRaised, 0, 0, 0, 0, {}}},
    };
    return seeds;
}

// Every file of the corpus decodes without a fault to a whole image, a
// refusal or a read exception; the seeds decode to what they hold. Files
// the fuzzer added are held to the first rule only.
TEST(TargaCorpus, EveryFileDecodesSafelyAndSeedsAsExpected)
{
    const std::filesystem::path dir = std::filesystem::path(VQ_FIXTURE_DIR) / "targa";
    std::map<std::string, bool> seen;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        MImage image;
        const int result = Decode(image, entry.path().string());
        ASSERT_TRUE(result == 0 || result == MERR_IMAGE_FORMAT || result == kRaised) << result;
        if (result == 0) {
            ASSERT_NE(nullptr, image.pPixels);
            EXPECT_TRUE(image.nWidth > 0 && image.nWidth <= 8192 && image.nHeight > 0 && image.nHeight <= 8192);
        } else {
            EXPECT_EQ(nullptr, image.pPixels);
        }
        const auto seed = Seeds().find(name);
        if (seed == Seeds().end())
            continue;
        seen[name] = true;
        const Seed& want = seed->second;
        EXPECT_EQ(want.result, result);
        if (result == kRaised)
            continue;
        EXPECT_EQ(want.width, image.nWidth);
        EXPECT_EQ(want.height, image.nHeight);
        EXPECT_EQ(want.originX, image.nOriginX);
        EXPECT_EQ(want.originY, image.nOriginY);
        EXPECT_EQ(want.pixels, PixelsOf(image));
    }
    for (const auto& [name, seed] : Seeds())
        EXPECT_TRUE(seen[name]) << "seed missing from the corpus: " << name;
}

TEST(Targa, RecordsTheFileLayoutInItsFlags)
{
    MImage image;
    ASSERT_EQ(0, Decode(image, std::string(VQ_FIXTURE_DIR) + "/targa/rle24_bottomup.tga"));
    EXPECT_EQ(24, image.nBitsPerPixel);
    EXPECT_EQ(0, image.bAlpha);
    EXPECT_EQ(1, image.bRunLength);
    EXPECT_EQ(1, image.bBottomUp);
    EXPECT_EQ(0x00, image.nDescriptor);

    ASSERT_EQ(0, Decode(image, std::string(VQ_FIXTURE_DIR) + "/targa/raw32_topdown.tga"));
    EXPECT_EQ(32, image.nBitsPerPixel);
    EXPECT_EQ(1, image.bAlpha);
    EXPECT_EQ(0, image.bRunLength);
    EXPECT_EQ(0, image.bBottomUp);
    EXPECT_EQ(0x28, image.nDescriptor);
}

TEST(Targa, AcceptsSidesUpTo8192)
{
    struct Case {
        uint16_t width, height;
        int result;
    };
    for (const Case c : {Case{8192, 1, 0}, Case{1, 8192, 0}, Case{8193, 1, MERR_IMAGE_FORMAT},
                         Case{1, 0, MERR_IMAGE_FORMAT}, Case{65535, 65535, MERR_IMAGE_FORMAT}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Run-length data, so that only the sides can be refused: 64 runs
        // of 128 pixels fill the accepted sizes.
        Targa t;
        t.type = 10;
        t.width = c.width;
        t.height = c.height;
        for (int i = 0; i < 64; ++i)
            t.pixels += Bytes({0xFF, 0x11, 0x11, 0x11});
        MImage image;
        EXPECT_EQ(c.result, DecodeBytes(image, t.Bytes()));
        if (c.result == 0) {
            EXPECT_EQ(0x111111FFu, image.GetPixel(c.width - 1, c.height - 1));
        }
    }
}

TEST(Targa, RunLengthPacketsStopAtTheLastPixel)
{
    // A run of six and a raw packet of four, each in a 2 x 1 image: the
    // extra pixels are dropped, the bytes after them never read as pixels.
    Targa run;
    run.type = 10;
    run.width = 2;
    run.pixels = Bytes({0x85, 1, 2, 3, 0x80, 9, 9, 9});
    MImage image;
    ASSERT_EQ(0, DecodeBytes(image, run.Bytes()));
    EXPECT_EQ((std::vector<uint32_t>{0x030201FF, 0x030201FF}), PixelsOf(image));

    Targa raw = run;
    raw.pixels = Bytes({0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_EQ(0, DecodeBytes(image, raw.Bytes()));
    EXPECT_EQ((std::vector<uint32_t>{0x030201FF, 0x060504FF}), PixelsOf(image));
}

TEST(Targa, RunLengthDataEndingInsideAPixelLeavesTheRestTransparent)
{
    for (const std::string& data : {Bytes({0x01, 1, 2, 3, 4, 5}), Bytes({0x00, 1, 2, 3, 0x81, 4}), std::string()}) {
        Targa t;
        t.type = 10;
        t.width = 2;
        t.pixels = data;
        MImage image;
        ASSERT_EQ(0, DecodeBytes(image, t.Bytes()));
        const uint32_t first = data.empty() ? 0 : 0x030201FF;
        EXPECT_EQ((std::vector<uint32_t>{first, 0}), PixelsOf(image));
    }
}

TEST(Targa, SkipsTheColourMapByItsEntrySizeOnlyWhenOneIsStored)
{
    struct Case {
        uint8_t mapType, entryBits;
        std::string map;
    };
    // 24-bit entries take three bytes; with map type 0 the length field
    // describes no stored map, so nothing is skipped.
    for (const Case& c : {Case{1, 24, std::string(6, '\x77')}, Case{1, 32, std::string(8, '\x77')},
                          Case{1, 16, std::string(4, '\x77')}, Case{0, 24, std::string()}}) {
        SCOPED_TRACE(int(c.entryBits));
        Targa t;
        t.id = "xyz";
        t.mapType = c.mapType;
        t.mapEntries = 2;
        t.mapEntryBits = c.entryBits;
        t.map = c.map;
        t.pixels = Bytes({0x10, 0x20, 0x30});
        MImage image;
        ASSERT_EQ(0, DecodeBytes(image, t.Bytes()));
        EXPECT_EQ(0x302010FFu, image.GetPixel(0, 0));
    }
}

TEST(Targa, AFailedReadKeepsNoStalePixels)
{
    MImage image;
    ASSERT_EQ(0, Decode(image, std::string(VQ_FIXTURE_DIR) + "/targa/raw32_topdown.tga"));

    // A wrong type is refused before anything is read into the image.
    Targa grey;
    grey.type = 3;
    grey.width = 50;
    EXPECT_EQ(MERR_IMAGE_FORMAT, DecodeBytes(image, grey.Bytes()));
    EXPECT_EQ(2, image.nWidth);
    EXPECT_EQ(0x03020104u, image.GetPixel(0, 0));

    // A wrong depth keeps the sizes read, and the old 2 x 2 array is gone.
    Targa deep;
    deep.bits = 16;
    deep.width = 50;
    deep.height = 40;
    deep.originX = -3;
    EXPECT_EQ(MERR_IMAGE_FORMAT, DecodeBytes(image, deep.Bytes()));
    EXPECT_EQ(50, image.nWidth);
    EXPECT_EQ(40, image.nHeight);
    EXPECT_EQ(-3, image.nOriginX);
    EXPECT_EQ(nullptr, image.pPixels);
}

TEST(Image, SetPixelsCopiesWidthTimesHeightWords)
{
    const uint32_t source[6] = {1, 2, 3, 4, 5, 6};
    MImage image;
    image.SetWidth(3);
    image.SetHeight(2);
    image.SetPixels(source);
    ASSERT_NE(source, image.GetPixels());
    EXPECT_EQ(6u, image.GetPixel(2, 1));

    uint32_t* own = image.GetPixels();
    image.SetPixels(own);  // its own array stays
    EXPECT_EQ(own, image.GetPixels());

    image.Clear();
    EXPECT_EQ(nullptr, image.GetPixels());
    EXPECT_EQ(0, image.nWidth);
    image.SetPixels(source);  // no size, no pixels
    EXPECT_EQ(nullptr, image.GetPixels());
}

}  // namespace
