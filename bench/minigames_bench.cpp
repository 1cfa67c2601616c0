// Mini-game costs: the dress-up and breakfast builds from a cold texture cache, and dress-up's
// heaviest frame (grid open, sparkle and trail running: update plus composite).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/director.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "minigames/breakfast.h"
#include "minigames/dress_up.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

// One game for all benchmarks, taken down at exit before the engine's singletons go.
HeadlessHost* gHost = nullptr;

HeadlessHost& host() {
    if (!gHost) {
        setLogToStderr(false);
        gHost = new HeadlessHost;
        std::string err;
        if (!gHost->boot(HeadlessOptions{}, &err)) std::fprintf(stderr, "boot failed: %s\n", err.c_str());
        gHost->advance(1);
        std::atexit([] {
            delete gHost;
            gHost = nullptr;
        });
    }
    return *gHost;
}

template <class Level>
void buildCold(benchmark::State& state) {
    host();
    for (auto _ : state) {
        TextureCache::instance().removeAll();
        auto scene = Level::createScene();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();  // the tree's teardown is not the build
        state.ResumeTiming();
    }
}

void BM_DressUpBuildColdCache(benchmark::State& state) { buildCold<GamePlaySceneDressUp>(state); }
void BM_BreakfastBuildColdCache(benchmark::State& state) { buildCold<GamePlaySceneBreakFast>(state); }

// Ticks and composites one frame per iteration, tapping an empty spot every second to keep the
// sparkle and the burst running.
void runFrames(benchmark::State& state, HeadlessHost& h) {
    Director& d = Director::instance();
    const Vec2 empty{600, 300};
    long frames = 0;
    for (auto _ : state) {
        if (frames++ % 30 == 0) {
            h.touch(0, empty);
            h.touch(2, empty);
        }
        d.tick();
        d.renderFrame();
    }
}

void BM_DressUpHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = Director::instance();
    const double since = d.time();
    d.replaceScene(SceneRegistry::instance().createLevel(2), 0);
    waitForOpening(h, "GamePlaySceneDressUp", "sounds/DressUpstart.mp3", since);
    h.advance(kDressUpIntroduction);
    h.runScript("tap @btns5\n");  // the grid opens
    runFrames(state, h);
}

BENCHMARK(BM_DressUpBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakfastBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg

// ---- tailor shop: its build from a cold cache, and its heaviest frames: the shop while measuring
// (both sisters, the board) and the dress-up (the grid open over the sewn dress), the sparkle and the
// burst running ----

#include "minigames/tailor_shop/tailor_shop.h"
#include "tests/support/tailor_shop_walk.h"

namespace mg {
namespace {

void BM_TailorShopBuildColdCache(benchmark::State& state) { buildCold<GamePlaySceneTailorShop>(state); }

void BM_TailorShopHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = Director::instance();
    const double since = d.time();
    d.replaceScene(SceneRegistry::instance().createLevel(4), 0);
    waitForOpening(h, "GamePlaySceneTailorShop", "sounds/tailorShopstart.mp3", since);
    const auto& walk = tailorShopWalk();
    const int step = static_cast<int>(state.range(0));
    for (int i = 0; i < step; ++i) runStep(h, walk[static_cast<size_t>(i)]);
    if (step == kTailorDressUp) h.runScript("tap @btn0\n");  // the grid opens
    runFrames(state, h);
}

BENCHMARK(BM_TailorShopBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TailorShopHeaviestFrame)->Arg(kTailorChest)->Arg(kTailorDressUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg
