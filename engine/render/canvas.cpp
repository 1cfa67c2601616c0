// Canvas rasteriser. Every quad is drawn as exact row spans: each pixel centre is mapped back into
// texel space and the span is the set of centres that land inside the source rectangle. Inner loops
// step texel coordinates in 16.16 fixed point and are specialised per sampler, shading and blend;
// bilinear sampling is vectorised (detail/bilinear.h), and a quad that is only scaled is sampled
// separably.
#include "engine/render/canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "engine/render/detail/bilinear.h"
#include "engine/render/detail/pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mg {
namespace {
using namespace detail;

enum class Sampler { Nearest, Bilinear, Constant };
enum class Shading { Plain, Opacity, Table, Solid };

// Per-draw shading state, built once per call.
struct Shade {
    unsigned opacity = 255;        // 0–255
    uint16_t factor[4] = {255, 255, 255, 255};  // per-channel multipliers 0–255 (tint × opacity, opacity)
    uint16_t solidColor[4] = {255, 255, 255, 255};  // Solid: colour, and 255 for alpha
    uint8_t table[4][256];         // Table: factor as a per-channel lookup
    uint32_t solid[256];           // Solid: premultiplied colour by source alpha
};

template <Shading K>
inline uint32_t shade(uint32_t s, const Shade& sh) {
    if constexpr (K == Shading::Plain) {
        return s;
    } else if constexpr (K == Shading::Opacity) {
        return scale255(s, sh.opacity);
    } else if constexpr (K == Shading::Table) {
        return pack(sh.table[0][s & 0xFF], sh.table[1][(s >> 8) & 0xFF], sh.table[2][(s >> 16) & 0xFF],
                    sh.table[3][s >> 24]);
    } else {
        return sh.solid[s >> 24];
    }
}

template <bool Additive, bool Masked>
inline void put(uint32_t* d, uint32_t s, uint32_t mask) {
    if (s == 0) return;  // nothing to add in either blend
    uint32_t old = *d, n;
    if constexpr (Additive)
        n = addSaturate(s, old);
    else
        n = alphaOf(s) == 255 ? s : over(s, old);
    if constexpr (Masked) n = (n & mask) | (old & ~mask);
    *d = n;
}

#if defined(__SSE2__)
// Four pixels of 16-bit lanes (two per register) times per-lane factors, divided by 255 with rounding.
inline __m128i mulDiv255x(__m128i x, __m128i f) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
inline __m128i broadcastAlpha(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
inline __m128i factors(const uint16_t f[4]) {
    return _mm_setr_epi16(short(f[0]), short(f[1]), short(f[2]), short(f[3]), short(f[0]), short(f[1]),
                          short(f[2]), short(f[3]));
}
#endif

// Shades `n` premultiplied source pixels and blends them onto `d`. Four at a time where the CPU has
// SSE2; the scalar tail computes exactly the same values.
template <Shading K, bool Additive, bool Masked>
void compositeRow(uint32_t* d, const uint32_t* s, int n, const Shade& sh, uint32_t mask) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i factor = factors(sh.factor);
    const __m128i solid = factors(sh.solidColor);
    const __m128i op = _mm_set1_epi16(static_cast<short>(sh.opacity));
    const __m128i maskv = _mm_set1_epi32(static_cast<int>(mask));
    for (; i + 4 <= n; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xFFFF) continue;  // all transparent
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        if constexpr (K == Shading::Plain && !Additive && !Masked) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alphaBits), alphaBits)) == 0xFFFF) {
                _mm_storeu_si128(dp, src);  // all opaque
                continue;
            }
        }
        __m128i lo = _mm_unpacklo_epi8(src, zero), hi = _mm_unpackhi_epi8(src, zero);
        if constexpr (K == Shading::Opacity || K == Shading::Table) {
            lo = mulDiv255x(lo, factor);
            hi = mulDiv255x(hi, factor);
        } else if constexpr (K == Shading::Solid) {
            lo = mulDiv255x(mulDiv255x(broadcastAlpha(lo), op), solid);
            hi = mulDiv255x(mulDiv255x(broadcastAlpha(hi), op), solid);
        }
        __m128i dst = _mm_loadu_si128(dp), out;
        if constexpr (Additive) {
            out = _mm_adds_epu8(_mm_packus_epi16(lo, hi), dst);
        } else {
            __m128i dlo = mulDiv255x(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(c255, broadcastAlpha(lo)));
            __m128i dhi = mulDiv255x(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(c255, broadcastAlpha(hi)));
            out = _mm_adds_epu8(_mm_packus_epi16(lo, hi), _mm_packus_epi16(dlo, dhi));
        }
        if constexpr (Masked) out = _mm_or_si128(_mm_and_si128(out, maskv), _mm_andnot_si128(maskv, dst));
        _mm_storeu_si128(dp, out);
    }
