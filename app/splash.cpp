// Splash: logo, promotion start-up and the timed hand-over to the main menu.
#include "app/splash.h"

#include "engine/action/steps.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/scene_reader.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/http/http_client.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/scene_registry.h"
#include "framework/screen_parts.h"
#include "promotion/promotion.h"
#include "framework/screen_factory.h"

namespace mg {
namespace {
SceneRegistrar reg("Splash", [] { return Splash::createScene(); });

// "NULL" is stored as ordinary four-letter text, so a reader testing for an empty string would
// take it for a value.
void resetPromotionState() {
    KeyValueStore& store = engine().store();
    for (const char* key : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath"})
        store.setString(key, "NULL");
    store.setBool("laodingImages", true);
    store.setBool("downloadAdImageComplete", false);
    store.setBool("downloadExitImageComplete", false);
    store.setBool("downloadThumbImageComplete", false);
}
}  // namespace

std::shared_ptr<Scene> Splash::createScene() { return sceneHolding(create()); }

std::shared_ptr<Splash> Splash::create() { return buildScreen<Splash>(); }

bool Splash::init() {
    if (!Layer::init()) return false;
    nextSceneRequested = false;
    engine().textures().removeAll();
    // Comes before callForLinks below, so this launch's requests start from the reset values.
    resetPromotionState();

    auto burst = ParticleEmitter::create("particles/onPodium.plist");
    burst->setName("podium");
    burst->setPosition(480, 270);
    addChild(burst, 6);
    // Stopped at once so that no confetti shows while the screen enters;
    // onEnterTransitionDidFinish restarts it along with the sound.
    burst->stopSystem();
    // The raw pointer relies on the layer's child list to keep the emitter alive, so removing that
    // child would leave it dangling.
    podium = burst.get();

    // If the scene file gives no node, logo stays null and the timer below runs on the layer
    // instead, so the menu still opens.
    if (auto node = SceneReader::createNode("splashLandBrindlewox.csb")) {
        node->setPosition(480, 320);
        node->setAnchorPoint({0.5f, 0.5f});
        addChild(node, 0);
        logo = node.get();
        logoTimeline = runTimeline(logo, "splashLandBrindlewox.csb");
    }

    promotion().callForLinks();

    // Requests still out after the window are dropped, so a slow server never holds up the menu.
    after(logo ? logo : this, kRequestWindow, [this] {
        // When the menu has been asked for already, the requests are left running. Otherwise 5 s
        // here and 1 s in loadNextScene make the 6 s on this screen.
        if (nextSceneRequested) return;
        engine().dropHttp();
        loadNextScene();
    });
    return true;
}

void Splash::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    runSteps(this, {
        {0.0, [this] { playClip(logoTimeline, "timeLineSN"); }},
        {1.0, [this] { podium->resetSystem(); playEffect("allPubSounds/brindlewox.mp3"); }},
        {1.66, nullptr},
    });
}

void Splash::loadNextScene() {
    if (nextSceneRequested) return;
    log("load next scene crash");
    // Set before the delay starts, so a second call during that second cannot queue another menu.
    nextSceneRequested = true;
    after(this, kMenuDelay, [this] {
        // Listeners go before the menu is created. The other way round, those the menu registers
        // while it is built would be removed as well.
        engine().events().removeAllEventListeners();
        runScene(game().scenes().create("MainMenu"));
    });
}

}  // namespace mg
