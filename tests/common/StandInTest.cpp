// The stand-in program headless, started from a working directory without
// containers: it finds the built containers beside the program, shows the
// intro's finished title with its hint line in font 0, plays the intro
// music unless it is off, and ends with 0 on Escape or the close box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "common/COptions.h"
#include "common/CSprite.h"
#include "common/CStandInApp.h"
#include "common/CStandInScene.h"
#include "common/CStandInScreen.h"
#include "host/host.h"
#include "host/host_test.h"
#include "host/music.h"
#include "host/render.h"
#include "support/TestEnv.h"
#include "win32/MMusicSegment.h"
#include "win32/MSurface.h"

namespace {

namespace fs = std::filesystem;
using Hook = std::function<void(int frame)>;

// Each idle step first runs the hook with its number.
class ProbeScreen : public CStandInScreen {
public:
    explicit ProbeScreen(Hook hook) : onFrame(std::move(hook)) {}
    void Tick() override
    {
        onFrame(nFrames++);
        CStandInScreen::Tick();
    }
    Hook onFrame;
    int nFrames = 0;
};

class ProbeApp : public CStandInApp {
public:
    explicit ProbeApp(Hook hook) : onFrame(std::move(hook)) {}

protected:
    CScreen* MakeScreen() override { return new ProbeScreen(onFrame); }

private:
    Hook onFrame;
};

ProbeScreen* Screen() { return static_cast<ProbeScreen*>(g_pApplication->pScreen); }
CStandInScene* Scene() { return static_cast<CStandInScene*>(Screen()->pScene); }
host::Hwnd Window() { return Screen()->hWnd; }

constexpr int kLastFrame = 100;
constexpr int kClientWidth = 794, kClientHeight = 575;
// The windowed client area shows the layout from (3, 13).
constexpr int kOriginX = 3, kOriginY = 13;
// Client rows below every picture of the title, where only the hint is drawn.
constexpr int kHintTop = 537;

class StandIn : public testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = fs::current_path();
        fs::current_path(vqtest::MakeTempDir("elsewhere"));
        StartHost();
    }
    void TearDown() override
    {
        ForgetScreenMode();
        host::shutdown();
        fs::current_path(oldCwd);
    }
    // A fresh host and settings store with the windowed option, as for a
    // new process: a program registers its window class once per process.
    static void StartHost()
    {
        ForgetScreenMode();
        host::Config config = vqtest::HeadlessConfig();
        config.store_path = vqtest::MakeTempDir("store") + "/registry.txt";
        ASSERT_TRUE(host::init(config));
        ASSERT_TRUE(vqtest::StoreConfigValue("Fullscreen", 0));
    }
    // The options latch the start's screen mode once per process.
    static void ForgetScreenMode()
    {
        COptions::bFullscreenLatched = 0;
        COptions::bFullscreenAtStart = 0;
    }
    // Runs the stand-in as the entry point does; the program still running
    // after many steps is ended with 99.
    static int Run(Hook script)
    {
        auto* app = new ProbeApp([script](int frame) {
            host::test::advance_clock(62'500'000);
            script(frame);
            if (frame == kLastFrame) {
                ADD_FAILURE() << "still running";
                g_pApplication->Quit(99);
            }
        });
        g_pApplication = app;
        app->hInstance = host::module_instance();
        const int code = app->Init() ? app->Run() : -1;
        delete app;
        g_pApplication = nullptr;
        return code;
    }
    static void PressEscape()
    {
        host::test::inject_key(Window(), host::VK_ESCAPE, true);
        host::test::inject_key(Window(), host::VK_ESCAPE, false);
    }
    fs::path oldCwd;
};

// The background's colour at a client pixel.
uint32_t BackgroundAt(int x, int y)
{
    const host::PixelBuffer& pixels = Scene()->pBackground->pSurface->GetSurface()->pixels();
    return pixels.words[size_t(y + kOriginY) * size_t(pixels.width) + size_t(x + kOriginX)] & 0xFFFFFF;
}

bool Covered(const ActorRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// What the first frame shows: every picture over the background where the
// title has it, the background everywhere else, and the hint centred below.
void CheckTitle()
{
    const host::test::FrameView frame = host::test::back_buffer();
    ASSERT_EQ(kClientWidth, frame.width);
    ASSERT_EQ(kClientHeight, frame.height);
    auto drawn = [&](int x, int y) { return (frame.at(x, y) & 0xFFFFFF) != BackgroundAt(x, y); };
    int pictures = 0;
    for (CActor* actor = Scene()->pFirstActor; actor; actor = actor->pNext) {
        const ActorRect r = actor->rcBounds;
        if (actor->GetSprite() == Scene()->pBackground)
            continue;
        ++pictures;
        EXPECT_LT(r.bottom, kHintTop);
        int changed = 0;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kClientHeight); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kClientWidth); ++x)
                changed += drawn(x, y);
        EXPECT_GT(changed * 4, (r.right - r.left) * (r.bottom - r.top)) << "picture at " << r.left << "," << r.top;
    }
    EXPECT_EQ(CStandInScene::kPictureCount, pictures);
    int hint = 0, hintX = 0, stray = 0;
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x) {
            bool underPicture = false;
            for (CActor* actor = Scene()->pFirstActor; actor; actor = actor->pNext)
                underPicture |= actor->GetSprite() != Scene()->pBackground && Covered(actor->rcBounds, x, y);
            if (underPicture || !drawn(x, y))
                continue;
            if (y >= kHintTop) {
                ++hint;
                hintX += x;
            } else {
                ++stray;
            }
        }
    EXPECT_EQ(0, stray) << "pixels off the background outside the pictures";
    ASSERT_GT(hint, 300) << "the hint line";
    EXPECT_NEAR(kClientWidth / 2, hintX / hint, 12) << "the hint is centred";
}

TEST_F(StandIn, ShowsTheTitleFromTheContainersBesideTheProgram)
{
    const int code = Run([](int frame) {
        if (frame == 2) {
            CheckTitle();
            PressEscape();
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_TRUE(host::test::shown_boxes().empty());
    EXPECT_TRUE(host::test::file_dialogs_shown().empty());
}

TEST_F(StandIn, EscapeOrTheCloseBoxEndsWithZero)
{
    for (bool byClose : {false, true}) {
        SCOPED_TRACE(byClose);
        StartHost();
        int lastFrame = 0;
        const int code = Run([&](int frame) {
            lastFrame = frame;
            if (frame == 1)
                byClose ? host::test::inject_close(Window()) : PressEscape();
        });
        EXPECT_EQ(0, code);
        EXPECT_EQ(2, lastFrame) << "the request is carried out at the next idle step";
    }
}

TEST_F(StandIn, PlaysTheIntroMusicUnlessItIsOff)
{
    for (bool off : {false, true}) {
        SCOPED_TRACE(off);
        StartHost();
        if (off) {
            ASSERT_TRUE(vqtest::StoreConfigValue("Music", uint32_t(-1)));
        }
        bool soundfont = false, loaded = false, playing = false;
        Run([&](int frame) {
            if (frame != 1)
                return;
            soundfont = host::music_is_initialised();
            loaded = Screen()->pMusic != nullptr;
            playing = loaded && Screen()->pMusic->IsPlaying();
            PressEscape();
        });
        if (!soundfont)
            GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont)";
        EXPECT_TRUE(loaded);
        EXPECT_EQ(!off, playing);
    }
}

}  // namespace
