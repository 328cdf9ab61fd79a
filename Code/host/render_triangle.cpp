// Triangles: snapped to sub-pixels, walked by edge functions with the
// top-left rule, shaded span by span (point or bilinear samples, flat or
// Gouraud colour, alpha and depth tests, blending). Two triangles that
// split an axis-aligned rectangle, as text quads do, are drawn as rows, and
// as glyph blits (render_glyph.cpp) where their texels map one to one.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/render_glyph.h"
#include "host/render_internal.h"
#include "host/render_raster.h"
#include "host/render_span.h"
#include "host/render_texel.h"

namespace host::detail {
namespace {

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

// A triangle snapped to sub-pixels and wound so that its inside is positive.
struct Tri {
    int64_t p[3][2];
    const Vertex* v[3];
};

// One edge a -> b: a pixel centre (px, py) is inside where
// k(py) - 256 dy px >= 0, k(py) = dx (256 py - ay) + dy ax + bias; the bias
// of -1 keeps edges that are neither top nor left exclusive. Rows are
// stepped without division: k = q d + r with d = 256 |dy|.
class EdgeWalk {
public:
    EdgeWalk(const int64_t* a, const int64_t* b, int64_t py)
    {
        const int64_t dx = b[0] - a[0], dy = b[1] - a[1];
        const bool top_left = (dy == 0 && dx > 0) || dy < 0;
        k_ = dx * (py * kSub - a[1]) + dy * a[0] + (top_left ? 0 : -1);
        dk_ = dx * kSub;
        sign_ = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        if (sign_ != 0) {
            d_ = kSub * (dy > 0 ? dy : -dy);
            q_ = floor_div(k_, d_);
            r_ = k_ - q_ * d_;
            dq_ = floor_div(dk_, d_);
            dr_ = dk_ - dq_ * d_;
        }
    }

    // Narrows [lo, hi] to the pixel centres of the current row inside the edge.
    void clip(int64_t* lo, int64_t* hi) const
    {
        if (sign_ > 0)
            *hi = std::min(*hi, q_);
        else if (sign_ < 0)
            *lo = std::max(*lo, -q_);
        else if (k_ < 0)
            *hi = *lo - 1;
    }

    void next_row()
    {
        k_ += dk_;
        q_ += dq_;
        r_ += dr_;
        if (r_ >= d_) {
            r_ -= d_;
            ++q_;
        }
    }

private:
    int64_t k_, dk_;
    int sign_;
    int64_t d_ = 1, q_ = 0, r_ = 0, dq_ = 0, dr_ = 0;
};

// A value's plane over the triangle, anchored at its first vertex.
struct Plane {
    double at, dx, dy;
};

// Everything about one triangle that stays fixed across its rows.
struct Setup {
    double x0, y0;
    Plane u, v, z;
    Plane ch[4];  // a, r, g, b of the diffuse colour; only when not flat
    bool flat;
    uint32_t diffuse;
    bool linear = false;

