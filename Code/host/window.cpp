// Window classes, windows and the default procedure.
#include <map>
#include <string>

#include "host/clock.h"
#include "host/host.h"
#include "host/host_test.h"
#include "host/input.h"
#include "host/shell_internal.h"

namespace host {
namespace {

struct ClassRec {
    WndProc proc = nullptr;
    CursorId cursor = 0;
    IconId icon = 0;
};

// Map entries stay put when others are added or removed, so a WindowRec pointer lasts until its
// own window is erased or reset_windows runs.
struct Windows {
    std::map<std::string, ClassRec> classes;
    std::map<Hwnd, detail::WindowRec> windows;
    std::vector<Msg> default_log;
};

Windows& windows()
{
    static Windows w;
    return w;
}

// Either bit of WS_CAPTION is enough, and WS_BORDER is one of them; frame_insets wants both bits
// before it adds the caption height.
bool has_caption(uint32_t style) { return (style & WS_CAPTION) != 0; }

// The frame the host pretends to draw: a caption bar and a thin border.
// The window manager draws the real one; nothing reads these sizes.
Rect frame_insets(uint32_t style, bool menu)
{
    const int border = (style & (WS_BORDER | WS_THICKFRAME)) ? 1 : 0;
    const int caption = ((style & WS_CAPTION) == WS_CAPTION ? 19 : 0) + (menu ? 19 : 0);
    // These are widths per side, not a rectangle: WS_CAPTION without a menu gives 1, 20, 1, 1.
    return Rect{border, border + caption, border, border};
}

}  // namespace

namespace detail {

WindowRec* find_window(Hwnd hwnd)
{
    auto it = windows().windows.find(hwnd);
    return it == windows().windows.end() ? nullptr : &it->second;
}

// The handles are copied, so a caller can create or destroy windows while walking the list.
std::vector<Hwnd> window_handles()
{
    std::vector<Hwnd> handles;
    for (const auto& [hwnd, rec] : windows().windows)
        handles.push_back(hwnd);
    return handles;
}

void reset_windows()
{
    // The native windows go first, because their handles are known only from the map that the next
    // step clears. Classes and the log go too, so the same class names can be registered again.
    for (const auto& [hwnd, rec] : windows().windows)
        shell().destroy_window(hwnd);
    windows() = Windows{};
}

}  // namespace detail

bool register_class(const WindowClass& wc)
{
    // A second registration under a known name is refused and the first one stays.
    if (!wc.name || !*wc.name || !wc.proc || windows().classes.count(wc.name))
        return false;
    windows().classes[wc.name] = ClassRec{wc.proc, wc.cursor, wc.large ? wc.large : wc.small};
    return true;
}

// Inverse of the subtraction in create_window: a 640 by 480 client at 0, 0 with WS_CAPTION gives
// -1, -20, 641, 481, and that 642 by 501 outer size shrinks back to 640 by 480 there.
Rect adjust_window_rect(Rect client, uint32_t style, bool menu)
{
    const Rect f = frame_insets(style, menu);
    return Rect{client.left - f.left, client.top - f.top, client.right + f.right, client.bottom + f.bottom};
}

// Position and size describe the outer frame, but the shell and the record get the client area.
// Without a caption bit they are ignored and the window covers the screen. Gives 0 for an unknown
// class, a shell failure or a refusal by the window procedure.
Hwnd create_window(const char* cls, const char* title, uint32_t style, int x, int y, int w, int h, void* create_param)
{
    auto it = cls ? windows().classes.find(cls) : windows().classes.end();
    if (it == windows().classes.end())
        return 0;
    const Rect f = frame_insets(style, false);
    detail::NativeWindow spec;
    spec.title = detail::cp1252_to_utf8(title ? title : "");
    spec.fullscreen = !has_caption(style);
    spec.x = spec.fullscreen ? 0 : x + f.left;
    spec.y = spec.fullscreen ? 0 : y + f.top;
    spec.w = spec.fullscreen ? screen_width() : w - f.left - f.right;
    spec.h = spec.fullscreen ? screen_height() : h - f.top - f.bottom;
    spec.icon = it->second.icon;
    const Hwnd hwnd = detail::shell().create_window(spec);
    if (!hwnd)
        return 0;

    // The record must be complete before the procedure runs, so that set_user_data and the other
    // calls already find the window during WM_NCCREATE.
    detail::WindowRec& rec = windows().windows[hwnd];
    rec.cls = cls;
    rec.proc = it->second.proc;
    rec.cursor = it->second.cursor;
    rec.title = title ? title : "";
    rec.x = spec.x;
    rec.y = spec.y;
    rec.w = spec.w;
    rec.h = spec.h;
    rec.fullscreen = spec.fullscreen;
    // create_param travels as lparam itself, with no structure around it. An answer of 0 refuses
    // the window, and both the native window and its record are removed again.
    if (!rec.proc(hwnd, WM_NCCREATE, 0, reinterpret_cast<intptr_t>(create_param))) {
        detail::shell().destroy_window(hwnd);
        windows().windows.erase(hwnd);
        return 0;
    }
    if (style & WS_VISIBLE)
        show_window(hwnd, true);
    return hwnd;
}

void set_user_data(Hwnd hwnd, void* data)
{
    if (detail::WindowRec* rec = detail::find_window(hwnd))
        rec->user_data = data;
}

void* get_user_data(Hwnd hwnd)
{
    const detail::WindowRec* rec = detail::find_window(hwnd);
    return rec ? rec->user_data : nullptr;
}

intptr_t def_window_proc(Hwnd hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // Only tests read the log; a real session would grow it with every
    // mouse move.
    if (is_headless())
        windows().default_log.push_back(Msg{hwnd, message, wparam, lparam, milliseconds()});
    switch (message) {
    case WM_NCCREATE:
        return 1;
    case WM_SETCURSOR:
        // The hit code sits in the low 16 bits of lparam. Outside the client area the cursor is
        // left alone and 0 is returned.
        if ((static_cast<uint32_t>(lparam) & 0xFFFF) != HTCLIENT)
            return 0;
        if (const detail::WindowRec* rec = detail::find_window(hwnd))
            set_cursor(rec->cursor);
        return 1;
    default:
        return 0;
    }
}

void show_window(Hwnd hwnd, bool show)
{
    detail::WindowRec* rec = detail::find_window(hwnd);
    // The shell hears only of real changes; repeating the current state does nothing.
    if (!rec || rec->visible == show)
        return;
    rec->visible = show;
    detail::shell().show_window(hwnd, show);
}

bool is_window_visible(Hwnd hwnd)
{
    const detail::WindowRec* rec = detail::find_window(hwnd);
    return rec && rec->visible;
}

// Input reaches a disabled window all the same: nothing in the program
// disables its one window for long.
void enable_window(Hwnd hwnd, bool enable)
{
    if (detail::WindowRec* rec = detail::find_window(hwnd))
        rec->enabled = enable;
}

void bring_to_top(Hwnd hwnd)
{
    if (detail::find_window(hwnd))
        detail::shell().raise_window(hwnd);
}

void set_window_text(Hwnd hwnd, const char* text)
{
    detail::WindowRec* rec = detail::find_window(hwnd);
    if (!rec)
        return;
    // The record keeps the CP1252 text, which window_info reports, while the shell gets UTF-8.
    rec->title = text ? text : "";
    detail::shell().set_title(hwnd, detail::cp1252_to_utf8(rec->title.c_str()));
}

void repaint(Hwnd) {}

namespace test {

// Refers to the live log: it grows with further default handling and is emptied by reset_windows,
// so copy it to compare two moments.
const std::vector<Msg>& default_proc_log() { return windows().default_log; }

bool window_info(Hwnd hwnd, WindowInfo* out)
{
    const detail::WindowRec* rec = detail::find_window(hwnd);
    if (!rec || !out)
        return false;
    *out = WindowInfo{rec->cls, rec->title, rec->x, rec->y, rec->w, rec->h, rec->visible, rec->enabled, rec->fullscreen};
    return true;
}

}  // namespace test
}  // namespace host
