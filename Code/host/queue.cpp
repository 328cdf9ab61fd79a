// The message queue: window-system events become queued messages; the
// key state follows the key messages as the program takes them.
#include <bitset>
#include <deque>

#include "host/audio.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/shell_internal.h"

namespace host {
namespace {

// Holds what the window events leave for the program: queue_event and post_message add to the back
// of messages, and peek_message takes from the front. The key state changes when a key message is
// taken, not when the event arrives, so a program that lags behind still sees the keys as they
// stood at its current message. Quit is a flag beside the deque, so it is delivered after the
// waiting messages, and a second quit before then just replaces the code.
struct Queue {
    std::deque<Msg> messages;
    bool quit_posted = false;
    int quit_code = 0;
    std::bitset<256> keys_down;
};

Queue& queue()
{
    static Queue q;
    return q;
}

constexpr uint32_t kRepeatBit = 1u << 30;
constexpr uint32_t kReleaseBit = 1u << 31;

// A first press gives 1, a repeated press 0x40000001 and a release 0xC0000001: a release also
// counts the key as down before.
intptr_t key_lparam(bool down, bool repeat)
{
    uint32_t bits = 1;  // repeat count
    if (repeat || !down)
        bits |= kRepeatBit;
    if (!down)
        bits |= kReleaseBit;
    return static_cast<intptr_t>(bits);
}

// The last queued message when it is this window's message of this kind.
Msg* queued_tail(Hwnd hwnd, uint32_t message)
{
    auto& m = queue().messages;
    return !m.empty() && m.back().hwnd == hwnd && m.back().message == message ? &m.back() : nullptr;
}

// Searches from the oldest message, so a match can be updated in place and keeps its turn among
// the others.
Msg* queued_any(Hwnd hwnd, uint32_t message)
{
    for (Msg& m : queue().messages)
        if (m.hwnd == hwnd && m.message == message)
            return &m;
    return nullptr;
}

void queue_mouse(Hwnd hwnd, uint32_t message, int x, int y)
{
    detail::note_pointer(hwnd, x, y);
    // Moves coalesce as the system's do: only the latest position waits.
    if (message == WM_MOUSEMOVE) {
        // Looking at the tail alone keeps moves in order with clicks: move, move, press, move
        // leaves a move, a press and a move, each at its own position. The merged message keeps
        // the time of the first move.
        if (Msg* last = queued_tail(hwnd, WM_MOUSEMOVE)) {
            last->lparam = detail::pack_xy(x, y);
            return;
        }
    }
    // WM_SETCURSOR goes in before the mouse message, so that a move stays at the tail where the
    // next move can find it. Its low word is the hit test and its high word the mouse message.
    post_message(hwnd, WM_SETCURSOR, hwnd, static_cast<intptr_t>(HTCLIENT | (message << 16)));
    post_message(hwnd, message, 0, detail::pack_xy(x, y));
}

void queue_button(const detail::Event& e)
{
    if (e.button != 1 && e.button != 3)
        return;
    const bool left = e.button == 1;
    const uint32_t message = e.down ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
    queue_mouse(e.hwnd, message, e.x, e.y);
}

void queue_moved(detail::WindowRec& rec, const detail::Event& e)
{
    // Full screen, the recorded position is left alone, so the windowed one survives.
    if (rec.fullscreen || (rec.x == e.x && rec.y == e.y))
        return;
    rec.x = e.x;
    rec.y = e.y;
    if (Msg* waiting = queued_any(e.hwnd, WM_MOVE))
        waiting->lparam = detail::pack_xy(e.x, e.y);
    else
        post_message(e.hwnd, WM_MOVE, 0, detail::pack_xy(e.x, e.y));
}

void queue_activate(detail::WindowRec& rec, Hwnd hwnd, bool active)
{
    // The record changes at once, ahead of the queued WM_ACTIVATE, so queue_focus and queue_close
    // compare with the latest state and not with what the program has seen.
    rec.active = active;
    // Effects fall silent without focus, as the sound service does there.
    audio_set_focus(active);
    const uintptr_t state = active ? WA_ACTIVE : WA_INACTIVE;
    // The high word reports a minimised window, which is why callers update rec.minimised before
    // they come here.
    post_message(hwnd, WM_ACTIVATE, state | (rec.minimised ? 1u << 16 : 0u), 0);
}

void queue_minimised(detail::WindowRec& rec, Hwnd hwnd)
{
    if (rec.minimised)
        return;
    rec.minimised = true;
    post_message(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    queue_activate(rec, hwnd, false);
}

// The size comes before the activation, so the screen knows it is no
// longer minimised when it resumes.
void queue_restored(detail::WindowRec& rec, Hwnd hwnd)
{
    if (!rec.minimised)
        return;
    rec.minimised = false;
    post_message(hwnd, WM_SIZE, SIZE_RESTORED, detail::pack_xy(rec.w, rec.h));
    queue_activate(rec, hwnd, true);
}

// A focus gain while minimised waits for the restore, which activates.
void queue_focus(detail::WindowRec& rec, Hwnd hwnd, bool gained)
{
    if (rec.minimised || rec.active == gained)
        return;
    queue_activate(rec, hwnd, gained);
}

// The window is made active first: an inactive window runs no frames, so
// it would never act on the close.
void queue_close(detail::WindowRec& rec, Hwnd hwnd)
{
    if (!rec.active)
        queue_activate(rec, hwnd, true);
    post_message(hwnd, WM_CLOSE, 0, 0);
}

// Plain and system key messages share one state, so a key pressed with Alt held and released
// without it does not stay down.
void note_taken(const Msg& msg)
{
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if ((down || up) && msg.wparam < 256)
        queue().keys_down[msg.wparam] = down;
}

struct AccelEntry {
    uint8_t flags;
    int key;
    uint16_t command;
};
constexpr AccelTable kAccelTableId = 108;
constexpr AccelEntry kAccelTable108[] = {{FVIRTKEY | FCONTROL | FSHIFT, VK_F8, 40001}};

// Modifiers must match both ways: for an entry of Ctrl+Shift, holding Alt as well fails. They are
// read from the taken messages, so the key message has to be removed from the queue before it is
// translated.
bool modifiers_match(uint8_t flags)
{
    return key_is_down(VK_CONTROL) == ((flags & FCONTROL) != 0) && key_is_down(VK_SHIFT) == ((flags & FSHIFT) != 0) &&
           key_is_down(VK_MENU) == ((flags & FALT) != 0);
}

}  // namespace

namespace detail {

// Each value keeps its low 16 bits, so a reader must sign-extend the halves: (-5, 10) packs to
// 0x000AFFFB.
intptr_t pack_xy(int lo, int hi)
{
    const uint32_t packed = (static_cast<uint32_t>(lo) & 0xFFFFu) | ((static_cast<uint32_t>(hi) & 0xFFFFu) << 16);
    return static_cast<intptr_t>(packed);
}

uint32_t key_message(int vk, bool down, bool alt)
{
    const bool sys = alt || vk == VK_MENU || vk == VK_F10;
    if (sys)
        return down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    return down ? WM_KEYDOWN : WM_KEYUP;
}

void queue_event(const Event& e)
{
    WindowRec* rec = find_window(e.hwnd);
    if (!rec)
        return;
    switch (e.kind) {
    case Event::Kind::Key:
        // Codes outside 1 to 255 are dropped, the same range that key_is_down answers for.
        if (e.vk > 0 && e.vk < 256)
            post_message(e.hwnd, key_message(e.vk, e.down, e.alt), static_cast<uintptr_t>(e.vk),
                         key_lparam(e.down, e.repeat));
        break;
    case Event::Kind::MouseMove:
        queue_mouse(e.hwnd, WM_MOUSEMOVE, e.x, e.y);
        break;
    case Event::Kind::MouseButton:
        queue_button(e);
        break;
    // Uses the cursor's position now, not the event's, and goes round queue_mouse, so it neither
    // merges nor brings a WM_SETCURSOR.
    case Event::Kind::MouseLeave: {
        const Point p = get_cursor_pos();
        post_message(e.hwnd, WM_NCMOUSEMOVE, 0, pack_xy(p.x, p.y));
        break;
    }
    case Event::Kind::Moved:
        queue_moved(*rec, e);
        break;
    case Event::Kind::Minimised:
        queue_minimised(*rec, e.hwnd);
        break;
    case Event::Kind::Restored:
        queue_restored(*rec, e.hwnd);
        break;
    case Event::Kind::Focus:
        queue_focus(*rec, e.hwnd, e.gained);
        break;
    case Event::Kind::Close:
        queue_close(*rec, e.hwnd);
        break;
    }
}

void reset_queue() { queue() = Queue{}; }

}  // namespace detail

void post_message(Hwnd hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    queue().messages.push_back(Msg{hwnd, message, wparam, lparam, milliseconds()});
}

void post_quit_message(int code)
{
    queue().quit_posted = true;
    queue().quit_code = code;
}

bool peek_message(Msg& msg, bool remove)
{
    // Pumping first lets events that have already arrived become messages before the queue is
    // judged empty.
    detail::pump();
    Queue& q = queue();
    if (!q.messages.empty()) {
        msg = q.messages.front();
        if (remove) {
            q.messages.pop_front();
            note_taken(msg);
        }
        return true;
    }
    if (!q.quit_posted)
        return false;
    // The code is widened through a signed type, so -1 comes back as -1 when wparam is cast to
    // int.
    msg = Msg{0, WM_QUIT, static_cast<uintptr_t>(static_cast<intptr_t>(q.quit_code)), 0, milliseconds()};
    if (remove)
        q.quit_posted = false;
    return true;
}

// Returns 0 for quit and -1 when waiting fails, so a loop must test for a result above 0; testing
// for non-zero would go on after a failure.
int get_message(Msg& msg)
{
    for (;;) {
        if (peek_message(msg, true))
            return msg.message == WM_QUIT ? 0 : 1;
        if (!detail::shell().wait_events())
            return -1;
    }
}

intptr_t dispatch_message(const Msg& msg)
{
    // The window is looked up at dispatch, so a message that outlives its window is dropped with
    // 0.
    const detail::WindowRec* rec = detail::find_window(msg.hwnd);
    if (!rec || msg.message == WM_QUIT)
        return 0;
    return rec->proc(msg.hwnd, msg.message, msg.wparam, msg.lparam);
}

void translate_message(const Msg&) {}

bool key_is_down(int vk) { return vk > 0 && vk < 256 && queue().keys_down[static_cast<size_t>(vk)]; }

// The table's handle is its id; 0 stands for no table, and translate_accelerator refuses it.
AccelTable load_accelerators(int id) { return static_cast<AccelTable>(id) == kAccelTableId ? kAccelTableId : 0; }

bool translate_accelerator(Hwnd hwnd, AccelTable table, const Msg& msg)
{
    if (table != kAccelTableId || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN))
        return false;
    const detail::WindowRec* rec = detail::find_window(hwnd);
    if (!rec)
        return false;
    for (const AccelEntry& entry : kAccelTable108) {
        if (msg.wparam == static_cast<uintptr_t>(entry.key) && modifiers_match(entry.flags)) {
            // The command goes straight to the window procedure, ahead of anything queued, with 1
            // in the high word to mark an accelerator. On true the caller should not dispatch the
            // key as well.
            rec->proc(hwnd, WM_COMMAND, (1u << 16) | entry.command, 0);
            return true;
        }
    }
    return false;
}

}  // namespace host
