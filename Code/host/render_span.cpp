// The span kernels: scalar, SSE2 (the baseline of every x86-64 processor)
// and AVX2 (where the processor has it) variants of the same exact integer
// arithmetic, chosen once: one call through a pointer per block of rows.
#include "host/render_span.h"

#include <algorithm>
#include <cstring>

#include "host/render_texel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace host::detail {

Scratch& scratch()
{
    static Scratch s;
    return s;
}

namespace {
// Rows this far below are fetched into the cache while a block is drawn:
// a short row's next row lies in another page, where the processor's own
// prefetching does not follow.
constexpr int kAhead = 4;
constexpr int kShortRow = 64;  // pixels; longer rows are left to the processor

// The r-th row a block draws: a whole row, or a run.
template <bool Runs>
__attribute__((always_inline)) inline RowRun row_run(const SpanRows& b, int r)
{
    if constexpr (Runs)
        return b.runs[r];
    else
        return {r, 0, b.n};
}

// Fetches the cache lines of the row drawn kAhead after the r-th of a
// block of short rows. Always inlined: the compiler takes a call that only
// prefetches for one without effect, and drops it.
template <bool Runs>
__attribute__((always_inline)) inline void prefetch_ahead(const SpanRows& b, int r)
{
    if (r + kAhead >= b.rows || b.n > kShortRow)
        return;
    const ptrdiff_t at = row_run<Runs>(b, r + kAhead).row * b.pitch;
    const uint32_t* dst = b.dst + at;
    const float* zbuf = b.zbuf + at;
    const int n = b.n;
    for (int i = 0; i < n + 15; i += 16) {
        const int at = std::min(i, n - 1);
        __builtin_prefetch(dst + at);
        __builtin_prefetch(zbuf + at);
    }
}

// Modulates src by colour (unless Modulate is off), then blends it over dst
// where its alpha >= alpha_min and z <= the stored depth, and writes z
// there: the sprite stage, and the text stage of triangles.
template <bool Modulate>
inline void blend_row_scalar(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z, uint32_t alpha_min,
                              uint32_t colour)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = Modulate ? modulate(src[i], colour) : src[i], a = s >> 24;
        if (a < alpha_min || !(z <= zbuf[i]))
            continue;
        zbuf[i] = z;
        dst[i] = a == 255 ? s : blend(s, dst[i], a);
    }
}

#if defined(__x86_64__)
// mul8 and blend() on 16-bit lanes: the same bytes as the scalar code. The
// 128-bit kernel is the baseline of every x86-64 processor, the 256-bit one
// runs where AVX2 is found. (t + 128) / 255 rounded as mul8 does it is the
// high half of (t + 128) x 257 for every t up to 255 x 255.
inline __m128i div255_lanes(__m128i t)
{
    return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

inline __m128i mul8_lanes(__m128i x, __m128i y) { return div255_lanes(_mm_mullo_epi16(x, y)); }

inline __m128i blend_lanes(__m128i s, __m128i d)
{
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255_lanes(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

template <bool Modulate>
inline void blend_row_sse2(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z, uint32_t alpha_min,
                     uint32_t colour)
{
    const __m128 vz = _mm_set1_ps(z);
    const __m128i zero = _mm_setzero_si128(), below = _mm_set1_epi32(static_cast<int>(alpha_min) - 1);
    const __m128i full = _mm_set1_epi32(255);
    const __m128i m = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
        if (Modulate) {
            lo = mul8_lanes(lo, m);
            hi = mul8_lanes(hi, m);
            s = _mm_packus_epi16(lo, hi);
        }
        const __m128 zb = _mm_loadu_ps(zbuf + i);
        const __m128i visible =
            _mm_and_si128(_mm_cmpgt_epi32(_mm_srli_epi32(s, 24), below), _mm_castps_si128(_mm_cmple_ps(vz, zb)));
        if (_mm_movemask_epi8(visible) == 0)
            continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        // Four opaque texels that all pass: blending would give them as they are.
        const __m128i opaque = _mm_and_si128(visible, _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), full));
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            _mm_storeu_ps(zbuf + i, vz);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i mixed = _mm_packus_epi16(blend_lanes(lo, _mm_unpacklo_epi8(d, zero)),
                                               blend_lanes(hi, _mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(visible, mixed), _mm_andnot_si128(visible, d)));
        const __m128 mask = _mm_castsi128_ps(visible);
        _mm_storeu_ps(zbuf + i, _mm_or_ps(_mm_and_ps(mask, vz), _mm_andnot_ps(mask, zb)));
    }
    blend_row_scalar<Modulate>(dst + i, zbuf + i, src + i, n - i, z, alpha_min, colour);
}

