// The phone host's GL thread, on Mesa's GLES2 without a display: the surface calls in the order a
// GLSurfaceView makes them, a frame drawn only when something changed and matching the canvas, and
// a context lost over a pause survived with every picture uploaded again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/director.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/renderer.h"
#include "engine/services/log.h"
#include "platform/android/android_host.h"
#include "tests/support/egl_context.h"
#include "tests/support/gl_compare.h"

namespace mg {
namespace {

class AndroidGlTest : public ::testing::Test {
protected:
    // A phone's shape, not the design's: the projection stretches the scene as the canvas does.
    static constexpr int kW = 1280, kH = 720;

    void SetUp() override {
        setLogToStderr(false);
        const std::string data = std::string(MARIGOLD_BINARY_DIR) + "/data";
        if (!std::filesystem::is_directory(data)) GTEST_SKIP() << "no game data in " << data;
        egl = std::make_unique<EglContext>(kW, kH);
        if (!egl->ok()) GTEST_SKIP() << "no GLES2 here: " << egl->why();
        // The dummy driver keeps the test off the machine's speakers; the mixer path still runs.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char tmpl[] = "/tmp/marigold-android-gl-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        writable = tmpl;
        host = std::make_unique<AndroidHost>();
        // A GLSurfaceView's order: the surface is created, then its size is known and the game starts.
        host->surfaceCreated();
        ASSERT_TRUE(host->start(data, writable, kW, kH));
        host->surfaceChanged(kW, kH);
    }
    void TearDown() override {
        host.reset();
        egl.reset();
        if (!writable.empty()) std::filesystem::remove_all(writable);
    }

    // A new context in place of the old one, as after a pause that took it.
    void loseContext(EglContext::Target target = EglContext::Target::Framebuffer) {
        egl.reset();
        egl = std::make_unique<EglContext>(kW, kH, target);
        ASSERT_TRUE(egl->ok()) << egl->why();
        host->surfaceCreated();
        host->surfaceChanged(kW, kH);
    }

    // Seconds of play in steps of a 30 Hz display.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) host->drawFrame(1.0 / 30);
    }

    // What the GL framebuffer shows against the canvas drawing the same moment.
    void expectShowsTheCanvasFrame(const char* when) {
        ASSERT_NE(host->gpu(), nullptr);
        engine().director().renderer().renderScreen(kW, kH);
        const Difference diff = compare(engine().director().renderer().screen(), host->gpu()->readPixels());
        EXPECT_LE(diff.outliers, kOutlierShare) << when << ": max channel difference " << diff.maxChannel;
        // A frame of nothing would match an empty canvas: the launch shows pictures.
        EXPECT_GT(host->gpu()->texturesHeld() + host->gpu()->atlasPages(), 0u) << when;
    }

    std::unique_ptr<EglContext> egl;
    std::unique_ptr<AndroidHost> host;
    std::string writable;
};

TEST_F(AndroidGlTest, DrawsAFrameOnlyWhenSomethingChanged) {
    EXPECT_TRUE(host->drawFrame(0)) << "a new surface gets a frame";
    play(3);
    // No time passed, nothing touched: the frame on the surface stays up.
    const long long skipped = engine().director().framesSkipped();
    EXPECT_FALSE(host->drawFrame(0));
    EXPECT_FALSE(host->drawFrame(0));
    EXPECT_EQ(engine().director().framesSkipped(), skipped + 2);
    expectShowsTheCanvasFrame("after 3 s");
    // Steady state uploads nothing.
    play(0.5);
    if (host->drawFrame(1.0 / 30)) {
        EXPECT_EQ(host->gpu()->lastFrame().bytesUploaded, 0u);
    }
    // A new size is a new frame even when nothing moved.
    host->surfaceChanged(kW, kH);
    EXPECT_TRUE(host->drawFrame(0));
}

TEST_F(AndroidGlTest, DrawsAgainAfterTheContextWasLostOverAPause) {
    play(3);
    expectShowsTheCanvasFrame("before the pause");
    host->pause();
    loseContext();
    host->resume();
    // Nothing moved while paused, but the new surface is empty: drawn, every picture uploaded anew.
    EXPECT_TRUE(host->drawFrame(0));
    EXPECT_GT(host->gpu()->lastFrame().bytesUploaded, 0u);
    expectShowsTheCanvasFrame("after the new context");
    EXPECT_FALSE(host->drawFrame(0));
    // And the game goes on drawing in the new context.
    play(2);
    expectShowsTheCanvasFrame("2 s after the new context");
}

TEST_F(AndroidGlTest, DrawsEveryFrameOnASurfaceWhoseSwapsLoseThePicture) {
    // An EGL surface without the preserving swap (a phone without such a config): a skipped frame
    // would show whatever the buffer held, so every call draws.
    loseContext(EglContext::Target::Pbuffer);
    play(1);
    EXPECT_TRUE(host->drawFrame(0));
    EXPECT_TRUE(host->drawFrame(0));
    expectShowsTheCanvasFrame("on a pbuffer");
}

}  // namespace
}  // namespace mg
