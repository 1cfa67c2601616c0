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
            h.touch(0, empty);
            h.touch(2, empty);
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

// ---- make-up: the cold build, and its heaviest frame (both girls breathing, the grid open, the
// finger trail running, a picked eye shadow flying with its trail and the head-tilt reaction) ----

#include "minigames/make_up.h"

namespace mg {
namespace {

void BM_MakeUpBuildColdCache(benchmark::State& state) { buildCold<GamePlaySceneMakeUp>(state); }

void BM_MakeUpHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = Director::instance();
    const double since = d.time();
    d.replaceScene(SceneRegistry::instance().createLevel(3), 0);
    waitForOpening(h, "GamePlaySceneMakeUp", "sounds/MakeUpstart.mp3", since);
    h.advance(3.1);
    const Vec2 shadow = h.nodeCentre(h.findNode("btn4")), item = h.nodeCentre(h.findNode("cell400")),
               lenses = h.nodeCentre(h.findNode("btn6"));
    long frames = 0;
    for (auto _ : state) {
        // Every second: open the grid, pick an item (it flies for 0.7 s) and open the grid again behind
        // it; that last tap is not claimed, so the finger trail keeps running.
        if (frames++ % 30 == 0) {
            h.tap(shadow);
            h.tap(item);
            h.tap(lenses);
        }
        d.tick();
        d.renderFrame();
    }
}

BENCHMARK(BM_MakeUpBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeUpHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg

// ---- nail polish: the cold build, and its heaviest frame (the grid open, the brush carried over a
// nail every frame with the finger trail and the markers twinkling, a fresh pick every second) ----

#include "minigames/nail_polish/nail_polish.h"
#include "tests/support/nail_polish_walk.h"

namespace mg {
namespace {

void BM_NailPolishBuildColdCache(benchmark::State& state) { buildCold<GamePlaySceneNailPolish>(state); }

void BM_NailPolishHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = Director::instance();
    const double since = d.time();
    d.replaceScene(SceneRegistry::instance().createLevel(8), 0);
    waitForOpening(h, "GamePlaySceneNailPolish", "sounds/nail-art/speaking/start.mp3", since);
    h.advance(kNailPolishOpening);
    h.runScript("tap @btn1\n");
    const Vec2 colour = h.nodeCentre(h.findNode("cell102"));
    Vec2 nails[GamePlaySceneNailPolish::kNails];
    for (int i = 0; i < GamePlaySceneNailPolish::kNails; ++i)
        nails[i] = h.nodeCentre(h.findNode("left" + std::to_string(i)));
    long frames = 0;
    for (auto _ : state) {
        const long f = frames++;
        if (f % 30 == 0) {
            h.touch(2, colour);
            h.touch(0, colour);
        }
        // Over one nail for a second, then the next: the strokes count, nails finish and sparkle.
        h.touch(1, nails[(f / 30) % GamePlaySceneNailPolish::kNails] + Vec2(f % 2 ? 4.0f : -4.0f, 0));
        d.tick();
        d.renderFrame();
    }
}

BENCHMARK(BM_NailPolishBuildColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NailPolishHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg
