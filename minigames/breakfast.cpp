// Breakfast: the ten steps of the table, each enabled by the end of the step before it.
#include "minigames/breakfast.h"

#include "engine/action/steps.h"
#include "framework/scene_registry.h"

namespace mg {

static SceneRegistrar reg("GamePlaySceneBreakFast", [] { return GamePlaySceneBreakFast::createScene(); });

namespace {

MiniGameLayout breakfastLayout() {
    MiniGameLayout l;
    l.level = 1;
    l.camera = false;
    l.nextPosition = {900, 550};
    l.homePosition = {40, 550};
    l.soundPosition = {110, 550};
    l.emitters = {"particles/endScene.plist", "particles/tinyExp.plist", "particles/dressExp.plist"};
    l.emitterPositions = {Vec2{480, 320}, Vec2{480, 320}, Vec2{510, 50}};
    l.handPointerChild = "HandPointer";
    l.handPointerFile = "BreakFastHandPointer.csb";
    l.handPointerClip = "HandPointer1";
    return l;
}

constexpr int kStarBurst = 0;  // emitter "particles/endScene.plist"
constexpr int kSister1 = 0, kSister2 = 1;

// Where each dragged button rests while it is carried, and which drop target it goes to.
constexpr int kDragRest[6] = {0, GamePlaySceneBreakFast::kRestCake, GamePlaySceneBreakFast::kRestSandwichDrag,
                              GamePlaySceneBreakFast::kRestGlass1, GamePlaySceneBreakFast::kRestGlass2, 0};
constexpr int kDropTarget[6] = {-1, 0, 1, 0, 1, -1};

}  // namespace

GamePlaySceneBreakFast::GamePlaySceneBreakFast() : MiniGameScene(breakfastLayout()) {}

bool GamePlaySceneBreakFast::build() {
    root = loadSceneRoot("Breakfast.csb", 0, &scene_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame

    backBg_ = root->getChildByName("BackBg");
    back_ = runTimeline(backBg_, "BreakfastBack.csb");
    playClip(back_, "BirdAni", true);

    burgerHand_ = root->getChildByName("HandPointerForBurger");
    shakeNodeEase(burgerHand_, 20, 0, 0.2f);

    for (int s = 0; s < 2; ++s) {
        girls_[s] = root->getChildByName("Girl" + std::to_string(s + 1));
        const std::string file = "BreakFastGirl" + std::to_string(s + 1) + ".csb";
        breath_[s] = runTimeline(girls_[s], file);
        playClip(breath_[s], "Breath", true);
        face_[s] = runTimeline(girls_[s], file);
        playClip(face_[s], "MainAni", true);
    }

    for (int i = 0; i < 6; ++i) {
        StepButton& b = buttons_[i];
        b.node = root->getChildByName("btn" + std::to_string(i));
        b.enabled = b.dragging = false;
        if (b.node) b.home = b.node->getPosition();
        if (i < 2) dummies_[i] = root->getChildByName("dummyitem" + std::to_string(i));
    }
    currentButton_ = 0;

    jug_ = root->getChildByName("jug");
    fork_ = root->getChildByName("fork");
    jugReady_ = firstEgg_ = secondEgg_ = false;

    sandwichBg_ = root->getChildByName("SandWichMakingBg");
    sandwich_ = runTimeline(sandwichBg_, "BreakFastSandwichMaking.csb");
    for (int k = 0; k < 3; ++k) {
        items_[k].node = sandwichBg_ ? sandwichBg_->getChildByName("item" + std::to_string(k)) : nullptr;
        items_[k].enabled = false;
    }
    currentItem_ = 0;

    callingBg_ = root->getChildByName("CallingBg");
    phone_ = runTimeline(callingBg_, "BreakFastCalling.csb");
    return true;
}

void GamePlaySceneBreakFast::opening() {
    playEffect("sounds/BreakFaststart.mp3");
    after(this, 3.0, [this] {
        if (burgerHand_) burgerHand_->setVisible(true);
        playClip(scene_, "btnAni0", true);
        enableButton(0);
    });
}

bool GamePlaySceneBreakFast::hits(const Node* node, Vec2 layerPoint) const {
    if (!node) return false;
    const Node* parent = node->getParent();
    const Vec2 world = convertToWorldSpace(layerPoint);
    return node->getBoundingBox().containsPoint(parent ? parent->convertToNodeSpace(world) : world);
}

void GamePlaySceneBreakFast::showHand() {
    if (handPointer) handPointer->setVisible(true);
}

void GamePlaySceneBreakFast::hideHand() {
    if (handPointer) handPointer->setVisible(false);
}

void GamePlaySceneBreakFast::handClip(const char* clip) { playClip(handTimeline, clip, true); }

void GamePlaySceneBreakFast::face(int sister, const char* clip, bool loop) {
    if (face_[sister]) face_[sister]->stopClip();
    playClip(face_[sister], clip, loop);
}

// --- touches ---------------------------------------------------------------------------------

void GamePlaySceneBreakFast::touchBegan(Vec2 point) {
    for (int i = 0; i < 6; ++i) {
        StepButton& b = buttons_[i];
        if (!b.enabled || !hits(b.node, point)) continue;
        playEffect("sounds/selection.mp3");
        if (scene_) scene_->stopClip();
        if (kDropTarget[i] >= 0) {
            pauseAt(scene_, kDragRest[i]);
            hideHand();
            currentButton_ = i;
            b.dragging = true;
            return;
        }
        tapButton(i);
    }
    for (int k = 0; k < 3; ++k) {
        SandwichItem& it = items_[k];
        if (!it.enabled || !hits(it.node, point)) continue;
        playEffect("sounds/selection.mp3");
        if (sandwich_) sandwich_->stopClip();
        it.node->setVisible(false);
        currentItem_ = k;
        playClip(sandwich_, "itemFall" + std::to_string(k));
        playEffect("sounds/MakeUpselection.mp3");
        it.enabled = false;
        after(this, 1.0, [this] { nextItem(); });
    }
    if (firstEgg_ && hits(fork_, point)) {
        playEffect("sounds/selection.mp3");
        eatEgg(0);
        firstEgg_ = false;
    }
    if (secondEgg_ && hits(fork_, point)) {
        playEffect("sounds/selection.mp3");
        eatEgg(1);
        secondEgg_ = false;
    }
    if (jugReady_ && hits(jug_, point)) {
        pourJuice();
        jugReady_ = false;
    }
}

void GamePlaySceneBreakFast::touchMoved(Vec2 point) {
    for (int i = 1; i <= 4; ++i) {
        StepButton& b = buttons_[i];
        if (!b.dragging || !b.node) continue;
        const Node* parent = b.node->getParent();
        b.node->setPosition(parent ? parent->convertToNodeSpace(convertToWorldSpace(point)) : point);
        const Node* target = dummies_[kDropTarget[i]];
        if (target && b.node->getBoundingBox().intersectsRect(target->getBoundingBox())) {
            b.enabled = false;
            b.dragging = false;
            drop(i);
        }
    }
}

void GamePlaySceneBreakFast::touchEnded(Vec2) {
    StepButton& b = buttons_[static_cast<size_t>(currentButton_)];
    if (!b.dragging) return;
    b.dragging = false;
    if (b.node) b.node->setPosition(b.home);
    const int i = currentButton_;
    after(this, 0.5, [this, i] {
        // Picked up again within the half second: the hint stays away.
        if (buttons_[static_cast<size_t>(i)].dragging || !buttons_[static_cast<size_t>(i)].enabled) return;
        showHand();
        playClip(scene_, "btnAni" + std::to_string(i), true);
    });
}

// --- the chain -------------------------------------------------------------------------------

void GamePlaySceneBreakFast::tapButton(int i) {
    if (i == 0) {
        pauseAt(scene_, kRestSandwich);
        if (burgerHand_) burgerHand_->setVisible(false);
        playClip(scene_, "SnadWichMakingBgCome");
        after(this, 1.5, [this] {
            playClip(sandwich_, "itemAni0", true);
            items_[0].enabled = true;
        });
    } else {
        pauseAt(scene_, kRestPhone);
        playClip(phone_, "ShowPhoneBg");
        phoneCall();
    }
    buttons_[static_cast<size_t>(i)].enabled = false;
}

void GamePlaySceneBreakFast::nextItem() {
    if (currentItem_ == 2) {
        playClip(sandwich_, "BreadFallLast");
        runSteps(this, {
            {1.0, [this] { restartEmitter(kStarBurst); playEffect("sounds/star-particles-3.mp3"); }},
            {1.0, [this] { playClip(scene_, "RemoveSandWichBg"); }},
            {1.5, [this] { showHand(); playClip(scene_, "btnAni1", true); enableButton(1); }},
        });
        return;
    }
    playClip(sandwich_, "itemAni" + std::to_string(currentItem_ + 1), true);
    items_[static_cast<size_t>(currentItem_ + 1)].enabled = true;
}

void GamePlaySceneBreakFast::drop(int i) {
    switch (i) {
        case 1:  // cake → sister 2
            if (scene_) scene_->stopClip();
            pauseAt(scene_, kRestCake);
            playClip(scene_, "EatCake");
            hideHand(); handClip("HandPointer2");
            face(kSister2, "lipOpen");
            playEffect("sounds/breakeat2.mp3");
            runSteps(this, {
                {0.833, [this] { face(kSister2, "EatingAni"); }},
                {2.0, [this] { playEffect("sounds/fabulous.mp3"); face(kSister2, "MainAni", true); showHand();
                               playClip(scene_, "btnAni2", true); enableButton(2); }},
            });
            break;
        case 2:  // sandwich → sister 1
            playClip(scene_, "EatSandWich");
            hideHand(); handClip("HandPointer3");
            face(kSister1, "lipOpen");
            playEffect("sounds/breakeat2.mp3");
            runSteps(this, {
                {0.833, [this] { face(kSister1, "EatingAni"); }},
                {2.0, [this] { playEffect("sounds/cool.mp3"); face(kSister1, "MainAni", true);
                               restartEmitter(kStarBurst); playClip(scene_, "FrokAni0", true); firstEgg_ = true; }},
            });
            break;
        case 3:  // first glass → sister 2
            playClip(scene_, "DrinkJuice1");
            playEffect("sounds/juicedrink.mp3", true);
            hideHand(); handClip("HandPointer4");
            face(kSister2, "lipOpen");
            runSteps(this, {
                {1.5, [this] { stopAllEffect(); face(kSister2, "EatingAni"); }},
                {2.0, [this] { playEffect("sounds/fabulous.mp3"); face(kSister2, "MainAni", true); showHand();
                               playClip(scene_, "btnAni4", true); enableButton(4); }},
            });
            break;
        case 4:  // second glass → sister 1
            playClip(scene_, "DrinkJuic2");
            playEffect("sounds/juicedrink.mp3", true);
            hideHand();
            face(kSister1, "lipOpen");
            runSteps(this, {
                {1.5, [this] { stopAllEffect(); face(kSister1, "EatingAni"); }},
                {2.0, [this] { playEffect("sounds/cool.mp3"); restartEmitter(kStarBurst); face(kSister1, "MainAni", true);
                               playEffect("sounds/star-particles-3.mp3"); }},
                {1.0, [this] { playEffect("sounds/pick-up-phone.mp3"); playClip(scene_, "btnAni5", true);
                               enableButton(5); }},
            });
            break;
        default:
            break;
    }
}

void GamePlaySceneBreakFast::eatEgg(int egg) {
    if (scene_) scene_->stopClip();
    if (egg == 0) {
        pauseAt(scene_, kRestEgg0);
        playClip(scene_, "EatingEgg0");
        face(kSister2, "Empty");
        playClip(face_[kSister2], "lipOpen");
        runSteps(this, {
            {1.5, [this] { playEffect("sounds/eggeat.mp3"); }},
            {1.0, [this] { face(kSister2, "EatingAni"); }},
            {2.0, [this] { face(kSister2, "MainAni", true); playClip(scene_, "FrokAni1", true); secondEgg_ = true; }},
        });
    } else {
        pauseAt(scene_, kRestEgg1);
        playClip(scene_, "EatingEgg1");
        face(kSister1, "Empty");
        playClip(face_[kSister1], "lipOpen");
        runSteps(this, {
            {1.5, [this] { playEffect("sounds/eggeat.mp3"); }},
            {1.0, [this] { face(kSister1, "EatingAni"); }},
            {2.0, [this] { restartEmitter(kStarBurst); face(kSister1, "MainAni", true); }},
            {1.0, [this] { playClip(scene_, "JugAni", true); jugReady_ = true; }},
        });
    }
}

void GamePlaySceneBreakFast::pourJuice() {
    if (scene_) scene_->stopClip();
    pauseAt(scene_, kRestJuice);
    playClip(scene_, "JuiceDropInGlass");
    runSteps(this, {
        {0.5, [this] { playEffect("sounds/Juicepouringliquid.mp3", true); }},
        {1.5, [this] { stopAllEffect(); }},
        {0.6666, [this] { playEffect("sounds/Juicepouringliquid.mp3", true); }},
        {1.5, [this] { stopAllEffect(); restartEmitter(kStarBurst); playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] { showHand(); playClip(scene_, "btnAni3", true); enableButton(3); }},
    });
}

void GamePlaySceneBreakFast::phoneCall() {
    const auto popUp = [this](const char* clip) {
        playClip(phone_, clip);
        playEffect("sounds/PopUpComeSound.mp3");
    };
    runSteps(this, {
        {1.0, [=] { popUp("ShowPopUp"); }},
        {0.8888, [this] { playEffect("sounds/scene1PopUps/1.mp3"); playClip(phone_, "lipAni", true); }},
        {5.0, [this] { if (phone_) phone_->stopClip(); playClip(phone_, "Empty"); }},
        {0.5, [=] { popUp("ShowOtherPopUp"); }},
        {0.5, [this] { playEffect("sounds/scene1PopUps/2.mp3"); }},
        {2.0, [=] { popUp("RemoveOtherPopUp"); }},
        {1.0, [this] { restartEmitter(kStarBurst); }},
        {1.0, [=] { popUp("MommyDeddyPopUpCome"); }},
        {1.0, [this] { playEffect("sounds/scene1PopUps/3.mp3"); }},
        {4.0, [=] { popUp("MommyDeddyPopUpOut"); }},
        {1.0, [=] { popUp("GirlPopUpComeAgain"); }},
        {1.0, [this] { playEffect("sounds/scene1PopUps/4.mp3"); }},
        {3.0, [=] { popUp("GirlPopUpComeAgainOut"); }},
        {2.0, [this] { showLevelUp(); }},
    });
}

}  // namespace mg
