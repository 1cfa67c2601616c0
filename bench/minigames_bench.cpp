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
            h.touch(TouchPhase::Began, empty);
            h.touch(TouchPhase::Ended, empty);
        }
        d.tick();
        d.renderFrame();
    }
}

BENCHMARK(BM_DressUpBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakfastBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg
