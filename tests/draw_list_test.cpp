// Frames drawn only where their draw calls changed stay the frames drawn whole: the whole story
// (the demo script) played tick by tick, each frame replayed clipped to its changes on a canvas
// that keeps the last one, against a full frame.
#include <gtest/gtest.h>

#include <algorithm>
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

// A picture with transparent parts (a ring with a dot in its middle, two visible corners of its
// frame), over an opaque background, drawn in two frames.
struct Placement {
    const char* name;
    Affine before, after;
    Rect src = Rect(0, 0, 512, 448);
    bool filter = true;
};

std::shared_ptr<Texture> ragged() {
    Image img(576, 480);
    auto put = [&](int x, int y, uint8_t a) {
        uint8_t* p = img.row(y) + x * 4;
        p[0] = a, p[1] = static_cast<uint8_t>(a / 2), p[2] = static_cast<uint8_t>(a / 3), p[3] = a;
    };
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 576; ++x) {
            const double r = std::hypot(x - 256.0, y - 224.0);
            if ((r > 180 && r < 190) || r < 3) put(x, y, r < 3 ? 255 : 160);
        }
    put(0, 0, 255);
    put(511, 447, 90);
    put(560, 470, 255);   // outside the cell some cases draw
    return Texture::create(img, "ragged");
}

Affine turned(double degrees, float scale, float x, float y) {
    const double t = degrees * M_PI / 180;
    const float c = static_cast<float>(std::cos(t)) * scale, s = static_cast<float>(std::sin(t)) * scale;
    return {c, s, -s, c, x, y};
}

// Where a picture with transparent parts moves, only what its visible texels touch is drawn again,
// and that redraw is the frame drawn whole.
TEST(DrawList, APictureWithHolesIsDrawnAgainOnlyWhereItsTexelsLand) {
    const auto back = [] {
        Image img(4, 4);
        for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(40 + i * 9);
        return Texture::create(img, "back");
    }();
    const auto picture = ragged();
    const Placement cases[] = {
        {"turned a little", turned(3, 1.2f, 40, 30), turned(4.5, 1.21f, 40.3f, 30.2f)},
        {"turned a lot", turned(-35, 0.9f, 60, 320), turned(-33, 0.9f, 61, 319)},
        {"scaled", Affine::scale(1.2f, 1.1f).concat(Affine::translation(20, 20)),
         Affine::scale(1.25f, 1.13f).concat(Affine::translation(19.5f, 20.25f))},
        {"moved by fractions", Affine::translation(30.25f, 40), Affine::translation(30.75f, 40.5f)},
        {"moved by whole pixels", Affine::translation(30, 40), Affine::translation(33, 38)},
        {"a cell of a sheet", turned(10, 1, 80, 20), turned(12, 1, 80, 20), Rect(64, 32, 416, 384)},
        {"nearest texels", turned(6, 1.1f, 40, 30), turned(8, 1.1f, 41, 30), Rect(0, 0, 512, 448), false},
    };
    constexpr int w = 800, h = 760;
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        DrawParams params;
        params.filter = c.filter;
        auto frame = [&](DrawSurface& on, const Affine& at) {
            on.clear();
            on.drawTexture(*back, Rect(0, 0, 4, 4), Affine::scale(w / 4.0f, h / 4.0f));
            on.drawTexture(*picture, c.src, at, params);
        };
        DrawList before, after;
        before.begin(w, h);
        after.begin(w, h);
        frame(before, c.before);
        frame(after, c.after);
        Canvas kept(w, h), whole(w, h);
        frame(kept, c.before);
        frame(whole, c.after);
        const std::vector<PixelRect> rects = DrawList::changes(before, after);
        ASSERT_FALSE(rects.empty());
        for (const PixelRect& r : rects) after.replay(kept, r);
        EXPECT_EQ(differing(kept, whole), 0);
        // The ring's hole and the space around it are left alone.
        double area = 0;
        for (const PixelRect& r : rects) area += static_cast<double>(r.width()) * r.height();
        const Rect box = c.before.applyRect(Rect(0, 0, c.src.size.width, c.src.size.height));
        EXPECT_LT(area, 0.7 * box.size.width * box.size.height);
    }
}

// Many small scattered changes come out as few rectangles on larger tiles, not the whole frame.
TEST(DrawList, ScatteredChangesAreJoinedOnLargerTilesBeforeTheWholeFrame) {
    std::vector<PixelRect> boxes;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) boxes.push_back({i * 90 + 3, j * 60 + 5, i * 90 + 9, j * 60 + 8});
    const std::vector<PixelRect> rects = DrawList::joined(boxes, 960, 640);
    ASSERT_FALSE(rects.empty());
    EXPECT_NE(rects.front(), (PixelRect{0, 0, 960, 640}));
    EXPECT_LE(rects.size(), 48u);
    for (const PixelRect& b : boxes) {
        const bool inside = std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
            return r.x0 <= b.x0 && r.y0 <= b.y0 && r.x1 >= b.x1 && r.y1 >= b.y1;
        });
        EXPECT_TRUE(inside) << b.x0 << "," << b.y0;
    }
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
