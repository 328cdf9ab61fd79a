// The SDL back end: real windows, whose handles are their SDL window ids,
// SDL events, and zenity as the file chooser and the message box.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>

#include "host/dialog.h"
#include "host/sdl/keymap.h"
#include "host/shell_internal.h"

namespace host {
namespace {

using detail::Event;

// Long enough to sleep, short enough that a signal is seen at once.
constexpr Uint32 kWaitSliceMs = 50;

// Indexed by MessageBoxSpec::icon, so the order must follow its numbers: icon 2 picks the warning.
// The index is not checked, so it must lie in 0 to 3.
constexpr SDL_MessageBoxFlags kBoxIcons[] = {SDL_MessageBoxFlags(0), SDL_MESSAGEBOX_ERROR, SDL_MESSAGEBOX_WARNING,
                                             SDL_MESSAGEBOX_INFORMATION};

// The SDL window id goes into the event unchanged, because it is also the host's handle. Window
// events without a case, such as a size change, give nullopt and are dropped.
std::optional<Event> window_event(const SDL_WindowEvent& w)
{
    // Close is only a starting value: each case sets the kind or returns nothing.
    Event e{Event::Kind::Close, w.windowID};
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: e.kind = Event::Kind::Close; break;
    case SDL_WINDOWEVENT_LEAVE: e.kind = Event::Kind::MouseLeave; break;
    case SDL_WINDOWEVENT_MINIMIZED: e.kind = Event::Kind::Minimised; break;
    case SDL_WINDOWEVENT_RESTORED: e.kind = Event::Kind::Restored; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = Event::Kind::Focus; e.gained = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = Event::Kind::Focus; e.gained = false; break;
    case SDL_WINDOWEVENT_MOVED:
        e.kind = Event::Kind::Moved;
        e.x = w.data1;
        e.y = w.data2;
        break;
    default: return std::nullopt;
    }
    return e;
}

// Gives the host's form of an SDL event, or nullopt for one the host has no use for. pump_events
// queues whatever comes back.
std::optional<Event> convert(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = ev.type == SDL_KEYDOWN;
        // Only vk is taken from the result; the event carries down and alt as separate fields.
        const sdl::KeyMessage key = sdl::map_key(ev.key.keysym.sym, ev.key.keysym.scancode, ev.key.keysym.mod, down);
        if (!key.vk)
            return std::nullopt;
        Event e{Event::Kind::Key, ev.key.windowID};
        e.vk = key.vk;
        e.down = down;
        e.alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
        e.repeat = ev.key.repeat != 0;
        return e;
    }
    case SDL_MOUSEMOTION: {
        // When the window's renderer has a logical size, SDL has already scaled mouse positions to
        // logical pixels. warp_pointer does the reverse.
        Event e{Event::Kind::MouseMove, ev.motion.windowID};
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        return e;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Event e{Event::Kind::MouseButton, ev.button.windowID};
        e.down = ev.type == SDL_MOUSEBUTTONDOWN;
        // SDL's numbers are used as they are: 1 is left, 3 is right.
        e.button = ev.button.button;
        e.x = ev.button.x;
        e.y = ev.button.y;
        return e;
    }
    case SDL_WINDOWEVENT:
        return window_event(ev.window);
    default:
        // SDL_QUIT only repeats a window's close (signals are our own).
        return std::nullopt;
    }
}

// The surface borrows the icon's pixels instead of copying them, so they must outlive it; freeing
// the surface leaves them alone. A row takes w * 4 bytes, 128 for a 32-pixel icon. Null when the
// icon has no image.
SDL_Surface* icon_surface(IconId icon)
{
    const detail::IconImage image = detail::icon_image(icon);
    if (!image.pixels)
        return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels), image.w, image.h, 32, image.w * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

// Holds no window pointers: each call looks its handle up in SDL again, so a handle whose window
// is gone finds null and the call does nothing or reports failure. An instance stands for one
// successful start of SDL video, made in make_sdl_shell and given back by the destructor.
class SdlShell final : public detail::Shell {
public:
    ~SdlShell() override
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last SDL user also ends SDL's own services (D-Bus among them).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }

    Hwnd create_window(const detail::NativeWindow& spec) override
    {
        // The window starts hidden and appears through show_window, after its icon is set. Desktop
        // full screen keeps the desktop's display mode, so spec.w and spec.h do not switch the
        // resolution.
        const Uint32 flags = SDL_WINDOW_HIDDEN | (spec.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_Window* window = spec.fullscreen
                                 ? SDL_CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                    spec.w, spec.h, flags)
                                 : SDL_CreateWindow(spec.title.c_str(), spec.x, spec.y, spec.w, spec.h, flags);
        // SDL never gives a window the id 0, so 0 can stand for failure.
        if (!window) {
            std::fprintf(stderr, "Cannot create the window: %s\n", SDL_GetError());
            return 0;
        }
        if (SDL_Surface* icon = icon_surface(spec.icon)) {
            SDL_SetWindowIcon(window, icon);
            // SDL keeps its own copy of the icon, so the surface can go at once.
            SDL_FreeSurface(icon);
        }
        return SDL_GetWindowID(window);
    }

    void destroy_window(Hwnd hwnd) override
    {
        if (SDL_Window* w = SDL_GetWindowFromID(hwnd))
            SDL_DestroyWindow(w);
    }

    void show_window(Hwnd hwnd, bool show) override
    {
        if (SDL_Window* w = SDL_GetWindowFromID(hwnd))
            show ? SDL_ShowWindow(w) : SDL_HideWindow(w);
    }

