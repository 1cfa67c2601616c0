// The static factory every screen shares: make the layer, run its build, and put it in a new scene.
#pragma once
#include <memory>
#include <utility>

#include "engine/scene/scene.h"

namespace mg {

// A new layer of type T, built by its init(); null when the build fails (the layer is dropped).
template <class T, class... Args>
std::shared_ptr<T> buildScreen(Args&&... args) {
    auto layer = std::make_shared<T>(std::forward<Args>(args)...);
    return layer->init() ? layer : nullptr;
}
// The same, with `prepare(layer)` run on the new layer before its build.
template <class T, class Prepare>
std::shared_ptr<T> buildScreenWith(Prepare&& prepare) {
    auto layer = std::make_shared<T>();
    prepare(*layer);
    return layer->init() ? layer : nullptr;
}

// `scene` holding `layer` (left empty when the build failed).
inline std::shared_ptr<Scene> sceneHolding(std::shared_ptr<Node> layer, std::shared_ptr<Scene> scene) {
    if (layer) scene->addChild(std::move(layer));
    return scene;
}
inline std::shared_ptr<Scene> sceneHolding(std::shared_ptr<Node> layer) {
    return sceneHolding(std::move(layer), Scene::create());
}

}  // namespace mg
