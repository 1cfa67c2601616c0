// Actions: timed changes run on a node by the action manager — the base classes, the interval and
// instant actions, composition (sequence, spawn, repeat) and easing wrappers.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/geometry.h"

namespace mg {

class Node;

// Time tolerance (seconds) so that a wait that is a whole number of 1/30 s ticks ends on that tick.
inline constexpr double kTimeEpsilon = 1e-5;

class Action {
public:
    virtual ~Action() = default;
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds (the manager's per-tick call).
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action ends or is removed.
    virtual void stop();
    // Seconds of the last step not used because the action finished within it.
    virtual double leftover() const { return 0; }
    // Total length in seconds; negative for endless actions.
    virtual double duration() const { return 0; }
    // Drives the action to a normalised time 0..1 (composites and easings call this).
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isStopped() const { return stopped_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
    bool stopped_ = false;
};

using ActionPtr = std::shared_ptr<Action>;

// An action with a fixed duration, driven by elapsed time.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double leftover() const override;
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

protected:
    double duration_;
    double elapsed_ = 0;
};

// Zero-length action: does its work on the first step.
class InstantAction : public IntervalAction {
public:
    InstantAction() : IntervalAction(0) {}
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        executed_ = false;
    }
    void update(float t) override;
    // The action's one effect.
    virtual void execute() = 0;

private:
    bool executed_ = false;
};

// --- composition ------------------------------------------------------------
class Sequence : public IntervalAction {
public:
    explicit Sequence(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<ActionPtr> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public IntervalAction {
public:
    explicit Spawn(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<ActionPtr> actions_;
    std::vector<bool> finished_;
};

class Repeat : public IntervalAction {
public:
    Repeat(ActionPtr inner, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    ActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    double duration() const override { return -1; }

private:
    ActionPtr inner_;
};

// Remaps the inner action's normalised time through an easing curve.
class EaseAction : public IntervalAction {
public:
    EaseAction(ActionPtr inner, float (*curve)(float));
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    ActionPtr inner_;
    float (*curve_)(float);
};

// --- easing curves: pure functions of t in 0..1, f(0) = 0, f(1) = 1 ---------
float easeLinear(float t);
float easeCubicIn(float t);
float easeCubicOut(float t);
float easeCubicInOut(float t);
float easeExponentialInOut(float t);
float easeBounceInOut(float t);

// --- factories ----------------------------------------------------------------
ActionPtr moveTo(double seconds, Vec2 to);
ActionPtr moveBy(double seconds, Vec2 delta);
ActionPtr scaleTo(double seconds, float s);
ActionPtr scaleTo(double seconds, float sx, float sy);
ActionPtr scaleBy(double seconds, float s);
ActionPtr rotateTo(double seconds, float degrees);
ActionPtr rotateBy(double seconds, float degrees);
ActionPtr tintTo(double seconds, Color3B to);
ActionPtr fadeIn(double seconds);
ActionPtr fadeOut(double seconds);
ActionPtr fadeTo(double seconds, uint8_t opacity);
// Moves a progress bar's percentage (0..100) to `percent`; no effect on other nodes.
ActionPtr progressTo(double seconds, float percent);
ActionPtr delay(double seconds);
ActionPtr call(std::function<void()> fn);
ActionPtr show();
ActionPtr hide();
ActionPtr removeSelf(bool cleanup = true);
ActionPtr place(Vec2 at);
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr inner, unsigned times);
ActionPtr repeatForever(ActionPtr inner);
ActionPtr ease(ActionPtr inner, float (*curve)(float));
inline ActionPtr easeCubicInAction(ActionPtr a) { return ease(std::move(a), easeCubicIn); }
inline ActionPtr easeCubicInOutAction(ActionPtr a) { return ease(std::move(a), easeCubicInOut); }
inline ActionPtr easeExponentialInOutAction(ActionPtr a) { return ease(std::move(a), easeExponentialInOut); }
inline ActionPtr easeBounceInOutAction(ActionPtr a) { return ease(std::move(a), easeBounceInOut); }

}  // namespace mg
