// Interval and instant actions, composites and easing curves.
#include "engine/action/action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/progress_bar.h"

namespace mg {

// Clears the stop flag, so one object can be run again, as Repeat and RepeatForever do. The target
// is held as a bare pointer, and the object carries the state of a single run.
void Action::startWithTarget(Node* target) {
    target_ = target;
    stopped_ = false;
}

void Action::stop() { stopped_ = true; }

// --- IntervalAction -----------------------------------------------------------

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

// Interval actions at the top level are driven here. Children of composites get update() directly,
// so their own elapsed_ stays 0 and the parent's clock decides when they end.
void IntervalAction::step(double dt) {
    elapsed_ += dt;
    float t = 1.0f;
    // From duration_ - kTimeEpsilon on, t stays exactly 1, the value composites test for to finish
    // their remaining children. A zero-length action gets 1 on its first step, even with dt 0.
    if (duration_ > kTimeEpsilon && elapsed_ < duration_ - kTimeEpsilon)
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    update(t);
}

// Looks only at time, not at stopped_. A zero-length action therefore counts as done as soon as it
// is started, before any step has run its effect.
bool IntervalAction::isDone() const { return elapsed_ >= duration_ - kTimeEpsilon; }

// A 0.5 s action whose elapsed time reaches 0.52 leaves 0.02 s. The clamp covers an action that
// ended slightly early through the tolerance.
double IntervalAction::leftover() const { return std::max(0.0, elapsed_ - duration_); }

void InstantAction::update(float) {
    if (executed_) return;
    // Set before execute(), so an effect that leads back into update() cannot run twice. The value
    // of t is ignored: the first update of any kind triggers the effect.
    executed_ = true;
    execute();
}

// --- Sequence -----------------------------------------------------------------

namespace {
// Endless actions report a negative duration. They count as zero here, so they cannot shorten the
// total or move later start times back.
double totalDuration(const std::vector<ActionPtr>& actions) {
    double sum = 0;
    for (auto& a : actions) sum += std::max(0.0, a->duration());
    return sum;
}
double longestDuration(const std::vector<ActionPtr>& actions) {
    double longest = 0;
    for (auto& a : actions) longest = std::max(longest, a->duration());
    return longest;
}
}  // namespace

// The base class is initialised first, so the durations are summed before the vector is moved into
// actions_. starts_ runs parallel to actions_: children of 0.5, 0 and 1 s start at 0, 0.5 and 0.5,
// with a total of 1.5.
Sequence::Sequence(std::vector<ActionPtr> actions)
    : IntervalAction(totalDuration(actions)), actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
    double at = 0;
    for (auto& a : actions_) {
        starts_.push_back(at);
        at += std::max(0.0, a->duration());
    }
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Finishes every child whose end has been reached, then updates the one still running, so a long
// tick skips no instant action. With a 0.5 s delay, a call and a 1 s move, now = 0.5 ends the
// delay, runs the call, starts the move and gives it 0.
void Sequence::update(float t) {
    const double now = t >= 1.0f ? duration_ : t * duration_;
    while (current_ < actions_.size()) {
        // Copy: a step may stop this sequence and release its children.
        ActionPtr a = actions_[current_];
        // Children start only when their turn comes, because relative actions read the node's
        // state at start. A second moveBy has to see the position the first one left.
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double d = std::max(0.0, a->duration());
        const double end = starts_[current_] + d;
        // The tolerance absorbs rounding from turning float t back into seconds. Zero-length
        // children also leave through this branch, which keeps the division by d below away from
        // zero while time runs forward.
        if (t >= 1.0f || now >= end - kTimeEpsilon) {
            a->update(1.0f);
            // If the child's update stopped this sequence, stop() has already stopped that child.
            // Going on would stop it twice and start the next one.
            if (stopped_) return;
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        a->update(static_cast<float>((now - starts_[current_]) / d));
        return;
    }
}

void Sequence::stop() {
    // Earlier children were stopped as they finished and later ones have not started, so only the
    // current child can need stopping.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    IntervalAction::stop();
}

// --- Spawn ----------------------------------------------------------------------

Spawn::Spawn(std::vector<ActionPtr> actions)
    : IntervalAction(longestDuration(actions)), actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All children start at once and read the same initial state. Two moves in one spawn both set
    // absolute positions, so the later one in the list wins.
    for (auto& a : actions_) a->startWithTarget(target);
}

// Each child is scaled by its own length. With children of 0.5 and 1 s, now = 0.75 finds the first
// already finished and gives the second 0.75.
void Spawn::update(float t) {
    const double now = t >= 1.0f ? duration_ : t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        // A finished child gets no further updates, so it cannot keep overwriting the node while
        // longer children run.
        if (finished_[i]) continue;
        ActionPtr a = actions_[i];
        const double d = a->duration();
        bool done = d <= kTimeEpsilon || now >= d - kTimeEpsilon;
        a->update(done ? 1.0f : static_cast<float>(now / d));
        if (stopped_) return;
        if (done) {
            a->stop();
            finished_[i] = true;
        }
    }
}

