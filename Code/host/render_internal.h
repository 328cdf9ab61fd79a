#pragma once
// Internal to the renderer: the presentation back ends and the rasterizer's
// entry points (blits in render_blit.cpp, triangles in render_triangle.cpp
// with glyph quads in render_glyph.cpp, all ending in the span kernels of
// render_span.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "host/render.h"

namespace host::detail {

// Shows frames in one window and carries the cursor; one per device.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Shows a frame of 0xAARRGGBB words (alpha ignored). false: failed.
    virtual bool present(const uint32_t* argb, int w, int h) = 0;
    // A minimised full-screen window has lost its device.
    virtual bool minimised() = 0;
    virtual bool client_size(int* w, int* h) = 0;
    virtual void set_cursor(const DeviceCursor& cursor) = 0;
    virtual void show_cursor(bool show) = 0;
};

// SDL back end (sdl/render_sdl.cpp).
bool sdl_video_start();
void sdl_video_stop();
bool sdl_display_mode(DisplayMode* mode);
std::unique_ptr<RenderBackend> make_sdl_backend(const PresentParams& params);

// Headless back end (headless/render_headless.cpp).
bool headless_display_mode(DisplayMode* mode);
std::unique_ptr<RenderBackend> make_headless_backend(const PresentParams& params);

// The colour and depth planes that drawing writes.
struct Target {
    uint32_t* color;
    float* depth;
    int width, height;
};

// A texture's texels as 0xAARRGGBB, rows of width.
struct TexelView {
    const uint32_t* texels;
    int width, height;
};

// A headless device told to write no pixels (see test::RenderHooks).
bool pixels_skipped();
// Fills r (clipped) with colour and/or depth.
void fill_rect(const Target& t, Rect r, bool color, uint32_t argb, bool depth, float z);
// Blits src of tex with its anchor at (ax, ay); see Sprite::draw.
void blit_sprite(const Target& t, const TexelView& tex, Rect src, int ax, int ay, float z,
                 uint32_t argb, uint32_t mirror, bool alpha_blend);
// Rasterizes count triangles of v with the given states.
void draw_triangles(const Target& t, const Vertex* v, int count, const RenderState& state);
// Copies rectangle sr of src to dst at p; both already checked. A 16-bit
// source into 32-bit storage is expanded, equal formats are copied.
void copy_pixels(const PixelBuffer& src, Rect sr, PixelBuffer& dst, Point p);
// The whole buffer as 0xAARRGGBB, rows of width.
void expand_pixels(const PixelBuffer& src, std::vector<uint32_t>* out);
// The bits of Texture::coverage: per row, which texels have alpha above 0.
void coverage_bits(const TexelView& tex, std::vector<uint64_t>* out);

}  // namespace host::detail
