// Box hit tests through the parent's space.
#include "engine/scene/hit_test.h"

namespace mg {

namespace {

// Tests points and boxes against nodes' bounding boxes, which lie in the parent's space. A world
// point is therefore converted through the parent first, or used as it is for a node without one,
// and placeAtWorld uses the same conversion to set a position.
Vec2 inParent(const Node* node, Vec2 world) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

}  // namespace

bool boxContains(const Node* node, Vec2 pointInParent) {
    return node && node->getBoundingBox().containsPoint(pointInParent);
}

bool nodeHit(const Node* node, Vec2 world) { return node && boxContains(node, inParent(node, world)); }

bool nodesOverlap(const Node* a, const Node* b) {
    if (!a || !b) return false;
    const Node* pa = a->getParent();
    const Node* pb = b->getParent();
    // Siblings, and two parentless nodes, already share a space, so their boxes compare directly.
    if (pa == pb) return a->getBoundingBox().intersectsRect(b->getBoundingBox());
    // Different parents: b's box through the world into a's parent's space.
    const Affine toA = pa ? pa->getWorldToNodeTransform() : Affine::identity();
    const Affine fromB = pb ? pb->getNodeToWorldTransform() : Affine::identity();
    return a->getBoundingBox().intersectsRect(toA.concat(fromB).applyRect(b->getBoundingBox()));
}

void placeAtWorld(Node* node, Vec2 world) {
    if (node) node->setPosition(inParent(node, world));
}

}  // namespace mg
