#pragma once
// The host: our stand-in for the operating-system and DirectX services that
// the platform classes call. Only code below Code/host includes SDL2,
// FreeType, fontconfig or FluidSynth. Everything runs on the main thread,
// except the audio callback hidden inside the mixer.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class Backend { Sdl, Headless };

struct Config {
    // Headless: no SDL video or audio at all; tests read the back buffer and
    // the mixed samples. Also chosen by VELLQUORRANT_HEADLESS=1.
    bool headless = false;
    // The desktop that the headless back end reports.
    int desktop_w = 1024;
    int desktop_h = 768;
    uint32_t desktop_format = 22;  // X8R8G8B8
    // Settings store file; empty: $XDG_CONFIG_HOME/vellquorrant/registry.txt.
    std::string store_path;
    // Keys the store creates when they are missing after its load (the
    // installer's work), e.g. "HKLM\\Software\\Orlisca\\Vellquorrant".
    std::vector<std::string> install_keys;
    // Folder of the single-instance lock; empty: $XDG_RUNTIME_DIR, else a
    // per-user folder below /tmp.
    std::string lock_dir;
    // General MIDI soundfonts, first existing wins; empty: the Debian paths.
    std::vector<std::string> soundfonts;
};

// Starts the host with the given configuration (environment overrides
// applied). Returns false when the chosen back end cannot start.
bool init(const Config& config);
// Releases every host resource; safe to call when init was never called.
void shutdown();
// True between init and shutdown.
bool is_initialised();

Backend backend();
bool is_headless();
// The configuration in force (after environment overrides).
const Config& config();
// A non-null token that stands for the program's module handle.
void* module_instance();

// Default configuration for this program: the product key to install and
// VELLQUORRANT_HEADLESS from the environment.
Config default_config();

}  // namespace host

// The services: windows and messages, input, single instance, clock, dialogs.
#include "host/clock.h"
#include "host/dialog.h"
#include "host/input.h"
#include "host/instance.h"
#include "host/window.h"
