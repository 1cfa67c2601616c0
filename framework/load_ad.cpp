// loadAd: the interstitial-ad loading overlay and its timing.
#include "framework/game_context.h"
#include "framework/load_ad.h"

#include <mutex>
#include <set>

#include "engine/action/action.h"
#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/ad_timing.h"

namespace mg {
namespace {

// Tag of the overlay's chain on the loadAd object, so a second loadInterAd can stop the first's chain
// without touching the scene's own actions.
constexpr int kAdChainTag = 0x10AD;

// What the interstitial messages carry.
const ValueMap kLoadAdMob{{"bundleid", "loadADMob"}};

// Logs an unknown "useCase" value once per run, not once per scene.
void logUnknownUseCase(int useCase) {
    static std::set<int> logged;
    if (logged.insert(useCase).second)
        log(format("loadAd: unknown useCase %d; the overlay closes as for use case 3", useCase));
}

}  // namespace

loadAd::loadAd() = default;

loadAd::~loadAd() = default;

void loadAd::loadInterAd(Layer* host, Menu* menu) {
    // The replies run on the host and read this object's fields, so the host is this object; a null
    // host falls back to it.
    hostLayer = host ? host : this;
    adMenu = menu;
    showImage();
}

void loadAd::showImage() {
    if (!hostLayer) hostLayer = this;
    dropOverlay();
    buildOverlay();
    // Loading: the banner hides and the screen stands at full height meanwhile.
    engine().store().setBool("isOnLoading", true);
    SendMessageWithParams("hideAd");
    hostLayer->setScaleY(1);
    buildBar();
    ReplyRegistry& registry = game().replies();
    registry.removeSelectorsInGroup("AdSelectors");
    registry.addSelector("AdSelectors", "returnFromAD", replyTo(&loadAd::returnFromAD), hostLayer);
    // A Java side without ads answers the fetch with a close: there is nothing to wait for.
    registry.addSelector("AdSelectors", "onCloseReturn", replyTo(&loadAd::onCloseReturn), hostLayer);
    // The Java side fetches an interstitial meanwhile.
    SendMessageWithParams("requestAdMobInterstitial", &kLoadAdMob);
    runOverlayChain();
}

void loadAd::dropOverlay() {
    // A second overlay on the same scene replaces the first: its bar chain goes with it (cleanup) and
    // its chain on this object is stopped, so the old calls can never close the new overlay.
    stopActionByTag(kAdChainTag);
    if (overlay) overlay->removeFromParent(true);
    overlay = nullptr;
    strip = nullptr;
    progressBar = nullptr;
}

void loadAd::buildOverlay() {
    // The overlay's background over the host screen.
    auto bg = Sprite::create("Adloading/bg.png");
    bg->setName("Adloading");
    bg->setPosition(0, 0);
    bg->setAnchorPoint({0, 0});
    overlay = bg.get();
    hostLayer->addChild(bg, 9);
    // The screen beneath is hidden, so it takes no touch meanwhile: the overlay takes them all (what
    // is drawn above it, the exit dialog, still gets its own first; the back key is no touch).
    auto blockTouches = EventListenerTouchOneByOne::create();
    blockTouches->setSwallowTouches(true);
    blockTouches->onTouchBegan = [](Touch*, Event*) { return true; };
    engine().events().addEventListenerWithSceneGraphPriority(blockTouches, overlay);
    // The screen's menu waits until the overlay closes.
    if (adMenu) adMenu->setEnabled(false);
    // The bar's place: centred, 34 % of the screen's height below the middle.
    Size visible = engine().director().getVisibleSize();
    barPosition = {visible.width * 0.5f, visible.height * 0.5f - visible.height * 34 / 100};
}

void loadAd::buildBar() {
    // The strip that frames the bar, drawn over it.
    auto stripSprite = Sprite::create("Adloading/strip.png");
    stripSprite->setName("AdloadingStrip");
    stripSprite->setPosition(barPosition);
    strip = stripSprite.get();
    overlay->addChild(stripSprite, 3);
    // The bar, empty, filling from the left.
    auto bar = ProgressBar::create("Adloading/bar.png");
    bar->setName("AdloadingBar");
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({0, 0.5f});
    bar->setPercentage(0);
    bar->setPosition(barPosition);
    progressBar = bar.get();
    overlay->addChild(bar, 2);
}

ReplyHandler loadAd::replyTo(void (loadAd::*method)(Node*, const ValueMap&)) {
    // The handlers run on the host; they reach this object through a weak reference, so a host
    // that is some other layer still reaches it, and a destroyed one is never touched.
    std::weak_ptr<Node> self = weak_from_this();
    return [self, method](Node* target, const ValueMap& p) {
        std::shared_ptr<Node> keep = self.lock();
        loadAd* ad = keep ? static_cast<loadAd*>(keep.get()) : dynamic_cast<loadAd*>(target);
        if (ad) (ad->*method)(target, p);
    };
}

void loadAd::runOverlayChain() {
    KeyValueStore& store = engine().store();
    // Showing the fetched interstitial; onCloseReturn answers when the player closes it.
    Layer* host = hostLayer;
    interstitialAsked = false;
    auto requestInterstitial = [this, host, onClose = replyTo(&loadAd::onCloseReturn)] {
        interstitialAsked = true;
        ReplyRegistry& r = game().replies();
        r.removeSelectorsInGroup("AdSelectors");
        r.addSelector("AdSelectors", "onCloseReturn", onClose, host);
        SendMessageWithParams("loadAdMobInterstitial", &kLoadAdMob);
    };

    // The use case and its timings (seconds to fill the bar, seconds before the interstitial); a
    // timing out of range would keep the overlay over the screen for as long as it says.
    int useCase = store.getInt("useCase", 2);
    int load = clampAdSeconds("load", store.getInt("load", 5));
    int show = clampAdSeconds("show", store.getInt("show", 1));

    // The calls; each overlay's own pointers are captured, so nothing of another overlay is touched.
    Menu* menu = adMenu;
    auto loadingDone = [] {
        engine().store().setBool("isOnLoading", false);
        SendMessageWithParams("showAd");
    };
    auto backAfterTheBar = [this, host] {
        setSceneScale(host);
        log("i am back form hell");
    };
    auto backAfterTheRequest = [this, host] {
        setSceneScale(host);
        log("i am back form another hell");
    };
    std::weak_ptr<Node> closingRef = overlay->weak_from_this();
    auto closeOverlay = [this, closing = overlay, closingRef, menu] {
        if (overlay == closing) {
            overlay = nullptr;
            strip = nullptr;
            progressBar = nullptr;
        }
        // Held weakly: an onCloseReturn may have removed (and freed) this overlay already.
        if (auto o = closingRef.lock()) {
            o->removeFromParent(true);  // strip and bar go with it
            if (menu) menu->setEnabled(true);
        }
    };

    // Use cases 1 and 2: after 1 s the bar fills in `load` seconds, then the overlay closes; the
    // interstitial is shown `show` + 1 s after the overlay opened.
    if (useCase == 1 || useCase == 2) {
        progressBar->runAction(sequence({
            delay(1.0),
            progressTo(load, 100),
            stepsAction({
                {0.0, loadingDone},
                {0.0, backAfterTheBar},
                {0.2, closeOverlay},
            }),
        }));
        runSteps(this, {
            {show + 1.0, requestInterstitial},
        })->setTag(kAdChainTag);
    } else {
        // Use case 3; any other value (only a rule file can bring one) closes the same way, so the
        // overlay never stays up.
        if (useCase != 3) logUnknownUseCase(useCase);
        runSteps(this, {
            {0.2, requestInterstitial},
            {0.2, loadingDone},
            {0.0, backAfterTheRequest},
            {0.0, closeOverlay},
        })->setTag(kAdChainTag);
    }
}

void loadAd::returnFromAD(Node*, const ValueMap&) { log("i am called returnFromAD"); }

void loadAd::onCloseReturn(Node*, const ValueMap&) {
    log("i am called onCloseReturn");
    Layer* host = hostLayer ? hostLayer : this;
    if (progressBar) progressBar->stopAllActions();
    // A close before the interstitial was asked for says there is none: it is never asked for.
    if (overlay && !interstitialAsked) stopActionByTag(kAdChainTag);
    setSceneScale(host);
    engine().store().setBool("isOnLoading", false);
    // After the overlay closed by itself, the removed overlay and bar are not touched again.
    if (overlay) {
        overlay->removeFromParent(true);
        overlay = nullptr;
        strip = nullptr;
        progressBar = nullptr;
        if (adMenu) adMenu->setEnabled(true);
    }
}

}  // namespace mg
