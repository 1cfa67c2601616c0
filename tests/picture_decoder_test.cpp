// Pictures decoded on worker threads: the same texels and runs as a decode on the spot, one decode
// per picture, failures logged once and drawn as nothing at their size, textures dropped or a switch
// asked for before their pixels came, the memory bound, and the director waiting for the pixels only
// once the new screen may be shown; the bound on the pixels all pictures alive may hold.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {
namespace {
namespace fs = std::filesystem;

// A picture with opaque, partly transparent and transparent runs.
Image picture(int w, int h, int seed) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.row(y) + x * 4;
            const unsigned a = (x + seed) % 5 == 0 ? 0 : (y + seed) % 3 == 0 ? 128 : 255;
            p[3] = static_cast<uint8_t>(a);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(((x * 13 + y * 7 + c * 50 + seed) % 256) * a / 255);
        }
    return image;
}

class PictureDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        dir_ = fs::path(MARIGOLD_BINARY_DIR) / "picture_decoder_files" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine().textures().removeAll();
        engine().decoder().setThreads(3);
    }
    void TearDown() override {
        engine().director().reset();
        engine().textures().removeAll();
        engine().textures().setPixelBudget(TextureCache::kDefaultPixelBudget);
        engine().decoder().setThreads(0);
        engine().decoder().setMemoryBound(256u << 20);
        fs::remove_all(dir_);
        setLogToStderr(true);
    }
    std::string png(const std::string& name, const Image& image) const {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(encodePng(image, path, 6));
        return path;
    }
    std::string bytesFile(const std::string& name, const std::string& bytes) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The same file loaded with the decoder off.
    static std::shared_ptr<Texture> onTheSpot(const std::string& path) {
        PictureDecoder& d = engine().decoder();
        const int threads = d.threads();
        d.setThreads(0);
        auto t = Texture::loadFile(path);
        d.setThreads(threads);
        return t;
    }
    static void expectSameTexture(const Texture& a, const Texture& b) {
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        EXPECT_EQ(a.opaque(), b.opaque());
        EXPECT_EQ(std::memcmp(a.texels(), b.texels(), static_cast<size_t>(a.width()) * a.height() * 4), 0);
        for (int y = 0; y < a.height(); ++y) {
            auto ra = a.runs(y), rb = b.runs(y);
            ASSERT_EQ(ra.size(), rb.size()) << "row " << y;
            for (size_t i = 0; i < ra.size(); ++i) {
                EXPECT_EQ(ra[i].start, rb[i].start);
                EXPECT_EQ(ra[i].length, rb[i].length);
                EXPECT_EQ(ra[i].opaque, rb[i].opaque);
            }
        }
        EXPECT_EQ(a.byteSize(), b.byteSize());
    }

    fs::path dir_;
    TraceRecorder trace;
};

TEST_F(PictureDecoderTest, GivesTheSizeAtOnceAndTheSameTexelsAsADecodeOnTheSpot) {
    Image opaque(40, 30);
    for (size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
    for (const auto& [name, image] : {std::pair{"runs.png", picture(97, 61, 1)}, std::pair{"opaque.png", opaque},
                                      std::pair{"wide.png", picture(1024, 3, 2)}}) {
        SCOPED_TRACE(name);
        const std::string path = png(name, image);
        auto t = Texture::loadFile(path);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), image.width);
        EXPECT_EQ(t->height(), image.height);
        EXPECT_EQ(t->name(), path);
        expectSameTexture(*t, *onTheSpot(path));
        EXPECT_FALSE(t->decoding());
    }
    EXPECT_EQ(engine().decoder().pendingBytes(), 0u);
    EXPECT_EQ(trace.count("log"), 0u);
}