#endif
    for (; i < n; ++i) {
        uint32_t px = s[i];
        if (px == 0) continue;
        put<Additive, Masked>(d + i, shade<K>(px, sh), mask);
    }
}

// Everything a span loop needs, resolved from the draw call.
struct Job {
    uint32_t* dst = nullptr;
    int dstStride = 0;              // pixels
    const uint32_t* tex = nullptr;
    int texStride = 0;              // texels
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // source texels, half-open, in texture coordinates
    uint32_t constant = 0;          // Constant sampler colour, premultiplied
    uint32_t mask = 0xFFFFFFFFu;
    const Shade* shade = nullptr;
    const Texture* texture = nullptr;
};

// One row of a transformed quad: `count` pixels from `d`, texel position (u, v) in 16.16 stepping by
// (du, dv). Texels are sampled into a small buffer, then shaded and blended in one pass.
template <Sampler S, Shading K, bool Additive, bool Masked>
void spanRow(const Job& job, uint32_t* d, int count, int32_t u, int32_t v, int32_t du, int32_t dv) {
    constexpr int kChunk = 256;
    uint32_t buffer[kChunk];
    const Shade& sh = *job.shade;
    if constexpr (S == Sampler::Constant) {
        std::fill(buffer, buffer + std::min(count, kChunk), job.constant);
        for (int done = 0; done < count; done += kChunk)
            compositeRow<K, Additive, Masked>(d + done, buffer, std::min(kChunk, count - done), sh, job.mask);
        return;
    }
    const uint32_t* tex = job.tex;
    const int stride = job.texStride, xmin = job.x0, xmax = job.x1 - 1, ymin = job.y0, ymax = job.y1 - 1;
    if constexpr (S == Sampler::Bilinear) {
        // Sample positions are texel centres: shift by half a texel, clamp to the source edges.
        u -= 0x8000;
        v -= 0x8000;
    }
    for (int done = 0; done < count; done += kChunk) {
        const int n = std::min(kChunk, count - done);
        if constexpr (S == Sampler::Nearest) {
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                int x = u >> 16, y = v >> 16;
                x = x < xmin ? xmin : (x > xmax ? xmax : x);
                y = y < ymin ? ymin : (y > ymax ? ymax : y);
                buffer[i] = tex[y * stride + x];
            }
        } else {
            bilinearRow(TexelSource{job.tex, job.texStride, job.x0, job.y0, job.x1, job.y1}, buffer, n, u, v, du, dv);
            u = stepped(u, du, n);
            v = stepped(v, dv, n);
        }
        compositeRow<K, Additive, Masked>(d + done, buffer, n, sh, job.mask);
    }
}

// Double-precision inverse of the texel → canvas transform.
struct Inverse {
    double a, b, c, d, tx, ty;  // u = a*X + c*Y + tx, v = b*X + d*Y + ty
};

bool invert(const Affine& m, Inverse& inv) {
    double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return false;
    double id = 1.0 / det;
    inv.a = m.d * id;
    inv.b = -m.b * id;
    inv.c = -m.c * id;
    inv.d = m.a * id;
    inv.tx = (static_cast<double>(m.c) * m.ty - static_cast<double>(m.d) * m.tx) * id;
    inv.ty = (static_cast<double>(m.b) * m.tx - static_cast<double>(m.a) * m.ty) * id;
    // Steps beyond this would overflow 16.16; such a quad is far below one pixel anyway.
    const double limit = 16384.0;
    return std::isfinite(inv.tx) && std::isfinite(inv.ty) && std::fabs(inv.a) < limit && std::fabs(inv.b) < limit &&
           std::fabs(inv.c) < limit && std::fabs(inv.d) < limit;
}

constexpr double kEdgeBias = 1e-7;  // pixels

// Narrows [lo, hi) to the X where base + k*X lies in [minV, maxV).
inline void narrow(double k, double base, double minV, double maxV, double& lo, double& hi) {
    if (std::fabs(k) < 1e-12) {
        if (base < minV || base >= maxV) hi = lo;  // empty
        return;
    }
    double t0 = (minV - base) / k, t1 = (maxV - base) / k;
    if (k < 0) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
}

