// Mini-game costs: the dress-up, breakfast and back-home builds from a cold texture cache, and the
// heaviest frames of dress-up and back home (grid open, sparkle and trail running: update plus composite).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/director.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "minigames/back_home.h"
#include "minigames/breakfast.h"
#include "minigames/dress_up.h"
#include "platform/headless/headless_host.h"
#include "tests/support/back_home_walk.h"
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

void BM_DressUpHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = Director::instance();
    const double since = d.time();
    d.replaceScene(SceneRegistry::instance().createLevel(2), 0);
    waitForOpening(h, "GamePlaySceneDressUp", "sounds/DressUpstart.mp3", since);
    h.advance(kDressUpIntroduction);
    h.runScript("tap @btns5\n");  // the grid opens
    const Vec2 empty{600, 300};
    long frames = 0;
    for (auto _ : state) {
        // Keep the sparkle and the burst running.
        if (frames++ % 30 == 0) {
            h.touch(0, empty);
            h.touch(2, empty);
        }
        d.tick();
        d.renderFrame();
    }
}

void BM_BackHomeBuildColdCache(benchmark::State& state) { buildCold<GamePlaySceneLast>(state); }

// Back home's heaviest frame: the pyjama grid open while a picked gown flies with its trail and
// lands in the burst, the sparkle following the finger.
void BM_BackHomeHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = Director::instance();
    const double since = d.time();
    d.replaceScene(SceneRegistry::instance().createLevel(10), 0);
    waitForOpening(h, "GamePlaySceneLast", "sounds/back-to-home/speaking/start.mp3", since);
    const auto& walk = backHomeWalk();
    for (int k = 0; k < kBackHomePyjamas; ++k) runStep(h, walk[static_cast<size_t>(k)]);
    h.runScript("tap @button0\n");
    long frames = 0;
    for (auto _ : state) {
        // A pick every 1.5 s (the flight, the landing burst and the reopened grid).
        if (frames++ % 45 == 0) h.runScript("tap @cell0\n");
        d.tick();
        d.renderFrame();
    }
}

BENCHMARK(BM_DressUpBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakfastBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpHeaviestFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackHomeBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackHomeHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg
