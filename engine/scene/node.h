// Node: the scene-graph element every visible thing derives from — tree, names, z-order, transform,
// visibility, opacity, colour, actions and lifecycle hooks.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace mg {

class Action;
class Renderer;
class Scene;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }

    // --- tree -------------------------------------------------------------
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int localZ);
    void addChild(std::shared_ptr<Node> child, int localZ, const std::string& name);
    // Adds a node the caller only points at (it must already be owned by a shared_ptr).
    void addChild(Node* child, int localZ = 0);
    // Removes from the parent; cleanup stops the node's actions.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getParent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    // Children in drawing order (local z, then order of arrival).
    const std::vector<std::shared_ptr<Node>>& sortedChildren();
    size_t getChildrenCount() const { return children_.size(); }

    // First direct child with this name / tag, or null.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // Follows a '/'-separated path of direct-child names; "" is this node.
    Node* getChildByPath(const std::string& path) const;
    // Depth-first search of the whole subtree (this node excluded).
    Node* findDescendant(const std::string& name) const;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- ordering ---------------------------------------------------------
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    // Nodes with a non-zero global z are drawn (and hit) after all with 0, in increasing order.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    unsigned long long orderOfArrival() const { return arrival_; }

    // --- geometry (design points, degrees clockwise) -----------------------
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a);
    // Scenes and layers place their bottom-left corner at the position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    // --- appearance -------------------------------------------------------
    bool isVisible() const { return visible_; }
    // Mixes everything that decides how this node (not its children) is drawn into `h`, so a host can
    // tell a frame that would look like the last one and skip it.
    virtual void hashDrawState(uint64_t& h) const;
    static void mixHash(uint64_t& h, uint64_t v) { h = (h ^ v) * 0x100000001b3ull; }
    static void mixHash(uint64_t& h, float v);
    static void mixHash(uint64_t& h, unsigned long long v) { mixHash(h, static_cast<uint64_t>(v)); }

    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    // When on (the default), this node's opacity multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // --- transforms -------------------------------------------------------
    const Affine& getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // Content rectangle mapped into the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    // The point of the anchor inside the content, in points.
    Vec2 anchorInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }

    // --- actions ------------------------------------------------------------
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // Stops actions and removes this node's input listeners (done on removal with cleanup).
    virtual void cleanup();

    // --- per-tick update -------------------------------------------------------
    // After scheduleUpdate, update(dt) runs every tick while the node is running and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(double dt) {}

    // --- lifecycle (called by the director through the tree) ---------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Pauses this node's actions and listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Whether this node and every ancestor is visible.
    bool isVisibleInTree() const;
    // The scene at the root of the tree, or null.
    Scene* getScene() const;

    // --- drawing ------------------------------------------------------------
    // Draws this node alone (children are drawn by the renderer's walk). `opacity` is 0..1 after cascading.
    virtual void draw(Renderer& renderer, const Affine& toCanvas, float opacity) {}

    // The class name of the most-derived object, without namespaces (for traces and scripts).
    std::string className() const;

protected:
    void markTransformDirty() { transformDirty_ = true; }

private:
    friend class Director;
    void setParent(Node* p) { parent_ = p; }
    void insertChild(std::shared_ptr<Node> child, int localZ);
    void detachChild(size_t index, bool cleanup);

    std::string name_;
    int tag_ = -1;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned long long arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    bool childrenSorted_ = true;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    mutable Affine transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
};

using NodePtr = std::shared_ptr<Node>;

// Makes a node of type T owned by a shared_ptr (all nodes are made this way).
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace mg
