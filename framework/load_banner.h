// loadBanner: the first base layer of every screen — fits the scene beside the banner shown by the
// app's Java side, and asks for that banner.
#pragma once
#include "engine/scene/scene.h"
#include "framework/message_bridge.h"

namespace mg {

class loadBanner : public Layer {
public:
    loadBanner();
    ~loadBanner() override;
    using Node::setScale;

    void loadBannerAd(Layer* layer);
    // Squeezes `layer` beside a known banner, or requests one when banners are allowed.
    void setSceneScale(Layer* layer);
    // Sends the banner request and registers its reply.
    void setScale();
    void returnFromBanner(Node* node, const ValueMap& params);

protected:
    Layer* bannerReplyTarget = nullptr;  // not owned
};

// Banner arithmetic shared with the bridge's banner-height branch: screen height h in pixels, banner
// height a from "adData", the squeeze s = 1 − a/h (guarded), and the three log lines.
struct BannerFit {
    int screenHeight = 0;
    int bannerHeight = 0;
    float scale = 1;
};
BannerFit computeBannerFit();

}  // namespace mg
