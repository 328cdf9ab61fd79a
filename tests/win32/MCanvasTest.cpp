// Textures and surfaces built from decoded images, drawn and copied on the
// headless renderer, on 32-bit and 16-bit displays.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/host.h"
#include "host/host_test.h"
#include "host/render.h"
#include "support/TestEnv.h"
#include "win32/MDevice.h"
#include "win32/MImage.h"
#include "win32/MSurface.h"
#include "win32/MTexture.h"

namespace {

// A decoded image of w x h pixels 0xRRGGBBAA, all fill.
MImage* MakeImage(int w, int h, uint32_t fill, int originX = 0, int originY = 0)
{
    auto* image = new MImage;
    image->nWidth = w;
    image->nHeight = h;
    image->nOriginX = originX;
    image->nOriginY = originY;
    // The cast comes before the multiplication, so the product is worked out in size_t and not in
    // int.
    image->pPixels = new uint32_t[static_cast<size_t>(w) * h];
    std::fill(image->pPixels, image->pPixels + static_cast<size_t>(w) * h, fill);
    return image;
}

// Each test gets a freshly started headless host. Tests change the device profile in place, some
// before the device is created and some while it is open, to make the renderer refuse formats.
class MCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host::init(vqtest::HeadlessConfig()));
    }
    void TearDown() override
    {
        // The device goes first, while the host it was created on is still running.
        delete MDevice::GetInstance();
        host::shutdown();
    }

    // A full-screen device; 16 bits: R5G6B5, the formats before it refused.
    static MDevice* Open(int bits, bool windowed = false)
    {
        // The refusals must be in place before CreateDevice, which picks its back buffer format
        // there. With these four refused, a 16-bit one is left.
        if (bits == 16)
            host::test::device_profile().refused_back_buffers = {host::A8R8G8B8, host::X8R8G8B8, host::A4R4G4B4,
                                                               host::A1R5G5B5};
        MDevice* d = MDevice::CreateInstance(3);
        EXPECT_EQ(d->CreateDevice(windowed ? 0 : 1, 800, 600), MRES_OK);
        EXPECT_EQ(d->GetBitsPerPixel(), bits);
        return d;
    }

    // Leaves the frame and the sprite batch open, as Draw and CopyToBackBuffer are called inside
    // them; the tests then read the back buffer without ending either.
    static MDevice* BeginFrame(int bits)
    {
        MDevice* d = Open(bits);
        EXPECT_EQ(d->BeginFrame(), MRES_OK);
        EXPECT_EQ(d->SpriteBegin(), MRES_OK);
        return d;
    }

    // Texel (x, y) of a texture, as stored.
    static uint32_t Texel(MTexture& t, int x, int y)
    {
        // The pitch is in bytes, so the row offset is y * pitch and the column offset x times the
        // texel size: texel (1, 1) of a 16-bit texture is at pitch + 2. A 16-bit texel fills the
        // low half of the zeroed result.
        int pitch = 0;
        auto* bits = static_cast<uint8_t*>(t.Lock(nullptr, &pitch, 0));
        uint32_t v = 0;
        std::memcpy(&v, bits + y * pitch + x * host::format_bytes(t.GetTexture()->format()),
                    host::format_bytes(t.GetTexture()->format()));
        t.UnLock(0);
        return v;
    }

    // Back buffer pixels read as 0xAARRGGBB, while image pixels are 0xRRGGBBAA: 0xFF0000FF is blue
    // here but red in an image.
    static uint32_t Px(int x, int y) { return host::test::back_buffer().at(x, y); }
};

