// The device manager on the headless renderer: start-up checks, creation,
// frames with lost-device recovery, bevel boxes and the device cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_test.h"
#include "host/input.h"
#include "host/render.h"
#include "host/window.h"
#include "support/TestEnv.h"
#include "win32/MDevice.h"

namespace {

// Each test gets its own headless host and window. The manager is reached through GetInstance, so
// one left behind by a test is found and deleted in TearDown.
class MDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a host
        // that did not start.
        ASSERT_TRUE(host::init(vqtest::HeadlessConfig()));
        // A window whose class cursor is the arrow, as the program's is.
        host::WindowClass wc;
        wc.name = "Device Test Class";
        wc.proc = &host::def_window_proc;
        wc.cursor = host::load_system_cursor(host::SysCursor::Arrow);
        host::register_class(wc);
        // The window measures 794 by 575, not the 800 by 600 that the tests ask of CreateDevice.
        // The difference lets the windowed test tell which of the two sizes the back buffer took.
        hWindow = host::create_window(wc.name, "Device", host::WS_CAPTION, 0, 0, 794, 575, nullptr);
    }
    void TearDown() override
    {
        // The manager goes while the host is still up. Its device was made by the host's renderer,
        // so the order of these two lines matters.
        delete MDevice::GetInstance();
        host::shutdown();
    }

    static inline host::Hwnd hWindow = 0;

    // Takes 1 for full screen and 0 for a window. A failed creation is reported but does not end
    // the test, because the fatal ASSERT macros cannot be used in a function that returns a value.
    static MDevice* Make(int fullScreen)
    {
        MDevice* d = MDevice::CreateInstance(hWindow);
        EXPECT_EQ(d->CreateDevice(fullScreen, 800, 600), MRES_OK);
        return d;
    }
    // Colours are packed as 0xAARRGGBB. The view of the back buffer is fetched again on each call,
    // so a pixel read after a draw shows that draw.
    static uint32_t Px(int x, int y) { return host::test::back_buffer().at(x, y); }
};

TEST_F(MDeviceTest, StartUpChecksReadTheDesktop)
{
    MDevice* d = MDevice::GetInstance();
    EXPECT_EQ(d->CanRunWindowed(), 1);
    // The limit is inclusive: the headless desktop is 1024 wide, so 1024 passes and 1025 fails.
    EXPECT_EQ(d->DesktopAtLeast(1024, 768), 1);
    EXPECT_EQ(d->DesktopAtLeast(1025, 768), 0);
    // With the display mode unreadable each check answers 0, even for 800 by 600, and full-screen
    // creation stops with an error of its own instead of trying formats.
    host::test::render_hooks().fail_display_mode = true;
    EXPECT_EQ(d->CanRunWindowed(), 0);
    EXPECT_EQ(d->DesktopAtLeast(800, 600), 0);
    EXPECT_EQ(d->CreateDevice(1, 800, 600), MERR_DISPLAY_MODE);
}

