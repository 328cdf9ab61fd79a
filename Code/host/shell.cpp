// Start and stop of the window services, and SIGINT/SIGTERM as a close
// request, so the program ends the way the close box ends it.
#include <csignal>
#include <cstdio>

#include "host/host.h"
#include "host/internal.h"
#include "host/shell_internal.h"

namespace host::detail {
namespace {

std::unique_ptr<Shell> g_shell;
volatile std::sig_atomic_t g_close_signal = 0;

constexpr int kCloseSignals[] = {SIGINT, SIGTERM};
struct sigaction g_previous[2];

void on_close_signal(int) { g_close_signal = 1; }

void install_signal_handlers()
{
    struct sigaction action = {};
    action.sa_handler = on_close_signal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i)
        sigaction(kCloseSignals[i], &action, &g_previous[i]);
}

void restore_signal_handlers()
{
    for (int i = 0; i < 2; ++i)
        sigaction(kCloseSignals[i], &g_previous[i], nullptr);
}

void stop_shell()
{
    if (!g_shell)
        return;
    restore_signal_handlers();
    reset_dialogs();
    reset_cursor();
    reset_queue();
    reset_windows();
    g_shell.reset();
    g_close_signal = 0;
}

}  // namespace

Shell& shell() { return *g_shell; }

bool termination_pending() { return g_close_signal != 0; }

bool start_shell()
{
    g_shell = is_headless() ? make_headless_shell() : make_sdl_shell();
    if (!g_shell)
        return false;
    start_clock();
    install_signal_handlers();
    on_shutdown(stop_shell);
    return true;
}

void pump()
{
    g_shell->pump_events();
    // A signal before the window exists waits for it.
    if (!g_close_signal || window_handles().empty())
        return;
    g_close_signal = 0;
    for (Hwnd hwnd : window_handles())
        queue_event(Event{Event::Kind::Close, hwnd});
}

}  // namespace host::detail
