// Scene and Layer: the root of a running node tree, and the full-screen layer every screen derives
// from. A scene may carry a physics world.
#pragma once
#include <memory>

#include "engine/scene/node.h"

namespace mg {

class PhysicsWorld;

class Scene : public Node {
public:
    Scene();
    ~Scene() override;
    static std::shared_ptr<Scene> create();
    static std::shared_ptr<Scene> createWithPhysics();
    PhysicsWorld* getPhysicsWorld() const { return physics_.get(); }

private:
    std::unique_ptr<PhysicsWorld> physics_;
};

// A node the size of the visible area whose bottom-left corner sits at its position.
class Layer : public Node {
public:
    Layer();
    static std::shared_ptr<Layer> create();
    // The engine-layer part of a screen's build; false stops the build.
    virtual bool init();
};

}  // namespace mg
