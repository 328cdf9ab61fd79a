// The message loop: frames only while active, quit codes, accelerators.
#include <algorithm>

#include "Win32Fixture.h"
#include "host/host_test.h"

namespace {

using Loop = Win32Host;

// The quit is asked for before Run starts, so the loop has to act on it before it runs a frame; a
// count of 1 would mean the frame came first.
TEST_F(Loop, QuitAlreadyWaitingReturnsItsCodeWithoutAFrame)
{
    RecordingWindow& window = MakeWindow();
    app->Quit(7);
    EXPECT_EQ(app->Run(), 7);
    EXPECT_EQ(window.frames, 0);
}

TEST_F(Loop, FramesRunOnEmptyQueuesAndStopAtTheQuit)
{
    RecordingWindow& window = MakeWindow();
    // The window counts a frame before this hook runs: quitting at a count of 3 ends with exactly
    // three frames.
    window.onFrame = [this](RecordingWindow& w) {
        if (w.frames == 3)
            app->Quit(-2);
    };
    EXPECT_EQ(app->Run(), -2);
    EXPECT_EQ(window.frames, 3);
}

TEST_F(Loop, NoFrameRunsWhileInactiveAndFramesResumeWhenActive)
{
    RecordingWindow& window = MakeWindow();
    // Both inputs wait in the queue before Run, so the key arrives while the window is inactive
    // and must still be delivered.
    host::test::inject_activate(window.hWnd, false);
    host::test::inject_key(window.hWnd, 'A', true);
    int waits = 0;
    host::test::set_wait_hook([&] {
        // Only the first wait brings the window back. A further wait would change nothing but the
        // count, which the last check would catch.
        if (++waits == 1)
            host::test::inject_activate(window.hWnd, true);
    });
    // A copy taken in the first frame shows what had been handled by then; calls recorded later
    // cannot blur the order.
    std::vector<std::string> callsAtFirstFrame;
    window.onFrame = [&](RecordingWindow& w) {
        if (w.frames == 1)
            callsAtFirstFrame = w.calls;
        if (w.frames == 2)
            app->Quit(0);
    };
    EXPECT_EQ(app->Run(), 0);
    const std::vector<std::string> expected = {"OnActivate(0)", "OnKeyDown(65)", "OnActivate(1)"};
    EXPECT_EQ(callsAtFirstFrame, expected);
    EXPECT_EQ(waits, 1) << "the loop waited once while inactive";
}

TEST_F(Loop, AcceleratorCommandReachesTheDefaultProcedure)
{
    RecordingWindow& window = MakeWindow();
    app->LoadAccelerators(108);
    // The modifiers go down before F8, since the accelerator depends on the keys held when its own
    // key arrives.
    for (int vk : {host::VK_CONTROL, host::VK_SHIFT, host::VK_F8})
        host::test::inject_key(window.hWnd, vk, true);
    window.onFrame = [this](RecordingWindow&) { app->Quit(0); };
    EXPECT_EQ(app->Run(), 0);
    const auto& log = host::test::default_proc_log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const host::Msg& m) {
        // The low word is the command id and the high word 1 marks an accelerator: 40001 + 65536 =
        // 105537.
        return m.message == host::WM_COMMAND && m.wparam == (40001u | 1u << 16);
    }));
    const std::vector<std::string> expected = {"OnKeyDown(17)", "OnKeyDown(16)"};
    EXPECT_EQ(window.calls, expected) << "the accelerator key itself is consumed";
}

TEST_F(Loop, AcceleratorTableIsLoadedOnce)
{
    EXPECT_EQ(app->LoadAccelerators(108), 108u);
    // The second id is ignored and the handle of the first table comes back.
    EXPECT_EQ(app->LoadAccelerators(5), 108u);
}

TEST_F(Loop, CloseRequestWhileInactiveIsActedOn)
{
    RecordingWindow& window = MakeWindow();
    // The flag is cleared by hand as well, so the loop starts out inactive even before it handles
    // the queued message.
    window.bActive = 0;
    host::test::inject_activate(window.hWnd, false);
    host::test::set_wait_hook([&] { host::test::inject_close(window.hWnd); });
    window.onFrame = [this](RecordingWindow& w) {
        // Frames run only while active, so reaching this hook already shows that the close request
        // woke the window.
        if (std::find(w.calls.begin(), w.calls.end(), "OnClose()") != w.calls.end())
            app->Quit(0);
    };
    EXPECT_EQ(app->Run(), 0);
    ASSERT_GE(window.calls.size(), 2u);
    EXPECT_EQ(window.calls[window.calls.size() - 2], "OnActivate(1)");
    EXPECT_EQ(window.calls.back(), "OnClose()");
}

TEST_F(Loop, InitStoresTheButtonSwapAndSucceeds)
{
    // 5 is neither of the flag's usual values, so the 0 below can only have been written by Init.
    app->bMouseButtonsSwapped = 5;
    EXPECT_EQ(app->Init(), 1);
    EXPECT_EQ(app->bMouseButtonsSwapped, 0);
}

TEST_F(Loop, SecondInstanceOfTheProductIsAlreadyRunning)
{
    // The order matters: the first object to ask gets 0, and a second one gets 1 even within the
    // same process.
    EXPECT_EQ(app->IsAlreadyRunning(), 0);
    TestApp second;
    EXPECT_EQ(second.IsAlreadyRunning(), 1);
}

}  // namespace
