// Opening the grown-ups' corner from the main menu: a right answer on the padlock's gate builds the
// corner and fades to it. From a cold picture cache it reports the main-thread time of the game's work
// on the way (open_ms: the answer's tap, which builds the corner, and every tick until the fade is over),
// the drawing of the frames on the way apart (frames_ms, a frame every tick as a host draws them) and
// the worst single tick with its frame, at 1x and 2x, with the picture decoder off and on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/app/tick_hooks.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "framework/parental_gate.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowTicks = 20;  // the 0.5 s fade (15 ticks) and a few after

void BM_OpenCorner(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const bool big = state.range(1) != 0;
    double total = 0, worst = 0, build = 0, drawing = 0;
    int runs = 0;
    for (auto _ : state) {
        setLogToStderr(false);
        ParentalGateLayer::resetLockout();
        HeadlessOptions o = withoutAds();
        o.width = big ? 1920 : 960;
        o.height = big ? 1080 : 640;
        o.decodeThreads = threads < 0 ? PictureDecoder::suggestedThreads() : threads;
        HeadlessHost host;
        std::string err;
        if (!host.boot(o, &err) || !host.startOn("MainMenu", &err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        host.runScript("wait 4\ntap @grownups\nwait 0.1\n");
        Node* right = host.findNode("gate/right");
        if (!right) {
            state.SkipWithError("no gate over the menu");
            return;
        }
        const Vec2 at = host.nodeCentre(right);
        engine().textures().removeAll();  // cold: no picture of the corner decoded yet

        // Each tick's game work and the drawing of its frame, apart.
        std::vector<double> ticks, draws;
        Clock::time_point start;
        auto seconds = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double>(b - a).count();
        };
        auto drawFrame = [&] {
            const auto t = Clock::now();
            engine().director().renderFrame();  // the frame of the tick before, as a host draws it
            draws.push_back(seconds(t, Clock::now()));
        };
        addTickHook(&ticks, [&] {
            ticks.push_back(seconds(start, Clock::now()));
            drawFrame();
            start = Clock::now();
        });
        const auto t0 = Clock::now();
        host.tap(at);
        const double tapSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        start = Clock::now();
        host.advanceTicks(kWindowTicks);
        ticks.push_back(seconds(start, Clock::now()));
        drawFrame();
        removeTickHook(&ticks);
        if (engine().director().screenClass() != "GrownupsScene") {
            state.SkipWithError("the corner did not open");
            return;
        }
        // ticks[0] is the time between the tap and the first tick: not a tick; draws[0] is the frame
        // drawn before the first tick's work, which belongs with the tap's.
        double sum = tapSeconds, drawn = 0, w = tapSeconds + draws[0];
        for (size_t i = 1; i < ticks.size(); ++i) {
            sum += ticks[i];
            drawn += draws[i];
            w = std::max(w, ticks[i] + (i < draws.size() ? draws[i] : 0));
        }
        drawn += draws[0];
        total += sum;
        drawing += drawn;
        worst = std::max(worst, w);
        build += tapSeconds;
        ++runs;
        setLogToStderr(true);
    }
    state.counters["open_ms"] = runs ? total / runs * 1e3 : 0;
    state.counters["build_ms"] = runs ? build / runs * 1e3 : 0;
    state.counters["frames_ms"] = runs ? drawing / runs * 1e3 : 0;
    state.counters["worst_tick_ms"] = worst * 1e3;
}

// Arguments: decoder threads (-1: as suits the machine), 1920x1080 with the 2x set.
BENCHMARK(BM_OpenCorner)
    ->ArgNames({"threads", "big"})
    ->Args({0, 0})
    ->Args({-1, 0})
    ->Args({0, 1})
    ->Args({-1, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mg
