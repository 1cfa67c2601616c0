// The GPU renderer's main-thread cost per frame (scene walk, batching, submission, uploads; the GPU's
// own work is waited for outside the timing), its draw calls and the bytes it uploads: each screen,
// and the whole story (the demo script: menus, hub, all ten levels, the photo) with a frame drawn every
// tick. Each size boots the game at that window size, so it draws the picture set that size takes
// (the 2x set at 1920×1080). Runs on whatever GLES2 EGL gives without a display (Mesa's llvmpipe here:
// its GPU work is the CPU's).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/director.h"
#include "engine/app/tick_hooks.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/services/log.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/egl_context.h"

namespace mg {
namespace {

// The game booted at one window size with a GL surface drawing it.
struct GpuGame {
    int width = 0, height = 0;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<GlSurface> gl;   // destroyed before the host, whose pictures it holds
    ~GpuGame() {
        gl.reset();
        host.reset();
    }
};

EglContext* gEgl = nullptr;
GpuGame* gGame = nullptr;

// The game at w×h, booted anew when the size changes; null without a GLES2 context.
GpuGame* gameAt(int w, int h, std::string* why) {
    if (!gEgl) {
        setLogToStderr(false);
        gEgl = new EglContext(1920, 1080);
        if (gEgl->ok()) std::printf("GL: %s\n", gEgl->renderer().c_str());
    }
    if (!gEgl->ok()) {
        *why = "no GLES2 context: " + gEgl->why();
        return nullptr;
    }
    if (gGame && gGame->width == w && gGame->height == h) return gGame;
    delete gGame;
    gGame = new GpuGame;
    HeadlessOptions o;
    o.width = w;
    o.height = h;
    o.simulatedJava = true;   // the banner and the cards, as the demo script expects
    o.outDir = "/tmp";
    gGame->width = w;
    gGame->height = h;
    gGame->host = std::make_unique<HeadlessHost>();
    if (!gGame->host->boot(o, why)) {
        delete gGame;
        gGame = nullptr;
        return nullptr;
    }
    gGame->gl = std::make_unique<GlSurface>();
    // Registered after the first boot, so the game goes before the engine's singletons that boot made.
    static const bool teardownAtExit = (std::atexit([] {
                                            delete gGame;
                                            gGame = nullptr;
                                            delete gEgl;
                                            gEgl = nullptr;
                                        }),
                                        true);
    (void)teardownAtExit;
    return gGame;
}

// One frame on the GPU: main-thread seconds, with the GPU's work finished outside the timing.
double drawFrame(GlSurface& gl, int w, int h) {
    const auto t0 = std::chrono::steady_clock::now();
    gl.beginFrame(w, h);
    gl.uploadAhead();
    engine().director().renderFrameOn(gl);
    gl.endFrame();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    glFinish();
    return s;
}

void screen(benchmark::State& state, const std::string& name, int w, int h) {
    std::string why;
    GpuGame* g = gameAt(w, h, &why);
    if (!g) {
        state.SkipWithError(why.c_str());
        return;
    }
    Director& d = engine().director();
    auto scene = name.rfind("level", 0) == 0
                     ? game().scenes().createLevel(static_cast<unsigned>(std::stoi(name.substr(5))))
                     : game().scenes().create(name);
    d.replaceScene(scene, 0);
    g->host->advance(7);   // past the fade and a level's loading overlay
    // The first frame uploads the screen's pictures: reported apart from the steady frames.
    const double firstFrame = drawFrame(*g->gl, w, h);
    const size_t firstUpload = g->gl->lastFrame().bytesUploaded;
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
    state.counters["first_frame_ms"] = firstFrame * 1e3;
    state.counters["first_frame_upload_MB"] = static_cast<double>(firstUpload) / 1e6;
    state.counters["draw_calls_max"] = calls;
    state.counters["bytes_uploaded_per_frame"] = static_cast<double>(uploaded) / std::max<int64_t>(1, state.iterations());
}

// The demo script without its screenshots (they would draw on the canvas besides).
std::string storyScript() {
    std::ifstream in(std::string(MARIGOLD_SOURCE_DIR) + "/scripts/demo.script");
    std::string line, script;
    while (std::getline(in, line))
        if (line.rfind("shot ", 0) != 0) script += line + "\n";
    return script;
}

// The whole story with a frame drawn at the start of every tick; `keepBytes` of pictures kept on the
// GPU after their screen went (the renderer's own budget when negative).
void story(benchmark::State& state, int w, int h, long long keepBytes = -1) {
    for (auto _ : state) {
        delete gGame;   // a fresh boot: the story starts at launch with nothing uploaded
        gGame = nullptr;
        std::string why;
        GpuGame* g = gameAt(w, h, &why);
        if (!g) {
            state.SkipWithError(why.c_str());
            return;
        }
        if (keepBytes >= 0) g->gl->setKeepBudget(static_cast<size_t>(keepBytes));
        size_t keptMost = 0;
        std::vector<double> times;
        size_t uploadedTotal = 0, uploadedMax = 0, framesUploadingOutsideFades = 0;
        int maxCalls = 0;
        double sumCalls = 0, worstUploadFrame = 0;
        // The frames that cost most, with where the story was.
        struct Slow {
            double ms;
            double uploadedMB, aheadMB;
            std::string where;
        };
        std::vector<Slow> slowest;
        auto tickStart = std::chrono::steady_clock::now();
        addTickHook(&times, [&] {
            Director& d = engine().director();
            // Ticks are paced at 1/30 s while a fade runs, as a real host paces them, so the decoding
            // threads get the time they would get.
            if (d.isInTransition()) std::this_thread::sleep_until(tickStart + std::chrono::microseconds(33333));
            tickStart = std::chrono::steady_clock::now();
            const double s = drawFrame(*g->gl, w, h);
            slowest.push_back({s * 1e3, static_cast<double>(g->gl->lastFrame().bytesUploaded) / 1e6,
                               static_cast<double>(g->gl->lastFrame().bytesUploadedAhead) / 1e6,
                               d.screenClass() + (d.isInTransition() ? " (fade " + std::to_string(d.fadeBlackness()).substr(0, 4) + ")" : "")});
            std::sort(slowest.begin(), slowest.end(), [](const Slow& a, const Slow& b) { return a.ms > b.ms; });
            if (slowest.size() > 8) slowest.pop_back();
            times.push_back(s);
            const auto& f = g->gl->lastFrame();
            maxCalls = std::max(maxCalls, f.drawCalls);
            sumCalls += f.drawCalls;
            uploadedTotal += f.bytesUploaded;
            uploadedMax = std::max(uploadedMax, f.bytesUploaded);
            keptMost = std::max(keptMost, g->gl->bytesKept());
            if (f.bytesUploaded > 0) {
                worstUploadFrame = std::max(worstUploadFrame, s);
                if (engine().director().fadeBlackness() == 0) ++framesUploadingOutsideFades;
            }
        });
        const int status = g->host->runScript(storyScript(), "demo.script");
        removeTickHook(&times);
        std::printf("slowest frames at %dx%d:\n", w, h);
        for (const Slow& f : slowest)
            std::printf("  %6.1f ms  %5.1f MB uploaded (%4.1f ahead)  %s\n", f.ms, f.uploadedMB, f.aheadMB, f.where.c_str());
        if (status != 0) std::fprintf(stderr, "gl bench: the story stopped early (status %d)\n", status);
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double t : sorted) sum += t;
        const double n = static_cast<double>(sorted.size());
        state.counters["frames"] = n;
        state.counters["mean_ms"] = sorted.empty() ? 0 : sum / n * 1e3;
        state.counters["p99_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100] * 1e3;
        state.counters["worst_frame_ms"] = sorted.empty() ? 0 : sorted.back() * 1e3;
        state.counters["worst_uploading_frame_ms"] = worstUploadFrame * 1e3;
        state.counters["draw_calls_mean"] = sorted.empty() ? 0 : sumCalls / n;
        state.counters["draw_calls_max"] = maxCalls;
        state.counters["uploaded_MB"] = static_cast<double>(uploadedTotal) / 1e6;
        state.counters["uploaded_MB_per_frame"] = sorted.empty() ? 0 : static_cast<double>(uploadedTotal) / n / 1e6;
        state.counters["most_uploaded_in_a_frame_MB"] = static_cast<double>(uploadedMax) / 1e6;
        state.counters["frames_uploading_outside_fades"] = static_cast<double>(framesUploadingOutsideFades);
        state.counters["kept_most_MB"] = static_cast<double>(keptMost) / 1e6;
    }
}

void registerAll() {
    std::vector<std::string> screens = {"Policy", "Splash", "MainMenu", "GamePlaySceneSelection"};
    for (const LevelRow& row : levelTable()) screens.push_back("level" + std::to_string(row.number));
    for (auto [w, h] : {std::pair{960, 640}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (const std::string& s : screens)
            benchmark::RegisterBenchmark(("BM_GlFrame/" + s + "/" + size).c_str(),
                                         [s, w = w, h = h](benchmark::State& st) { screen(st, s, w, h); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_GlStory/" + size).c_str(),
                                     [w = w, h = h](benchmark::State& st) { story(st, w, h); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    // What keeping more or fewer pictures across switches saves, at the size that uploads most.
    for (int mb : {0, 48, 96, 192})
        benchmark::RegisterBenchmark(("BM_GlStoryKeeping/1920x1080/" + std::to_string(mb) + "MB").c_str(),
                                     [mb](benchmark::State& st) { story(st, 1920, 1080, static_cast<long long>(mb) << 20); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
}

// The comma expression runs the registration before main and yields true, giving the constant a
// value. Nothing here opens the GPU; that waits for the first benchmark to run.
const bool registered = (registerAll(), true);

}  // namespace
}  // namespace mg
