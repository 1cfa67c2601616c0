// Internal: bilinear sampling of premultiplied texels, one pixel at a time (the reference) and four
// at a time with SIMD (SSE2 on x86; a NEON version goes next to it under __ARM_NEON). Both weigh the
// 2×2 neighbourhood with the same 8-bit weights and round the same way, so they give the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/render/detail/pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define MG_BILINEAR_SIMD 1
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
inline __m128i bilinear4(const uint32_t* const top[4], size_t stride, __m128i fx, __m128i fy) {
    const __m128i zero = _mm_setzero_si128();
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

}  // namespace mg::detail