TEST_F(MDeviceTest, FullScreenTriesBackBufferFormatsWithAlphaFirst)
{
    using F = host::Format;
    // The order of preference, which the attempts recorded by the renderer must match exactly.
    // Both 32-bit formats come before the 16-bit ones, and within each depth the formats with
    // alpha come first.
    const std::vector<F> order = {host::A8R8G8B8, host::X8R8G8B8, host::A4R4G4B4, host::A1R5G5B5,
                                  host::R5G6B5,   host::X1R5G5B5, host::X4R4G4B4};
    // Runs parallel to the order above: bits[i] is the depth expected when order[i] wins.
    const int bits[] = {32, 32, 16, 16, 16, 16, 16};
    for (size_t i = 0; i < order.size(); ++i) {
        host::test::RenderHooks& hooks = host::test::render_hooks();
        // Refuses the first i formats so that format i is the first to succeed. With i = 2 both
        // 32-bit formats are refused, A4R4G4B4 is chosen, and the depth is 16.
        host::test::device_profile().refused_back_buffers.assign(order.begin(), order.begin() + i);
        hooks.device_attempts.clear();
        MDevice* d = Make(1);
        EXPECT_EQ(d->GetBackBufferFormat(), order[i]);
        EXPECT_EQ(d->GetBitsPerPixel(), bits[i]);
        // The attempts are the i refused formats and then the accepted one, so nothing is skipped
        // and nothing is tried after a success.
        EXPECT_EQ(hooks.device_attempts, std::vector<F>(order.begin(), order.begin() + i + 1));
        EXPECT_EQ(d->GetBackBufferWidth(), 800);
        EXPECT_EQ(d->GetBackBufferHeight(), 600);
        // Make creates a new manager on each turn, so the old one has to go first.
        delete d;
    }
    // With all seven refused, creation fails only after the whole list was tried, and the depth
    // stays 0 because no format was chosen.
    host::test::device_profile().refused_back_buffers = order;
    host::test::render_hooks().device_attempts.clear();
    MDevice* d = MDevice::CreateInstance(hWindow);
    EXPECT_EQ(d->CreateDevice(1, 800, 600), MERR_CREATE_DEVICE);
    EXPECT_EQ(host::test::render_hooks().device_attempts, order);
    EXPECT_EQ(d->GetBitsPerPixel(), 0);
}

TEST_F(MDeviceTest, WindowedUsesTheDesktopFormatAndTheClientSizeInOneAttempt)
{
    // X8R8G8B8 is the desktop's format here. Refusing it must fail at once, since a windowed
    // device does not fall back to the other formats.
    host::test::device_profile().refused_back_buffers = {host::X8R8G8B8};
    MDevice* d = MDevice::CreateInstance(hWindow);
    EXPECT_EQ(d->CreateDevice(0, 800, 600), MERR_CREATE_DEVICE);
    EXPECT_EQ(host::test::render_hooks().device_attempts.size(), 1u);
    host::test::device_profile().refused_back_buffers.clear();
    // The same manager can try again after a failed creation; it need not be deleted in between.
    ASSERT_EQ(d->CreateDevice(0, 800, 600), MRES_OK);
    EXPECT_EQ(d->GetBackBufferFormat(), host::X8R8G8B8);
    // The requested 800 by 600 is ignored in a window, and the client size counts.
    EXPECT_EQ(d->GetBackBufferWidth(), 794);
    EXPECT_EQ(d->GetBackBufferHeight(), 575);
}

TEST_F(MDeviceTest, CreationKeepsTheFixedLightAndProjection)
{
    MDevice* d = Make(1);
    EXPECT_FLOAT_EQ(d->GetLight().rgfDiffuse[0], 0.44f);
    EXPECT_FLOAT_EQ(d->GetLight().rgfDirection[2], 1.0f);
    // The square root of FLT_MAX is the largest range whose square still fits in a float.
    EXPECT_FLOAT_EQ(d->GetLight().fRange, std::sqrt(FLT_MAX));
    const float* m = d->GetProjection();
    // The vertical scale for a field of view of 45 degrees (pi / 4), which is the cotangent of
    // half that angle. The horizontal scale below is the same number divided by the aspect ratio
    // 1.33, about 1.815.
    EXPECT_NEAR(m[5], 2.41421f, 1e-4f);          // cot(pi / 8)
    EXPECT_NEAR(m[0], 2.41421f / 1.33f, 1e-4f);
    // These two follow from a near plane at 1 and a far plane at 100, as 100 / (100 - 1). A point
    // at z = 1 gets depth (100/99 - 100/99) / 1 = 0, and one at z = 100 gets (10000/99 - 100/99) /
    // 100 = 1.
    EXPECT_FLOAT_EQ(m[10], 100.0f / 99.0f);
    EXPECT_FLOAT_EQ(m[14], -100.0f / 99.0f);
    // Copies the view depth into w, which makes the later division by w a perspective one.
    EXPECT_FLOAT_EQ(m[11], 1.0f);
}

