#pragma once
// Cursor, key state and system metrics.
#include <cstdint>
#include <vector>

#include "host/window.h"

namespace host {

// Screen coordinates: windowed, desktop pixels (client origin plus client
// position); full screen, the window's own client pixels.
// The last pointer position seen, in screen coordinates.
Point get_cursor_pos();
// Moves the pointer; false when no window can take it.
bool set_cursor_pos(Point screen);
Point screen_to_client(Hwnd hwnd, Point p);
Point client_to_screen(Hwnd hwnd, Point p);

// The key's state as of the key messages taken from the queue so far.
bool key_is_down(int vk);

enum class SysCursor { Arrow };
// The arrow of our own 32 x 32 monochrome image.
CursorId load_system_cursor(SysCursor which);
// SetCursor: the cursor shown over the client area; 0 hides it.
void set_cursor(CursorId cursor);
// ShowCursor: shows or hides the system cursor (no display counter).
void show_system_cursor(bool show);

struct CursorImage {
    int w = 0;
    int h = 0;
    int hot_x = 0;
    int hot_y = 0;
    bool monochrome = true;
    std::vector<uint8_t> and_mask;  // one byte per pixel, top row first; 1 keeps the screen
    std::vector<uint32_t> colour;   // XOR colour per pixel as 0x00RRGGBB
};
// The image of a cursor (what the device cursor copies); empty for 0.
CursorImage cursor_image(CursorId cursor);

// The primary desktop's size in pixels (headless: the configured size).
int screen_width();
int screen_height();
// The desktop has no swapped-button setting that we can read: always false.
bool mouse_buttons_swapped();

}  // namespace host
