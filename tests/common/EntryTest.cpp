// The entry point's exit codes and the report of an engine exception.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include "common/CException.h"
#include "common/CEngineApp.h"
#include "common/CEngineScreen.h"
#include "common/COptions.h"
#include "common/WinMain.h"
#include "host/host.h"
#include "host/host_test.h"
#include "host/render.h"
#include "support/TestEnv.h"
#include "win32/BWindow.h"
#include "win32/MApplication.h"

namespace {

// The application that the next Run gets, through CreateApplication at the end of the file. Empty
// means no application.
std::function<MApplication*()> g_factory;

// The engine's application on a screen without containers or scenes; each
// idle step first runs the hook.
class BareScreen : public CEngineScreen {
public:
    BareScreen() : CEngineScreen(".") {}
    int Open() override { return 0; }
    int Start() override { return 0; }
    void Tick() override
    {
        // The hook runs before the base tick, so it sees the window while it is still open, and a
        // close it asks for is handled by the normal loop.
        if (onTick)
            onTick();
        CEngineScreen::Tick();
    }
    // Static because the application makes the screen itself, out of a test's reach. Tests store
    // lambdas that refer to their locals, so they must reset it before those go out of scope.
    static std::function<void()> onTick;

protected:
    CScene* MakeFirstScene() override { return nullptr; }
};
std::function<void()> BareScreen::onTick;

class BareApp : public CEngineApp {
protected:
    CScreen* MakeScreen() override { return new BareScreen; }
};

// An application without screen or options whose Init is supplied by the test: 0 reports a failed
// start, anything else lets the message loop run. The destructor raises the caller's flag, which
// must therefore outlive the application.
class ProbeApp : public MApplication {
public:
    ProbeApp(std::function<int(ProbeApp&)> init, bool* deleted) : init_(std::move(init)), deleted_(deleted) {}
    ~ProbeApp() override { *deleted_ = true; }
    int Init() override { return init_(*this); }
    void Shutdown() override {}
    COptions* GetOptions() override { return nullptr; }

private:
    std::function<int(ProbeApp&)> init_;
    bool* deleted_;
};

// Runs the real WinMain against a headless host that is started and stopped around each test.
class Entry : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host::init(vqtest::HeadlessConfig()));
    }
    void TearDown() override
    {
        // A factory from UseProbe holds a pointer to this fixture, so it must not survive the
        // test.
        g_factory = nullptr;
        // The options latch the start's screen mode once per process.
        COptions::bFullscreenLatched = 0;
        COptions::bFullscreenAtStart = 0;
        host::shutdown();
    }
    int Run() { return WinMain(host::module_instance(), nullptr, nullptr, 1); }
    // The factory keeps its own copy of init, but what init captures by reference must live until
    // Run returns.
    void UseProbe(std::function<int(ProbeApp&)> init)
    {
        g_factory = [this, init] {
            auto* app = new ProbeApp(init, &deleted);
            // The name is loaded before WinMain receives the application; the second-instance test
            // relies on it being the name under which the lock is taken.
            app->LoadString(1, app->szProductName, sizeof app->szProductName);
            return app;
        };
    }
    bool deleted = false;
};

TEST_F(Entry, NoApplicationEndsWithZero)
{
    g_factory = [] { return nullptr; };
    EXPECT_EQ(Run(), 0);
}

TEST_F(Entry, SecondInstanceEndsWithZeroWithoutStartingOrShowingAnything)
{
    // The test takes the lock itself and so plays the instance that is already running.
    ASSERT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::Acquired);
    bool started = false;
    // The assignment yields 1, so if Init were called by mistake it would also count as a
    // successful start.
    UseProbe([&](ProbeApp&) { return started = true; });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(started);
    // The application is made before the lock is checked, so it has to be deleted on this early
    // way out as well.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(g_pApplication, nullptr);
    EXPECT_TRUE(host::test::shown_boxes().empty());
}

