// Hit tests on nodes' bounding boxes (boxes in their parent's space, as touches are tested).
#pragma once
#include "engine/math/geometry.h"
#include "engine/scene/node.h"

namespace mg {

// Whether the node's bounding box contains a point given in the node's parent's space (false for null).
bool boxContains(const Node* node, Vec2 pointInParent);
// Whether `world` lands in the node's bounding box, taken in the node's parent's space.
bool nodeHit(const Node* node, Vec2 world);
// Whether the boxes of two nodes overlap, compared in `a`'s parent's space.
bool nodesOverlap(const Node* a, const Node* b);
// The smallest area a finger must be able to hit, in design points, each way.
constexpr float kMinTouchSide = 44;
// `box` (in the space `space` draws in; null = the world) as a world box, grown around its centre
// to kMinTouchSide on each side that is shorter.
Rect touchAreaInWorld(const Rect& box, const Node* space);
// A finger's hit on `box`: inside the box itself, or inside its grown touch area.
bool touchHits(const Rect& box, const Node* space, Vec2 world);
// nodeHit for a finger: the node's box, grown to the touch minimum (what is drawn is unchanged).
bool nodeTouched(const Node* node, Vec2 world);
// Puts `node` at the world point, in its parent's space.
void placeAtWorld(Node* node, Vec2 world);

}  // namespace mg
