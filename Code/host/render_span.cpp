// The span kernels: scalar, SSE2 (the baseline of every x86-64 processor)
// and AVX2 (where the processor has it) variants of the same exact integer
// arithmetic, chosen once. No per-pixel calls through pointers.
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
// Modulates src by colour (unless Modulate is off), then blends it over dst
// where its alpha >= alpha_min and z <= the stored depth, and writes z
// there: the sprite stage, and the text stage of triangles.
template <bool Modulate>
inline void blend_span_scalar(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z, uint32_t alpha_min,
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
// runs where AVX2 is found.
inline __m128i mul8_lanes(__m128i x, __m128i y)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i blend_lanes(__m128i s, __m128i d)
{
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

template <bool Modulate>
void blend_span_sse2(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z, uint32_t alpha_min,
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
    blend_span_scalar<Modulate>(dst + i, zbuf + i, src + i, n - i, z, alpha_min, colour);
}

__attribute__((target("avx2"), always_inline)) inline __m256i mul8_lanes(__m256i x, __m256i y)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"), always_inline)) inline __m256i blend_lanes(__m256i s, __m256i d)
{
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i t = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)),
                                       _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Eight pixels of the span from i; a tail (the last 1 to 7 pixels) reads
// and writes only the lanes of keep, so short rows such as a glyph's take
// no scalar steps.
template <bool Modulate, bool Tail>
__attribute__((target("avx2"), always_inline)) inline void blend_eight_avx2(uint32_t* dst, float* zbuf,
                                                                          const uint32_t* src, __m256 vz,
                                                                          __m256i below, __m256i m, __m256i keep)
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
    if (_mm256_testz_si256(visible, visible))
        return;
    auto* out = reinterpret_cast<__m256i*>(dst);
    const __m256i opaque = _mm256_and_si256(visible, _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_set1_epi32(255)));
    if (!Tail && _mm256_movemask_epi8(opaque) == -1) {  // blending would give them as they are
        _mm256_storeu_si256(out, s);
        _mm256_storeu_ps(zbuf, vz);
        return;
    }
    const __m256i d = Tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), keep) : _mm256_loadu_si256(out);
    const __m256i mixed = _mm256_packus_epi16(blend_lanes(lo, _mm256_unpacklo_epi8(d, zero)),
                                              blend_lanes(hi, _mm256_unpackhi_epi8(d, zero)));
    const __m256i colours = _mm256_blendv_epi8(d, mixed, visible);
    const __m256 depths = _mm256_blendv_ps(zb, vz, _mm256_castsi256_ps(visible));
    if (Tail) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), keep, colours);
        _mm256_maskstore_ps(zbuf, keep, depths);
    } else {
        _mm256_storeu_si256(out, colours);
        _mm256_storeu_ps(zbuf, depths);
    }
}

template <bool Modulate>
__attribute__((target("avx2"))) void blend_span_avx2(uint32_t* dst, float* zbuf, const uint32_t* src, int n,
                                                     float z, uint32_t alpha_min, uint32_t colour)
{
    const __m256 vz = _mm256_set1_ps(z);
    const __m256i below = _mm256_set1_epi32(static_cast<int>(alpha_min) - 1);
    const __m256i m = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)), _mm256_setzero_si256());
    const __m256i all = _mm256_set1_epi32(-1);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        blend_eight_avx2<Modulate, false>(dst + i, zbuf + i, src + i, vz, below, m, all);
    if (i < n) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
        blend_eight_avx2<Modulate, true>(dst + i, zbuf + i, src + i, vz, below, m, keep);
    }
}
#endif

}  // namespace

#if defined(__x86_64__)
void blend_span(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z, uint32_t alpha_min,
                uint32_t colour)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const bool mod = colour != 0xFFFFFFFFu;
    if (avx2)
        (mod ? blend_span_avx2<true> : blend_span_avx2<false>)(dst, zbuf, src, n, z, alpha_min, colour);
    else
        (mod ? blend_span_sse2<true> : blend_span_sse2<false>)(dst, zbuf, src, n, z, alpha_min, colour);
}
#else
void blend_span(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z, uint32_t alpha_min,
                uint32_t colour)
{
    (colour != 0xFFFFFFFFu ? blend_span_scalar<true> : blend_span_scalar<false>)(dst, zbuf, src, n, z, alpha_min,
                                                                                  colour);
}
#endif

void opaque_span(uint32_t* dst, float* zbuf, const uint32_t* src, int n, float z)
{
    for (int i = 0; i < n; ++i) {
        if (!(z <= zbuf[i]))
            continue;
        zbuf[i] = z;
        dst[i] = src[i];
    }
}

void fetch_clamped(const uint32_t* row, int width, int64_t col0, int dir, int n, uint32_t* out)
{
    const int64_t last = width - 1;
    int64_t i = 0;
    if (dir > 0) {
        const int64_t lead = std::clamp<int64_t>(-col0, 0, n);
        std::fill(out, out + lead, row[0]);
        const int64_t inside = std::clamp<int64_t>(width - (col0 + lead), 0, n - lead);
        std::memcpy(out + lead, row + col0 + lead, static_cast<size_t>(inside) * 4);
        i = lead + inside;
        std::fill(out + i, out + n, row[last]);
    } else {
        const int64_t lead = std::clamp<int64_t>(col0 - last, 0, n);
        std::fill(out, out + lead, row[last]);
        const int64_t inside = std::clamp<int64_t>(col0 - lead + 1, 0, n - lead);
        for (i = lead; i < lead + inside; ++i)
            out[i] = row[col0 - i];
        std::fill(out + i, out + n, row[0]);
    }
}

void modulate_span(uint32_t* c, int n, uint32_t argb)
{
    if (argb == 0xFFFFFFFFu)
        return;
    for (int i = 0; i < n; ++i)
        c[i] = modulate(c[i], argb);
}

}  // namespace host::detail