TEST_F(MDeviceTest, AFrameClearsToOpaqueBlueAndPresents)
{
    MDevice* d = Make(1);
    ASSERT_EQ(d->BeginFrame(), MRES_OK);
    // An empty sprite batch is opened and closed inside the frame. It must leave neither pixels
    // nor changed depth behind, which the loop below checks.
    ASSERT_EQ(d->SpriteBegin(), MRES_OK);
    ASSERT_EQ(d->SpriteEnd(), MRES_OK);
    ASSERT_EQ(d->EndFrame(), MRES_OK);
    const host::test::FrameView f = host::test::back_buffer();
    for (int i = 0; i < f.width * f.height; ++i) {
        ASSERT_EQ(f.pixels[i], 0xFF0000FFu);
        // 1.0 is the farthest depth, so whatever is drawn next passes the less-or-equal test.
        ASSERT_EQ(f.depth[i], 1.0f);
    }
    EXPECT_EQ(host::test::presented_frames(), 1);
    host::RenderState st = d->GetDevice()->state();
    EXPECT_TRUE(st.z_enable && st.z_write && st.linear_min);
    EXPECT_EQ(st.z_func, host::CMP_LESSEQUAL);
    EXPECT_EQ(d->SpriteEnd(), MERR_END_SCENE);  // no batch open
}

// The colour of pixel (x, y) after the bevel example: the last band that
// holds it, else the fill, else the clear colour.
uint32_t BevelReference(int x, int y)
{
    struct Band {
        int l, t, r, b;
        uint32_t c;
    };
    // Both shades derive from the bevel colour 0xFF806040. The light one lies halfway to white,
    // (0x80 + 0xFF) / 2 = 0xBF for red, and the dark one is half of each channel, 0x80 / 2 = 0x40.
    // Alpha stays 0xFF.
    const uint32_t light = 0xFFBFAF9F, dark = 0xFF403020;
    // The box from 10 to 20 grows by the bevel width of 2 to 8 to 22, with right and bottom edges
    // exclusive. The bands overlap in the corners, so their order decides: (21, 8) lies in the
    // light top band and in the dark right band, and ends dark.
    const Band bands[] = {{8, 8, 22, 10, light}, {8, 8, 10, 22, light}, {8, 20, 22, 22, dark}, {20, 8, 22, 22, dark}};
    uint32_t c = (x >= 10 && x < 20 && y >= 10 && y < 20) ? 0xFF102030 : 0xFF0000FF;
    for (const Band& b : bands)
        if (x >= b.l && x < b.r && y >= b.t && y < b.b)
            c = b.c;
    return c;
}

TEST_F(MDeviceTest, BevelBoxExampleToThePixel)
{
    MDevice* d = Make(1);
    ASSERT_EQ(d->BeginFrame(), MRES_OK);
    ASSERT_EQ(d->DrawRect({10, 10, 20, 20, 0xFF102030, 2, 0xFF806040, BEVEL_RAISED, 0}), MRES_OK);
    // The scan reaches four pixels beyond the bevel on each side, so a band that is too wide or
    // misplaced shows up as well.
    for (int y = 4; y < 26; ++y)
        for (int x = 4; x < 26; ++x) {
            ASSERT_EQ(Px(x, y), BevelReference(x, y)) << x << "," << y;
            // Fill and bevel write the same depth of 0.9, and pixels outside them keep the cleared
            // 1.0.
            const bool touched = x >= 8 && x < 22 && y >= 8 && y < 22;
            ASSERT_FLOAT_EQ(host::test::back_buffer().depth_at(x, y), touched ? 0.9f : 1.0f);
        }
}

