// Frames drawn only where their draw calls changed stay the frames drawn whole: the whole story
// (the demo script) played tick by tick, each frame replayed clipped to its changes on a canvas
// that keeps the last one, against a full frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "engine/app/director.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/services/log.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

constexpr int kW = 960, kH = 640;

// Records the running screen's frame and draws it where it changed on `kept` (from the pixels of
// the calls that start every frame alike, with a backdrop, as the desktop's canvas draws).
class ChangedOnly {
public:
    explicit ChangedOnly(bool backdrop = false) : useBackdrop_(backdrop) {}
    // The share of the surface drawn for this frame.
    double frame() {
        std::swap(previous_, now_);
        now_.begin(kW, kH);
        engine().director().renderer().renderScreenOn(now_);
        std::vector<PixelRect> rects;
        if (first_) {
            kept_.resize(kW, kH);
            rects = {{0, 0, kW, kH}};
            first_ = false;
        } else {
            rects = DrawList::changes(previous_, now_);
        }
        double area = 0;
        if (useBackdrop_) backdrop_.update(previous_, now_);
        for (const PixelRect& r : rects) {
            if (useBackdrop_)
                backdrop_.replay(now_, kept_, r);
            else
                now_.replay(kept_, r);
            area += static_cast<double>(r.width()) * r.height();
        }
        return area / (kW * kH);
    }
    const Canvas& kept() const { return kept_; }

    size_t backdropCalls() const { return backdrop_.calls(); }

private:
    DrawList previous_, now_;
    Canvas kept_;
    bool first_ = true;
    bool useBackdrop_;
    Backdrop backdrop_;
};

// Pixels of two frames that differ.
long differing(const Canvas& a, const Canvas& b) {
    long n = 0;
    const auto* pa = reinterpret_cast<const uint32_t*>(a.pixels());
    const auto* pb = reinterpret_cast<const uint32_t*>(b.pixels());
    for (size_t i = 0; i < a.byteSize() / 4; ++i) n += pa[i] != pb[i];
    return n;
}

// Plays the demo script tick by tick, each frame drawn by `changed`, every tenth compared with the
// frame drawn whole.
void playTheStory(ChangedOnly& changed, long* framesWithBackdrop = nullptr);

TEST(DrawList, TheStoryDrawnOnlyWhereItChangedIsTheStoryDrawnWhole) {
    ChangedOnly changed;
    playTheStory(changed);
}

// The backdrop is used (screens keep their first calls still) and never shows a stale pixel: not
// when a screen switches, fades or its background changes.
TEST(DrawList, TheStoryDrawnFromBackdropsIsTheStoryDrawnWhole) {
    ChangedOnly changed(true);
    long withBackdrop = 0;
    playTheStory(changed, &withBackdrop);
    EXPECT_GT(withBackdrop, 5000);
}

void playTheStory(ChangedOnly& changed, long* framesWithBackdrop) {
    setLogToStderr(false);
    HeadlessHost host;
    HeadlessOptions o;
    o.outDir = ::testing::TempDir();
    o.simulatedJava = true;
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;
    std::ifstream script(std::string(MARIGOLD_SOURCE_DIR) + "/scripts/demo.script");
    ASSERT_TRUE(script) << "no demo script";

    Director& d = engine().director();
    const double interval = d.getAnimationInterval();
    long ticks = 0, compared = 0;
    double drawn = 0;
    std::string line;
    for (int lineNo = 1; std::getline(script, line) && !host.ended(); ++lineNo) {
        double seconds = 0;
        if (std::sscanf(line.c_str(), "wait %lf", &seconds) != 1) {
            std::string message;
            ASSERT_EQ(host.runLine(line, lineNo, &message), ScriptStatus::Ok) << lineNo << ": " << line << ": " << message;
            continue;
        }
        // The script's own wait, a tick at a time, a frame after each.
        const auto n = static_cast<long long>(std::floor(seconds / interval + 1e-3));
        for (long long i = 0; i < n && !host.ended(); ++i) {
            host.advanceTicks(1);
            drawn += changed.frame();
            if (framesWithBackdrop && changed.backdropCalls() > 0) ++*framesWithBackdrop;
            // A wrong pixel stays wrong until its place is drawn again: every tenth frame is enough.
            if (++ticks % 10 == 0) {
                d.renderer().renderScreen(kW, kH);
                ++compared;
                const long wrong = differing(changed.kept(), d.renderer().screen());
                ASSERT_EQ(wrong, 0) << "line " << lineNo << " (" << line << "), tick " << ticks;
            }
        }
    }
    std::printf("[draw list] %ld frames, %ld compared whole; %.1f %% of the pixels drawn on average\n", ticks, compared,
                100 * drawn / static_cast<double>(ticks));
    EXPECT_GT(ticks, 10000);
}

}  // namespace
}  // namespace mg
