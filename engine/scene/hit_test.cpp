// Box hit tests through the parent's space.
#include "engine/scene/hit_test.h"

namespace mg {

namespace {

// Answers whether points and nodes' bounding boxes meet. A node's box lies in its parent's space,
// so a world point is converted there first, and a node without a parent is treated as lying in
// the world. nodeHit uses the exact box, while nodeTouched goes through touchHits, which also
// accepts points just outside a small box.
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
    // Under the same parent, or with none for either, both boxes already share one space.
    if (pa == pb) return a->getBoundingBox().intersectsRect(b->getBoundingBox());
    // Different parents: b's box through the world into a's parent's space.
    const Affine toA = pa ? pa->getWorldToNodeTransform() : Affine::identity();
    const Affine fromB = pb ? pb->getNodeToWorldTransform() : Affine::identity();
    return a->getBoundingBox().intersectsRect(toA.concat(fromB).applyRect(b->getBoundingBox()));
}

Rect touchAreaInWorld(const Rect& box, const Node* space) {
    Rect w = space ? space->getNodeToWorldTransform().applyRect(box) : box;
    auto grow = [](float& origin, float& side) {
        if (side >= kMinTouchSide) return;
        // Half of the missing length goes to each side, so the centre stays put: origin 100 with
        // side 20 becomes origin 88 with side 44.
        origin -= (kMinTouchSide - side) / 2;
        side = kMinTouchSide;
    };
    grow(w.origin.x, w.size.width);
    grow(w.origin.y, w.size.height);
    return w;
}

bool touchHits(const Rect& box, const Node* space, Vec2 world) {
    if (box.containsPoint(space ? space->convertToNodeSpace(world) : world)) return true;
    // A box big enough keeps its exact (maybe turned) shape; a small one is grown.
    Rect drawn = space ? space->getNodeToWorldTransform().applyRect(box) : box;
    // Both sides must reach the minimum to refuse here; a box drawn 200 by 20 goes on and is grown
    // in height only.
    if (drawn.size.width >= kMinTouchSide && drawn.size.height >= kMinTouchSide) return false;
    return touchAreaInWorld(box, space).containsPoint(world);
}

bool nodeTouched(const Node* node, Vec2 world) {
    return node && touchHits(node->getBoundingBox(), node->getParent(), world);
}

void placeAtWorld(Node* node, Vec2 world) {
    if (node) node->setPosition(inParent(node, world));
}

}  // namespace mg
