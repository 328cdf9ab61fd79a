/*
 * Creates the main window and turns its raw messages into handler calls. Create registers a class
 * whose procedure is WindowProc and passes the object along at creation; WindowProc stores that
 * pointer with the window and sends later messages to HandleMessage, which unpacks the parameters.
 * The style chosen in Create also decides, through IsWindowed, whether cursor positions are
 * relative to the client area or to the screen. Create must therefore come before the calls that
 * use hWnd or dwStyle.
 */
#include "win32/MWindow.h"

#include <cstdio>

#include "host/input.h"
#include "win32/MApplication.h"
#include "win32/MDevice.h"

namespace {

struct StyleFlag {
    uint32_t flag;
    uint32_t style;
};
// Flags without an entry here are ignored by StyleFromFlags, so a new MWindowStyle value needs a
// row as well.
constexpr StyleFlag kStyleFlags[] = {
    {MWS_CAPTION, host::WS_CAPTION},         {MWS_BORDER, host::WS_BORDER},
    {MWS_MAXIMIZEBOX, host::WS_MAXIMIZEBOX}, {MWS_MINIMIZEBOX, host::WS_MINIMIZEBOX},
    {MWS_SYSMENU, host::WS_SYSMENU},         {MWS_THICKFRAME, host::WS_THICKFRAME},
    {MWS_VISIBLE, host::WS_VISIBLE},         {MWS_MAXIMIZE, host::WS_MAXIMIZE},
    {MWS_MINIMIZE, host::WS_MINIMIZE},       {MWS_POPUP, host::WS_POPUP},
};

uint32_t LowWord(intptr_t lParam) { return static_cast<uint32_t>(lParam) & 0xFFFFu; }
uint32_t HighWord(intptr_t lParam) { return (static_cast<uint32_t>(lParam) >> 16) & 0xFFFFu; }
// Positions keep their sign: a client area can start left of the screen,
// and a mouse held down can leave the window.
int Signed16(uint32_t word) { return static_cast<int16_t>(static_cast<uint16_t>(word)); }

}  // namespace

MWindow::~MWindow()
{
    hInstance = nullptr;
    bMenu = 0;
}

uint32_t MWindow::StyleFromFlags(uint32_t styleFlags)
{
    uint32_t style = 0;
    for (const StyleFlag& f : kStyleFlags)
        if (styleFlags & f.flag)
            style |= f.style;
    return style;
}

MResult MWindow::Create(void* instance, const char* title, int width, int height, uint32_t styleFlags)
{
    // The name is cut to 95 characters and a terminator; titles longer than 82 characters lose
    // part of the suffix.
    std::snprintf(szClassName, sizeof szClassName, "%s Window Class", title);
    wcClass = host::WindowClass{};
    wcClass.name = szClassName;
    wcClass.proc = &MWindow::WindowProc;
    // The application object is optional; without it the class keeps the icon values of a fresh
    // WindowClass.
    if (g_pApplication) {
        wcClass.large = g_pApplication->LoadIcon(g_pApplication->wLargeIconId);
        wcClass.small = g_pApplication->LoadIcon(g_pApplication->wSmallIconId);
    }
    wcClass.cursor = host::load_system_cursor(host::SysCursor::Arrow);
    hInstance = instance;
    if (!host::register_class(wcClass))
        return MERR_WINDOW_CLASS;

    dwStyle = StyleFromFlags(styleFlags);
    // Centring applies to the client area, not the frame: 800 x 600 on a 1920 x 1080 screen starts
    // at 560, 240. A client area larger than the screen gets a negative start.
    nClientX = (host::screen_width() - width) / 2;
    nClientY = (host::screen_height() - height) / 2;
    nClientWidth = width;
    nClientHeight = height;
    // Grows the client rectangle outwards by the borders, caption and menu that the style implies,
    // so the requested size is left for drawing. bMenu has to be set before Create to be counted.
    const host::Rect frame = host::adjust_window_rect(
        host::Rect{nClientX, nClientY, nClientX + width, nClientY + height}, dwStyle, bMenu != 0);
    nWindowX = frame.left;
    nWindowY = frame.top;
    nWindowWidth = frame.right - frame.left;
    nWindowHeight = frame.bottom - frame.top;
    // The last argument is what WindowProc receives with WM_NCCREATE. Messages can arrive before
    // this call returns, while hWnd is not yet assigned, so handlers run during creation must not
    // depend on it.
    hWnd = host::create_window(szClassName, title, dwStyle, nWindowX, nWindowY, nWindowWidth, nWindowHeight, this);
    if (!hWnd)
        return MERR_CREATE_WINDOW;
    host::set_window_text(hWnd, title);
    return MRES_OK;
}

