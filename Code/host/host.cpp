/*
 * Keeps the one configuration in force and brackets the life of the services. init stores the
 * configuration before it starts the shell, which may read it; services then register hooks, which
 * shutdown runs and removes. The configuration itself outlasts shutdown.
 */
#include "host/host.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/internal.h"
#include "host/shell_internal.h"

namespace host {
namespace {
struct State {
    bool initialised = false;
    Config config;
    std::vector<void (*)()> shutdown_hooks;
};

State& state()
{
    static State s;
    return s;
}

// Unset, empty and "0" are false; any other text is true, even "false" or "00".
bool env_flag(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

int module_token;
}  // namespace

Config default_config()
{
    Config c;
    c.headless = env_flag("VELLQUORRANT_HEADLESS");
    c.install_keys.push_back("HKLM\\Software\\Orlisca\\Vellquorrant");
    return c;
}

bool init(const Config& config)
{
    State& s = state();
    if (s.initialised)
        shutdown();
    s.config = config;
    // The environment can only switch headless on, never off.
    if (env_flag("VELLQUORRANT_HEADLESS"))
        s.config.headless = true;
    s.initialised = true;
    if (!detail::start_shell()) {
        shutdown();
        return false;
    }
    return true;
}

void shutdown()
{
    State& s = state();
    // Services release in the reverse order of their first use.
    while (!s.shutdown_hooks.empty()) {
        auto hook = s.shutdown_hooks.back();
        // Removed before it runs, so a hook that registers something finds a consistent list, and
        // the loop picks up the addition.
        s.shutdown_hooks.pop_back();
        hook();
    }
    s.initialised = false;
}

bool is_initialised() { return state().initialised; }
Backend backend() { return state().config.headless ? Backend::Headless : Backend::Sdl; }
bool is_headless() { return backend() == Backend::Headless; }
const Config& config() { return state().config; }
void* module_instance() { return &module_token; }

namespace detail {
void on_shutdown(void (*hook)())
{
    for (auto h : state().shutdown_hooks)
        if (h == hook)
            return;
    state().shutdown_hooks.push_back(hook);
}
}  // namespace detail

}  // namespace host
