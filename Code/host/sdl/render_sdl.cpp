// SDL presentation: one SDL renderer and one streaming texture per window.
// A host window handle is the SDL window id. Full screen draws the frame at
// its own logical size, letterboxed; presentation waits for vsync, and
// where it cannot, the pacer waits for the display's refresh instead.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "host/frame_pacer.h"
#include "host/render_internal.h"

namespace host::detail {
namespace {

// Puts finished 32-bit frames on a window through an SDL renderer, and reports the desktop mode.
// make_sdl_backend finds the window by its id and hands a new renderer to the backend, which owns
// it from then on. Each present fits the texture to the frame, uploads the pixels, clears the bars
// if there are any, draws, shows the result and then lets the pacer sleep. The texture is kept
// from one frame to the next until the frame size changes.
class SdlBackend : public RenderBackend {
public:
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer, bool windowed)
        : window_(window), renderer_(renderer), windowed_(windowed), pacer_(refresh_rate(window))
    {
    }

    ~SdlBackend() override
    {
        // The default cursor goes in first, so the cursor being freed is no longer the current
        // one.
        if (cursor_) {
            SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_FreeCursor(cursor_);
        }
        // The texture belongs to the renderer, so it must go first.
        if (texture_)
            SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    bool present(const uint32_t* argb, int w, int h) override
    {
        if (!fit_texture(w, h))
            return false;
        SDL_UpdateTexture(texture_, nullptr, argb, w * 4);
        // A 640x480 frame on a 1920x1080 screen is scaled by 2.25 to 1440x1080, which leaves 240
        // pixels at each side that the copy does not touch. A frame that fills the output
        // overwrites every pixel and needs no clear.
        if (!covers_output(w, h)) {  // the letterbox bars
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0)
            return false;
        SDL_RenderPresent(renderer_);
        pace();
        return true;
    }

    bool minimised() override { return SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED; }

    bool client_size(int* w, int* h) override
    {
        SDL_GetWindowSize(window_, w, h);
        return *w > 0 && *h > 0;
    }

    void set_cursor(const DeviceCursor& c) override
    {
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(c.argb.data()), c.width,
                                                                c.height, 32, c.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!image)
            return;
        SDL_Cursor* made = SDL_CreateColorCursor(image, c.hot_x, c.hot_y);
        SDL_FreeSurface(image);
        if (!made)
            return;
        // The new cursor is in use before the old one is freed; a failure above leaves the old one
        // in place.
        SDL_SetCursor(made);
        if (cursor_)
            SDL_FreeCursor(cursor_);
        cursor_ = made;
    }

    void show_cursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

private:
    // Whether a frame of w x h fills the whole output, with no bars to clear.
    bool covers_output(int w, int h)
    {
        int ow = 0, oh = 0;
        // A failed size query counts as not covered, which costs only a clear.
        return SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && ow == w && oh == h;
    }

    // Static because the constructor calls it while the members are still being set up. 0 means
    // that the rate is not known.
    static int refresh_rate(SDL_Window* window)
    {
        SDL_DisplayMode mode;
        return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
    }

    void pace()
    {
        using Clock = std::chrono::steady_clock;
        // Taken after SDL_RenderPresent returns, so time spent waiting for vsync has already
        // passed.
        const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
        const int64_t wait = pacer_.delay_after_present(now.count());
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    }

    // The streaming texture matches the frame; full screen scales it to fit.
    bool fit_texture(int w, int h)
    {
        if (texture_ && w == texture_w_ && h == texture_h_)
            return true;
        if (texture_)
            SDL_DestroyTexture(texture_);
        // RGB888 is 32 bits per pixel in SDL, with the top byte unused, so the frame's alpha has
        // no effect.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        // Stored even when creation failed: the null texture_ makes the next call try again.
        texture_w_ = w;
        texture_h_ = h;
        // Without a logical size, a windowed frame is stretched over the whole window.
        if (!windowed_)
            SDL_RenderSetLogicalSize(renderer_, w, h);
        return texture_ != nullptr;
    }

    // Not owned: the destructor leaves the window alone.
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    bool windowed_;
    SDL_Cursor* cursor_ = nullptr;
    FramePacer pacer_;
};

}  // namespace

// SDL counts the starts of a subsystem, so each successful start needs its own stop.
bool sdl_video_start() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

void sdl_video_stop() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool sdl_display_mode(DisplayMode* mode)
{
    SDL_DisplayMode d;
    if (SDL_GetDesktopDisplayMode(0, &d) != 0)
        return false;
    // Kept for 24 and 32 bits. Of the 16-bit formats only RGB565 becomes R5G6B5; the others, such
    // as ARGB1555, become X1R5G5B5.
    Format format = X8R8G8B8;
    if (SDL_BITSPERPIXEL(d.format) == 16)
        format = d.format == SDL_PIXELFORMAT_RGB565 ? R5G6B5 : X1R5G5B5;
    else if (SDL_BITSPERPIXEL(d.format) == 15)
        format = X1R5G5B5;
    *mode = {d.w, d.h, format};
    return true;
}

std::unique_ptr<RenderBackend> make_sdl_backend(const PresentParams& params)
{
    SDL_Window* window = SDL_GetWindowFromID(params.window);
    if (!window)
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        return nullptr;
    return std::make_unique<SdlBackend>(window, renderer, params.windowed);
}

}  // namespace host::detail
