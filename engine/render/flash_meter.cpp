// Flash meter: per-cell luminance turns gathered into screen-wide changes, paired into flashes.
#include "engine/render/flash_meter.h"

#include <algorithm>
#include <cmath>

namespace mg {

namespace {

// Changes of the cells that come within this time of each other are one screen-wide change.
constexpr double kTogether = 1.0 / 3.0;

double linear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

}  // namespace

void FlashMeter::addFrame(const uint8_t* rgba, int width, int height, double seconds) {
    static const std::vector<double> table = [] {
        std::vector<double> t(256);
        for (int i = 0; i < 256; ++i) t[i] = linear(static_cast<uint8_t>(i));
        return t;
    }();
    std::vector<double> sum(kCells * kCells, 0.0);
    std::vector<int> count(kCells * kCells, 0);
    if (width <= 0 || height <= 0 || !rgba) return;
    for (int y = 0; y < height; ++y) {
        const int cy = y * kCells / height;
        const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + x * 4;
            const int i = cy * kCells + x * kCells / width;
            sum[i] += 0.2126 * table[p[0]] + 0.7152 * table[p[1]] + 0.0722 * table[p[2]];
            ++count[i];
        }
    }
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = count[i] ? sum[i] / count[i] : 0;
    addLuminance(sum, seconds);
}

void FlashMeter::repeatFrame(double seconds) {
    if (!last_.empty()) addLuminance(std::vector<double>(last_), seconds);
}

void FlashMeter::addLuminance(const std::vector<double>& lum, double seconds) {
    const size_t n = lum.size();
    if (cells_.size() != n) {
        cells_.assign(n, {});
        upTimes_.assign(n, -1e9);
        downTimes_.assign(n, -1e9);
    }
    last_ = lum;
    for (size_t i = 0; i < n; ++i) {
        Cell& c = cells_[i];
        const double l = lum[i];
        if (c.extreme < 0) {
            c.extreme = l;
            continue;
        }
        // Follow the trend to its extreme; a move back of kMinChange is a change the other way.
        if ((c.trend > 0 && l > c.extreme) || (c.trend < 0 && l < c.extreme)) {
            c.extreme = l;
            continue;
        }
        const double delta = l - c.extreme;
        if (std::fabs(delta) >= kMinChange && std::min(l, c.extreme) <= kDarkerAtMost) {
            c.trend = delta > 0 ? 1 : -1;
            (delta > 0 ? upTimes_ : downTimes_)[i] = seconds;
            c.extreme = l;
        }
    }
    // A screen-wide change: more than a quarter of the cells changed the same way lately.
    for (int dir : {1, -1}) {
        if (dir == screenTrend_) continue;
        const std::vector<double>& times = dir > 0 ? upTimes_ : downTimes_;
        size_t together = 0;
        for (double t : times)
            if (seconds - t < kTogether && t > lastScreenChange_) ++together;
        if (static_cast<double>(together) <= kScreenShare * static_cast<double>(n)) continue;
        // Two opposing changes within a second are one flash; a lone change (a darker screen) is not.
        if (screenTrend_ != 0 && seconds - lastScreenChange_ <= 1.0) flashes_.push_back(seconds);
        screenTrend_ = dir;
        lastScreenChange_ = seconds;
        break;
    }
}

int FlashMeter::mostFlashesInASecond() const {
    int most = 0;
    for (size_t i = 0, j = 0; j < flashes_.size(); ++j) {
        while (flashes_[j] - flashes_[i] >= 1.0) ++i;
        most = std::max(most, static_cast<int>(j - i + 1));
    }
    return most;
}

std::vector<double> FlashMeter::bursts() const {
    // Seconds over the limit that share a flash are one burst.
    std::vector<double> out;
    double lastInBurst = -1e9;
    for (size_t i = 0, j = 0; j < flashes_.size(); ++j) {
        while (flashes_[j] - flashes_[i] >= 1.0) ++i;
        if (static_cast<int>(j - i + 1) <= kMaxFlashesPerSecond) continue;
        if (flashes_[i] > lastInBurst) out.push_back(flashes_[i]);
        lastInBurst = flashes_[j];
    }
    return out;
}

}  // namespace mg
