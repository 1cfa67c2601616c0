// Pictures going up to the GPU: a file's picture is uploaded once while any texture of it lives and
// kept within a budget after, so a screen shown again finds it there; a changed file goes up anew;
// pictures the next frames draw go up ahead of them; a page of only kept pictures is reused.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/render/drawn_soon.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/egl_context.h"

namespace mg {
namespace {
namespace fs = std::filesystem;

Image solid(int w, int h, Color4B c) {
    Image image(w, h);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = c.r;
        image.pixels[i + 1] = c.g;
        image.pixels[i + 2] = c.b;
        image.pixels[i + 3] = c.a;
    }
    return image;
}

class GlUploadsTest : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 64;
    void SetUp() override {
        setLogToStderr(false);
        egl = std::make_unique<EglContext>(kW, kH);
        if (!egl->ok()) GTEST_SKIP() << "no GLES2 here: " << egl->why();
        gl = std::make_unique<GlSurface>();
        ASSERT_TRUE(gl->ready());
        dir = fs::path(MARIGOLD_BINARY_DIR) / "gl_uploads_files" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine().textures().removeAll();
    }
    void TearDown() override {
        engine().textures().removeAll();
        gl.reset();
        egl.reset();
        fs::remove_all(dir);
        setLogToStderr(true);
    }
    std::string png(const std::string& name, const Image& image) const {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(encodePng(image, path, 1));
        return path;
    }
    // Draws the texture at the origin; the bytes that frame uploaded, and the colour of its first pixel.
    size_t draw(const Texture& t, Color4B* seen = nullptr) {
        gl->beginFrame(kW, kH);
        gl->clear({0, 0, 0, 255});
        gl->drawTexture(t, Rect(0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())),
                        Affine::identity());
        gl->endFrame();
        if (seen) {
            const std::vector<uint8_t> px = gl->readPixels();
            *seen = {px[0], px[1], px[2], px[3]};
        }
        return gl->lastFrame().bytesUploaded;
    }
    std::unique_ptr<EglContext> egl;
    std::unique_ptr<GlSurface> gl;
    fs::path dir;
};

TEST_F(GlUploadsTest, AFilesPictureGoesUpOnceWhileItIsUsedOrKept) {
    const std::string path = png("red.png", solid(16, 16, {255, 0, 0, 255}));
    const size_t bytes = 18 * 18 * 4;   // on a page, with its border
    auto first = Texture::loadFile(path);
    auto twin = Texture::loadFile(path);   // a screen built while the last still shows
    EXPECT_EQ(draw(*first), bytes);
    EXPECT_EQ(draw(*twin), 0u);
    first.reset();
    twin.reset();
    EXPECT_EQ(gl->bytesKept(), bytes);
    Color4B seen;
    auto again = Texture::loadFile(path);
    EXPECT_EQ(draw(*again, &seen), 0u) << "a revisit found it on the GPU";
    EXPECT_EQ(seen, (Color4B{255, 0, 0, 255}));
    again.reset();

    // The file changed on disk (a download replaced it): its new pixels go up.
    const auto before = fs::last_write_time(path);
    png("red.png", solid(16, 16, {0, 0, 255, 255}));
    fs::last_write_time(path, before + std::chrono::seconds(5));   // whatever the clock's grain
    auto changed = Texture::loadFile(path);
    EXPECT_EQ(draw(*changed, &seen), bytes);
    EXPECT_EQ(seen, (Color4B{0, 0, 255, 255}));
    changed.reset();

    // Nothing kept without a budget.
    gl->setKeepBudget(0);
    EXPECT_EQ(gl->bytesKept(), 0u);
    auto afterBudget = Texture::loadFile(path);
    EXPECT_EQ(draw(*afterBudget), bytes);
}

TEST_F(GlUploadsTest, PicturesMadeInMemoryAreNotShared) {
    auto a = Texture::create(solid(8, 8, {0, 255, 0, 255}), "same-key");
    auto b = Texture::create(solid(8, 8, {255, 0, 255, 255}), "same-key");
    EXPECT_GT(draw(*a), 0u);
    Color4B seen;
    EXPECT_GT(draw(*b, &seen), 0u);
    EXPECT_EQ(seen, (Color4B{255, 0, 255, 255}));
    a.reset();
    EXPECT_EQ(gl->bytesKept(), 0u);
}