__attribute__((target("avx2"), always_inline)) inline __m256i div255_lanes(__m256i t)
{
    return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

__attribute__((target("avx2"), always_inline)) inline __m256i mul8_lanes(__m256i x, __m256i y)
{
    return div255_lanes(_mm256_mullo_epi16(x, y));
}

__attribute__((target("avx2"), always_inline)) inline __m256i blend_lanes(__m256i s, __m256i d)
{
    // Each pixel's alpha word into its four channel words, in one shuffle.
    const __m256i alpha = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1, 6, -1, 6, -1,
                                           6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    const __m256i a = _mm256_shuffle_epi8(s, alpha);
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return div255_lanes(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)));
}

// Eight pixels of the span: their colours and depths after the blend, or
// false when none of them changes (found only with Skip; without it they
// are always blended). A tail (the last 1 to 7 pixels of a span shorter
// than eight) reads only the lanes of keep.
template <bool Modulate, bool Tail, bool Skip = true>
__attribute__((target("avx2"), always_inline)) inline bool shade_eight_avx2(const uint32_t* dst, const float* zbuf,
                                                                          const uint32_t* src, __m256 vz,
                                                                          __m256i below, __m256i m, __m256i keep,
                                                                          __m256i* colours, __m256* depths)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i s = Tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(src), keep)
                     : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    __m256i lo = _mm256_unpacklo_epi8(s, zero), hi = _mm256_unpackhi_epi8(s, zero);
    if (Modulate) {
        lo = mul8_lanes(lo, m);
        hi = mul8_lanes(hi, m);
        s = _mm256_packus_epi16(lo, hi);
    }
    const __m256 zb = Tail ? _mm256_maskload_ps(zbuf, keep) : _mm256_loadu_ps(zbuf);
    __m256i visible = _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), below),
                                       _mm256_castps_si256(_mm256_cmp_ps(vz, zb, _CMP_LE_OQ)));
    if (Tail)
        visible = _mm256_and_si256(visible, keep);
    if (Skip && _mm256_testz_si256(visible, visible))
        return false;
    const __m256i opaque = _mm256_and_si256(visible, _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_set1_epi32(255)));
    if (Skip && _mm256_movemask_epi8(opaque) == -1) {  // blending would give them as they are
        *colours = s;
        *depths = vz;
        return true;
    }
    const __m256i d = Tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), keep)
                           : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    const __m256i mixed = _mm256_packus_epi16(blend_lanes(lo, _mm256_unpacklo_epi8(d, zero)),
                                              blend_lanes(hi, _mm256_unpackhi_epi8(d, zero)));
    *colours = _mm256_blendv_epi8(d, mixed, visible);
    *depths = _mm256_blendv_ps(zb, vz, _mm256_castsi256_ps(visible));
    return true;
}

__attribute__((target("avx2"), always_inline)) inline void store_eight_avx2(uint32_t* dst, float* zbuf,
                                                                          __m256i colours, __m256 depths)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), colours);
    _mm256_storeu_ps(zbuf, depths);
}

