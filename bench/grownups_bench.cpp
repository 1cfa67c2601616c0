// Opening the grown-ups' corner from the main menu: a right answer on the padlock's gate builds the
// corner and fades to it. Reports the main-thread time of the whole way (the answer's tap, which
// builds the corner, and every tick until the fade is over and the corner is drawn) from a cold
// picture cache, and the worst single tick, at 1x and 2x, with the picture decoder off and on.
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
    double total = 0, worst = 0, build = 0;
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

        std::vector<double> ticks;
        Clock::time_point start;
        addTickHook(&ticks, [&] {
            engine().director().renderFrame();  // the frame of the tick before, as a host draws it
            const auto now = Clock::now();
            ticks.push_back(std::chrono::duration<double>(now - start).count());
            start = Clock::now();
        });
        const auto t0 = Clock::now();
        host.tap(at);
        const double tapSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        start = Clock::now();
        host.advanceTicks(kWindowTicks);
        engine().director().renderFrame();
        ticks.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        removeTickHook(&ticks);
        if (engine().director().screenClass() != "GrownupsScene") {
            state.SkipWithError("the corner did not open");
            return;
        }
        // The first hook call measures the time between the tap and the first tick: not a tick.
        ticks.erase(ticks.begin());
        double sum = tapSeconds, w = tapSeconds;
        for (double t : ticks) {
            sum += t;
            w = std::max(w, t);
        }
        total += sum;
        worst = std::max(worst, w);
        build += tapSeconds;
        ++runs;
        setLogToStderr(true);
    }
    state.counters["open_ms"] = runs ? total / runs * 1e3 : 0;
    state.counters["build_ms"] = runs ? build / runs * 1e3 : 0;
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
