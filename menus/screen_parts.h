// Small pieces the menu screens share: running a scene file's timeline on a node, playing its clips
// null-safely, and the black band above the design height.
#pragma once
#include <string>

#include "engine/scene/node.h"
#include "engine/timeline/timeline.h"

namespace mg {

// Runs a new timeline of `file` on `node` and pauses it at frame 0; null when either is missing.
Timeline* attachTimeline(Node* node, const std::string& file);
// Plays `clip` on `timeline` when there is one.
void playClip(Timeline* timeline, const std::string& clip, bool loop = false);
// The black band that covers everything above the 640-point design height: "black.png", anchor
// (0, 0), scale (9.8, 10), at (0, 640), z-order 20.
void addBlackBand(Node* layer);

}  // namespace mg
