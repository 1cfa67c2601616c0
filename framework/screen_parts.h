// Small pieces every screen shares: running a scene file's timeline on a node, playing its clips
// null-safely, the black band above the design height, and the screen's own touch listeners.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/node.h"
#include "engine/timeline/timeline.h"

namespace mg {

// Runs a new timeline of `file` on `node` and pauses it at frame 0; null when either is missing.
std::shared_ptr<Timeline> runTimeline(Node* node, const std::string& file);
// Plays `clip` on `timeline` when there is one.
void playClip(const std::shared_ptr<Timeline>& timeline, const std::string& clip, bool loop = false);
// Shows `frame` and holds there, when there is a timeline.
void pauseAt(const std::shared_ptr<Timeline>& timeline, int frame);
// The black band that covers everything above the 640-point design height: "black.png", anchor
// (0, 0), scale (9.8, 10), at (0, 640), z-order 20. Returns it.
Node* addBlackBand(Node* layer, const std::string& name = "blackBand");

// A screen's listeners: an accelerometer listener that does nothing and a swallowing one-by-one touch
// listener whose cancel does what the end does (handlers take the touch's world location).
struct ScreenTouches {
    std::function<bool(Vec2 world)> began;
    std::function<void(Vec2 world)> moved;
    std::function<void(Vec2 world)> ended;
};
void listenToTouches(Node* screen, ScreenTouches handlers);

}  // namespace mg