// A row's texels, shaded eight at a time.
template <bool Modulate>
struct TexelsAvx2 {
    const uint32_t* src;
    __m256 vz;
    __m256i below, m;
    float z;  // and the rest as the scalar code takes them
    uint32_t alpha_min, colour;

    template <bool Tail>
    __attribute__((target("avx2"), always_inline)) bool eight(const uint32_t* dst, const float* zbuf, int i,
                                                            __m256i keep, __m256i* colours, __m256* depths) const
    {
        return shade_eight_avx2<Modulate, Tail>(dst, zbuf, src + i, vz, below, m, keep, colours, depths);
    }

    // The row's first eight pixels, stored whether they change or not: no
    // branch that the processor could guess wrong.
    __attribute__((target("avx2"), always_inline)) void always(uint32_t* dst, float* zbuf) const
    {
        __m256i colours;
        __m256 depths;
        shade_eight_avx2<Modulate, false, false>(dst, zbuf, src, vz, below, m, _mm256_setzero_si256(), &colours,
                                                 &depths);
        store_eight_avx2(dst, zbuf, colours, depths);
    }

    // Pixel i alone, as the scalar code does it.
    __attribute__((always_inline)) void one(uint32_t* dst, float* zbuf, int i) const
    {
        blend_row_scalar<Modulate>(dst, zbuf, src + i, 1, z, alpha_min, colour);
    }
};

// One texel all along the row, that passes the alpha test: its product
// with its alpha is made once.
struct FillAvx2 {
    __m256 vz;
    __m256i s, sa, ia;  // the texel; per channel word its x alpha, and 255 - alpha
    bool opaque;

    template <bool Tail>
    __attribute__((target("avx2"), always_inline)) bool eight(const uint32_t* dst, const float* zbuf, int,
                                                            __m256i keep, __m256i* colours, __m256* depths) const
    {
        const __m256 zb = Tail ? _mm256_maskload_ps(zbuf, keep) : _mm256_loadu_ps(zbuf);
        __m256i visible = _mm256_castps_si256(_mm256_cmp_ps(vz, zb, _CMP_LE_OQ));
        if (Tail)
            visible = _mm256_and_si256(visible, keep);
        if (_mm256_testz_si256(visible, visible))
            return false;
        if (opaque && _mm256_movemask_epi8(visible) == -1) {
            *colours = s;
            *depths = vz;
            return true;
        }
        const __m256i zero = _mm256_setzero_si256();
        const __m256i d = Tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), keep)
                               : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
        const __m256i mixed =
            opaque ? s
                   : _mm256_packus_epi16(
                         div255_lanes(_mm256_add_epi16(sa, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia))),
                         div255_lanes(_mm256_add_epi16(sa, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia))));
        *colours = _mm256_blendv_epi8(d, mixed, visible);
        *depths = _mm256_blendv_ps(zb, vz, _mm256_castsi256_ps(visible));
        return true;
    }
};

// Rows of eight or more end in eight pixels that overlap the ones before:
// shaded from the pixels as they were, before any store, they give the
// overlap the same values again; one pixel past the steps is cheaper by
// itself (a glyph row of nine), where the shade has a one(). Shorter rows
// take masked lanes.
template <class Shade>
__attribute__((target("avx2"), always_inline)) inline void shade_row_avx2(uint32_t* dst, float* zbuf, int n,
                                                                        const Shade& shade)
{
    const __m256i all = _mm256_set1_epi32(-1);
    __m256i colours;
    __m256 depths;
    if (n < 8) {
        const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        if (n > 0 && shade.template eight<true>(dst, zbuf, 0, keep, &colours, &depths)) {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), keep, colours);
            _mm256_maskstore_ps(zbuf, keep, depths);
        }
        return;
    }
    bool one = false;
    if constexpr (requires { shade.one(dst, zbuf, 0); })
        one = n % 8 == 1;
    const int last = n - 8;
    __m256i last_colours = _mm256_setzero_si256();  // set where last_changes
    __m256 last_depths = _mm256_setzero_ps();
    const bool last_changes = n % 8 != 0 && !one &&
                              shade.template eight<false>(dst + last, zbuf + last, last, all, &last_colours, &last_depths);
    for (int i = 0; i + 8 <= n; i += 8)
        if (shade.template eight<false>(dst + i, zbuf + i, i, all, &colours, &depths))
            store_eight_avx2(dst + i, zbuf + i, colours, depths);
    if constexpr (requires { shade.one(dst, zbuf, 0); })
        if (one)
            shade.one(dst + last + 7, zbuf + last + 7, last + 7);
    if (last_changes)
        store_eight_avx2(dst + last, zbuf + last, last_colours, last_depths);
}

