// Node tree, transforms and lifecycle.
#include "engine/scene/node.h"

#include <cstring>

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/action/action_manager.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/services/log.h"

namespace mg {
namespace {
// Keeps a tree in which parents own their children through shared_ptr and children point back with
// a raw parent_. insertChild and detachChild change the child list and run the enter and exit
// hooks if the node concerned is running. Geometry setters only mark the transform dirty;
// getNodeToParentTransform rebuilds it on demand, and world transforms chain those results up to
// the root. Actions, updates and input listeners are registered with engine services by node
// pointer. gArrival is one counter shared by all nodes, which settles the order of siblings with
// equal z.
unsigned long long gArrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Node::Node() : arrival_(++gArrival) {}

Node::~Node() {
    // The services were given this node's raw pointer, so it is withdrawn from them before the
    // memory goes.
    engine().actions().removeAllActionsFromTarget(this);
    engine().director().unscheduleUpdate(this);
    engine().events().removeEventListenersForTarget(this, false);
    // A child may outlive its parent when someone else holds it, and must not keep a pointer to a
    // destroyed node.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChild(std::shared_ptr<Node> child) { addChild(std::move(child), child ? child->localZ_ : 0); }

void Node::addChild(std::shared_ptr<Node> child, int localZ) {
    if (!child) return;
    if (child->parent_) {
        // A string literal is never null, so this assert fails whenever it is reached. With NDEBUG
        // defined the call simply returns and the child stays under its old parent.
        assert(!"node already has a parent");
        return;
    }
    insertChild(std::move(child), localZ);
}

void Node::addChild(std::shared_ptr<Node> child, int localZ, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(std::move(child), localZ);
}

void Node::addChild(Node* child, int localZ) {
    if (!child) return;
    // A second shared_ptr made from the raw pointer would delete the node twice; locking the weak
    // reference joins the existing ownership, and gives null if there is none.
    std::shared_ptr<Node> owned = child->weak_from_this().lock();
    if (!owned) {
        assert(!"node not owned by a shared_ptr");
        return;
    }
    addChild(std::move(owned), localZ);
}

void Node::insertChild(std::shared_ptr<Node> child, int localZ) {
    Node* raw = child.get();
    raw->localZ_ = localZ;
    // A fresh number puts a child that is added again after its siblings of equal z.
    raw->arrival_ = ++gArrival;
    raw->parent_ = this;
    children_.push_back(std::move(child));
    childrenSorted_ = false;
    // The child is linked before its hooks run, so they can reach the parent and the scene. If the
    // parent's transition is still going on, the child gets the finish call later, through the
    // parent's own walk.
    if (running_) {
        raw->onEnter();
        if (transitionFinished_) raw->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::detachChild(size_t index, bool cleanup) {
    // The list may hold the last reference, and the hooks below may drop it.
    std::shared_ptr<Node> keep = children_[index];  // alive until this returns
    // Exit hooks and cleanup run while the child is still attached, so they can still use its
    // parent. Without cleanup, this step leaves its actions and listeners registered.
    if (keep->running_) {
        keep->onExitTransitionDidStart();
        keep->onExit();
    }
    if (cleanup) keep->cleanup();
    // Hooks may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), keep);
    // A hook may already have removed the child, in which case there is nothing left to erase.
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

const std::vector<std::shared_ptr<Node>>& Node::sortedChildren() {
    if (!childrenSorted_) {
        // This reorders children_ itself, so getChildren and the lookups by name and tag see the
        // new order afterwards.
        std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
            if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
            return a->arrival_ < b->arrival_;
        });
        childrenSorted_ = true;
    }
    return children_;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
    const Node* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are skipped, so "a//b" and "/a/b/" both lead to the same node as "a/b". A
        // missing name makes node null and ends the loop.
        if (!part.empty()) node = node->getChildByName(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(node);
}

Node* Node::findDescendant(const std::string& name) const {
    for (auto& c : children_) {
        // Each child is tested before its subtree, and that subtree before the next sibling, so a
        // deep match in an early branch beats a direct child further on.
        if (c->name_ == name) return c.get();
        if (Node* found = c->findDescendant(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // Only the parent's flag is set; sorting waits for the next sortedChildren call. The arrival
    // number stays, so changing z and back restores the old place among equals.
    if (parent_) parent_->childrenSorted_ = false;
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& s) {
    size_ = s;
    transformDirty_ = true;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setScaleX(float s) { setScale(s, scaleY_); }
void Node::setScaleY(float s) { setScale(scaleX_, s); }

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

const Affine& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        Vec2 anchor = anchorInPoints();
        Vec2 p = position_;
        // Adding the anchor offset back puts an unscaled, unrotated node's bottom-left corner at
        // the position, while scaling and rotation still pivot on the anchor.
        if (ignoreAnchor_) p += anchor;
        float rad = rotation_ * kDegToRad;
        float cs = std::cos(rad), sn = std::sin(rad);
        // Clockwise rotation in a y-up space.
        Affine rot{cs, -sn, sn, cs, 0, 0};
        // The order matters: the anchor moves to the origin, then scale and rotation act around
        // it, then the position is added. For a 100 by 40 node with anchor (0.5, 0.5), scale 2 and
        // position (200, 100), the corner (0, 0) goes to (-50, -20), (-100, -40) and finally (100,
        // 60).
        transform_ = Affine::translation(-anchor.x, -anchor.y)
                         .concat(Affine::scale(scaleX_, scaleY_))
                         .concat(rot)
                         .concat(Affine::translation(p.x, p.y));
        transformDirty_ = false;
    }
    return transform_;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Goes from the node outwards to the root on each call. Only the local transforms are cached,
    // so moving an ancestor needs no marking of its descendants.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

Action* Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return nullptr;
    // Taken before the move empties the pointer; the caller gets a non-owning handle.
    Action* raw = action.get();
    engine().actions().addAction(std::move(action), this);
    return raw;
}

void Node::stopAllActions() { engine().actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { engine().actions().removeAction(action); }
void Node::stopActionByTag(int tag) { engine().actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return engine().actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return engine().actions().numberOfRunningActionsInTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    engine().events().removeEventListenersForTarget(this, false);
    // Walks a copy of the list, as the lifecycle hooks do, so that an override may add or remove
    // children without breaking the loop.
    for (auto& c : std::vector<NodePtr>(children_)) c->cleanup();
}

void Node::onEnter() {
    // Set before the children enter: a child added by a hook during the walk is entered by
    // insertChild and, being absent from the copied list, is not entered twice.
    running_ = true;
    transitionFinished_ = false;
    for (auto& c : std::vector<NodePtr>(children_)) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (auto& c : std::vector<NodePtr>(children_)) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& c : std::vector<NodePtr>(children_)) c->onExitTransitionDidStart();
}

void Node::onExit() {
    running_ = false;
    transitionFinished_ = false;
    for (auto& c : std::vector<NodePtr>(children_)) c->onExit();
}

void Node::scheduleUpdate() { engine().director().scheduleUpdate(this); }
void Node::unscheduleUpdate() { engine().director().unscheduleUpdate(this); }

void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a subtree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts
    // null. If demangling fails, the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    size_t colon = name.rfind("::");
    // Keeps what follows the last "::", so "mg::Button" becomes "Button".
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

void Node::mixHash(uint64_t& h, float v) {
    uint32_t bits = 0;
    // Copies the exact bits, since a conversion to integer would lose fractions and hide small
    // moves. As a result 0.0 and -0.0 hash differently.
    std::memcpy(&bits, &v, sizeof bits);
    mixHash(h, static_cast<uint64_t>(bits));
}

void Node::hashDrawState(uint64_t& h) const {
    const Affine& m = getNodeToParentTransform();
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty, globalZ_, size_.width, size_.height}) mixHash(h, v);
    // Each value gets bits of its own, so no two combinations collide before mixing: opacity 255
    // with colour (1, 2, 3) packs to 0xFF00010203.
    mixHash(h, (static_cast<uint64_t>(opacity_) << 32) | (static_cast<uint64_t>(color_.r) << 16) |
                   (static_cast<uint64_t>(color_.g) << 8) | color_.b);
    // Going through uint32_t keeps a negative z in the low 32 bits; -1 becomes 0xFFFFFFFF instead
    // of also filling bit 40, which holds the cascade flag.
    mixHash(h, static_cast<uint64_t>(static_cast<uint32_t>(localZ_)) | (cascadeOpacity_ ? 1ull << 40 : 0));
}

}  // namespace mg
