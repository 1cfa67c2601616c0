// Internal: bilinear sampling of premultiplied texels for the canvas. Each step has a scalar loop
// that every CPU runs and, where the CPU has it, a SIMD body in front of it (SSE2 on x86; a NEON
// body slots in next to each `#if defined(__SSE2__)` under `#elif defined(__ARM_NEON)`). A SIMD
// body computes exactly the bytes the scalar loop would.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/render/detail/pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mg::detail {

// Weights of the four texels for fractions fx, fy (0–255 of a texel): top-left, top-right,
// bottom-left, bottom-right; they add up to 256.
struct BilinearWeights {
    unsigned w00, w01, w10, w11;
};
inline constexpr BilinearWeights bilinearWeights(unsigned fx, unsigned fy) {
    unsigned w00 = ((256 - fx) * (256 - fy)) >> 8;
    unsigned w01 = (fx * (256 - fy)) >> 8;
    unsigned w10 = ((256 - fx) * fy) >> 8;
    return {w00, w01, w10, 256 - w00 - w01 - w10};
}

// One sample from the four texels around it.
inline uint32_t bilinearSample(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, unsigned fx, unsigned fy) {
    if ((p00 | p01 | p10 | p11) == 0) return 0;  // fully transparent neighbourhood
    const BilinearWeights w = bilinearWeights(fx, fy);
    uint64_t sum = expand(p00) * w.w00 + expand(p01) * w.w01 + expand(p10) * w.w10 + expand(p11) * w.w11;
    return compress((sum + kHalf) >> 8);
}

#if defined(__SSE2__)
// Four samples whose neighbourhoods lie wholly inside the source: `top[k]` points at the top-left
// texel of sample k, the bottom row is `stride` texels further on. `fx` and `fy` hold the four
// fractions in 16-bit lanes 0–3. Every partial sum fits 16 bits (the weights add up to 256), so
// 16-bit lanes give exactly what bilinearSample gives.
[[gnu::always_inline]] inline __m128i bilinear4(const uint32_t* const top[4], size_t stride, __m128i fx, __m128i fy) {
    const __m128i zero = _mm_setzero_si128();
    // Four neighbourhoods of transparent texels blend to transparent: the margins of rotated pictures.
    auto pair = [&](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(pair(top[0]), pair(top[0] + stride)),
                                                  _mm_or_si128(pair(top[1]), pair(top[1] + stride))),
                                     _mm_or_si128(_mm_or_si128(pair(top[2]), pair(top[2] + stride)),
                                                  _mm_or_si128(pair(top[3]), pair(top[3] + stride))));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) return zero;
    const __m128i c256 = _mm_set1_epi16(256);
    const __m128i ifx = _mm_sub_epi16(c256, fx), ify = _mm_sub_epi16(c256, fy);
    const __m128i w01 = _mm_srli_epi16(_mm_mullo_epi16(fx, ify), 8);
    const __m128i w10 = _mm_srli_epi16(_mm_mullo_epi16(ifx, fy), 8);
    // (256 - fx)(256 - fy) / 256 without its 65536 overflowing a lane: 256 - fx - fy + fx·fy / 256.
    const __m128i w00 = _mm_add_epi16(_mm_sub_epi16(_mm_sub_epi16(c256, fx), fy),
                                      _mm_srli_epi16(_mm_mullo_epi16(fx, fy), 8));
    const __m128i w11 = _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(c256, w00), w01), w10);
    const __m128i wTop = _mm_unpacklo_epi64(w00, w01);  // lanes: w00 of samples 0–3, w01 of 0–3
    const __m128i wBottom = _mm_unpacklo_epi64(w10, w11);
    // Sample k: both texels of a row in one register, each weight spread over its four channels.
    auto sum = [&](auto k, __m128i wt, __m128i wb) {
        constexpr int kk = decltype(k)::value;  // shuffles take their lane as a constant
        constexpr int sel = _MM_SHUFFLE(kk, kk, kk, kk);
        const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top[kk])), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top[kk] + stride)), zero);
        const __m128i ft = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wt, sel), sel);
        const __m128i fb = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wb, sel), sel);
        return _mm_add_epi16(_mm_mullo_epi16(t, ft), _mm_mullo_epi16(b, fb));
    };
    const __m128i s0 = sum(std::integral_constant<int, 0>{}, wTop, wBottom);
    const __m128i s1 = sum(std::integral_constant<int, 1>{}, wTop, wBottom);
    const __m128i s2 = sum(std::integral_constant<int, 2>{}, wTop, wBottom);
    const __m128i s3 = sum(std::integral_constant<int, 3>{}, wTop, wBottom);
    // Left and right texels added: samples 0 and 1 in one register, 2 and 3 in the other.
    const __m128i half = _mm_set1_epi16(128);
    __m128i a = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(s0, s1), _mm_unpackhi_epi64(s0, s1)), half);
    __m128i b = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(s2, s3), _mm_unpackhi_epi64(s2, s3)), half);
    return _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
}
#endif