TEST_F(Entry, FailedStartEndsWithZero)
{
    void* instance = nullptr;
    // hInstance is copied inside Init because the application no longer exists when Run returns.
    UseProbe([&](ProbeApp& app) {
        instance = app.hInstance;
        return 0;
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(instance, host::module_instance()) << "stored before Init";
    EXPECT_TRUE(deleted);
}

TEST_F(Entry, LoopEndsWithTheQuitCode)
{
    // The quit is requested before the loop has begun; the loop must still find it and hand its
    // code back as the exit code.
    UseProbe([](ProbeApp& app) {
        app.Quit(3);
        return 1;
    });
    EXPECT_EQ(Run(), 3);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(g_pApplication, nullptr);
}

TEST_F(Entry, EngineExceptionIsReportedAndEndsWithOne)
{
    // The exception leaves Init and has to be caught within WinMain, otherwise it would escape
    // from Run and fail the test.
    UseProbe([](ProbeApp&) -> int { throw CFileException("Code/common/CSpriteA", 100); });
    EXPECT_EQ(Run(), 1);
    const auto& shown = host::test::shown_boxes();
    ASSERT_EQ(shown.size(), 1u);
    // The final A belongs to the file name; "line: " follows it directly.
    EXPECT_EQ(shown[0].text, "file: Code/common/CSpriteAline: 100");
    EXPECT_EQ(shown[0].caption, "Message");
    EXPECT_EQ(shown[0].style, host::MB_TASKMODAL | host::MB_ICONSTOP | host::MB_OK);
    EXPECT_EQ(g_pApplication, nullptr);
}

TEST_F(Entry, EngineApplicationOpensItsWindowAndEndsWithZeroWhenClosed)
{
    // The same orderly end is expected from closing the window and from a SIGTERM. The signal is
    // raised in the test process itself, whose default reaction would be to terminate.
    for (bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal);
        // SetUp has already started a host. It is restarted so that each pass gets a store file of
        // its own.
        host::shutdown();
        host::Config config = vqtest::HeadlessConfig();
        config.store_path = vqtest::MakeTempDir("store") + "/registry.txt";
        ASSERT_TRUE(host::init(config));
        // Written after init, which is given the store path, and before Run, which reads the mode.
        ASSERT_TRUE(vqtest::StoreConfigValue("Fullscreen", 0));
        g_factory = [] { return new BareApp; };
        host::test::WindowInfo info;
        int ticks = 0;
        BareScreen::onTick = [&] {
            // Further ticks may come before the loop ends; only the first may record the window
            // and ask for the end.
            if (++ticks > 1)
                return;
            const host::Hwnd hwnd = g_pApplication->pScreen->hWnd;
            host::test::window_info(hwnd, &info);
            if (bySignal)
                std::raise(SIGTERM);
            else
                host::test::inject_close(hwnd);
        };
        EXPECT_EQ(Run(), 0);
        // The hook refers to info and ticks, which die with this pass.
        BareScreen::onTick = nullptr;
        EXPECT_EQ(info.title, "Vellquorrant");
        EXPECT_EQ(info.w, 794);
        EXPECT_EQ(info.h, 575);
        // The position is that of a window centred on a 1024 by 768 desktop: (1024 - 794) / 2 =
        // 115 and (768 - 575) / 2 = 96, rounded down.
        EXPECT_EQ(info.x, 115);
        EXPECT_EQ(info.y, 96);
        EXPECT_TRUE(info.visible);
        EXPECT_TRUE(host::test::shown_boxes().empty());
    }
}

// The start-up's checks and failures: each ends with 0 after its message
// (or runs on) and leaves the stored screen mode for the next start.
TEST_F(Entry, EngineApplicationStartUpChecks)
{
    using host::Format;
    // Refusing the whole list leaves full screen no format to fall back on. Refusing X8R8G8B8
    // alone only rules out windowed mode, and the start goes on in full screen.
    const std::vector<Format> allFullScreenFormats = {host::A8R8G8B8, host::X8R8G8B8, host::A4R4G4B4, host::A1R5G5B5,
                                                     host::R5G6B5,   host::X1R5G5B5, host::X4R4G4B4};
    // Any value other than 0 and 1 would do, as it must not be mistaken for a stored mode.
    constexpr uint32_t kMissing = 99;
    struct Case {
        const char* name;
        uint32_t storedFullscreen;  // kMissing: a first start
        int desktopWidth, desktopHeight;
        std::vector<Format> refused;
        bool runs, fullScreen;
        const char* caption;  // nullptr: no box
        const char* text;
        uint32_t fullscreenAfter;
        bool noWindow = false;  // the window system refuses the window
    } cases[] = {
        {"first start", kMissing, 1024, 768, {}, true, true, nullptr, nullptr, kMissing},
        {"full screen skips the desktop check", 1, 640, 480, {}, true, true, nullptr, nullptr, 1},
        {"desktop too small", 0, 640, 480, {}, false, false, "Error",
         "Your screen resolution must be set to 800 x 600 or higher.  Please adjust your settings.  Vellquorrant will "
         "exit.",
         0},
        {"desktop cannot run windowed", 0, 1024, 768, {host::X8R8G8B8}, true, true, "Warning",
         "Vellquorrant has a problem running Direct3D in windowed mode with your current video settings.  To run "
         "windowed, the bitdepth must be set to 16 or 32 bits.  Vellquorrant will try to run full screen.",
         1},
        {"full-screen device fails", 1, 1024, 768, allFullScreenFormats, false, false, "Error",
         "Vellquorrant has a problem running in full screen mode.  Next time it will start in windowed mode.  Please "
         "check your video drivers.  Vellquorrant will exit.",
         0},
        {"no window", 1, 1024, 768, {}, false, false, "Error", "Vellquorrant encountered a fatal error and will exit.",
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::shutdown();
        // Without this, each case after the first would start in the mode latched by the one
        // before.
        COptions::bFullscreenLatched = 0;
        host::Config config = vqtest::HeadlessConfig();
        config.store_path = vqtest::MakeTempDir("store") + "/registry.txt";
        config.desktop_w = c.desktopWidth;
        config.desktop_h = c.desktopHeight;
        ASSERT_TRUE(host::init(config));
        host::test::device_profile().refused_back_buffers = c.refused;
        // Called for each case, so the refusal is also set back to false where a window is wanted.
        host::test::refuse_windows(c.noWindow);
        if (c.storedFullscreen != kMissing) {
            ASSERT_TRUE(vqtest::StoreConfigValue("Fullscreen", c.storedFullscreen));
        }
        g_factory = [] { return new BareApp; };
        bool ran = false;
        host::test::WindowInfo info;
        BareScreen::onTick = [&] {
            // Reached only if start-up succeeded. When it fails, info keeps its default values,
            // which is why those cases expect fullScreen to be false.
            ran = true;
            host::test::window_info(g_pApplication->pScreen->hWnd, &info);
            // Ends the loop at the first tick; a successful start would otherwise run on.
            g_pApplication->RequestQuit();
        };
        EXPECT_EQ(Run(), 0);
        BareScreen::onTick = nullptr;
        EXPECT_EQ(c.runs, ran);
        EXPECT_EQ(c.fullScreen, info.fullscreen);
        const auto& boxes = host::test::shown_boxes();
        if (c.caption) {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(c.caption, boxes[0].caption);
            EXPECT_EQ(c.text, boxes[0].text);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // A read that finds no value leaves kMissing in place, which is how the first start shows
        // that nothing was written.
        uint32_t stored = kMissing;
        vqtest::ReadConfigValue("Fullscreen", &stored);
        // The stored mode may differ from the one set above: a desktop unfit for windowed mode
        // turns 0 into 1, and a failed full-screen device turns 1 into 0.
        EXPECT_EQ(c.fullscreenAfter, stored);
    }
}

TEST(Report, TextIsFileThenLineWithoutSeparators)
{
    struct Case {
        const char* file;
        int line;
        const char* text;
    } cases[] = {
        {"Code/common/CSpriteA", 100, "file: Code/common/CSpriteAline: 100"},
        {"Code/win32/MFileMMIO", 0, "file: Code/win32/MFileMMIOline: 0"},
        {"Code/common/CFileIFF", -7, "file: Code/common/CFileIFFline: -7"},
        {nullptr, 5, "file: line: 5"},
    };
    for (const Case& c : cases) {
        // Format writes into a buffer shared by all exceptions and Text reads it, so the text
        // outlives this temporary object. A null file counts as an empty name.
        CException(c.file, c.line).Format();
        EXPECT_STREQ(CException::Text(), c.text);
    }
}

TEST(Report, LongPathIsCutToTheBuffer)
{
    const std::string path(5000, 'p');
    CMemException(path.c_str(), 1).Format();
    const std::string text = CException::Text();
    // Less than 512 leaves room for the terminating zero. The rfind from position 0 then tests
    // that the start of the text survived the cut.
    EXPECT_LT(text.size(), 512u);
    EXPECT_EQ(text.rfind("file: pppp", 0), 0u);
}

TEST(Report, CaughtAsTheBaseKeepsFileAndLine)
{
    try {
        // Thrown as the derived type and caught by reference to the base, as a handler for engine
        // exceptions in general would do.
        throw CMemException("Code/common/CSprite", 118);
    } catch (const CException& e) {
        EXPECT_STREQ(e.pszFile, "Code/common/CSprite");
        EXPECT_EQ(e.nLine, 118);
    }
}

}  // namespace

// Stands outside the unnamed namespace because the entry point links against it.
MApplication* CreateApplication() { return g_factory ? g_factory() : nullptr; }
