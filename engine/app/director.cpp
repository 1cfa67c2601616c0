// The frame loop and scene switching.
#include "engine/app/director.h"

#include "engine/action/action.h"
#include "engine/action/action_manager.h"
#include "engine/app/application.h"
#include "engine/app/tick_hooks.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"

namespace mg {

Director::Director() {
    engine().trace().setClock([this] { return std::make_pair(ticks_, time_); });
}

Director::~Director() {
    // Scenes go first: their nodes still talk to the director while they are destroyed.
    pending_.reset();
    next_.reset();
    running_.reset();
}

void Director::setView(std::shared_ptr<View> view) { view_ = std::move(view); }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size{960, 640}; }

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    if (running_) {
        // Zero fade, but still subject to the queue: during a running fade the scene waits in
        // pending_.
        replaceScene(std::move(scene), 0);
        return;
    }
    running_ = std::move(scene);
    engine().trace().emit("scene", {{"class", screenClass()}});
    updateDispatcherRoots();
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(std::shared_ptr<Scene> scene, double fadeSeconds) {
    if (!scene) return;
    if (!running_) {
        runWithScene(std::move(scene));
        return;
    }
    // There is one waiting slot: if C and then D are asked for while A fades to B, D replaces C,
    // which is never entered.
    if (next_) {
        pending_ = std::move(scene);
        pendingFade_ = fadeSeconds;
        return;
    }
    beginSwitch(std::move(scene), fadeSeconds);
}

void Director::beginSwitch(std::shared_ptr<Scene> scene, double fade) {
    next_ = std::move(scene);
    fadeDuration_ = fade;
    fadeElapsed_ = 0;
    std::string cls;
    // screenClass() reads running_, which is still the old scene here, so the class is taken from
    // next_ directly.
    if (!next_->getChildren().empty()) cls = next_->getChildren().front()->className();
    engine().trace().emit("scene", {{"class", cls}});
    // Input stays off until finishSwitch turns it on again, as both scenes are entered during the
    // fade.
    engine().events().setEnabled(false);
    running_->onExitTransitionDidStart();
    next_->onEnter();
    if (fade <= kTimeEpsilon) finishSwitch();
}

void Director::finishSwitch() {
    // Held locally so the old scene outlives its own exit calls and the dispatcher's move to the
    // new root.
    std::shared_ptr<Scene> old = std::move(running_);
    running_ = std::move(next_);
    next_ = nullptr;
    old->onExit();
    old->cleanup();
    updateDispatcherRoots();
    engine().events().setEnabled(true);
    running_->onEnterTransitionDidFinish();
    old.reset();
    // The old scene kept running through the fade and may have loaded pictures after the new one
    // emptied the cache; now that it is gone, keep only what the running scene uses.
    engine().textures().removeUnused();
    // onEnterTransitionDidFinish may itself have started a switch; the waiting scene then stays
    // queued until that one finishes. Moving pending_ out first leaves it null, so a zero fade
    // that re-enters finishSwitch does not start the same scene twice.
    if (pending_ && !next_) {
        auto scene = std::move(pending_);
        beginSwitch(std::move(scene), pendingFade_);
    }
}

// The dispatcher gets a raw pointer, so this has to follow a change of running_ before the old
// scene is released.
void Director::updateDispatcherRoots() { engine().events().setSceneRoots({running_.get()}); }

Scene* Director::sceneOnScreen() const {
    // The scenes swap at the darkest point: with a 0.5 s fade the old one shows until 0.25 s.
    if (next_ && fadeElapsed_ >= fadeDuration_ * 0.5) return next_.get();
    return running_.get();
}

