// Policy: launch defaults, then the splash.
#include "app/policy.h"

#include "engine/action/steps.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/texture_cache.h"
#include "engine/services/store/store.h"
#include "framework/scene_registry.h"
#include "framework/screen_factory.h"

namespace mg {
namespace {
// Runs while static objects are built, before the launch sequence asks the registry for "Policy".
// Without this entry the launch falls back to StartupPlaceholder.
SceneRegistrar reg("Policy", [] { return Policy::createScene(); });
}  // namespace

std::shared_ptr<Scene> Policy::createScene() { return sceneHolding(create()); }

std::shared_ptr<Policy> Policy::create() { return buildScreen<Policy>(); }

bool Policy::init() {
    // The call names Layer, so any set-up in loadAd::init does not run for this screen.
    if (!Layer::init()) return false;
    handedOn = false;
    engine().textures().removeAll();
    // Every launch starts from these, whatever the last run left behind.
    KeyValueStore& store = engine().store();
    // These writes are unconditional, so a value that must survive a restart cannot live under any
    // of these keys.
    store.setBool("scaleY", false);
    store.setInt("adData", 0);
    store.setBool("soundState", true);
    store.setBool("effectState", true);
    store.setBool("firstStart", true);
    store.setBool("touchState", true);
    store.setBool("bannerAllowed", false);
    store.setInt("useCase", 2);
    store.setInt("load", 5);
    store.setInt("show", 1);
    return true;
}

void Policy::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // The delay counts from the end of the transition, not from init. If this method ran twice,
    // two timers would be pending; the flag lets only the first open the splash.
    after(this, kHandOnDelay, [this] {
        if (handedOn) return;
        handedOn = true;
        runScene(game().scenes().create("Splash"));
    });
}

void Policy::eventHandler(Node*) {}

bool Policy::onTouchBegan(Touch* touch, Event*) {
    (void)convertToNodeSpace(touch->getLocation());
    return false;
}

void Policy::onTouchMoved(Touch* touch, Event*) { (void)convertToNodeSpace(touch->getLocation()); }

void Policy::onTouchEnded(Touch* touch, Event*) { (void)convertToNodeSpace(touch->getLocation()); }

}  // namespace mg
