// GamePlaySceneSelection: build, the suggested level and the level buttons.
#include "menus/selection.h"

#include <algorithm>
#include <string>

#include "engine/input/event_dispatcher.h"
#include "engine/io/scene_reader.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/button.h"
#include "engine/scene/menu.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "framework/screen_parts.h"
#include "engine/services/http/http_client.h"  // named by the promotion header below
#include "promotion/exit_menu.h"
#include "framework/screen_factory.h"

namespace mg {
namespace {
// Builds the level hub and handles its two ways out, a level button or the home item. The build
// loads the scene file first, because the hint, dolphins and level buttons are all looked up
// inside it. The stored hint position only decides where the hand and indicator stand. Either exit
// removes every event listener before the next screen is created, so listeners registered during
// that screen's build survive.
SceneRegistrar reg("GamePlaySceneSelection", [] { return GamePlaySceneSelection::createScene(); });
}  // namespace

// With 10 levels, a stored 4 stays 4, 10 wraps to 0 without a log line, and 12 is logged, clamped
// to 10 and then wrapped to 0. A stored -3 is logged and becomes 0.
int GamePlaySceneSelection::suggestedIndex(int stored) {
    const int levels = static_cast<int>(levelCount());
    int value = std::clamp(stored, 0, levels);
    if (value != stored) logf("HandPointerPosition %d out of range, using %d", stored, value);
    return value == levels ? 0 : value;
}

std::shared_ptr<Scene> GamePlaySceneSelection::createScene() { return sceneHolding(create()); }

std::shared_ptr<GamePlaySceneSelection> GamePlaySceneSelection::create() { return buildScreen<GamePlaySceneSelection>(); }

bool GamePlaySceneSelection::init() {
    if (!Layer::init()) return false;
    engine().textures().removeAll();
    listenToTouches(this, {[this](Vec2 w) { return onTouchBegan(w); }, {}, {}});

    started = false;

    auto home = MenuItem::create("home.png", "home.png", [this](Node* sender) { eventHandler(sender); });
    home->setName("home");
    home->setPosition(510, 60);
    homeItem = home.get();
    addSoundButton(410, 60, this);
    auto items = Menu::create({home});
    items->setName("menu");
    items->setPosition(0, 0);
    addChild(items, 100);
    menu = items.get();

    // Must come before the three calls below, which return early while sceneNode is null. Without
    // the scene file the hub still opens with its home and sound buttons.
    loadScene();
    placeHint();
    loadDolphins();
    attachLevelButtons();
    // The band's z-order of 20 puts it over the scene at 1 but under the menu at 100.
    addBlackBand(this);

    if (auto exitDialog = exitMenu::createExitMenu(menu, this)) addChild(exitDialog, 100);
    setSceneScale(this);
    return true;
}

void GamePlaySceneSelection::loadScene() {
    auto node = SceneReader::createNode("SelectionScene.csb");
    if (!node) return;
    addChild(node, 1);
    sceneNode = node.get();
    sceneTimeline = runTimeline(sceneNode, "SelectionScene.csb");
    playClip(sceneTimeline, "BirdFlyAni", true);
}

void GamePlaySceneSelection::placeHint() {
    if (!sceneNode) return;
    handPointer = sceneNode->getChildByName("HandPointer");
    handTimeline = runTimeline(handPointer, "HandAni1.csb");
    // Hidden first, so the hand stays out of sight when the table has no row to place it by.
    if (handPointer) handPointer->setVisible(false);
    playClip(handTimeline, "HandAni", true);
    const int index = suggestedIndex(engine().store().getInt("HandPointerPosition", 0));
    // Rows are looked up by level number, one above the index: a stored 3 points at level 4.
    const LevelRow* suggested = levelRow(static_cast<unsigned>(index + 1));
    if (!suggested) return;
    if (handPointer) {
        handPointer->setPosition(suggested->hubHand);
        handPointer->setVisible(true);
    }
    indicator = sceneNode->getChildByName("IndiPart");
    if (indicator) indicator->setPosition(suggested->hubIndicator);
}

void GamePlaySceneSelection::loadDolphins() {
    Node* back = sceneNode ? sceneNode->getChildByName("BackBg") : nullptr;
    if (!back) return;
    for (int n = 1; n <= 2; ++n) {
        dolphins[n - 1] = back->getChildByName("Dolphin" + std::to_string(n));
        dolphinTimelines[n - 1] = runTimeline(dolphins[n - 1], "SelectionAni" + std::to_string(n) + ".csb");
        playClip(dolphinTimelines[n - 1], "Ani", true);
    }
}

void GamePlaySceneSelection::attachLevelButtons() {
    if (!sceneNode) return;
    for (int i = 0; i < static_cast<int>(levelCount()); ++i) {
        auto* button = dynamic_cast<Button*>(sceneNode->getChildByName("button" + std::to_string(i)));
        if (!button) continue;
        // The event type is ignored, so one press can report several times; the started flag lets
        // only the first accepted report through.
        button->addTouchEventListener([this, i](Node*, TouchEventType) { onLevelButton(i); });
    }
}

void GamePlaySceneSelection::onLevelButton(int index) {
    // Recorded before the guard, so a press that is then ignored still changes it.
    selectedLevel = index;
    if (started || !isSceneTouchEnable()) return;
    started = true;
    // Blocks the home item, so it can't start a second scene change.
    menu->setEnabled(false);
    playEffect("sounds/selection.mp3");
    engine().events().removeAllEventListeners();
    if (handPointer) handPointer->setVisible(false);
    // Levels not built yet open the registry's marked placeholder.
    runScene(game().scenes().createLevel(static_cast<unsigned>(index + 1)));
}

void GamePlaySceneSelection::eventHandler(Node* sender) {
    if (sender != homeItem) return;
    stopAllActions();
    stopAllEffect();
    homeItem->setEnabled(false);
    playEffect("sounds/selection.mp3");
    engine().events().removeAllEventListeners();
    runScene(game().scenes().create("MainMenu"));
}

bool GamePlaySceneSelection::onTouchBegan(Vec2) {
    if (!isSceneTouchEnable()) return false;
    return !started;
}

}  // namespace mg
