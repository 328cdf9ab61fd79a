#pragma once
// Internal to the SDL back end: the SDL window behind a window handle, for
// the presenter and the cursor code.
#include <SDL.h>

#include "host/winapi.h"

namespace host::sdl {

// The SDL window of a host window, or nullptr when there is none.
SDL_Window* window_for(Hwnd hwnd);

}  // namespace host::sdl
