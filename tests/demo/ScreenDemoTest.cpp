// The demo program on the real screen, headless: it finds its containers,
// routes injected clicks and keys, freezes while inactive or minimised,
// quits with 0 on close and ends with 1 and a report on a damaged container.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "common/CException.h"
#include "common/WinMain.h"
#include "demo/DemoApp.h"
#include "host/host.h"
#include "host/host_test.h"
#include "support/TestEnv.h"
#include "win32/MRegistry.h"

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

void Put(const std::string& dir, const char* name, const std::string& bytes)
{
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

demo::DemoScreen* Screen() { return static_cast<demo::DemoScreen*>(g_pApplication->pScreen); }
demo::DemoScene* Scene() { return static_cast<demo::DemoScene*>(Screen()->pScene); }
host::Hwnd Window() { return Screen()->hWnd; }
constexpr int kLastFrame = 200;
// The picture's top-left corner in client pixels: (100, 100) in the layout,
// shifted by the windowed origin (3, 13).
constexpr int kPictureX = 97, kPictureY = 87;
// 1/16 s on the manual clock.
void Tick16() { host::test::advance_clock(62'500'000); }

class ScreenDemo : public testing::Test {
protected:
    void SetUp() override
    {
        work = vqtest::MakeTempDir("demo");
        oldCwd = fs::current_path();
        fs::current_path(work);
        host::Config config = host::default_config();
        config.headless = true;
        config.store_path = vqtest::MakeTempDir("store") + "/registry.txt";
        config.lock_dir = vqtest::MakeTempDir("lock");
        ASSERT_TRUE(host::init(config));
        // The demo's positions are those of a window.
        ASSERT_TRUE(vqtest::StoreConfigValue("Fullscreen", 0));
        demo::Log().clear();
    }
    void TearDown() override
    {
        demo::g_onFrame = nullptr;
        host::test::set_wait_hook(nullptr);
        host::shutdown();
        fs::current_path(oldCwd);
    }
    // Both containers in dir.
    static void Install(const std::string& dir, bool damaged = false)
    {
        Put(dir, "vellquorrassets.mm", demo::AssetContainer(damaged));
        Put(dir, "vellquorrdata00.mm", demo::DataContainer());
    }
    // Runs the program; each idle step first runs the script with its number.
    // A program still running after many steps is ended with 99.
    int Run(std::function<void(int)> script)
    {
        demo::g_onFrame = [script](int frame) {
            Tick16();
            script(frame);
            if (frame == kLastFrame) {
                ADD_FAILURE() << "still running";
                g_pApplication->Quit(99);
            }
        };
        return WinMain(host::module_instance(), nullptr, nullptr, 1);
    }
    std::string work;
    fs::path oldCwd;
};

TEST_F(ScreenDemo, RoutesClicksAndKeysThenQuitsOnClose)
{
    Install(work);
    const int code = Run([](int frame) {
        switch (frame) {
        case 1:  // the picture's opaque part, then its clear corner, which falls through
            host::test::inject_mouse_button(Window(), 1, true, kPictureX + 20, kPictureY + 20);
            host::test::inject_mouse_button(Window(), 1, false, kPictureX + 20, kPictureY + 20);
            host::test::inject_mouse_button(Window(), 1, true, kPictureX + 2, kPictureY + 2);
            host::test::inject_mouse_button(Window(), 1, false, kPictureX + 2, kPictureY + 2);
            host::test::inject_key(Window(), 'A', true);
            host::test::inject_key(Window(), 'A', false);
            break;
        case 3: host::test::inject_close(Window()); break;
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ((Log{"button:3", "button:4", "scene:ldown", "scene:lup", "key:65"}), demo::Log());
    EXPECT_TRUE(host::test::shown_boxes().empty());
}

TEST_F(ScreenDemo, FreezesWhileInactiveOrMinimised)
{
    Install(work);
    CFixed frozenAt = CFixed(-1);
    int inactiveWaits = 0, minimisedWaits = 0;
    // The loop waits for messages only while the window is inactive; each
    // failed wait still runs an idle step on the advancing clock.
    host::test::set_wait_hook([&] {
        if (Screen()->bMinimised) {
            EXPECT_EQ(1, Scene()->bPaused);
            if (++minimisedWaits == 3)
                host::test::inject_restore(Window());
            return;
        }
        if (inactiveWaits++ == 0) {
            frozenAt = Scene()->nTimeSeen;
            return;
        }
        EXPECT_EQ(frozenAt, Scene()->nTimeSeen) << "no time passes while inactive";
        if (inactiveWaits == 3)
            host::test::inject_activate(Window(), true);
    });
    CFixed resumedAt;
    const int code = Run([&](int frame) {
        if (frame == 2)
            host::test::inject_activate(Window(), false);
        if (frame == 10) {
            EXPECT_GT(Scene()->nTimeSeen, frozenAt) << "time runs again";
            host::test::inject_minimise(Window());
        }
        if (frame == 20) {
            EXPECT_EQ(0, Screen()->bMinimised);
            EXPECT_EQ(0, Scene()->bPaused);
            resumedAt = Scene()->nTimeSeen;
        }
        if (frame == 22) {
            EXPECT_GT(Scene()->nTimeSeen, resumedAt);
            host::test::inject_close(Window());
        }
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ(3, inactiveWaits);
    EXPECT_EQ(3, minimisedWaits);
}

TEST_F(ScreenDemo, FindsTheContainersWhereTheUserPoints)
{
    const std::string elsewhere = vqtest::MakeTempDir("elsewhere");
    Install(elsewhere);
    host::test::push_file_dialog_answer(elsewhere + "/vellquorrassets.mm");
    const int code = Run([](int frame) {
        if (frame == 1)
            host::test::inject_close(Window());
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ(1u, host::test::file_dialogs_shown().size()) << "the data container is found via mmpath";
}

TEST_F(ScreenDemo, GivingUpShowsTheMessageAndEnds)
{
    host::test::push_file_dialog_answer(std::nullopt);
    EXPECT_EQ(0, Run([](int) { ADD_FAILURE() << "no frame runs"; }));
    const auto& boxes = host::test::shown_boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Game cannot be loaded.  An asset file is missing.", boxes[1].text);
}

TEST_F(ScreenDemo, DamagedContainerIsReportedWithExitCodeOne)
{
    Install(work, /*damaged=*/true);
    EXPECT_EQ(1, Run([](int) { ADD_FAILURE() << "no frame runs"; }));
    const auto& boxes = host::test::shown_boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("file: Code/common/CSpriteline: 72", boxes[0].text);
    // The application is left as it was after the report; the test frees it.
    delete g_pApplication;
    g_pApplication = nullptr;
}

}  // namespace

MApplication* CreateApplication() { return new demo::DemoApp; }