// The source rectangle of a draw: texels [x0, x1) × [y0, y1) of a picture `stride` texels wide.
struct TexelSource {
    const uint32_t* tex;
    int stride;
    int x0, y0, x1, y1;
};

// The bilinear sample at (u, v) (16.16, already shifted to texel centres), its neighbourhood clamped
// to the source rectangle so a sheet cell never bleeds into the next.
inline uint32_t bilinearAt(const TexelSource& src, int32_t u, int32_t v) {
    const int xmin = src.x0, xmax = src.x1 - 1, ymin = src.y0, ymax = src.y1 - 1;
    int xi = u >> 16, yi = v >> 16;
    int xa = xi < xmin ? xmin : (xi > xmax ? xmax : xi);
    int xb = xi + 1 > xmax ? xmax : (xi + 1 < xmin ? xmin : xi + 1);
    int ya = yi < ymin ? ymin : (yi > ymax ? ymax : yi);
    int yb = yi + 1 > ymax ? ymax : (yi + 1 < ymin ? ymin : yi + 1);
    const uint32_t* ra = src.tex + static_cast<ptrdiff_t>(ya) * src.stride;
    const uint32_t* rb = src.tex + static_cast<ptrdiff_t>(yb) * src.stride;
    return bilinearSample(ra[xa], ra[xb], rb[xa], rb[xb], (static_cast<uint32_t>(u) >> 8) & 0xFF,
                          (static_cast<uint32_t>(v) >> 8) & 0xFF);
}

// Steps in 16.16 wrap like the scalar loop's; unsigned arithmetic keeps that defined.
inline int32_t stepped(int32_t start, int32_t step, int k) {
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(step) * static_cast<uint32_t>(k));
}

// `n` bilinear samples along a row from (u, v) stepping by (du, dv). Four at a time where the four
// neighbourhoods lie inside the source (no clamping to do), one at a time at its edges.
inline void bilinearRow(const TexelSource& src, uint32_t* out, int n, int32_t u, int32_t v, int32_t du, int32_t dv) {
    int i = 0;
#if defined(__SSE2__)
    if (src.stride <= 32767) {  // offsets are formed with 16-bit multiplies
        auto lanes = [&](int32_t start, int32_t step) {
            return _mm_setr_epi32(start, stepped(start, step, 1), stepped(start, step, 2), stepped(start, step, 3));
        };
        __m128i uv = lanes(u, du), vv = lanes(v, dv);
        const __m128i du4 = _mm_set1_epi32(stepped(0, du, 4)), dv4 = _mm_set1_epi32(stepped(0, dv, 4));
        // A neighbourhood is inside when x0 <= xi and xi + 1 < x1, the same for y.
        const __m128i xBefore = _mm_set1_epi32(src.x0 - 1), xAfter = _mm_set1_epi32(src.x1 - 1);
        const __m128i yBefore = _mm_set1_epi32(src.y0 - 1), yAfter = _mm_set1_epi32(src.y1 - 1);
        const __m128i low16 = _mm_set1_epi32(0xFFFF), frac = _mm_set1_epi32(0xFF);
        const __m128i rowStep = _mm_set1_epi32(1 | (src.stride << 16));
        const size_t stride = static_cast<size_t>(src.stride);
        alignas(16) int32_t offset[4];
        for (; i + 4 <= n; i += 4) {
            const __m128i xi = _mm_srai_epi32(uv, 16), yi = _mm_srai_epi32(vv, 16);
            const __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(xi, xBefore), _mm_cmplt_epi32(xi, xAfter)),
                                                 _mm_and_si128(_mm_cmpgt_epi32(yi, yBefore), _mm_cmplt_epi32(yi, yAfter)));
            if (_mm_movemask_epi8(inside) == 0xFFFF) {
                // x + y * stride in one multiply-add of the 16-bit halves.
                const __m128i xy = _mm_or_si128(_mm_and_si128(xi, low16), _mm_slli_epi32(yi, 16));
                _mm_store_si128(reinterpret_cast<__m128i*>(offset), _mm_madd_epi16(xy, rowStep));
                const uint32_t* top[4] = {src.tex + offset[0], src.tex + offset[1], src.tex + offset[2],
                                          src.tex + offset[3]};
                const __m128i fx = _mm_and_si128(_mm_srli_epi32(uv, 8), frac);
                const __m128i fy = _mm_and_si128(_mm_srli_epi32(vv, 8), frac);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                                 bilinear4(top, stride, _mm_packs_epi32(fx, fx), _mm_packs_epi32(fy, fy)));
            } else {
                for (int k = 0; k < 4; ++k) out[i + k] = bilinearAt(src, stepped(u, du, i + k), stepped(v, dv, i + k));
            }
            uv = _mm_add_epi32(uv, du4);
            vv = _mm_add_epi32(vv, dv4);
        }
    }
