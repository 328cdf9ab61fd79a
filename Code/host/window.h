#pragma once
// Windows, the message queue and the program's compiled-in resources.
// Native events become queued window messages; only WM_NCCREATE is sent
// synchronously (from create_window), so nothing reaches a window procedure
// before the message loop runs. In the SDL back end a window handle is the
// SDL window id (SDL_GetWindowFromID finds the window).
#include <cstdint>

#include "host/winapi.h"

namespace host {

struct Msg {
    Hwnd hwnd = 0;
    uint32_t message = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
    uint32_t time = 0;  // milliseconds() when queued
};

using WndProc = intptr_t (*)(Hwnd, uint32_t, uintptr_t, intptr_t);
using IconId = uint32_t;      // 0: none
using CursorId = uint32_t;    // 0: none
using AccelTable = uint32_t;  // 0: none

struct WindowClass {
    const char* name = nullptr;
    WndProc proc = nullptr;
    IconId large = 0;
    IconId small = 0;
    CursorId cursor = 0;
    uint32_t style = 0;
};

// Registers a class by name (copied); false when the name is taken or the
// record has no name or procedure.
bool register_class(const WindowClass& wc);

// Creates a window of a registered class at the outer rectangle (x, y, w, h)
// that adjust_window_rect gave. A caption style gives a window of the
// adjusted client size; a style without caption bits gives a desktop full
// screen window. WM_NCCREATE is sent before this returns, with the creation
// parameter itself as lParam; a zero answer destroys the window. Shown at
// once when the style has WS_VISIBLE. Returns 0 on failure.
Hwnd create_window(const char* cls, const char* title, uint32_t style, int x, int y, int w, int h,
                   void* create_param);

// The window's user-data slot (GWL_USERDATA); null for an unknown window.
void set_user_data(Hwnd hwnd, void* data);
void* get_user_data(Hwnd hwnd);

// The default procedure: WM_NCCREATE answers 1; WM_SETCURSOR in the client
// area shows the class cursor and answers 1; everything else (WM_COMMAND
// included) is ignored with 0.
intptr_t def_window_proc(Hwnd hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);

void show_window(Hwnd hwnd, bool show);
bool is_window_visible(Hwnd hwnd);
void enable_window(Hwnd hwnd, bool enable);
void bring_to_top(Hwnd hwnd);
void set_window_text(Hwnd hwnd, const char* text);
// Nothing to do: the renderer presents whole frames.
void repaint(Hwnd hwnd);
// The client rectangle grown by a nominal frame for the style (a caption
// bar with a caption style, a border with a border style, a menu bar when
// asked); create_window takes the same frame off again.
Rect adjust_window_rect(Rect client, uint32_t style, bool menu);

// Takes the next message for any window without waiting; false when there
// is none. WM_QUIT is returned once the queue is otherwise empty; remove
// clears it.
bool peek_message(Msg& msg, bool remove);
// Waits for the next message: >0 a message, 0 WM_QUIT, -1 when the wait
// fails (headless: nothing can arrive any more).
int get_message(Msg& msg);
// Calls the procedure of the message's window; 0 for no window or WM_QUIT.
intptr_t dispatch_message(const Msg& msg);
// Nothing to do: WM_CHAR is never routed.
void translate_message(const Msg& msg);
// Queues a message behind those already waiting.
void post_message(Hwnd hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Asks the loop to end with the code once the queue is empty.
void post_quit_message(int code);

// The compiled-in accelerator table 108 (Ctrl+Shift+F8 gives command
// 40001); 0 for any other id.
AccelTable load_accelerators(int id);
// On a key press matching the table, sends WM_COMMAND (id, 1 in the high
// word) to the window's procedure and returns true.
bool translate_accelerator(Hwnd hwnd, AccelTable table, const Msg& msg);
// Copies compiled-in string 1 "Vellquorrant" or 2 "Puzzle|*.puz|" into buf
// (at most size - 1 characters, always terminated when size > 0). Returns
// the characters copied; 0 for an unknown id.
int load_string(int id, char* buf, int size);
// Icons 101 (32 x 32) and 107 (16 x 16); 0 for any other id.
IconId load_icon(int id);

}  // namespace host