intptr_t MWindow::WindowProc(host::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Here lParam is the MWindow pointer given to create_window. Until it is stored, get_user_data
    // has no object to offer and messages take the default path.
    if (message == host::WM_NCCREATE) {
        host::set_user_data(hwnd, reinterpret_cast<void*>(lParam));
        return host::def_window_proc(hwnd, message, wParam, lParam);
    }
    auto* window = static_cast<MWindow*>(host::get_user_data(hwnd));
    if (window && window->HandleMessage(message, wParam, lParam))
        return 0;
    return host::def_window_proc(hwnd, message, wParam, lParam);
}

// A nonzero result makes WindowProc return 0 and skip the default procedure. Mouse moves give 0 so
// that default handling still follows their handler, while the cursor and plain key handlers
// decide for themselves.
int MWindow::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A low word of 0xFFF6 becomes -10 here. WM_SIZE reads the words unsigned instead, since a
    // size is never negative.
    const int lo = Signed16(LowWord(lParam));
    const int hi = Signed16(HighWord(lParam));
    const int key = static_cast<int>(wParam);
    switch (message) {
    case host::WM_MOVE: OnMove(lo, hi); return 1;
    case host::WM_SIZE: OnSize(static_cast<int>(LowWord(lParam)), static_cast<int>(HighWord(lParam))); return 1;
    case host::WM_ACTIVATE: OnActivate(wParam); return 1;
    case host::WM_CLOSE: OnClose(); return 1;
    case host::WM_SETCURSOR: return OnSetCursor();
    case host::WM_NCMOUSEMOVE: OnNcMouseMove(lo, hi); return 0;
    case host::WM_KEYDOWN: return OnKeyDown(key);
    case host::WM_KEYUP: return OnKeyUp(key);
    case host::WM_SYSKEYDOWN: OnSysKeyDown(key); return 1;
    case host::WM_SYSKEYUP: OnSysKeyUp(key); return 1;
    case host::WM_MOUSEMOVE: OnMouseMove(lo, hi); return 0;
    case host::WM_LBUTTONDOWN: OnLButtonDown(lo, hi); return 1;
    case host::WM_LBUTTONUP: OnLButtonUp(lo, hi); return 1;
    case host::WM_LBUTTONDBLCLK: OnLButtonDblClk(lo, hi); return 1;
    case host::WM_RBUTTONDOWN: OnRButtonDown(lo, hi); return 1;
    case host::WM_RBUTTONUP: OnRButtonUp(lo, hi); return 1;
    case host::WM_RBUTTONDBLCLK: OnRButtonDblClk(lo, hi); return 1;
    case host::WM_ENTERSIZEMOVE: OnEnterSizeMove(); return 1;
    case host::WM_EXITSIZEMOVE: OnExitSizeMove(); return 1;
    default: return 0;
    }
}

void MWindow::Show() { host::show_window(hWnd, true); }
void MWindow::Hide() { host::show_window(hWnd, false); }
void MWindow::Enable() { host::enable_window(hWnd, true); }
void MWindow::Disable() { host::enable_window(hWnd, false); }
void MWindow::BringToTop() { host::bring_to_top(hWnd); }
void MWindow::Repaint() { host::repaint(hWnd); }
void MWindow::Shutdown() {}

// The caption style is the only test: a window created without it is treated as full screen, where
// client and screen positions are taken to be the same.
bool MWindow::IsWindowed() const { return (dwStyle & host::WS_CAPTION) != 0; }

void MWindow::GetCursorPos(host::Point* out)
{
    host::Point p = host::get_cursor_pos();
    if (IsWindowed())
        p = host::screen_to_client(hWnd, p);
    *out = p;
}

void MWindow::SetCursorPos(int x, int y)
{
    host::Point p{x, y};
    if (IsWindowed())
        p = host::client_to_screen(hWnd, p);
    host::set_cursor_pos(p);
}

void MWindow::SetDeviceCursorPos(int x, int y)
{
    // Converted whether windowed or not, because the device is given screen positions.
    const host::Point screen = host::client_to_screen(hWnd, host::Point{x, y});
    MDevice::GetInstance()->SetCursorPosition(screen.x, screen.y);
}

void MWindow::ShowCursor(int show)
{
    // In a window the system cursor stays on even when show is 0; only the device cursor follows
    // the request. bCursorShown records the request in both cases, so it can differ from what is
    // visible.
    if (IsWindowed())
        host::show_system_cursor(true);
    else
        MDevice::GetInstance()->ShowCursor(show);
    bCursorShown = show;
}

void MWindow::SetTitle(const char* text) { host::set_window_text(hWnd, text); }

int MWindow::IsVisible() { return host::is_window_visible(hWnd) ? 1 : 0; }

void MWindow::OnMove(int x, int y)
{
    // Only the client origin is updated; nWindowX and nWindowY keep the values Create computed.
    nClientX = x;
    nClientY = y;
}
