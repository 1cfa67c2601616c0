// The flash meter on made-up frames at 30 frames a second: what counts as a flash, and when flashes
// make a burst.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/flash_meter.h"

namespace mg {
namespace {

constexpr int kW = 64, kH = 32;

// A frame whose left `share` of the width is grey `level` (0..255) and the rest mid grey.
std::vector<uint8_t> frame(uint8_t level, double share = 1.0) {
    std::vector<uint8_t> px(kW * kH * 4, 255);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t v = x < share * kW ? level : 128;
            uint8_t* p = &px[(y * kW + x) * 4];
            p[0] = p[1] = p[2] = v;
        }
    return px;
}

struct Frames {
    const char* name;
    double seconds;
    std::function<std::vector<uint8_t>(int tick)> at;
    int flashes, bursts;
};

TEST(FlashMeter, CountsOpposingScreenWideChangesAndTheirBursts) {
    auto blink = [](int period, double share, uint8_t a, uint8_t b) {
        return [=](int t) { return frame((t / period) % 2 ? b : a, share); };
    };
    // A 0.5 s fade through black and back, as a screen switch draws it.
    auto fade = [](int t) {
        const int f = t - 30;
        if (f < 0 || f > 15) return frame(230);
        const double k = f <= 7.5 ? f / 7.5 : (15 - f) / 7.5;
        return frame(static_cast<uint8_t>(230 * (1 - k)));
    };
    const std::vector<Frames> runs = {
        {"steady", 2, [](int) { return frame(200); }, 0, 0},
        {"fade through black", 2, fade, 1, 0},
        {"whole screen 5 times a second", 2, blink(3, 1.0, 20, 230), 18, 1},
        {"twice a second", 3, blink(15, 1.0, 20, 230), 4, 0},
        {"a fifth of the screen", 2, blink(3, 0.2, 20, 230), 0, 0},
        {"bright on bright", 2, blink(3, 1.0, 235, 255), 0, 0},
    };
    for (const Frames& r : runs) {
        SCOPED_TRACE(r.name);
        FlashMeter m;
        for (int t = 0; t < r.seconds * 30; ++t) m.addFrame(r.at(t).data(), kW, kH, t / 30.0);
        EXPECT_EQ(static_cast<int>(m.flashes().size()), r.flashes);
        EXPECT_EQ(static_cast<int>(m.bursts().size()), r.bursts);
    }
}

TEST(FlashMeter, ARepeatedFrameChangesNothing) {
    FlashMeter m;
    m.addFrame(frame(20).data(), kW, kH, 0);
    m.addFrame(frame(230).data(), kW, kH, 0.1);
    for (int t = 4; t < 30; ++t) m.repeatFrame(t / 30.0);
    m.addFrame(frame(20).data(), kW, kH, 1.0);
    EXPECT_EQ(m.flashes().size(), 1u) << "up, held, down: one flash";
    EXPECT_EQ(m.mostFlashesInASecond(), 1);
}

}  // namespace
}  // namespace mg
