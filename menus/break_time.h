// BreakTimeScene: where the game goes when the grown-ups' play time is up and a level has ended — the
// sisters asleep in their bedroom with a lullaby. Only the grown-ups' gate leads on (to the hub, with
// the play-time clock started again), or the next day; the back key stays here.
#pragma once
#include <memory>

#include "engine/input/event_dispatcher.h"
#include "framework/animations.h"
#include "framework/music.h"
#include "framework/parental_gate.h"

namespace mg {

class MenuItem;

class BreakTimeScene : public Animations, public Music {
public:
    static constexpr const char* kLullaby = "sounds/back-to-home/sleeping-music-turn-on.mp3";

    static std::shared_ptr<Scene> createScene();
    static std::shared_ptr<BreakTimeScene> create();  // null when the build fails
    bool init() override;
    void onEnter() override;

    // The grown-ups' button: lays the gate over the screen (its touch handler calls this too).
    void openGate();

private:
    void gateDone(ParentalGateLayer::Result result);
    // To the hub, with the menu's music.
    void leave();

    MenuItem* grownups_ = nullptr;  // "grownups"
    bool leaving_ = false;
    std::shared_ptr<EventListenerKeyboard> keys_;
};

}  // namespace mg
