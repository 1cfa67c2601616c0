// Mini-game costs: each level's build from a cold texture cache (pixels included, at 960×640 and at
// 1920×1080 with the 2x set), and each level's heaviest frames (grid open, sparkle and trail running:
// update plus composite).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "minigames/back_home.h"
#include "minigames/breakfast.h"
#include "minigames/dress_up.h"
#include "platform/headless/headless_host.h"
#include "tests/support/back_home_walk.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

// One game at a time, booted at 960×640 (the 1x set) or 1920×1080 (the 2x set), taken down at exit
// before the engine's singletons go.
HeadlessHost* gHost = nullptr;
bool gHostBig = false;

HeadlessHost& host(bool big = false) {
    if (gHost && gHostBig != big) {
        delete gHost;
        gHost = nullptr;
    }
    if (!gHost) {
        setLogToStderr(false);
        gHost = new HeadlessHost;
        gHostBig = big;
        HeadlessOptions o = withoutAds();   // the levels open at once, with no loading overlay
        o.width = big ? 1920 : 960;
        o.height = big ? 1080 : 640;
        std::string err;
        if (!gHost->boot(o, &err)) std::fprintf(stderr, "boot failed: %s\n", err.c_str());
        gHost->advance(1);
        // Registered after the first boot, so it runs before the singletons that boot made go.
        static const bool teardownAtExit = (std::atexit([] {
                                                delete gHost;
                                                gHost = nullptr;
                                            }),
                                            true);
        (void)teardownAtExit;
    }
    return *gHost;
}

// A level's build from a cold texture cache, its pictures' pixels included (decoded on the workers
// and waited for, as the first frame that shows the level waits for them). Argument: 1920×1080.
void buildCold(benchmark::State& state, unsigned level) {
    host(state.range(0) != 0);
    for (auto _ : state) {
        engine().textures().removeAll();
        auto scene = game().scenes().createLevel(level);
        Texture::finishDecoding();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();  // the tree's teardown is not the build
        state.ResumeTiming();
    }
}


// Ticks and composites one frame per iteration, tapping an empty spot every second to keep the
// sparkle and the burst running.
void runFrames(benchmark::State& state, HeadlessHost& h) {
    Director& d = engine().director();
    const Vec2 empty{600, 300};
    long frames = 0;
    for (auto _ : state) {
        if (frames++ % 30 == 0) {
            h.touch(TouchPhase::Began, empty);
            h.touch(TouchPhase::Ended, empty);
        }
        d.tick();
        d.renderFrame();
    }
}

void BM_DressUpHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = engine().director();
    const double since = d.time();
    d.replaceScene(game().scenes().createLevel(2), 0);
    waitForLevelOpening(h, 2, since);
    h.advance(kDressUpIntroduction);
    h.runScript("tap @btns5\n");  // the grid opens
    runFrames(state, h);
}


// Back home's heaviest frame: the pyjama grid open while a picked gown flies with its trail and
// lands in the burst, the sparkle following the finger.
void BM_BackHomeHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = engine().director();
    const double since = d.time();
    d.replaceScene(game().scenes().createLevel(10), 0);
    waitForLevelOpening(h, 10, since);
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

BENCHMARK(BM_DressUpHeaviestFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackHomeHeaviestFrame)->Unit(benchmark::kMicrosecond);