template <bool Modulate, bool Runs>
__attribute__((target("avx2"))) void blend_rows_avx2(const SpanRows& b, float z, uint32_t alpha_min, uint32_t colour)
{
    const __m256 vz = _mm256_set1_ps(z);
    const __m256i below = _mm256_set1_epi32(static_cast<int>(alpha_min) - 1);
    const __m256i m = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)), _mm256_setzero_si256());
    for (int r = 0; r < b.rows; ++r) {
        prefetch_ahead<Runs>(b, r);
        const RowRun run = row_run<Runs>(b, r);
        const ptrdiff_t at = run.row * b.pitch + run.start;
        const TexelsAvx2<Modulate> texels{b.src + run.row * b.src_pitch + run.start, vz, below, m, z, alpha_min,
                                          colour};
        if (Runs && run.count == 8) {  // a glyph row's, mostly
            texels.always(b.dst + at, b.zbuf + at);
            continue;
        }
        shade_row_avx2(b.dst + at, b.zbuf + at, run.count, texels);
    }
}

// s: the texel, already modulated.
__attribute__((target("avx2"))) void blend_fill_avx2(uint32_t* dst, float* zbuf, uint32_t s, int n, float z)
{
    const uint32_t a = s >> 24;
    const __m256i texel = _mm256_set1_epi32(static_cast<int>(s));
    const __m256i words = _mm256_unpacklo_epi8(texel, _mm256_setzero_si256());
    const __m256i sa = _mm256_mullo_epi16(words, _mm256_set1_epi16(static_cast<short>(a)));
    shade_row_avx2(dst, zbuf, n,
                   FillAvx2{_mm256_set1_ps(z), texel, sa, _mm256_set1_epi16(static_cast<short>(255 - a)), a == 255});
}
#endif

// Rows of the processor's baseline: SSE2 on x86-64, else scalar.
template <bool Modulate, bool Runs>
void blend_rows_baseline(const SpanRows& b, float z, uint32_t alpha_min, uint32_t colour)
{
#if defined(__x86_64__)
    constexpr auto row = blend_row_sse2<Modulate>;
#else
    constexpr auto row = blend_row_scalar<Modulate>;
#endif
    for (int r = 0; r < b.rows; ++r) {
        prefetch_ahead<Runs>(b, r);
        const RowRun run = row_run<Runs>(b, r);
        const ptrdiff_t at = run.row * b.pitch + run.start;
        row(b.dst + at, b.zbuf + at, b.src + run.row * b.src_pitch + run.start, run.count, z, alpha_min, colour);
    }
}

// The fill in the baseline: copies of the texel in short rows.
void blend_fill_baseline(uint32_t* dst, float* zbuf, uint32_t s, int n, float z)
{
    constexpr int kChunk = 64;
    uint32_t copies[kChunk];
    std::fill(copies, copies + kChunk, s);
    for (int i = 0; i < n; i += kChunk)
        blend_rows_baseline<false, false>({dst + i, zbuf + i, 0, copies, 0, std::min(kChunk, n - i), 1}, z, 0,
                                          0xFFFFFFFFu);
}

