// The GPU renderer's main-thread cost per frame (scene walk, batching, submission; the GPU's own work
// is waited for outside the timing), its draw calls and the bytes it uploads, for each screen at
// 960×640 and 1920×1080, and over whole level play-throughs with a frame drawn every tick. Runs on
// whatever GLES2 EGL gives without a display (Mesa's llvmpipe here: its GPU work is the CPU's).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/app/tick_hooks.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/egl_context.h"
#include "tests/support/jewellery_walk.h"
#include "tests/support/level_walks.h"
#include "tests/support/makeup_walk.h"
#include "tests/support/restaurant_walk.h"
#include "tests/support/shoes_making_walk.h"
#include "tests/support/spa_walk.h"

namespace mg {
namespace {

struct Gpu {
    EglContext egl{1920, 1080};
    std::unique_ptr<GlSurface> gl;
    HeadlessHost host;
};

Gpu* gGpu = nullptr;

Gpu* gpu() {
    if (!gGpu) {
        setLogToStderr(false);
        gGpu = new Gpu;
        std::string err;
        if (!gGpu->egl.ok() || !gGpu->host.boot(withoutAds(), &err)) {
            std::fprintf(stderr, "no GL benchmark here: %s %s\n", gGpu->egl.why().c_str(), err.c_str());
            return gGpu;
        }
        gGpu->gl = std::make_unique<GlSurface>();
        std::printf("GL: %s\n", gGpu->egl.renderer().c_str());
        std::atexit([] {
            delete gGpu;
            gGpu = nullptr;
        });
    }
    return gGpu;
}

void setFrameSize(int w, int h) {
    if (View* view = Director::instance().getView()) view->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
}

// One frame on the GPU: main-thread seconds, with the GPU's work finished outside the timing.
double drawFrame(GlSurface& gl, int w, int h) {
    const auto t0 = std::chrono::steady_clock::now();
    gl.beginFrame(w, h);
    Director::instance().renderFrameOn(gl);
    gl.endFrame();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    glFinish();
    return s;
}

void screen(benchmark::State& state, const std::string& name, int w, int h) {
    Gpu* g = gpu();
    if (!g->gl) {
        state.SkipWithError("no GLES2 context");
        return;
    }
    Director& d = Director::instance();
    setFrameSize(w, h);
    auto scene = name.rfind("level", 0) == 0
                     ? SceneRegistry::instance().createLevel(static_cast<unsigned>(std::stoi(name.substr(5))))
                     : SceneRegistry::instance().create(name);
    d.replaceScene(scene, 0);
    g->host.advance(4);
    drawFrame(*g->gl, w, h);   // uploads happen on the first frame
    size_t uploaded = 0;
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.tick();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        g->gl->beginFrame(w, h);
        d.renderFrameOn(*g->gl);
        g->gl->endFrame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        glFinish();
        uploaded += g->gl->lastFrame().bytesUploaded;
        calls = std::max(calls, g->gl->lastFrame().drawCalls);
        state.ResumeTiming();
    }
    state.counters["draw_calls_max"] = calls;
    state.counters["bytes_uploaded_per_frame"] = static_cast<double>(uploaded) / std::max<int64_t>(1, state.iterations());
    setFrameSize(960, 640);
}

// Whole play-throughs of the levels that have walks, a frame drawn at the start of every tick.
void playThrough(benchmark::State& state, int w, int h) {
    Gpu* g = gpu();
    if (!g->gl) {
        state.SkipWithError("no GLES2 context");
        return;
    }
    struct Level {
        unsigned number;
        const std::vector<WalkStep>& (*walk)();
    };
    const Level levels[] = {{1, breakfastWalk}, {3, makeUpWalk}, {5, jewelleryWalk}, {6, shoesMakingWalk},
                            {7, spaWalk}, {9, restaurantWalk}};
    for (auto _ : state) {
        std::vector<double> times;
        size_t steadyUploads = 0, frames = 0;
        int maxCalls = 0;
        double sumCalls = 0;
        setFrameSize(w, h);
        int previousCalls = -1;
        addTickHook(&times, [&] {
            const double s = drawFrame(*g->gl, w, h);
            times.push_back(s);
            const auto& f = g->gl->lastFrame();
            maxCalls = std::max(maxCalls, f.drawCalls);
            sumCalls += f.drawCalls;
            // Uploads are expected on the frames that show a new screen's pictures; count the rest.
            if (previousCalls >= 0 && f.bytesUploaded > 0 && Director::instance().fadeBlackness() == 0) steadyUploads++;
            previousCalls = f.drawCalls;
            ++frames;
        });
        for (const Level& l : levels) {
            Director& d = Director::instance();
            d.replaceScene(SceneRegistry::instance().createLevel(l.number), 0);
            for (int t = 0; t < 90 && d.screenClass() != SceneRegistry::levelClass(l.number); ++t) g->host.advance(1.0 / 30);
            if (runWalk(g->host, l.walk()) != 0)
                std::fprintf(stderr, "level %u: walk stopped early on %s\n", l.number, d.screenClass().c_str());
        }
        removeTickHook(&times);
        setFrameSize(960, 640);
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (double t : times) sum += t;
        const double mean = times.empty() ? 0 : sum / static_cast<double>(times.size());
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["mean_ms"] = mean * 1e3;
        state.counters["p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100] * 1e3;
        state.counters["max_ms"] = times.empty() ? 0 : times.back() * 1e3;
        state.counters["draw_calls_mean"] = frames ? sumCalls / static_cast<double>(frames) : 0;
        state.counters["draw_calls_max"] = maxCalls;
        state.counters["frames_uploading"] = static_cast<double>(steadyUploads);
    }
}

void registerAll() {
    const std::vector<std::string> screens = {"Policy",  "Splash",  "MainMenu", "GamePlaySceneSelection",
                                              "level1",  "level2",  "level3",   "level4",
                                              "level5",  "level6",  "level7",   "level8",
                                              "level9",  "level10"};
    for (auto [w, h] : {std::pair{960, 640}, std::pair{1920, 1080}}) {
        for (const std::string& s : screens)
            benchmark::RegisterBenchmark(("BM_GlFrame/" + s + "/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
                                         [s, w = w, h = h](benchmark::State& st) { screen(st, s, w, h); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_GlPlayThrough/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
                                     [w = w, h = h](benchmark::State& st) { playThrough(st, w, h); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
}

const bool registered = (registerAll(), true);

}  // namespace
}  // namespace mg
