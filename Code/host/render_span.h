#pragma once
// Internal to the rasterizer: the span kernels every drawing path ends in,
// on rows of 0xAARRGGBB texels, eight or four pixels at a time where the
// processor allows (render_span.cpp), and the per-span scratch.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::detail {

// Per-span scratch, sized to the widest span seen.
struct Scratch {
    std::vector<uint32_t> color;

    void fit(int n)
    {
        if (static_cast<int>(color.size()) < n)
            color.resize(n);
    }
};
Scratch& scratch();

// The part of a block's row that is drawn: pixels start to start + count
// of row row.
struct RowRun {
    int row, start, count;
};

// A block of rows: row r reads the texels at src + r src_pitch and writes
// colour and depth at dst and zbuf + r pitch (pitches in pixels, signed).
// Where runs are given, only they are drawn, rows of them in turn, each
// inside its row of n pixels.
struct SpanRows {
    uint32_t* dst;
    float* zbuf;
    ptrdiff_t pitch;
    const uint32_t* src;
    ptrdiff_t src_pitch;
    int n, rows;
    const RowRun* runs = nullptr;
};

// blend_span on each row of the block.
void blend_rows(const SpanRows& b, float z, uint32_t alpha_min, uint32_t colour);
// blend_span over n copies of one texel.
void blend_fill(uint32_t* dst, float* zbuf, uint32_t texel, int n, float z, uint32_t alpha_min, uint32_t colour);
// Modulates src by colour (white: unchanged), then blends it over dst where
// its alpha >= alpha_min and z <= the stored depth, and writes z there.
void blend_span(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z, uint32_t alpha_min,
                uint32_t colour);
// n copies of value from p.
void fill_words(uint32_t* p, size_t n, uint32_t value);
void fill_words(float* p, size_t n, float value);
// Every texel that passes the depth test, as it is.
void opaque_span(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z);
// A clamped row: lead copies of one edge texel, inside texels of the row,
// then copies of the other edge texel.
struct ClampedRuns {
    int lead, inside;
};
// Texels for dest pixels x = 0..n-1 from column col0 + dir x of a row,
// clamped to the row: the edge texels repeat outside it.
ClampedRuns fetch_clamped(const uint32_t* row, int width, int64_t col0, int dir, int n, uint32_t* out);
// Channel-wise texel x colour, in place; white changes nothing.
void modulate_span(uint32_t* c, int n, uint32_t argb);

}  // namespace host::detail
