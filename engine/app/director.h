// Director: the frame loop in fixed ticks fed by a host clock, the running scene, scene switches
// with a fade through black, and the end of the application.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_context.h"
#include "engine/app/random.h"
#include "engine/app/view.h"
#include "engine/scene/scene.h"

namespace mg {

class DrawSurface;
class Renderer;

class Director {
public:
    // The engine context makes the one director.
    Director();
    ~Director();

    // The view that maps the design space onto the window (null until a host or the game sets one).
    View* getView() const { return view_.get(); }
    void setView(std::shared_ptr<View> view);
    // Seconds per tick (1/30 s by default).
    void setAnimationInterval(double seconds) { interval_ = seconds > 0 ? seconds : interval_; }
    double getAnimationInterval() const { return interval_; }

    // The design space in points (960 × 640 when there is no view); the whole of it is on screen.
    Size getVisibleSize() const;

    // First scene: entered at once, no fade.
    void runWithScene(std::shared_ptr<Scene> scene);
    // Switches through black over `fadeSeconds` (0 switches at once). A switch asked for during a
    // fade waits for that fade to end.
    void replaceScene(std::shared_ptr<Scene> scene, double fadeSeconds = 0.5);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }
    bool isInTransition() const { return next_ != nullptr; }
    // What the screen shows now: the scene and the black cover's strength 0..1.
    Scene* sceneOnScreen() const;
    // True from the start of a switch until its fade is over and the next scene runs.
    bool isSwitching() const { return next_ != nullptr; }
    float fadeBlackness() const;
    // Class of the screen layer that the running scene holds (its first child), e.g. "MainMenu".
    std::string screenClass() const;

    // Advances one tick: main-thread completions, actions, the fade, then the store's flush.
    void tick();
    // The frame loop: while stopped, ticks do nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    long long ticks() const { return ticks_; }
    double time() const { return time_; }

    // Asks the host to end the application (trace "end").
    void end();
    bool hasEnded() const { return ended_; }

    // Composites the screen into the renderer's framebuffer (hosts call it when they need pixels).
    Renderer& renderer();
    void renderFrame();
    // The same onto another surface (the GPU's) at its size.
    void renderFrameOn(DrawSurface& surface);
    // Whether a frame drawn now would differ from the last one drawn on `surface` (the renderer's
    // canvas when null): a node, an action, a timeline, an emitter or a touch changed something, a fade
    // runs, or the window's size changed.
    bool frameNeeded(const DrawSurface* surface = nullptr) const;
    // Frames a host skipped because nothing changed (for the trace and the benchmarks).
    long long framesSkipped() const { return framesSkipped_; }
    void countSkippedFrame() { ++framesSkipped_; }
    // Runs at the end of the tick in which a capture asked for a frame.
    void requestFrameAfterTick(std::function<void()> onFrame);

    // Nodes whose update(dt) runs every tick after the actions (see Node::scheduleUpdate).
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);

    // Drops every scene and resets counters (tests and host restarts).
    void reset();
    // reset, and also forgets the view, the tick length, the frames drawn and the random seed (a new game).
    void resetForBoot();

    // The game's one source of random numbers; hosts seed it from their seed option.
    Random& random() { return random_; }

private:
    void beginSwitch(std::shared_ptr<Scene> scene, double fade);
    void finishSwitch();
    void updateDispatcherRoots();

    std::shared_ptr<View> view_;
    std::shared_ptr<Scene> running_, next_, pending_;
    double pendingFade_ = 0.5;
    double fadeDuration_ = 0.5, fadeElapsed_ = 0;
    double interval_ = 1.0 / 30.0;
    uint64_t canvasSignature_ = 0;    // of the last frame drawn on the canvas (0: none yet)
    uint64_t surfaceSignature_ = 0;   // of the last frame drawn on `lastSurface_`
    const DrawSurface* lastSurface_ = nullptr;
    long long framesSkipped_ = 0;
    uint64_t frameSignature() const;
    long long ticks_ = 0;
    double time_ = 0;
    bool animating_ = true;
    bool ended_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::function<void()>> frameRequests_;
    std::vector<std::pair<Node*, std::weak_ptr<Node>>> updated_;
    Random random_;
};

}  // namespace mg
