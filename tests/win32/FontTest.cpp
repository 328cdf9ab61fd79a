#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "host/glyphs.h"
#include "host/host.h"
#include "host/host_test.h"
#include "host/render.h"
#include "host/window.h"
#include "support/TestEnv.h"
#include "win32/MDevice.h"
#include "win32/MFont.h"
#include "win32/MFontManager.h"

namespace {

constexpr uint32_t kBlue = 0x0000FF;   // the frame's clear colour (RGB)
constexpr uint32_t kWhite = 0xFFFFFF;

// A pixel box, right and bottom exclusive.
struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

void PrintTo(const Box& b, std::ostream* out)
{
    *out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// A headless full-screen 800 x 600 device with the font manager on it.
// Render hooks (caps, refused formats) and the glyph stub are set by each
// test before MakeFonts.
class Fonts : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host::init(vqtest::HeadlessConfig()));
    }
    void TearDown() override
    {
        delete pFonts;
        delete pDevice;
        host::test::stub_glyphs(false);
        host::shutdown();
    }

    void MakeFonts()
    {
        host::WindowClass wc;
        wc.name = "Font Test Window Class";
        wc.proc = &host::def_window_proc;
        host::register_class(wc);
        const host::Hwnd window = host::create_window(wc.name, "Fonts", host::WS_POPUP, 0, 0, 800, 600, nullptr);
        ASSERT_NE(0u, window);
        pDevice = MDevice::CreateInstance(window);
        ASSERT_EQ(MRES_OK, pDevice->CreateDevice(1, 800, 600));
        pFonts = MFontManager::CreateInstance(pDevice->GetDevice());
    }

    // Adds one font and returns it.
    MFont* Add(const char* face, int points)
    {
        EXPECT_EQ(MRES_OK, pFonts->AddFont(face, points, MFONT_BOLD));
        return pFonts->rgpFont[pFonts->nFontCount - 1];
    }

    // Draws texts inside one frame; the results of DrawText in order.
    struct Text {
        MFont* font;
        float x, y;
        std::string text;
    };
    std::vector<MResult> Frame(const std::vector<Text>& texts)
    {
        std::vector<MResult> results;
        EXPECT_EQ(MRES_OK, pDevice->BeginFrame());
        for (const Text& t : texts)
            results.push_back(t.font->DrawText(t.x, t.y, 0.5f, 0xFFFFFFFF, t.text.c_str(), 0));
        EXPECT_EQ(MRES_OK, pDevice->EndFrame());
        return results;
    }

    static uint32_t Rgb(int x, int y) { return host::test::back_buffer().at(x, y) & 0xFFFFFF; }

    // The bounding box of every pixel that is not the clear colour.
    static Box InkBox()
    {
        const host::test::FrameView frame = host::test::back_buffer();
        Box box{frame.width, frame.height, 0, 0};
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if ((frame.at(x, y) & 0xFFFFFF) != kBlue) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box;
    }

    // A glyph's size in texture pixels, from its rectangle.
    static MTextSize GlyphSize(const MFont* font, char c)
    {
        const float* r = font->rgfGlyphRect[c - 32];
        return {int32_t((r[2] - r[0]) * float(font->nTextureWidth) + 0.5f),
                int32_t((r[3] - r[1]) * float(font->nTextureHeight) + 0.5f)};
    }

    MDevice* pDevice = nullptr;
    MFontManager* pFonts = nullptr;
};

