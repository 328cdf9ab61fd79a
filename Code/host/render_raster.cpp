// The rasterizer's hot loops. Everything works on spans of one row: texels
// are fetched and converted to 0xAARRGGBB for the span, then one tight loop
// tests depth and blends. No per-pixel calls through pointers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/render_internal.h"
#include "host/render_texel.h"

namespace host::detail {
namespace {

// Per-span scratch, sized to the widest span seen.
struct Scratch {
    std::vector<uint32_t> color;
    std::vector<float> z;
    std::vector<uint8_t> keep;

    void fit(int n)
    {
        if (static_cast<int>(color.size()) < n) {
            color.resize(n);
            z.resize(n);
            keep.resize(n);
        }
    }
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

template <int Func, class T>
constexpr bool compare(T a, T b)
{
    if constexpr (Func == CMP_NEVER) return false;
    else if constexpr (Func == CMP_LESS) return a < b;
    else if constexpr (Func == CMP_EQUAL) return a == b;
    else if constexpr (Func == CMP_LESSEQUAL) return a <= b;
    else if constexpr (Func == CMP_GREATER) return a > b;
    else if constexpr (Func == CMP_NOTEQUAL) return a != b;
    else if constexpr (Func == CMP_GREATEREQUAL) return a >= b;
    else return true;
}

// Calls fn.template operator()<Func>() for a comparison function; unknown
// values compare as ALWAYS.
template <class Fn>
void with_cmp(int func, Fn&& fn)
{
    switch (func) {
    case CMP_NEVER: fn.template operator()<CMP_NEVER>(); break;
    case CMP_LESS: fn.template operator()<CMP_LESS>(); break;
    case CMP_EQUAL: fn.template operator()<CMP_EQUAL>(); break;
    case CMP_LESSEQUAL: fn.template operator()<CMP_LESSEQUAL>(); break;
    case CMP_GREATER: fn.template operator()<CMP_GREATER>(); break;
    case CMP_NOTEQUAL: fn.template operator()<CMP_NOTEQUAL>(); break;
    case CMP_GREATEREQUAL: fn.template operator()<CMP_GREATEREQUAL>(); break;
    default: fn.template operator()<CMP_ALWAYS>(); break;
    }
}

// The sprite's last stage: alpha-0 discard, depth z <= stored, blend.
template <bool AlphaBlend>
void sprite_span(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t a = s >> 24;
        if (AlphaBlend && a == 0)
            continue;
        if (!(z <= zbuf[i]))
            continue;
        zbuf[i] = z;
        dst[i] = (!AlphaBlend || a == 255) ? s : blend(s, dst[i], a);
    }
}

// Texels of one texture row for dest pixels x = 0..n-1, column
// col0 + dir * x, clamped to the row.
template <Format F>
void fetch_row(const uint8_t* row, int width, int64_t col0, int dir, int n, uint32_t* out)
{
    const int64_t last = width - 1;
    for (int i = 0; i < n; ++i) {
        const int64_t c = std::clamp<int64_t>(col0 + static_cast<int64_t>(dir) * i, 0, last);
        out[i] = load_texel<F>(row, static_cast<int>(c));
    }
}

void modulate_span(uint32_t* c, int n, uint32_t argb)
{
    if (argb == 0xFFFFFFFFu)
        return;
    if ((argb & 0x00FFFFFFu) == 0x00FFFFFFu) {  // alpha only: the common fade of a sprite
        const uint32_t a = argb >> 24;
        for (int i = 0; i < n; ++i)
            c[i] = mul8(c[i] >> 24, a) << 24 | (c[i] & 0x00FFFFFFu);
        return;
    }
    for (int i = 0; i < n; ++i)
        c[i] = modulate(c[i], argb);
}

}  // namespace

void fill_rect(const Target& t, Rect r, bool color, uint32_t argb, bool depth, float z)
{
    const int x0 = std::max(r.left, 0), x1 = std::min(r.right, t.width);
    const int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, t.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int y = y0; y < y1; ++y) {
        const size_t at = static_cast<size_t>(y) * t.width;
        if (color)
            std::fill(t.color + at + x0, t.color + at + x1, argb);
        if (depth)
            std::fill(t.depth + at + x0, t.depth + at + x1, z);
    }
}

