// The software rasterizer, read back through the headless frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_test.h"
#include "host/render.h"

namespace {

using host::HResult;

constexpr int kW = 64, kH = 48;

// A texel tinted by colour and blended over back as every span does:
// round((s x a + d x (255 - a)) / 255) after the colour's rounded product.
uint32_t Blended(uint32_t texel, uint32_t colour, uint32_t back)
{
    auto product = [](uint32_t x, uint32_t y) { return (x * y + 127) / 255; };
    const uint32_t a = product(texel >> 24, colour >> 24);
    if (a == 0)
        return back;
    uint32_t out = 0;
    for (int shift : {0, 8, 16, 24})
        out |= (product(texel >> shift & 255, colour >> shift & 255) * a + (back >> shift & 255) * (255 - a) + 127) / 255
               << shift;
    return out;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::Config c = host::default_config();
        c.headless = true;
        ASSERT_TRUE(host::init(c));
        renderer = host::Renderer::create();
        ASSERT_NE(renderer, nullptr);
        device = MakeDevice(host::A8R8G8B8);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(host::Sprite::create(device, &sprite), host::S_OK);
        ASSERT_EQ(device->begin_scene(), host::S_OK);
        Clear(0xFF000000);
    }

    void TearDown() override
    {
        if (sprite)
            sprite->release();
        if (device)
            device->release();
        if (renderer)
            renderer->release();
        host::shutdown();
    }

    host::Device* MakeDevice(host::Format format)
    {
        HResult hr = 0;
        return renderer->create_device({false, kW, kH, format, 1}, &hr);
    }

    void Clear(uint32_t argb)
    {
        device->clear(0, nullptr, host::CLEAR_TARGET | host::CLEAR_ZBUFFER, argb, 1.0f, 0);
    }

    // A texture of w x h texels in format, filled row by row from texels.
    host::Texture* MakeTexture(int w, int h, host::Format format, const std::vector<uint32_t>& texels)
    {
        host::Texture* t = nullptr;
        EXPECT_EQ(device->create_texture(w, h, 1, format, &t), host::S_OK);
        void* bits = nullptr;
        int pitch = 0;
        EXPECT_EQ(t->lock(0, nullptr, &bits, &pitch), host::S_OK);
        const int bytes = host::format_bytes(format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t v = texels[static_cast<size_t>(y) * w + x];
                std::memcpy(static_cast<uint8_t*>(bits) + y * pitch + x * bytes, &v, bytes);
            }
        t->unlock(0);
        return t;
    }

    void Draw(host::Texture* t, const host::Rect* src, float x, float y, float z, uint32_t argb = 0xFFFFFFFF,
              uint32_t mirror = 0, uint32_t flags = host::SPRITE_ALPHABLEND)
    {
        ASSERT_EQ(sprite->begin(flags), host::S_OK);
        ASSERT_EQ(sprite->draw(t, src, {x, y, z}, argb, mirror), host::S_OK);
        ASSERT_EQ(sprite->end(), host::S_OK);
    }

    static uint32_t Px(int x, int y) { return host::test::back_buffer().at(x, y); }
    static uint32_t Rgb(int x, int y) { return Px(x, y) & 0x00FFFFFF; }
    static float Depth(int x, int y) { return host::test::back_buffer().depth_at(x, y); }

    host::Renderer* renderer = nullptr;
    host::Device* device = nullptr;
    host::Sprite* sprite = nullptr;
};

TEST_F(RenderTest, ClearFillsClippedRectanglesWithTheColourAsGiven)
{
    const host::Rect rects[] = {{2, 3, 5, 6}, {60, 40, 70, 50}, {-5, 20, 70, 22}};  // the last: whole rows
    ASSERT_EQ(device->clear(3, rects, host::CLEAR_TARGET | host::CLEAR_ZBUFFER, 0x12345678, 0.25f, 0), host::S_OK);
    EXPECT_EQ(Px(2, 3), 0x12345678u);
    EXPECT_EQ(Px(4, 5), 0x12345678u);
    EXPECT_EQ(Px(5, 5), 0xFF000000u);  // right edge excluded
    EXPECT_EQ(Px(4, 6), 0xFF000000u);  // bottom edge excluded
    EXPECT_EQ(Px(63, 47), 0x12345678u);
    EXPECT_FLOAT_EQ(Depth(2, 3), 0.25f);
    EXPECT_FLOAT_EQ(Depth(0, 0), 1.0f);
    for (int y : {19, 20, 21, 22}) {
        const bool band = y == 20 || y == 21;
        EXPECT_EQ(Px(0, y), band ? 0x12345678u : 0xFF000000u) << y;
        EXPECT_EQ(Px(kW - 1, y), band ? 0x12345678u : 0xFF000000u) << y;
        EXPECT_FLOAT_EQ(Depth(kW / 2, y), band ? 0.25f : 1.0f) << y;
    }
    EXPECT_EQ(device->clear(1, nullptr, host::CLEAR_TARGET, 0, 1.0f, 0), host::D3DERR_INVALIDCALL);
}

