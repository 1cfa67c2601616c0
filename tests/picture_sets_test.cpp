// The 2x picture set: the same screen drawn with both sets at a phone's 1920×1080 has the same
// geometry (every node's box, the same hit results) while the 2x frame is sharper; a missing 2x
// picture falls back to its 1x twin with one log line; small windows keep the 1x set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/hit_test.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"
#include "framework/scene_registry.h"
#include "engine/render/image.h"

namespace mg {
namespace {

// Holds what one boot of the main menu yields. The geometry test fills one for each picture set
// through drawMenu, then demands equal boxes and hits but more sharpness from the 2x one. A failed
// boot returns the defaults, so an empty map means nothing was drawn.
struct Drawn {
    std::map<std::string, Rect> boxes;   // name path → box in world space
    // Filled row by row, 32 rows of 48 points, so an index means the same point in both drawings;
    // it stays empty when no play button is found.
    std::vector<bool> hits;              // which of a grid of probe points hit the play button
    double sharpness = 0;                // mean squared difference of neighbouring pixels
    // Stays 0 when the button is missing, is not a sprite or has no texture, which fails both
    // density checks.
    float playDensity = 0;
};

// Walks the tree depth first. The starting node gets no entry of its own; its children start the
// paths.
void collectBoxes(const Node* node, const std::string& path, std::map<std::string, Rect>& out) {
    for (const auto& c : node->getChildren()) {
        // Unnamed children share the step "?", so two under "/a" both become "/a/?" and the later
        // box replaces the earlier one.
        const std::string p = path + "/" + (c->getName().empty() ? "?" : c->getName());
        out[p] = c->getNodeToWorldTransform().applyRect(Rect(0, 0, c->getContentSize().width, c->getContentSize().height));
        collectBoxes(c.get(), p, out);
    }
}

// Compares each pixel with its right-hand neighbour in the three colour bytes, skipping the
// fourth, and divides by the pixel count. A black pixel beside a white one in a 2 by 1 frame gives
// 3 * 255² / 2 = 97537.5.
double sharpness(const Canvas& c) {
    double sum = 0;
    const int w = c.width(), h = c.height();
    const uint8_t* px = c.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 1 < w; ++x)
            for (int k = 0; k < 3; ++k) {
                const double d = double(px[(y * w + x) * 4 + k]) - px[(y * w + x + 1) * 4 + k];
                sum += d * d;
            }
    return sum / (double(w) * h);
}

// Boots the game with `art` at `size`, goes to the main menu and measures its frame.
Drawn drawMenu(const std::string& art, int width, int height, HeadlessHost& host) {
    HeadlessOptions o;
    o.outDir = ::testing::TempDir();
    o.width = width;
    o.height = height;
    o.art = art;
    std::string err;
    Drawn d;
    if (!host.boot(o, &err)) {
        // A non-fatal failure, because the fatal macros of GoogleTest need a function that returns
        // void and this one returns a value.
        ADD_FAILURE() << err;
        return d;
    }
    EXPECT_EQ(host.runScript("wait 9\nexpect scene MainMenu\n"), 0);
    Director& director = engine().director();
    collectBoxes(director.getRunningScene(), "", d.boxes);
    if (Node* play = host.findNode("Play")) {
        // The grid is the same for both sets and counts in units of the 960 by 640 design, not in
        // window pixels.
        for (int y = 0; y < 640; y += 20)
            for (int x = 0; x < 960; x += 20) d.hits.push_back(nodeHit(play, {float(x), float(y)}));
        if (auto* s = dynamic_cast<Sprite*>(play); s && s->getTexture()) d.playDensity = s->getTexture()->density();
    }
    director.renderFrame();
    d.sharpness = sharpness(director.renderer().screen());
    return d;
}

TEST(PictureSets, BothSetsDrawTheSameGeometryAndTheDenserOneIsSharper) {
    setLogToStderr(false);
    Drawn one, two;
    {
        // The block ends this host before the next one boots, since both are reached through the
        // same engine(); the results are plain values and outlive it.
        HeadlessHost host;
        one = drawMenu("1x", 1920, 1080, host);
    }
    {
        HeadlessHost host;
        two = drawMenu("2x", 1920, 1080, host);
    }
    // Two empty maps would pass the comparisons below without having compared a thing.
    ASSERT_FALSE(one.boxes.empty());
    EXPECT_EQ(one.playDensity, 1.0f);
    EXPECT_EQ(two.playDensity, 2.0f);
    // Equal sizes, with each path of one found in the other, mean that the two sets of paths are
    // identical.
    ASSERT_EQ(one.boxes.size(), two.boxes.size());
    for (const auto& [path, box] : one.boxes) {
        ASSERT_TRUE(two.boxes.count(path)) << path;
        const Rect& b = two.boxes.at(path);
        EXPECT_NEAR(box.origin.x, b.origin.x, 1e-3) << path;
        EXPECT_NEAR(box.origin.y, b.origin.y, 1e-3) << path;
        EXPECT_NEAR(box.size.width, b.size.width, 1e-3) << path;
        EXPECT_NEAR(box.size.height, b.size.height, 1e-3) << path;
    }
    EXPECT_EQ(one.hits, two.hits);
    std::printf("[picture sets] sharpness of the menu at 1920x1080: 1x %.1f, 2x %.1f\n", one.sharpness, two.sharpness);
    // Asks for a margin of a tenth: a 1x sharpness of 100 needs more than 110.
    EXPECT_GT(two.sharpness, one.sharpness * 1.1) << "1x " << one.sharpness << ", 2x " << two.sharpness;
    setLogToStderr(true);
}

TEST(PictureSets, AutoTakesTheDenserSetOnlyFromOneAndAHalfTimesTheDesignSize) {
    setLogToStderr(false);
    // The larger ratio to 960 by 640 decides, and 1.5 itself counts: 1440x700 passes by width
    // (1.5), 1200x960 by height (1.5), while 1280x800 reaches just 1.33 and 1.25.
    const struct {
        int width, height;
        bool dense;
    } cases[] = {{960, 640, false}, {1280, 800, false}, {1440, 700, true}, {1200, 960, true}, {1920, 1080, true}};
    for (const auto& c : cases) {
        HeadlessHost host;
        HeadlessOptions o;
        o.outDir = ::testing::TempDir();
        o.width = c.width;
        o.height = c.height;
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
        EXPECT_EQ(!engine().files().densePictureRoot().empty(), c.dense) << c.width << "x" << c.height;
    }
    setLogToStderr(true);
}

TEST(PictureSets, AMissing2xPictureFallsBackToIts1xTwinWithOneLogLine) {
    setLogToStderr(false);
    HeadlessHost host;
    HeadlessOptions o;
    o.outDir = ::testing::TempDir();
    o.width = 1920;
    o.height = 1080;
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;
    FileUtils& files = engine().files();
    // The test needs the 2x set active first, otherwise a 1x picture would prove no fallback.
    ASSERT_FALSE(files.densePictureRoot().empty());
    // A dense set that holds nothing: every picture comes from the 1x set, each logged once.
    const std::string empty = ::testing::TempDir() + "/empty-2x";
    std::filesystem::create_directories(empty);
    files.setDensePictures(empty, 2);
    auto a = Sprite::create("home.png");
    // The second sprite asks for the same missing picture, so the count of one below also shows
    // that the line is not repeated.
    auto b = Sprite::create("home.png");
    ASSERT_TRUE(a->getTexture());
    EXPECT_EQ(a->getTexture()->density(), 1.0f);
    EXPECT_EQ(a->getContentSize().width, 90.0f);
    EXPECT_EQ(host.trace().count("log", "text", "no 2x picture, drawing the 1x one: home.png"), 1u);
    setLogToStderr(true);
}

TEST(PictureSets, APhotoKeepsTheDesignSizeWhateverTheWindowAndTheSet) {
    setLogToStderr(false);
    for (const char* art : {"1x", "2x"}) {
        SCOPED_TRACE(art);
        HeadlessHost host;
        HeadlessOptions o;
        o.outDir = ::testing::TempDir();
        o.width = 1920;
        o.height = 1080;
        o.art = art;
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
        engine().director().replaceScene(game().scenes().createLevel(2), 0);
        // The photo can be taken after the level's introduction, so the clock runs one second past
        // it.
        host.advance(kDressUpIntroduction + 1);
        ASSERT_EQ(takePhoto(host), 0);
        ASSERT_EQ(host.runScript("expect trace capture ok=true\n"), 0);
        const auto photo = loadPngFile(joinPath(engine().files().writablePath(), "GalleryImageName.png"));
        ASSERT_TRUE(photo);
        // The window is twice as wide as the design, yet the stored photo has the design's own 960
        // by 640 pixels.
        EXPECT_EQ(photo->width, 960);
        EXPECT_EQ(photo->height, 640);
    }
    setLogToStderr(true);
}

}  // namespace
}  // namespace mg
