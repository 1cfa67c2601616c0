// Policy: the first scene of every launch — shows nothing, writes the launch defaults of the
// key-value store and hands on to the splash after 0.4 s.
#pragma once
#include <memory>

#include "framework/load_ad.h"

namespace mg {

class Touch;
class Event;

class Policy : public loadAd {
public:
    static std::shared_ptr<Scene> createScene();  // a plain scene holding a new Policy layer
    static std::shared_ptr<Policy> create();      // null when the build fails
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Menu-item callback: nothing to do on this screen.
    void eventHandler(Node* sender);
    // Touch handlers: read the position and claim nothing (no listener is registered).
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);

    static constexpr double kHandOnDelay = 0.4;  // seconds before the splash

private:
    bool handedOn = false;  // the splash has been asked for
};

}  // namespace mg