// Pictures the next frames draw go up ahead of them: the scene's visible ones and those of a tree made
// ahead to show soon. A hidden one waits for the frame that first draws it; one only the cache holds
// never goes.
TEST_F(GlUploadsTest, PicturesTheNextFramesDrawGoUpAheadOfThem) {
    TextureCache& cache = engine().textures();
    auto sprite = [&](const std::string& name, Color4B c) {
        auto s = Sprite::create();
        auto t = cache.get(png(name, solid(20, 10, c)));
        s->setPicture({t, t->size(), name});
        return s;
    };
    auto scene = Scene::create();
    auto shown = sprite("p0.png", {200, 100, 50, 255});
    auto alsoShown = sprite("p1.png", {200, 100, 50, 255});
    auto hidden = sprite("p2.png", {10, 20, 30, 255});
    hidden->setVisible(false);
    for (const auto& s : {shown, alsoShown, hidden}) scene->addChild(s);
    auto madeAhead = Node::create();
    auto popupPart = sprite("p3.png", {200, 100, 50, 255});
    madeAhead->addChild(popupPart);
    showSoon(madeAhead);
    cache.get(png("unused.png", solid(20, 10, {1, 2, 3, 255})));
    engine().director().runWithScene(scene);

    // The smallest budget still moves one picture a call.
    gl->beginFrame(kW, kH);
    gl->uploadAhead(0);
    gl->endFrame();
    const size_t onPage = 22 * 12 * 4;
    EXPECT_EQ(gl->lastFrame().bytesUploaded, onPage);
    gl->uploadAhead(1.0);   // between frames: counted in the next one
    gl->beginFrame(kW, kH);
    gl->endFrame();
    EXPECT_EQ(gl->lastFrame().bytesUploaded, 2 * onPage);
    EXPECT_EQ(gl->texturesHeld(), 3u);
    // The hidden picture is not walked for again while the scenes stay the same.
    const unsigned long walks = drawnSoonWalks();
    for (int frame = 0; frame < 5; ++frame) gl->uploadAhead(1.0);
    EXPECT_EQ(drawnSoonWalks(), walks);
    Color4B seen;
    for (const auto& s : {shown, alsoShown, popupPart}) EXPECT_EQ(draw(*s->getTexture(), &seen), 0u);
    EXPECT_EQ(seen, (Color4B{200, 100, 50, 255}));
    // The hidden picture goes up in the frame that draws it.
    gl->uploadAhead(1.0);
    EXPECT_EQ(draw(*hidden->getTexture(), &seen), onPage);
    EXPECT_EQ(seen, (Color4B{10, 20, 30, 255}));
    engine().director().replaceScene(Scene::create(), 0);
}

// A picture too large for a page goes up in bands of rows across calls; drawn before the last band,
// it sends the rest then, and every row is its own.
TEST_F(GlUploadsTest, ALargePictureGoesUpInBands) {
    Image picture = solid(1100, 40, {255, 0, 0, 255});
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 1100; ++x) {
            uint8_t* p = picture.row(y) + x * 4;
            p[0] = 0;
            p[2] = 255;
        }
    const size_t row = 1100 * 3;   // opaque: sent without alpha
    for (bool drawnEarly : {false, true}) {
        SCOPED_TRACE(drawnEarly ? "drawn part way" : "all in bands");
        gl = std::make_unique<GlSurface>();
        gl->setAheadDrawnSoonOnly(false);   // no screen here: whatever the cache holds for one
        auto t = engine().textures().get(png(drawnEarly ? "early.png" : "bands.png", picture));
        size_t sent = 0;
        gl->uploadAhead(0);   // no time left: one band
        gl->beginFrame(kW, kH);
        gl->endFrame();
        sent += gl->lastFrame().bytesUploaded;
        EXPECT_EQ(sent, 16 * row);
        EXPECT_EQ(gl->texturesHeld(), 0u) << "held only once every row is up";
        if (!drawnEarly)
            while (gl->texturesHeld() == 0) {
                gl->uploadAhead(0);
                gl->beginFrame(kW, kH);
                gl->endFrame();
                sent += gl->lastFrame().bytesUploaded;
            }
        sent += draw(*t);
        EXPECT_EQ(sent, 40 * row);
        const std::vector<uint8_t> px = gl->readPixels();
        EXPECT_EQ((Color4B{px[0], px[1], px[2], px[3]}), (Color4B{255, 0, 0, 255}));
        const size_t bottom = static_cast<size_t>(39) * kW * 4;
        EXPECT_EQ((Color4B{px[bottom], px[bottom + 1], px[bottom + 2], px[bottom + 3]}), (Color4B{0, 0, 255, 255}));
    }
}