TEST_F(RenderTest, SpritesDrawInCallOrderWithLessOrEqualDepth)
{
    host::Texture* red = MakeTexture(1, 1, host::A8R8G8B8, {0xFFFF0000});
    host::Texture* green = MakeTexture(1, 1, host::A8R8G8B8, {0xFF00FF00});
    host::Texture* blue = MakeTexture(1, 1, host::A8R8G8B8, {0xFF0000FF});
    Draw(red, nullptr, 5, 5, 0.5f);
    Draw(green, nullptr, 5, 5, 0.6f);  // farther: hidden
    EXPECT_EQ(Rgb(5, 5), 0xFF0000u);
    Draw(blue, nullptr, 5, 5, 0.5f);   // equal depth: the later one wins
    EXPECT_EQ(Rgb(5, 5), 0x0000FFu);
    Draw(green, nullptr, 5, 5, 0.4f);  // nearer
    EXPECT_EQ(Rgb(5, 5), 0x00FF00u);
    EXPECT_FLOAT_EQ(Depth(5, 5), 0.4f);
    Draw(red, nullptr, 6, 5, 1.5f);    // outside 0..1: culled
    EXPECT_EQ(Rgb(6, 5), 0u);
    red->release();
    green->release();
    blue->release();
}

TEST_F(RenderTest, ADeviceThatSkipsPixelsStillChecksEveryCall)
{
    host::test::render_hooks().skip_pixels = true;
    host::Texture* red = MakeTexture(1, 1, host::A8R8G8B8, {0xFFFF0000});
    Clear(0xFF123456);
    Draw(red, nullptr, 5, 5, 0.5f);
    EXPECT_EQ(Px(5, 5), 0xFF000000u);
    EXPECT_EQ(device->clear(1, nullptr, host::CLEAR_TARGET, 0, 1.0f, 0), host::D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite->draw(red, nullptr, {5, 5, 0.5f}, 0xFFFFFFFF, 0), host::D3DERR_INVALIDCALL);  // not begun
    red->release();
}

TEST_F(RenderTest, SpritesBlendModulateAndDiscardAlphaZero)
{
    Clear(0xFF204060);
    host::Texture* t = MakeTexture(3, 1, host::A8R8G8B8, {0x80FFFFFF, 0x00FF0000, 0xFFFFFFFF});
    Draw(t, nullptr, 0, 0, 0.5f);
    // 0xFF x 128/255 + 0x20 x 127/255 and so on, rounded.
    EXPECT_EQ(Rgb(0, 0), 0x90A0B0u);
    EXPECT_EQ(Rgb(1, 0), 0x204060u);
    EXPECT_FLOAT_EQ(Depth(1, 0), 1.0f);  // a discarded texel writes no depth
    Draw(t, nullptr, 0, 1, 0.5f, 0xFF00FF00);
    EXPECT_EQ(Rgb(2, 1), 0x00FF00u);
    Draw(t, nullptr, 0, 2, 0.5f, 0x00FFFFFF);  // colour alpha 0 draws nothing
    EXPECT_EQ(Rgb(2, 2), 0x204060u);
    t->release();

    // A wide row, so that every span width is taken: each pixel blended as
    // round((s x a + d x (255 - a)) / 255) after the colour's rounded product.
    std::vector<uint32_t> ramp;
    for (uint32_t i = 0; i < 37; ++i)
        ramp.push_back((i * 7) << 24 | (i * 13 % 256) << 16 | (255 - i * 5) << 8 | (i * 29 % 256));
    host::Texture* wide = MakeTexture(37, 1, host::A8R8G8B8, ramp);
    for (uint32_t colour : {0xFFFFFFFFu, 0xC0FF80FFu}) {
        Clear(0xFF204060);
        Draw(wide, nullptr, 3, 7, 0.5f, colour);
        auto product = [](uint32_t x, uint32_t y) { return (x * y + 127) / 255; };
        for (int i = 0; i < 37; ++i) {
            uint32_t expected = 0xFF204060;
            const uint32_t a = product(ramp[i] >> 24, colour >> 24);
            if (a != 0) {
                expected = 0;
                for (int shift : {0, 8, 16, 24}) {
                    const uint32_t sc = product(ramp[i] >> shift & 255, colour >> shift & 255);
                    const uint32_t dc = 0xFF204060u >> shift & 255;
                    expected |= (sc * a + dc * (255 - a) + 127) / 255 << shift;
                }
            }
            EXPECT_EQ(Px(3 + i, 7), expected) << "texel " << i << " colour " << std::hex << colour;
        }
    }
    wide->release();
}

