// Engine core costs: a director tick over a busy tree, touch dispatch through many listeners,
// headless ticks per second on a small demo scene, and the menu's frames drawn where they changed.
#include <benchmark/benchmark.h>

#include "engine/action/action.h"
#include "engine/action/action_manager.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

void resetWorld() {
    engine().director().reset();
    engine().director().setView(View::create("bench", {960, 640}));
    engine().events().removeAllEventListeners();
}

// 2,000 nodes in a shallow tree, 1,000 of them moving, scaling or fading forever.
void BM_DirectorTick2000Nodes1000Actions(benchmark::State& state) {
    resetWorld();
    auto scene = Scene::create();
    engine().director().runWithScene(scene);
    for (int g = 0; g < 20; ++g) {
        auto group = Node::create();
        scene->addChild(group);
        for (int i = 0; i < 99; ++i) {
            auto n = Node::create();
            n->setContentSize({10, 10});
            group->addChild(n, i % 5);
            int k = g * 99 + i;
            if (k % 2 == 0) {
                ActionPtr a = k % 3 == 0   ? sequence({moveBy(0.5, {10, 0}), moveBy(0.5, {-10, 0})})
                              : k % 3 == 1 ? sequence({scaleTo(0.4, 1.2f), scaleTo(0.4, 1.0f)})
                                           : sequence({fadeTo(0.3, 100), delay(0.1), fadeTo(0.3, 255)});
                n->runAction(repeatForever(a));
            }
        }
    }
    for (auto _ : state) engine().director().tick();
    state.counters["actions"] = static_cast<double>(engine().actions().totalActions());
    resetWorld();
}
BENCHMARK(BM_DirectorTick2000Nodes1000Actions)->Unit(benchmark::kMicrosecond);

// One touch (began + ended) through 50 scene-graph listeners, none claiming until the last.
void BM_TouchThrough50Listeners(benchmark::State& state) {
    resetWorld();
    auto scene = Scene::create();
    engine().director().runWithScene(scene);
    for (int i = 0; i < 50; ++i) {
        auto n = Node::create();
        scene->addChild(n, i);
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [i](Touch*, Event*) { return i == 0; };
        l->onTouchEnded = [](Touch*, Event*) {};
        engine().events().addEventListenerWithSceneGraphPriority(l, n.get());
    }
    for (auto _ : state) {
        engine().events().dispatchTouch(TouchPhase::Began, 1, {100, 100});
        engine().events().dispatchTouch(TouchPhase::Ended, 1, {100, 100});
    }
    resetWorld();
}
BENCHMARK(BM_TouchThrough50Listeners)->Unit(benchmark::kMicrosecond);

class DemoLayer : public Layer {
public:
    bool init() override {
        Layer::init();
        for (int i = 0; i < 20; ++i) {
            auto s = Sprite::create("home.png");
            // The centres run from x = 40 to 40 + 45 × 19 = 895, inside a 960-wide design space.
            s->setPosition(40.0f + 45 * i, 320);
            addChild(s);
            s->runAction(repeatForever(sequence({scaleTo(0.5, 1.2f), scaleTo(0.5, 1.0f)})));
        }
        return true;
    }
};

class DemoApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto layer = std::make_shared<DemoLayer>();
        layer->init();
        scene->addChild(layer);
        engine().director().runWithScene(scene);
        return true;
    }
};

// Headless ticks per second (no frames composited).
void BM_HeadlessTicksOnDemoScene(benchmark::State& state) {
    setLogToStderr(false);
    HeadlessHost host;
    HeadlessOptions o;
    // The build must define the macro as a string literal, since the path is joined to it at
    // compile time.
    o.resources = MARIGOLD_BINARY_DIR "/data";
    std::string err;
    if (!host.boot(o, std::make_unique<DemoApp>(), &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto _ : state) host.advanceTicks(100);
    // One iteration is 100 ticks, so items per second reads as ticks per second, while the time
    // shown is for 100 ticks.
    state.SetItemsProcessed(state.iterations() * 100);
    setLogToStderr(true);
}
BENCHMARK(BM_HeadlessTicksOnDemoScene)->Unit(benchmark::kMicrosecond);

// The menu at rest in a 1920×1080 window (2x pictures), each tick's frame drawn on the canvas only
// where its calls changed, from the backdrop, as the desktop's canvas draws it (the window's copy
// aside). Counts the share of the frame's pixels drawn again.
void BM_MenuFrameWhereItChanged1920(benchmark::State& state) {
    setLogToStderr(false);
    HeadlessHost host;
    HeadlessOptions o;
    o.width = 1920;
    o.height = 1080;
    o.art = "2x";
    o.simulatedJava = true;
    o.noAds = true;
    std::string err;
    if (!host.boot(o, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    FrameDamage damage;
    Backdrop backdrop;
    Canvas screen(1920, 1080);
    double drawn = 0;
    long frames = 0;
    auto frame = [&] {
        host.advanceTicks(1);
        DrawList& calls = damage.record(1920, 1080);
        engine().director().renderer().renderScreenOn(calls);
        const std::vector<PixelRect> changed = damage.toDraw(1);
        backdrop.update(damage.previous(), calls);
        for (const PixelRect& r : changed) {
            backdrop.replay(calls, screen, r);
            drawn += static_cast<double>(r.width()) * r.height();
        }
        ++frames;
    };
    for (int i = 0; i < 240; ++i) frame();   // the menu's pictures loaded and its clips going
    drawn = 0;
    frames = 0;
    for (auto _ : state) frame();
    state.counters["drawn %"] = 100 * drawn / (1920.0 * 1080.0 * static_cast<double>(std::max(frames, 1L)));
    setLogToStderr(true);
}
BENCHMARK(BM_MenuFrameWhereItChanged1920)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace mg
