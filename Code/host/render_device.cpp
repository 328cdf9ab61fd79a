// The renderer's objects: the root, the device with its frame and depth
// planes, textures, surfaces and vertex buffers, the device profile and
// the test hooks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "host/host.h"
#include "host/host_test.h"
#include "host/internal.h"
#include "host/render_internal.h"

namespace host {
namespace {

constexpr int kMaxSurfaceSide = 8192;
constexpr uint32_t kMaxVertexBytes = 16u << 20;

Device* g_current = nullptr;  // the device the test hooks look at

test::RenderHooks& hooks_storage()
{
    static test::RenderHooks h;
    return h;
}

DeviceProfile& profile_storage()
{
    static DeviceProfile p;
    return p;
}

void reset_hooks()
{
    hooks_storage() = test::RenderHooks{};
    profile_storage() = DeviceProfile{};
}

test::RenderHooks& hooks()
{
    detail::on_shutdown(reset_hooks);
    return hooks_storage();
}

const DeviceProfile& profile()
{
    detail::on_shutdown(reset_hooks);
    return profile_storage();
}

}  // namespace

bool detail::pixels_skipped() { return hooks_storage().skip_pixels && is_headless(); }

namespace {

bool contains(const std::vector<Format>& formats, Format f)
{
    return std::find(formats.begin(), formats.end(), f) != formats.end();
}

// Zeroed storage for w x h texels; false when it cannot be had.
bool make_pixels(PixelBuffer* p, int w, int h, Format format)
{
    const int bytes = format_bytes(format);
    if (bytes == 0 || w <= 0 || h <= 0)
        return false;
    const size_t pitch = static_cast<size_t>(w) * bytes;
    try {
        p->words.assign((pitch * h + 3) / 4, 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    p->width = w;
    p->height = h;
    p->format = format;
    p->bytes = bytes;
    p->pitch = static_cast<int>(pitch);
    return true;
}

// Whether r lies inside a w x h image and is not empty.
bool rect_inside(const Rect& r, int w, int h)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= w && r.bottom <= h;
}

// The lock of a pixel buffer: the rectangle's first texel and the pitch.
HResult lock_pixels(PixelBuffer& p, bool* locked, const Rect* rect, void** bits, int* pitch)
{
    const Rect whole{0, 0, p.width, p.height};
    const Rect r = rect ? *rect : whole;
    if (*locked || !bits || !pitch || !rect_inside(r, p.width, p.height))
        return D3DERR_INVALIDCALL;
    *bits = p.row(r.top) + static_cast<size_t>(r.left) * p.bytes;
    *pitch = p.pitch;
    *locked = true;
    return S_OK;
}

}  // namespace

int format_bytes(Format format)
{
    switch (format) {
    case A8R8G8B8:
    case X8R8G8B8: return 4;
    case R5G6B5:
    case X1R5G5B5:
    case A1R5G5B5:
    case A4R4G4B4:
    case X4R4G4B4: return 2;
    default: return 0;
    }
}

// ---- Renderer ---------------------------------------------------------------

Renderer* Renderer::create()
{
    const bool video = !is_headless();
    if (video && !detail::sdl_video_start())
        return nullptr;
    auto* r = new Renderer;
    r->video_ = video;
    return r;
}

void Renderer::release()
{
    if (video_)
        detail::sdl_video_stop();
    delete this;
}

bool Renderer::display_mode(DisplayMode* mode)
{
    if (!mode || hooks().fail_display_mode)
        return false;
    return is_headless() ? detail::headless_display_mode(mode) : detail::sdl_display_mode(mode);
}

bool Renderer::check_device_type(Format display, Format back, bool windowed)
{
    if (format_bytes(display) == 0 || format_bytes(back) == 0 || contains(profile().refused_back_buffers, back))
        return false;
    DisplayMode mode{};
    return !windowed || (display_mode(&mode) && mode.format == display);
}

Device* Renderer::create_device(const PresentParams& params, HResult* hr)
{
    test::RenderHooks& h = hooks();
    h.device_attempts.push_back(params.format);
    HResult result = D3DERR_INVALIDCALL;
    Device* device = nullptr;
    if (params.window == 0 || format_bytes(params.format) == 0) {
        result = D3DERR_INVALIDCALL;
    } else if (contains(profile().refused_back_buffers, params.format)) {
        result = D3DERR_NOTAVAILABLE;
    } else {
        device = new Device;
        device->params_ = params;
        device->backend_ = is_headless() ? detail::make_headless_backend(params) : detail::make_sdl_backend(params);
        if (device->backend_ && device->build_frame(params)) {
            g_current = device;
            result = S_OK;
        } else {
            delete device;
            device = nullptr;
        }
    }
    if (hr)
        *hr = result;
    return device;
}

// ---- Device -----------------------------------------------------------------

Device::~Device()
{
    if (state_.tex)
        state_.tex->release();
    if (frame_)
        frame_->release();
    for (VertexBuffer* vb : buffers_)
        vb->device_ = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

void Device::release() { delete this; }

bool Device::build_frame(const PresentParams& params)
{
    int w = params.width, h = params.height;
    if (params.windowed && w == 0 && h == 0 && !backend_->client_size(&w, &h))
        return false;
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide)
        return false;
    if (!frame_) {
        frame_ = new Surface;
        frame_->back_buffer_ = true;
    }
    if (!make_pixels(&frame_->pixels_, w, h, A8R8G8B8))
        return false;
    frame_->reported_ = params.format;
    depth_.assign(static_cast<size_t>(w) * h, 1.0f);
    return true;
}

detail::Target Device::target()
{
    PixelBuffer& p = frame_->pixels_;
    return {p.words.data(), depth_.data(), p.width, p.height};
}

Caps Device::caps() const { return profile_storage().caps; }

HResult Device::test_cooperative_level()
{
    const test::RenderHooks& h = hooks();
    const bool minimised = !params_.windowed && backend_->minimised();
    lost_ = lost_ || minimised;
    if (minimised || h.loss == test::DeviceLoss::Lost)
        return D3DERR_DEVICELOST;
    if (lost_ || h.loss == test::DeviceLoss::NotReset)
        return D3DERR_DEVICENOTRESET;
    return S_OK;
}

HResult Device::reset(const PresentParams& params)
{
    test::RenderHooks& h = hooks();
    if (h.loss == test::DeviceLoss::Lost || (!params.windowed && backend_->minimised()))
        return D3DERR_DEVICELOST;
    if (!buffers_.empty() || format_bytes(params.format) == 0)
        return D3DERR_INVALIDCALL;
    if (h.failing_resets > 0) {
        --h.failing_resets;
        return D3DERR_DEVICELOST;
    }
    if (!build_frame(params))
        return D3DERR_INVALIDCALL;
    params_ = params;
    set_state(RenderState{});
    in_scene_ = false;
    lost_ = false;
    h.loss = test::DeviceLoss::None;
    cursor_ = DeviceCursor{};
    backend_->show_cursor(false);
    return S_OK;
}

HResult Device::begin_scene()
{
    if (in_scene_)
        return D3DERR_INVALIDCALL;
    in_scene_ = true;
    return S_OK;
}

HResult Device::end_scene()
{
    if (!in_scene_)
        return D3DERR_INVALIDCALL;
    in_scene_ = false;
    return S_OK;
}

HResult Device::present()
{
    if (test_cooperative_level() != S_OK)
        return D3DERR_DEVICELOST;
    const PixelBuffer& p = frame_->pixels_;
    if (!backend_->present(p.words.data(), p.width, p.height))
        return E_FAIL;
    ++presented_;
    return S_OK;
}

HResult Device::clear(int n, const Rect* rects, uint32_t flags, uint32_t argb, float z, uint32_t)
{
    if (n < 0 || (n > 0 && !rects))
        return D3DERR_INVALIDCALL;
    const bool color = flags & CLEAR_TARGET, depth = flags & CLEAR_ZBUFFER;
    const float zc = std::clamp(std::isnan(z) ? 1.0f : z, 0.0f, 1.0f);
    if (detail::pixels_skipped())
        return S_OK;
    const detail::Target t = target();
    if (n == 0)
        detail::fill_rect(t, Rect{0, 0, t.width, t.height}, color, argb, depth, zc);
    for (int i = 0; i < n; ++i)
        detail::fill_rect(t, rects[i], color, argb, depth, zc);
    return S_OK;
}

void Device::set_state(const RenderState& state)
{
    if (state.tex)
        state.tex->add_ref();
    if (state_.tex)
        state_.tex->release();
    state_ = state;
}

HResult Device::create_texture(int w, int h, int levels, Format format, Texture** out)
{
    const Caps c = caps();
    if (!out || levels < 0 || w > c.max_texture_w || h > c.max_texture_h || (c.square_only && w != h))
        return D3DERR_INVALIDCALL;
    if (contains(profile().refused_textures, format))
        return D3DERR_NOTAVAILABLE;
    auto* t = new Texture;
    if (!make_pixels(&t->pixels_, w, h, format)) {
        delete t;
        return format_bytes(format) ? E_OUTOFMEMORY : D3DERR_INVALIDCALL;
    }
    *out = t;
    return S_OK;
}

HResult Device::create_surface(int w, int h, Format format, Surface** out)
{
    if (!out || w > kMaxSurfaceSide || h > kMaxSurfaceSide)
        return D3DERR_INVALIDCALL;
    auto* s = new Surface;
    if (!make_pixels(&s->pixels_, w, h, format)) {
        delete s;
        return format_bytes(format) && w > 0 && h > 0 ? E_OUTOFMEMORY : D3DERR_INVALIDCALL;
    }
    s->reported_ = format;
    *out = s;
    return S_OK;
}

HResult Device::back_buffer(Surface** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    frame_->add_ref();
    *out = frame_;
    return S_OK;
}

HResult Device::update_surface(Surface* src, const Rect* src_rect, Surface* dst, Point dst_pt)
{
    if (!src || !dst || src == dst || src->locked_ || dst->locked_ || src->reported_ != dst->reported_)
        return D3DERR_INVALIDCALL;
    const PixelBuffer& from = src->pixels_;
    const Rect r = src_rect ? *src_rect : Rect{0, 0, from.width, from.height};
    if (!rect_inside(r, from.width, from.height))
        return D3DERR_INVALIDCALL;
    const int64_t right = int64_t{dst_pt.x} + (r.right - r.left), bottom = int64_t{dst_pt.y} + (r.bottom - r.top);
    if (dst_pt.x < 0 || dst_pt.y < 0 || right > dst->pixels_.width || bottom > dst->pixels_.height)
        return D3DERR_INVALIDCALL;
    detail::copy_pixels(from, r, dst->pixels_, dst_pt);
    return S_OK;
}

HResult Device::create_vertex_buffer(uint32_t bytes, VertexBuffer** out)
{
    if (!out || bytes == 0 || bytes > kMaxVertexBytes)
        return D3DERR_INVALIDCALL;
    auto* vb = new VertexBuffer;
    vb->bytes_.assign(bytes, 0);
    vb->device_ = this;
    buffers_.push_back(vb);
    *out = vb;
    return S_OK;
}

HResult Device::draw_triangle_list(VertexBuffer* vb, int first_vertex, int tri_count)
{
    if (!in_scene_ || !vb || vb->device_ != this || vb->locked_ || first_vertex < 0 || tri_count < 0)
        return D3DERR_INVALIDCALL;
    const uint64_t end = (uint64_t(first_vertex) + uint64_t(tri_count) * 3) * sizeof(Vertex);
    if (end > vb->bytes_.size())
        return D3DERR_INVALIDCALL;
    if (detail::pixels_skipped())
        return S_OK;
    std::vector<Vertex>& verts = vertex_scratch_;  // the buffer's bytes as vertices
    verts.resize(static_cast<size_t>(tri_count) * 3);
    std::memcpy(verts.data(), vb->bytes_.data() + size_t(first_vertex) * sizeof(Vertex), verts.size() * sizeof(Vertex));
    detail::draw_triangles(target(), verts.data(), tri_count, state_);
    return S_OK;
}

HResult Device::set_cursor_properties(int hot_x, int hot_y, Surface* argb)
{
    if (!argb || argb->back_buffer_ || argb->pixels_.format != A8R8G8B8)
        return D3DERR_INVALIDCALL;
    const PixelBuffer& p = argb->pixels_;
    if (hot_x < 0 || hot_y < 0 || hot_x >= p.width || hot_y >= p.height)
        return D3DERR_INVALIDCALL;
    cursor_.set = true;
    cursor_.hot_x = hot_x;
    cursor_.hot_y = hot_y;
    cursor_.width = p.width;
    cursor_.height = p.height;
    cursor_.argb.assign(p.words.begin(), p.words.begin() + static_cast<size_t>(p.width) * p.height);
    backend_->set_cursor(cursor_);
    return S_OK;
}

void Device::set_cursor_position(int x, int y)
{
    cursor_.x = x;
    cursor_.y = y;
}

bool Device::show_cursor(bool show)
{
    const bool was = cursor_.visible;
    cursor_.visible = show;
    backend_->show_cursor(show);
    return was;
}

// ---- Textures, surfaces, vertex buffers -----------------------------------

HResult Texture::lock(int level, const Rect* rect, void** bits, int* pitch)
{
    if (level != 0)
        return D3DERR_INVALIDCALL;
    const HResult hr = lock_pixels(pixels_, &locked_, rect, bits, pitch);
    if (Succeeded(hr))
        writing_ = argb_stale_ = coverage_stale_ = true;
    return hr;
}

HResult Texture::lock_read(int level, const Rect* rect, const void** bits, int* pitch)
{
    if (level != 0 || !bits)
        return D3DERR_INVALIDCALL;
    void* p = nullptr;
    const HResult hr = lock_pixels(pixels_, &locked_, rect, &p, pitch);
    if (Succeeded(hr)) {
        writing_ = false;
        *bits = p;
    }
    return hr;
}

HResult Texture::unlock(int level)
{
    if (level != 0 || !locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    argb_stale_ |= writing_;
    coverage_stale_ |= writing_;
    return S_OK;
}

const uint32_t* Texture::argb() const
{
    if (pixels_.format == A8R8G8B8)
        return pixels_.words.data();
    if (argb_stale_) {
        detail::expand_pixels(pixels_, &argb_);
        argb_stale_ = false;
    }
    return argb_.data();
}

const uint64_t* Texture::coverage() const
{
    if (coverage_stale_) {
        detail::coverage_bits(detail::TexelView{argb(), width(), height()}, &coverage_);
        coverage_stale_ = false;
    }
    return coverage_.data();
}

void Texture::release()
{
    if (--refs_ == 0)
        delete this;
}

HResult Surface::lock(const Rect* rect, void** bits, int* pitch)
{
    if (back_buffer_)
        return D3DERR_INVALIDCALL;
    return lock_pixels(pixels_, &locked_, rect, bits, pitch);
}

HResult Surface::unlock()
{
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return S_OK;
}

void Surface::desc(int* w, int* h, Format* format) const
{
    if (w)
        *w = pixels_.width;
    if (h)
        *h = pixels_.height;
    if (format)
        *format = reported_;
}

void Surface::release()
{
    if (--refs_ == 0)
        delete this;
}

HResult VertexBuffer::lock(bool, void** p)
{
    if (locked_ || !p)
        return D3DERR_INVALIDCALL;
    *p = bytes_.data();
    locked_ = true;
    return S_OK;
}

HResult VertexBuffer::unlock()
{
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return S_OK;
}

void VertexBuffer::release()
{
    if (device_) {
        auto& list = device_->buffers_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    delete this;
}

// ---- Test hooks -------------------------------------------------------------

namespace test {

FrameView back_buffer()
{
    if (!g_current)
        return {};
    const PixelBuffer& p = g_current->frame()->pixels();
    return {p.words.data(), g_current->depth(), p.width, p.height};
}

int presented_frames() { return g_current ? g_current->presented() : 0; }

void set_device_lost(DeviceLoss loss) { hooks().loss = loss; }

RenderHooks& render_hooks() { return hooks(); }

DeviceProfile& device_profile()
{
    profile();
    return profile_storage();
}

DeviceCursor device_cursor() { return g_current ? g_current->cursor() : DeviceCursor{}; }

}  // namespace test
}  // namespace host
