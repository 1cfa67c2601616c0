// Internal: packed-pixel arithmetic shared by the rasteriser and the PNG code.
// Pixels are RGBA8 in memory order loaded as one uint32_t; header-only, depends on nothing.
#pragma once
#include <bit>
#include <cstdint>

namespace mg::detail {

static_assert(std::endian::native == std::endian::little, "pixel packing assumes a little-endian target");

inline constexpr int kAlphaShift = 24;  // RGBA bytes read as a little-endian word: A is the top byte
inline constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
inline constexpr uint64_t kHalf = 0x0080008000800080ull;
inline constexpr uint64_t kLaneOnes = 0x0001000100010001ull;

// round(v * a / 255) for v, a in 0..255.
inline constexpr uint8_t mulDiv255(unsigned v, unsigned a) {
    unsigned t = v * a + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

inline constexpr unsigned alphaOf(uint32_t p) { return p >> kAlphaShift; }

// Spreads the four bytes of a pixel over four 16-bit lanes (order R, B, G, A) and back.
inline constexpr uint64_t expand(uint32_t p) { return (p | (static_cast<uint64_t>(p) << 24)) & kLanes; }
inline constexpr uint32_t compress(uint64_t e) {
    e &= kLanes;
    return static_cast<uint32_t>(e | (e >> 24));
}

// Each lane x (0..65025 + 128) divided by 255 with rounding, given x already holds the +128.
inline constexpr uint64_t lanesDiv255(uint64_t t) { return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes; }

// Lanes clamped to 255 after an add of two expanded pixels (each lane at most 510).
inline constexpr uint64_t lanesSaturate(uint64_t x) {
    uint64_t over = (x >> 8) & kLaneOnes;
    return (x | (over * 0xFF)) & kLanes;
}

// Premultiplied source over destination: s + d * (255 - sa) / 255, clamped per channel.
inline constexpr uint32_t over(uint32_t s, uint32_t d) {
    unsigned inv = 255 - alphaOf(s);
    uint64_t scaled = lanesDiv255(expand(d) * inv + kHalf);
    return compress(lanesSaturate(scaled + expand(s)));
}

// Per-channel saturating add (additive blending).
inline constexpr uint32_t addSaturate(uint32_t s, uint32_t d) {
    return compress(lanesSaturate(expand(s) + expand(d)));
}

// Every channel times k / 255, k in 0..255.
inline constexpr uint32_t scale255(uint32_t p, unsigned k) { return compress(lanesDiv255(expand(p) * k + kHalf)); }

// Byte mask of a channel write mask (bit0 R, bit1 G, bit2 B, bit3 A).
inline constexpr uint32_t byteMask(uint8_t writeMask) {
    return ((writeMask & 1) ? 0x000000FFu : 0) | ((writeMask & 2) ? 0x0000FF00u : 0) |
           ((writeMask & 4) ? 0x00FF0000u : 0) | ((writeMask & 8) ? 0xFF000000u : 0);
}

inline constexpr uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

}  // namespace mg::detail
