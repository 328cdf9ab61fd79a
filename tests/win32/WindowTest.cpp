// The main window: creation, centring, cursor operations and the routing
// of every window message to its handler.
#include "Win32Fixture.h"
#include "host/host_test.h"

namespace {

// Packs two 16-bit halves as window messages carry coordinates, x low and y high. A negative value
// is given as its 16-bit pattern: 0xFFFD is read back as -3.
constexpr intptr_t Packed(uint32_t lo, uint32_t hi) { return static_cast<intptr_t>((lo & 0xFFFF) | (hi & 0xFFFF) << 16); }

// One message with the answer its handler gives, the call text expected in the record and the
// expected result of HandleMessage.
struct Route {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
    int handlerResult;
    const char* call;  // "" for none
    int handled;
};

// Found by GoogleTest through the namespace of Route; without it a failing case would be shown as
// raw bytes.
void PrintTo(const Route& r, std::ostream* os) { *os << std::hex << "message 0x" << r.message << " " << r.call; }

// The key and cursor messages appear with both answers because the handler decides there whether
// they count as handled. For the system keys the answer 0 still counts as handled, and for mouse
// moves the answer 1 still does not. The activation row has a low word of 0 and a high word of 1,
// which reaches the handler whole as 65536.
const Route kRoutes[] = {
    {host::WM_MOVE, 0, Packed(0xFFFD, 50), 0, "OnMove(-3,50)", 1},
    {host::WM_SIZE, host::SIZE_RESTORED, Packed(794, 575), 0, "OnSize(794,575)", 1},
    {host::WM_ACTIVATE, host::WA_INACTIVE | 1u << 16, 0, 0, "OnActivate(65536)", 1},
    {host::WM_CLOSE, 0, 0, 0, "OnClose()", 1},
    {host::WM_SETCURSOR, 1, host::HTCLIENT, 0, "OnSetCursor()", 0},
    {host::WM_SETCURSOR, 1, host::HTCLIENT, 1, "OnSetCursor()", 1},
    {host::WM_NCMOUSEMOVE, 0, Packed(5, 6), 1, "OnNcMouseMove(5,6)", 0},
    {host::WM_KEYDOWN, host::VK_LEFT, 1, 1, "OnKeyDown(37)", 1},
    {host::WM_KEYDOWN, host::VK_LEFT, 1, 0, "OnKeyDown(37)", 0},
    {host::WM_KEYUP, 'W', 1, 1, "OnKeyUp(87)", 1},
    {host::WM_KEYUP, 'W', 1, 0, "OnKeyUp(87)", 0},
    {host::WM_SYSKEYDOWN, host::VK_F1 + 3, 1, 0, "OnSysKeyDown(115)", 1},
    {host::WM_SYSKEYUP, host::VK_MENU, 1, 0, "OnSysKeyUp(18)", 1},
    {host::WM_MOUSEMOVE, 0, Packed(0xFFFF, 2), 1, "OnMouseMove(-1,2)", 0},
    {host::WM_LBUTTONDOWN, 0, Packed(10, 20), 0, "OnLButtonDown(10,20)", 1},
    {host::WM_LBUTTONUP, 0, Packed(11, 21), 0, "OnLButtonUp(11,21)", 1},
    {host::WM_LBUTTONDBLCLK, 0, Packed(12, 22), 0, "OnLButtonDblClk(12,22)", 1},
    {host::WM_RBUTTONDOWN, 0, Packed(13, 23), 0, "OnRButtonDown(13,23)", 1},
    {host::WM_RBUTTONUP, 0, Packed(14, 24), 0, "OnRButtonUp(14,24)", 1},
    {host::WM_RBUTTONDBLCLK, 0, Packed(15, 25), 0, "OnRButtonDblClk(15,25)", 1},
    {host::WM_ENTERSIZEMOVE, 0, 0, 0, "OnEnterSizeMove()", 1},
    {host::WM_EXITSIZEMOVE, 0, 0, 0, "OnExitSizeMove()", 1},
    {host::WM_COMMAND, 40001u | 1u << 16, 0, 1, "", 0},
    {host::WM_CHAR, 'a', 1, 1, "", 0},
    {host::WM_NULL, 0, 0, 1, "", 0},
};

class Routing : public Win32Host, public testing::WithParamInterface<Route> {};

// Sends the message twice, directly to HandleMessage and then through WindowProc, since the first
// shows the result and the second what is done with it.
TEST_P(Routing, CallsItsHandlerAndSkipsTheDefaultProcedureWhenHandled)
{
    const Route& r = GetParam();
    RecordingWindow& window = MakeWindow();
    window.handlerResult = r.handlerResult;
    // The log may already hold entries from creation, so only its growth is compared.
    const size_t defaults = host::test::default_proc_log().size();
    EXPECT_EQ(window.HandleMessage(r.message, r.wparam, r.lparam), r.handled);
    MWindow::WindowProc(window.hWnd, r.message, r.wparam, r.lparam);
    // One call from each of the two deliveries. This also needs creation to have recorded none.
    EXPECT_EQ(window.calls.size(), *r.call ? 2u : 0u);
    if (*r.call) {
        EXPECT_EQ(window.calls.front(), r.call);
        EXPECT_EQ(window.calls.back(), r.call);
    }
    // Both deliveries fall in this count, so HandleMessage itself must not call the default
    // procedure; an unhandled message reaches it once, from WindowProc.
    EXPECT_EQ(host::test::default_proc_log().size() - defaults, r.handled ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Messages, Routing, testing::ValuesIn(kRoutes));

using Window = Win32Host;

TEST_F(Window, MessagesOfAnUnknownWindowGoToTheDefaultProcedure)
{
    const size_t defaults = host::test::default_proc_log().size();
    // 99 is not the handle of a window made here, so no object can be found to take the message.
    EXPECT_EQ(MWindow::WindowProc(99, host::WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(host::test::default_proc_log().size(), defaults + 1);
}

TEST_F(Window, WindowedCreateCentresTheClientAreaAndSendsNothingElse)
{
    RecordingWindow& window = MakeWindow(0x11B);
    // Half of the space left on a 1024 x 768 desktop: (1024 - 794) / 2 = 115 and (768 - 575) / 2 =
    // 96.5, cut to 96.
    EXPECT_EQ(window.nClientX, 115);
    EXPECT_EQ(window.nClientY, 96);
    // Flags 0x11B are 0x100, 0x10, 0x8, 0x2 and 0x1, whose styles 0x10000000, 0x80000, 0x20000,
    // 0x800000 and 0xC00000 combine to this value.
    EXPECT_EQ(window.dwStyle, 0x10CA0000u);
    host::test::WindowInfo info;
    ASSERT_TRUE(host::test::window_info(window.hWnd, &info));
    EXPECT_EQ(info.cls, "Vellquorrant Window Class");
    EXPECT_EQ(info.title, "Vellquorrant");
    EXPECT_EQ(info.x, 115);
    EXPECT_EQ(info.y, 96);
    EXPECT_EQ(info.w, 794);
    EXPECT_EQ(info.h, 575);
    EXPECT_TRUE(info.visible);
    EXPECT_FALSE(info.fullscreen);
    EXPECT_TRUE(window.calls.empty());
    host::Msg m;
    EXPECT_FALSE(host::peek_message(m, false)) << "no creation-time size, move or activation";
}

TEST_F(Window, NarrowScreenGivesANegativePositionTruncatedTowardZero)
{
    // Must come before MakeWindow, because the position is worked out at creation. (640 - 794) / 2
    // is -77, and (480 - 575) / 2 is -47.5, which becomes -47 and not -48.
    host::test::set_desktop_size(640, 480);
    RecordingWindow& window = MakeWindow();
    EXPECT_EQ(window.nClientX, -77);
    EXPECT_EQ(window.nClientY, -47);
}

TEST_F(Window, FullScreenStyleMakesADesktopWindow)
{
    RecordingWindow& window = MakeWindow(0x910);
    // The sum of the styles for 0x800, 0x100 and 0x10: 0x80000000, 0x10000000 and 0x80000.
    EXPECT_EQ(window.dwStyle, 0x90080000u);
    host::test::WindowInfo info;
    ASSERT_TRUE(host::test::window_info(window.hWnd, &info));
    EXPECT_TRUE(info.fullscreen);
}

TEST_F(Window, SecondClassOfTheSameNameFails)
{
    MakeWindow();
    RecordingWindow other;
    // The first window has registered a class under this name and is still alive, so the
    // registration fails and Create returns its error.
    EXPECT_EQ(other.Create(nullptr, "Vellquorrant", 10, 10, 0x11B), MERR_WINDOW_CLASS);
}

TEST_F(Window, StyleFlagsAddTheirWindowStyles)
{
    // Matched with styles by index. The last flag, 0x20, adds no window style, and the style of
    // 0x2 is one bit of the style of 0x1.
    const uint32_t flags[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x40, 0x100, 0x200, 0x400, 0x800, 0x20};
    const uint32_t styles[] = {0xC00000, 0x800000, 0x10000,  0x20000,    0x80000, 0x40000,
                               0x10000000, 0x1000000, 0x20000000, 0x80000000, 0};
    for (size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(MWindow::StyleFromFlags(flags[i]), styles[i]) << flags[i];
}

TEST_F(Window, CursorIsInClientPixelsWhenWindowedAndScreenPixelsOtherwise)
{
    RecordingWindow& window = MakeWindow();
    host::test::inject_mouse_move(window.hWnd, 3, 4);
    host::Point p;
    window.GetCursorPos(&p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    window.SetCursorPos(10, 20);
    // The client area starts at (115, 96), so the client point (10, 20) is the screen point (125,
    // 116).
    EXPECT_EQ(host::get_cursor_pos().x, 125);
    EXPECT_EQ(host::get_cursor_pos().y, 116);
    // Only the style field changes here, so the same cursor position now reads back in screen
    // pixels.
    window.dwStyle = host::WS_POPUP;  // treated as full screen: no conversion
    window.GetCursorPos(&p);
    EXPECT_EQ(p.x, 125);
    EXPECT_EQ(p.y, 116);
}

TEST_F(Window, ShowHideTitleAndCursorFlag)
{
    RecordingWindow& window = MakeWindow();
    window.Hide();
    EXPECT_EQ(window.IsVisible(), 0);
    window.Show();
    EXPECT_EQ(window.IsVisible(), 1);
    window.SetTitle("Other");
    host::test::WindowInfo info;
    host::test::window_info(window.hWnd, &info);
    EXPECT_EQ(info.title, "Other");
    window.ShowCursor(0);
    EXPECT_EQ(window.bCursorShown, 0);
}

}  // namespace