#endif
    for (; i < n; ++i) out[i] = bilinearAt(src, stepped(u, du, i), stepped(v, dv, i));
}

// ---- Separable steps for a quad that is scaled but not rotated: each source row pair is blended
// once per canvas row, then each pixel blends two neighbours of that row. Two roundings instead of
// bilinearSample's floored weights: each is within about a step of the exact blend, so the two
// paths may differ by a couple of steps; a uniform picture stays exact.

// out[i] = a[i] and b[i] blended with weights 256 - fy and fy, rounded to bytes.
inline void blendRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, unsigned fy) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - fy)), wb = _mm_set1_epi16(static_cast<short>(fy));
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) out[i] = compress((expand(a[i]) * (256 - fy) + expand(b[i]) * fy + kHalf) >> 8);
}

// A texel and its right-hand neighbour, channel by channel (R R G G B B A A): one pixel's two
// horizontal taps side by side, as a multiply-add wants them.
struct TexelPair {
    uint8_t bytes[8];
};

// pairs[i] = (v[i], v[i + 1]) for i < n; reads v[0..n].
inline void pairNeighbours(const uint32_t* v, TexelPair* pairs, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + 1));  // up to v[n]
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + i), _mm_unpacklo_epi8(here, next));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + i + 2), _mm_unpackhi_epi8(here, next));
    }
#endif
    for (; i < n; ++i)
        for (int c = 0; c < 4; ++c) {
            pairs[i].bytes[c * 2] = static_cast<uint8_t>(v[i] >> (8 * c));
            pairs[i].bytes[c * 2 + 1] = static_cast<uint8_t>(v[i + 1] >> (8 * c));
        }
}

// The horizontal taps of one canvas column: which pair, and its weights (256 - fx, fx) as two
// 16-bit halves, four times over so the SIMD loop loads them ready.
struct ColumnTap {
    int32_t pair;
    int32_t weights[4];
};

// out[i] = the pair of column i blended by its weights, rounded to bytes.
inline void blendColumns(const TexelPair* pairs, const ColumnTap* taps, uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(128);
    auto one = [&](int k) {
        const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs + taps[k].pair)), zero);
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[k].weights));
        return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(p, w), half), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_packs_epi32(one(i), one(i + 1)), b = _mm_packs_epi32(one(i + 2), one(i + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n; ++i) {
        const uint8_t* p = pairs[taps[i].pair].bytes;
        const unsigned w0 = static_cast<uint32_t>(taps[i].weights[0]) & 0xFFFF;
        const unsigned w1 = static_cast<uint32_t>(taps[i].weights[0]) >> 16;
        uint32_t px = 0;
        for (int c = 0; c < 4; ++c) px |= ((p[c * 2] * w0 + p[c * 2 + 1] * w1 + 128) >> 8) << (8 * c);
        out[i] = px;
    }
}

}  // namespace mg::detail