TEST_F(PictureDecoderTest, APictureAskedForAgainWhileDecodingIsDecodedOnce) {
    const std::string path = png("once.png", picture(300, 200, 3));
    TextureCache& cache = engine().textures();
    const long long before = engine().decoder().decodesRun();
    auto first = cache.get(path);
    auto second = cache.get(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    Texture::finishDecoding();
    EXPECT_EQ(cache.get(path), first);
    (void)first->texels();
    EXPECT_EQ(engine().decoder().decodesRun() - before, 1);
}

// What decoding refuses before the pixels is refused at once, as with the decoder off: null and one
// line. What it finds broken only in the pixel data leaves a transparent picture of the header's size
// and the same line, once, when the pixels are settled.
TEST_F(PictureDecoderTest, BrokenPicturesAreLoggedOnceWithTheLineOfADecodeOnTheSpot) {
    std::string good;
    ASSERT_TRUE(encodePngToMemory(picture(64, 64, 4), good, 6));
    std::string corrupt = good;
    corrupt[good.size() / 2] ^= 0x5A;  // inside the compressed data
    struct Case {
        const char* name;
        std::string bytes;
        bool sizeKnown;  // the header is sound: the texture exists, drawn as nothing
    };
    const Case cases[] = {
        {"not a png", "GIF89a not a png at all", false},
        {"truncated header", good.substr(0, 20), false},
        {"truncated data", good.substr(0, good.size() / 2), true},
        {"corrupt data", corrupt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = bytesFile(std::string(c.name) + ".png", c.bytes);
        trace.clear();
        EXPECT_FALSE(onTheSpot(path));
        ASSERT_EQ(trace.count("log"), 1u);
        const std::string expected = trace.find("log")[0].fieldText("text");
        trace.clear();

        auto t = engine().textures().get(path);
        EXPECT_EQ(t != nullptr, c.sizeKnown);
        Texture::finishDecoding();
        auto logs = trace.find("log");
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].fieldText("text"), expected);
        if (!t) continue;
        EXPECT_EQ(t->width(), 64);
        EXPECT_FALSE(t->opaque());
        for (int y = 0; y < 64; ++y) EXPECT_TRUE(t->runs(y).empty());
        EXPECT_EQ(engine().textures().get(path), t);  // not retried, not logged again
        EXPECT_EQ(trace.count("log"), 1u);
    }
}

TEST_F(PictureDecoderTest, TexturesDroppedBeforeTheirPixelsCameLeaveNothingBehind) {
    std::vector<std::string> paths;
    for (int i = 0; i < 24; ++i) paths.push_back(png("p" + std::to_string(i) + ".png", picture(256, 256, i)));
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<Texture>> textures;
        for (const auto& p : paths) textures.push_back(Texture::loadFile(p));
        if (round == 1) engine().decoder().setThreads(0);  // the pool stops with jobs queued
        if (round == 2) textures[5]->texels();
        textures.clear();
        engine().decoder().setThreads(3);
    }
    // Jobs that were running when their texture went are released by their worker.
    engine().decoder().setThreads(0);
    EXPECT_EQ(engine().decoder().pendingBytes(), 0u);
    // With the pool stopped, a texture still decoding is decoded by whoever reads it.
    engine().decoder().setThreads(2);
    auto t = Texture::loadFile(paths[0]);
    engine().decoder().setThreads(0);
    expectSameTexture(*t, *onTheSpot(paths[0]));
}

TEST_F(PictureDecoderTest, PixelsInFlightStayWithinTheBound) {
    const Image image = picture(128, 128, 5);  // 64 KiB of texels
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) paths.push_back(png("b" + std::to_string(i) + ".png", image));
    PictureDecoder& d = engine().decoder();
    d.setMemoryBound(3 * 128 * 128 * 4);
    std::vector<std::shared_ptr<Texture>> textures;
    int deferred = 0;
    for (const auto& p : paths) {
        textures.push_back(Texture::loadFile(p));
        deferred += textures.back()->decoding() ? 1 : 0;
        EXPECT_LE(d.pendingBytes(), 3u * 128 * 128 * 4);
    }
    EXPECT_GE(deferred, 3);  // the first three always go to the pool
    for (const auto& t : textures) expectSameTexture(*t, *textures.front());
    EXPECT_EQ(d.pendingBytes(), 0u);
}

