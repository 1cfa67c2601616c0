// The level-up and reward popup and the level order.
#include "menus/level_up.h"

#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/io/scene_reader.h"
#include "engine/render/drawn_soon.h"
#include "engine/render/texture.h"
#include "engine/services/store/store.h"
#include "framework/grownup_settings.h"
#include "framework/scene_registry.h"

namespace mg {
namespace {
constexpr const char* kSceneFile = "levelUpMenu.csb";

std::string smallItemPicture(int n) { return "LevelUpReward/Smallitems/" + std::to_string(n) + ".png"; }
std::string rewardToyPicture(int n) { return "LevelUpReward/zoominrewards/" + std::to_string(n) + ".png"; }
constexpr const char* kCaptureCaption = "LevelUpReward/text2.png";
}  // namespace

bool LevelUp::endsWithPopup(int level) {
    for (int l : {1, 4, 5, 6, 7, 9, 10})
        if (l == level) return true;
    return false;
}

std::shared_ptr<LevelUp::Prepared> LevelUp::prepare(int level) {
    Texture::BackgroundLoads background;
    auto prepared = std::make_shared<Prepared>();
    prepared->root = SceneReader::createNode(kSceneFile);
    // The toy is drawn when the popup opens, so its picture is loaded then; the eight items all show.
    if (prepared->root)
        if (auto* toy = dynamic_cast<Sprite*>(prepared->root->getChildByName("RewardToy"))) toy->setPicture({});
    for (int n = 1; n <= 8; ++n) prepared->pictures.push_back(loadPicture(smallItemPicture(n)));
    if (level == 10) prepared->pictures.push_back(loadPicture(kCaptureCaption));
    showSoon(prepared->root);
    return prepared;
}

std::shared_ptr<LevelUp> LevelUp::createLevelUp(Menu* menu, Layer* host, int level) {
    return create(menu, host, level);
}

std::shared_ptr<LevelUp> LevelUp::create(Menu* menu, Layer* host, int level, std::shared_ptr<Prepared> prepared) {
    auto popup = std::make_shared<LevelUp>();
    if (!popup->build(menu, host, level, std::move(prepared))) return nullptr;
    return popup;
}

bool LevelUp::build(Menu* menu, Layer* host, int level, std::shared_ptr<Prepared> prepared) {
    if (!Layer::init()) return false;
    setName("LevelUp");
    host_ = host;
    level_ = level;
    // The handler never claims, so the touch is not taken from other listeners.
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    engine().events().addEventListenerWithSceneGraphPriority(touchListener_, this);
    // No touch counts until the opening sequence lets it.
    touchEnabled_ = false;
    // The popup from its scene file, centred over the screen, whose menu is hidden meanwhile.
    prepared_ = std::move(prepared);
    std::shared_ptr<Node> root = prepared_ && prepared_->root && !prepared_->root->getParent()
                                     ? std::move(prepared_->root)
                                     : SceneReader::createNode(kSceneFile);
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    if (root) {
        root->setPosition(480, 320);
        root->setAnchorPoint({0.5f, 0.5f});
        root->setScale(1);
        addChild(root, 15);
        root->setGlobalZOrder(10);
        root_ = root.get();
        // The popup's clips.
        if (auto tl = SceneReader::createTimeline(kSceneFile)) {
            root_->runAction(tl);
            timeline_ = tl.get();
        }
        // Its buttons, caption, bursts (still until their turn) and the reward toy.
        home_ = root_->getChildByName("home");
        next_ = root_->getChildByName("next_btn");
        replay_ = root_->getChildByName("replay");
        capture_ = root_->getChildByName("capture");
        if (Node* popup = root_->getChildByName("popup")) caption_ = dynamic_cast<Sprite*>(popup->getChildByName("Text"));
        hearts_[0] = dynamic_cast<ParticleEmitter*>(root_->getChildByName("heart0"));
        hearts_[1] = dynamic_cast<ParticleEmitter*>(root_->getChildByName("heart1"));
        star_ = dynamic_cast<ParticleEmitter*>(root_->getChildByName("star"));
        for (ParticleEmitter* e : {hearts_[0], hearts_[1], star_})
            if (e) e->stopSystem();
        rewardToy_ = dynamic_cast<Sprite*>(root_->getChildByName("RewardToy"));
    }
    // The eight reward slots on the back board, none chosen yet.
    Node* back = nullptr;
    if (root_)
        if (Node* rewardBack = root_->getChildByName("RewardBack")) back = rewardBack->getChildByName("back");
    for (size_t i = 0; i < 8; ++i) {
        used_[i] = false;
        chosen_[i] = -1;
        smallItems_[i] = back ? dynamic_cast<Sprite*>(back->getChildByName("Smallitem" + std::to_string(i))) : nullptr;
    }
    // The reward items in a random order; the toy's picture decodes while it is still too small to see.
    Texture::BackgroundLoads background;
    makeReward();
    return true;
}

int LevelUp::makeIndex() {
    while (true) {
        int r = engine().director().random().uniformInt(0, 7);
        if (!used_[static_cast<size_t>(r)]) {
            used_[static_cast<size_t>(r)] = true;
            return r;
        }
        bool all = true;
        for (bool u : used_) all = all && u;
        if (all) return -1;
    }
}

void LevelUp::makeReward() {
    // A second call draws a fresh order rather than running out of pictures.
    used_.fill(false);
    for (size_t i = 0; i < 8; ++i) {
        chosen_[i] = makeIndex();
        if (smallItems_[i])
            smallItems_[i]->setTexture(smallItemPicture(chosen_[i] + 1));
    }
    if (rewardToy_) rewardToy_->setTexture(rewardToyPicture(chosen_[0] + 1));
}

void LevelUp::showLevel() {
    runSteps(this, {
        {kFirstStep, [this] {
             if (star_) star_->resetSystem();
             if (timeline_) timeline_->play("ToyRewardGiven", false);
             playEffect("sounds/star-particles-2.mp3");
         }},
        {kHeartStep, [this] { if (hearts_[0]) hearts_[0]->resetSystem(); }},
        {kLastStep, [this] {
             playEffect("sounds/congradulation.mp3");
             if (hearts_[1]) hearts_[1]->resetSystem();
             // Only this step opens the touch gate, so a popup whose opening has not finished
             // ignores taps on its buttons.
             touchEnabled_ = true;
         }},
    });
}

Node* LevelUp::returncapture() {
    if (next_) next_->setVisible(false);
    if (caption_) caption_->setTexture(kCaptureCaption);
    if (capture_) capture_->setVisible(true);
    handedOver_ = capture_;
    return capture_;
}

void LevelUp::runSceneNumber(unsigned level) {
    // A number past the last level makes no scene.
    if (auto scene = game().scenes().createLevel(level)) runScene(scene);
}

bool LevelUp::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_) return false;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    playEffect("sounds/selection.mp3");
    KeyValueStore& kv = engine().store();
    auto restoreMenuMusic = [this] {
        stopbackGroundMusic();
        playbackGroundMusic("sounds/bg.mp3");
    };
    // Once the grown-ups' play time is up, whichever way the popup is left leads to the break screen.
    auto takeBreak = [this] {
        if (game().settings().screenAfterLevel("") != "BreakTimeScene") return false;
        runScene(game().scenes().create("BreakTimeScene"));
        return true;
    };
    if (home_ && home_->getBoundingBox().containsPoint(p)) {
        engine().events().removeAllEventListeners();
        kv.setInt("HandPointerPosition", level_);
        if (takeBreak()) return false;
        if (kv.getInt("HandPointerPosition", level_) == 10) restoreMenuMusic();
        runScene(game().scenes().create("GamePlaySceneSelection"));
    } else if (replay_ && replay_->getBoundingBox().containsPoint(p)) {
        engine().events().removeAllEventListeners();
        if (takeBreak()) return false;
        if (kv.getInt("HandPointerPosition", level_) == 10) restoreMenuMusic();
        runSceneNumber(static_cast<unsigned>(level_));
    } else if (next_ && next_->isVisible() && next_->getBoundingBox().containsPoint(p)) {
        engine().events().removeAllEventListeners();
        if (takeBreak()) return false;
        runSceneNumber(static_cast<unsigned>(level_ + 1));
    }
    return false;
}

}  // namespace mg
