// MainMenu: build, entering the stage, the girls' cycle and the two buttons.
#include "menus/main_menu.h"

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
#include "menus/screen_parts.h"
#include "engine/services/http/http_client.h"  // named by the promotion header below
#include "promotion/main_ad.h"
#include "framework/screen_factory.h"

namespace mg {
namespace {
SceneRegistrar reg("MainMenu", [] { return MainMenu::createScene(); });

bool hits(const Node* node, Vec2 point) { return node && node->getBoundingBox().containsPoint(point); }
}  // namespace

std::shared_ptr<Scene> MainMenu::createScene() { return sceneHolding(create(), Scene::createWithPhysics()); }

std::shared_ptr<MainMenu> MainMenu::create() { return buildScreen<MainMenu>(); }

bool MainMenu::init() {
    if (!Layer::init()) return false;
    TextureCache::instance().removeAll();

    // An edge box round the visible area, reaching 200 points above its top.
    const Size visible = Director::instance().getVisibleSize();
    auto edge = Node::create();
    edge->setName("edge");
    edge->setPosition(visible.width * 0.5f, (visible.height + 200) * 0.5f);
    setPhysicsBody(edge.get(), PhysicsBody::createEdgeBox({visible.width, visible.height + 200}, PhysicsMaterial{}, 3));
    addChild(edge);

    EventDispatcher& dispatcher = EventDispatcher::instance();
    dispatcher.addEventListenerWithSceneGraphPriority(EventListenerAcceleration::create([](Acceleration*, Event*) {}),
                                                      this);
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);

    // Leaving a level always lands the hub's hint on the first level again.
    KeyValueStore::instance().setInt("HandPointerPosition", 0);

    if (auto node = SceneReader::createNode("MainMenu.csb")) {
        node->setPosition(480, 320);
        node->setAnchorPoint({0.5f, 0.5f});
        addChild(node, 0);
        sceneNode = node.get();
        sceneTimeline = attachTimeline(sceneNode, "MainMenu.csb");
    }
    loadButtons();
    loadGirls();

    auto sparkle = ParticleEmitter::create("particles/tinyExp.plist");
    sparkle->setName("trail");
    sparkle->setPosition(480, 320);
    addChild(sparkle, 6);
    sparkle->stopSystem();
    trail = sparkle.get();
    return true;
}

void MainMenu::loadButtons() {
    if (!sceneNode) return;
    moreFun = sceneNode->getChildByName("moreFun");
    moreFunTimeline = attachTimeline(moreFun, "MoreFun.csb");
    title = sceneNode->getChildByName("Title");
    titleTimeline = attachTimeline(title, "MainTitle.csb");
    play = sceneNode->getChildByName("Play");
    playTimeline = attachTimeline(play, "MainPlay.csb");
    if (play) playBurst = dynamic_cast<ParticleEmitter*>(play->getChildByName("star"));
    if (playBurst) playBurst->stopSystem();
}

void MainMenu::loadGirls() {
    if (!sceneNode) return;
    girl1 = sceneNode->getChildByName("Girl1");
    girl1A = attachTimeline(girl1, "MainGirl1.csb");
    playClip(girl1A, "Breath", true);
    girl1B = attachTimeline(girl1, "MainGirl1.csb");
    girl2 = sceneNode->getChildByName("Girl2");
    girl2A = attachTimeline(girl2, "MainGirl2.csb");
    playClip(girl2A, "Breath", true);
    girl2B = attachTimeline(girl2, "MainGirl2.csb");
}

void MainMenu::onEnter() {
    playbackGroundMusic("sounds/bg.mp3");
    addSoundButton(570, 50, this);
    addBlackBand(this);
    KeyValueStore& store = KeyValueStore::instance();
    store.setBool("bannerAllowed", true);
    promotionPopup = mainAd::createmainAd(nullptr, this);
    store.setBool("isAdShowing", false);
    store.setBool("isOnMain", true);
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
    runAction(repeatForever(stepsAction({
        {0.0, [this] { playClip(girl1A, "MainAni0"); playClip(girl2A, "MainAni0"); }},
        {kGirlsFirstPart, [this] { playClip(girl1B, "MainAni1"); playClip(girl2B, "MainAni1"); }},
        {kGirlsSecondPart, nullptr},
    })));
}

bool MainMenu::onTouchBegan(Touch* touch, Event*) {
    if (!isSceneTouchEnable()) return false;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (hits(moreFun, point)) {
        stopAllEffect();
        playEffect("sounds/selection.mp3");
        Application::getInstance()->openURL(kStoreLink);
    }
    if (hits(play, point)) {
        stopAllEffect();
        playEffect("sounds/selection.mp3");
        disableSceneTouch();
        EventDispatcher::instance().removeAllEventListeners();
        if (playBurst) playBurst->resetSystem();
        after(play, kLeaveDelay, [this] { leaveForHub(); });
        return false;
    }
    // A claimed touch also draws the finger trail, as in the mini-games.
    trail->setPosition(point);
    trail->resetSystem();
    return true;
}

void MainMenu::leaveForHub() {
    loadBannerAd(this);
    KeyValueStore::instance().setBool("isOnMain", false);
    SendMessageWithParams("showAd");
    stopAllActions();
    unscheduleUpdate();
    runScene(SceneRegistry::instance().create("GamePlaySceneSelection"));
}

void MainMenu::onTouchMoved(Touch* touch, Event*) { trail->setPosition(convertToNodeSpace(touch->getLocation())); }

void MainMenu::onTouchEnded(Touch*, Event*) { trail->stopSystem(); }

void MainMenu::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

}  // namespace mg
