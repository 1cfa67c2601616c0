// Event dispatcher: one-by-one touch listeners (claim on began, swallow, scene-graph priority with the
// front-most node first, fixed priority), keyboard and acceleration listeners.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/engine_context.h"
#include "engine/math/geometry.h"

namespace mg {

class Node;

// One finger. Locations are design points (x right, y up).
class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

private:
    friend class EventDispatcher;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

// Passed to handlers; a handler may stop the event from reaching later listeners.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

enum class KeyCode { Unknown, Back, Menu, Enter, Space, Left, Right, Up, Down };

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class EventListener {
public:
    virtual ~EventListener() = default;
    bool isRegistered() const { return registered_; }
    Node* getNode() const { return node_; }
    int fixedPriority() const { return fixedPriority_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    friend class EventDispatcher;
    bool registered_ = false;
    bool enabled_ = true;
    Node* node_ = nullptr;          // scene-graph priority when set
    int fixedPriority_ = 0;         // used when node_ is null; lower runs first, never 0
    unsigned long long order_ = 0;  // registration order
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    void setSwallowTouches(bool on) { swallow = on; }
    bool swallow = false;
    std::function<bool(Touch*, Event*)> onTouchBegan;  // true claims the touch
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    std::vector<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() { return std::make_shared<EventListenerKeyboard>(); }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventListenerAcceleration : public EventListener {
public:
    static std::shared_ptr<EventListenerAcceleration> create(std::function<void(Acceleration*, Event*)> cb) {
        auto l = std::make_shared<EventListenerAcceleration>();
        l->onAcceleration = std::move(cb);
        return l;
    }
    std::function<void(Acceleration*, Event*)> onAcceleration;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    // The listener lives while `node` does and works while the node is running and not paused.
    void addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, Node* node);
    // priority must not be 0; negative runs before the scene graph, positive after.
    void addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive);
    void removeAllEventListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Disabled dispatchers drop every event (the director disables it during a scene fade).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Touch `id` at a design point.
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchAcceleration(const Acceleration& a);

    // The node tree whose drawing order decides scene-graph priority (the director sets it).
    void setSceneRoots(std::vector<Node*> roots) { roots_ = std::move(roots); }

private:
    std::vector<std::shared_ptr<EventListener>> orderedListeners();
    bool isActive(const EventListener& l) const;

    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::vector<Node*> roots_;
    std::vector<Touch> touches_;
    unsigned long long nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace mg