using RowsKernel = void (*)(const SpanRows&, float, uint32_t, uint32_t);
using FillKernel = void (*)(uint32_t*, float*, uint32_t, int, float);

// The kernels for plain and for modulated texels, of whole rows and of
// runs, and for fills, picked once for the processor.
struct BlendKernels {
    RowsKernel rows[2][2];  // [modulated][runs]
    FillKernel fill;
};

BlendKernels pick_blend_kernels()
{
#if defined(__x86_64__)
    __builtin_cpu_init();  // runs before constructors may have
    if (__builtin_cpu_supports("avx2"))
        return {{{blend_rows_avx2<false, false>, blend_rows_avx2<false, true>},
                 {blend_rows_avx2<true, false>, blend_rows_avx2<true, true>}},
                blend_fill_avx2};
#endif
    return {{{blend_rows_baseline<false, false>, blend_rows_baseline<false, true>},
             {blend_rows_baseline<true, false>, blend_rows_baseline<true, true>}},
            blend_fill_baseline};
}

const BlendKernels kBlend = pick_blend_kernels();

}  // namespace

void blend_rows(const SpanRows& b, float z, uint32_t alpha_min, uint32_t colour)
{
    kBlend.rows[colour != 0xFFFFFFFFu][b.runs != nullptr](b, z, alpha_min, colour);
}

void blend_fill(uint32_t* dst, float* zbuf, uint32_t texel, int n, float z, uint32_t alpha_min, uint32_t colour)
{
    const uint32_t s = colour != 0xFFFFFFFFu ? modulate(texel, colour) : texel;
    if (n > 0 && (s >> 24) >= alpha_min)  // else no pixel passes
        kBlend.fill(dst, zbuf, s, n, z);
}

void blend_span(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z, uint32_t alpha_min,
                uint32_t colour)
{
    blend_rows({dst, zbuf, 0, src, 0, n, 1}, z, alpha_min, colour);
}

namespace {
template <class T>
void fill_run(T* p, size_t n, T value)
{
    static_assert(sizeof(T) == 4);
#if defined(__x86_64__)
    // The string store writes whole cache lines without reading them first.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    asm volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(bits) : "memory");
#else
    std::fill(p, p + n, value);
#endif
}
}  // namespace

void fill_words(uint32_t* p, size_t n, uint32_t value) { fill_run(p, n, value); }
void fill_words(float* p, size_t n, float value) { fill_run(p, n, value); }

void opaque_span(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z)
{
    for (int i = 0; i < n; ++i) {
        if (!(z <= zbuf[i]))
            continue;
        zbuf[i] = z;
        dst[i] = src[i];
    }
}

ClampedRuns fetch_clamped(const uint32_t* row, int width, int64_t col0, int dir, int n, uint32_t* out)
{
    const int64_t last = width - 1;
    int64_t lead = 0, inside = 0;
    if (dir > 0) {
        lead = std::clamp<int64_t>(-col0, 0, n);
        std::fill(out, out + lead, row[0]);
        inside = std::clamp<int64_t>(width - (col0 + lead), 0, n - lead);
        std::memcpy(out + lead, row + col0 + lead, static_cast<size_t>(inside) * 4);
        std::fill(out + lead + inside, out + n, row[last]);
    } else {
        lead = std::clamp<int64_t>(col0 - last, 0, n);
        std::fill(out, out + lead, row[last]);
        inside = std::clamp<int64_t>(col0 - lead + 1, 0, n - lead);
        for (int64_t i = lead; i < lead + inside; ++i)
            out[i] = row[col0 - i];
        std::fill(out + lead + inside, out + n, row[0]);
    }
    return {static_cast<int>(lead), static_cast<int>(inside)};
}

void modulate_span(uint32_t* c, int n, uint32_t argb)
{
    if (argb == 0xFFFFFFFFu)
        return;
    for (int i = 0; i < n; ++i)
        c[i] = modulate(c[i], argb);
}

}  // namespace host::detail