void blit_sprite(const Target& t, const PixelBuffer& tex, Rect src, int ax, int ay, float z, uint32_t argb,
                 uint32_t mirror, bool alpha_blend)
{
    const int64_t w = int64_t{src.right} - src.left, h = int64_t{src.bottom} - src.top;
    const bool mx = mirror & MIRROR_X, my = mirror & MIRROR_Y;
    const int64_t x0 = mx ? ax - w : ax, y0 = my ? ay - h : ay;
    const int64_t cx0 = std::max<int64_t>(x0, 0), cx1 = std::min<int64_t>(x0 + w, t.width);
    const int64_t cy0 = std::max<int64_t>(y0, 0), cy1 = std::min<int64_t>(y0 + h, t.height);
    if (cx0 >= cx1 || cy0 >= cy1 || tex.width <= 0 || tex.height <= 0)
        return;
    const int n = static_cast<int>(cx1 - cx0);
    const int dir = mx ? -1 : 1;
    const int64_t col0 = mx ? src.left + (ax - 1 - cx0) : src.left + (cx0 - ax);
    const bool direct = !mx && col0 >= 0 && col0 + n <= tex.width && argb == 0xFFFFFFFFu;
    Scratch& s = scratch();
    s.fit(n);
    with_format(tex.format, [&]<Format F>() {
        for (int64_t y = cy0; y < cy1; ++y) {
            const int64_t r = my ? src.top + (ay - 1 - y) : src.top + (y - ay);
            const uint8_t* row = tex.row(static_cast<int>(std::clamp<int64_t>(r, 0, tex.height - 1)));
            const uint32_t* texels = s.color.data();
            if (F == A8R8G8B8 && direct) {
                texels = reinterpret_cast<const uint32_t*>(row) + col0;
            } else {
                fetch_row<F>(row, tex.width, col0, dir, n, s.color.data());
                modulate_span(s.color.data(), n, argb);
            }
            const size_t at = static_cast<size_t>(y) * t.width + cx0;
            if (alpha_blend)
                sprite_span<true>(t.color + at, t.depth + at, texels, n, z);
            else
                sprite_span<false>(t.color + at, t.depth + at, texels, n, z);
        }
    });
}

void copy_pixels(const PixelBuffer& src, Rect sr, PixelBuffer& dst, Point p)
{
    const int n = sr.right - sr.left;
    for (int y = sr.top; y < sr.bottom; ++y) {
        const uint8_t* from = src.row(y) + static_cast<size_t>(sr.left) * src.bytes;
        uint8_t* to = dst.row(p.y + (y - sr.top)) + static_cast<size_t>(p.x) * dst.bytes;
        if (src.bytes == dst.bytes) {
            std::memcpy(to, from, static_cast<size_t>(n) * src.bytes);
            continue;
        }
        with_format(src.format, [&]<Format F>() {
            for (int i = 0; i < n; ++i) {
                const uint32_t c = load_texel<F>(from, i);
                std::memcpy(to + i * 4, &c, 4);
            }
        });
    }
}

// ---- Triangles ------------------------------------------------------------

namespace {

constexpr int64_t kSub = 256;           // sub-pixel steps per pixel
constexpr double kMaxCoord = 1 << 20;   // pixels; farther vertices are clamped

int64_t floor_div(int64_t a, int64_t b)  // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// One edge a -> b; inside where dx (py - ay) - dy (px - ax) + bias >= 0.
struct Edge {
    int64_t dx, dy, ax, ay, bias;
};

Edge make_edge(const int64_t* a, const int64_t* b)
{
    Edge e{b[0] - a[0], b[1] - a[1], a[0], a[1], 0};
    const bool top_left = (e.dy == 0 && e.dx > 0) || e.dy < 0;
    e.bias = top_left ? 0 : -1;
    return e;
}

// Narrows [lo, hi] to the pixel centres of row py inside the edge.
void clip_to_edge(const Edge& e, int64_t py, int64_t* lo, int64_t* hi)
{
    const int64_t k = e.dx * (py * kSub - e.ay) + e.dy * e.ax + e.bias;
    if (e.dy == 0) {
        if (k < 0)
            *hi = *lo - 1;
    } else if (e.dy > 0) {
        *hi = std::min(*hi, floor_div(k, kSub * e.dy));
    } else {
        *lo = std::max(*lo, ceil_div(-k, -kSub * e.dy));
    }
}

// A value's plane over the triangle: v(x, y) = at + dx (x - x0) + dy (y - y0).
struct Plane {
    double at, dx, dy;
    double eval(double x0, double y0, double x, double y) const { return at + dx * (x - x0) + dy * (y - y0); }
};

Plane make_plane(const double* x, const double* y, double v0, double v1, double v2, double area)
{
    const double a = v1 - v0, b = v2 - v0;
    return {v0, (a * (y[2] - y[0]) - b * (y[1] - y[0])) / area, (b * (x[1] - x[0]) - a * (x[2] - x[0])) / area};
}

int64_t to_fixed16(double v)
{
    return static_cast<int64_t>(std::clamp(v, -1e12, 1e12) * 65536.0);
}

template <Format F>
void sample_point(const PixelBuffer& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out)
{
    const int64_t wl = tex.width - 1, hl = tex.height - 1;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int64_t tx = std::clamp<int64_t>(u >> 16, 0, wl), ty = std::clamp<int64_t>(v >> 16, 0, hl);
        out[i] = load_texel<F>(tex.row(static_cast<int>(ty)), static_cast<int>(tx));
    }
}

