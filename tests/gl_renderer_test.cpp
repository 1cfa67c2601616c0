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
#include "tests/support/gl_compare.h"

namespace mg {
namespace {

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

// The desktop game leaves a software rasteriser for the canvas, so a GPU must never be taken for one
// (their names carry "LLVM" too).
TEST(SoftwareRasteriser, IsToldFromAGpuByName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Adreno (TM) 640", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareRasteriser(c.name), c.software) << c.name;
}

}  // namespace
}  // namespace mg