// The quad's rows on the canvas, clipped.
void quadRows(const Job& job, const Affine& m, int cy0, int cy1, int& rowBegin, int& rowEnd) {
    Vec2 p[4] = {m.apply({float(job.x0), float(job.y0)}), m.apply({float(job.x1), float(job.y0)}),
                 m.apply({float(job.x0), float(job.y1)}), m.apply({float(job.x1), float(job.y1)})};
    double minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minY = std::min<double>(minY, q.y);
        maxY = std::max<double>(maxY, q.y);
    }
    rowBegin = std::max(cy0, static_cast<int>(std::ceil(std::max(minY - 0.5, -1e9))));
    rowEnd = std::min(cy1, static_cast<int>(std::floor(std::min(maxY - 0.5, 1e9))) + 1);
}

// The span of canvas row py inside the quad, [xs, xe) clipped, and the texel position (u, v) in
// 16.16 at its first pixel centre. False when the row misses the quad.
bool rowSpan(const Job& job, const Inverse& inv, int py, int cx0, int cx1, int& xs, int& xe, int32_t& u, int32_t& v) {
    const double yc = py + 0.5 - kEdgeBias;
    const double baseU = inv.c * yc + inv.tx, baseV = inv.d * yc + inv.ty;
    double lo = -1e9, hi = 1e9;
    narrow(inv.a, baseU, job.x0, job.x1, lo, hi);
    narrow(inv.b, baseV, job.y0, job.y1, lo, hi);
    if (!(lo < hi)) return false;
    // A pixel belongs to the span when its centre lies in [lo, hi). The tiny bias makes an edge that
    // falls on a centre land on the same side for both quads sharing it, despite rounding.
    const int start = static_cast<int>(std::ceil(lo - 0.5 - kEdgeBias));
    xs = std::max(start, cx0);
    xe = std::min(static_cast<int>(std::ceil(hi - 0.5 - kEdgeBias)), cx1);
    if (xs >= xe) return false;
    // (u, v) where the span starts on the whole canvas, stepped on to the clip's first pixel: a
    // clipped draw gives every pixel the bytes the unclipped one gives it.
    const int anchor = std::max(start, 0);
    const double xc = anchor + 0.5;
    u = stepped(static_cast<int32_t>(std::lround((inv.a * xc + baseU) * 65536.0)),
                static_cast<int32_t>(std::lround(inv.a * 65536.0)), xs - anchor);
    v = stepped(static_cast<int32_t>(std::lround((inv.b * xc + baseV) * 65536.0)),
                static_cast<int32_t>(std::lround(inv.b * 65536.0)), xs - anchor);
    return true;
}

// Scratch for the scaled path, kept between draws so a frame allocates nothing.
struct ScaledScratch {
    std::vector<ColumnTap> taps;
    std::vector<int> reachRight, reachLeft;  // by source texel column: the first canvas column reaching it
    std::vector<uint32_t> blended;  // one row of blended source texels, clamped at the edges
    std::vector<TexelPair> pairs;
    std::vector<uint32_t> out;
};

