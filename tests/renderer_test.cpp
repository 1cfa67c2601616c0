// The renderer's walk of a scene: draw order with local and global z, cascading opacity, tint,
// the exact-fit stretch, the fade of a switch, and a capture that decodes back to the frame.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/canvas.h"
#include "engine/render/capture_encoder.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/sprite.h"
#include "test_support.h"

namespace mg {
namespace {

// A solid w×h picture of one straight-alpha colour.
Picture solidPicture(const std::string& key, int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = static_cast<uint8_t>(c.r * c.a / 255);
        img.pixels[i + 1] = static_cast<uint8_t>(c.g * c.a / 255);
        img.pixels[i + 2] = static_cast<uint8_t>(c.b * c.a / 255);
        img.pixels[i + 3] = c.a;
    }
    Picture p;
    p.texture = engine().textures().add(key, img);
    p.size = {static_cast<float>(w), static_cast<float>(h)};
    p.name = key;
    return p;
}

std::shared_ptr<Sprite> square(const Picture& pic, Vec2 at) {
    auto s = Sprite::create();
    s->setPicture(pic);
    s->setPosition(at);
    return s;
}

class RendererTest : public test::EngineTest {
protected:
    Color4B pixelAtDesign(float x, float y) {
        engine().director().renderFrame();
        const Canvas& c = engine().director().renderer().screen();
        return c.pixelAt(static_cast<int>(x), c.height() - 1 - static_cast<int>(y));
    }
    Picture red = solidPicture("red", 20, 20, {255, 0, 0, 255});
    Picture blue = solidPicture("blue", 20, 20, {0, 0, 255, 255});
};

TEST_F(RendererTest, LaterSiblingsAndHigherLocalZDrawOnTop) {
    // Red is added first, so insertion order alone would leave blue on top; its higher local z is
    // what puts it there.
    scene->addChild(square(red, {100, 100}), 2);
    scene->addChild(square(blue, {100, 100}), 1);
    EXPECT_EQ(pixelAtDesign(100, 100), (Color4B{255, 0, 0, 255}));
}

TEST_F(RendererTest, GlobalZDrawsAfterEverythingWithTheDefault) {
    auto lifted = square(blue, {100, 100});
    // The local orders, -5 against 10, would draw blue first. Global z is compared before them.
    lifted->setGlobalZOrder(1);
    scene->addChild(lifted, -5);
    scene->addChild(square(red, {100, 100}), 10);
    EXPECT_EQ(pixelAtDesign(100, 100), (Color4B{0, 0, 255, 255}));
}

// A node with a global z draws its subtree on its turn; a descendant with a global z of its own is not
// lost with it but drawn on its own turn, among the other lifted nodes.
TEST_F(RendererTest, AGlobalZChildOfALiftedNodeIsDrawnOnItsOwnTurn) {
    const Picture green = solidPicture("green", 20, 20, {0, 255, 0, 255});
    const struct {
        float childZ, siblingZ;  // sibling 0: none
        Color4B seen;
    } cases[] = {
        {3, 2, {0, 0, 255, 255}},  // the child above a sibling lifted between the two
        {2, 3, {0, 255, 0, 255}},  // the sibling above the child
        {1, 0, {0, 0, 255, 255}},  // the same global z as its parent: after it, in tree order
        {5, 0, {0, 0, 255, 255}},  // under a sibling drawn later with a local z
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("child " + std::to_string(c.childZ) + ", sibling " + std::to_string(c.siblingZ));
        scene->removeAllChildren();
        auto lifted = square(red, {100, 100});
        lifted->setGlobalZOrder(1);
        auto child = square(blue, {10, 10});  // centred on its parent
        child->setGlobalZOrder(c.childZ);
        lifted->addChild(child);
        scene->addChild(lifted);
        if (c.siblingZ != 0) {
            auto sibling = square(green, {100, 100});
            sibling->setGlobalZOrder(c.siblingZ);
            scene->addChild(sibling);
        } else {
            scene->addChild(square(green, {100, 100}), 10);
        }
        EXPECT_EQ(pixelAtDesign(100, 100), c.seen);
    }
}

TEST_F(RendererTest, OpacityCascadesAndTintMultiplies) {
    auto parent = Node::create();
    parent->setOpacity(128);
    scene->addChild(parent);
    auto s = square(red, {100, 100});
    s->setColor({255, 255, 255});
    parent->addChild(s);
    Color4B half = pixelAtDesign(100, 100);
    // 128 / 255 of full red is 128; the tolerance of 2 leaves room for rounding in the blend.
    EXPECT_NEAR(half.r, 128, 2);  // red at ~50 % over black
    EXPECT_EQ(half.g, 0);
    // The tint multiplies channel by channel, and red is the only channel the picture has, so a
    // factor of 0 there leaves black.
    s->setColor({0, 255, 255});
    EXPECT_NEAR(pixelAtDesign(100, 100).r, 0, 1);
}

TEST_F(RendererTest, ExactFitStretchesTheDesignSpace) {
    engine().director().getView()->setFrameSize({480, 640});
    scene->addChild(square(red, {480, 320}));
    engine().director().renderFrame();
    const Canvas& c = engine().director().renderer().screen();
    EXPECT_EQ(c.width(), 480);
    EXPECT_EQ(c.pixelAt(240, 320), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(c.pixelAt(240 + 8, 320).r, 0);  // 10 points wide → 5 pixels each side
}

TEST_F(RendererTest, FadeCoversTheScreenWithBlack) {
    scene->addChild(square(red, {100, 100}));
    auto next = Scene::create();
    engine().director().replaceScene(next);
    ticks(7);  // nearly the middle of the fade
    EXPECT_LT(pixelAtDesign(100, 100).r, 40);
}

TEST_F(RendererTest, CaptureWritesAPngOfTheFrame) {
    scene->addChild(square(blue, {10, 10}));
    engine().director().renderFrame();
    const Canvas& frame = engine().director().renderer().screen();
    std::string path = ::testing::TempDir() + "/capture_test.png";
    CaptureEncoder encoder;
    bool done = false, ok = false;
    encoder.capture(frame, path, [&](bool success, const std::string&) {
        done = true;
        ok = success;
    });
    for (int i = 0; i < 200 && !done; ++i) {
        encoder.waitIdle();
        encoder.poll();
    }
    ASSERT_TRUE(done);
    ASSERT_TRUE(ok);
    auto img = loadPngFile(path);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, frame.width());
    ASSERT_EQ(img->height, frame.height());
    EXPECT_EQ(0, std::memcmp(img->pixels.data(), frame.pixels(), img->pixels.size()));
}

// A picture whose texels went to the GPU is decoded again for the photo's one frame and lets them
// go again afterwards: its pixels do not stay twice for the rest of the screen.
TEST_F(RendererTest, APhotoDecodesGonePicturesForItsFrameOnly) {
    Image img;
    img.width = img.height = 20;
    img.pixels.assign(20 * 20 * 4, 0);
    for (size_t i = 0; i < img.pixels.size(); i += 4) img.pixels[i + 1] = img.pixels[i + 3] = 255;
    const std::string file = ::testing::TempDir() + "/capture_green.png";
    ASSERT_TRUE(encodePng(img, file));
    Picture green;
    green.texture = engine().textures().get(file);
    ASSERT_TRUE(green.texture);
    green.size = {20, 20};
    scene->addChild(square(green, {10, 10}));
    ASSERT_TRUE(green.texture->dropPixels());

    const std::string photo = ::testing::TempDir() + "/capture_photo.png";
    bool done = false, ok = false;
    captureScreen([&](bool success, const std::string&) { done = ok = success; }, photo);
    engine().director().tick();
    for (int i = 0; i < 200 && !done; ++i) {
        captureEncoder().waitIdle();
        captureEncoder().poll();
    }
    ASSERT_TRUE(ok);
    EXPECT_TRUE(green.texture->pixelsDropped());
    auto shot = loadPngFile(photo);
    ASSERT_TRUE(shot);
    const size_t at = (static_cast<size_t>(shot->height - 1 - 10) * shot->width + 10) * 4;   // design (10, 10), y up
    EXPECT_EQ((Color4B{shot->pixels[at], shot->pixels[at + 1], shot->pixels[at + 2], shot->pixels[at + 3]}),
              (Color4B{0, 255, 0, 255}));
}

}  // namespace
}  // namespace mg
