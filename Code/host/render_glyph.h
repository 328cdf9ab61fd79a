#pragma once
// Internal to the rasterizer: glyph quads (two triangles that split an
// axis-aligned rectangle, texels one to one along its rows) drawn as blits
// with the texel alpha as coverage, without triangle set-up.
#include <cstdint>

#include "host/render.h"
#include "host/render_internal.h"

namespace host::detail {

// The states glyph quads are blitted with, taken once per draw: the
// texture, where its texels are covered, and the alpha threshold of the
// blend span.
struct GlyphStates {
    bool usable;  // false: every quad goes to the triangles
    const uint32_t* texels;
    int width, height;
    uint32_t threshold;
    bool linear_min, linear_mag;
    const uint64_t* coverage;  // where the alpha test can pass; nullptr: anywhere
    int coverage_pitch;

    explicit GlyphStates(const RenderState& st);
};

// Draws the glyph quads that the count triangles at v start with as blits,
// as the triangles would draw them; the number of triangles drawn (0: the
// first two are not a glyph quad, or not with these states).
int blit_glyph_quads(const Target& t, const Vertex* v, int count, const GlyphStates& gs);

}  // namespace host::detail
