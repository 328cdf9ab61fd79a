// The message queue: what window-system events become, in which order,
// and how quit, signals and accelerators behave.
#include <csignal>
#include <cstring>
#include <functional>

#include "HostFixture.h"
#include "host/host_test.h"
#include "host/shell_internal.h"

namespace {

using host::Msg;
namespace t = host::test;

// Each case injects window-system events into a headless host and compares the messages that come
// out, in order and field by field, with a fixed table. An EventCase holds the events as a
// function of the window and the Expected list, which is empty where the events must give no
// message. The tests after the table use the same fixture for behaviour that needs more than one
// list: messages sent straight to the window procedure, quit, waiting, signals, accelerators and
// cursor coordinates. The last three tests check strings, icons and text conversion and create no
// window.
struct Expected {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

struct EventCase {
    const char* name;
    std::function<void(host::Hwnd)> events;
    std::vector<Expected> messages;
};

// The first window of a freshly started headless host.
constexpr uintptr_t kThisWindow = 1;

// Called between two steps of a case, so that only the messages of the later step are compared. A
// WM_QUIT ends the loop but has been taken off the queue as well.
void DropWaiting()
{
    host::Msg m;
    while (host::peek_message(m, true) && m.message != host::WM_QUIT) {
    }
}

// The first argument goes into the low word and the second into the high word: Packed(3, 4) is
// 0x00040003. Negative coordinates are given as their 16-bit pattern, so -5 is written 0xFFFB. The
// shift is done unsigned, so a high word from 0x8000 up is not sign-extended where intptr_t is 64
// bits wide.
constexpr intptr_t Packed(uint32_t lo, uint32_t hi) { return static_cast<intptr_t>((lo & 0xFFFF) | (hi & 0xFFFF) << 16); }
// The low word says where the cursor is, the high word which mouse message is about to follow.
constexpr intptr_t kSetCursorMove = host::HTCLIENT | (host::WM_MOUSEMOVE << 16);
constexpr intptr_t kKeyDown = 1;
// Repeat count 1, key was down before (bit 30), key is going up (bit 31): 0xC0000001. An
// auto-repeated press has bit 30 without bit 31.
constexpr intptr_t kKeyUp = static_cast<intptr_t>(1u | 1u << 30 | 1u << 31);

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventCase; otherwise a failure prints the raw bytes of the case.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class EventConversion : public HeadlessHost, public testing::WithParamInterface<EventCase> {};

TEST_P(EventConversion, QueuesTheWindowsMessages)
{
    const host::Hwnd hwnd = MakeWindow();
    // The table is built before any window exists, so its WM_SETCURSOR entries name the handle in
    // advance. Another handle here would make them fail for the wrong reason.
    ASSERT_EQ(hwnd, kThisWindow);
    GetParam().events(hwnd);
    const std::vector<Msg> got = Drain();
    // Has to stop the test on a mismatch, because the loop indexes the expected list by the length
    // of the received one.
    ASSERT_EQ(got.size(), GetParam().messages.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].hwnd, hwnd);
        EXPECT_EQ(got[i].message, GetParam().messages[i].message);
        EXPECT_EQ(got[i].wparam, GetParam().messages[i].wparam);
        EXPECT_EQ(got[i].lparam, GetParam().messages[i].lparam);
    }
}