// A bilinear quad that is scaled (or flipped) but not rotated: every row has the same span and the
// same column positions, so the horizontal taps are worked out once per draw, and each row blends
// its two source rows once over the texels it needs (only the visible ones) before the columns.
template <Shading K, bool Additive, bool Masked>
void rasteriseScaled(const Job& job, const Affine& m, const Inverse& inv, int cx0, int cy0, int cx1, int cy1) {
    int rowBegin, rowEnd;
    quadRows(job, m, cy0, cy1, rowBegin, rowEnd);
    const int32_t du = static_cast<int32_t>(std::lround(inv.a * 65536.0));
    thread_local ScaledScratch scratch;
    // rowSpan's arithmetic with inv.b = inv.c = 0: the span and u are the same on every row, and a
    // row is inside or outside as a whole.
    double lo = -1e9, hi = 1e9;
    narrow(inv.a, inv.tx, job.x0, job.x1, lo, hi);
    if (!(lo < hi)) return;
    const int start = static_cast<int>(std::ceil(lo - 0.5 - kEdgeBias));
    const int xs = std::max(start, cx0);
    const int xe = std::min(static_cast<int>(std::ceil(hi - 0.5 - kEdgeBias)), cx1);
    if (xs >= xe) return;
    // As rowSpan: u from where the span starts on the whole canvas, so a clip changes no pixel.
    const int anchor = std::max(start, 0);
    const int32_t u = stepped(static_cast<int32_t>(std::lround((inv.a * (anchor + 0.5) + inv.tx) * 65536.0)), du,
                              xs - anchor);
    // The columns' taps.
    const int n = xe - xs;
    std::vector<ColumnTap>& taps = scratch.taps;
    taps.resize(static_cast<size_t>(n));
    int firstPair = std::numeric_limits<int>::max(), lastPair = std::numeric_limits<int>::min();
    for (int i = 0; i < n; ++i) {
        const int32_t at = stepped(u - 0x8000, du, i);
        const int xi = at >> 16;
        firstPair = std::min(firstPair, xi);
        lastPair = std::max(lastPair, xi);
        taps[i].pair = xi;
        const uint32_t fx = (static_cast<uint32_t>(at) >> 8) & 0xFF;
        std::fill(std::begin(taps[i].weights), std::end(taps[i].weights), static_cast<int32_t>((256 - fx) | (fx << 16)));
    }
    // For each texel column t of the source: the first canvas column whose right texel (clamped)
    // reaches t, and the first whose left texel does. Texels only grow along the row when du >= 0;
    // a flipped quad draws every column.
    const bool growing = du >= 0;
    const int texels = job.x1 - job.x0;
    std::vector<int>& reachRight = scratch.reachRight;
    std::vector<int>& reachLeft = scratch.reachLeft;
    if (growing) {
        reachRight.assign(static_cast<size_t>(texels) + 1, n);
        reachLeft.assign(static_cast<size_t>(texels) + 1, n);
        int right = 0, left = 0;
        for (int i = 0; i < n; ++i) {
            const int a = std::clamp(taps[i].pair, job.x0, job.x1 - 1) - job.x0;
            const int b = std::clamp(taps[i].pair + 1, job.x0, job.x1 - 1) - job.x0;
            for (; right <= b; ++right) reachRight[right] = i;
            for (; left <= a; ++left) reachLeft[left] = i;
        }
    }
    for (ColumnTap& t : taps) t.pair -= firstPair;
    // Columns one texel apart on texel centres (a picture drawn at its own width, scaled only
    // upright): each column is its left texel, so the blended row is the output as it is.
    const bool unitColumns = du == 0x10000 && ((static_cast<uint32_t>(u - 0x8000) >> 8) & 0xFF) == 0;
    scratch.out.resize(static_cast<size_t>(n));
    scratch.pairs.resize(static_cast<size_t>(lastPair - firstPair + 1));
    for (int py = rowBegin; py < rowEnd; ++py) {
        const double baseV = inv.d * (py + 0.5 - kEdgeBias) + inv.ty;
        if (baseV < job.y0 || baseV >= job.y1) continue;
        const int32_t v = static_cast<int32_t>(std::lround(baseV * 65536.0));
        const int32_t vv = v - 0x8000;
        const int yi = vv >> 16;
        const unsigned fy = (static_cast<uint32_t>(vv) >> 8) & 0xFF;
        const int ya = std::clamp(yi, job.y0, job.y1 - 1), yb = std::clamp(yi + 1, job.y0, job.y1 - 1);
        // Visible texels of the two rows: the rest of the row blends to transparent.
        int visStart = job.x1, visEnd = job.x0;
        for (int y : {ya, yb}) {
            auto runs = job.texture ? job.texture->runs(y) : std::span<const Texture::Run>{};
            for (const Texture::Run& r : runs) {
                const int s = std::max(r.start, job.x0), e = std::min(r.start + r.length, job.x1);
                if (s >= e) continue;
                visStart = std::min(visStart, s);
                visEnd = std::max(visEnd, e);
            }
        }
        if (visStart >= visEnd) continue;
        // Columns whose two texels are both transparent draw nothing: trim them off both ends.
        int i0 = 0, i1 = n;
        if (growing) {
            i0 = reachRight[visStart - job.x0];
            i1 = reachLeft[visEnd - job.x0];
        }
        if (i0 >= i1) continue;
        // The texel columns those columns reach, before and after clamping.
        const int j0 = std::min(taps[i0].pair, taps[i1 - 1].pair) + firstPair;
        const int j1 = std::max(taps[i0].pair, taps[i1 - 1].pair) + firstPair + 1;  // inclusive
        const int t0 = std::clamp(j0, job.x0, job.x1 - 1), t1 = std::clamp(j1, job.x0, job.x1 - 1);
        const int width = j1 - j0 + 1;
        const uint32_t* ra = job.tex + static_cast<ptrdiff_t>(ya) * job.texStride;
        const uint32_t* rb = job.tex + static_cast<ptrdiff_t>(yb) * job.texStride;
        uint32_t* dst = job.dst + static_cast<size_t>(py) * job.dstStride + xs + i0;
        const uint32_t* blended;
        if (fy == 0 && t0 == j0 && t1 == j1) {
            blended = ra + j0;   // a row on texel centres, inside the source: the texels themselves
        } else {
            scratch.blended.resize(static_cast<size_t>(width));
            uint32_t* row = scratch.blended.data();
            blendRows(ra + t0, rb + t0, row + (t0 - j0), t1 - t0 + 1, fy);
            std::fill(row, row + (t0 - j0), row[t0 - j0]);
            std::fill(row + (t1 - j0) + 1, row + width, row[t1 - j0]);
            blended = row;
        }
        if (unitColumns) {
            compositeRow<K, Additive, Masked>(dst, blended + (taps[i0].pair + firstPair - j0), i1 - i0, *job.shade,
                                              job.mask);
            continue;
        }
        // Pairs are indexed from firstPair; this row needs those from j0 on.
        pairNeighbours(blended, scratch.pairs.data() + (j0 - firstPair), width - 1);
        blendColumns(scratch.pairs.data(), taps.data() + i0, scratch.out.data() + i0, i1 - i0);
        compositeRow<K, Additive, Masked>(dst, scratch.out.data() + i0, i1 - i0, *job.shade, job.mask);
    }
}