    double eval(const Plane& p, double x, double y) const { return p.at + p.dx * (x - x0) + p.dy * (y - y0); }
};

bool prepare(const Vertex* tri, Tri* t)
{
    for (int i = 0; i < 3; ++i) {
        const Vertex& v = tri[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return false;
        t->v[i] = &v;
        t->p[i][0] = snap(v.x);
        t->p[i][1] = snap(v.y);
    }
    const int64_t area = (t->p[1][0] - t->p[0][0]) * (t->p[2][1] - t->p[0][1]) -
                         (t->p[1][1] - t->p[0][1]) * (t->p[2][0] - t->p[0][0]);
    if (area < 0) {  // either winding draws
        std::swap(t->v[1], t->v[2]);
        std::swap(t->p[1], t->p[2]);
    }
    return area != 0;
}

Setup make_setup(const Tri& t, const RenderState& st)
{
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = static_cast<double>(t.p[i][0]) / kSub;
        y[i] = static_cast<double>(t.p[i][1]) / kSub;
    }
    const double inv_area = 1.0 / ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
    auto plane = [&](double v0, double v1, double v2) {
        const double a = v1 - v0, b = v2 - v0;
        return Plane{v0, (a * (y[2] - y[0]) - b * (y[1] - y[0])) * inv_area,
                     (b * (x[1] - x[0]) - a * (x[2] - x[0])) * inv_area};
    };
    const Vertex *v0 = t.v[0], *v1 = t.v[1], *v2 = t.v[2];
    Setup s;
    s.x0 = x[0];
    s.y0 = y[0];
    s.u = plane(v0->u, v1->u, v2->u);
    s.v = plane(v0->v, v1->v, v2->v);
    s.z = plane(v0->z, v1->z, v2->z);
    s.diffuse = v0->diffuse;
    s.flat = v0->diffuse == v1->diffuse && v0->diffuse == v2->diffuse;
    for (int k = 0; k < 4 && !s.flat; ++k) {
        const int shift = 24 - 8 * k;
        s.ch[k] = plane(v0->diffuse >> shift & 255, v1->diffuse >> shift & 255, v2->diffuse >> shift & 255);
    }
    if (st.tex) {  // more than one texel per pixel: minification
        const double tw = st.tex->width(), th = st.tex->height();
        const double rho = std::max({std::fabs(s.u.dx * tw), std::fabs(s.u.dy * tw), std::fabs(s.v.dx * th),
                                     std::fabs(s.v.dy * th)});
        s.linear = rho > 1.0 ? st.linear_min : st.linear_mag;
    }
    return s;
}

// Point-sampled texels of a span into out; in place when the span reads
// one texture row texel for pixel inside it.
const uint32_t* sample_point(const TexelView& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                             uint32_t* out)
{
    const int64_t wl = tex.width - 1, hl = tex.height - 1;
    const int64_t u_last = u + du * (n - 1);
    if (dv == 0 && std::min(u, u_last) >= 0 && (std::max(u, u_last) >> 16) <= wl) {
        const uint32_t* row = tex.texels + static_cast<size_t>(std::clamp<int64_t>(v >> 16, 0, hl)) * tex.width;
        if (du == 65536)
            return row + (u >> 16);
        for (int i = 0; i < n; ++i, u += du)
            out[i] = row[u >> 16];
        return out;
    }
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int64_t tx = std::clamp<int64_t>(u >> 16, 0, wl), ty = std::clamp<int64_t>(v >> 16, 0, hl);
        out[i] = tex.texels[static_cast<size_t>(ty) * tex.width + tx];
    }
    return out;
}

uint32_t lerp_texel(uint32_t a, uint32_t b, uint32_t f)  // f in 0..256
{
    const uint32_t rb = ((a & 0x00FF00FFu) * (256 - f) + (b & 0x00FF00FFu) * f) >> 8;
    const uint32_t ag = ((a >> 8) & 0x00FF00FFu) * (256 - f) + ((b >> 8) & 0x00FF00FFu) * f;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

const uint32_t* sample_linear(const TexelView& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                              uint32_t* out)
{
    const int64_t wl = tex.width - 1, hl = tex.height - 1;
    u -= 32768;  // texel centres
    v -= 32768;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int64_t x0 = u >> 16, y0 = v >> 16;
        const uint32_t fx = static_cast<uint32_t>((u >> 8) & 255), fy = static_cast<uint32_t>((v >> 8) & 255);
        const int64_t c0 = std::clamp<int64_t>(x0, 0, wl), c1 = std::clamp<int64_t>(x0 + 1, 0, wl);
        const uint32_t* r0 = tex.texels + static_cast<size_t>(std::clamp<int64_t>(y0, 0, hl)) * tex.width;
        const uint32_t* r1 = tex.texels + static_cast<size_t>(std::clamp<int64_t>(y0 + 1, 0, hl)) * tex.width;
        out[i] = lerp_texel(lerp_texel(r0[c0], r0[c1], fx), lerp_texel(r1[c0], r1[c1], fx), fy);
    }
    return out;
}

// The last stage of a triangle span in general: alpha test, clipping at
// the near and far planes, depth test, blend.
template <int AFunc, int ZFunc, bool Blend>
void write_span(uint32_t* dst, float* zbuf, const uint32_t* c, int n, double z0, double dz, uint32_t ref,
                bool z_write)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t px = c[i], a = px >> 24;
        if (!compare<AFunc>(a, ref))
            continue;
        const float z = static_cast<float>(z0 + dz * i);
        if (!(z >= 0.0f && z <= 1.0f) || !compare<ZFunc>(z, zbuf[i]))
            continue;
        if (z_write)
            zbuf[i] = z;
        dst[i] = Blend ? blend(px, dst[i], a) : px;
    }
}