// The numbers follow from a window that starts active at (10, 20) with a 794 x 575 client area.
// Leaving after a move to (4, 5) therefore reports (14, 25) in screen coordinates, a move to (10,
// 20) changes nothing, and a first activation gives no message. A 1 in the high word of a
// WM_ACTIVATE wparam means the window is minimised.
const EventCase kEventCases[] = {
    {"KeyPressAndRelease", [](host::Hwnd h) { t::inject_key(h, host::VK_LEFT, true); t::inject_key(h, host::VK_LEFT, false); },
     {{host::WM_KEYDOWN, host::VK_LEFT, kKeyDown}, {host::WM_KEYUP, host::VK_LEFT, kKeyUp}}},
    {"RepeatSetsThePreviousStateBit", [](host::Hwnd h) { t::inject_key(h, 'A', true, false, true); },
     {{host::WM_KEYDOWN, 'A', static_cast<intptr_t>(1u | 1u << 30)}}},
    {"AltHeldGivesSystemKeys", [](host::Hwnd h) { t::inject_key(h, host::VK_F1 + 3, true, true); },
     {{host::WM_SYSKEYDOWN, host::VK_F1 + 3, kKeyDown}}},
    {"F10IsASystemKey", [](host::Hwnd h) { t::inject_key(h, host::VK_F10, true); },
     {{host::WM_SYSKEYDOWN, host::VK_F10, kKeyDown}}},
    {"AltReleaseIsASystemKey", [](host::Hwnd h) { t::inject_key(h, host::VK_MENU, false); },
     {{host::WM_SYSKEYUP, host::VK_MENU, kKeyUp}}},
    {"MoveGivesSetCursorThenSignedPackedMove", [](host::Hwnd h) { t::inject_mouse_move(h, -5, 600); },
     {{host::WM_SETCURSOR, kThisWindow, kSetCursorMove}, {host::WM_MOUSEMOVE, 0, Packed(0xFFFB, 600)}}},
    {"WaitingMovesCoalesce", [](host::Hwnd h) { t::inject_mouse_move(h, 1, 2); t::inject_mouse_move(h, 3, 4); },
     {{host::WM_SETCURSOR, kThisWindow, kSetCursorMove}, {host::WM_MOUSEMOVE, 0, Packed(3, 4)}}},
    {"ButtonsGiveSetCursorThenTheButton",
     [](host::Hwnd h) { t::inject_mouse_button(h, 1, true, 7, 8); t::inject_mouse_button(h, 3, false, 9, 10); },
     {{host::WM_SETCURSOR, kThisWindow, host::HTCLIENT | (host::WM_LBUTTONDOWN << 16)},
      {host::WM_LBUTTONDOWN, 0, Packed(7, 8)},
      {host::WM_SETCURSOR, kThisWindow, host::HTCLIENT | (host::WM_RBUTTONUP << 16)},
      {host::WM_RBUTTONUP, 0, Packed(9, 10)}}},
    {"MiddleButtonIsIgnored", [](host::Hwnd h) { t::inject_mouse_button(h, 2, true, 1, 1); }, {}},
    {"LeavingGivesOneNonClientMove", [](host::Hwnd h) { t::inject_mouse_move(h, 4, 5); DropWaiting(); t::inject_mouse_leave(h); },
     {{host::WM_NCMOUSEMOVE, 0, Packed(14, 25)}}},
    {"MovesOfTheWindowCoalesce", [](host::Hwnd h) { t::inject_window_moved(h, 30, 40); t::inject_window_moved(h, -3, 50); },
     {{host::WM_MOVE, 0, Packed(0xFFFD, 50)}}},
    {"MoveToTheSamePlaceIsNoMessage", [](host::Hwnd h) { t::inject_window_moved(h, 10, 20); }, {}},
    {"MinimiseSizesThenDeactivates", [](host::Hwnd h) { t::inject_minimise(h); },
     {{host::WM_SIZE, host::SIZE_MINIMIZED, 0}, {host::WM_ACTIVATE, host::WA_INACTIVE | 1u << 16, 0}}},
    {"RestoreSizesBeforeActivating", [](host::Hwnd h) { t::inject_minimise(h); DropWaiting(); t::inject_restore(h); },
     {{host::WM_SIZE, host::SIZE_RESTORED, Packed(794, 575)}, {host::WM_ACTIVATE, host::WA_ACTIVE, 0}}},
    {"FocusWhileMinimisedWaitsForTheRestore",
     [](host::Hwnd h) { t::inject_minimise(h); DropWaiting(); t::inject_activate(h, true); t::inject_restore(h); },
     {{host::WM_SIZE, host::SIZE_RESTORED, Packed(794, 575)}, {host::WM_ACTIVATE, host::WA_ACTIVE, 0}}},
    {"RestoreOfAWindowNotMinimisedIsNoMessage", [](host::Hwnd h) { t::inject_restore(h); }, {}},
    {"FocusChangesActivate", [](host::Hwnd h) { t::inject_activate(h, true); t::inject_activate(h, false); t::inject_activate(h, true); },
     {{host::WM_ACTIVATE, host::WA_INACTIVE, 0}, {host::WM_ACTIVATE, host::WA_ACTIVE, 0}}},
    {"CloseWhileActive", [](host::Hwnd h) { t::inject_close(h); }, {{host::WM_CLOSE, 0, 0}}},
    {"CloseWhileInactiveActivatesFirst", [](host::Hwnd h) { t::inject_activate(h, false); DropWaiting(); t::inject_close(h); },
     {{host::WM_ACTIVATE, host::WA_ACTIVE, 0}, {host::WM_CLOSE, 0, 0}}},
    {"CloseWhileMinimisedActivatesFirst", [](host::Hwnd h) { t::inject_minimise(h); DropWaiting(); t::inject_close(h); },
     {{host::WM_ACTIVATE, host::WA_ACTIVE | 1u << 16, 0}, {host::WM_CLOSE, 0, 0}}},
};

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Events, EventConversion, testing::ValuesIn(kEventCases),
                         [](const testing::TestParamInfo<EventCase>& info) { return info.param.name; });