// The stub face inks each cell inset by one pixel, so every glyph drawn
// shows as an exact white box: advance em / 2 + (c & 3), cell em + em / 4.
TEST_F(Fonts, TextOfFontZeroShowsTheGlyphBoxesAndAdvancesItReports)
{
    host::test::stub_glyphs(true);
    MakeFonts();
    MFont* font = Add("Arial", 16);  // 21 px em: 'A' 11 x 26, 'B' 12 x 26
    EXPECT_EQ(256, font->nTextureWidth);
    EXPECT_EQ(1.0f, font->fScale);
    MTextSize size{};
    ASSERT_EQ(MRES_OK, font->GetTextExtent("AB", &size));
    EXPECT_EQ(23, size.cx);
    EXPECT_EQ(26, size.cy);

    ASSERT_EQ(std::vector<MResult>{MRES_OK}, Frame({{font, 100, 50, "AB"}}));
    EXPECT_EQ((Box{101, 51, 100 + 23 - 1, 50 + 26 - 1}), InkBox());
    // The gap between the boxes is where A's cell ends and B's begins.
    EXPECT_EQ(kWhite, Rgb(109, 60));
    EXPECT_EQ(kBlue, Rgb(110, 60));
    EXPECT_EQ(kBlue, Rgb(111, 60));
    EXPECT_EQ(kWhite, Rgb(112, 60));
}

