// The pointer position, the system cursor and the desktop metrics.
#include "host/input.h"
#include "host/shell_internal.h"

namespace host {
namespace {

struct Cursor {
    // Kept in client coordinates with its window, so the screen position follows the window when
    // it moves.
    Hwnd hwnd = 0;  // the window of the last pointer event
    Point client;   // its position there
    CursorId current = 0;
    bool shown = true;
};

Cursor& cursor()
{
    static Cursor c;
    return c;
}

// Not 0, because set_cursor takes 0 to mean no cursor.
constexpr CursorId kArrow = 1;

// Our arrow: X black, o white, blank transparent.
constexpr const char* kArrowRows[] = {
    "X",           "XX",          "XoX",         "XooX",      "XoooX",      "XooooX",    "XoooooX",
    "XooooooX",    "XoooooooX",   "XooooooooX",  "XoooooXXXXX", "XooXooX",  "XoX XooX",  "XX  XooX",
    "X    XooX",   "     XooX",   "      XooX",  "      XooX",  "       XX",
};

Point origin_of(Hwnd hwnd)
{
    const detail::WindowRec* rec = detail::find_window(hwnd);
    // A fullscreen or unknown window counts as being at (0, 0), so client and screen positions are
    // then equal.
    return rec && !rec->fullscreen ? Point{rec->x, rec->y} : Point{};
}

}  // namespace

namespace detail {

void note_pointer(Hwnd hwnd, int x, int y)
{
    cursor().hwnd = hwnd;
    cursor().client = Point{x, y};
}

void reset_cursor() { cursor() = Cursor{}; }

}  // namespace detail

Point screen_to_client(Hwnd hwnd, Point p)
{
    const Point o = origin_of(hwnd);
    // For a window at (100, 50), screen point (130, 70) becomes client point (30, 20).
    return Point{p.x - o.x, p.y - o.y};
}

Point client_to_screen(Hwnd hwnd, Point p)
{
    const Point o = origin_of(hwnd);
    return Point{p.x + o.x, p.y + o.y};
}

Point get_cursor_pos() { return client_to_screen(cursor().hwnd, cursor().client); }

bool set_cursor_pos(Point screen)
{
    Hwnd hwnd = cursor().hwnd;
    // When the window of the last pointer event is gone, the first existing window takes its
    // place; with no window the call fails.
    if (!detail::find_window(hwnd)) {
        const auto all = detail::window_handles();
        if (all.empty())
            return false;
        hwnd = all.front();
    }
    const Point client = screen_to_client(hwnd, screen);
    if (!detail::shell().warp_pointer(hwnd, client))
        return false;
    // Recorded at once, so get_cursor_pos agrees without waiting for a pointer event, and only
    // after the warp succeeded.
    detail::note_pointer(hwnd, client.x, client.y);
    return true;
}

CursorId load_system_cursor(SysCursor) { return kArrow; }

void set_cursor(CursorId id)
{
    cursor().current = id;
    // The pointer is visible only when it is both shown and has a non-zero id; show_system_cursor
    // applies the same rule.
    detail::shell().apply_cursor(cursor().shown && id != 0);
}

void show_system_cursor(bool show)
{
    cursor().shown = show;
    detail::shell().apply_cursor(show && cursor().current != 0);
}

CursorImage cursor_image(CursorId id)
{
    // An id other than the arrow's gets this default image back.
    CursorImage image;
    if (id != kArrow)
        return image;
    image.w = image.h = 32;
    // Starts fully transparent: mask 1 leaves a pixel clear, and 0 makes it opaque in its colour.
    image.and_mask.assign(32 * 32, 1);
    image.colour.assign(32 * 32, 0);
    int y = 0;
    // The rows fill the top left corner; the 19 rows of at most 11 characters stay inside the 32
    // by 32 image.
    for (const char* row : kArrowRows) {
        for (int x = 0; row[x]; ++x) {
            if (row[x] == ' ')
                continue;
            image.and_mask[static_cast<size_t>(y * 32 + x)] = 0;
            image.colour[static_cast<size_t>(y * 32 + x)] = row[x] == 'o' ? 0xFFFFFFu : 0;
        }
        ++y;
    }
    return image;
}

int screen_width() { return detail::shell().desktop_size().x; }
int screen_height() { return detail::shell().desktop_size().y; }
bool mouse_buttons_swapped() { return false; }

}  // namespace host