uint32_t lerp_texel(uint32_t a, uint32_t b, uint32_t f)  // f in 0..256
{
    uint32_t rb = ((a & 0x00FF00FFu) * (256 - f) + (b & 0x00FF00FFu) * f) >> 8;
    uint32_t ag = ((a >> 8) & 0x00FF00FFu) * (256 - f) + ((b >> 8) & 0x00FF00FFu) * f;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

template <Format F>
void sample_linear(const PixelBuffer& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out)
{
    const int64_t wl = tex.width - 1, hl = tex.height - 1;
    u -= 32768;  // texel centres
    v -= 32768;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int64_t x0 = u >> 16, y0 = v >> 16;
        const uint32_t fx = static_cast<uint32_t>((u >> 8) & 255), fy = static_cast<uint32_t>((v >> 8) & 255);
        const int c0 = static_cast<int>(std::clamp<int64_t>(x0, 0, wl));
        const int c1 = static_cast<int>(std::clamp<int64_t>(x0 + 1, 0, wl));
        const uint8_t* r0 = tex.row(static_cast<int>(std::clamp<int64_t>(y0, 0, hl)));
        const uint8_t* r1 = tex.row(static_cast<int>(std::clamp<int64_t>(y0 + 1, 0, hl)));
        const uint32_t top = lerp_texel(load_texel<F>(r0, c0), load_texel<F>(r0, c1), fx);
        const uint32_t bottom = lerp_texel(load_texel<F>(r1, c0), load_texel<F>(r1, c1), fx);
        out[i] = lerp_texel(top, bottom, fy);
    }
}

// Alpha test into keep[]: 1 where the pixel goes on.
void alpha_test_span(const uint32_t* c, int n, const RenderState& st, uint8_t* keep)
{
    if (!st.alpha_test) {
        std::fill(keep, keep + n, 1);
        return;
    }
    const uint32_t ref = st.alpha_ref;
    with_cmp(st.alpha_func, [&]<int Func>() {
        for (int i = 0; i < n; ++i)
            keep[i] = compare<Func>(c[i] >> 24, ref);
    });
}

template <int ZFunc, bool Blend>
void write_span(uint32_t* dst, float* zbuf, const uint32_t* c, const float* z, const uint8_t* keep, int n,
                bool z_write)
{
    for (int i = 0; i < n; ++i) {
        if (!keep[i] || !compare<ZFunc>(z[i], zbuf[i]))
            continue;
        if (z_write)
            zbuf[i] = z[i];
        dst[i] = Blend ? blend(c[i], dst[i], c[i] >> 24) : c[i];
    }
}

// Everything about one triangle that stays fixed across its rows.
struct Setup {
    double x[3], y[3];
    Plane u, v, z, ch[4];  // ch: a, r, g, b of the diffuse colour
    bool flat;
    uint32_t diffuse;
    bool linear;
};

void shade_span(const Target& t, const Setup& s, const RenderState& st, int64_t py, int64_t xs, int n)
{
    Scratch& sc = scratch();
    sc.fit(n);
    uint32_t* c = sc.color.data();
    const double fx = static_cast<double>(xs), fy = static_cast<double>(py);
    const PixelBuffer* tex = st.tex ? &st.tex->pixels() : nullptr;
    if (tex && tex->width > 0 && tex->height > 0) {
        const int64_t u = to_fixed16(s.u.eval(s.x[0], s.y[0], fx, fy) * tex->width);
        const int64_t v = to_fixed16(s.v.eval(s.x[0], s.y[0], fx, fy) * tex->height);
        const int64_t du = to_fixed16(s.u.dx * tex->width), dv = to_fixed16(s.v.dx * tex->height);
        with_format(tex->format, [&]<Format F>() {
            if (s.linear)
                sample_linear<F>(*tex, u, v, du, dv, n, c);
            else
                sample_point<F>(*tex, u, v, du, dv, n, c);
        });
    } else {
        std::fill(c, c + n, 0xFFFFFFFFu);  // no texture: the diffuse colour alone
    }
    if (s.flat) {
        modulate_span(c, n, s.diffuse);
    } else {
        int64_t ch[4], dch[4];
        for (int k = 0; k < 4; ++k) {
            ch[k] = to_fixed16(s.ch[k].eval(s.x[0], s.y[0], fx, fy));
            dch[k] = to_fixed16(s.ch[k].dx);
        }
        for (int i = 0; i < n; ++i) {
            uint32_t d = 0;
            for (int k = 0; k < 4; ++k) {
                d = d << 8 | static_cast<uint32_t>(std::clamp<int64_t>((ch[k] + 32768) >> 16, 0, 255));
                ch[k] += dch[k];
            }
            c[i] = modulate(c[i], d);
        }
    }
    float* z = sc.z.data();
    const double z0 = s.z.eval(s.x[0], s.y[0], fx, fy);
    for (int i = 0; i < n; ++i)
        z[i] = static_cast<float>(z0 + s.z.dx * i);
    alpha_test_span(c, n, st, sc.keep.data());
    for (int i = 0; i < n; ++i)  // clipped at the near and far planes
        sc.keep[i] &= z[i] >= 0.0f && z[i] <= 1.0f;

    const size_t at = static_cast<size_t>(py) * t.width + xs;
    const int zfunc = st.z_enable ? st.z_func : CMP_ALWAYS;
    const bool z_write = st.z_enable && st.z_write;
    with_cmp(zfunc, [&]<int ZFunc>() {
        if (st.blend)
            write_span<ZFunc, true>(t.color + at, t.depth + at, c, z, sc.keep.data(), n, z_write);
        else
            write_span<ZFunc, false>(t.color + at, t.depth + at, c, z, sc.keep.data(), n, z_write);
    });
}