// Modulates a span by the diffuse colour interpolated across the triangle.
void modulate_gouraud(const Setup& s, double fx, double fy, uint32_t* c, int n)
{
    int64_t ch[4], dch[4];
    for (int k = 0; k < 4; ++k) {
        ch[k] = to_fixed16(s.eval(s.ch[k], fx, fy));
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

// What a triangle's spans share, decided once per triangle.
struct Shader {
    const Setup& s;
    const RenderState& st;
    TexelView tex;
    bool textured;
    int blend_alpha;  // >= 0: the blend span applies, with this alpha threshold
    int afunc, zfunc;
    bool z_write;

    Shader(const Setup& setup, const RenderState& state) : s(setup), st(state)
    {
        textured = st.tex && st.tex->width() > 0 && st.tex->height() > 0;
        tex = textured ? TexelView{st.tex->argb(), st.tex->width(), st.tex->height()} : TexelView{nullptr, 0, 0};
        const int threshold = alpha_threshold(st);
        const bool fast = st.blend && st.z_enable && st.z_write && st.z_func == CMP_LESSEQUAL && s.z.dx == 0;
        blend_alpha = fast ? threshold : -1;
        afunc = st.alpha_test ? st.alpha_func : CMP_ALWAYS;
        zfunc = st.z_enable ? st.z_func : CMP_ALWAYS;
        z_write = st.z_enable && st.z_write;
    }
};

void shade_span(const Target& t, const Shader& sh, int64_t py, int64_t xs, int n)
{
    const Setup& s = sh.s;
    Scratch& sc = scratch();
    sc.fit(n);
    uint32_t* own = sc.color.data();
    const double fx = static_cast<double>(xs), fy = static_cast<double>(py);
    const uint32_t* c = own;
    if (sh.textured) {
        const int64_t u = to_fixed16(s.eval(s.u, fx, fy) * sh.tex.width);
        const int64_t v = to_fixed16(s.eval(s.v, fx, fy) * sh.tex.height);
        const int64_t du = to_fixed16(s.u.dx * sh.tex.width), dv = to_fixed16(s.v.dx * sh.tex.height);
        c = s.linear ? sample_linear(sh.tex, u, v, du, dv, n, own) : sample_point(sh.tex, u, v, du, dv, n, own);
    } else {
        std::fill(own, own + n, 0xFFFFFFFFu);  // no texture: the diffuse colour alone
    }
    // Into our own span before it is changed in place.
    auto own_copy = [&] {
        if (c != own)
            std::memcpy(own, c, static_cast<size_t>(n) * 4);
        c = own;
    };
    uint32_t colour = s.diffuse;
    if (!s.flat) {
        own_copy();
        modulate_gouraud(s, fx, fy, own, n);
        colour = 0xFFFFFFFFu;
    }

    const size_t at = static_cast<size_t>(py) * t.width + xs;
    const double z0 = s.eval(s.z, fx, fy);
    if (sh.blend_alpha >= 0 && z0 >= 0 && z0 <= 1) {  // text
        blend_span(t.color + at, t.depth + at, c, n, static_cast<float>(z0), static_cast<uint32_t>(sh.blend_alpha),
                   colour);
        return;
    }
    if (colour != 0xFFFFFFFFu) {
        own_copy();
        modulate_span(own, n, colour);
    }
    with_cmp(sh.afunc, [&]<int AFunc>() {
        with_cmp(sh.zfunc, [&]<int ZFunc>() {
            if (sh.st.blend)
                write_span<AFunc, ZFunc, true>(t.color + at, t.depth + at, c, n, z0, s.z.dx, sh.st.alpha_ref,
                                               sh.z_write);
            else
                write_span<AFunc, ZFunc, false>(t.color + at, t.depth + at, c, n, z0, s.z.dx, sh.st.alpha_ref,
                                                sh.z_write);
        });
    });
}

void raster_triangle(const Target& t, const Tri& tri, const Shader& sh)
{
    const auto& p = tri.p;
    const int64_t row0 = std::max<int64_t>(ceil_div(std::min({p[0][1], p[1][1], p[2][1]}), kSub), 0);
    const int64_t row1 = std::min<int64_t>(floor_div(std::max({p[0][1], p[1][1], p[2][1]}), kSub), t.height - 1);
    const int64_t col0 = std::max<int64_t>(ceil_div(std::min({p[0][0], p[1][0], p[2][0]}), kSub), 0);
    const int64_t col1 = std::min<int64_t>(floor_div(std::max({p[0][0], p[1][0], p[2][0]}), kSub), t.width - 1);
    if (row0 > row1 || col0 > col1)
        return;
    EdgeWalk edges[3] = {{p[0], p[1], row0}, {p[1], p[2], row0}, {p[2], p[0], row0}};
    for (int64_t py = row0; py <= row1; ++py) {
        int64_t lo = col0, hi = col1;
        for (EdgeWalk& e : edges) {
            e.clip(&lo, &hi);
            e.next_row();
        }
        if (lo <= hi)
            shade_span(t, sh, py, lo, static_cast<int>(hi - lo + 1));
    }
}

// Whether triangles a and b split an axis-aligned rectangle along a diagonal
// with one flat colour and the same planes, as every text quad does; then
// the rectangle is drawn in whole rows, covering the same pixels.
bool is_quad(const Tri& a, const Tri& b, const Setup& s, int64_t r[4])
{
    int64_t xs[2], ys[2];
    int nx = 0, ny = 0;
    auto add = [](int64_t* values, int& n, int64_t value) {  // false: a third distinct value
        if (std::find(values, values + n, value) != values + n)
            return true;
        if (n == 2)
            return false;
        values[n++] = value;
        return true;
    };
    for (const Tri* t : {&a, &b})
        for (const auto& p : t->p)
            if (!add(xs, nx, p[0]) || !add(ys, ny, p[1]))
                return false;
    if (nx != 2 || ny != 2)
        return false;
    // The corners both share must be opposite ones.
    int shared = 0;
    const int64_t* first = nullptr;
    for (const auto& p : a.p)
        for (const auto& q : b.p)
            if (p[0] == q[0] && p[1] == q[1]) {
                if (first && (first[0] == p[0] || first[1] == p[1]))
                    return false;
                first = p;
                ++shared;
            }
    if (shared != 2 || !s.flat || b.v[0]->diffuse != s.diffuse || b.v[1]->diffuse != s.diffuse ||
        b.v[2]->diffuse != s.diffuse)
        return false;
    for (int i = 0; i < 3; ++i) {
        const double x = static_cast<double>(b.p[i][0]) / kSub, y = static_cast<double>(b.p[i][1]) / kSub;
        const Vertex& v = *b.v[i];
        for (auto [plane, value] : {std::pair{&s.u, v.u}, {&s.v, v.v}, {&s.z, v.z}})
            if (std::fabs(s.eval(*plane, x, y) - value) > 1e-6 * (1 + std::fabs(value)))
                return false;
    }
    r[0] = std::min(xs[0], xs[1]);
    r[1] = std::min(ys[0], ys[1]);
    r[2] = std::max(xs[0], xs[1]);
    r[3] = std::max(ys[0], ys[1]);
    return true;
}

// Pixel centres with left <= x < right and top <= y < bottom (sub-pixels).
void raster_rect(const Target& t, const int64_t r[4], const Shader& sh)
{
    const int64_t x0 = std::max<int64_t>(ceil_div(r[0], kSub), 0), x1 = std::min<int64_t>(ceil_div(r[2], kSub), t.width);
    const int64_t y0 = std::max<int64_t>(ceil_div(r[1], kSub), 0), y1 = std::min<int64_t>(ceil_div(r[3], kSub), t.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int64_t py = y0; py < y1; ++py)
        shade_span(t, sh, py, x0, static_cast<int>(x1 - x0));
}

}  // namespace

void draw_triangles(const Target& t, const Vertex* v, int count, const RenderState& state)
{
    const GlyphStates glyphs(state);
    for (int i = 0; i < count; ++i) {
        if (const int blitted = blit_glyph_quads(t, v + 3 * i, count - i, glyphs)) {
            i += blitted - 1;
            continue;
        }
        Tri a;
        if (!prepare(v + 3 * i, &a))
            continue;
        const Setup s = make_setup(a, state);
        Tri b;
        int64_t rect[4];
        if (i + 1 < count && prepare(v + 3 * (i + 1), &b) && is_quad(a, b, s, rect)) {
            raster_rect(t, rect, Shader(s, state));
            ++i;
            continue;
        }
        raster_triangle(t, a, Shader(s, state));
    }
}

}  // namespace host::detail