// Rows of every width up to 40, upright and upside down, plain and tinted,
// over a frame whose depth hides every third column: each pixel is
// blended once, as round((s x a + d x (255 - a)) / 255) after the colour's
// rounded product, wherever the row is cut into wider steps.
TEST_F(RenderTest, SpriteRowsOfEveryWidthBlendEachPixelOnce)
{
    constexpr int kRows = 3, kWidest = 40, kX = 2, kY = 5;
    constexpr uint32_t kBack = 0xFF204060;
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < kWidest * kRows; ++i) {
        const uint32_t a = i % 7 == 3 ? 255 : i * 47 % 256;  // 0 and 255 among them
        texels.push_back(a << 24 | (i * 13 % 256) << 16 | (255 - i * 5 % 256) << 8 | (i * 29 % 256));
    }
    host::Texture* t = MakeTexture(kWidest, kRows, host::A8R8G8B8, texels);
    std::vector<host::Rect> near;
    for (int x = 0; x < kW; x += 3)
        near.push_back({x, 0, x + 1, kH});
    for (uint32_t mirror : {0u, host::MIRROR_Y})
        for (uint32_t colour : {0xFFFFFFFFu, 0xC0FF80FFu})
            for (int w = 1; w <= kWidest; ++w) {
                Clear(kBack);
                device->clear(static_cast<int>(near.size()), near.data(), host::CLEAR_ZBUFFER, 0, 0.25f, 0);
                const host::Rect src{0, 0, w, kRows};
                Draw(t, &src, kX, mirror ? kY + kRows : kY, 0.5f, colour, mirror);
                for (int r = 0; r < kRows; ++r) {
                    std::vector<uint32_t> got, want;
                    for (int x = 0; x < kW; ++x) {
                        const int c = x - kX, sr = mirror ? kRows - 1 - r : r;
                        const bool drawn = c >= 0 && c < w && x % 3 != 0;
                        want.push_back(drawn ? Blended(texels[sr * kWidest + c], colour, kBack) : kBack);
                        got.push_back(Px(x, kY + r));
                    }
                    EXPECT_EQ(got, want) << "width " << w << " row " << r << " mirror " << mirror << " colour "
                                         << std::hex << colour;
                }
            }
    t->release();
}

TEST_F(RenderTest, MirroringReflectsAboutTheAnchor)
{
    // Column c, row r holds the value 0xFF0000rc.
    std::vector<uint32_t> texels;
    for (uint32_t r = 0; r < 2; ++r)
        for (uint32_t c = 0; c < 4; ++c)
            texels.push_back(0xFF000000u | r << 4 | c);
    host::Texture* t = MakeTexture(4, 2, host::A8R8G8B8, texels);
    struct Case {
        uint32_t mirror;
        int x0, y0;  // the top-left of the covered area
    } cases[] = {{0, 10, 20}, {host::MIRROR_X, 6, 20}, {host::MIRROR_Y, 10, 18}, {host::MIRROR_X | host::MIRROR_Y, 6, 18}};
    for (const Case& k : cases) {
        Clear(0xFF000000);
        Draw(t, nullptr, 10, 20, 0.5f, 0xFFFFFFFF, k.mirror);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c) {
                const int sc = k.mirror & host::MIRROR_X ? 3 - c : c, sr = k.mirror & host::MIRROR_Y ? 1 - r : r;
                EXPECT_EQ(Rgb(k.x0 + c, k.y0 + r), static_cast<uint32_t>(sr << 4 | sc)) << "mirror " << k.mirror;
            }
        EXPECT_EQ(Rgb(k.x0 - 1, k.y0), 0u);
        EXPECT_EQ(Rgb(k.x0 + 4, k.y0), 0u);
    }
    t->release();
}