TEST_F(MCanvasTest, NextPowerOfTwo)
{
    // Powers of two map to themselves, and zero or a negative size gives 1, the smallest usable
    // side.
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {-5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(MCanvas::NextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST_F(MCanvasTest, ATextureIsPowerOfTwoButReportsTheImageSize)
{
    Open(32);
    // The y origin goes in as 65520 (0xFFF0) and is expected back as -16, so origins are taken as
    // signed 16-bit values.
    MTexture t(MakeImage(100, 30, 0xFFFFFFFF, -16, 0xFFF0));
    ASSERT_NE(t.GetTexture(), nullptr);
    EXPECT_EQ(t.GetTexture()->width(), 128);
    EXPECT_EQ(t.GetTexture()->height(), 32);
    EXPECT_EQ(t.GetWidth(), 100);
    EXPECT_EQ(t.GetHeight(), 30);
    EXPECT_EQ(t.GetOriginX(), -16);
    EXPECT_EQ(t.GetOriginY(), -16);
    EXPECT_EQ(t.GetFormat(), host::A8R8G8B8);
    EXPECT_EQ(Texel(t, 100, 0), 0u);  // the padding starts zeroed
    EXPECT_EQ(Texel(t, 0, 31), 0u);

    // The limit is changed on the open device and holds for the next texture, which takes the
    // larger side, 128, both ways.
    host::test::device_profile().caps.square_only = true;
    MTexture square(MakeImage(100, 30, 0xFFFFFFFF));
    EXPECT_EQ(square.GetTexture()->width(), 128);
    EXPECT_EQ(square.GetTexture()->height(), 128);
}

TEST_F(MCanvasTest, TexelConversionsScaleEachChannel)
{
    // Channels are scaled with the fraction dropped. For 0xFF8000C0 in A4R4G4B4, alpha is 192 * 15
    // / 255 = 11 (B), red 15 (F), green 128 * 15 / 255 = 7 and blue 0, giving 0xBF70. The one-bit
    // alpha of A1R5G5B5 is a threshold instead: 0xC0 sets it, 0x7F does not. The 32-bit formats
    // only move alpha from the low byte to the top.
    struct Case {
        uint32_t format, rgba, texel;
    } cases[] = {
        {host::A4R4G4B4, 0xFF8000C0, 0xBF70}, {host::A1R5G5B5, 0xFF0000C0, 0xFC00},
        {host::A1R5G5B5, 0xFF00007F, 0x7C00}, {host::R5G6B5, 0xFFFFFF00, 0xFFFF},
        {host::R5G6B5, 0x80808000, 0x7BEF},   {host::X1R5G5B5, 0xFF000000, 0x7C00},
        {host::X4R4G4B4, 0xFF000000, 0x7C00},  // any other 16-bit format: X1R5G5B5 packing
        {host::A8R8G8B8, 0x11223344, 0x44112233}, {host::X8R8G8B8, 0x11223344, 0x44112233},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MCanvas::TextureTexel(c.format, c.rgba), c.texel) << c.format << " " << std::hex << c.rgba;
}

TEST_F(MCanvasTest, SixteenBitDisplaysPreferAlphaFormats)
{
    Open(16);
    MTexture a(MakeImage(2, 2, 0xFF8000C0));
    EXPECT_EQ(a.GetFormat(), host::A4R4G4B4);
    EXPECT_EQ(Texel(a, 1, 1), 0xBF70u);

    // Each refusal list replaces the one before and applies to the next texture made, so the
    // choice walks down from A4R4G4B4 to A1R5G5B5 and then to the back buffer's own format.
    host::test::device_profile().refused_textures = {host::A4R4G4B4};
    MTexture b(MakeImage(2, 2, 0xFF0000C0));
    EXPECT_EQ(b.GetFormat(), host::A1R5G5B5);
    EXPECT_EQ(Texel(b, 0, 0), 0xFC00u);

    host::test::device_profile().refused_textures = {host::A4R4G4B4, host::A1R5G5B5};
    MTexture c(MakeImage(2, 2, 0xFF0000C0));
    EXPECT_EQ(c.GetFormat(), MDevice::GetInstance()->GetBackBufferFormat());

    // With the back buffer format refused too, nothing is left to try: the constructor ends with
    // no texture, and CreateTexture reports the error.
    host::test::device_profile().refused_textures.push_back(static_cast<host::Format>(c.GetFormat()));
    MTexture none(MakeImage(2, 2, 0xFF0000C0));
    EXPECT_EQ(none.GetTexture(), nullptr);
    EXPECT_EQ(none.CreateTexture(2, 2, 1), MERR_CREATE_TEXTURE);
}

TEST_F(MCanvasTest, TheOpaquePixelRuleFollowsTheFormatAndIsTransparentOutsideTheImage)
{
    // The alpha values sit on either side of each format's limit. In A4R4G4B4 any nonzero nibble
    // is opaque, and 17 * 15 / 255 = 1 is the first; the other two formats need at least 128.
    struct Case {
        int bits;
        std::vector<host::Format> refused;  // textures the device will not make
        uint32_t opaqueAlpha, clearAlpha;
    } cases[] = {
        {32, {}, 128, 127},                                  // A8R8G8B8
        {16, {}, 17, 16},                                    // A4R4G4B4: the nibble 16 x 15 / 255 is 0
        {16, {host::A4R4G4B4}, 128, 127},                    // A1R5G5B5
    };
    for (const Case& c : cases) {
        Open(c.bits);
        host::test::device_profile().refused_textures = c.refused;
        MTexture t(MakeImage(3, 2, 0xFFFFFF00 | c.opaqueAlpha));
        MImage* mixed = MakeImage(3, 2, 0xFFFFFF00 | c.opaqueAlpha);
        mixed->pPixels[4] = 0xFFFFFF00 | c.clearAlpha;  // (1, 1)
        MTexture m(mixed);
        EXPECT_EQ(m.IsTransparentAt(0, 0), 0) << m.GetFormat();
        EXPECT_EQ(m.IsTransparentAt(1, 1), 1) << m.GetFormat();
        // The points touch each edge: 3 and 2 are the first column and row past the image. (3, 0)
        // still lies inside the texture, which is 4 texels wide, so the image's size has to count
        // and not the texture's.
        for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {100, 100}})
            EXPECT_EQ(t.IsTransparentAt(x, y), 1) << x << "," << y;
        // The next case needs a new device and a profile without this one's refusals, or a 16-bit
        // back buffer would carry over.
        delete MDevice::GetInstance();
        host::test::device_profile() = {};
    }
    // A format without alpha is never opaque.
    Open(32, true);
    host::test::device_profile().refused_textures = {host::A8R8G8B8};
    MTexture x(MakeImage(2, 2, 0xFFFFFFFF));
    EXPECT_EQ(x.GetFormat(), host::X8R8G8B8);
    EXPECT_EQ(x.IsTransparentAt(0, 0), 1);
}

// A click over a sprite reads its texels: drawing keeps the texels it
// expanded (a change slipped in behind the reader stays unseen by it).
TEST_F(MCanvasTest, AHitTestLeavesTheDrawnTexelsAsTheyWere)
{
    Open(16);
    MTexture t(MakeImage(2, 1, 0xFFFFFFFF));
    ASSERT_EQ(t.GetFormat(), host::A4R4G4B4);
    const host::Texture* texture = t.GetTexture();
    // This call also has a purpose beyond the check: it makes the texture expand its texels before
    // the stored ones are changed below.
    ASSERT_EQ(texture->argb()[0], 0xFFFFFFFFu);
    auto& stored = const_cast<host::PixelBuffer&>(texture->pixels());
    // Written directly, without Lock, so the texture is not told of the change. The hit test reads
    // the stored texel and finds it transparent, while the expanded copy stays white.
    stored.words[0] = 0;
    EXPECT_EQ(t.IsTransparentAt(0, 0), 1);
    EXPECT_EQ(texture->argb()[0], 0xFFFFFFFFu);
}

TEST_F(MCanvasTest, AnImageWithoutPixelsBuildsNothing)
{
    Open(32);
    MTexture t(new MImage);
    EXPECT_EQ(t.GetTexture(), nullptr);
    EXPECT_EQ(t.Create(0, 0), MERR_NO_IMAGE);
    // A surface without an image is no error to copy: the call does nothing and returns MRES_OK.
    MSurface s(nullptr, 0, 0, 0);
    EXPECT_EQ(s.GetSurface(), nullptr);
    EXPECT_EQ(s.CopyToBackBuffer({0, 0}, nullptr), MRES_OK);
}

TEST_F(MCanvasTest, AMirroredTextureCoversItsDestination)
{
    BeginFrame(32);
    // 30 x 32 in a 32 x 32 texture: column 0 red, the rest green.
    MImage* image = MakeImage(30, 32, 0x00FF00FF);
    // Rows of the image are 30 pixels apart, not the texture's 32.
    for (int y = 0; y < 32; ++y)
        image->pPixels[y * 30] = 0xFF0000FF;
    MTexture t(image);
    // The right and bottom edges are exclusive: 30 x 32 pixels, the image's own size, with x from
    // 10 to 39 and y from 20 to 51.
    const host::Rect dst{10, 20, 40, 52};
    ASSERT_EQ(t.Draw(&dst, nullptr, 0.5f, host::MIRROR_X, 0xFFFFFFFF, 0, 0), MRES_OK);
    EXPECT_EQ(Px(39, 20), 0xFFFF0000u);  // column 0 lands on the far edge
    EXPECT_EQ(Px(10, 51), 0xFF00FF00u);
    EXPECT_EQ(Px(9, 20), 0xFF0000FFu);   // the zeroed padding draws nothing
    EXPECT_EQ(Px(40, 20), 0xFF0000FFu);
    EXPECT_EQ(Px(39, 52), 0xFF0000FFu);

    // Mirroring top to bottom leaves the columns in place, so the red one is now at x = 10, where
    // the first draw had put green.
    ASSERT_EQ(t.Draw(&dst, nullptr, 0.4f, host::MIRROR_Y, 0xFFFFFFFF, 0, 0), MRES_OK);
    EXPECT_EQ(Px(10, 20), 0xFFFF0000u);
    EXPECT_EQ(Px(10, 51), 0xFFFF0000u);
    EXPECT_EQ(Px(10, 19), 0xFF0000FFu);
}

TEST_F(MCanvasTest, AFadeTextureCoversTheFrameFromASixteenTexelFill)
{
    MDevice* d = BeginFrame(32);
    MTexture fade(16, 16);
    EXPECT_EQ(fade.GetWidth(), 16);
    // The fill is 0xAARRGGBB with alpha 128. Blended over the blue frame it gives red 128 and blue
    // 255 * 127 / 255 = 127, the 0x80007F checked below.
    ASSERT_EQ(fade.Fill32(0x80FF0000), MRES_OK);
    const host::Rect all{0, 0, d->GetBackBufferWidth(), d->GetBackBufferHeight()};
    // The source rectangle is the whole 800 x 600 frame, far beyond the 16 x 16 texels, and the
    // fill must still reach every corner.
    ASSERT_EQ(fade.Draw(&all, &all, 0.001f, 0, 0xFFFFFFFF, 0, 0), MRES_OK);
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {400, 17}})
        EXPECT_EQ(Px(x, y) & 0xFFFFFF, 0x80007Fu) << x << "," << y;
}

