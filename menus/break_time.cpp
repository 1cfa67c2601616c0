// BreakTimeScene: the sleeping sisters, the lullaby and the grown-ups' way back.
#include "menus/break_time.h"

#include "engine/action/action.h"
#include "engine/io/scene_reader.h"
#include "engine/scene/menu.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/log.h"
#include "framework/grownup_settings.h"
#include "framework/parental_gate.h"
#include "framework/scene_registry.h"
#include "framework/screen_factory.h"

namespace mg {
namespace {
SceneRegistrar reg("BreakTimeScene", [] { return BreakTimeScene::createScene(); });
}  // namespace

std::shared_ptr<Scene> BreakTimeScene::createScene() { return sceneHolding(create()); }

std::shared_ptr<BreakTimeScene> BreakTimeScene::create() { return buildScreen<BreakTimeScene>(); }

bool BreakTimeScene::init() {
    if (!Layer::init()) return false;
    // Without the room the screen still gets its button and clock, so there is a way out.
    if (auto room = SceneReader::createNode("breakTime.csb")) {
        room->setName("bedroom");
        addChild(room, 0);
    }
    auto item = MenuItem::create("breaktime/grownups.png", "breaktime/grownups.png", [this](Node*) { openGate(); });
    item->setName("grownups");
    item->setPosition(908, 588);
    grownups_ = item.get();
    auto menu = Menu::create({item});
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu, 10);

    // The back key does nothing here: only the grown-ups' gate leads back into the game.
    keys_ = EventListenerKeyboard::create();
    // Stops the event here so listeners after this one do not act on it.
    keys_->onKeyReleased = [](KeyCode code, Event* e) {
        if (code == KeyCode::Back) e->stopPropagation();
    };
    engine().events().addEventListenerWithSceneGraphPriority(keys_, this);

    // A new day starts the clock again: the break is over by itself.
    runAction(repeatForever(sequence({delay(1), call([this] {
        PlayTime& clock = game().settings().playTime();
        if (!leaving_ && clock.enabled() && !clock.timeIsUp()) leave();
    })})));
    return true;
}

void BreakTimeScene::onEnter() {
    Animations::onEnter();
    // The previous screen's sounds are silenced before the lullaby starts.
    stopAllEffect();
    stopbackGroundMusic();
    playbackGroundMusic(kLullaby);
}

void BreakTimeScene::openGate() {
    if (leaving_) return;
    ParentalGateLayer::showOver(this, [this](ParentalGateLayer::Result r) { gateDone(r); });
}

void BreakTimeScene::gateDone(ParentalGateLayer::Result result) {
    // An answer other than Passed keeps the sisters asleep. leaving_ is tested again because the
    // clock check can leave while the gate is up.
    if (leaving_ || result != ParentalGateLayer::Result::Passed) return;
    // Comes before leaving, so the hub opens with play time already counting afresh.
    game().settings().restartClock();
    leave();
}

void BreakTimeScene::leave() {
    // Set first: it turns away a late gate answer and further presses, and with the repeating
    // check stopped below, leave() runs once.
    leaving_ = true;
    stopAllActions();
    if (grownups_) grownups_->setEnabled(false);
    stopbackGroundMusic();
    playbackGroundMusic("sounds/bg.mp3");
    engine().events().removeAllEventListeners();
    runScene(game().scenes().create("GamePlaySceneSelection"));
}

}  // namespace mg