TEST_F(RenderTest, SourceCoordinatesClampToTheTextureEdge)
{
    host::Texture* t = MakeTexture(2, 2, host::A8R8G8B8, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    const host::Rect src{0, 0, kW, kH};  // the fade: a tiny texture over the whole frame
    Draw(t, &src, 0, 0, 0.5f);
    EXPECT_EQ(Rgb(0, 0), 1u);
    EXPECT_EQ(Rgb(63, 0), 2u);
    EXPECT_EQ(Rgb(0, 47), 3u);
    EXPECT_EQ(Rgb(63, 47), 4u);
    t->release();
    // Every row past the edge is tinted once, blended or not.
    host::Texture* grey = MakeTexture(2, 2, host::A8R8G8B8, std::vector<uint32_t>(4, 0xFF808080));
    for (uint32_t flags : {0u, uint32_t{host::SPRITE_ALPHABLEND}}) {
        Clear(0xFF000000);
        Draw(grey, &src, 0, 0, 0.5f, 0xFF808080, 0, flags);
        for (int y : {0, 1, 2, 30, 47})
            EXPECT_EQ(Rgb(5, y), 0x404040u) << "row " << y << " flags " << flags;
    }
    grey->release();
}

// Source rows reaching past the texture on either side, upright and
// mirrored, plain and tinted, over a frame whose depth hides every third
// column: the edge texels repeat as if the row held copies of them.
TEST_F(RenderTest, ClampedRowsBlendTheirEdgeTexelsAsCopies)
{
    constexpr uint32_t kBack = 0xFF204060;
    const std::vector<uint32_t> texels = {0x80FF2010, 0xFF10E0F0, 0x3040A0C0};
    host::Texture* t = MakeTexture(3, 1, host::A8R8G8B8, texels);
    std::vector<host::Rect> near;
    for (int x = 0; x < kW; x += 3)
        near.push_back({x, 0, x + 1, kH});
    const struct {
        int left, right;  // the source columns
    } rows[] = {{-7, 12}, {-1, 40}, {-20, 3}, {0, 9}, {2, 30}, {-3, -1}, {5, 8}};
    constexpr int kAnchor = 45;
    for (const auto& k : rows)
        for (uint32_t mirror : {0u, host::MIRROR_X})
            for (uint32_t colour : {0xFFFFFFFFu, 0xC0FF80FFu}) {
                Clear(kBack);
                device->clear(static_cast<int>(near.size()), near.data(), host::CLEAR_ZBUFFER, 0, 0.25f, 0);
                const host::Rect src{k.left, 0, k.right, 1};
                Draw(t, &src, kAnchor, 3, 0.5f, colour, mirror);
                const int w = k.right - k.left, x0 = mirror ? kAnchor - w : kAnchor;
                std::vector<uint32_t> got, want;
                for (int x = 0; x < kW; ++x) {
                    const int col = std::clamp(mirror ? k.left + (kAnchor - 1 - x) : k.left + (x - x0), 0, 2);
                    const bool drawn = x >= x0 && x < x0 + w && x % 3 != 0;
                    want.push_back(drawn ? Blended(texels[col], colour, kBack) : kBack);
                    got.push_back(Px(x, 3));
                }
                EXPECT_EQ(got, want) << "columns " << k.left << ".." << k.right << " mirror " << mirror
                                     << " colour " << std::hex << colour;
            }
    t->release();
}

TEST_F(RenderTest, TexelsOfEveryFormatExpandByBitReplication)
{
    struct Case {
        host::Format format;
        uint32_t texel, argb;
    } cases[] = {
        {host::A8R8G8B8, 0x80112233, 0x80112233}, {host::X8R8G8B8, 0x00112233, 0xFF112233},
        {host::R5G6B5, 0xF81F, 0xFFFF00FF},       {host::R5G6B5, 0x8410, 0xFF848284},
        {host::X1R5G5B5, 0x7C00, 0xFFFF0000},     {host::A1R5G5B5, 0x001F, 0x000000FF},
        {host::A1R5G5B5, 0x83E0, 0xFF00FF00},     {host::A4R4G4B4, 0x8F40, 0x88FF4400},
        {host::X4R4G4B4, 0x0123, 0xFF112233},
    };
    for (const Case& k : cases) {
        host::Texture* t = MakeTexture(1, 1, k.format, {k.texel});
        Draw(t, nullptr, 0, 0, 0.5f, 0xFFFFFFFF, 0, 0);  // no blending: the texel as it expands
        EXPECT_EQ(Px(0, 0), k.argb) << "format " << k.format << " texel " << std::hex << k.texel;
        t->release();
        Clear(0xFF000000);
    }
}

TEST_F(RenderTest, TexturesAndSurfacesStartZeroedAndLockInsideThemselves)
{
    for (host::Format f : {host::A8R8G8B8, host::X8R8G8B8, host::R5G6B5, host::X1R5G5B5, host::A1R5G5B5,
                           host::A4R4G4B4, host::X4R4G4B4}) {
        host::Texture* t = nullptr;
        host::Surface* s = nullptr;
        ASSERT_EQ(device->create_texture(8, 4, 1, f, &t), host::S_OK);
        ASSERT_EQ(device->create_surface(5, 3, f, &s), host::S_OK);
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(t->lock(0, nullptr, &bits, &pitch), host::S_OK);
        EXPECT_EQ(pitch, 8 * host::format_bytes(f));
        const std::vector<uint8_t> zeros(static_cast<size_t>(pitch) * 4, 0);
        EXPECT_EQ(std::memcmp(bits, zeros.data(), zeros.size()), 0);
        EXPECT_EQ(t->lock(0, nullptr, &bits, &pitch), host::D3DERR_INVALIDCALL);  // already locked
        t->unlock(0);
        const host::Rect outside{4, 0, 9, 1};
        EXPECT_EQ(t->lock(0, &outside, &bits, &pitch), host::D3DERR_INVALIDCALL);
        ASSERT_EQ(s->lock(nullptr, &bits, &pitch), host::S_OK);
        EXPECT_EQ(std::memcmp(bits, zeros.data(), static_cast<size_t>(pitch) * 3), 0);
        s->unlock();
        t->release();
        s->release();
    }
    host::Texture* t = nullptr;
    EXPECT_EQ(device->create_texture(8, 8, 1, host::D24S8, &t), host::D3DERR_INVALIDCALL);
}

// A read lock keeps the expanded copy that drawing reads (a change slipped
// in behind it stays unseen); a write lock has it made again.
TEST_F(RenderTest, OnlyAWriteLockMakesTheExpandedTexelsAgain)
{
    host::Texture* t = MakeTexture(1, 1, host::A4R4G4B4, {0xF00F});
    ASSERT_EQ(t->argb()[0], 0xFF0000FFu);
    const void* seen = nullptr;
    int pitch = 0;
    ASSERT_EQ(t->lock_read(0, nullptr, &seen, &pitch), host::S_OK);
    EXPECT_EQ(t->lock_read(0, nullptr, &seen, &pitch), host::D3DERR_INVALIDCALL);  // already locked
    const uint16_t behind = 0xFF00;
    std::memcpy(const_cast<void*>(seen), &behind, 2);
    ASSERT_EQ(t->unlock(0), host::S_OK);
    EXPECT_EQ(t->argb()[0], 0xFF0000FFu);
    void* bits = nullptr;
    ASSERT_EQ(t->lock(0, nullptr, &bits, &pitch), host::S_OK);
    ASSERT_EQ(t->unlock(0), host::S_OK);
    EXPECT_EQ(t->argb()[0], 0xFFFF0000u);
    t->release();
}

TEST_F(RenderTest, SurfaceCopiesCheckRectanglesAndFormats)
{
    host::Surface* s = nullptr;
    ASSERT_EQ(device->create_surface(4, 4, host::A8R8G8B8, &s), host::S_OK);
    void* bits = nullptr;
    int pitch = 0;
    s->lock(nullptr, &bits, &pitch);
    for (int i = 0; i < 16; ++i)
        static_cast<uint32_t*>(bits)[i] = 0x00000100u + i;  // alpha 0: copied all the same
    s->unlock();
    host::Surface* back = nullptr;
    ASSERT_EQ(device->back_buffer(&back), host::S_OK);

    EXPECT_EQ(device->update_surface(s, nullptr, back, {60, 44}), host::S_OK);
    EXPECT_EQ(Px(60, 44), 0x100u);
    EXPECT_EQ(Px(63, 47), 0x10Fu);
    EXPECT_FLOAT_EQ(Depth(60, 44), 1.0f);
    const host::Rect part{1, 1, 3, 2};
    EXPECT_EQ(device->update_surface(s, &part, back, {0, 0}), host::S_OK);
    EXPECT_EQ(Px(0, 0), 0x105u);
    EXPECT_EQ(Px(1, 0), 0x106u);
    EXPECT_EQ(Px(2, 0), 0xFF000000u);

    // Whole rows from the middle of a surface as wide as the frame.
    host::Surface* wide = nullptr;
    ASSERT_EQ(device->create_surface(kW, 4, host::A8R8G8B8, &wide), host::S_OK);
    wide->lock(nullptr, &bits, &pitch);
    for (int i = 0; i < kW * 4; ++i)
        static_cast<uint32_t*>(bits)[i] = 0xFF000000u + i;
    wide->unlock();
    const host::Rect middle{0, 1, kW, 3};
    EXPECT_EQ(device->update_surface(wide, &middle, back, {0, 10}), host::S_OK);
    EXPECT_EQ(Px(0, 9), 0xFF000000u);
    EXPECT_EQ(Px(0, 10), 0xFF000000u + kW);
    EXPECT_EQ(Px(kW - 1, 11), 0xFF000000u + 3 * kW - 1);
    EXPECT_EQ(Px(0, 12), 0xFF000000u);
    wide->release();

    const host::Rect beyond{2, 2, 5, 4}, empty{1, 1, 1, 3};
    EXPECT_EQ(device->update_surface(s, nullptr, back, {61, 44}), host::D3DERR_INVALIDCALL);
    EXPECT_EQ(device->update_surface(s, nullptr, back, {-1, 0}), host::D3DERR_INVALIDCALL);
    EXPECT_EQ(device->update_surface(s, &beyond, back, {0, 0}), host::D3DERR_INVALIDCALL);
    EXPECT_EQ(device->update_surface(s, &empty, back, {0, 0}), host::D3DERR_INVALIDCALL);
    host::Surface* other = nullptr;
    ASSERT_EQ(device->create_surface(4, 4, host::X8R8G8B8, &other), host::S_OK);
    EXPECT_EQ(device->update_surface(other, nullptr, back, {0, 0}), host::D3DERR_INVALIDCALL);
    EXPECT_EQ(back->lock(nullptr, &bits, &pitch), host::D3DERR_INVALIDCALL);
    other->release();
    back->release();
    s->release();
}

TEST_F(RenderTest, SixteenBitSurfacesExpandIntoASixteenBitBackBuffer)
{
    sprite->release();
    sprite = nullptr;
    device->release();
    device = MakeDevice(host::R5G6B5);
    ASSERT_NE(device, nullptr);
    host::Surface* s = nullptr;
    ASSERT_EQ(device->create_surface(1, 1, host::R5G6B5, &s), host::S_OK);
    void* bits = nullptr;
    int pitch = 0;
    s->lock(nullptr, &bits, &pitch);
    *static_cast<uint16_t*>(bits) = 0xF800;
    s->unlock();
    host::Surface* back = nullptr;
    device->back_buffer(&back);
    host::Format reported = host::FMT_UNKNOWN;
    back->desc(nullptr, nullptr, &reported);
    EXPECT_EQ(reported, host::R5G6B5);
    EXPECT_EQ(device->update_surface(s, nullptr, back, {3, 3}), host::S_OK);
    EXPECT_EQ(Px(3, 3), 0xFFFF0000u);
    back->release();
    s->release();
}

// ---- Triangles --------------------------------------------------------------

class TriangleTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ASSERT_EQ(device->create_vertex_buffer(300 * sizeof(host::Vertex), &vb), host::S_OK);
        host::RenderState st;
        st.blend = true;
        device->set_state(st);
    }
    void TearDown() override
    {
        if (vb)
            vb->release();
        RenderTest::TearDown();
    }

    // Draws with texture `t`, keeping texels of alpha 8 (of 255) and more;
    // the state holds its own reference, so `t` is released here.
    void DrawAlphaTested(host::Texture* t)
    {
        host::RenderState st = device->state();
        st.tex = t;
        st.alpha_test = true;
        st.alpha_func = host::CMP_GREATEREQUAL;
        st.alpha_ref = 8;
        device->set_state(st);
        t->release();
    }

    // Adds the quad (x0, y0) - (x1, y1) as two triangles.
    void Quad(float x0, float y0, float x1, float y1, uint32_t argb, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1, float z = 0.5f)
    {
        const host::Vertex a{x0, y0, z, 1, argb, u0, v0}, b{x1, y0, z, 1, argb, u1, v0};
        const host::Vertex c{x0, y1, z, 1, argb, u0, v1}, d{x1, y1, z, 1, argb, u1, v1};
        for (const host::Vertex& v : {a, b, c, b, d, c})
            verts.push_back(v);
    }

    void Flush()
    {
        void* p = nullptr;
        ASSERT_EQ(vb->lock(true, &p), host::S_OK);
        std::memcpy(p, verts.data(), verts.size() * sizeof(host::Vertex));
        vb->unlock();
        ASSERT_EQ(device->draw_triangle_list(vb, 0, static_cast<int>(verts.size() / 3)), host::S_OK);
        verts.clear();
    }

    // Pixels whose colour is not the background.
    static int Touched()
    {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                n += Rgb(x, y) != 0;
        return n;
    }

    // Draws six vertices in one call, where a quad is taken as a blit, and
    // as two triangles one call each: the frames and depths must match,
    // and something must be drawn.
    void ExpectBlitMatchesLoneTriangles(const std::vector<host::Vertex>& six, const std::string& name)
    {
        std::vector<uint32_t> frames[2];
        std::vector<float> depths[2];
        for (int lone = 0; lone < 2; ++lone) {
            Clear(0xFF203040);
            if (lone) {
                for (size_t i = 0; i < 6; i += 3) {
                    verts.assign(six.begin() + i, six.begin() + i + 3);
                    Flush();
                }
            } else {
                verts = six;
                Flush();
            }
            const host::test::FrameView f = host::test::back_buffer();
            frames[lone].assign(f.pixels, f.pixels + kW * kH);
            depths[lone].assign(f.depth, f.depth + kW * kH);
        }
        EXPECT_EQ(frames[0], frames[1]) << name;
        EXPECT_EQ(depths[0], depths[1]) << name;
        EXPECT_NE(frames[0], std::vector<uint32_t>(kW * kH, 0xFF203040)) << name;  // it drew
    }

    host::VertexBuffer* vb = nullptr;
    std::vector<host::Vertex> verts;
};

