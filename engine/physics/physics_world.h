// Physics: the least a scene needs — a world on the scene, static edge boxes on nodes and contact
// listeners. Nothing is simulated, so contact handlers are never called.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/math/geometry.h"

namespace mg {

class Node;
class Scene;

struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;
};

class PhysicsBody {
public:
    // A static rectangle outline of `size` points, `border` points thick, centred on the node plus offset.
    static std::shared_ptr<PhysicsBody> createEdgeBox(Size size, PhysicsMaterial material, float border = 1,
                                                      Vec2 offset = {});
    Size size() const { return size_; }
    float border() const { return border_; }
    Vec2 offset() const { return offset_; }
    const PhysicsMaterial& material() const { return material_; }
    bool isDynamic() const { return false; }

private:
    Size size_;
    float border_ = 1;
    Vec2 offset_;
    PhysicsMaterial material_;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene) : scene_(scene) {}
    Scene* scene() const { return scene_; }
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }

private:
    Scene* scene_;
    Vec2 gravity_{0, -98};
};

struct PhysicsContact {
    Node* a = nullptr;
    Node* b = nullptr;
};

class EventListenerPhysicsContact : public EventListener {
public:
    static std::shared_ptr<EventListenerPhysicsContact> create() {
        return std::make_shared<EventListenerPhysicsContact>();
    }
    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<bool(PhysicsContact&)> onContactPreSolve;
    std::function<void(PhysicsContact&)> onContactPostSolve;
};

// Attaches a body to a node (kept for the node's lifetime); null detaches.
void setPhysicsBody(Node* node, std::shared_ptr<PhysicsBody> body);
PhysicsBody* getPhysicsBody(const Node* node);

}  // namespace mg