// A scene switch: the next scene's pictures may still be decoding while the old one fades out; from
// the tick the new one may be on screen, none is. A switch asked for in between, or a reset, is safe.
TEST_F(PictureDecoderTest, TheDirectorWaitsForPixelsOnlyOnceTheNextSceneMayShow) {
    engine().files().clearSearchPaths();
    engine().files().setResourceRoot(dir_.string());
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("s" + std::to_string(i) + ".png");
        png(names.back(), picture(512, 384, i));
    }
    auto sceneOf = [&](size_t from, size_t to) {
        auto scene = Scene::create();
        auto layer = std::make_shared<Node>();
        scene->addChild(layer);
        for (size_t i = from; i < to; ++i) layer->addChild(Sprite::create(names[i]));
        return scene;
    };
    Director& d = engine().director();
    d.reset();
    d.runWithScene(Scene::create());
    auto next = sceneOf(0, 6);
    auto* sprite = dynamic_cast<Sprite*>(next->getChildren().front()->getChildren().front().get());
    ASSERT_TRUE(sprite && sprite->hasTexture());
    EXPECT_EQ(sprite->getContentSize().width, 512);  // sizes at once, for layout and hit tests
    d.replaceScene(next, 0.5);
    while (d.sceneOnScreen() != next.get()) {
        d.tick();
        if (d.sceneOnScreen() == next.get()) {
            EXPECT_EQ(engine().decoder().pendingBytes(), 0u);
        }
    }
    // A switch asked for while the next scene's pictures decode, then one more, then everything dropped.
    d.replaceScene(sceneOf(6, 9), 0.5);
    d.replaceScene(sceneOf(9, 12), 0.5);
    for (int i = 0; i < 3; ++i) d.tick();
    d.reset();
    engine().textures().removeAll();
    engine().decoder().setThreads(0);
    EXPECT_EQ(engine().decoder().pendingBytes(), 0u);
    EXPECT_EQ(trace.count("log"), 0u);
}

// Pictures a screen shows later (the reward popup's) decode in the background: the end of a tick does
// not wait for them, and they give the same texels when first read.
TEST_F(PictureDecoderTest, BackgroundLoadsAreNotWaitedForAtTheEndOfATick) {
    const std::string later = png("later.png", picture(300, 200, 3));
    const std::string now = png("now.png", picture(300, 200, 4));
    Director& d = engine().director();
    d.reset();
    d.runWithScene(Scene::create());
    std::shared_ptr<Texture> background;
    {
        Texture::BackgroundLoads scope;
        background = engine().textures().get(later);
    }
    auto foreground = engine().textures().get(now);
    ASSERT_TRUE(background && foreground);
    d.tick();
    EXPECT_FALSE(foreground->decoding());
    EXPECT_TRUE(background->decoding());
    expectSameTexture(*background, *onTheSpot(later));
    EXPECT_FALSE(background->decoding());
    EXPECT_TRUE(background->pixelsReady());
    EXPECT_EQ(engine().decoder().pendingBytes(), 0u);
}

