// Blits: clears, sprites (texel to pixel, clamped, mirrored), surface
// copies and the expansion of texels to 0xAARRGGBB.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/render_internal.h"
#include "host/render_span.h"
#include "host/render_texel.h"

namespace host::detail {

// The rectangle is half open and clipped to the target; an empty one writes nothing. Colour and
// depth are filled independently of each other.
void fill_rect(const Target& t, Rect r, bool color, uint32_t argb, bool depth, float z)
{
    const int x0 = std::max(r.left, 0), x1 = std::min(r.right, t.width);
    const int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, t.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Rows as wide as the target are one run.
    const bool whole = x0 == 0 && x1 == t.width;
    // On a 640 wide target, a full-width rectangle of rows 10 to 20 is one run of 6400 words, and
    // the loop below then runs once.
    const size_t run = static_cast<size_t>(x1 - x0) * (whole ? y1 - y0 : 1);
    for (int y = y0; y < (whole ? y0 + 1 : y1); ++y) {
        const size_t at = static_cast<size_t>(y) * t.width + x0;
        if (color)
            fill_words(t.color + at, run, argb);
        if (depth)
            fill_words(t.depth + at, run, z);
    }
}

// Clips the destination first, then maps the clipped corner back to a texel, so src may reach
// outside the texture. Blended sprites lying wholly inside it go out as one block; the others go
// row by row, through scratch when columns are mirrored or clamped. The 64-bit sums keep large
// coordinates from overflowing.
void blit_sprite(const Target& t, const TexelView& tex, Rect src, int ax, int ay, float z, uint32_t argb,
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
    // Mirrored, with src.left 0, w 8 and ax 10, the sprite covers pixels 2 to 9: col0 is 7 at
    // pixel 2, and stepping by -1 reaches texel 0 at pixel 9.
    const int64_t col0 = mx ? src.left + (ax - 1 - cx0) : src.left + (cx0 - ax);
    // Unmirrored and inside the texture, the texels are used in place.
    const bool direct = !mx && col0 >= 0 && col0 + n <= tex.width;
    auto texel_row = [&](int64_t y) { return my ? src.top + (ay - 1 - y) : src.top + (y - ay); };
    const int64_t first = texel_row(cy0), last = texel_row(cy1 - 1);
    // Rows move by one texel in a single direction, so testing the first and last covers those
    // between. A top-bottom mirror walks the texture with a negative stride.
    if (alpha_blend && direct && std::min(first, last) >= 0 && std::max(first, last) < tex.height) {
        // Every row inside the texture: one block.
        const size_t at = static_cast<size_t>(cy0) * t.width + cx0;
        blend_rows({t.color + at, t.depth + at, t.width, tex.texels + static_cast<size_t>(first) * tex.width + col0,
                    my ? -ptrdiff_t{tex.width} : ptrdiff_t{tex.width}, n, static_cast<int>(cy1 - cy0)},
                   z, 1, argb);
        return;
    }
    Scratch& s = scratch();
    s.fit(n);
    int64_t fetched = -1;  // the texel row the scratch holds as fetched
    // Rows used in place keep this value: no repeated texels, all n inside.
    ClampedRuns runs{0, n};
    for (int64_t y = cy0; y < cy1; ++y) {
        const int64_t r = std::clamp<int64_t>(texel_row(y), 0, tex.height - 1);
        const uint32_t* row = tex.texels + static_cast<size_t>(r) * tex.width;
        const uint32_t* texels = row + (direct ? col0 : 0);
        if (!direct) {
            if (r != fetched)  // rows past the texture's edge repeat its last one
                runs = fetch_clamped(row, tex.width, col0, dir, n, s.color.data());
            fetched = r;
            texels = s.color.data();
        }
        const size_t at = static_cast<size_t>(y) * t.width + cx0;
        if (alpha_blend) {
            // The edge texels repeated beyond the texture are fills.
            const int end = runs.lead + runs.inside;
            blend_fill(t.color + at, t.depth + at, texels[0], runs.lead, z, 1, argb);
            blend_span(t.color + at + runs.lead, t.depth + at + runs.lead, texels + runs.lead, runs.inside, z, 1, argb);
            // Without this test, texels[end] would be read one past the row when nothing is
            // repeated on the far side.
            if (end < n)
                blend_fill(t.color + at + end, t.depth + at + end, texels[end], n - end, z, 1, argb);
        } else {
            // Only a tinted sprite needs its texels in scratch.
            if (argb != 0xFFFFFFFFu) {
                if (texels != s.color.data())
                    std::memcpy(s.color.data(), texels, static_cast<size_t>(n) * 4);
                modulate_span(s.color.data(), n, argb);
                texels = s.color.data();
                // The tint was applied in place, so the scratch no longer holds the row as
                // fetched. Without this, a repeated edge row would be tinted twice.
                fetched = -1;
            }
            opaque_span(t.color + at, t.depth + at, texels, n, z);
        }
    }
}

// Nothing is clipped here: the caller must keep both rectangles inside their images, and the two
// must not share memory.
void copy_pixels(const PixelBuffer& src, Rect sr, PixelBuffer& dst, Point p)
{
    const int n = sr.right - sr.left;
    // Whole rows of both, in the same format and pitch: one run.
    if (src.bytes == dst.bytes && src.pitch == dst.pitch && n * src.bytes == src.pitch && sr.left == 0 && p.x == 0) {
        std::memcpy(dst.row(p.y), src.row(sr.top), static_cast<size_t>(sr.bottom - sr.top) * src.pitch);
        return;
    }
    for (int y = sr.top; y < sr.bottom; ++y) {
        const uint8_t* from = src.row(y) + static_cast<size_t>(sr.left) * src.bytes;
        uint8_t* to = dst.row(p.y + (y - sr.top)) + static_cast<size_t>(p.x) * dst.bytes;
        if (src.bytes == dst.bytes) {
            std::memcpy(to, from, static_cast<size_t>(n) * src.bytes);
            continue;
        }
        // Texels of different sizes are widened to 0xAARRGGBB, four bytes each, so the destination
        // must have 4-byte texels.
        with_format(src.format, [&]<Format F>() {
            for (int i = 0; i < n; ++i) {
                const uint32_t c = load_texel<F>(from, i);
                std::memcpy(to + i * 4, &c, 4);
            }
        });
    }
}

// The result is packed with no gap between rows, whatever the source's pitch, so texel (x, y) is
// at y * width + x.
void expand_pixels(const PixelBuffer& src, std::vector<uint32_t>* out)
{
    out->resize(static_cast<size_t>(src.width) * src.height);
    with_format(src.format, [&]<Format F>() {
        uint32_t* to = out->data();
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x)
                *to++ = load_texel<F>(src.row(y), x);
    });
}

void coverage_bits(const TexelView& tex, std::vector<uint64_t>* out)
{
    const size_t pitch = (static_cast<size_t>(tex.width) + 63) / 64;
    // Clearing first matters because the bits are only ORed in; those past the width in a row's
    // last word stay 0. A width of 70 takes 2 words a row, and x 65 is bit 1 of the second.
    out->assign(pitch * tex.height, 0);
    for (int y = 0; y < tex.height; ++y) {
        const uint32_t* row = tex.texels + static_cast<size_t>(y) * tex.width;
        uint64_t* bits = out->data() + y * pitch;
        for (int x = 0; x < tex.width; ++x)
            bits[x / 64] |= uint64_t{row[x] >> 24 != 0} << (x % 64);
    }
}

}  // namespace host::detail