using Queue = HeadlessHost;

// received() holds what reached the window procedure directly, Drain() what waited in the queue.
// Creation must leave the queue empty, or each list in the event table would start with extra
// messages.
TEST_F(Queue, CreatingAWindowSendsOnlyTheCreationMessage)
{
    const host::Hwnd hwnd = MakeWindow();
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].message, host::WM_NCCREATE);
    EXPECT_EQ(received()[0].lparam, reinterpret_cast<intptr_t>(this));
    EXPECT_TRUE(Drain().empty());
    host::test::WindowInfo info;
    ASSERT_TRUE(host::test::window_info(hwnd, &info));
    EXPECT_EQ(info.x, 10);
    EXPECT_EQ(info.y, 20);
    EXPECT_EQ(info.w, 794);
    EXPECT_EQ(info.h, 575);
    EXPECT_TRUE(info.visible);
    EXPECT_FALSE(info.fullscreen);
}

TEST_F(Queue, AStyleWithoutCaptionIsADesktopFullScreenWindow)
{
    host::test::WindowInfo info;
    ASSERT_TRUE(host::test::window_info(MakeWindow(host::WS_POPUP | host::WS_VISIBLE), &info));
    EXPECT_TRUE(info.fullscreen);
    EXPECT_EQ(info.w, 1024);
    EXPECT_EQ(info.h, 768);
}

// The quit is posted first and still comes out last: it is held back until no other message waits.
TEST_F(Queue, QuitComesAfterTheWaitingMessagesAndOnlyOnce)
{
    const host::Hwnd hwnd = MakeWindow();
    host::post_quit_message(5);
    host::post_message(hwnd, host::WM_CLOSE, 0, 0);
    Msg m;
    ASSERT_TRUE(host::peek_message(m, true));
    EXPECT_EQ(m.message, host::WM_CLOSE);
    // Peeking without removal leaves the quit in place for get_message, which takes it and returns
    // 0.
    ASSERT_TRUE(host::peek_message(m, false));
    EXPECT_EQ(m.message, host::WM_QUIT);
    EXPECT_EQ(host::get_message(m), 0);
    EXPECT_EQ(m.wparam, 5u);
    EXPECT_FALSE(host::peek_message(m, true));
    EXPECT_EQ(host::get_message(m), -1) << "headless, nothing can arrive";
}

// The queue is empty when get_message is called, so it has to run the hook and then look again for
// the close that the hook injected.
TEST_F(Queue, WaitingRunsTheHookThatDeliversEvents)
{
    const host::Hwnd hwnd = MakeWindow();
    host::test::set_wait_hook([hwnd] { host::test::inject_close(hwnd); });
    Msg m;
    EXPECT_EQ(host::get_message(m), 1);
    EXPECT_EQ(m.message, host::WM_CLOSE);
}

TEST_F(Queue, SignalsBecomeTheWindowsCloseRequest)
{
    const host::Hwnd hwnd = MakeWindow();
    // An inactive window can get an activation ahead of the close, so only the last message is
    // checked below.
    host::test::inject_activate(hwnd, false);
    DropWaiting();
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        // raise returns after the handler has run. Without a handler installed by the host, the
        // default action would end the whole test program.
        std::raise(sig);
        const std::vector<Msg> got = Drain();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().message, host::WM_CLOSE);
    }
}

// The first Drain finds no window to address and must not use up the request. The new window is
// already active, so the close arrives alone.
TEST_F(Queue, SignalBeforeAnyWindowWaitsForTheWindow)
{
    std::raise(SIGTERM);
    EXPECT_TRUE(Drain().empty());
    MakeWindow();
    const std::vector<Msg> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, host::WM_CLOSE);
}

