#pragma once
// The renderer: our own software rasterizer behind the operations that the
// device, canvas and font classes call, with the result codes they compare.
// The frame is a 32-bit ARGB buffer with a float depth buffer; sprites and
// triangles are drawn at once, in call order. Presentation goes through SDL
// (one streaming texture per window) or, headless, is counted for tests.
// Objects are made by their creator and freed with release(); textures and
// surfaces are reference counted and may outlive their device.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/winapi.h"

namespace host {

// Texel formats, numbered as the platform classes store them.
enum Format : uint32_t {
    FMT_UNKNOWN = 0,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    X4R4G4B4 = 30,
    D24S8 = 75,
};
// Bytes of one texel: 4, 2, or 0 for a format we cannot store.
int format_bytes(Format format);

// Device::clear flags.
constexpr uint32_t CLEAR_TARGET = 0x1, CLEAR_ZBUFFER = 0x2, CLEAR_STENCIL = 0x4;
// Sprite::begin flag: alpha blending, texels of alpha 0 discarded.
constexpr uint32_t SPRITE_ALPHABLEND = 0x10;
// Sprite::draw mirror bits: left-right and top-bottom about the anchor.
constexpr uint32_t MIRROR_X = 0x1, MIRROR_Y = 0x10;

// Comparison functions of the depth and alpha tests.
enum CmpFunc : int {
    CMP_NEVER = 1, CMP_LESS, CMP_EQUAL, CMP_LESSEQUAL,
    CMP_GREATER, CMP_NOTEQUAL, CMP_GREATEREQUAL, CMP_ALWAYS,
};

struct Point3f {
    float x, y, z;
};

struct DisplayMode {
    int w, h;
    Format format;
};

// width x height 0 x 0 (windowed): the window's client size.
struct PresentParams {
    bool windowed;
    int width, height;
    Format format;
    Hwnd window;
};

struct Caps {
    int max_texture_w = 4096, max_texture_h = 4096;
    bool square_only = false;
};

// What the machine's device offers: its texture limits, and the back-buffer
// and texture formats it does not make. Devices are made and asked by it.
struct DeviceProfile {
    Caps caps;
    std::vector<Format> refused_back_buffers;
    std::vector<Format> refused_textures;
};

class Texture;
class Surface;
class VertexBuffer;
class Device;

// The states that triangle drawing reads; a state block is a saved copy.
// Blending is SRCALPHA / INVSRCALPHA. Textures are sampled with clamped
// addressing.
struct RenderState {
    Texture* tex = nullptr;
    bool z_enable = true, z_write = true;
    int z_func = CMP_LESSEQUAL;
    bool blend = false;
    bool alpha_test = false;
    int alpha_func = CMP_ALWAYS;
    uint8_t alpha_ref = 0;
    bool linear_min = false, linear_mag = false;
};

// A transformed vertex (XYZRHW | DIFFUSE | TEX1), 28 bytes. Pixel centres
// lie at whole coordinates.
struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse;  // 0xAARRGGBB
    float u, v;
};
static_assert(sizeof(Vertex) == 28);

// Texels of one image in their own format, rows of width x bytes, zeroed
// when made. Stored as words so that 32-bit texels are read as themselves.
struct PixelBuffer {
    int width = 0, height = 0;
    Format format = FMT_UNKNOWN;
    int bytes = 0;  // per texel
    int pitch = 0;  // per row
    std::vector<uint32_t> words;

    uint8_t* row(int y) { return reinterpret_cast<uint8_t*>(words.data()) + static_cast<size_t>(y) * pitch; }
    const uint8_t* row(int y) const
    {
        return reinterpret_cast<const uint8_t*>(words.data()) + static_cast<size_t>(y) * pitch;
    }
};

class Renderer {
public:
    // The renderer root; nullptr when the display cannot be used.
    static Renderer* create();
    void release();