template <Sampler S, Shading K, bool Additive, bool Masked>
void rasterise(const Job& job, const Affine& m, const Inverse& inv, int cx0, int cy0, int cx1, int cy1) {
    if constexpr (S == Sampler::Bilinear) {
        if (inv.b == 0 && inv.c == 0 && job.texture) {
            rasteriseScaled<K, Additive, Masked>(job, m, inv, cx0, cy0, cx1, cy1);
            return;
        }
    }
    int rowBegin, rowEnd;
    quadRows(job, m, cy0, cy1, rowBegin, rowEnd);
    const int32_t du = static_cast<int32_t>(std::lround(inv.a * 65536.0));
    const int32_t dv = static_cast<int32_t>(std::lround(inv.b * 65536.0));
    for (int py = rowBegin; py < rowEnd; ++py) {
        int xs, xe;
        int32_t u, v;
        if (!rowSpan(job, inv, py, cx0, cx1, xs, xe, u, v)) continue;
        spanRow<S, K, Additive, Masked>(job, job.dst + static_cast<size_t>(py) * job.dstStride + xs, xe - xs, u, v,
                                        du, dv);
    }
}

// Integer placement at scale 1: walk the texture's visible runs directly; opaque runs drawn plainly
// are straight copies.
template <Shading K, bool Additive, bool Masked>
void blit(const Job& job, int dx, int dy, int cx0, int cy0, int cx1, int cy1) {
    const Shade& sh = *job.shade;
    const uint32_t mask = job.mask;
    const int ty0 = std::max(job.y0, cy0 - dy), ty1 = std::min(job.y1, cy1 - dy);
    const int tx0 = std::max(job.x0, cx0 - dx), tx1 = std::min(job.x1, cx1 - dx);
    if (tx0 >= tx1) return;
    constexpr bool kCopyOpaque = K == Shading::Plain && !Additive && !Masked;
    for (int ty = ty0; ty < ty1; ++ty) {
        const uint32_t* src = job.tex + static_cast<size_t>(ty) * job.texStride;
        uint32_t* dst = job.dst + static_cast<ptrdiff_t>(ty + dy) * job.dstStride + dx;
        for (const Texture::Run& run : job.texture->runs(ty)) {
            int s = std::max(run.start, tx0), e = std::min(run.start + run.length, tx1);
            if (s >= e) {
                if (run.start >= tx1) break;
                continue;
            }
            if (kCopyOpaque && run.opaque) {
                std::memcpy(dst + s, src + s, static_cast<size_t>(e - s) * sizeof(uint32_t));
                continue;
            }
            compositeRow<K, Additive, Masked>(dst + s, src + s, e - s, sh, mask);
        }
    }
}

// Picks the specialisation for the runtime flags.
template <Sampler S, Shading K>
void dispatchTransformed(const Job& job, bool additive, const Affine& m, const Inverse& inv, int cx0, int cy0,
                         int cx1, int cy1) {
    bool masked = job.mask != 0xFFFFFFFFu;
    if (additive)
        masked ? rasterise<S, K, true, true>(job, m, inv, cx0, cy0, cx1, cy1)
               : rasterise<S, K, true, false>(job, m, inv, cx0, cy0, cx1, cy1);
    else
        masked ? rasterise<S, K, false, true>(job, m, inv, cx0, cy0, cx1, cy1)
               : rasterise<S, K, false, false>(job, m, inv, cx0, cy0, cx1, cy1);
}

