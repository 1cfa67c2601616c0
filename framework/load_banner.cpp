// loadBanner: banner request and the squeeze of a scene beside the banner.
#include "framework/game_context.h"
#include "framework/load_banner.h"

#include "engine/app/director.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"

namespace mg {

BannerFit computeBannerFit() {
    BannerFit fit;
    // h = the view's vertical scale factor × the window height in design points. With exact fit that
    // is the device height in pixels (scaleY × frame height would be frame²/640). The small bias keeps
    // a product like 1.2f × 640 from truncating to one pixel less through float noise.
    if (View* view = engine().director().getView()) {
        double windowPoints = view->getDesignResolutionSize().height;
        fit.screenHeight = static_cast<int>(static_cast<double>(view->getScaleY()) * windowPoints + 1e-3);
    }
    fit.bannerHeight = engine().store().getInt("adData", 0);
    const int h = fit.screenHeight, a = fit.bannerHeight;
    if (h <= 0) {
        // A window that reads 0 high would divide by zero: no squeeze.
        fit.scale = 1;
        log(format("banner fit: screen height reads %d; scale of scene kept at 1", h));
    } else {
        fit.scale = 1.0f - static_cast<float>(a) / static_cast<float>(h);
        // A negative or absurd height must neither flip nor collapse nor grow the scene: it keeps at
        // least half the screen and never more than all of it.
        if (fit.scale < 0.5f || fit.scale > 1.0f) {
            float clamped = fit.scale < 0.5f ? 0.5f : 1.0f;
            log(format("banner fit: banner height %d on a screen %d high gives scale %f; clamped to %f", a, h,
                       static_cast<double>(fit.scale), static_cast<double>(clamped)));
            fit.scale = clamped;
        }
    }
    logf("ad size form java %f", static_cast<double>(a));
    logf("device scene height %d", h);
    logf("scale of scene %f", static_cast<double>(fit.scale));
    return fit;
}

loadBanner::loadBanner() = default;

loadBanner::~loadBanner() { bannerReplyTarget = nullptr; }

void loadBanner::loadBannerAd(Layer* layer) {
    if (engine().store().getBool("scaleY", false)) {
        setSceneScale(layer);
    } else {
        bannerReplyTarget = layer;
        setScale();
    }
}

void loadBanner::setSceneScale(Layer* layer) {
    KeyValueStore& store = engine().store();
    bool scaleKnown = store.getBool("scaleY", false);
    bool bannerAllowed = store.getBool("bannerAllowed", false);
    if (scaleKnown) {
        SendMessageWithParams("showAd");
        BannerFit fit = computeBannerFit();
        if (layer) {
            layer->setAnchorPoint({0, 0});
            layer->setScaleY(fit.scale);
        }
    } else if (bannerAllowed) {
        bannerReplyTarget = layer;
        setScale();
    }
}

void loadBanner::setScale() {
    ValueMap params{{"bundleid", "loadADMob"}};
    SendMessageWithParams("loadAdMobBanner", &params);
    ReplyRegistry& registry = game().replies();
    registry.removeSelectorsInGroup("bannerSel");
    registry.addSelector(
        "bannerSel", "returnFromBanner",
        [](Node* target, const ValueMap& p) {
            if (auto* banner = dynamic_cast<loadBanner*>(target)) banner->returnFromBanner(target, p);
        },
        bannerReplyTarget);
}

void loadBanner::returnFromBanner(Node*, const ValueMap&) {}

}  // namespace mg
