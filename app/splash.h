// Splash: the maker's animated logo with a sound and a confetti burst; resets the promotion state,
// starts the promotion requests and opens the main menu 6 s after it was built.
#pragma once
#include <memory>

#include "framework/load_ad.h"

namespace mg {

class ParticleEmitter;
class Timeline;

class Splash : public loadAd {
public:
    static std::shared_ptr<Scene> createScene();  // a plain scene holding a new Splash layer
    static std::shared_ptr<Splash> create();      // null when the build fails
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Asks for the main menu once: 1 s later the listeners go and the menu fades in.
    void loadNextScene();

    static constexpr double kRequestWindow = 5.0;  // seconds the promotion requests may take
    static constexpr double kMenuDelay = 1.0;      // seconds from the request to the switch

private:
    Node* logo = nullptr;                 // "splashLandBrindlewox.csb"
    std::shared_ptr<Timeline> logoTimeline;
    ParticleEmitter* podium = nullptr;    // "particles/onPodium.plist"
    bool nextSceneRequested = false;
};

}  // namespace mg
