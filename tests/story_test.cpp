// The story so far in one headless run of the real game: launch, menu, hub, breakfast to its popup,
// dress-up dressed and photographed, on to level 3. Prints speed and peak memory; checks the cache.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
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
#include "tests/support/level_walks.h"

namespace mg {
namespace {

// Cache keys (resolved paths) of every sprite's picture in the tree.
void collectPictures(const Node* node, std::set<std::string>& out) {
    if (!node) return;
    if (const auto* s = dynamic_cast<const Sprite*>(node); s && s->hasTexture() && !s->getPictureName().empty()) {
        const std::string full = FileUtils::instance().fullPathForFilename(s->getPictureName());
        out.insert(full.empty() ? s->getPictureName() : full);
    }
    for (const auto& c : node->getChildren()) collectPictures(c.get(), out);
}

std::set<std::string> runningPictures() {
    std::set<std::string> out;
    collectPictures(Director::instance().getRunningScene(), out);
    return out;
}

class Story : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        HeadlessOptions o;
        o.outDir = ::testing::TempDir();
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
    }
    void TearDown() override { setLogToStderr(true); }
    int run(const std::string& script) { return host.runScript(script); }
    double now() const { return Director::instance().time(); }

    // Every cached picture: those of the data folders, and the running screen's own (the photo).
    static std::set<std::string> cachedPictures() {
        std::set<std::string> out;
        TextureCache& cache = TextureCache::instance();
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(FileUtils::instance().resourceRoot(), ec))
            if (e.is_regular_file() && cache.contains(e.path().string())) out.insert(e.path().string());
        for (const std::string& key : runningPictures())
            if (cache.contains(key)) out.insert(key);
        return out;
    }
    // After a switch (fade over, the old screen gone): no picture the previous screen had cached is
    // still cached unless the running screen holds it (on a sprite, in an emitter or a timeline).
    void expectCacheOfRunningScreenOnly(const std::set<std::string>& previous) {
        const std::string screen = Director::instance().screenClass();
        const std::set<std::string> shown = runningPictures();
        TextureCache& cache = TextureCache::instance();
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

TEST_F(Story, LaunchMenuHubBreakfastDressUpAndOnToLevelThree) {
    const auto wall0 = std::chrono::steady_clock::now();
    const double game0 = now();

    ASSERT_EQ(run("wait 7\nexpect scene MainMenu\n"), 0);
    expectCacheOfRunningScreenOnly({});
    std::set<std::string> before = cachedPictures();

    ASSERT_EQ(run("tap @MainMenu/Play\nwait 2\nexpect scene GamePlaySceneSelection\nwait 3.6\n"), 0);
    expectCacheOfRunningScreenOnly(before);
    before = cachedPictures();

    double since = now();
    ASSERT_EQ(run("tap @SelectionScene/button0\n"), 0);
    ASSERT_TRUE(waitForOpening(host, "GamePlaySceneBreakFast", "sounds/BreakFaststart.mp3", since));
    expectCacheOfRunningScreenOnly(before);
    ASSERT_EQ(runWalk(host, breakfastWalk()), 0);
    before = cachedPictures();

    // The popup takes touches once its stars and hearts are out.
    since = now();
    ASSERT_EQ(run("wait 1.5\ntap @next_btn\n"), 0);
    ASSERT_TRUE(waitForOpening(host, "GamePlaySceneDressUp", "sounds/DressUpstart.mp3", since));
    expectCacheOfRunningScreenOnly(before);
    const double opening = traceTime(host, "sound", "path", "sounds/DressUpstart.mp3", since);
    host.advance(opening + kDressUpIntroduction - now());
    ASSERT_EQ(dressAndPhotograph(host), 0);
    ASSERT_EQ(run("expect trace capture ok=true\n"), 0);
    for (int character : {1, 2})
        for (const DressUpPick& p : dressUpPicks(character)) {
            auto* skin = dynamic_cast<Sprite*>(host.findNode(p.skin));
            ASSERT_NE(skin, nullptr) << p.skin;
            EXPECT_EQ(skin->getPictureName(), p.picture);
        }
    before = cachedPictures();

    ASSERT_EQ(run("wait 3\ntap @next\nwait 1\nexpect scene GamePlaySceneMakeUp\n"), 0);
    expectCacheOfRunningScreenOnly(before);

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
