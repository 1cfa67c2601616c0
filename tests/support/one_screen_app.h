// A test application that launches straight into one screen (a layer of type T in a new scene),
// with the game's data folders on the search path. Test code only.
#pragma once
#include <memory>

#include "app/game_application.h"
#include "engine/app/director.h"
#include "framework/screen_factory.h"

namespace mg::test {

template <class T>
class OneScreenApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        addGameSearchPaths();
        auto layer = std::make_shared<T>();
        layer->init();
        screen = layer.get();
        engine().director().runWithScene(sceneHolding(layer));
        return true;
    }
    T* screen = nullptr;  // the running screen, owned by its scene
};

}  // namespace mg::test
