// Scene registry: every screen's factory by class name, and the levels by number over them (the
// level table names their classes), so screens can switch to each other without including each
// other. Tools and tests walk it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "framework/game_context.h"

namespace mg {

using SceneFactory = std::function<std::shared_ptr<Scene>()>;

class SceneRegistry {
public:
    void add(const std::string& className, SceneFactory factory);
    bool has(const std::string& className) const;
    // A new scene of the class, in the language asked for last (applyLanguage); a class not built
    // yet gives a clearly marked placeholder scene.
    std::shared_ptr<Scene> create(const std::string& className) const;
    std::vector<std::string> names() const;

    // Class name of a level from the level table (empty outside 1 to levelCount()).
    static std::string levelClass(unsigned level);
    // A new scene of the level (placeholder when not built yet); null outside the level table.
    std::shared_ptr<Scene> createLevel(unsigned level) const;

private:
    std::vector<std::pair<std::string, SceneFactory>> factories_;
};

// Registers a screen at start-up: `static SceneRegistrar reg("MainMenu", [] { return MainMenu::createScene(); });`
// (the game library is linked whole, so every registrar runs).
struct SceneRegistrar {
    SceneRegistrar(const std::string& className, SceneFactory factory) {
        game().scenes().add(className, std::move(factory));
    }
};

}  // namespace mg