void draw_triangle(const Target& t, const Vertex* tri, const RenderState& st)
{
    const Vertex* v[3] = {&tri[0], &tri[1], &tri[2]};
    int64_t p[3][2];
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]->x) || !std::isfinite(v[i]->y))
            return;
        p[i][0] = std::llround(std::clamp<double>(v[i]->x, -kMaxCoord, kMaxCoord) * kSub);
        p[i][1] = std::llround(std::clamp<double>(v[i]->y, -kMaxCoord, kMaxCoord) * kSub);
    }
    int64_t area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
    if (area == 0)
        return;
    if (area < 0) {  // either winding draws: make the inside positive
        std::swap(v[1], v[2]);
        std::swap(p[1], p[2]);
        area = -area;
    }
    const Edge edges[3] = {make_edge(p[0], p[1]), make_edge(p[1], p[2]), make_edge(p[2], p[0])};

    Setup s{};
    for (int i = 0; i < 3; ++i) {
        s.x[i] = static_cast<double>(p[i][0]) / kSub;
        s.y[i] = static_cast<double>(p[i][1]) / kSub;
    }
    const double a = static_cast<double>(area) / (kSub * kSub);
    s.u = make_plane(s.x, s.y, v[0]->u, v[1]->u, v[2]->u, a);
    s.v = make_plane(s.x, s.y, v[0]->v, v[1]->v, v[2]->v, a);
    s.z = make_plane(s.x, s.y, v[0]->z, v[1]->z, v[2]->z, a);
    s.diffuse = v[0]->diffuse;
    s.flat = v[0]->diffuse == v[1]->diffuse && v[0]->diffuse == v[2]->diffuse;
    if (!s.flat) {
        for (int k = 0; k < 4; ++k) {
            auto channel = [k](const Vertex* x) { return static_cast<double>((x->diffuse >> (24 - 8 * k)) & 255); };
            s.ch[k] = make_plane(s.x, s.y, channel(v[0]), channel(v[1]), channel(v[2]), a);
        }
    }
    if (st.tex) {  // more than one texel per pixel: minification
        const double tw = st.tex->width(), th = st.tex->height();
        const double rho = std::max({std::fabs(s.u.dx * tw), std::fabs(s.u.dy * tw), std::fabs(s.v.dx * th),
                                     std::fabs(s.v.dy * th)});
        s.linear = rho > 1.0 ? st.linear_min : st.linear_mag;
    }

    const int64_t min_y = std::min({p[0][1], p[1][1], p[2][1]}), max_y = std::max({p[0][1], p[1][1], p[2][1]});
    const int64_t min_x = std::min({p[0][0], p[1][0], p[2][0]}), max_x = std::max({p[0][0], p[1][0], p[2][0]});
    const int64_t row0 = std::max<int64_t>(ceil_div(min_y, kSub), 0);
    const int64_t row1 = std::min<int64_t>(floor_div(max_y, kSub), t.height - 1);
    const int64_t col0 = std::max<int64_t>(ceil_div(min_x, kSub), 0);
    const int64_t col1 = std::min<int64_t>(floor_div(max_x, kSub), t.width - 1);
    for (int64_t py = row0; py <= row1; ++py) {
        int64_t lo = col0, hi = col1;
        for (const Edge& e : edges)
            clip_to_edge(e, py, &lo, &hi);
        if (lo <= hi)
            shade_span(t, s, st, py, lo, static_cast<int>(hi - lo + 1));
    }
}

}  // namespace

void draw_triangles(const Target& t, const Vertex* v, int count, const RenderState& state)
{
    for (int i = 0; i < count; ++i)
        draw_triangle(t, v + 3 * i, state);
}

}  // namespace host::detail