TEST_F(Fonts, RowsSpacesAndCharactersWithoutGlyphs)
{
    host::test::stub_glyphs(true);
    MakeFonts();
    MFont* font = Add("Arial", 16);  // rows of 26; space 10, 'A' 11
    struct Case {
        const char* text;
        Box ink;
        MTextSize extent;
    };
    // CR and LF each start a row at the starting x; characters 128..255
    // and controls draw nothing and take no room.
    const Case cases[] = {
        {"A\rA", {101, 51, 110, 50 + 26 + 25}, {11, 52}},
        {"A\r\nA", {101, 51, 110, 50 + 52 + 25}, {11, 78}},
        {" A\nAA", {101, 51, 100 + 22 - 1, 50 + 26 + 25}, {22, 52}},
        {"\xC8\xFF\x01" "A\x80", {101, 51, 110, 75}, {11, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        ASSERT_EQ(std::vector<MResult>{MRES_OK}, Frame({{font, 100, 50, c.text}}));
        EXPECT_EQ(c.ink, InkBox());
        MTextSize size{};
        font->GetTextExtent(c.text, &size);
        EXPECT_EQ(c.extent.cx, size.cx);
        EXPECT_EQ(c.extent.cy, size.cy);
    }
    ASSERT_EQ((std::vector<MResult>{MRES_OK, MRES_OK}), Frame({{font, 100, 50, ""}, {font, 100, 50, "\xE9\xFC"}}));
    EXPECT_EQ(kBlue, Rgb(105, 60));
    MTextSize size{};
    EXPECT_NE(MRES_OK, font->GetTextExtent(nullptr, &size));
    EXPECT_NE(MRES_OK, font->GetTextExtent("A", nullptr));
}

TEST_F(Fonts, LongTextsAreDrawnInBatchesWithoutLosingGlyphs)
{
    host::test::stub_glyphs(true);
    MakeFonts();
    MFont* font = Add("Arial", 10);  // 13 px em: 'D' is 6 wide
    const std::string text(120, 'D');
    ASSERT_EQ(std::vector<MResult>{MRES_OK}, Frame({{font, 10, 50, text}}));
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(kWhite, Rgb(10 + 6 * i + 2, 55)) << "glyph " << i;
    EXPECT_EQ((Box{11, 51, 10 + 720 - 1, 50 + 16 - 1}), InkBox());
}

TEST_F(Fonts, DrawingRestoresTheStatesItFound)
{
    host::test::stub_glyphs(true);
    MakeFonts();
    MFont* font = Add("Arial", 16);
    ASSERT_EQ(MRES_OK, pDevice->BeginFrame());
    host::Device* device = pDevice->GetDevice();
    host::RenderState before = device->state();
    before.alpha_ref = 77;
    before.linear_mag = true;
    before.blend = false;
    device->set_state(before);
    EXPECT_EQ(MRES_OK, font->DrawText(10, 10, 0.5f, 0xFFFFFFFF, "Ab", MFONT_FILTERED));
    const host::RenderState after = device->state();
    EXPECT_EQ(before.tex, after.tex);
    EXPECT_EQ(77, after.alpha_ref);
    EXPECT_TRUE(after.linear_mag);
    EXPECT_FALSE(after.blend);
    EXPECT_EQ(MRES_OK, pDevice->EndFrame());
}

TEST_F(Fonts, TheGameSevenFontsAndNoNinth)
{
    host::test::stub_glyphs(true);
    MakeFonts();
    struct Want {
        const char* face;
        int points, rowHeight;  // the stub's cell: em + em / 4
    };
    // Em heights at 96 dpi, rounded: 21, 24, 16, 13, 27, 24, 15.
    const Want fonts[] = {{"Arial", 16, 26},       {"Arial", 18, 30},       {"Arial", 12, 20},
                          {"Arial", 10, 16},       {"Arial", 20, 33},       {"Courier New", 18, 30},
                          {"Lucinda Console", 11, 18}, {"Arial", 41, 68}};
    for (const Want& w : fonts)
        Add(w.face, w.points);
    EXPECT_EQ(MERR_FONT_TABLE_FULL, pFonts->AddFont("Arial", 12, 0));
    ASSERT_EQ(8, pFonts->nFontCount);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        MFont* font = pFonts->rgpFont[i];
        EXPECT_STREQ(fonts[i].face, font->szFaceName);
        EXPECT_EQ(fonts[i].points, font->nPointHeight);
        EXPECT_EQ(i < 7 ? 256 : 1024, font->nTextureWidth);
        MTextSize size{};
        font->GetTextExtent(" ", &size);
        EXPECT_EQ(fonts[i].rowHeight, size.cy);
    }
}

TEST_F(Fonts, TextureSideGrowsAbove20And40Points)
{
    host::test::stub_glyphs(true);
    MakeFonts();
    const struct {
        int points, side;
    } cases[] = {{1, 256}, {20, 256}, {21, 512}, {40, 512}, {41, 1024}, {72, 1024}};
    for (const auto& c : cases) {
        MFont font("Arial", c.points, MFONT_BOLD);
        EXPECT_EQ(MRES_OK, font.CreateGlyphTexture(pDevice->GetDevice())) << c.points;
        EXPECT_EQ(c.side, font.nTextureWidth) << c.points;
        EXPECT_EQ(c.side, font.nTextureHeight) << c.points;
        EXPECT_EQ(1.0f, font.fScale) << c.points;
    }
}

TEST_F(Fonts, ALostDeviceReleasesTheBuffersAndTheResetRebuildsThem)
{
    host::test::stub_glyphs(true);
    MakeFonts();
    MFont* font = Add("Arial", 16);
    host::Texture* texture = font->pTexture;
    ASSERT_NE(nullptr, font->pVertexBuffer);

    host::test::set_device_lost(host::test::DeviceLoss::Lost);
    EXPECT_EQ(MERR_DEVICE_LOST, pDevice->BeginFrame());
    EXPECT_NE(nullptr, font->pVertexBuffer);  // nothing happens until the reset

    // The reset succeeds only with no vertex buffer alive.
    host::test::set_device_lost(host::test::DeviceLoss::NotReset);
    ASSERT_EQ(std::vector<MResult>{MRES_OK}, Frame({{font, 100, 50, "AB"}}));
    EXPECT_EQ(texture, font->pTexture);
    EXPECT_NE(nullptr, font->pVertexBuffer);
    EXPECT_NE(nullptr, font->pDrawState);
    EXPECT_EQ((Box{101, 51, 122, 75}), InkBox());
}

TEST_F(Fonts, AFontWithoutItsTextureFailsInsteadOfDrawingBoxes)
{
    host::test::stub_glyphs(true);
    host::test::device_profile().refused_textures = {host::A4R4G4B4};
    MakeFonts();
    MFont* font = Add("Arial", 16);  // AddFont does not report the failure
    EXPECT_EQ(nullptr, font->pTexture);
    const std::vector<MResult> results = Frame({{font, 100, 50, "AB"}});
    ASSERT_EQ(1u, results.size());
    EXPECT_LT(results[0], 0);
    EXPECT_EQ(kBlue, Rgb(105, 60));
}

TEST_F(Fonts, ATextureAboveTheDeviceLimitIsScaledRowsIncluded)
{
    host::test::stub_glyphs(true);
    host::test::device_profile().caps.max_texture_w = 128;
    host::test::device_profile().caps.max_texture_h = 128;
    MakeFonts();
    // 256 wanted, 128 allowed: scale 0.5 and an 11 px em, so 'A' is 6 x 13
    // texels and is drawn 12 x 26, the row height with it.
    MFont* font = Add("Arial", 16);
    EXPECT_EQ(128, font->nTextureWidth);
    EXPECT_EQ(0.5f, font->fScale);
    const MTextSize a = GlyphSize(font, 'A');
    EXPECT_EQ(6, a.cx);
    EXPECT_EQ(13, a.cy);
    ASSERT_EQ(std::vector<MResult>{MRES_OK}, Frame({{font, 100, 50, "A\rA"}}));
    EXPECT_EQ((Box{102, 52, 110, 50 + 26 + 24}), InkBox());
    for (int y : {74, 75, 76, 77})
        EXPECT_EQ(kBlue, Rgb(105, y)) << y;  // the rows do not overlap
    EXPECT_EQ(kWhite, Rgb(105, 78));
}

TEST_F(Fonts, GlyphsPastTheTextureAreClippedToIt)
{
    host::test::stub_glyphs(true);
    MakeFonts();
    // 100 points: a 1024 texture and a 133 px em; the stub's 66..69 x 166
    // cells take seven rows of 167, more than the texture holds.
    MFont* font = Add("Arial", 100);
    ASSERT_EQ(1024, font->nTextureWidth);
    bool clipped = false;
    for (int c = 32; c < 128; ++c) {
        const float* r = font->rgfGlyphRect[c - 32];
        SCOPED_TRACE(c);
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(r[i], 0.0f);
            EXPECT_LE(r[i], 1.0f);
        }
        EXPECT_LE(r[0], r[2]);
        EXPECT_LE(r[1], r[3]);
        clipped = clipped || (c < 127 && r[3] - r[1] < 166.0f / 1024.0f);
    }
    EXPECT_TRUE(clipped);
    EXPECT_EQ(std::vector<MResult>{MRES_OK}, Frame({{font, 0, 0, "}~"}}));
}

