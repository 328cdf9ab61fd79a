// The entry point's exit codes and the report of an engine exception.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "common/CException.h"
#include "common/CShellApp.h"
#include "common/WinMain.h"
#include "host/host.h"
#include "host/host_test.h"
#include "support/TestEnv.h"
#include "win32/BWindow.h"
#include "win32/MApplication.h"

namespace {

// CreateApplication calls this to give WinMain the application for the test at hand. TearDown
// empties it, so a lambda that captured a fixture or a test's locals is not kept past them.
std::function<MApplication*()> g_factory;

class ProbeApp : public MApplication {
public:
    // The flag is reached through a pointer because it has to outlive the probe: tests read it
    // after Run returns, when the application may already be deleted.
    ProbeApp(std::function<int(ProbeApp&)> init, bool* deleted) : init_(std::move(init)), deleted_(deleted) {}
    ~ProbeApp() override { *deleted_ = true; }
    int Init() override { return init_(*this); }
    void Shutdown() override {}
    COptions* GetOptions() override { return nullptr; }

private:
    std::function<int(ProbeApp&)> init_;
    bool* deleted_;
};

class Entry : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host::init(vqtest::HeadlessConfig()));
    }
    void TearDown() override
    {
        g_factory = nullptr;
        host::shutdown();
    }
    int Run() { return WinMain(host::module_instance(), nullptr, nullptr, 1); }
    void UseProbe(std::function<int(ProbeApp&)> init)
    {
        g_factory = [this, init] {
            auto* app = new ProbeApp(init, &deleted);
            // The name is loaded inside the factory, so the probe already carries it when WinMain
            // receives it, before Init runs.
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
    // The test holds the lock itself, which makes the application started by Run the second
    // instance.
    ASSERT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::Acquired);
    bool started = false;
    // The assignment also yields the result, 1, so a wrongly reached Init would count as a
    // successful start and leave its mark in started.
    UseProbe([&](ProbeApp&) { return started = true; });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(started);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(g_pApplication, nullptr);
    EXPECT_TRUE(host::test::shown_boxes().empty());
}

TEST_F(Entry, FailedStartEndsWithZero)
{
    void* instance = nullptr;
    // Init returning 0 means failure. The instance handle is copied out here because the probe is
    // gone once Run returns.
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
    // Quit comes before the loop has begun, and Init still reports success, so the loop must
    // honour a request that was already made and return its 3.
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
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not convert to a function returning int.
    UseProbe([](ProbeApp&) -> int { throw CFileException("Code/common/CSpriteA", 100); });
    EXPECT_EQ(Run(), 1);
    const auto& shown = host::test::shown_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "file: Code/common/CSpriteAline: 100");
    EXPECT_EQ(shown[0].caption, "Message");
    EXPECT_EQ(shown[0].style, host::MB_TASKMODAL | host::MB_ICONSTOP | host::MB_OK);
    EXPECT_EQ(g_pApplication, nullptr);
}

TEST_F(Entry, ShellApplicationOpensItsWindowAndEndsWithZeroWhenClosed)
{
    for (bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal);
        // SetUp has already started the host, so even the first pass shuts it down; each way of
        // closing then begins with a fresh host.
        host::shutdown();
        ASSERT_TRUE(host::init(vqtest::HeadlessConfig()));
        g_factory = [] { return new CShellApp; };
        host::test::WindowInfo info;
        // The hook runs when the loop waits for messages, with the window open. It records the
        // window's details before asking for the close, since they are read after Run has ended.
        host::test::set_wait_hook([&] {
            const host::Hwnd hwnd = g_pApplication->pScreen->hWnd;
            host::test::window_info(hwnd, &info);
            if (bySignal)
                std::raise(SIGTERM);
            else
                host::test::inject_close(hwnd);
        });
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(info.title, "Vellquorrant");
        EXPECT_EQ(info.w, 794);
        EXPECT_EQ(info.h, 575);
        EXPECT_EQ(info.x, 115);
        EXPECT_EQ(info.y, 96);
        EXPECT_TRUE(info.visible);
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
        CException(c.file, c.line).Format();
        EXPECT_STREQ(CException::Text(), c.text);
    }
}

TEST(Report, LongPathIsCutToTheBuffer)
{
    const std::string path(5000, 'p');
    CMemException(path.c_str(), 1).Format();
    const std::string text = CException::Text();
    EXPECT_LT(text.size(), 512u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix:
    // the cut takes the end of the path.
    EXPECT_EQ(text.rfind("file: pppp", 0), 0u);
}

TEST(Report, CaughtAsTheBaseKeepsFileAndLine)
{
    try {
        throw CMemException("Code/common/CSprite", 118);
    } catch (const CException& e) {
        EXPECT_STREQ(e.pszFile, "Code/common/CSprite");
        EXPECT_EQ(e.nLine, 118);
    }
}

}  // namespace

// Defined outside the unnamed namespace so that WinMain can link to it. Calling an empty
// std::function would throw, hence the check.
MApplication* CreateApplication() { return g_factory ? g_factory() : nullptr; }