// Every level's cold build, from the level table.
const bool registeredColdBuilds = [] {
    for (const LevelRow& row : levelTable())
        benchmark::RegisterBenchmark((std::string("BM_LevelBuildColdCache/") + row.name).c_str(),
                                     [n = row.number](benchmark::State& st) { buildCold(st, n); })
            ->ArgName("big")
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace mg

// ---- make-up: the cold build, and its heaviest frame (both girls breathing, the grid open, the
// finger trail running, a picked eye shadow flying with its trail and the head-tilt reaction) ----

#include "minigames/make_up.h"

namespace mg {
namespace {


void BM_MakeUpHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = engine().director();
    const double since = d.time();
    d.replaceScene(game().scenes().createLevel(3), 0);
    waitForLevelOpening(h, 3, since);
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

BENCHMARK(BM_MakeUpHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg

// --- the spa: its build from a cold cache, and its heaviest frame (stage one, the sparkle cream
// carried with its trail and the touch sparkle while the star burst of the towel still falls) ------
#include "engine/scene/particle_emitter.h"
#include "minigames/spa.h"
#include "tests/support/spa_walk.h"

namespace mg {
namespace {


void BM_SpaHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = engine().director();
    d.replaceScene(game().scenes().createLevel(7), 0);
    h.advance(1.0 / 30);
    for (int s = 0; s <= kSpaTowel; ++s) runStep(h, spaWalk()[static_cast<size_t>(s)]);
    h.runScript("press @btn3\n");
    std::vector<ParticleEmitter*> emitters;  // the burst, the sparkle and the trail
    for (const auto& c : d.getRunningScene()->getChildren().front()->getChildren())
        if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) emitters.push_back(e);
    long frames = 0;
    for (auto _ : state) {
        if (frames % 45 == 0)
            for (ParticleEmitter* e : emitters) e->resetSystem();
        // Carried beside the face, never over it: the rub never completes.
        h.touch(TouchPhase::Moved, frames++ % 2 ? Vec2{600, 520} : Vec2{620, 540});
        d.tick();
        d.renderFrame();
    }
    h.touch(TouchPhase::Ended, {600, 520});
}

BENCHMARK(BM_SpaHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg

// ---- restaurant: the cold build, and the heaviest frame — the sponge rubbing the spill with the
// trail and the sparkle running while the star burst goes off (it never does during the rub, so this
// frame is heavier than any the level shows).

#include "minigames/restaurant.h"
#include "tests/support/restaurant_walk.h"

namespace mg {
namespace {


void BM_RestaurantHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = engine().director();
    const double since = d.time();
    d.replaceScene(game().scenes().createLevel(9), 0);
    waitForLevelOpening(h, 9, since);
    const auto& walk = restaurantWalk();
    for (size_t s = 0; s < kRestaurantSponge; ++s) runStep(h, walk[s]);
    Node* dust = h.findNode("Dust");
    Node* sponge = h.findNode("BasketPlate3");
    Scene* running = d.getRunningScene();
    ParticleEmitter* burst = nullptr;   // the first emitter the frame adds
    if (running && !running->getChildren().empty())
        for (const auto& child : running->getChildren().front()->getChildren())
            if ((burst = dynamic_cast<ParticleEmitter*>(child.get()))) break;
    if (!dust || !sponge || !burst) {
        state.SkipWithError("the restaurant did not reach the sponge");
        return;
    }
    const Vec2 at = h.nodeCentre(dust);
    h.touch(TouchPhase::Began, h.nodeCentre(sponge));
    long frames = 0;
    for (auto _ : state) {
        // The spill never comes clean: the rub goes on for as long as the benchmark runs.
        if (frames % 100 == 0) dust->setOpacity(255);
        if (frames % 60 == 0) burst->resetSystem();
        h.touch(TouchPhase::Moved, at + Vec2{static_cast<float>(++frames % 2 ? 8 : -8), 0});
        d.tick();
        d.renderFrame();
    }
    h.touch(TouchPhase::Ended, at);
}

BENCHMARK(BM_RestaurantHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg

// --- shoe making: its cold build, and its heaviest frames: the workbench with the grid open, a
// decoration flying in and its sparkles (0), and the shop with the girl, her trolley and the
// completion burst (1) ----------------------------------------------------------------------------

#include "minigames/shoes_making.h"
#include "tests/support/shoes_making_walk.h"

namespace mg {
namespace {


void BM_ShoesMakingHeaviestFrame(benchmark::State& state) {
    const bool shop = state.range(0) == 1;
    HeadlessHost& h = host();
    Director& d = engine().director();
    const double since = d.time();
    d.replaceScene(game().scenes().createLevel(6), 0);
    waitForLevelOpening(h, 6, since);
    for (int i = 0; i <= (shop ? kShoesRibbon : kShoesOpening); ++i) runStep(h, shoesMakingWalk()[i]);
    auto* level = dynamic_cast<GamePlaySceneShoesMaking*>(d.getRunningScene()->getChildren().front().get());
    const Vec2 empty{560, 560};
    Vec2 cell;
    if (!shop) {
        h.runScript("tap @btn1\n");  // the grid opens
        cell = h.nodeCentre(h.findNode("cell1"));
    }
    long frames = 0;
    for (auto _ : state) {
        // Every second: the sparkle, and a decoration flying in (or the completion burst).
        if (frames++ % 30 == 0) {
            state.PauseTiming();
            h.touch(TouchPhase::Began, empty);
            h.touch(TouchPhase::Ended, empty);
            if (shop) {
                if (level && level->emitter(0)) level->emitter(0)->resetSystem();
            } else {
                h.runScript("tap @btn1\n");
                h.tap(cell);
            }
            state.ResumeTiming();
        }
        d.tick();
        d.renderFrame();
    }
}

BENCHMARK(BM_ShoesMakingHeaviestFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg

// --- jewellery making: the cold build, and its heaviest frame (the necklace with its chain, the colour
// grid up, both stones flying onto it and the apply burst going off every second) ---
#include "minigames/jewellery_making/jewellery_making.h"
#include "tests/support/jewellery_walk.h"

namespace mg {
namespace {


void BM_JewelleryHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = engine().director();
    const double since = d.time();
    d.replaceScene(game().scenes().createLevel(5), 0);
    waitForLevelOpening(h, 5, since);
    const auto& walk = jewelleryWalk();
    for (int i = kJewelleryOpening; i < kJewelleryColours; ++i)
        if (runStep(h, walk[static_cast<size_t>(i)]) != 0) {
            state.SkipWithError(("walk stopped at " + walk[static_cast<size_t>(i)].name).c_str());
            return;
        }
    Scene* running = d.getRunningScene();
    auto* level = running && !running->getChildren().empty()
                      ? dynamic_cast<GamePlaySceneJewleryMaking*>(running->getChildren().front().get())
                      : nullptr;
    if (!level || level->chosenStyle() != 1) {
        state.SkipWithError("the walk did not reach the colour grid");
        return;
    }
    long frames = 0;
    for (auto _ : state) {
        // A colour chosen again and again keeps the stones flying and the bursts going.
        if (frames++ % 30 == 0) {
            h.runScript("tap @gridstyleColour/stylebtn1\n");
        }
        d.tick();
        d.renderFrame();
    }
}

BENCHMARK(BM_JewelleryHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg

// ---- tailor shop: its build from a cold cache, and its heaviest frames: the shop while measuring
// (both sisters, the board) and the dress-up (the grid open over the sewn dress), the sparkle and the
// burst running ----

#include "minigames/tailor_shop/tailor_shop.h"
#include "tests/support/tailor_shop_walk.h"

namespace mg {
namespace {


void BM_TailorShopHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = engine().director();
    const double since = d.time();
    d.replaceScene(game().scenes().createLevel(4), 0);
    waitForLevelOpening(h, 4, since);
    const auto& walk = tailorShopWalk();
    const int step = static_cast<int>(state.range(0));
    for (int i = 0; i < step; ++i) runStep(h, walk[static_cast<size_t>(i)]);
    if (step == kTailorDressUp) h.runScript("tap @btn0\n");  // the grid opens
    runFrames(state, h);
}

BENCHMARK(BM_TailorShopHeaviestFrame)->Arg(kTailorChest)->Arg(kTailorDressUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg

// ---- nail polish: the cold build, and its heaviest frame (the grid open, the brush carried over a
// nail every frame with the finger trail and the markers twinkling, a fresh pick every second) ----

#include "minigames/nail_polish/nail_polish.h"
#include "tests/support/nail_polish_walk.h"

namespace mg {
namespace {


void BM_NailPolishHeaviestFrame(benchmark::State& state) {
    HeadlessHost& h = host();
    Director& d = engine().director();
    const double since = d.time();
    d.replaceScene(game().scenes().createLevel(8), 0);
    waitForLevelOpening(h, 8, since);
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
            h.touch(TouchPhase::Ended, colour);
            h.touch(TouchPhase::Began, colour);
        }
        // Over one nail for a second, then the next: the strokes count, nails finish and sparkle.
        h.touch(TouchPhase::Moved, nails[(f / 30) % GamePlaySceneNailPolish::kNails] + Vec2(f % 2 ? 4.0f : -4.0f, 0));
        d.tick();
        d.renderFrame();
    }
}

BENCHMARK(BM_NailPolishHeaviestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mg