TEST_F(Queue, AcceleratorNeedsCtrlShiftF8AndSendsItsCommand)
{
    const host::Hwnd hwnd = MakeWindow();
    const host::AccelTable table = host::load_accelerators(108);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(host::load_accelerators(109), 0u);
    struct Case {
        bool ctrl, shift, alt;
        bool fires;
    } cases[] = {{true, true, false, true}, {true, false, false, false}, {false, true, false, false}, {true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ctrl << c.shift << c.alt);
        received().clear();
        // 0 stands for a modifier that this case leaves up; both loops skip it.
        const int modifiers[] = {c.ctrl ? host::VK_CONTROL : 0, c.shift ? host::VK_SHIFT : 0, c.alt ? host::VK_MENU : 0};
        for (int vk : modifiers)
            if (vk)
                host::test::inject_key(hwnd, vk, true);
        // With Alt held the press arrives as WM_SYSKEYDOWN, which is why the loop below offers
        // both kinds to the accelerator table.
        host::test::inject_key(hwnd, host::VK_F8, true, c.alt);
        bool fired = false;
        Msg m;
        // The modifiers are still down while the queue is read. The call stands left of the ||, so
        // later key presses are still translated after one has fired.
        while (host::peek_message(m, true))
            if (m.message == host::WM_KEYDOWN || m.message == host::WM_SYSKEYDOWN)
                fired = host::translate_accelerator(hwnd, table, m) || fired;
        // Releasing the keys keeps one case's modifiers from counting in the next.
        for (int vk : modifiers)
            if (vk)
                host::test::inject_key(hwnd, vk, false);
        DropWaiting();
        EXPECT_EQ(fired, c.fires);
        // The low word is the command, the high word 1 marks an accelerator as its source: 40001 +
        // 65536 = 105537. received() was cleared at the start of the case, so an earlier command
        // cannot match.
        const bool sent = !received().empty() && received().back().message == host::WM_COMMAND &&
                          received().back().wparam == (40001u | 1u << 16);
        EXPECT_EQ(sent, c.fires);
    }
}

TEST_F(Queue, DefaultProcedureShowsTheClassCursorAndIgnoresCommands)
{
    const host::Hwnd hwnd = MakeWindow();
    EXPECT_EQ(host::def_window_proc(hwnd, host::WM_NCCREATE, 0, 0), 1);
    EXPECT_EQ(host::def_window_proc(hwnd, host::WM_COMMAND, 40001, 0), 0);
    EXPECT_EQ(host::def_window_proc(hwnd, host::WM_SETCURSOR, hwnd, kSetCursorMove), 1);
    // Index 1 is the WM_COMMAND call only because creating the window adds no entry of its own.
    ASSERT_EQ(host::test::default_proc_log().size(), 3u);
    EXPECT_EQ(host::test::default_proc_log()[1].message, host::WM_COMMAND);
}

// With the client origin at (10, 20), client (3, 4) is screen (13, 24), and screen (100, 200) is
// client (90, 180).
TEST_F(Queue, CursorPositionIsClientPlusTheClientOrigin)
{
    const host::Hwnd hwnd = MakeWindow();
    host::test::inject_mouse_move(hwnd, 3, 4);
    const host::Point p = host::get_cursor_pos();
    EXPECT_EQ(p.x, 13);
    EXPECT_EQ(p.y, 24);
    ASSERT_TRUE(host::set_cursor_pos(host::Point{100, 200}));
    const host::Point client = host::screen_to_client(hwnd, host::get_cursor_pos());
    EXPECT_EQ(client.x, 90);
    EXPECT_EQ(client.y, 180);
}

// The size includes the terminator and the returned count does not: size 5 leaves room for the 4
// characters of "Vell", size 1 only for the terminator. An unknown id gives an empty string.
TEST(Strings, CompiledInStringsAreCopiedBoundedAndTerminated)
{
    struct Case {
        int id, size;
        const char* text;
        int count;
    } cases[] = {
        {1, 64, "Vellquorrant", 12}, {2, 64, "Puzzle|*.puz|", 13}, {1, 5, "Vell", 4}, {1, 1, "", 0}, {3, 64, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << "/" << c.size);
        char buf[64];
        // Filled with a visible character, so that a missing terminator shows up in the string
        // comparison.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(host::load_string(c.id, buf, c.size), c.count);
        EXPECT_STREQ(buf, c.text);
    }
    EXPECT_EQ(host::load_string(1, nullptr, 10), 0);
}

TEST(Icons, OnlyTheProgramsTwoIconsExist)
{
    EXPECT_EQ(host::load_icon(101), 101u);
    EXPECT_EQ(host::load_icon(107), 107u);
    EXPECT_EQ(host::load_icon(102), 0u);
    EXPECT_EQ(host::detail::icon_image(101).w, 32);
    EXPECT_EQ(host::detail::icon_image(107).w, 16);
}

// Four bytes become nine: a stays, 0x80 is the euro sign (three bytes), 0xE9 is e acute (two), and
// 0x81, which has no character in this code page, becomes U+FFFD (three).
TEST(Text, Cp1252BecomesUtf8)
{
    EXPECT_EQ(host::detail::cp1252_to_utf8("a\x80\xe9\x81"), "a\xe2\x82\xac\xc3\xa9\xef\xbf\xbd");
}

}  // namespace