// With the real fonts: what the font reports for a glyph is what the
// rasterizer measured, and a second glyph lands one advance on.
TEST_F(Fonts, RealGlyphsKeepTheirAdvanceAndCell)
{
    if (!host::glyph_family_installed("Liberation Sans"))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    MakeFonts();
    MFont* font = Add("Arial", 16);
    host::GlyphFace* face = host::glyph_face_open("Arial", 21, true, false);
    ASSERT_NE(nullptr, face);
    const host::GlyphExtent h = host::glyph_extent(face, 'H');
    host::glyph_face_close(face);
    MTextSize size{};
    font->GetTextExtent("H", &size);
    EXPECT_EQ(h.w, size.cx);
    EXPECT_EQ(h.h, size.cy);

    ASSERT_EQ(std::vector<MResult>{MRES_OK}, Frame({{font, 200, 100, "HH"}}));
    const Box ink = InkBox();
    EXPECT_GE(ink.left, 200);
    EXPECT_GE(ink.top, 100);
    EXPECT_LE(ink.right, 200 + 2 * h.w);
    EXPECT_LE(ink.bottom, 100 + h.h);
    EXPECT_GT(ink.bottom - ink.top, 10);
    for (int y = 100; y < 100 + h.h; ++y)
        for (int x = 200; x < 200 + h.w; ++x)
            ASSERT_EQ(Rgb(x, y), Rgb(x + h.w, y)) << x << ", " << y;
}

}  // namespace