    // The desktop's size and format (X8R8G8B8 for 4 bytes a pixel). false:
    // unreadable.
    bool display_mode(DisplayMode* mode);
    // Whether a device may use these display and back-buffer formats.
    bool check_device_type(Format display, Format back, bool windowed);
    // A device for the window; nullptr with *hr D3DERR_INVALIDCALL (bad
    // parameters) or D3DERR_NOTAVAILABLE (format refused).
    Device* create_device(const PresentParams& params, HResult* hr);

private:
    Renderer() = default;
    ~Renderer() = default;
    bool video_ = false;  // holds the SDL video subsystem
};

class Texture {
public:
    // Only level 0 exists. rect nullptr: the whole texture.
    HResult lock(int level, const Rect* rect, void** bits, int* pitch);
    // As lock, for reading only: the unlock leaves the expanded copy valid.
    HResult lock_read(int level, const Rect* rect, const void** bits, int* pitch);
    HResult unlock(int level);
    Format format() const { return pixels_.format; }
    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    void add_ref() { ++refs_; }
    void release();

    const PixelBuffer& pixels() const { return pixels_; }
    // The texels as 0xAARRGGBB, rows of width: what drawing reads. Other
    // formats keep an expanded copy, made again after every lock.
    const uint32_t* argb() const;
    // Where the texels' alpha is not 0: row y's bit x is bit x % 64 of word
    // y coverage_pitch() + x / 64. Made again after every lock for writing.
    const uint64_t* coverage() const;
    int coverage_pitch() const { return (pixels_.width + 63) / 64; }

private:
    friend class Device;
    Texture() = default;
    PixelBuffer pixels_;
    mutable std::vector<uint32_t> argb_;
    mutable std::vector<uint64_t> coverage_;
    mutable bool argb_stale_ = true, coverage_stale_ = true;
    int refs_ = 1;
    bool locked_ = false;
    bool writing_ = false;  // the current lock may change texels
};

class Surface {
public:
    // rect nullptr: the whole surface. The back buffer cannot be locked.
    HResult lock(const Rect* rect, void** bits, int* pitch);
    HResult unlock();
    void desc(int* w, int* h, Format* format) const;
    void add_ref() { ++refs_; }
    void release();

    const PixelBuffer& pixels() const { return pixels_; }

private:
    friend class Device;
    Surface() = default;
    PixelBuffer pixels_;  // the back buffer stores A8R8G8B8 whatever it reports
    Format reported_ = FMT_UNKNOWN;
    bool back_buffer_ = false;
    int refs_ = 1;
    bool locked_ = false;
};

class VertexBuffer {
public:
    // discard: the old contents may go (they are kept here).
    HResult lock(bool discard, void** p);
    HResult unlock();
    // Frees the buffer; it must be gone before a device reset.
    void release();

    uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

private:
    friend class Device;
    VertexBuffer() = default;
    std::vector<uint8_t> bytes_;
    Device* device_ = nullptr;
    bool locked_ = false;
};

namespace detail {
class RenderBackend;
struct Target;
}

// The device cursor as a device holds it.
struct DeviceCursor {
    bool set = false, visible = false;
    int hot_x = 0, hot_y = 0, width = 0, height = 0;
    int x = 0, y = 0;
    std::vector<uint32_t> argb;  // rows top first
};