TEST_F(MDeviceTest, BevelBoxVariants)
{
    MDevice* d = Make(1);
    ASSERT_EQ(d->BeginFrame(), MRES_OK);
    // A box of no width is refused, and so is the next one, whose bottom lies above its top.
    EXPECT_EQ(d->DrawRect({10, 10, 10, 20, 0xFFFFFFFF, 0, 0, 0, 0}), host::E_INVALIDARG);
    EXPECT_EQ(d->DrawRect({10, 10, 20, 9, 0xFFFFFFFF, 0, 0, 0, 0}), host::E_INVALIDARG);
    // The last member set to 1 leaves out the fill; the earlier example passed 0 there and was
    // filled.
    EXPECT_EQ(d->DrawRect({10, 10, 20, 20, 0xFFFFFFFF, 0, 0, 0, 1}), MRES_OK);
    EXPECT_EQ(Px(15, 15), 0xFF0000FFu);  // no fill, no bevel: nothing

    // Sunken, inside the box, without fill.
    EXPECT_EQ(d->DrawRect({30, 30, 40, 40, 0, -1, 0xFF806040, BEVEL_SUNKEN, 1}), MRES_OK);
    // A negative width puts the band inside the box, here row 30 and column 39. Sunken swaps the
    // shades, so the top is dark and the right side light, while the middle and the pixel outside
    // keep the clear colour.
    EXPECT_EQ(Px(35, 30), 0xFF403020u);
    EXPECT_EQ(Px(39, 35), 0xFFBFAF9Fu);
    EXPECT_EQ(Px(35, 35), 0xFF0000FFu);
    EXPECT_EQ(Px(29, 35), 0xFF0000FFu);
    // Neither flag: the bevel colour as given.
    EXPECT_EQ(d->DrawRect({50, 50, 60, 60, 0, 1, 0x12345678, 0, 1}), MRES_OK);
    // A positive width lies outside the box again, at 49 and 60. The colour arrives with its alpha
    // of 0x12 unchanged, so it is written and not blended.
    EXPECT_EQ(Px(49, 49), 0x12345678u);
    EXPECT_EQ(Px(60, 55), 0x12345678u);
}

// Stands in for the font manager: holds a vertex buffer that must be gone
// before the reset.
struct FontStandIn {
    // The order of the calls is the result under test. Being static, the log and the buffer
    // outlast a single test.
    static inline std::vector<std::string> log;
    static inline host::VertexBuffer* vb = nullptr;

    static MResult OnLost()
    {
        log.push_back("lost");
        // OnLost runs again for each attempt at a reset, so the buffer may already be gone.
        // Clearing the pointer afterwards prevents a second release.
        if (vb)
            vb->release();
        vb = nullptr;
        return MRES_OK;
    }
    static MResult OnReset()
    {
        log.push_back("reset");
        // The hooks take no arguments, so the device is reached through the manager, whose device
        // must be usable again by the time this runs.
        MDevice::GetInstance()->GetDevice()->create_vertex_buffer(9600, &vb);
        return MRES_OK;
    }
};