TEST_F(TriangleTest, AHalfPixelShiftedQuadCoversExactlyItsPixelsOnce)
{
    Quad(10 - 0.5f, 20 - 0.5f, 14 - 0.5f, 23 - 0.5f, 0x80FFFFFF);
    Flush();
    EXPECT_EQ(Touched(), 12);
    for (int y = 20; y < 23; ++y)
        for (int x = 10; x < 14; ++x)
            EXPECT_EQ(Rgb(x, y), 0x808080u) << x << "," << y;  // blended once: the diagonal is not drawn twice
}

TEST_F(TriangleTest, EdgesThroughPixelCentresFollowTheTopLeftRule)
{
    // Two quads sharing the edge x = 6, with every edge on pixel centres;
    // drawn as quads in one call and as lone triangles, one call each.
    for (bool lone : {false, true}) {
        Clear(0xFF000000);
        Quad(2, 2, 6, 5, 0x80FFFFFF);
        Quad(6, 2, 10, 5, 0x80FFFFFF);
        if (lone) {
            std::vector<host::Vertex> all;
            all.swap(verts);
            for (size_t i = 0; i < all.size(); i += 3) {
                verts.assign(all.begin() + i, all.begin() + i + 3);
                Flush();
            }
        } else {
            Flush();
        }
        EXPECT_EQ(Touched(), 8 * 3) << lone;
        for (int x = 2; x < 10; ++x) {
            EXPECT_EQ(Rgb(x, 2), 0x808080u) << lone;  // top edge in
            EXPECT_EQ(Rgb(x, 4), 0x808080u) << lone;
            EXPECT_EQ(Rgb(x, 5), 0u) << lone;         // bottom edge out
        }
        EXPECT_EQ(Rgb(1, 3), 0u);
        EXPECT_EQ(Rgb(10, 3), 0u);                    // right edge out
    }
    // A right triangle: its hypotenuse through pixel centres is a right edge.
    Clear(0xFF000000);
    verts = {{2, 2, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {6, 2, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {2, 6, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    Flush();
    EXPECT_EQ(Touched(), 4 + 3 + 2 + 1);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 8 - y; ++x)
            EXPECT_EQ(Rgb(x, y), 0xFFFFFFu) << x << "," << y;
}

TEST_F(TriangleTest, PointSamplingMapsTexelsOneToOneAndAlphaTestKeepsDepth)
{
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i)
        texels.push_back(i == 5 ? 0x0FFF : 0xF000 | i);  // texel (1, 1) transparent
    host::Texture* t = MakeTexture(4, 4, host::A4R4G4B4, texels);
    DrawAlphaTested(t);
    Quad(20 - 0.5f, 10 - 0.5f, 24 - 0.5f, 14 - 0.5f, 0xFFFFFFFF, 0, 0, 1, 1, 0.3f);
    Flush();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (x == 1 && y == 1) {
                EXPECT_EQ(Rgb(21, 11), 0u);
                EXPECT_FLOAT_EQ(Depth(21, 11), 1.0f);
                continue;
            }
            EXPECT_EQ(Rgb(20 + x, 10 + y), static_cast<uint32_t>((y * 4 + x) * 17)) << x << "," << y;
            EXPECT_FLOAT_EQ(Depth(20 + x, 10 + y), 0.3f);
        }
    // Farther text behind it is rejected by depth.
    Quad(20 - 0.5f, 10 - 0.5f, 24 - 0.5f, 14 - 0.5f, 0xFFFF0000, 0, 0, 1, 1, 0.4f);
    Flush();
    EXPECT_EQ(Rgb(20, 10), 0u);
    EXPECT_EQ(Rgb(21, 11), 0u);
    device->set_state(host::RenderState{});
}

// Pairs of triangles drawn in one call, where quads are taken as blits,
// give the frame and depth of the same triangles drawn one call each.
TEST_F(TriangleTest, QuadsDrawnAsBlitsMatchTheirTrianglesDrawnAlone)
{
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 64; ++i)
        texels.push_back((i * 37 % 256) << 24 | (i * 4) << 16 | 0x8040 | i);
    host::Texture* t = MakeTexture(8, 8, host::A8R8G8B8, texels);
    DrawAlphaTested(t);
    const float h = 0.5f;
    auto v = [](float x, float y, float u, float w) { return host::Vertex{x, y, 0.25f, 1, 0xFFFFC080, u, w}; };
    const host::Vertex a = v(4 - h, 4 - h, 0, 0), b = v(12 - h, 4 - h, 1, 0), c = v(4 - h, 12 - h, 0, 1),
                       d = v(12 - h, 12 - h, 1, 1);
    const struct {
        const char* name;
        std::vector<host::Vertex> six;
    } cases[] = {
        {"a glyph quad", {a, b, c, b, d, c}},
        {"the other diagonal", {a, b, d, a, d, c}},
        {"one half twice", {a, b, c, a, b, c}},
        {"mirrored", {v(4 - h, 4 - h, 1, 0), v(12 - h, 4 - h, 0, 0), v(4 - h, 12 - h, 1, 1), v(12 - h, 4 - h, 0, 0),
                      v(12 - h, 12 - h, 0, 1), v(4 - h, 12 - h, 1, 1)}},
        {"off the frame", {v(-3 - h, -2 - h, 0, 0), v(5 - h, -2 - h, 1, 0), v(-3 - h, 6 - h, 0, 1),
                           v(5 - h, -2 - h, 1, 0), v(5 - h, 6 - h, 1, 1), v(-3 - h, 6 - h, 0, 1)}},
        {"rows stepped by two", {v(4 - h, 4 - h, 0, 0), v(12 - h, 4 - h, 1, 0), v(4 - h, 8 - h, 0, 1),
                                 v(12 - h, 4 - h, 1, 0), v(12 - h, 8 - h, 1, 1), v(4 - h, 8 - h, 0, 1)}},
    };
    for (const auto& k : cases)
        ExpectBlitMatchesLoneTriangles(k.six, k.name);
    device->set_state(host::RenderState{});
}

