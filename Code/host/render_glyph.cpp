// Glyph quads as blits: the quad check, the rows narrowed to covered
// texels, and the blit into the span kernels.
#include "host/render_glyph.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "host/render_raster.h"
#include "host/render_span.h"

namespace host::detail {
namespace {

// The corners of an axis-aligned rectangle by bit: 1 right, 2 bottom.
struct Corners {
    int64_t x[2], y[2];  // sub-pixels, left < right, top < bottom
    float u[2], v[2];    // texture coordinates at the left/right, top/bottom
};

// Whether six vertices are two triangles that split one axis-aligned
// rectangle along a diagonal, with u following x and v following y only,
// one colour and one depth: the quads text is drawn with.
bool axis_aligned_quad(const Vertex* v, Corners* c)
{
    float lo_x = v[0].x, hi_x = v[0].x, lo_y = v[0].y, hi_y = v[0].y;
    for (int k = 1; k < 6; ++k) {
        if (v[k].z != v[0].z || v[k].diffuse != v[0].diffuse)
            return false;
        lo_x = std::min(lo_x, v[k].x), hi_x = std::max(hi_x, v[k].x);
        lo_y = std::min(lo_y, v[k].y), hi_y = std::max(hi_y, v[k].y);
    }
    if (!std::isfinite(lo_x) || !std::isfinite(hi_x) || !std::isfinite(lo_y) || !std::isfinite(hi_y))
        return false;  // also a NaN, which min and max let through only from v[0]
    // Corners told apart by their exact values: two that differ by less
    // than a sub-pixel go to the triangles, which draw them the same.
    c->x[0] = snap(lo_x), c->x[1] = snap(hi_x), c->y[0] = snap(lo_y), c->y[1] = snap(hi_y);
    if (c->x[0] == c->x[1] || c->y[0] == c->y[1])
        return false;
    bool seen_u[2] = {}, seen_v[2] = {};
    int masks[2] = {0, 0};
    for (int k = 0; k < 6; ++k) {
        const bool right = v[k].x == hi_x, bottom = v[k].y == hi_y;
        if ((!right && v[k].x != lo_x) || (!bottom && v[k].y != lo_y))
            return false;
        if ((seen_u[right] && c->u[right] != v[k].u) || (seen_v[bottom] && c->v[bottom] != v[k].v))
            return false;
        c->u[right] = v[k].u, c->v[bottom] = v[k].v;
        seen_u[right] = seen_v[bottom] = true;
        masks[k / 3] |= 1 << (right | bottom << 1);
    }
    // Each triangle has three corners, and the ones they lack are opposite.
    const int missing_a = masks[0] ^ 15, missing_b = masks[1] ^ 15;
    auto one_bit = [](unsigned m) { return m != 0 && (m & (m - 1)) == 0; };  // no library call
    return one_bit(missing_a) && one_bit(missing_b) &&
           std::countr_zero(unsigned(missing_a)) == (std::countr_zero(unsigned(missing_b)) ^ 3);
}

// Rows up to this wide and this many are narrowed to their covered texels.
constexpr int kRunWidth = 64, kRunRows = 64;

// The runs of a glyph's rows of n <= kRunWidth texels from column u0 that
// hold covered texels, rows of bits a pitch apart; rows with none are left
// out. A run shorter than eight widens to eight inside the row, so that it
// takes one whole step of the kernels. The number of runs.
int covered_runs(const uint64_t* bits, ptrdiff_t pitch, int64_t u0, int n, int rows, RowRun* runs)
{
    const unsigned bit = static_cast<unsigned>(u0 % 64);
    const bool next_word = bit + n > 64;  // then bit > 0
    const uint64_t keep = n < 64 ? (uint64_t{1} << n) - 1 : ~uint64_t{0};
    bits += u0 / 64;
    int count = 0;
    // Without branches on the bits: which rows are empty follows no pattern.
    for (int r = 0; r < rows; ++r, bits += pitch) {
        uint64_t covered = bits[0] >> bit;
        if (next_word)
            covered |= bits[1] << (64 - bit);
        covered &= keep;
        const int first = std::countr_zero(covered | uint64_t{1} << 63);
        const int width = std::max(64 - std::countl_zero(covered | 1) - first, 0);
        const bool widen = width < 8 && n >= 8;
        runs[count] = {r, widen ? std::min(first, n - 8) : first, widen ? 8 : width};
        count += covered != 0;
    }
    return count;
}

// A glyph quad: texels one to one along each row, blended in one depth as
// the blend span does, row by row. false: not such a quad, or not with
// these states.
bool blit_glyph_quad(const Target& t, const Vertex* v, const GlyphStates& gs)
{
    Corners c;
    if (!gs.usable || !(v[0].z >= 0.0f && v[0].z <= 1.0f) || !axis_aligned_quad(v, &c))
        return false;
    const double w = gs.width, h = gs.height;
    const double left = double(c.x[0]) / kSub, top = double(c.y[0]) / kSub;
    const double du = (double(c.u[1]) - c.u[0]) / (double(c.x[1] - c.x[0]) / kSub);
    const double dv = (double(c.v[1]) - c.v[0]) / (double(c.y[1] - c.y[0]) / kSub);
    const bool linear = std::max(1.0, std::fabs(dv * h)) > 1.0 ? gs.linear_min : gs.linear_mag;
    if (du * w != 1.0 || linear)
        return false;
    const int64_t x0 = std::max<int64_t>(ceil_div(c.x[0], kSub), 0), x1 = std::min<int64_t>(ceil_div(c.x[1], kSub), t.width);
    const int64_t y0 = std::max<int64_t>(ceil_div(c.y[0], kSub), 0), y1 = std::min<int64_t>(ceil_div(c.y[1], kSub), t.height);
    if (x0 >= x1 || y0 >= y1)
        return true;
    const int64_t u0 = to_fixed16((c.u[0] + du * (double(x0) - left)) * w) >> 16;
    const int64_t v0 = to_fixed16((c.v[0] + dv * (double(y0) - top)) * h), step = to_fixed16(dv * h);
    const int64_t v_last = v0 + step * (y1 - y0 - 1);
    if (u0 < 0 || u0 + (x1 - x0) > gs.width || std::min(v0, v_last) < 0 || (std::max(v0, v_last) >> 16) >= h)
        return false;
    const size_t at = static_cast<size_t>(y0) * t.width + x0;
    SpanRows rows{t.color + at, t.depth + at, t.width, gs.texels + static_cast<size_t>(v0 >> 16) * gs.width + u0,
                  gs.width, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    const bool narrow = gs.coverage && rows.n <= kRunWidth;
    if (step != int64_t{1} << 16) {  // not one texel row a pixel row: each row by itself
        rows.rows = 1;
        RowRun run;
        for (int64_t py = y0, row = v0; py < y1; ++py, row += step, rows.dst += t.width, rows.zbuf += t.width) {
            const int64_t texel_row = row >> 16;
            rows.src = gs.texels + static_cast<size_t>(texel_row) * gs.width + u0;
            if (narrow) {
                rows.rows = covered_runs(gs.coverage + texel_row * gs.coverage_pitch, 0, u0, rows.n, 1, &run);
                rows.runs = &run;
            }
            blend_rows(rows, v[0].z, gs.threshold, v[0].diffuse);
        }
        return true;
    }
    RowRun runs[kRunRows];
    if (narrow && rows.rows <= kRunRows) {
        rows.rows = covered_runs(gs.coverage + (v0 >> 16) * gs.coverage_pitch, gs.coverage_pitch, u0, rows.n,
                                 rows.rows, runs);
        rows.runs = runs;
    }
    blend_rows(rows, v[0].z, gs.threshold, v[0].diffuse);
    return true;
}

}  // namespace

GlyphStates::GlyphStates(const RenderState& st)
{
    const int t = alpha_threshold(st);
    usable = st.tex && st.tex->width() > 0 && st.tex->height() > 0 && t >= 0 && st.blend && st.z_enable &&
             st.z_write && st.z_func == CMP_LESSEQUAL;
    texels = usable ? st.tex->argb() : nullptr;
    width = usable ? st.tex->width() : 0;
    height = usable ? st.tex->height() : 0;
    threshold = static_cast<uint32_t>(std::max(t, 0));
    linear_min = st.linear_min;
    linear_mag = st.linear_mag;
    // A transparent texel stays so under any colour, so a test above 0
    // never passes it and its pixel is left as it is.
    coverage = usable && threshold > 0 ? st.tex->coverage() : nullptr;
    coverage_pitch = usable ? st.tex->coverage_pitch() : 0;
}

int blit_glyph_quads(const Target& t, const Vertex* v, int count, const GlyphStates& gs)
{
    int drawn = 0;
    while (drawn + 1 < count && blit_glyph_quad(t, v + 3 * drawn, gs))
        drawn += 2;
    return drawn;
}

}  // namespace host::detail
