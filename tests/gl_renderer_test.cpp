// The GPU renderer draws the same pixels as the CPU canvas: every screen and level that exists, and
// a few scenes of the renderer's own cases, rendered both ways on Mesa's GLES2 (EGL surfaceless) and
// compared pixel by pixel.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "framework/level_table.h"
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
        Director& d = engine().director();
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
    Director& d = engine().director();
    std::shared_ptr<Scene> scene;
    if (name.rfind("level", 0) == 0)
        scene = game().scenes().createLevel(static_cast<unsigned>(std::stoi(name.substr(5))));
    else
        scene = game().scenes().create(name);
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
    for (const LevelRow& row : levelTable()) out.push_back("level" + std::to_string(row.number));
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, GlRendererTest, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return info.param; });

// A swap chain of `count` colour buffers of width × height pixels, each as old as the chain is long once
// it has gone round, with one more buffer for the frame drawn whole.
class SwapChain {
public:
    SwapChain(int count, int width, int height) : buffers_(static_cast<size_t>(count) + 1) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer_);
        for (Buffer& b : buffers_) {
            glGenTextures(1, &b.colour);
            glBindTexture(GL_TEXTURE_2D, b.colour);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &b.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.colour, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer_));
    }
    ~SwapChain() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer_));
        for (Buffer& b : buffers_) {
            glDeleteFramebuffers(1, &b.fbo);
            glDeleteTextures(1, &b.colour);
        }
    }
    // Binds the next buffer of the chain; returns its age (0 before it was ever drawn).
    int next() {
        const int count = static_cast<int>(buffers_.size()) - 1;
        const int at = frame_ % count;
        glBindFramebuffer(GL_FRAMEBUFFER, buffers_[static_cast<size_t>(at)].fbo);
        return frame_++ < count ? 0 : count;
    }
    void bindWhole() { glBindFramebuffer(GL_FRAMEBUFFER, buffers_.back().fbo); }

private:
    struct Buffer {
        GLuint fbo = 0, colour = 0;
    };
    std::vector<Buffer> buffers_;
    GLint outer_ = 0;
    int frame_ = 0;
};

// Frames drawn on the GPU only where the back buffer lacks them (scissored, from the changes since
// the frame that buffer holds) are the frames drawn whole, pixel for pixel, on swap chains of one,
// two and three buffers, over screens that breathe, blink and switch.
TEST_F(GlRendererTest, FramesDrawnOnlyWhereTheyChangedAreTheFramesDrawnWhole) {
    Director& d = engine().director();
    for (int count : {1, 2, 3}) {
        SwapChain chain(count, kW, kH);
        FrameDamage damage;
        long ticks = 0;
        double drawn = 0;
        for (const char* name : {"MainMenu", "level8", "GamePlaySceneSelection"}) {
            const std::string screen = name;
            d.replaceScene(screen.rfind("level", 0) == 0
                               ? game().scenes().createLevel(static_cast<unsigned>(std::stoi(screen.substr(5))))
                               : game().scenes().create(screen),
                           0.5);
            for (int tick = 0; tick < 75; ++tick, ++ticks) {
                host.advanceTicks(1);
                const int age = chain.next();
                DrawList& calls = damage.record(kW, kH);
                d.renderer().renderScreenOn(calls);
                gl->beginFrame(kW, kH);
                for (const PixelRect& r : damage.toDraw(age)) {
                    calls.replay(*gl, r);
                    drawn += static_cast<double>(r.width()) * r.height() / (kW * kH);
                }
                gl->endFrame();
                if (tick % 5 != 4) continue;
                const std::vector<uint8_t> kept = gl->readPixels();
                chain.bindWhole();
                gl->beginFrame(kW, kH);
                d.renderer().renderScreenOn(*gl);
                gl->endFrame();
                const std::vector<uint8_t> whole = gl->readPixels();
                long wrong = 0;
                for (size_t i = 0; i < whole.size(); i += 4)
                    wrong += std::memcmp(&kept[i], &whole[i], 4) != 0;
                ASSERT_EQ(wrong, 0) << count << " buffers, " << screen << ", tick " << tick;
            }
        }
        std::printf("[gl damage] %d buffers: %.1f %% of the pixels drawn on average\n", count,
                    100 * drawn / static_cast<double>(ticks));
    }
}

// The photo screen with its exit dialog up: the dialog (lifted inside a lifted overlay) is on the GPU's
// frame as on the canvas.
TEST_F(GlRendererTest, PhotoScreenWithItsExitDialogUp) {
    Director& d = engine().director();
    d.replaceScene(game().scenes().create("GamePlaySceneSnapShot"), 0);
    host.advance(3.2);  // the exit overlay takes the back key from 3 s on
    ASSERT_EQ(host.runScript("key back\nwait 0.6\n"), 0);
    Node* yes = host.findNode("yes");
    ASSERT_NE(yes, nullptr);
    EXPECT_LE(renderBoth("photo, exit dialog").outliers, kOutlierShare);
    // The dialog's pixels are there: hiding its "yes" changes the frame where it lies.
    const std::vector<uint8_t> shown = gl->readPixels();
    yes->setVisible(false);
    renderBoth("photo, exit dialog without yes");
    const std::vector<uint8_t> hidden = gl->readPixels();
    const Vec2 c = host.nodeCentre(yes);
    const size_t at = (static_cast<size_t>(kH - 1 - static_cast<int>(c.y)) * kW + static_cast<size_t>(c.x)) * 4;
    int change = 0;
    for (int k = 0; k < 3; ++k) change = std::max(change, std::abs(int(shown[at + k]) - int(hidden[at + k])));
    EXPECT_GT(change, 40) << "the dialog's yes is not drawn on the GPU";
}

// A lifted node's own lifted child, drawn on the GPU in its turn.
TEST(GlLiftedNodes, AGlobalZChildOfALiftedNodeIsDrawn) {
    setLogToStderr(false);
    EglContext egl(96, 64);
    if (!egl.ok()) GTEST_SKIP() << "no GLES2 here: " << egl.why();
    GlSurface gl;
    ASSERT_TRUE(gl.ready());
    auto solid = [](const std::string& key, Color4B c) {
        Image img;
        img.width = img.height = 8;
        for (int i = 0; i < 64; ++i) img.pixels.insert(img.pixels.end(), {c.r, c.g, c.b, c.a});
        Picture p;
        p.texture = engine().textures().add(key, img);
        p.size = {8, 8};
        p.name = key;
        auto s = Sprite::create();
        s->setPicture(p);
        return s;
    };
    auto root = Node::create();
    auto lifted = solid("gl-lifted-red", {255, 0, 0, 255});
    lifted->setPosition(20, 20);
    lifted->setGlobalZOrder(1);
    auto child = solid("gl-lifted-blue", {0, 0, 255, 255});
    child->setPosition(4, 4);
    child->setGlobalZOrder(3);
    lifted->addChild(child);
    auto between = solid("gl-lifted-green", {0, 255, 0, 255});
    between->setPosition(20, 20);
    between->setGlobalZOrder(2);
    root->addChild(lifted);
    root->addChild(between);
    Renderer renderer;
    gl.beginFrame(96, 64);
    gl.clear({0, 0, 0, 255});
    renderer.renderTree(*root, gl, Affine{1, 0, 0, -1, 0, 64});
    gl.endFrame();
    const std::vector<uint8_t> px = gl.readPixels();
    const size_t at = (static_cast<size_t>(64 - 20) * 96 + 20) * 4;
    EXPECT_EQ((Color4B{px[at], px[at + 1], px[at + 2], px[at + 3]}), (Color4B{0, 0, 255, 255}));
}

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