template <Shading K>
void dispatchBlit(const Job& job, bool additive, int dx, int dy, int cx0, int cy0, int cx1, int cy1) {
    bool masked = job.mask != 0xFFFFFFFFu;
    if (additive)
        masked ? blit<K, true, true>(job, dx, dy, cx0, cy0, cx1, cy1) : blit<K, true, false>(job, dx, dy, cx0, cy0, cx1, cy1);
    else
        masked ? blit<K, false, true>(job, dx, dy, cx0, cy0, cx1, cy1) : blit<K, false, false>(job, dx, dy, cx0, cy0, cx1, cy1);
}

unsigned opacityByte(float opacity) {
    if (!(opacity > 0)) return 0;  // also NaN
    if (opacity >= 1) return 255;
    return static_cast<unsigned>(std::lround(opacity * 255.0f));
}

uint32_t premultiplied(Color4B c, unsigned opacity) {
    unsigned a = mulDiv255(c.a, opacity);
    return pack(mulDiv255(c.r, a), mulDiv255(c.g, a), mulDiv255(c.b, a), a);
}

bool nearInteger(double v, double& rounded) {
    rounded = std::round(v);
    return std::fabs(v - rounded) < 1e-3;
}

}  // namespace

void Canvas::resize(int width, int height) {
    assert(width >= 0 && height >= 0);
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    pendingClear_ = false;
    resetClip();
}

void Canvas::setClip(int x, int y, int w, int h) {
    clipX0_ = std::clamp(x, 0, width_);
    clipY0_ = std::clamp(y, 0, height_);
    clipX1_ = std::clamp(x + std::max(w, 0), clipX0_, width_);
    clipY1_ = std::clamp(y + std::max(h, 0), clipY0_, height_);
}

void Canvas::resetClip() {
    clipX0_ = clipY0_ = 0;
    clipX1_ = width_;
    clipY1_ = height_;
}

void Canvas::fillPendingClear() const {
    pendingClear_ = false;
    const bool whole = pendingX0_ == 0 && pendingY0_ == 0 && pendingX1_ == width_ && pendingY1_ == height_;
    if (whole && pendingValue_ == 0) {
        std::memset(pixels_.data(), 0, byteSize());
        return;
    }
    // One row by hand, the rest copied from it: a memcpy outruns a per-pixel fill.
    uint32_t* first = pixels_.data() + static_cast<size_t>(pendingY0_) * width_ + pendingX0_;
    std::fill(first, first + (pendingX1_ - pendingX0_), pendingValue_);
    const size_t bytes = static_cast<size_t>(pendingX1_ - pendingX0_) * sizeof(uint32_t);
    for (int y = pendingY0_ + 1; y < pendingY1_; ++y)
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_ + pendingX0_, first, bytes);
}

void Canvas::clear(Color4B color) {
    if (clipY0_ >= clipY1_ || clipX0_ >= clipX1_) return;
    // A clear of another rectangle still to come is written first; one of the same is replaced.
    const bool sameRect = pendingX0_ == clipX0_ && pendingY0_ == clipY0_ && pendingX1_ == clipX1_ && pendingY1_ == clipY1_;
    if (pendingClear_ && !sameRect) fillPendingClear();
    pendingClear_ = true;
    pendingValue_ = premultiplied(color, 255);
    pendingX0_ = clipX0_, pendingY0_ = clipY0_, pendingX1_ = clipX1_, pendingY1_ = clipY1_;
}

void Canvas::fillRect(const Rect& rect, Color4B color) {
    if (!(rect.size.width > 0 && rect.size.height > 0)) return;
    auto edge = [](float v, int lo, int hi) {
        double e = std::ceil(static_cast<double>(v) - 0.5);
        return static_cast<int>(std::clamp<double>(e, lo, hi));
    };
    int x0 = edge(rect.minX(), clipX0_, clipX1_), x1 = edge(rect.maxX(), clipX0_, clipX1_);
    int y0 = edge(rect.minY(), clipY0_, clipY1_), y1 = edge(rect.maxY(), clipY0_, clipY1_);
    uint32_t value = premultiplied(color, 255);
    for (int y = y0; y < y1; ++y) std::fill(row(y) + x0, row(y) + x1, value);
}

