// Screens by name for hosts that start elsewhere than the launch screen (the headless monkey), the
// list of them, and what the running screen is doing for the checks such hosts make.
#include <cstdlib>

#include "app/game_entry.h"
#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "framework/level_table.h"
#include "framework/parental_gate.h"
#include "framework/scene_registry.h"
#include "menus/level_up.h"
#include "minigames/mini_game_scene.h"
#include "promotion/exit_menu.h"
#include "promotion/main_ad.h"

namespace mg {

std::shared_ptr<Scene> makeGameScene(const std::string& screen) {
    SceneRegistry& registry = game().scenes();
    if (!screen.empty() && screen.find_first_not_of("0123456789") == std::string::npos && screen.size() <= 2)
        return registry.createLevel(static_cast<unsigned>(std::atoi(screen.c_str())));
    if (screen == "LevelUp") {
        // The popup as a level lays it over itself when its task is done.
        auto scene = registry.createLevel(1);
        auto* layer = scene && !scene->getChildren().empty()
                          ? dynamic_cast<Layer*>(scene->getChildren().front().get())
                          : nullptr;
        if (!layer) return nullptr;
        auto popup = LevelUp::createLevelUp(nullptr, layer, 1);
        if (!popup) return nullptr;
        layer->addChild(popup, 20);
        popup->showLevel();
        return scene;
    }
    if (!registry.has(screen)) return nullptr;
    return registry.create(screen);
}

std::vector<std::string> gameScreens() {
    std::vector<std::string> out = {"Policy", "Splash", "MainMenu", "GamePlaySceneSelection", "LevelUp",
                                    "GamePlaySceneSnapShot", "AlbumScene", "BreakTimeScene"};
    for (const LevelRow& row : levelTable()) out.push_back(std::to_string(row.number));
    return out;
}

bool isLevelScreen(const std::string& screenClass) {
    if (levelRowOf(screenClass)) return true;
    // A level not built yet shows the placeholder, which stands for one of the ten.
    return screenClass == "PlaceholderScene";
}

namespace {

void lookAt(const Node& node, ScreenState& state) {
    if (auto* exit = dynamic_cast<const exitMenu*>(&node)) state.exitDialogShown |= exit->isDialogShown();
    if (auto* main = dynamic_cast<const mainAd*>(&node)) state.exitDialogShown |= main->isExitDialogShown();
    for (const auto& child : node.getChildren()) lookAt(*child, state);
}

}  // namespace

ScreenState screenState() {
    ScreenState state;
    Scene* scene = engine().director().getRunningScene();
    if (!scene) return state;
    lookAt(*scene, state);
    for (const auto& child : scene->getChildren())
        if (auto* level = dynamic_cast<const MiniGameScene*>(child.get())) state.frameBusy |= level->isBusy();
    return state;
}

bool showParentalGate() {
    Scene* scene = engine().director().getRunningScene();
    if (!scene || engine().director().isSwitching()) return false;
    return ParentalGateLayer::showOver(scene, nullptr) != nullptr;
}

}  // namespace mg