class Device {
public:
    Caps caps() const;
    // S_OK, D3DERR_DEVICELOST (skip the frame) or D3DERR_DEVICENOTRESET
    // (call reset). Full screen, a minimised window loses the device.
    HResult test_cooperative_level();
    // Rebuilds the frame, restores the default states and drops the device
    // cursor. Fails while lost, and while any vertex buffer is alive.
    HResult reset(const PresentParams& params);
    HResult begin_scene();
    HResult end_scene();
    // Shows the frame: SDL texture to the window with vsync (paced to the
    // refresh where the display cannot be waited for); headless,
    // counted. D3DERR_DEVICELOST while the device is lost.
    HResult present();
    // Fills n rectangles (n 0: the whole frame) of colour and/or depth; the
    // colour is written as given, stencil is ignored.
    HResult clear(int n, const Rect* rects, uint32_t flags, uint32_t argb, float z, uint32_t stencil);
    void set_state(const RenderState& state);
    RenderState state() const { return state_; }
    // Zeroed, in their own format; textures survive a reset.
    HResult create_texture(int w, int h, int levels, Format format, Texture** out);
    HResult create_surface(int w, int h, Format format, Surface** out);
    // The frame as a surface (add-ref'd: release it).
    HResult back_buffer(Surface** out);
    // Copies a rectangle (nullptr: all) of src to dst at dst_pt, without
    // blend or depth. D3DERR_INVALIDCALL when either rectangle leaves its
    // surface or the formats differ.
    HResult update_surface(Surface* src, const Rect* src_rect, Surface* dst, Point dst_pt);
    HResult create_vertex_buffer(uint32_t bytes, VertexBuffer** out);
    // Draws tri_count triangles of Vertex from first_vertex inside a scene,
    // with the current states; top-left fill rule, no culling.
    HResult draw_triangle_list(VertexBuffer* vb, int first_vertex, int tri_count);
    // The device cursor: an A8R8G8B8 image with its hot spot.
    HResult set_cursor_properties(int hot_x, int hot_y, Surface* argb);
    // Recorded only: the system moves the cursor itself.
    void set_cursor_position(int x, int y);
    // Shows or hides the device cursor; returns whether it was shown.
    bool show_cursor(bool show);
    void release();

    // For the sprite drawer and the tests.
    bool in_scene() const { return in_scene_; }
    detail::Target target();
    const Surface* frame() const { return frame_; }
    const float* depth() const { return depth_.data(); }
    int presented() const { return presented_; }
    const DeviceCursor& cursor() const { return cursor_; }

private:
    friend class Renderer;
    friend class VertexBuffer;
    Device() = default;
    ~Device();
    bool build_frame(const PresentParams& params);

    PresentParams params_{};
    std::unique_ptr<detail::RenderBackend> backend_;
    Surface* frame_ = nullptr;
    std::vector<float> depth_;
    RenderState state_;
    std::vector<VertexBuffer*> buffers_;
    std::vector<Vertex> vertex_scratch_;
    bool in_scene_ = false;
    bool lost_ = false;  // a real loss seen by the back end
    int presented_ = 0;
    DeviceCursor cursor_;
};

// The D3DX sprite drawer's stand-in: exact texel-to-pixel blits, drawn at
// once in call order, depth tested less-or-equal and written.
class Sprite {
public:
    // D3DERR_INVALIDCALL without a device.
    static HResult create(Device* device, Sprite** out);
    // Inside a scene only.
    HResult begin(uint32_t flags);
    HResult end();
    // Draws src (nullptr: the whole texture) with its top-left at pos,
    // rounded; source coordinates clamp to the texture's edge, argb
    // modulates, depth outside 0..1 draws nothing. A mirror bit reflects the
    // image about the anchor, so it covers [x - w, x) instead of [x, x + w).
    HResult draw(Texture* tex, const Rect* src, Point3f pos, uint32_t argb, uint32_t mirror);
    void on_lost_device() {}
    void on_reset_device() {}
    void release();

private:
    Sprite() = default;
    Device* device_ = nullptr;
    bool begun_ = false;
    uint32_t flags_ = 0;
};

// The bitmaps of a cursor as the system hands them out: 32-bit words, rows
// bottom first. A monochrome cursor has no colour bitmap and its mask holds
// the AND mask above the XOR mask (twice the cursor's height).
struct CursorBitmaps {
    int hot_x = 0, hot_y = 0;
    int width = 0, mask_height = 0;
    std::vector<uint32_t> mask;
    std::vector<uint32_t> colour;
};
// The class cursor of a window: the standard arrow, the only one the
// program registers. false without a window.
bool class_cursor_bitmaps(Hwnd window, CursorBitmaps* out);

}  // namespace host