TEST_F(MCanvasTest, FillNeverWritesPastTheTexture)
{
    Open(16);
    MTexture fade(16, 16);
    ASSERT_EQ(fade.GetFormat(), host::A4R4G4B4);
    // 256 texels of four bytes make 1024 bytes, but this texture needs only 512.
    EXPECT_EQ(fade.Fill32(0xFFFFFFFF), MRES_OK);  // 32-bit texels into 16-bit ones: bounded
    EXPECT_EQ(fade.Fill16(0xF000), MRES_OK);
    // The last texel shows that the 16-bit fill reaches the end and replaces what the 32-bit one
    // left.
    EXPECT_EQ(Texel(fade, 15, 15), 0xF000u);
}

TEST_F(MCanvasTest, SurfacesConvertByTheirFormat)
{
    Open(16);
    // Surfaces set the A1R5G5B5 alpha bit for an alpha as low as 1, unlike textures, where it
    // takes 128.
    struct Case {
        uint32_t format, rgba, texel;
    } cases[] = {
        {host::A1R5G5B5, 0xFF000000, 0x7C00}, {host::A1R5G5B5, 0xFF000001, 0xFC00},
        {host::R5G6B5, 0x0000FF80, 0x001F},   {host::X1R5G5B5, 0x00FF0000, 0x03E0},
        {host::A4R4G4B4, 0xFFFFFFFF, 0x0000},  // not written
    };
    for (const Case& c : cases) {
        MSurface s(MakeImage(2, 2, c.rgba), c.format, 0, 0);
        ASSERT_NE(s.GetSurface(), nullptr);
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(s.GetSurface()->lock(nullptr, &bits, &pitch), host::S_OK);
        // With rows of two 16-bit pixels, index 3 is the last pixel, (1, 1).
        EXPECT_EQ(static_cast<uint16_t*>(bits)[3], c.texel) << c.format;
        s.GetSurface()->unlock();
    }
}