float Director::fadeBlackness() const {
    if (!next_ || fadeDuration_ <= 0) return 0;
    double half = fadeDuration_ * 0.5;
    // Rises to 1 at the midpoint and falls back: for a 0.5 s fade, 0.125 s gives 0.5, 0.25 s gives
    // 1 and 0.375 s gives 0.5.
    double t = fadeElapsed_ < half ? fadeElapsed_ / half : 1.0 - (fadeElapsed_ - half) / half;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

std::string Director::screenClass() const {
    if (!running_ || running_->getChildren().empty()) return {};
    return running_->getChildren().front()->className();
}

void Director::tick() {
    if (!animating_ || ended_) return;
    ++ticks_;
    // Multiplied rather than summed, so rounding errors do not pile up: tick 90 at 1/30 s is 3 s.
    time_ = ticks_ * interval_;
    runTickHooks();
    engine().actions().update(interval_);
    // An update may schedule nodes and so reallocate the vector, hence the index. The count taken
    // up front leaves newcomers to the next tick, and the second bound covers a list that shrinks
    // meanwhile. The locked pointer keeps a node alive through its own update.
    for (size_t i = 0, n = updated_.size(); i < n && i < updated_.size(); ++i) {
        auto node = updated_[i].second.lock();
        if (node && node->isRunning() && !node->isPaused()) node->update(interval_);
    }
    std::erase_if(updated_, [](const auto& e) { return e.first == nullptr || e.second.expired(); });
    if (next_) {
        fadeElapsed_ += interval_;
        // The tolerance keeps a rounded sum of ticks that lands just under the duration from
        // costing an extra tick.
        if (fadeElapsed_ >= fadeDuration_ - kTimeEpsilon) finishSwitch();
    }
    // Pictures decode on the workers while the old screen fades out; once the new one may be on
    // screen (and outside switches, at the end of the tick that loaded them) their pixels are waited for.
    if (!next_ || sceneOnScreen() == next_.get()) Texture::finishDecoding();
    if (!frameRequests_.empty()) {
        // Taken out before running, so a callback that asks for another frame queues it for the
        // next tick instead of growing the list being walked.
        auto requests = std::move(frameRequests_);
        frameRequests_.clear();
        for (auto& r : requests) r();
    }
    engine().store().flush();
}

void Director::scheduleUpdate(Node* node) {
    if (!node) return;
    for (auto& e : updated_)
        if (e.first == node) return;
    // The node must already be owned by a shared_ptr; otherwise the weak pointer is empty and the
    // next tick sweeps the entry away.
    updated_.emplace_back(node, node->weak_from_this());
}

void Director::unscheduleUpdate(Node* node) {
    // Marked rather than erased, since this can be called from an update inside tick's loop, where
    // erasing would shift the entries; tick sweeps them afterwards.
    for (auto& e : updated_)
        if (e.first == node) e.first = nullptr;
}

void Director::end() {
    if (ended_) return;
    // Set before the host is told, so a nested call returns at once; tick also does nothing from
    // here on.
    ended_ = true;
    engine().trace().emit("end");
    if (Platform* p = Application::platform()) p->endApplication();
}

Renderer& Director::renderer() {
    if (!renderer_) renderer_ = std::make_unique<Renderer>();
    return *renderer_;
}

void Director::renderFrame() {
    Size frame = view_ ? view_->getFrameSize() : Size{960, 640};
    canvasSignature_ = frameSignature();
    renderer().renderScreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
}

void Director::renderFrameOn(DrawSurface& surface) {
    surfaceSignature_ = frameSignature();
    lastSurface_ = &surface;
    renderer().renderScreenOn(surface);
}

namespace {

// The draw state of every node that would be drawn, in drawing order.
void hashTree(const Node& node, uint64_t& h) {
    if (!node.isVisible()) return;
    node.hashDrawState(h);
    // The count records the tree's shape: A holding B mixes 1 then 0, while A and B as childless
    // siblings mix 0 and 0.
    Node::mixHash(h, static_cast<uint64_t>(node.getChildrenCount()));
    for (const auto& child : node.getChildren()) hashTree(*child, h);
}

}  // namespace

uint64_t Director::frameSignature() const {
    uint64_t h = 0xcbf29ce484222325ull;
    const Size frame = view_ ? view_->getFrameSize() : Size{960, 640};
    Node::mixHash(h, frame.width);
    Node::mixHash(h, frame.height);
    Node::mixHash(h, fadeBlackness());
    if (Scene* scene = sceneOnScreen()) {
        // The address tells apart two scenes whose nodes would hash alike.
        Node::mixHash(h, reinterpret_cast<uintptr_t>(scene));
        hashTree(*scene, h);
    }
    // 0 is reserved for "nothing drawn yet", which frameNeeded relies on.
    return h == 0 ? 1 : h;
}

bool Director::frameNeeded(const DrawSurface* surface) const {
    // Only the latest surface is remembered, so a different one counts as undrawn and gets a
    // frame.
    const uint64_t drawn = !surface ? canvasSignature_ : surface == lastSurface_ ? surfaceSignature_ : 0;
    return drawn == 0 || frameSignature() != drawn;
}

void Director::requestFrameAfterTick(std::function<void()> onFrame) { frameRequests_.push_back(std::move(onFrame)); }

void Director::reset() {
    auto oldRunning = std::move(running_);
    auto oldNext = std::move(next_);
    pending_ = nullptr;
    // The incoming scene was entered when its switch began, so it needs its exit calls too; a
    // pending scene was never entered and is simply dropped.
    if (oldNext) {
        oldNext->onExit();
        oldNext->cleanup();
    }
    if (oldRunning) {
        oldRunning->onExit();
        oldRunning->cleanup();
    }
    engine().events().setSceneRoots({});
    engine().events().setEnabled(true);
    frameRequests_.clear();
    ticks_ = 0;
    time_ = 0;
    animating_ = true;
    ended_ = false;
}

void Director::resetForBoot() {
    reset();
    updated_.clear();
    view_ = nullptr;
    interval_ = 1.0 / 30.0;
    // Zero signatures make frameNeeded answer true until the new game has drawn.
    canvasSignature_ = surfaceSignature_ = 0;
    lastSurface_ = nullptr;
    framesSkipped_ = 0;
    random_.seed(1);
}

}  // namespace mg