// With the frames drawn on the GPU only, a file's picture lets its CPU texels go once uploaded; read
// again (a capture, a pixel hit test) they are decoded again, the same; a file gone by then leaves the
// picture transparent with one log line. Pictures made in memory keep theirs.
TEST_F(GlUploadsTest, PixelsLiveOnceOnTheGpuAndAreDecodedAgainWhenRead) {
    gl->setDropPixelsAfterUpload(true);
    const Image image = solid(30, 20, {40, 80, 120, 255});
    auto t = Texture::loadFile(png("once.png", image));
    const size_t full = t->byteSize();
    draw(*t);
    EXPECT_TRUE(t->pixelsDropped());
    EXPECT_LT(t->byteSize(), full);
    EXPECT_EQ(t->toImage().pixels, image.pixels);
    EXPECT_FALSE(t->pixelsDropped());

    auto gone = Texture::loadFile(png("gone.png", image));
    draw(*gone);
    fs::remove(dir / "gone.png");
    TraceRecorder trace;
    EXPECT_EQ(gone->texel(0, 0), 0u);
    EXPECT_EQ(trace.count("log"), 1u);

    auto made = Texture::create(image, "made");
    draw(*made);
    EXPECT_FALSE(made->pixelsDropped());
}

TEST_F(GlUploadsTest, APageOfOnlyKeptPicturesIsPackedAgain) {
    gl->setKeepBudget(size_t(1) << 30);
    // Pictures just under a quarter page share pages: fill the first one, then let them all go.
    const int side = 500;
    std::vector<std::shared_ptr<Texture>> first;
    for (int i = 0; i < 16; ++i) {
        first.push_back(Texture::loadFile(png("a" + std::to_string(i) + ".png", solid(side, side, {10, 20, 30, 255}))));
        draw(*first.back());
    }
    const size_t pages = gl->atlasPages();
    first.clear();
    EXPECT_GT(gl->bytesKept(), 0u);
    Color4B seen;
    for (int i = 0; i < 16; ++i) {
        auto t = Texture::loadFile(png("b" + std::to_string(i) + ".png", solid(side, side, {90, 60, 30, 255})));
        draw(*t, &seen);
        EXPECT_EQ(seen, (Color4B{90, 60, 30, 255}));
        first.push_back(t);
    }
    EXPECT_EQ(gl->atlasPages(), pages);
}

// A picture with transparent margins around soft-edged, coloured content (premultiplied).
Image framed(int w, int h, int margin) {
    Image image(w, h);
    for (int y = margin; y < h - margin; ++y)
        for (int x = margin; x < w - margin; ++x) {
            uint8_t* p = image.row(y) + x * 4;
            const int edge = std::min({x - margin, y - margin, w - 1 - margin - x, h - 1 - margin - y});
            const int a = std::min(255, 60 + edge * 50);
            p[0] = static_cast<uint8_t>((x * 7 % 256) * a / 255);
            p[1] = static_cast<uint8_t>((y * 13 % 256) * a / 255);
            p[2] = static_cast<uint8_t>(((x + y) * 5 % 256) * a / 255);
            p[3] = static_cast<uint8_t>(a);
        }
    return image;
}

