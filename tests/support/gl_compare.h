// The GPU's frame against the canvas's: how far they differ, and how far they may. Test code only.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/canvas.h"

namespace mg {

// Filtering differs in the last bits: the canvas weighs bilinear samples in 8-bit fixed point with
// its own rounding, the GPU in its own precision (measured: at most 3 of 255 on every screen). A
// channel may differ by this much...
constexpr int kChannelTolerance = 6;
// ...on every pixel but this share (texture-rectangle cells sampling a neighbour's texel at their
// edge on the GPU). Geometry gets no tolerance of its own: a sprite misplaced by a pixel, a wrong
// blend, tint or drawing order changes whole runs of pixels by far more and fails.
constexpr double kOutlierShare = 0.001;

struct Difference {
    int maxChannel = 0;
    double outliers = 0;   // share of pixels with a channel beyond the tolerance
};

inline Difference compare(const Canvas& cpu, const std::vector<uint8_t>& gpu) {
    Difference d;
    size_t over = 0;
    const size_t n = static_cast<size_t>(cpu.width()) * cpu.height();
    const uint8_t* a = cpu.pixels();
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a[i * 4 + k]) - int(gpu[i * 4 + k])));
        d.maxChannel = std::max(d.maxChannel, worst);
        if (worst > kChannelTolerance) ++over;
    }
    d.outliers = n ? double(over) / double(n) : 0;
    return d;
}

}  // namespace mg
