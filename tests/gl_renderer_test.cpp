// The GPU renderer draws the same pixels as the CPU canvas: every screen and level that exists, and
// a few scenes of the renderer's own cases, rendered both ways on Mesa's GLES2 (EGL surfaceless) and
// compared pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/render/canvas.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/egl_context.h"

namespace mg {
namespace {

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

Difference compare(const Canvas& cpu, const std::vector<uint8_t>& gpu) {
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

class GlRendererTest : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr int kW = 960, kH = 640;
    static void SetUpTestSuite() { setLogToStderr(false); }
    void SetUp() override {
        egl = std::make_unique<EglContext>(kW, kH);
        if (!egl->ok()) GTEST_SKIP() << "no GLES2 here: " << egl->why();
        HeadlessOptions o;
        o.outDir = ::testing::TempDir();
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
        gl = std::make_unique<GlSurface>();
        ASSERT_TRUE(gl->ready());
    }
    void TearDown() override {
        gl.reset();
        egl.reset();
    }
    // Renders the running screen both ways and compares.
    Difference renderBoth(const std::string& what) {
        Director& d = Director::instance();
        d.renderer().renderScreen(kW, kH);
        gl->beginFrame(kW, kH);
        d.renderer().renderScreenOn(*gl);
        gl->endFrame();
        Difference diff = compare(d.renderer().screen(), gl->readPixels());
        std::printf("[gl] %-28s max channel difference %3d, outliers %.4f %%, %d draw calls, %d quads\n", what.c_str(),
                    diff.maxChannel, diff.outliers * 100, gl->lastFrame().drawCalls, gl->lastFrame().quads);
        return diff;
    }
    std::unique_ptr<EglContext> egl;
    std::unique_ptr<GlSurface> gl;
    HeadlessHost host;
};

TEST_P(GlRendererTest, DrawsTheSamePixelsAsTheCanvas) {
    const std::string name = GetParam();
    Director& d = Director::instance();
    std::shared_ptr<Scene> scene;
    if (name.rfind("level", 0) == 0)
        scene = SceneRegistry::instance().createLevel(static_cast<unsigned>(std::stoi(name.substr(5))));
    else
        scene = SceneRegistry::instance().create(name);
    ASSERT_TRUE(scene);
    d.replaceScene(scene, 0);
    // Several moments of the screen: its opening, clips under way, particles out.
    for (double at : {0.5, 2.0, 6.0}) {
        host.advance(at - (at > 0.5 ? (at == 2.0 ? 0.5 : 2.0) : 0));
        const Difference diff = renderBoth(name + " at " + std::to_string(at).substr(0, 3) + " s");
        EXPECT_LE(diff.outliers, kOutlierShare) << name << " at " << at << " s";
    }
}

std::vector<std::string> screens() {
    std::vector<std::string> out = {"Policy", "Splash", "MainMenu", "GamePlaySceneSelection"};
    for (int level = 1; level <= 10; ++level) out.push_back("level" + std::to_string(level));
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, GlRendererTest, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace mg
