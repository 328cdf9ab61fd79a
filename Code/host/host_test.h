#pragma once
// The host's test surface: the manual clock, injected window-system events,
// scripted dialog answers and what was shown, the device profile and the
// renderer's faults and frames, the headless audio output, and the faults of
// the sound, glyph, music and store services. Everything here is cleared by
// host::shutdown; the records are kept by the headless back end only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/dialog.h"
#include "host/glyphs.h"
#include "host/music.h"
#include "host/render.h"
#include "host/window.h"

namespace host::test {

// Moves the manual clock forward (headless only).
void advance_clock(int64_t ns);
// The desktop size that screen_width/screen_height report headless.
void set_desktop_size(int w, int h);

// Window-system events, converted exactly as the SDL back end converts its
// events (the queued messages follow the same rules).
// A key by virtual-key code; alt: Alt is held.
void inject_key(Hwnd hwnd, int vk, bool down, bool alt = false, bool repeat = false);
// Pointer motion to client (x, y).
void inject_mouse_move(Hwnd hwnd, int x, int y);
// button 1 left, 3 right (SDL's numbering); others are ignored.
void inject_mouse_button(Hwnd hwnd, int button, bool down, int x, int y);
void inject_mouse_leave(Hwnd hwnd);
// The window manager moved the client origin to (x, y).
void inject_window_moved(Hwnd hwnd, int x, int y);
// The window gains (true) or loses the input focus.
void inject_activate(Hwnd hwnd, bool gained);
void inject_minimise(Hwnd hwnd);
void inject_restore(Hwnd hwnd);
// The window manager's close request.
void inject_close(Hwnd hwnd);
// Runs when get_message would block on an empty queue; it may inject
// events or post messages. Without one (or when it adds nothing) the wait
// fails with -1.
void set_wait_hook(std::function<void()> hook);

// The window system refuses every new window (true) or makes them again.
void refuse_windows(bool refuse);

// Message boxes: answers taken in order (when none is left, the default
// button), and a record of every box shown.
void push_message_box_answer(int answer);
struct ShownBox {
    std::string text;
    std::string caption;
    uint32_t style = 0;
    int answer = 0;
};
const std::vector<ShownBox>& shown_boxes();

// File dialogs: answers taken in order; nullopt (and no answer left) is the
// user cancelling. The path goes through the same checks as zenity's.
void push_file_dialog_answer(std::optional<std::string> path);
const std::vector<FileDialogRequest>& file_dialogs_shown();

// Messages that reached def_window_proc, in order.
const std::vector<Msg>& default_proc_log();

struct WindowInfo {
    std::string cls;
    std::string title;
    int x = 0, y = 0, w = 0, h = 0;  // client rectangle in screen coordinates
    bool visible = false;
    bool enabled = true;
    bool fullscreen = false;
};
// False for an unknown window.
bool window_info(Hwnd hwnd, WindowInfo* out);


// ---- Renderer ----

// The current device's frame (the last device made); empty without one.
struct FrameView {
    const uint32_t* pixels = nullptr;  // 0xAARRGGBB, rows of width
    const float* depth = nullptr;
    int width = 0, height = 0;
    uint32_t at(int x, int y) const { return pixels[y * width + x]; }
    float depth_at(int x, int y) const { return depth[y * width + x]; }
};
FrameView back_buffer();
// Frames the current device has presented.
int presented_frames();

enum class DeviceLoss { None, Lost, NotReset };
// Drives the current device's cooperative level.
void set_device_lost(DeviceLoss loss);

// The profile of the machine the next devices are made on (the renderer's
// own: nothing refused, 4096 x 4096 textures).
DeviceProfile& device_profile();

// Faults and settings the renderer takes from tests.
struct RenderHooks {
    std::vector<Format> device_attempts;       // every create_device format, in order
    bool fail_display_mode = false;
    int failing_resets = 0;                    // resets to refuse before one succeeds
    int client_w = 794, client_h = 575;        // headless client size of a window
    DeviceLoss loss = DeviceLoss::None;
    // Headless devices validate and count every draw but write no pixel:
    // game runs that only need the drawn actors, not their picture.
    bool skip_pixels = false;
};
RenderHooks& render_hooks();

// The current device's cursor; an unset one without a device.
DeviceCursor device_cursor();

// ---- Sound, glyphs, music, store ----

// Headless: mixes `frames` frames (interleaved at the output's channel
// count) into out; writes nothing when no mixer exists. Time passes only
// here.
void render_audio(int16_t* out, int frames);
// Takes the buffer away as the system would: stopped, lost, samples gone.
void lose_sound(SoundBuffer* buffer);
// While on, glyph_face_open gives a face with known boxes, for any name:
// advance em / 2 + (c & 3), cell height em + em / 4, baseline at em; the
// ink is full coverage inside the cell inset by one pixel, none for the
// space.
void stub_glyphs(bool on);
// Opens the face's regular style and emboldens it synthetically, as
// glyph_face_open does where no bold face is installed.
GlyphFace* glyph_face_open_synthetic_bold(const char* face, int em_px);
// A piece of any bytes, without the checks of music_make_piece, so a test
// can play what the synthesizer itself fails on. S_OK or E_OUTOFMEMORY.
HResult make_unchecked_piece(const void* smf, size_t n, MusicPiece** out);
// The next store rewrite writes and syncs its temporary file, then stops
// before the rename and fails, as a crash at that moment would.
void interrupt_next_store_write();

}  // namespace host::test
