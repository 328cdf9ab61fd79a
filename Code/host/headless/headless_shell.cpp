// The headless back end: no window system at all. Tests inject the events
// a desktop would deliver, script the answers of dialogs and read back
// what was shown.
#include <deque>

#include "host/host.h"
#include "host/host_test.h"
#include "host/shell_internal.h"

namespace host {
namespace {

// Shared by the shell, which reads it, and the test functions below, which write it. It lives
// inside the shell, so a new shell starts with empty queues and no hook. Handles count from 1
// because create_window returns 0 for a refusal.
struct Script {
    Hwnd next_window = 1;
    bool refuse_windows = false;
    Point desktop;
    std::function<void()> wait_hook;
    std::deque<int> box_answers;
    std::deque<std::optional<std::string>> file_answers;
};

// Points into the living HeadlessShell and is null otherwise, which turns the setters and
// injectors below into no-ops.
Script* g_script = nullptr;

class HeadlessShell final : public detail::Shell {
public:
    HeadlessShell()
    {
        // Reads config(), so the configuration must be stored before the shell is made.
        script_.desktop = Point{config().desktop_w, config().desktop_h};
        g_script = &script_;
    }
    ~HeadlessShell() override { g_script = nullptr; }

    Hwnd create_window(const detail::NativeWindow&) override
    {
        // A refusal uses up no number: after handle 1, a refused call gives 0 and the next
        // accepted one gives 2.
        return script_.refuse_windows ? 0 : script_.next_window++;
    }
    void destroy_window(Hwnd) override {}
    void show_window(Hwnd, bool) override {}
    void raise_window(Hwnd) override {}
    void set_title(Hwnd, const std::string&) override {}
    void pump_events() override {}

    bool wait_events() override
    {
        // With no window system, only the hook can bring an event, so without one the wait fails
        // instead of blocking for ever.
        if (!script_.wait_hook)
            return false;
        // The hook may replace itself; keep it alive while it runs.
        const std::function<void()> hook = script_.wait_hook;
        hook();
        Msg msg;
        // The hook runs once per wait; if it left nothing for peek_message to find, the wait fails
        // too.
        return peek_message(msg, false);
    }

    bool warp_pointer(Hwnd, Point) override { return true; }
    void apply_cursor(bool) override {}
    Point desktop_size() override { return script_.desktop; }

    int show_message_box(Hwnd, const detail::MessageBoxSpec& spec) override
    {
        // With one answer queued, the first box takes it and the second falls back to its own
        // return_id.
        if (script_.box_answers.empty())
            return spec.return_id;
        const int answer = script_.box_answers.front();
        script_.box_answers.pop_front();
        return answer;
    }

    std::optional<std::string> choose_file(Hwnd, const FileDialogRequest&) override
    {
        // A queued nullopt also reads as a cancel but uses up its turn: after pushing nullopt and
        // then a path, the first dialog is cancelled and the second gets the path.
        if (script_.file_answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = script_.file_answers.front();
        script_.file_answers.pop_front();
        return answer;
    }

private:
    Script script_;
};

// Every injector ends here, so events are dropped unless a headless shell is alive.
void inject(const detail::Event& e)
{
    if (g_script)
        detail::queue_event(e);
}

}  // namespace

namespace detail {
std::unique_ptr<Shell> make_headless_shell() { return std::make_unique<HeadlessShell>(); }
}  // namespace detail

namespace test {

using Kind = detail::Event::Kind;

// Changes the script only, not config(); the next shell starts from the configured size again.
void set_desktop_size(int w, int h)
{
    if (g_script)
        g_script->desktop = Point{w, h};
}

void inject_key(Hwnd hwnd, int vk, bool down, bool alt, bool repeat)
{
    detail::Event e{Kind::Key, hwnd};
    e.vk = vk;
    e.down = down;
    e.alt = alt;
    e.repeat = repeat;
    inject(e);
}

void inject_mouse_move(Hwnd hwnd, int x, int y)
{
    detail::Event e{Kind::MouseMove, hwnd};
    e.x = x;
    e.y = y;
    inject(e);
}

void inject_mouse_button(Hwnd hwnd, int button, bool down, int x, int y)
{
    detail::Event e{Kind::MouseButton, hwnd};
    e.button = button;
    e.down = down;
    e.x = x;
    e.y = y;
    inject(e);
}

void inject_mouse_leave(Hwnd hwnd) { inject(detail::Event{Kind::MouseLeave, hwnd}); }

void inject_window_moved(Hwnd hwnd, int x, int y)
{
    detail::Event e{Kind::Moved, hwnd};
    e.x = x;
    e.y = y;
    inject(e);
}

void inject_activate(Hwnd hwnd, bool gained)
{
    detail::Event e{Kind::Focus, hwnd};
    e.gained = gained;
    inject(e);
}

void inject_minimise(Hwnd hwnd) { inject(detail::Event{Kind::Minimised, hwnd}); }
void inject_restore(Hwnd hwnd) { inject(detail::Event{Kind::Restored, hwnd}); }
void inject_close(Hwnd hwnd) { inject(detail::Event{Kind::Close, hwnd}); }

// Replaces the earlier hook; an empty function removes it. Set from inside a running hook, the new
// one first runs at the next wait.
void set_wait_hook(std::function<void()> hook)
{
    if (g_script)
        g_script->wait_hook = std::move(hook);
}

void refuse_windows(bool refuse)
{
    if (g_script)
        g_script->refuse_windows = refuse;
}

void push_message_box_answer(int answer)
{
    if (g_script)
        g_script->box_answers.push_back(answer);
}

void push_file_dialog_answer(std::optional<std::string> path)
{
    if (g_script)
        g_script->file_answers.push_back(std::move(path));
}

}  // namespace test
}  // namespace host