TEST_F(MCanvasTest, SurfacesCopyIntoTheBackBufferWithinItsBounds)
{
    MDevice* d = BeginFrame(32);
    // Format 0 takes the back buffer's format, and size 0 x 0 takes the image's size.
    MSurface s(MakeImage(4, 3, 0x11223300), 0, 0, 0);
    EXPECT_EQ(s.GetFormat(), d->GetBackBufferFormat());
    EXPECT_EQ(s.GetWidth(), 4);
    EXPECT_EQ(s.GetHeight(), 3);
    EXPECT_EQ(s.GetOriginX(), 0);
    // The furthest position that fits: 796 + 4 = 800 and 597 + 3 = 600.
    ASSERT_EQ(s.CopyToBackBuffer({796, 597}, nullptr), MRES_OK);
    EXPECT_EQ(Px(799, 599), 0x00112233u);  // alpha 0 copied as it is: no blending
    const host::Rect part{2, 0, 4, 3};
    // Only the part's size counts against the bounds: it is 2 wide, so 798 + 2 = 800 fits where
    // the whole surface would not.
    EXPECT_EQ(s.CopyToBackBuffer({798, 0}, &part), MRES_OK);
    // One column too far, 797 + 4 = 801, refuses the whole copy; nothing is clipped. The same goes
    // for negative positions and for a source rectangle wider than the surface.
    EXPECT_EQ(s.CopyToBackBuffer({797, 597}, nullptr), MERR_COPY_RECTS);
    EXPECT_EQ(s.CopyToBackBuffer({-3, -13}, nullptr), MERR_COPY_RECTS);
    const host::Rect beyond{0, 0, 5, 3};
    EXPECT_EQ(s.CopyToBackBuffer({0, 0}, &beyond), MERR_COPY_RECTS);

    MSurface other(MakeImage(4, 3, 0xFFFFFFFF), host::R5G6B5, 0, 0);
    EXPECT_EQ(other.CopyToBackBuffer({0, 0}, nullptr), MERR_COPY_RECTS);  // formats differ

    // A size given explicitly wins over the image's 4 x 3, whether larger or smaller.
    MSurface sized(MakeImage(4, 3, 0xFFFFFFFF), 0, 8, 2);
    EXPECT_EQ(sized.GetWidth(), 8);
    EXPECT_EQ(sized.GetHeight(), 2);
}

}  // namespace