void Canvas::fillRectColor(const Rect& rect, Color4B color, float opacity, DrawParams::Blend blend) {
    DrawParams params;
    params.opacity = opacity;
    params.blend = blend;
    drawQuadSolid(rect.size, Affine::translation(rect.minX(), rect.minY()), color, params);
}

void Canvas::drawQuadSolid(Size size, const Affine& toCanvas, Color4B color, const DrawParams& params) {
    unsigned op = opacityByte(params.opacity);
    if (op == 0 || params.writeMask == 0 || width_ == 0 || height_ == 0) return;
    if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height)) return;
    Job job;
    job.dst = settled();
    job.dstStride = width_;
    job.constant = premultiplied(color, op);
    job.mask = byteMask(params.writeMask);
    Shade sh;
    job.shade = &sh;
    if (job.constant == 0) return;
    // A plain colour ignores texel positions, so the quad is a 1024-unit square scaled to its size:
    // span bounds stay integral whatever the size.
    Affine unit = Affine::scale(size.width / 1024.0f, size.height / 1024.0f).concat(toCanvas);
    job.x0 = job.y0 = 0;
    job.x1 = job.y1 = 1024;
    Inverse inv;
    if (!invert(unit, inv)) return;
    dispatchTransformed<Sampler::Constant, Shading::Plain>(job, params.blend == DrawParams::Additive, unit, inv,
                                                           clipX0_, clipY0_, clipX1_, clipY1_);
}

void Canvas::drawTexture(const Texture& texture, const Affine& toCanvas, const DrawParams& params) {
    drawTexture(texture, Rect(0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())),
                toCanvas, params);
}