// Only a picture's visible box goes up, and large opaque pictures without alpha; drawn any way (on a
// page beside others, on their own texture, moved by fractions, scaled, turned, in part), they give
// the pixels of every picture sent whole as RGBA. A picture with nothing visible sends nothing.
TEST_F(GlUploadsTest, CompactUploadsDrawThePixelsOfWholeUploads) {
    Image opaqueLarge = framed(1100, 48, 0);
    for (size_t i = 3; i < opaqueLarge.pixels.size(); i += 4) opaqueLarge.pixels[i] = 255;
    struct Picture {
        const char* name;
        Image image;
    };
    const std::vector<Picture> pictures = {
        {"small, margins", framed(40, 30, 6)},
        {"small, one margin", framed(40, 30, 0)},
        {"neighbour", solid(40, 30, {250, 250, 0, 255})},   // bleeds in if a trimmed box is overdrawn
        {"large, margins", framed(1100, 60, 9)},
        {"large, opaque", opaqueLarge},
    };
    struct Placement {
        const char* what;
        Affine toCanvas;
        Rect src;   // in the picture's texels; zero size: all of it
    };
    // Scaled by sx, sy, turned by `turn` radians, then moved to x, y.
    auto at = [](float sx, float sy, float turn, float x, float y) {
        return Affine{sx * std::cos(turn), sx * std::sin(turn), -sy * std::sin(turn), sy * std::cos(turn), x, y};
    };
    const std::vector<Placement> placements = {
        {"at a whole pixel", Affine::translation(3, 5), {}},
        {"at fractions", Affine::translation(2.3f, 4.6f), {}},
        {"scaled up", at(1.7f, 1.3f, 0, -1, 0), {}},
        {"scaled down", at(0.45f, 0.6f, 0, 1, 2), {}},
        {"turned", at(1.2f, 1.2f, 0.35f, 20, -4), {}},
        {"part across the margin", Affine::translation(4.5f, 3), Rect(2, 3, 20, 17)},
        {"part inside the margin", Affine::translation(1, 1), Rect(1, 1, 4, 3)},
    };
    GlSurface whole;
    whole.setCompactUploads(false);
    std::vector<std::shared_ptr<Texture>> held;
    for (const Picture& p : pictures) held.push_back(Texture::loadFile(png(std::string(p.name) + ".png", p.image)));
    auto frameOf = [&](GlSurface& surface, const Texture& t, const Placement& where) {
        surface.beginFrame(kW, kH);
        surface.clear({30, 60, 90, 255});
        const Rect src = where.src.size.width > 0 ? where.src
                                                  : Rect(0, 0, static_cast<float>(t.width()), static_cast<float>(t.height()));
        surface.drawTexture(t, src, where.toCanvas, {});
        surface.endFrame();
        return surface.readPixels();
    };
    for (size_t i = 0; i < pictures.size(); ++i)
        for (const Placement& where : placements) {
            SCOPED_TRACE(std::string(pictures[i].name) + ", " + where.what);
            const std::vector<uint8_t> expected = frameOf(whole, *held[i], where);
            EXPECT_EQ(frameOf(*gl, *held[i], where), expected);
        }

    auto clear = Texture::loadFile(png("clear.png", solid(50, 50, {0, 0, 0, 0})));
    EXPECT_EQ(draw(*clear), 0u);
}

// The same on the game's own screens: the menu, the hub and each level drawn with compact uploads
// give the pixels of whole ones. A picture lying elsewhere on a page may round a filter weight the
// other way: one level of a channel at most (a misplaced or overdrawn box differs by far more).
TEST(GlCompactUploads, TheGamesScreensDrawTheSamePixels) {
    setLogToStderr(false);
    constexpr int kW = 960, kH = 640;
    EglContext egl(kW, kH);
    if (!egl.ok()) GTEST_SKIP() << "no GLES2 here: " << egl.why();
    HeadlessHost host;
    HeadlessOptions o;
    o.outDir = ::testing::TempDir();
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;
    std::vector<std::string> screens = {"MainMenu", "GamePlaySceneSelection"};
    for (const LevelRow& row : levelTable()) screens.push_back("level" + std::to_string(row.number));
    for (const std::string& name : screens) {
        SCOPED_TRACE(name);
        Director& d = engine().director();
        d.replaceScene(name.rfind("level", 0) == 0
                           ? game().scenes().createLevel(static_cast<unsigned>(std::stoi(name.substr(5))))
                           : game().scenes().create(name),
                       0);
        host.advance(name.rfind("level", 0) == 0 ? 7.0 : 2.0);   // a level past its loading overlay
        std::vector<uint8_t> frames[2];
        for (bool compact : {false, true}) {
            GlSurface gl;
            gl.setCompactUploads(compact);
            gl.beginFrame(kW, kH);
            d.renderer().renderScreenOn(gl);
            gl.endFrame();
            frames[compact] = gl.readPixels();
        }
        int most = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) most = std::max(most, std::abs(frames[0][i] - frames[1][i]));
        EXPECT_LE(most, 1) << "largest channel difference";
    }
    setLogToStderr(true);
}

}  // namespace
}  // namespace mg
