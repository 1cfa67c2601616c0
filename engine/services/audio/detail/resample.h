// Pitch by resampling: SDL_mixer plays chunks at one rate, so a higher pitch is a shorter copy.
// Internal to the audio module; depends on the standard library only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mg::detail {

// Interleaved 16-bit frames played `pitch` times faster (linear interpolation); pitch is clamped
// to 0.25..4. Returns round(frames / pitch) frames, at least one when the input has any.
std::vector<int16_t> resampleS16(const int16_t* samples, size_t frames, int channels, float pitch);

}  // namespace mg::detail