void Canvas::drawTexture(const Texture& texture, const Rect& src, const Affine& toCanvas, const DrawParams& params) {
    unsigned op = opacityByte(params.opacity);
    if (op == 0 || params.writeMask == 0 || width_ == 0 || height_ == 0) return;
    if (!std::isfinite(src.origin.x) || !std::isfinite(src.origin.y) || !std::isfinite(src.size.width) ||
        !std::isfinite(src.size.height))
        return;
    // Sheet cells are whole texels: round the source rectangle, then clip it to the texture.
    const double ox = std::round(src.origin.x), oy = std::round(src.origin.y);
    const double ex = std::round(static_cast<double>(src.origin.x) + src.size.width);
    const double ey = std::round(static_cast<double>(src.origin.y) + src.size.height);
    Job job;
    job.x0 = static_cast<int>(std::clamp<double>(ox, 0, texture.width()));
    job.y0 = static_cast<int>(std::clamp<double>(oy, 0, texture.height()));
    job.x1 = static_cast<int>(std::clamp<double>(ex, 0, texture.width()));
    job.y1 = static_cast<int>(std::clamp<double>(ey, 0, texture.height()));
    if (job.x0 >= job.x1 || job.y0 >= job.y1) return;
    job.dst = pixels_.data();   // the clear still to come is written below unless this covers it
    job.dstStride = width_;
    job.tex = texture.texels();
    job.texStride = texture.width();
    job.texture = &texture;
    job.mask = byteMask(params.writeMask);

    Shade sh;
    sh.opacity = op;
    Shading kind = Shading::Plain;
    if (params.solidColor) {
        kind = Shading::Solid;
        const Color3B c = *params.solidColor;
        for (unsigned a = 0; a < 256; ++a) {
            unsigned aa = mulDiv255(a, op);
            sh.solid[a] = pack(mulDiv255(c.r, aa), mulDiv255(c.g, aa), mulDiv255(c.b, aa), aa);
        }
        sh.solidColor[0] = c.r;
        sh.solidColor[1] = c.g;
        sh.solidColor[2] = c.b;
    } else if (params.tint != Color3B::white()) {
        kind = Shading::Table;
        const unsigned mult[4] = {mulDiv255(params.tint.r, op), mulDiv255(params.tint.g, op),
                                  mulDiv255(params.tint.b, op), op};
        for (int ch = 0; ch < 4; ++ch) {
            sh.factor[ch] = static_cast<uint16_t>(mult[ch]);
            for (unsigned v = 0; v < 256; ++v) sh.table[ch][v] = mulDiv255(v, mult[ch]);
        }
    } else if (op != 255) {
        kind = Shading::Opacity;
        for (auto& f : sh.factor) f = static_cast<uint16_t>(op);
    }
    job.shade = &sh;
    const bool additive = params.blend == DrawParams::Additive;

    // Texel coordinates → canvas pixels.
    const Affine m = Affine::translation(static_cast<float>(-ox), static_cast<float>(-oy)).concat(toCanvas);
    double rx, ry;
    const bool unitScale = std::fabs(m.a - 1) < 1e-5 && std::fabs(m.d - 1) < 1e-5 && std::fabs(m.b) < 1e-5 &&
                           std::fabs(m.c) < 1e-5;
    if (unitScale && nearInteger(m.tx, rx) && nearInteger(m.ty, ry) && std::fabs(rx) < 1e8 && std::fabs(ry) < 1e8) {
        int dx = static_cast<int>(rx), dy = static_cast<int>(ry);
        // An opaque picture copied over all a clear still to come would clear leaves nothing of it.
        const bool coversClear = pendingClear_ && kind == Shading::Plain && !additive && texture.opaque() &&
                                 job.mask == byteMask(0xF) && clipX0_ <= pendingX0_ && clipY0_ <= pendingY0_ &&
                                 clipX1_ >= pendingX1_ && clipY1_ >= pendingY1_ && job.x0 + dx <= pendingX0_ &&
                                 job.y0 + dy <= pendingY0_ && job.x1 + dx >= pendingX1_ && job.y1 + dy >= pendingY1_;
        if (coversClear) pendingClear_ = false;
        job.dst = settled();
        switch (kind) {
            case Shading::Plain: dispatchBlit<Shading::Plain>(job, additive, dx, dy, clipX0_, clipY0_, clipX1_, clipY1_); break;
            case Shading::Opacity: dispatchBlit<Shading::Opacity>(job, additive, dx, dy, clipX0_, clipY0_, clipX1_, clipY1_); break;
            case Shading::Table: dispatchBlit<Shading::Table>(job, additive, dx, dy, clipX0_, clipY0_, clipX1_, clipY1_); break;
            case Shading::Solid: dispatchBlit<Shading::Solid>(job, additive, dx, dy, clipX0_, clipY0_, clipX1_, clipY1_); break;
        }
        return;
    }
    job.dst = settled();
    Inverse inv;
    if (!invert(m, inv)) return;
    const int c0 = clipX0_, c1 = clipY0_, c2 = clipX1_, c3 = clipY1_;
    if (params.filter) {
        switch (kind) {
            case Shading::Plain: dispatchTransformed<Sampler::Bilinear, Shading::Plain>(job, additive, m, inv, c0, c1, c2, c3); break;
            case Shading::Opacity: dispatchTransformed<Sampler::Bilinear, Shading::Opacity>(job, additive, m, inv, c0, c1, c2, c3); break;
            case Shading::Table: dispatchTransformed<Sampler::Bilinear, Shading::Table>(job, additive, m, inv, c0, c1, c2, c3); break;
            case Shading::Solid: dispatchTransformed<Sampler::Bilinear, Shading::Solid>(job, additive, m, inv, c0, c1, c2, c3); break;
        }
    } else {
        switch (kind) {
            case Shading::Plain: dispatchTransformed<Sampler::Nearest, Shading::Plain>(job, additive, m, inv, c0, c1, c2, c3); break;
            case Shading::Opacity: dispatchTransformed<Sampler::Nearest, Shading::Opacity>(job, additive, m, inv, c0, c1, c2, c3); break;
            case Shading::Table: dispatchTransformed<Sampler::Nearest, Shading::Table>(job, additive, m, inv, c0, c1, c2, c3); break;
            case Shading::Solid: dispatchTransformed<Sampler::Nearest, Shading::Solid>(job, additive, m, inv, c0, c1, c2, c3); break;
        }
    }
}

std::vector<uint8_t> Canvas::readPixels(int x, int y, int w, int h) const {
    if (w <= 0 || h <= 0) return {};
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
    int sx0 = std::max(x, 0), sy0 = std::max(y, 0);
    int sx1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, width_));
    int sy1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, height_));
    for (int sy = sy0; sy < sy1 && sx0 < sx1; ++sy)
        std::memcpy(out.data() + (static_cast<size_t>(sy - y) * w + (sx0 - x)) * 4, row(sy) + sx0,
                    static_cast<size_t>(sx1 - sx0) * 4);
    return out;
}

Color4B Canvas::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    uint32_t p = row(y)[x];
    return {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
            static_cast<uint8_t>(p >> 24)};
}

Image Canvas::toImage() const {
    Image image(width_, height_);
    if (!pixels_.empty()) std::memcpy(image.pixels.data(), settled(), byteSize());
    return image;
}

}  // namespace mg
