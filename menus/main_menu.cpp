// MainMenu: build, entering the stage, the girls' cycle and the two buttons.
#include "menus/main_menu.h"

#include "engine/scene/hit_test.h"
#include "engine/action/steps.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/scene_reader.h"
#include "engine/physics/physics_world.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/store/store.h"
#include "framework/scene_registry.h"
#include "framework/screen_parts.h"
#include "engine/services/http/http_client.h"  // named by the promotion header below
#include "promotion/main_ad.h"
#include "framework/screen_factory.h"
#include "menus/grownups.h"

namespace mg {
namespace {
// Builds the main menu from "MainMenu.csb" and registers it by name, so other screens can create
// it through the scene registry. While it is built, init binds the layout's nodes and timelines to
// raw pointers that the later steps use; onEnter then adds the sound button and the promotion
// popup, and the clips start once the transition has finished. A touch either presses a button or
// draws the finger trail. The "isOnMain" flag is set on entering and cleared on the way to the
// hub, the album or the grown-ups' corner.
SceneRegistrar reg("MainMenu", [] { return MainMenu::createScene(); });

}  // namespace

// The scene is made with a physics world because init gives the edge node a physics body.
std::shared_ptr<Scene> MainMenu::createScene() { return sceneHolding(create(), Scene::createWithPhysics()); }

std::shared_ptr<MainMenu> MainMenu::create() { return buildScreen<MainMenu>(); }

bool MainMenu::init() {
    if (!Layer::init()) return false;
    // Has to come before the layout is loaded, or the menu's own pictures would be dropped from
    // the cache too.
    engine().textures().removeAll();

    // An edge box round the visible area, reaching 200 points above its top.
    const Size visible = engine().director().getVisibleSize();
    auto edge = Node::create();
    edge->setName("edge");
    // With a visible height of 640 the box is 840 high and centred at y = 420, so it runs from 0
    // to 840.
    edge->setPosition(visible.width * 0.5f, (visible.height + 200) * 0.5f);
    setPhysicsBody(edge.get(), PhysicsBody::createEdgeBox({visible.width, visible.height + 200}, PhysicsMaterial{}, 3));
    addChild(edge);

    listenToTouches(this, {[this](Vec2 w) { return onTouchBegan(w); }, [this](Vec2 w) { onTouchMoved(w); },
                           [this](Vec2 w) { onTouchEnded(w); }});

    // Leaving a level always lands the hub's hint on the first level again.
    engine().store().setInt("HandPointerPosition", 0);

    // When the layout can't be loaded, init still succeeds: loadButtons and loadGirls return early
    // on a null sceneNode.
    if (auto node = SceneReader::createNode("MainMenu.csb")) {
        node->setPosition(480, 320);
        node->setAnchorPoint({0.5f, 0.5f});
        addChild(node, 0);
        sceneNode = node.get();
        sceneTimeline = runTimeline(sceneNode, "MainMenu.csb");
    }
    loadButtons();
    loadGirls();

    auto sparkle = ParticleEmitter::create("particles/tinyExp.plist");
    sparkle->setName("trail");
    sparkle->setPosition(480, 320);
    addChild(sparkle, 6);
    // Stays still until onTouchBegan restarts it under the finger.
    sparkle->stopSystem();
    trail = sparkle.get();
    return true;
}

void MainMenu::loadButtons() {
    if (!sceneNode) return;
    moreFun = sceneNode->getChildByName("moreFun");
    moreFunTimeline = runTimeline(moreFun, "MoreFun.csb");
    title = sceneNode->getChildByName("Title");
    titleTimeline = runTimeline(title, "MainTitle.csb");
    grownups = sceneNode->getChildByName("grownups");
    play = sceneNode->getChildByName("Play");
    playTimeline = runTimeline(play, "MainPlay.csb");
    if (play) playBurst = dynamic_cast<ParticleEmitter*>(play->getChildByName("star"));
    if (playBurst) playBurst->stopSystem();
    albumButton = sceneNode->getChildByName("Album");
}

// Each girl gets two timelines from the same file: the first loops "Breath" until startGirlsCycle
// gives it "MainAni0", the second is kept for "MainAni1".
void MainMenu::loadGirls() {
    if (!sceneNode) return;
    girl1 = sceneNode->getChildByName("Girl1");
    girl1A = runTimeline(girl1, "MainGirl1.csb");
    playClip(girl1A, "Breath", true);
    girl1B = runTimeline(girl1, "MainGirl1.csb");
    girl2 = sceneNode->getChildByName("Girl2");
    girl2A = runTimeline(girl2, "MainGirl2.csb");
    playClip(girl2A, "Breath", true);
    girl2B = runTimeline(girl2, "MainGirl2.csb");
}

void MainMenu::onEnter() {
    playbackGroundMusic("sounds/bg.mp3");
    addSoundButton(570, 50, this);
    addBlackBand(this);
    KeyValueStore& store = engine().store();
    store.setBool("bannerAllowed", true);
    promotionPopup = mainAd::createmainAd(nullptr, this);
    store.setBool("isAdShowing", false);
    store.setBool("isOnMain", true);
    // Paired with the "showAd" that leaveFor sends.
    SendMessageWithParams("hideAd");
    setScaleY(1.0f);  // the menu is not squeezed beside the banner
    if (promotionPopup) addChild(promotionPopup, 30);
    loadAd::onEnter();
}

void MainMenu::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    playEffect("sounds/welcome.mp3");
    after(this, kClipsDelay, [this] {
        playClip(playTimeline, "playAni", true);
        playClip(moreFunTimeline, "moreAni", true);
        playClip(titleTimeline, "TitleAni", true);
    });
    startGirlsCycle();
}

