#pragma once
// SDL keys as Windows virtual-key codes and key messages. Pure: it takes
// SDL's numbers (SDL_Keycode, SDL_Scancode, SDL_Keymod) and needs no
// display, so its table can be tested anywhere.
#include <cstdint>

namespace host::sdl {

struct KeyMessage {
    int vk = 0;            // 0: the key makes no message
    uint32_t message = 0;  // WM_KEYDOWN/UP or WM_SYSKEYDOWN/UP
};

KeyMessage map_key(int32_t keycode, int32_t scancode, uint16_t mod, bool down);

}  // namespace host::sdl