// Glyph rows are drawn only where their texels are not transparent, when
// the alpha test rejects those anyway; without the test, transparent
// texels still write depth. The runs cross a 64-texel word; the texture's
// sides are powers of two, as a font's are, so that texels map exactly.
TEST_F(TriangleTest, GlyphQuadsSkipTransparentTexelsOnlyWhereTheAlphaTestWould)
{
    constexpr int kTexW = 128, kTexH = 8;
    std::vector<uint32_t> texels(kTexW * kTexH, 0x00FFFFFF);  // row 0: none covered
    auto set = [&](int x, int y, uint32_t alpha) { texels[y * kTexW + x] = alpha << 24 | (x * 3) << 16 | 0x40A0; };
    set(70, 1, 200), set(73, 1, 255);  // one texel near a quad's end, one past it
    set(60, 2, 255), set(68, 2, 100);  // a run across the word, wider than eight
    for (int x = 0; x < kTexW; ++x)
        set(x, 3, x * 29 % 256);       // every alpha, 0 and below the test among them
    set(0, 4, 255), set(73, 4, 4);     // a quad's first texel; one under the test
    for (int x = 62; x < 66; ++x)
        set(x, 5, 128);
    host::Texture* texture = MakeTexture(kTexW, kTexH, host::A8R8G8B8, texels);
    // u from column c0 for w texels, drawn at x; rows: pixel rows for all texel rows.
    auto quad = [](int c0, int w, float x, int rows, uint32_t colour) {
        const float x0 = x - 0.5f, x1 = x0 + w, y0 = 2 - 0.5f, y1 = y0 + rows;
        const float u0 = float(c0) / kTexW, u1 = float(c0 + w) / kTexW;
        auto v = [&](float px, float py, float u, float w_) { return host::Vertex{px, py, 0.25f, 1, colour, u, w_}; };
        return std::vector<host::Vertex>{v(x0, y0, u0, 0), v(x1, y0, u1, 0), v(x0, y1, u0, 1),
                                         v(x1, y0, u1, 0), v(x1, y1, u1, 1), v(x0, y1, u0, 1)};
    };
    const struct {
        const char* name;
        std::vector<host::Vertex> six;
    } cases[] = {
        {"across the word", quad(58, 14, 4, kTexH, 0xFFFFFFFF)},
        {"narrower than eight", quad(66, 6, 4, kTexH, 0xFFFFFFFF)},
        {"up to the word", quad(56, 8, 4, kTexH, 0xFFFFFFFF)},
        {"tinted", quad(58, 14, 4, kTexH, 0xC080FF40)},
        {"clipped to the frame's 64 pixels", quad(0, 80, -10, kTexH, 0xFFFFFFFF)},
        {"rows stepped by two", quad(58, 14, 4, kTexH / 2, 0xFFFFFFFF)},
    };
    for (bool tested : {true, false}) {
        host::RenderState st = device->state();
        st.tex = texture;  // the state holds its own reference
        st.alpha_test = tested;
        st.alpha_func = host::CMP_GREATEREQUAL;
        st.alpha_ref = 8;
        device->set_state(st);
        for (const auto& k : cases)
            ExpectBlitMatchesLoneTriangles(k.six, std::string(k.name) + (tested ? "" : ", no alpha test"));
    }
    texture->release();
    device->set_state(host::RenderState{});
}