void Spawn::stop() {
    // finished_ is empty until the first start, so the size check makes stopping an unstarted
    // spawn touch no child.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    IntervalAction::stop();
}

// --- Repeat -----------------------------------------------------------------------

Repeat::Repeat(ActionPtr inner, unsigned times)
    : IntervalAction(std::max(0.0, inner->duration()) * times), inner_(std::move(inner)), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

// Runs as many rounds as the time covers. With rounds of 0.5 s, now = 0.75 completes round 0,
// restarts the inner action and gives it 0.25 / 0.5 = 0.5. Zero-length rounds all run in one
// update.
void Repeat::update(float t) {
    const double d = std::max(0.0, inner_->duration());
    const double now = t >= 1.0f ? duration_ : t * duration_;
    while (completed_ < times_) {
        const double end = (completed_ + 1) * d;
        if (t >= 1.0f || now >= end - kTimeEpsilon) {
            inner_->update(1.0f);
            if (stopped_) return;
            inner_->stop();
            ++completed_;
            // Restarting makes relative actions continue from where the last round ended and lets
            // instant actions fire again. It is skipped after the final round, so stop() has
            // nothing left to stop.
            if (completed_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(static_cast<float>((now - completed_ * d) / d));
        return;
    }
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    IntervalAction::stop();
}

// --- RepeatForever ------------------------------------------------------------------

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(double dt) {
    inner_->step(dt);
    // Carry the unused part of the tick into the next round; a zero-length round runs once a tick.
    for (int guard = 0; guard < 1000 && !stopped_ && inner_->isDone(); ++guard) {
        // Must be read before the restart, which resets the inner clock. If a 0.5 s round reaches
        // 0.52, the next begins 0.02 s in, so rounds do not drift with the tick length.
        double left = inner_->leftover();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->duration() <= kTimeEpsilon || left <= kTimeEpsilon) break;
        inner_->step(left);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// --- EaseAction ---------------------------------------------------------------------

EaseAction::EaseAction(ActionPtr inner, float (*curve)(float))
    : IntervalAction(std::max(0.0, inner->duration())), inner_(std::move(inner)), curve_(curve) {}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The end bypasses the curve, so rounding in it cannot keep an inner composite from seeing exactly
// 1 and finishing.
void EaseAction::update(float t) { inner_->update(t >= 1.0f ? 1.0f : curve_(t)); }

void EaseAction::stop() {
    inner_->stop();
    IntervalAction::stop();
}

// --- easing curves ---------------------------------------------------------------

float easeLinear(float t) { return t; }
float easeCubicIn(float t) { return t * t * t; }
// Cubic-in turned about the centre: at t = 0.5, u = -0.5 and the result is 0.875.
float easeCubicOut(float t) {
    float u = t - 1;
    return u * u * u + 1;
}
// Each half covers half the range: 0.25 gives 0.0625 and 0.75 gives 0.9375.
float easeCubicInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}
float easeExponentialInOut(float t) {
    // The ends are returned outright because the formula misses them: at t = 0 it would give 0.5 *
    // 2^-10, about 0.0005.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10.0f * (t - 1));
    return 0.5f * (-std::pow(2.0f, -10.0f * (t - 1)) + 2);
}
namespace {
// Four parabolas that meet at 1 at each boundary, since 7.5625 is 2.75 squared. The later three
// dip to 0.75, 0.9375 and 0.984375, and the last ends at 1.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace
float easeBounceInOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The first half is the bounce reversed and flipped: 0.25 gives about 0.117 and 0.75 about
    // 0.883. The value falls back at times, but a wrapped Sequence does not return to children it
    // has finished.
    if (t < 0.5f) return (1 - bounceOut(1 - t * 2)) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

// --- concrete actions ------------------------------------------------------------

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

class MoveToAction : public IntervalAction {
public:
    MoveToAction(double d, Vec2 to, bool relative) : IntervalAction(d), to_(to), relative_(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        from_ = t->getPosition();
        // The end point is fixed at start, so a repeated moveBy travels further each round, and
        // update() overwrites position changes made by others meanwhile.
        end_ = relative_ ? from_ + to_ : to_;
    }
    void update(float t) override { target_->setPosition(lerp(from_.x, end_.x, t), lerp(from_.y, end_.y, t)); }

private:
    Vec2 to_, from_, end_;
    bool relative_;
};

class ScaleToAction : public IntervalAction {
public:
    ScaleToAction(double d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        fx_ = t->getScaleX();
        fy_ = t->getScaleY();
        // The relative form multiplies: a node at scale 2 with factor 1.5 ends at 3.
        ex_ = relative_ ? fx_ * sx_ : sx_;
        ey_ = relative_ ? fy_ * sy_ : sy_;
    }
    void update(float t) override { target_->setScale(lerp(fx_, ex_, t), lerp(fy_, ey_, t)); }

private:
    float sx_, sy_, fx_ = 1, fy_ = 1, ex_ = 1, ey_ = 1;
    bool relative_;
};

class RotateAction : public IntervalAction {
public:
    RotateAction(double d, float deg, bool relative) : IntervalAction(d), deg_(deg), relative_(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        from_ = t->getRotation();
        if (relative_) {
            // Not wrapped, so a relative turn of 720 degrees really makes two full turns.
            diff_ = deg_;
        } else {
            // Turn the short way round.
            from_ = std::fmod(from_, 360.0f);
            diff_ = std::fmod(deg_, 360.0f) - from_;
            // From 350 to 10 the raw difference is -340, which becomes 20. The node ends at 370,
            // the same heading as 10, and a later absolute turn reduces that with fmod.
            if (diff_ > 180) diff_ -= 360;
            if (diff_ < -180) diff_ += 360;
        }
    }
    void update(float t) override { target_->setRotation(from_ + diff_ * t); }

private:
    float deg_, from_ = 0, diff_ = 0;
    bool relative_;
};

class TintToAction : public IntervalAction {
public:
    TintToAction(double d, Color3B to) : IntervalAction(d), to_(to) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        from_ = t->getColor();
    }
    void update(float t) override {
        // lerp works in floats, so a falling channel is fine: 200 to 100 at 0.25 gives 175.
        // Rounding avoids the downward bias of a plain cast.
        auto ch = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
        target_->setColor({ch(from_.r, to_.r), ch(from_.g, to_.g), ch(from_.b, to_.b)});
    }

private:
    Color3B to_, from_;
};

class FadeToAction : public IntervalAction {
public:
    FadeToAction(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        from_ = t->getOpacity();
    }
    void update(float t) override {
        target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(from_, to_, t))));
    }