TEST_F(MDeviceTest, ALostDeviceSkipsFramesUntilTheResetThenRestoresHooksAndCursor)
{
    MDevice* d = Make(1);
    const MDevice::ResetHooks hooks{&FontStandIn::OnLost, &FontStandIn::OnReset};
    d->AddResetHooks(hooks);
    FontStandIn::log.clear();
    d->GetDevice()->create_vertex_buffer(9600, &FontStandIn::vb);
    d->InitHardwareCursor();
    ASSERT_EQ(d->IsHardwareCursorReady(), 1);

    // While the device is lost and cannot be reset yet, BeginFrame only reports the loss. The
    // hooks stay uncalled, so fonts keep their buffers until a reset is tried.
    host::test::set_device_lost(host::test::DeviceLoss::Lost);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d->BeginFrame(), MERR_DEVICE_LOST);
    EXPECT_TRUE(FontStandIn::log.empty());

    // Now the device can be reset, but the first attempt is made to fail.
    host::test::set_device_lost(host::test::DeviceLoss::NotReset);
    host::test::render_hooks().failing_resets = 1;
    EXPECT_EQ(d->BeginFrame(), MERR_DEVICE_LOST);  // the reset failed: tried again next frame
    EXPECT_EQ(FontStandIn::log, (std::vector<std::string>{"lost"}));
    EXPECT_EQ(d->BeginFrame(), MRES_OK);
    // The failed attempt logged "lost" alone. The next frame starts over with "lost" and adds
    // "reset" once the reset has worked, so a hook for loss may run several times for one hook for
    // recovery.
    EXPECT_EQ(FontStandIn::log, (std::vector<std::string>{"lost", "lost", "reset"}));
    EXPECT_NE(FontStandIn::vb, nullptr);
    // The reset brought the cursor back, set and visible, without another call to
    // InitHardwareCursor.
    const host::DeviceCursor cursor = host::test::device_cursor();
    EXPECT_TRUE(cursor.set);
    EXPECT_TRUE(cursor.visible);
    // The frame that carried out the reset also cleared the back buffer, so it can be drawn and
    // ended like any other.
    EXPECT_EQ(Px(0, 0), 0xFF0000FFu);
    EXPECT_EQ(d->EndFrame(), MRES_OK);

    // Hooks and buffer are static, so both are cleared away here, before TearDown deletes the
    // device they belong to.
    d->RemoveResetHooks(hooks);
    FontStandIn::vb->release();
    FontStandIn::vb = nullptr;
}

TEST_F(MDeviceTest, TheClassCursorBecomesTheDeviceCursor)
{
    MDevice* d = Make(1);
    d->ShowCursor(1);
    EXPECT_FALSE(host::test::device_cursor().visible);  // not ready yet
    d->InitHardwareCursor();
    d->ShowCursor(1);
    d->SetCursorPosition(12, 34);
    const host::DeviceCursor c = host::test::device_cursor();
    ASSERT_TRUE(c.set);
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(c.x, 12);
    EXPECT_EQ(c.y, 34);
    EXPECT_EQ(c.width, 32);
    EXPECT_EQ(c.height, 32);  // half the monochrome mask
    EXPECT_EQ(c.hot_x, 0);
    EXPECT_EQ(c.argb[0], 0xFF000000u);           // the arrow's black tip
    // The pixels are stored row by row from the top, so this is row 2, column 1 of an image 32
    // wide.
    EXPECT_EQ(c.argb[2 * 32 + 1], 0xFFFFFFFFu);  // white inside
    EXPECT_EQ(c.argb[5], 0u);                    // transparent beside it
}

TEST_F(MDeviceTest, ColourCursorRowsArriveBottomFirst)
{
    MDevice* d = Make(1);
    host::CursorBitmaps bits;
    bits.width = 2;
    bits.mask_height = 2;
    bits.hot_x = 1;
    // A mask of 0 makes a pixel opaque and a white mask makes it transparent. Only the second
    // pixel of the bottom row is masked, so 0x00445566 comes out as 0, while 0x00112233 becomes
    // 0xFF112233. The rows are turned over, which puts 0x00778899 first.
    bits.mask = {0, 0x00FFFFFF, 0, 0};                          // bottom row, then top row
    bits.colour = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC};
    ASSERT_EQ(d->SetCursorFromIcon(d->GetDevice(), &bits, 0), MRES_OK);
    const host::DeviceCursor c = host::test::device_cursor();
    EXPECT_EQ(c.argb, (std::vector<uint32_t>{0xFF778899, 0xFFAABBCC, 0xFF112233, 0}));
    EXPECT_EQ(c.hot_x, 1);
    bits.colour.resize(2);  // shorter than the mask: refused, nothing read past it
    EXPECT_NE(d->SetCursorFromIcon(d->GetDevice(), &bits, 0), MRES_OK);
}

}  // namespace
