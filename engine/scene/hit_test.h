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
// Puts `node` at the world point, in its parent's space.
void placeAtWorld(Node* node, Vec2 world);

}  // namespace mg