private:
    uint8_t to_, from_ = 255;
};

class ProgressToAction : public IntervalAction {
public:
    ProgressToAction(double d, float to) : IntervalAction(d), to_(to) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        // On a node that is not a ProgressBar the action changes nothing but still takes its full
        // time, so the timing of a surrounding sequence holds.
        bar_ = dynamic_cast<ProgressBar*>(t);
        from_ = bar_ ? bar_->getPercentage() : 0;
    }
    void update(float t) override {
        if (bar_) bar_->setPercentage(lerp(from_, to_, t));
    }

private:
    float to_, from_ = 0;
    ProgressBar* bar_ = nullptr;
};

class DelayAction : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    // Nothing to change; the wait comes from duration_, which the base class and the composites
    // count.
    void update(float) override {}
};

class CallAction : public InstantAction {
public:
    explicit CallAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override {
        // Calling an empty std::function would throw, so an empty callback is skipped.
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class VisibilityAction : public InstantAction {
public:
    explicit VisibilityAction(bool v) : visible_(v) {}
    void execute() override { target_->setVisible(visible_); }

private:
    bool visible_;
};

class RemoveSelfAction : public InstantAction {
public:
    explicit RemoveSelfAction(bool cleanup) : cleanup_(cleanup) {}
    // Steps placed after this one in a sequence run only if the removal does not stop that
    // sequence.
    void execute() override { target_->removeFromParent(cleanup_); }

private:
    bool cleanup_;
};

class PlaceAction : public InstantAction {
public:
    explicit PlaceAction(Vec2 at) : at_(at) {}
    void execute() override { target_->setPosition(at_); }

private:
    Vec2 at_;
};

}  // namespace

// InstantAction must forget that it ran when restarted (inside repeats).
ActionPtr moveTo(double s, Vec2 to) { return std::make_shared<MoveToAction>(s, to, false); }
ActionPtr moveBy(double s, Vec2 delta) { return std::make_shared<MoveToAction>(s, delta, true); }
ActionPtr scaleTo(double s, float sc) { return std::make_shared<ScaleToAction>(s, sc, sc, false); }
ActionPtr scaleTo(double s, float sx, float sy) { return std::make_shared<ScaleToAction>(s, sx, sy, false); }
ActionPtr scaleBy(double s, float sc) { return std::make_shared<ScaleToAction>(s, sc, sc, true); }
ActionPtr rotateTo(double s, float deg) { return std::make_shared<RotateAction>(s, deg, false); }
ActionPtr rotateBy(double s, float deg) { return std::make_shared<RotateAction>(s, deg, true); }
ActionPtr tintTo(double s, Color3B to) { return std::make_shared<TintToAction>(s, to); }
// Fades from the current opacity, not from 0, so a node that is already opaque shows no change.
ActionPtr fadeIn(double s) { return std::make_shared<FadeToAction>(s, 255); }
ActionPtr fadeOut(double s) { return std::make_shared<FadeToAction>(s, 0); }
ActionPtr fadeTo(double s, uint8_t o) { return std::make_shared<FadeToAction>(s, o); }
ActionPtr progressTo(double s, float percent) { return std::make_shared<ProgressToAction>(s, percent); }
ActionPtr delay(double s) { return std::make_shared<DelayAction>(s); }
ActionPtr call(std::function<void()> fn) { return std::make_shared<CallAction>(std::move(fn)); }
ActionPtr show() { return std::make_shared<VisibilityAction>(true); }
ActionPtr hide() { return std::make_shared<VisibilityAction>(false); }
ActionPtr removeSelf(bool cleanup) { return std::make_shared<RemoveSelfAction>(cleanup); }
ActionPtr place(Vec2 at) { return std::make_shared<PlaceAction>(at); }
ActionPtr sequence(std::vector<ActionPtr> actions) { return std::make_shared<Sequence>(std::move(actions)); }
ActionPtr spawn(std::vector<ActionPtr> actions) { return std::make_shared<Spawn>(std::move(actions)); }
ActionPtr repeat(ActionPtr inner, unsigned times) { return std::make_shared<Repeat>(std::move(inner), times); }
ActionPtr repeatForever(ActionPtr inner) { return std::make_shared<RepeatForever>(std::move(inner)); }
ActionPtr ease(ActionPtr inner, float (*curve)(float)) { return std::make_shared<EaseAction>(std::move(inner), curve); }

}  // namespace mg
