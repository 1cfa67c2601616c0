// The whole story in one headless run of the real game: launch, policy, splash, menu, hub, every
// level of the level table played to its end in order (each leading on through its popup or its
// next button), the photo of the bedroom, saving it to the album, home and the main menu. Prints
// speed and peak memory; checks after every switch that the cache holds only the running screen's pictures.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "platform/headless/headless_host.h"
#include "framework/level_table.h"
#include "tests/support/back_home_walk.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

// Cache keys (resolved paths) of every sprite's picture in the tree.
void collectPictures(const Node* node, std::set<std::string>& out) {
    if (!node) return;
    if (const auto* s = dynamic_cast<const Sprite*>(node); s && s->hasTexture() && !s->getPictureName().empty()) {
        const std::string full = engine().files().fullPathForFilename(s->getPictureName());
        out.insert(full.empty() ? s->getPictureName() : full);
    }
    for (const auto& c : node->getChildren()) collectPictures(c.get(), out);
}

std::set<std::string> runningPictures() {
    std::set<std::string> out;
    collectPictures(engine().director().getRunningScene(), out);
    return out;
}

class Story : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        HeadlessOptions o;
        o.outDir = ::testing::TempDir();
        o.simulatedJava = true;   // the album that the photo is saved to
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
    }
    void TearDown() override { setLogToStderr(true); }
    int run(const std::string& script) { return host.runScript(script); }
    double now() const { return engine().director().time(); }

    // Every cached picture: those of the data folders, and the running screen's own (the photo).
    static std::set<std::string> cachedPictures() {
        std::set<std::string> out;
        TextureCache& cache = engine().textures();
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(engine().files().resourceRoot(), ec))
            if (e.is_regular_file() && cache.contains(e.path().string())) out.insert(e.path().string());
        for (const std::string& key : runningPictures())
            if (cache.contains(key)) out.insert(key);
        return out;
    }
    // After a switch (fade over, the old screen gone): no picture the previous screen had cached is
    // still cached unless the running screen holds it (on a sprite, in an emitter or a timeline).
    void expectCacheOfRunningScreenOnly(const std::set<std::string>& previous) {
        const std::string screen = engine().director().screenClass();
        const std::set<std::string> shown = runningPictures();
        TextureCache& cache = engine().textures();
        std::vector<std::string> candidates;
        for (const std::string& key : previous)
            if (!shown.count(key) && cache.contains(key)) candidates.push_back(key);
        const size_t held = cache.count();
        cache.removeUnused();  // what nothing alive holds; a stale picture of the old screen is among it
        std::string stale;
        for (const std::string& key : candidates)
            if (!cache.contains(key)) stale += "\n  " + key;
        EXPECT_EQ(stale, "") << screen << " still caches pictures of the previous screen";
        std::printf("[story] %-24s cache %zu pictures, %zu on sprites\n", screen.c_str(), held, shown.size());
    }

    HeadlessHost host;
};


constexpr const char* kDemoHeader =
    "# The whole story, as the story test plays it (written by tests/story_test.cpp; do not edit by\n"
    "# hand): launch, menu, hub, the ten levels in order, the photo saved to the album, home to the menu,\n"
    "# with a screenshot of each screen and of each level's end. Watch it headless:\n"
    "#   build/marigold-headless --java simulated --script scripts/demo.script --out shots\n";

TEST_F(Story, FromLaunchThroughAllTenLevelsToThePhotoTheAlbumAndBackToTheMenu) {
    const auto wall0 = std::chrono::steady_clock::now();
    const double game0 = now();
    const size_t logs0 = host.trace().find("log").size();
    // What the story does, as a script: scripts/demo.script is this very script.
    std::string script;
    host.recordScript(&script);

    ASSERT_EQ(run("wait 0.2\nexpect scene Policy\nshot 01-policy\nwait 2.8\nexpect scene Splash\nshot 02-splash\n"
                  "wait 4\nexpect scene MainMenu\nshot 03-menu\n"), 0);
    expectCacheOfRunningScreenOnly({});
    std::set<std::string> before = cachedPictures();

    ASSERT_EQ(run("tap @MainMenu/Play\nwait 2\nexpect scene GamePlaySceneSelection\nwait 3.6\nshot 04-hub\n"), 0);
    expectCacheOfRunningScreenOnly(before);
    before = cachedPictures();
    ASSERT_EQ(run("tap @SelectionScene/button0\n"), 0);

    // Every level of the level table in order, each leading on to the next.
    for (const LevelRow& l : levelTable()) {
        SCOPED_TRACE("level " + std::to_string(l.number) + " " + l.className);
        ASSERT_TRUE(waitForScreen(host, l.className)) << engine().director().screenClass();
        expectCacheOfRunningScreenOnly(before);
        // The level takes touches once its loading overlay has gone.
        ASSERT_TRUE(waitForOverlay(host));
        ASSERT_FALSE(levelPlay(l.number).empty()) << "no play-through for the level in tests/support/level_plays.cpp";
        ASSERT_EQ(playLevel(host, l.number), 0);
        char shot[64];
        std::snprintf(shot, sizeof shot, "shot %02u-level%u-end\n", l.number + 4, l.number);
        ASSERT_EQ(run(shot), 0);
        before = cachedPictures();
        if (const std::string next = leadOn(l.number); !next.empty()) {
            ASSERT_EQ(run(next), 0);
        }
    }

    // The bedroom's picture, the photo scene, the album and home.
    ASSERT_EQ(captureBedroom(host), 0);
    expectCacheOfRunningScreenOnly(before);
    ASSERT_EQ(run("wait 0.5\nexpect visible @save\nshot 15-photo\n"), 0);
    ASSERT_EQ(takePhoto(host, {}, "@save"), 0);
    ASSERT_EQ(run("wait 0.5\nexpect trace send name=savePhoto\nexpect trace photo ok=true\n"), 0);
    ASSERT_EQ(run("tap @home\nwait 1\nexpect scene MainMenu\nshot 16-menu-again\n"), 0);
    host.recordScript(nullptr);

    // The demo script is the story, so it never drifts from what the levels do.
    const std::string demo = std::string(kDemoHeader) + script;
    const std::string demoPath = std::string(MARIGOLD_SOURCE_DIR) + "/scripts/demo.script";
    if (std::getenv("MARIGOLD_WRITE_DEMO_SCRIPT")) {
        std::FILE* f = std::fopen(demoPath.c_str(), "w");
        ASSERT_NE(f, nullptr) << demoPath;
        std::fputs(demo.c_str(), f);
        std::fclose(f);
    }
    std::ifstream in(demoPath);
    const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(committed == demo) << "scripts/demo.script is not the story any more: run this test with "
                                      "MARIGOLD_WRITE_DEMO_SCRIPT=1 to write it again";

    // Every level played to its end without a missing file, clip or child (the album's note of the
    // saved photo names a picture too, and is no problem).
    std::vector<std::string> problems = dataProblems(host, logs0);
    std::erase_if(problems, [](const std::string& line) { return line.rfind("savePhoto: stored ", 0) == 0; });
    EXPECT_EQ(problems, std::vector<std::string>{});

    // Speed and memory are measured here, not asserted: the figures go to the log.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double game = now() - game0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("[story] %.1f s of game time in %.3f s of wall time: %.0fx real time\n", game, wall,
                wall > 0 ? game / wall : 0.0);
    std::printf("[story] peak resident memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    RecordProperty("speedup", std::to_string(wall > 0 ? game / wall : 0.0));
    RecordProperty("peak_rss_kb", std::to_string(usage.ru_maxrss));
}

}  // namespace
}  // namespace mg