// A small file declaring a large picture: w × h of black grey, a few bytes a row once compressed.
void writeLargeGrey(const std::string& path, int w, int h) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ASSERT_FALSE(setjmp(png_jmpbuf(png)));
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w), 0);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Resident memory of this process, bytes.
size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// One screen of 21 small files that each declare 4096×4096 (64 MB of texels): the pictures past the
// bound stay blank at their size, one line each, and the process grows by the bound, not by 1.3 GB.
TEST_F(PictureDecoderTest, AScreenOfHugePicturesHoldsNoMoreThanTheBound) {
    engine().files().clearSearchPaths();
    engine().files().setResourceRoot(dir_.string());
    const std::string first = (dir_ / "huge0.png").string();
    writeLargeGrey(first, 4096, 4096);
    ASSERT_LT(fs::file_size(first), 100u << 10);
    for (int i = 1; i < 21; ++i) fs::copy_file(first, dir_ / ("huge" + std::to_string(i) + ".png"));
    const size_t perPicture = size_t{4096} * 4096 * 4;
    const size_t budget = engine().textures().pixelBudget();

    for (int threads : {0, 3}) {
        SCOPED_TRACE(threads);
        engine().decoder().setThreads(threads);
        trace.clear();
        const size_t heldBefore = Texture::pixelBytesHeld();
        const size_t rssBefore = residentBytes();
        auto layer = std::make_shared<Node>();
        for (int i = 0; i < 21; ++i) layer->addChild(Sprite::create("huge" + std::to_string(i) + ".png"));
        Texture::finishDecoding();
        const size_t rssAfter = residentBytes();
        std::printf("[ rss      ] %d decoding threads: %zu MB before, %zu MB after 21 pictures of 4096x4096\n",
                    threads, rssBefore >> 20, rssAfter >> 20);

        size_t drawn = 0;
        for (const auto& child : layer->getChildren()) {
            auto* sprite = static_cast<Sprite*>(child.get());
            ASSERT_TRUE(sprite->getTexture());
            EXPECT_EQ(sprite->getContentSize(), Size(4096, 4096));  // layout and hit tests as before
            drawn += sprite->getTexture()->isBlank() ? 0 : 1;
        }
        EXPECT_EQ(drawn, (budget - heldBefore) / perPicture);
        EXPECT_LE(Texture::pixelBytesHeld(), budget);
        const auto lines = trace.find("log");
        ASSERT_EQ(lines.size(), 21 - drawn);
        EXPECT_NE(lines[0].fieldText("text").find("huge" + std::to_string(drawn) + ".png: 4096x4096 would take"),
                  std::string::npos)
            << lines[0].fieldText("text");
        EXPECT_LT(rssAfter - std::min(rssAfter, rssBefore), budget + (64u << 20));
        layer.reset();
        engine().textures().removeAll();
        EXPECT_EQ(Texture::pixelBytesHeld(), heldBefore);
    }
}

// The bound counts what is alive: pictures only the cache still holds make room, and a refused
// picture is drawn as nothing while those beside it draw.
TEST_F(PictureDecoderTest, PicturesPastTheBoundAreDrawnAsNothingAndLeftoversMakeRoom) {
    engine().files().clearSearchPaths();
    engine().files().setResourceRoot(dir_.string());
    Image red(40, 40);
    for (size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = red.pixels[i + 3] = 255;
    for (int i = 0; i < 4; ++i) png("r" + std::to_string(i) + ".png", red);
    TextureCache& cache = engine().textures();
    cache.setPixelBudget(Texture::pixelBytesHeld() + 2 * 40 * 40 * 4);

    for (int threads : {0, 2}) {
        SCOPED_TRACE(threads);
        engine().decoder().setThreads(threads);
        cache.removeAll();
        trace.clear();
        // Two loaded and let go: only the cache holds them, so they give way to what a screen holds.
        cache.get((dir_ / "r2.png").string());
        cache.get((dir_ / "r3.png").string());
        Director& d = engine().director();
        d.reset();
        d.setView(View::create("test", {960, 640}));
        auto scene = Scene::create();
        for (int i = 0; i < 3; ++i) {
            auto s = Sprite::create("r" + std::to_string(i) + ".png");
            s->setPosition({100.0f + 100 * i, 100});
            scene->addChild(s);
        }
        d.runWithScene(scene);
        d.renderFrame();
        const Canvas& c = d.renderer().screen();
        auto at = [&](float x, float y) { return c.pixelAt(static_cast<int>(x), c.height() - 1 - static_cast<int>(y)); };
        EXPECT_EQ(at(100, 100), (Color4B{255, 0, 0, 255}));
        EXPECT_EQ(at(200, 100), (Color4B{255, 0, 0, 255}));
        EXPECT_EQ(at(300, 100), at(600, 400));  // the third is past the bound: only the background
        EXPECT_FALSE(cache.contains((dir_ / "r3.png").string()));
        ASSERT_EQ(trace.count("log"), 1u);
        EXPECT_EQ(cache.get((dir_ / "r2.png").string())->pointSize(), Size(40, 40));
        EXPECT_EQ(trace.count("log"), 1u);  // asked again, the cached blank is given without a line
        d.reset();
    }
}

}  // namespace
}  // namespace mg
