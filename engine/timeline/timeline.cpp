// Timelines: keyframed tracks applied to a node's children, advanced by the action manager.
#include "engine/timeline/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/timeline/detail/timeline_data.h"

namespace mg {

namespace {

// Frame counts within this of a whole frame are that frame (ticks add up in floating point).
constexpr double kFrameEpsilon = 1e-6;

float curve(KeyEase e, float t) {
    switch (e) {
        case KeyEase::Linear: return t;
        case KeyEase::Step: return 0;
        case KeyEase::In: return easeCubicIn(t);
        case KeyEase::Out: return easeCubicOut(t);
        case KeyEase::InOut: return easeCubicInOut(t);
    }
    return t;
}

// The keys around `frame` and how far between them (0 at a, 1 at b).
struct Span {
    const TimelineKey* a;
    const TimelineKey* b;
    float t;
};

Span spanAt(const std::vector<TimelineKey>& keys, double frame) {
    if (frame <= keys.front().frame) return {&keys.front(), &keys.front(), 0};
    if (frame >= keys.back().frame) return {&keys.back(), &keys.back(), 0};
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](double f, const TimelineKey& k) { return f < k.frame; });
    const TimelineKey& b = *it;
    const TimelineKey& a = *(it - 1);
    double len = b.frame - a.frame;
    float t = len > 0 ? static_cast<float>((frame - a.frame) / len) : 1.0f;
    return {&a, &b, curve(a.ease, t)};
}

float mix(float a, float b, float t) { return a + (b - a) * t; }
uint8_t mixByte(float a, float b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(mix(a, b, t), 0.0f, 255.0f)));
}

}  // namespace

// The nodes the tracks drive, found from the target on the first apply after start.
struct Timeline::Bound {
    std::weak_ptr<Node> target;
    bool resolved = false;
    std::vector<std::weak_ptr<Node>> nodes;  // per track; empty when the path names no node
    std::vector<bool> found;                 // per track: the path named a node when resolved
    std::vector<std::string> shownPicture;   // per picture track: what it last set
};

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<TimelineData>();
    end_ = data_->frames;
}

Timeline::~Timeline() = default;

double Timeline::frameRate() const { return data_->fps; }

bool Timeline::hasClip(const std::string& clip) const { return data_->findClip(clip) != nullptr; }

void Timeline::gotoFrameAndPause(int frame) {
    frame_ = std::clamp(frame, 0, std::max(0, data_->frames));
    playing_ = false;
    paused_ = false;
    pending_ = true;
    rangeOnly_ = false;
    if (bound_) apply(frame_);
}

void Timeline::gotoFrameAndPlay(int frame, bool loop) {
    start_ = std::clamp(frame, 0, std::max(0, data_->frames));
    end_ = std::max(start_, data_->frames);
    clip_.clear();
    frame_ = start_;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
    pending_ = true;
    rangeOnly_ = true;
    if (bound_) apply(frame_);
}

void Timeline::play(const std::string& clip, bool loop) {
    const TimelineClip* c = data_->findClip(clip);
    if (!c) {
        log("timeline has no clip '" + clip + "'");
        return;
    }
    clip_ = c->name;
    start_ = c->start;
    end_ = c->end;
    frame_ = start_;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
    pending_ = true;
    rangeOnly_ = true;
    if (bound_) apply(frame_);
}

void Timeline::pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void Timeline::resume() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

void Timeline::stopClip() {
    playing_ = false;
    paused_ = false;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bound_ = std::make_unique<Bound>();
    if (target) bound_->target = target->weak_from_this();
    // What was asked before the timeline ran on a node shows now.
    if (pending_) apply(frame_);
}

void Timeline::stop() {
    Action::stop();
    bound_.reset();
    playing_ = false;
    paused_ = false;
}

void Timeline::step(double dt) {
    if (!playing_ || !bound_) return;
    frame_ += dt * data_->fps;
    double nearest = std::round(frame_);
    if (std::abs(frame_ - nearest) < kFrameEpsilon) frame_ = nearest;
    if (frame_ >= end_) {
        if (loop_) {
            // Every frame of the range shows once per round, then it starts over.
            const double period = end_ - start_ + 1;
            if (frame_ >= end_ + 1) frame_ = start_ + std::fmod(frame_ - start_, period);
        } else {
            frame_ = end_;
            playing_ = false;
            apply(frame_);
            if (onClipEnd_) {
                // The callback may play another clip or drop this timeline; keep both alive.
                std::string ended = clip_;
                auto cb = onClipEnd_;
                cb(ended);
            }
            return;
        }
    }
    apply(frame_);
}

void Timeline::apply(double frame) {
    if (!bound_) return;
    std::shared_ptr<Node> root = bound_->target.lock();
    if (!root) return;
    const auto& tracks = data_->tracks;
    if (!bound_->resolved) {
        bound_->resolved = true;
        bound_->nodes.assign(tracks.size(), {});
        bound_->found.assign(tracks.size(), false);
        bound_->shownPicture.assign(tracks.size(), {});
        for (size_t i = 0; i < tracks.size(); ++i)
            if (Node* n = root->getChildByPath(tracks[i].path)) {
                bound_->nodes[i] = n->weak_from_this();
                bound_->found[i] = true;
            }
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!bound_->found[i]) continue;
        // Two timelines of one file may play different clips on one node at once: each clip drives only
        // the tracks it has keys for (or runs between), so they do not overwrite each other.
        if (rangeOnly_ && (tracks[i].keys.front().frame > end_ || tracks[i].keys.back().frame < start_)) continue;
        std::shared_ptr<Node> node = bound_->nodes[i].lock();
        if (!node) {
            // The child was dropped; a node now at the same path takes its place.
            Node* again = root->getChildByPath(tracks[i].path);
            if (!again) continue;
            node = again->shared_from_this();
            bound_->nodes[i] = node;
            bound_->shownPicture[i].clear();
        }
        const TimelineTrack& tr = tracks[i];
        Span s = spanAt(tr.keys, frame);
        const TimelineKey& a = *s.a;
        const TimelineKey& b = *s.b;
        switch (tr.property) {
            case TrackProperty::Position:
                node->setPosition(mix(a.v[0], b.v[0], s.t), mix(a.v[1], b.v[1], s.t));
                break;
            case TrackProperty::Scale:
                node->setScale(mix(a.v[0], b.v[0], s.t), mix(a.v[1], b.v[1], s.t));
                break;
            case TrackProperty::Rotation:
                node->setRotation(mix(a.v[0], b.v[0], s.t));
                break;
            case TrackProperty::Opacity:
                node->setOpacity(mixByte(a.v[0], b.v[0], s.t));
                break;
            case TrackProperty::Visible:
                node->setVisible(a.flag);
                break;
            case TrackProperty::Color:
                node->setColor({mixByte(a.v[0], b.v[0], s.t), mixByte(a.v[1], b.v[1], s.t),
                                mixByte(a.v[2], b.v[2], s.t)});
                break;
            case TrackProperty::Picture:
                // Only on a change: code may set a skin between keys, and loading every tick is waste.
                if (auto* sprite = dynamic_cast<Sprite*>(node.get());
                    sprite && bound_->shownPicture[i] != a.picture) {
                    bound_->shownPicture[i] = a.picture;
                    if (sprite->getPictureName() != a.picture) sprite->setTexture(a.picture);
                }
                break;
        }
    }
}

}  // namespace mg
