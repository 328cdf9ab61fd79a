#pragma once
// Hooks for tests of the headless back end: the manual clock, injected
// window-system events, scripted dialog answers and what was shown.
// Everything here is cleared by host::shutdown; the records below are
// kept by the headless back end only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/dialog.h"
#include "host/window.h"

namespace host::test {

// Moves the manual clock forward (headless only).
void advance_clock(int64_t ns);
// The desktop size that screen_width/screen_height report headless.
void set_desktop_size(int w, int h);

// Window-system events, converted exactly as the SDL back end converts its
// events (the queued messages follow the same rules).
// A key by virtual-key code; alt: Alt is held.
void inject_key(Hwnd hwnd, int vk, bool down, bool alt = false, bool repeat = false);
// Pointer motion to client (x, y).
void inject_mouse_move(Hwnd hwnd, int x, int y);
// button 1 left, 3 right (SDL's numbering); others are ignored.
void inject_mouse_button(Hwnd hwnd, int button, bool down, int x, int y);
void inject_mouse_leave(Hwnd hwnd);
// The window manager moved the client origin to (x, y).
void inject_window_moved(Hwnd hwnd, int x, int y);
// The window gains (true) or loses the input focus.
void inject_activate(Hwnd hwnd, bool gained);
void inject_minimise(Hwnd hwnd);
void inject_restore(Hwnd hwnd);
// The window manager's close request.
void inject_close(Hwnd hwnd);
// Runs when get_message would block on an empty queue; it may inject
// events or post messages. Without one (or when it adds nothing) the wait
// fails with -1.
void set_wait_hook(std::function<void()> hook);

// The window system refuses every new window (true) or makes them again.
void refuse_windows(bool refuse);

// Message boxes: answers taken in order (when none is left, the default
// button), and a record of every box shown.
void push_message_box_answer(int answer);
struct ShownBox {
    std::string text;
    std::string caption;
    uint32_t style = 0;
    int answer = 0;
};
const std::vector<ShownBox>& shown_boxes();

// File dialogs: answers taken in order; nullopt (and no answer left) is the
// user cancelling. The path goes through the same checks as zenity's.
void push_file_dialog_answer(std::optional<std::string> path);
struct FileDialogRequest {
    bool save = false;
    std::vector<FileFilter> filters;
    int filter_index = 0;
    std::string initial_name;
    uint32_t flags = 0;
};
const std::vector<FileDialogRequest>& file_dialogs_shown();

// Messages that reached def_window_proc, in order.
const std::vector<Msg>& default_proc_log();

struct WindowInfo {
    std::string cls;
    std::string title;
    int x = 0, y = 0, w = 0, h = 0;  // client rectangle in screen coordinates
    bool visible = false;
    bool enabled = true;
    bool fullscreen = false;
};
// False for an unknown window.
bool window_info(Hwnd hwnd, WindowInfo* out);

}  // namespace host::test
