// Scene switches over a whole play-through: launch to the menu, menu to hub, hub to every level and
// home again, and the levels that have walks played to their popup and on to the next level. For
// every switch it reports the worst main-thread tick (the tick's work, the touches after it and the
// frame drawn with the canvas, as a host draws one every tick) from the tick the next screen is built until its
// fade has ended, with the picture decoder off (as before) and on. While a fade runs, ticks are paced
// at 1/30 s as a real host paces them, so the workers get the time they would get.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/director.h"
#include "engine/app/tick_hooks.h"
#include "engine/render/picture_decoder.h"
#include "engine/services/log.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/jewellery_walk.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"
#include "tests/support/restaurant_walk.h"
#include "tests/support/shoes_making_walk.h"

namespace mg {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowTicks = 20;  // a tick of building, the 0.5 s fade (15 ticks) and a few after

// Main-thread seconds of every tick, measured from the start of one tick to the start of the next,
// and the ticks in which a level's popup came up (found outside the timing).
class TickMeter {
public:
    explicit TickMeter(const HeadlessHost& host) : host_(host) {
        addTickHook(this, [this] { onTick(); });
    }
    ~TickMeter() { removeTickHook(this); }
    const std::vector<double>& costs() const { return costs_; }
    const std::vector<long long>& popups() const { return popups_; }

private:
    void onTick() {
        Director& d = engine().director();
        d.renderFrame();  // the frame of the tick before, as a host draws it
        const auto now = Clock::now();
        const auto tick = static_cast<size_t>(d.ticks());
        if (started_ && tick >= 1) {
            if (costs_.size() < tick) costs_.resize(tick, 0);
            costs_[tick - 1] = std::chrono::duration<double>(now - start_).count();
            if (d.isInTransition()) std::this_thread::sleep_until(start_ + std::chrono::microseconds(33333));
        }
        const bool popup = host_.findNode("LevelUp") != nullptr;
        if (popup && !popupShown_) popups_.push_back(d.ticks() - 1);
        popupShown_ = popup;
        started_ = true;
        start_ = Clock::now();
    }

    const HeadlessHost& host_;
    bool popupShown_ = false;
    std::vector<long long> popups_;
    bool started_ = false;
    Clock::time_point start_;
    std::vector<double> costs_;
};

// Taps a path; when it is not there (a screen without that button), switches as the button would.
void tapOr(HeadlessHost& host, const std::string& path, const std::string& fallbackClass) {
    if (host.runScript("tap " + path + "\n") != 0) {
        std::fprintf(stderr, "switch bench: no %s on %s\n", path.c_str(), engine().director().screenClass().c_str());
        engine().director().replaceScene(game().scenes().create(fallbackClass));
    }
}

void playThrough(HeadlessHost& host) {
    host.runScript("wait 7\n");                    // policy, splash, menu
    tapOr(host, "@MainMenu/Play", "GamePlaySceneSelection");
    host.runScript("wait 4\n");
    // The hub to every level and home again.
    for (const LevelRow& row : levelTable()) {
        tapOr(host, "@SelectionScene/button" + std::to_string(row.number - 1), row.className);
        host.runScript("wait 4\n");
        tapOr(host, "@home", "GamePlaySceneSelection");
        host.runScript("wait 4\n");
    }
    // Levels played to their popup, then on to the next level and home.
    struct Played {
        unsigned level;
        const std::vector<WalkStep>& (*walk)();
    };
    const Played played[] = {{1, breakfastWalk}, {5, jewelleryWalk}, {6, shoesMakingWalk}, {9, restaurantWalk}};
    for (const Played& p : played) {
        const double since = engine().director().time();
        const LevelRow& row = *levelRow(p.level);
        tapOr(host, "@SelectionScene/button" + std::to_string(p.level - 1), row.className);
        if (!waitForOpening(host, row.className, row.openingSound, since) || runWalk(host, p.walk()) != 0)
            std::fprintf(stderr, "switch bench: level %u stopped early on %s\n", p.level,
                         engine().director().screenClass().c_str());
        host.runScript("wait 1.5\n");
        tapOr(host, "@next_btn", SceneRegistry::levelClass(p.level + 1));
        host.runScript("wait 4\n");
        tapOr(host, "@home", "GamePlaySceneSelection");
        host.runScript("wait 4\n");
    }
}

void BM_SceneSwitches(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const bool big = state.range(1) != 0;
    for (auto _ : state) {
        setLogToStderr(false);
        HeadlessOptions o = withoutAds();
        o.width = big ? 1920 : 960;
        o.height = big ? 1080 : 640;
        o.decodeThreads = threads < 0 ? PictureDecoder::suggestedThreads() : threads;
        HeadlessHost host;
        std::string err;
        if (!host.boot(o, &err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        TickMeter meter(host);
        playThrough(host);
        const auto& costs = meter.costs();

        std::printf("\n%s, a canvas frame every tick, decoder threads %d: worst tick of each switch (ms)\n",
                    big ? "1920x1080 (2x)" : "960x640 (1x)", o.decodeThreads);
        std::string from = "(launch)";
        double worst = 0, sum = 0;
        int switches = 0, over = 0;
        // Switches and popups in the order they came.
        std::vector<std::pair<long long, std::string>> changes;
        for (const TraceEvent& e : host.trace().find("scene")) changes.emplace_back(e.tick, e.fieldText("class"));
        for (long long t : meter.popups()) changes.emplace_back(t, "(popup)");
        std::stable_sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [tick, cls] : changes) {
            const std::string to = cls == "(popup)" ? from + " popup" : cls;
            const auto first = static_cast<size_t>(tick);
            double w = 0;
            size_t at = 0;
            for (size_t t = first; t < costs.size() && t < first + kWindowTicks; ++t)
                if (costs[t] > w) {
                    w = costs[t];
                    at = t - first;
                }
            std::printf("  %-28s -> %-34s %6.1f  (tick %zu of the switch)\n", from.c_str(), to.c_str(), w * 1e3, at);
            worst = std::max(worst, w);
            sum += w;
            ++switches;
            over += w > 1.0 / 30 ? 1 : 0;
            if (cls != "(popup)") from = to;
        }
        state.counters["switches"] = switches;
        state.counters["worst_ms"] = worst * 1e3;
        state.counters["mean_worst_ms"] = switches ? sum / switches * 1e3 : 0;
        state.counters["over_33ms"] = over;
        setLogToStderr(true);
    }
}

// Arguments: decoder threads (-1: as suits the machine), 1920x1080 with the 2x set.
BENCHMARK(BM_SceneSwitches)
    ->ArgNames({"threads", "big"})
    ->Args({0, 0})
    ->Args({-1, 0})
    ->Args({0, 1})
    ->Args({-1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mg