    void raise_window(Hwnd hwnd) override
    {
        if (SDL_Window* w = SDL_GetWindowFromID(hwnd))
            SDL_RaiseWindow(w);
    }

    void set_title(Hwnd hwnd, const std::string& utf8) override
    {
        if (SDL_Window* w = SDL_GetWindowFromID(hwnd))
            SDL_SetWindowTitle(w, utf8.c_str());
    }

    void pump_events() override
    {
        SDL_Event ev;
        // Runs until SDL's queue is empty, so events reach the host's queue in the order SDL
        // delivered them.
        while (SDL_PollEvent(&ev))
            if (const std::optional<Event> e = convert(ev))
                detail::queue_event(*e);
    }

    bool wait_events() override
    {
        // The null pointer leaves the event in SDL's queue for pump_events to take. The result is
        // true after a timeout too, since a real window can still receive events later.
        SDL_WaitEventTimeout(nullptr, kWaitSliceMs);
        return true;
    }

    // Full screen, client pixels are the renderer's logical pixels.
    bool warp_pointer(Hwnd hwnd, Point client) override
    {
        SDL_Window* w = SDL_GetWindowFromID(hwnd);
        if (!w)
            return false;
        // These stay as given for a windowed window, whose client pixels are already window
        // coordinates.
        int x = client.x, y = client.y;
        SDL_Renderer* renderer = SDL_GetRenderer(w);
        // SDL_WINDOW_FULLSCREEN_DESKTOP has more than one bit and shares one with plain full
        // screen, so the whole mask is compared. With a 640x480 frame on a 1920x1080 screen,
        // client (320, 240) becomes 240 + 320 * 2.25 = 960 and 240 * 2.25 = 540.
        if (renderer && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
            SDL_RenderLogicalToWindow(renderer, static_cast<float>(client.x), static_cast<float>(client.y), &x, &y);
        SDL_WarpMouseInWindow(w, x, y);
        return true;
    }

    void apply_cursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    Point desktop_size() override
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return Point{};
        return Point{mode.w, mode.h};
    }

    // Zenity's box can be ended by a termination; SDL's own box cannot (it
    // waits on a process of its own and resumes the wait after a signal),
    // so it is only the stand-in for a machine without zenity.
    int show_message_box(Hwnd owner, const detail::MessageBoxSpec& spec) override
    {
        const std::string zenity = detail::find_zenity();
        // A missing zenity and a failed run both give -1 and lead to SDL's box. A box that was
        // closed or ended by a termination returns the escape button's id, so no second box
        // follows.
        const int answer = zenity.empty() ? -1 : detail::run_box(zenity, spec, x11_window(owner));
        return answer >= 0 ? answer : sdl_message_box(owner, spec);
    }

    std::optional<std::string> choose_file(Hwnd owner, const FileDialogRequest& request) override
    {
        const std::string zenity = detail::find_zenity();
        if (zenity.empty()) {
            message_box(owner,
                        "Choosing a file needs the program zenity, which is not installed.\n"
                        "Install it with: sudo apt-get install zenity",
                        "Warning", MB_ICONWARNING | MB_OK | MB_TASKMODAL);
            return std::nullopt;
        }
        return detail::run_chooser(zenity, request);
    }

private:
    // The X11 window of a window, or 0 (none, or another window system).
    static unsigned long x11_window(Hwnd hwnd)
    {
        SDL_Window* w = SDL_GetWindowFromID(hwnd);
        SDL_SysWMinfo info;
        // SDL reads the version to learn which layout of the struct the caller was built with, so
        // it must be filled in before the query.
        SDL_VERSION(&info.version);
        // info.info is a union, so its x11 member may be read only once the subsystem is known to
        // be X11; under Wayland the answer is 0.
        if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
            return 0;
        return info.info.x11.window;
    }

    static int sdl_message_box(Hwnd owner, const detail::MessageBoxSpec& spec)
    {
        // Room for two buttons, as in MessageBoxSpec, so button_count must not exceed 2.
        SDL_MessageBoxButtonData buttons[2] = {};
        for (int i = 0; i < spec.button_count; ++i) {
            buttons[i].buttonid = spec.buttons[i].id;
            buttons[i].text = spec.buttons[i].label;
            // Both tests can hold for the same button: in a box with a single button, Return and
            // Escape can both choose it.
            if (spec.buttons[i].id == spec.return_id)
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (spec.buttons[i].id == spec.escape_id)
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        SDL_MessageBoxData data = {};
        data.flags = kBoxIcons[spec.icon];
        // Null when the owner has no window; the box then has no parent.
        data.window = SDL_GetWindowFromID(owner);
        data.title = spec.caption.c_str();
        data.message = spec.text.c_str();
        data.numbuttons = spec.button_count;
        data.buttons = buttons;
        int pressed = -1;
        // -1 says that no box was shown, so a button id must never be negative.
        if (SDL_ShowMessageBox(&data, &pressed) != 0)
            return -1;
        return pressed < 0 ? spec.escape_id : pressed;  // closed without a button
    }
};

}  // namespace

namespace detail {

// Starts SDL video and wraps it in a shell. The hints come before the start because SDL reads the
// one about signal handlers while it initialises; set later, SDL could already have taken SIGINT
// and SIGTERM.
std::unique_ptr<Shell> make_sdl_shell()
{
    // No capture on a button press: the program never asks for one.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // SIGINT and SIGTERM are ours: they become the window's close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Keeps SDL from adding its own quit event when the last window closes; the window's close
    // event is the one that counts.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Returning here creates no SdlShell, so its destructor never gives back a start that did not
    // succeed.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Vellquorrant needs a display: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlShell>();
}

}  // namespace detail
}  // namespace host
