// Screen factories by name, the levels by number (from the level table), and the placeholder for
// levels not built yet.
#include "framework/scene_registry.h"

#include "engine/render/texture_cache.h"

#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "framework/game_context.h"
#include "framework/language.h"
#include "framework/level_table.h"

namespace mg {
namespace {

// Stands in for a screen that is not built yet: a sign saying so and a home button to the hub.
class PlaceholderScene : public Layer {
public:
    explicit PlaceholderScene(std::string className) : className_(std::move(className)) {}
    bool init() override {
        Layer::init();
        // The previous screen's pictures go, as on every other screen.
        engine().textures().removeAll();
        const LevelRow* level = levelRowOf(className_);
        auto bg = Sprite::create(level ? "placeholder/level" + std::to_string(level->number) + ".png"
                                       : std::string("placeholder/screen.png"));
        bg->setName("placeholder");
        bg->setPosition(480, 320);
        addChild(bg, 0);
        auto home = Sprite::create("home.png");
        home->setName("home");
        home->setPosition(40, 570);
        addChild(home, 1);
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this, h = home.get()](Touch* t, Event*) {
            if (leaving_ || !h->getBoundingBox().containsPoint(convertToNodeSpace(t->getLocation()))) return true;
            leaving_ = true;
            engine().events().removeAllEventListeners();
            engine().director().replaceScene(game().scenes().create("GamePlaySceneSelection"));
            return true;
        };
        engine().events().addEventListenerWithSceneGraphPriority(listener, this);
        log("placeholder for " + className_);
        return true;
    }

private:
    std::string className_;
    bool leaving_ = false;
};

}  // namespace

void SceneRegistry::add(const std::string& className, SceneFactory factory) {
    // A repeated name swaps the factory in place, keeping names unique and in first-registration
    // order.
    for (auto& f : factories_)
        if (f.first == className) {
            f.second = std::move(factory);
            return;
        }
    factories_.emplace_back(className, std::move(factory));
}

bool SceneRegistry::has(const std::string& className) const {
    // True even for an entry with an empty factory, for which create still gives the placeholder.
    for (auto& f : factories_)
        if (f.first == className) return true;
    return false;
}

std::shared_ptr<Scene> SceneRegistry::create(const std::string& className) const {
    // A language chosen while the last screen ran is the new screen's from its first picture on.
    applyLanguage();
    for (auto& f : factories_)
        if (f.first == className && f.second) {
            if (auto scene = f.second()) return scene;
            break;
        }
    auto scene = Scene::create();
    auto layer = std::make_shared<PlaceholderScene>(className);
    layer->init();
    scene->addChild(layer);
    return scene;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (auto& f : factories_) out.push_back(f.first);
    return out;
}

std::string SceneRegistry::levelClass(unsigned level) {
    const LevelRow* row = levelRow(level);
    return row ? row->className : std::string();
}

std::shared_ptr<Scene> SceneRegistry::createLevel(unsigned level) const {
    const LevelRow* row = levelRow(level);
    return row ? create(row->className) : nullptr;
}

}  // namespace mg
