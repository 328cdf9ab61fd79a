#pragma once
// Internal to the host: what the window, queue and dialog services share
// with their two back ends (sdl/, headless/).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/dialog.h"
#include "host/window.h"

namespace host::detail {

// A window-system event in the form both back ends deliver.
struct Event {
    enum class Kind { Key, MouseMove, MouseButton, MouseLeave, Moved, Minimised, Restored, Focus, Close };
    Kind kind = Kind::Key;
    Hwnd hwnd = 0;
    int vk = 0;           // Key
    bool down = false;    // Key, MouseButton
    bool alt = false;     // Key: Alt held
    bool repeat = false;  // Key
    bool gained = false;  // Focus
    int button = 0;       // MouseButton: 1 left, 3 right
    int x = 0;            // mouse: client pixels; Moved: client origin
    int y = 0;
};

// A window as the host keeps it.
struct WindowRec {
    std::string cls;
    WndProc proc = nullptr;
    CursorId cursor = 0;
    std::string title;
    void* user_data = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // client rectangle in screen coordinates
    bool fullscreen = false;
    bool visible = false;
    bool enabled = true;
    bool active = true;  // as the last WM_ACTIVATE told it
    bool minimised = false;
};
// The window's record, or null.
WindowRec* find_window(Hwnd hwnd);
// Every window, in creation order.
std::vector<Hwnd> window_handles();

// Turns an event into the queued messages the window receives.
void queue_event(const Event& event);

// The message of a key: WM_SYSKEY* while Alt is held, for Alt itself and
// for F10; WM_KEY* otherwise.
uint32_t key_message(int vk, bool down, bool alt);

// Packs two signed 16-bit values as a window message packs coordinates.
intptr_t pack_xy(int lo, int hi);

struct NativeWindow {
    std::string title;  // UTF-8
    int x = 0, y = 0, w = 0, h = 0;
    bool fullscreen = false;
    IconId icon = 0;
};

struct MessageBoxSpec {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    int icon = 0;  // 0 none, 1 error, 2 warning, 3 information
    struct Button {
        int id;
        const char* label;
    } buttons[2] = {};
    int button_count = 0;
    int return_id = 0;  // the default button
    int escape_id = 0;  // Escape and closing the box
};

// The icon images: 0xAARRGGBB pixels, top row first.
struct IconImage {
    int w = 0;
    int h = 0;
    const uint32_t* pixels = nullptr;
};
IconImage icon_image(IconId icon);

// What differs between the SDL and the headless back end.
class Shell {
public:
    virtual ~Shell() = default;
    // A native window; its handle, or 0.
    virtual Hwnd create_window(const NativeWindow& spec) = 0;
    virtual void destroy_window(Hwnd hwnd) = 0;
    virtual void show_window(Hwnd hwnd, bool show) = 0;
    virtual void raise_window(Hwnd hwnd) = 0;
    virtual void set_title(Hwnd hwnd, const std::string& utf8) = 0;
    // Queues the pending native events (queue_event); never blocks.
    virtual void pump_events() = 0;
    // Blocks until events may be pending (at most a short while); false
    // when none can ever come.
    virtual bool wait_events() = 0;
    virtual bool warp_pointer(Hwnd hwnd, Point client) = 0;
    virtual void apply_cursor(bool visible) = 0;
    virtual Point desktop_size() = 0;
    // The answer's button id, or -1 when no box can be shown.
    virtual int show_message_box(Hwnd owner, const MessageBoxSpec& spec) = 0;
    // The path the user chose, or nullopt for a cancel.
    virtual std::optional<std::string> choose_file(Hwnd owner, const FileDialogRequest& request) = 0;
};

std::unique_ptr<Shell> make_sdl_shell();       // nullptr when SDL video cannot start
std::unique_ptr<Shell> make_headless_shell();
// The back end in use; only valid between start_shell and its shutdown.
Shell& shell();

// Starts the window, queue, clock and signal services for the configured
// back end (host::init calls it); false when the back end cannot start.
bool start_shell();

// Queues the back end's pending events and the close request of a
// SIGINT or SIGTERM.
void pump();
// True from a SIGINT or SIGTERM until pump hands it to the windows; a
// dialog open meanwhile is closed, and none opens.
bool termination_pending();

// Clock start (called by start_shell).
void start_clock();
// Each service's state back to nothing (called when the shell stops).
void reset_windows();
void reset_queue();
void reset_cursor();
void reset_dialogs();
// Pointer position tracking for the cursor queries (client pixels).
void note_pointer(Hwnd hwnd, int x, int y);

// Runs zenity (or a stand-in at exe) for the request: the path it printed,
// or nullopt when the user cancelled, the program failed or a termination
// ended it.
std::optional<std::string> run_chooser(const std::string& exe, const FileDialogRequest& request);
// Shows the box with zenity (or a stand-in at exe), kept above the X11
// window attach_to when not 0: the answer's button id (the escape button
// when the box was closed or a termination ended it), or -1 when the
// program failed.
int run_box(const std::string& exe, const MessageBoxSpec& spec, unsigned long attach_to);
// Zenity's absolute path, or empty when it is not installed.
std::string find_zenity();

// CP1252 text as UTF-8.
std::string cp1252_to_utf8(const char* text);

}  // namespace host::detail