// Texels written through a lock are where glyphs are covered at the next
// draw, also in the format drawing reads directly.
TEST_F(TriangleTest, ALockForWritingRemakesWhereGlyphsAreCovered)
{
    host::Texture* t = MakeTexture(16, 4, host::A8R8G8B8, std::vector<uint32_t>(16 * 4, 0));
    t->add_ref();
    DrawAlphaTested(t);
    const std::vector<host::Vertex> six = {
        {2 - 0.5f, 2 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {18 - 0.5f, 2 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
        {2 - 0.5f, 6 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1}, {18 - 0.5f, 2 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
        {18 - 0.5f, 6 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 1}, {2 - 0.5f, 6 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
    verts = six;
    Flush();
    EXPECT_EQ(Touched(), 0);
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(t->lock(0, nullptr, &bits, &pitch), host::S_OK);
    for (int y = 0; y < 4; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch), 16, 0xFFFFFFFFu);
    t->unlock(0);
    verts = six;
    Flush();
    EXPECT_EQ(Touched(), 16 * 4);
    t->release();
    device->set_state(host::RenderState{});
}

TEST_F(TriangleTest, DrawingChecksTheSceneAndTheBuffer)
{
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    Flush();
    EXPECT_EQ(device->draw_triangle_list(vb, 0, 101), host::D3DERR_INVALIDCALL);  // past the buffer
    void* p = nullptr;
    vb->lock(true, &p);
    EXPECT_EQ(device->draw_triangle_list(vb, 0, 1), host::D3DERR_INVALIDCALL);    // locked
    vb->unlock();
    device->end_scene();
    EXPECT_EQ(device->draw_triangle_list(vb, 0, 1), host::D3DERR_INVALIDCALL);    // outside a scene
    ASSERT_EQ(sprite->begin(host::SPRITE_ALPHABLEND), host::D3DERR_INVALIDCALL);
}

// ---- Device state -------------------------------------------------------------

TEST_F(RenderTest, ALostDeviceResetsOnlyWhenReadyAndWithoutBuffers)
{
    device->end_scene();
    host::Texture* t = MakeTexture(1, 1, host::A8R8G8B8, {0xFFABCDEF});
    host::VertexBuffer* vb = nullptr;
    ASSERT_EQ(device->create_vertex_buffer(280, &vb), host::S_OK);
    host::Surface* cursor = nullptr;
    ASSERT_EQ(device->create_surface(2, 2, host::A8R8G8B8, &cursor), host::S_OK);
    ASSERT_EQ(device->set_cursor_properties(1, 1, cursor), host::S_OK);
    device->show_cursor(true);
    EXPECT_TRUE(host::test::device_cursor().set);

    const host::PresentParams params{false, kW, kH, host::A8R8G8B8, 1};
    host::test::set_device_lost(host::test::DeviceLoss::Lost);
    EXPECT_EQ(device->test_cooperative_level(), host::D3DERR_DEVICELOST);
    EXPECT_EQ(device->present(), host::D3DERR_DEVICELOST);
    EXPECT_EQ(device->reset(params), host::D3DERR_DEVICELOST);

    host::test::set_device_lost(host::test::DeviceLoss::NotReset);
    EXPECT_EQ(device->test_cooperative_level(), host::D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->reset(params), host::D3DERR_INVALIDCALL);  // a vertex buffer is still alive
    vb->release();
    host::test::render_hooks().failing_resets = 1;
    EXPECT_NE(device->reset(params), host::S_OK);
    EXPECT_EQ(device->reset(params), host::S_OK);
    EXPECT_EQ(device->test_cooperative_level(), host::S_OK);
    EXPECT_FALSE(host::test::device_cursor().set);  // the device cursor has to be set again

    EXPECT_EQ(t->pixels().words[0], 0xFFABCDEFu);  // textures survive
    cursor->release();
    t->release();
}

TEST_F(RenderTest, PresentCountsFramesAndTheDesktopComesFromTheConfiguration)
{
    device->end_scene();
    EXPECT_EQ(host::test::presented_frames(), 0);
    EXPECT_EQ(device->present(), host::S_OK);
    EXPECT_EQ(device->present(), host::S_OK);
    EXPECT_EQ(host::test::presented_frames(), 2);

    host::DisplayMode mode{};
    ASSERT_TRUE(renderer->display_mode(&mode));
    EXPECT_EQ(mode.w, host::config().desktop_w);
    EXPECT_EQ(mode.format, host::X8R8G8B8);
    EXPECT_TRUE(renderer->check_device_type(host::X8R8G8B8, host::X8R8G8B8, true));
    EXPECT_FALSE(renderer->check_device_type(host::R5G6B5, host::R5G6B5, true));  // not the desktop's format
    host::test::render_hooks().fail_display_mode = true;
    EXPECT_FALSE(renderer->display_mode(&mode));
}

}  // namespace
