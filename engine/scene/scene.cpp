// Scenes and layers.
#include "engine/scene/scene.h"

#include "engine/app/director.h"
#include "engine/physics/physics_world.h"

namespace mg {

// Builds scenes and layers that start at the size of the director's visible area, so the director
// must be ready before either is constructed.
Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(engine().director().getVisibleSize());
}

Scene::~Scene() = default;

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

std::shared_ptr<Scene> Scene::createWithPhysics() {
    auto scene = std::make_shared<Scene>();
    // The world gets a plain pointer to the scene that owns it, so it has to be made after the
    // scene exists.
    scene->physics_ = std::make_unique<PhysicsWorld>(scene.get());
    return scene;
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(engine().director().getVisibleSize());
}

std::shared_ptr<Layer> Layer::create() {
    auto layer = std::make_shared<Layer>();
    layer->init();
    return layer;
}

bool Layer::init() {
    setContentSize(engine().director().getVisibleSize());
    return true;
}

}  // namespace mg