void MainMenu::startGirlsCycle() {
    // The last step does nothing but hold the cycle for kGirlsSecondPart, so "MainAni1" gets its
    // time before "MainAni0" starts again.
    runAction(repeatForever(stepsAction({
        {0.0, [this] { playClip(girl1A, "MainAni0"); playClip(girl2A, "MainAni0"); }},
        {kGirlsFirstPart, [this] { playClip(girl1B, "MainAni1"); playClip(girl2B, "MainAni1"); }},
        {kGirlsSecondPart, nullptr},
    })));
}

bool MainMenu::onTouchBegan(Vec2 world) {
    if (!isSceneTouchEnable()) return false;
    const Vec2 point = convertToNodeSpace(world);
    // This branch doesn't return: the menu stays up and the touch goes on to the checks below.
    if (boxContains(moreFun, point)) {
        stopAllEffect();
        playEffect("sounds/selection.mp3");
        Application::getInstance()->openURL(kStoreLink);
    }
    if (boxContains(grownups, point)) {
        playEffect("sounds/selection.mp3");
        // The callback runs only after a right answer, just before the switch, so until then the
        // girls' cycle goes on and "isOnMain" stays set.
        GrownupsScene::openThroughGate(this, [this] {
            stopAllActions();
            engine().store().setBool("isOnMain", false);
        });
        return true;
    }
    const bool toHub = boxContains(play, point);
    if (toHub || boxContains(albumButton, point)) {
        stopAllEffect();
        playEffect("sounds/selection.mp3");
        // Touches and listeners go before the kLeaveDelay wait, so a second tap can't start
        // another switch.
        disableSceneTouch();
        engine().events().removeAllEventListeners();
        if (toHub && playBurst) playBurst->resetSystem();
        const std::string screen = toHub ? "GamePlaySceneSelection" : "AlbumScene";
        // The lambda copies `screen`, a local that is gone by the time the wait ends.
        after(toHub ? play : albumButton, kLeaveDelay, [this, screen] { leaveFor(screen); });
        return false;
    }
    // A claimed touch also draws the finger trail, as in the mini-games.
    trail->setPosition(point);
    trail->resetSystem();
    return true;
}

// `screen` is a scene registry name; the switch comes last, once the menu's actions and updates
// have stopped.
void MainMenu::leaveFor(const std::string& screen) {
    loadBannerAd(this);
    engine().store().setBool("isOnMain", false);
    SendMessageWithParams("showAd");
    stopAllActions();
    unscheduleUpdate();
    runScene(game().scenes().create(screen));
}

// The trail is a child of the menu, so the world point is converted to the menu's own space.
void MainMenu::onTouchMoved(Vec2 world) { trail->setPosition(convertToNodeSpace(world)); }

void MainMenu::onTouchEnded(Vec2) { trail->stopSystem(); }

}  // namespace mg
