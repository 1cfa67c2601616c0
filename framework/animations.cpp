// Animations: the touch gate, fade switches and looping effect actions.
#include "framework/animations.h"

#include "engine/action/action.h"
#include "engine/app/director.h"
#include "engine/services/store/store.h"

namespace mg {

Animations::Animations() { engine().store().setBool("touchState", true); }

Animations::~Animations() = default;

void Animations::enableSceneTouch() { engine().store().setBool("touchState", true); }

void Animations::disableSceneTouch() { engine().store().setBool("touchState", false); }

bool Animations::isSceneTouchEnable() const { return engine().store().getBool("touchState", true); }

void Animations::runScene(std::shared_ptr<Scene> scene) { engine().director().replaceScene(std::move(scene), 0.5); }

void Animations::runWithInterScene(std::shared_ptr<Scene> scene) { runScene(std::move(scene)); }

void Animations::scaleUpDown(Node* node, float t, float a, float b) {
    if (!node) return;
    node->runAction(repeatForever(
        easeBounceInOutAction(sequence({delay(t), scaleTo(t, a), delay(t), scaleTo(t, b)}))));
}

void Animations::shakeNode(Node* node, float dx, float dy, float t) {
    if (!node) return;
    node->runAction(repeatForever(sequence({moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy})})));
}

void Animations::shakeNodeEase(Node* node, float dx, float dy, float t) {
    if (!node) return;
    node->runAction(
        repeatForever(easeExponentialInOutAction(sequence({moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy})}))));
}

void Animations::reSetNode(Node* node) {
    if (!node) return;
    node->stopAllActions();
    // The tint to white in 0 s is applied at once rather than as a 0 s action that would only
    // run at the next tick: the node reads untinted, at scale 1, with no action left, right away.
    node->setColor(Color3B::white());
    node->setScale(1);
}

Rect Animations::getChildRect(Node* parent, Node* child) const {
    if (!parent || !child) return {};
    Rect box = child->getBoundingBox();
    return {parent->getNodeToParentTransform().apply(box.origin), box.size};
}

}  // namespace mg
