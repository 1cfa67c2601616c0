// Linear interpolation is plenty for short effects; the game plays them at pitch 1.
#include "engine/services/audio/detail/resample.h"

#include <algorithm>
#include <cmath>

namespace mg::detail {

// Each output frame advances through the input by the pitch and blends the two neighbouring input
// frames channel by channel, so 1000 frames at pitch 2 become 500.
std::vector<int16_t> resampleS16(const int16_t* samples, size_t frames, int channels, float pitch) {
    if (!samples || frames == 0 || channels <= 0) return {};
    double step = std::isfinite(pitch) ? std::clamp(static_cast<double>(pitch), 0.25, 4.0) : 1.0;
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(std::llround(static_cast<double>(frames) / step)));
    std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * step;
        // Both indices stop at the last frame. Two frames at pitch 0.25 give 8 outputs; the last
        // has pos 1.75, so a is 1 and b is 1 too, holding the final sample.
        size_t a = std::min(static_cast<size_t>(pos), frames - 1);
        size_t b = std::min(a + 1, frames - 1);
        double t = pos - static_cast<double>(a);
        if (t > 1) t = 1;
        for (int c = 0; c < channels; ++c) {
            double va = samples[a * channels + c], vb = samples[b * channels + c];
            out[i * channels + c] = static_cast<int16_t>(std::lround(va + (vb - va) * t));
        }
    }
    return out;
}

}  // namespace mg::detail
