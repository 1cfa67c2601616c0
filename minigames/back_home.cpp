// Back home: the evening chain from the key to the bed, each target enabled by the end of the step
// before it, then the popup's capture and the photo scene.
#include "framework/game_context.h"
#include "minigames/back_home.h"

#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "menus/level_up.h"

namespace mg {

static LevelRegistrar<GamePlaySceneLast> reg("GamePlaySceneLast");

namespace {

constexpr const char* kScene = "lastScene.csb";
constexpr const char* kGirl = "lastSceneGirl1.csb";
constexpr const char* kVoice = "sounds/back-to-home/speaking/";
constexpr const char* kSounds = "sounds/back-to-home/";
// An index into the emitters list of backHomeLayout(), as is the 1 in emitter(1) below, so
// reordering that list changes which effect these calls reach.
constexpr int kEndBurst = 0;    // emitter "particles/endScene.plist": the end-of-story burst

// The girl's skins, from her body bone: what each category dresses, and the gown's sleeves.
constexpr const char* kBody = "MainBone/BodyBone/";
// The index is the grid category: 0 is the dress, 1 the cap. fillGrid() resolves these paths into
// skins_ in the same order, and pick() looks them up by category.
const char* const kSkins[2] = {"DressUpperBone/dress", "FaceBone/hairBone/cap"};
// folder is the picture subfolder under "dresses/item0/" and skin the bone path below kBody. Item
// 4 on the left arm therefore loads "dresses/item0/left/4.png".
struct Sleeve {
    const char* folder;
    const char* skin;
};
const Sleeve kSleeves[2] = {{"left", "LeftArmBone1/dressLeftArm"}, {"right", "RightArmBone1/dressRightArm"}};

// Ends in a slash so callers can append directly: folder(1) + "small/2.png" gives
// "dresses/item1/small/2.png", the grid picture, and folder(1) + "2.png" the worn one.
std::string folder(int category) { return "dresses/item" + std::to_string(category) + "/"; }
// Item slots of a grid page, top to bottom, in the grid's own space.
const Vec2 kSlots[3] = {{211.86f, 322.19f}, {212.32f, 208.55f}, {212.11f, 90.94f}};
const Vec2 kBrushHome{602.38f, 155.3f};
// The first is the drag target's own home. The second has to be applied by hand in onRelease,
// because bag1 is a follower.
const Vec2 kBag0Home{388.81f, 170.25f}, kBag1Home{339.81f, 159.09f};

MiniGameLayout backHomeLayout() {
    MiniGameLayout l;
    l.level = 10;
    l.camera = false;   // the popup's capture button becomes the camera
    l.next = false;
    l.homePosition = {780, 550};
    l.soundPosition = {850, 550};
    // Positions in this list count: emitterZ runs parallel to it, and code below addresses entry 0
    // for the end burst and entry 1 for the sparkle hidden during a capture.
    l.emitters = {"particles/endScene.plist", "particles/tinyExp.plist", "particles/moveParticle.plist"};
    l.emitterZ = {5, 6, 6};
    l.flightScale = 0.3f;
    l.flightEndScale = 0.6f;
    l.flightClosesGrid = false;   // the grid stays for another pick or done
    l.pageTapClaims = false;
    l.manifest = "levels/BackHome.json";
    return l;
}

}  // namespace

GamePlaySceneLast::GamePlaySceneLast() : MiniGameScene(backHomeLayout()) {}

// The girl's node and timeline are bound before the bind methods run, because fillGrid() looks up
// her skins through girlNode_ and the later callbacks play on girl_.
bool GamePlaySceneLast::build() {
    root = loadSceneRoot(kScene, 0, &scene_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame

    girlNode_ = bindChild(root, kScene, "girl");
    girl_ = runTimeline(girlNode_, kGirl);
    playClip(girl_, "Breath", true);
    for (const char* hand : {"handPMusic", "handPLamp"}) shakeNode(bindChild(root, kScene, hand), 0, 7, 0.25f);

    auto burst = ParticleEmitter::create("particles/endScene.plist");
    burst->setName("targetBurst");
    burst->setPosition(480, 320);
    // Stopped at once so that nothing bursts on entry; dressed() restarts it when an item lands.
    // The position is a placeholder until pick() moves it onto the target skin.
    burst->stopSystem();
    // The raw pointer stays usable because the layer holds the emitter as a child from the next
    // line on.
    targetBurst_ = burst.get();
    addChild(burst, 6);

    bindSteps();
    bindBathroom();
    fillGrid();
    bindBedroom();
    return true;
}

// The waits are relative to the step before, so the key button opens 3 + 2 = 5 seconds after the
// voice starts. Until then no target of the chain is enabled.
void GamePlaySceneLast::opening() {
    playEffect(std::string(kVoice) + "start.mp3");
    runSteps(this, {
        {3.0, [this] { playEffect("sounds/completion.mp3"); playClip(scene_, "dataCome"); }},
        {2.0, [this] { keyButton_.enabled = true; playClip(scene_, "btn0Anim", true); }},
    });
}

// A path that finds no node is ignored, so a scene file lacking a decoration does not stop the
// step that toggles it.
void GamePlaySceneLast::showNode(const char* path, bool on) {
    if (Node* n = bindChild(root, kScene, path)) n->setVisible(on);
}

// --- the key, the wardrobe and the bags ----------------------------------------------------------

void GamePlaySceneLast::bindSteps() {
    keyButton_.node = bindChild(root, kScene, "btn0");
    keyButton_.onDone = [this] {
        playClip(scene_, "keyGridCome");
        playEffect(std::string(kVoice) + "0.mp3");
        after(this, 1.0, [this] { playClip(scene_, "keyAnim", true); key_.enabled = true; });
    };
    addPiece(keyButton_);

    key_.node = bindChild(root, kScene, "splash/key0");
    key_.onDone = [this] {
        playClip(scene_, "keyWorking");
        playEffect(std::string(kVoice) + "1.mp3");
        runSteps(this, {
            {3.33, [this] { playClip(scene_, "keyOut"); }},
            {1.0, [this] { playClip(scene_, "clothIndi", true); wardrobe_.enabled = bags_.enabled = true; }},
        });
    };
    addPiece(key_);

    // Pressing the wardrobe puts the bags in the finger; they follow it until they reach the shelf.
    // The bags can be picked up themselves too, as the hint hand shows.
    wardrobe_.node = bindChild(root, kScene, "bgRect2");
    wardrobe_.once = false;
    wardrobe_.onDone = [this] { bags_.began({}); };
    addPiece(wardrobe_);

    bags_.node = bindChild(root, kScene, "bag0");
    bags_.pickUpSound = std::string(kSounds) + "select-pajama.mp3";
    bags_.onPickUp = [this] {
        showNode("cabinetBag0", true);
        showNode("cabinetBag1", true);
    };
    bags_.followers = {bindChild(root, kScene, "bag1")};
    bags_.targets = {bindChild(root, kScene, "cabinetBag0")};
    bags_.home = kBag0Home;
    bags_.onDone = [this](int) {
        playEffect(std::string(kVoice) + "2.mp3");
        if (scene_) scene_->pause();
        if (Node* hand = bindChild(root, kScene, "handP")) hand->setOpacity(0);
        wardrobe_.enabled = false;
        showNode("bag0", false);
        showNode("bag1", false);
        // The bags on the shelf, shown but clear since the pick-up, appear as the carried ones go.
        for (const char* bag : {"cabinetBag0", "cabinetBag1"})
            if (Node* n = bindChild(root, kScene, bag)) {
                n->setOpacity(255);
                n->runAction(rotateBy(0.5, 360));
            }
        after(this, 0.5, [this] {
            for (const char* door : {"door0", "door1"})
                if (Node* n = bindChild(root, kScene, door)) n->runAction(scaleTo(0.5, 1.0f));
            // Behind the closed doors the bags need no drawing.
            after(this, 0.5, [this] {
                showNode("cabinetBag0", false);
                showNode("cabinetBag1", false);
            });
            paste_.enabled = true;
            playClip(scene_, "btn1Anim", true);
        });
    };
    // Dropped anywhere else: the bags go back beside the girl and the wardrobe asks again.
    bags_.onRelease = [this] {
        playEffect(std::string(kSounds) + "show-gift.mp3");
        showNode("cabinetBag0", false);
        showNode("cabinetBag1", false);
        if (Node* bag1 = bags_.followers.front()) bag1->setPosition(kBag1Home);
        after(this, 0.5, [this] {
            if (bags_.dragging() || !wardrobe_.enabled) return;
            showNode("handP", true);
            playClip(scene_, "clothIndi", true);
        });
    };
    addPiece(bags_);
}

// --- paste, brush and glass ----------------------------------------------------------------------

void GamePlaySceneLast::bindBathroom() {
    paste_.node = bindChild(root, kScene, "btn1");
    paste_.onDone = [this] {
        playClip(scene_, "pasteOnBrush");
        playEffect(std::string(kSounds) + "paste-apply.mp3", true);
        after(this, 2.67, [this] {
            stopAllEffect();
            playClip(scene_, "brushAnim", true);
            brush_.enabled = true;
        });
    };
    addPiece(paste_);

    // Each move over the teeth fades the germs by one, down to 10; the next one finishes.
    brush_.tool = bindChild(root, kScene, "brush");
    brush_.home = kBrushHome;
    brush_.target = bindChild(root, kScene, "brushRect");
    brush_.layers = {brush_.target};
    brush_.step = -1;
    brush_.doneAt = 10;
    brush_.endValue = 10;
    brush_.rubSound = std::string(kSounds) + "teeth-brush.mp3";
    brush_.soundEvery = 60;
    brush_.returnsOnDone = false;
    brush_.pickUpSound = std::string(kVoice) + "when-do-brush.mp3";
    brush_.onPickUp = [this] {
        if (scene_) scene_->pause();
        showNode("handPMouth", true);
    };
    brush_.onRub = [this] {
        if (firstContact_) {
            playClip(girl_, "toothBrush", true);
            firstContact_ = false;
        }
        showNode("handPMouth", false);
    };
    brush_.onRelease = [this] {
        playEffect(std::string(kSounds) + "show-gift.mp3");
        if (girl_) girl_->pause();
        playClip(girl_, "Breath", true);
        firstContact_ = true;
    };
    brush_.onHint = [this] { playClip(scene_, "brushAnim", true); };
    brush_.onDone = [this] {
        stopAllEffect();
        playClip(girl_, "Breath", true);
        if (brush_.tool) brush_.tool->runAction(moveTo(0.5, kBrushHome));
        after(this, 0.5, [this] {
            glass_.enabled = true;
            playClip(scene_, "glassAnim", true);
        });
    };
    addPiece(brush_);

    glass_.node = bindChild(root, kScene, "glass");
    glass_.onDone = [this] {
        playClip(scene_, "glassWorking");
        playEffect(std::string(kSounds) + "pouring-liquid.mp3");
        runSteps(this, {
            {3.33, [this] { playEffect(std::string(kSounds) + "water-guggling.mp3"); playClip(girl_, "splash"); }},
            {2.17, [this] { playClip(scene_, "tableBack"); playClip(girl_, "Breath", true); }},
            {1.0, [this] { playClip(scene_, "btn2Anim", true); dressButton_.enabled = true; }},
        });
    };
    addPiece(glass_);
}

// --- pyjamas and caps ----------------------------------------------------------------------------

void GamePlaySceneLast::fillGrid() {
    bindGrid(root, kScene, "grid", "up", "down");
    done_ = bindChild(root, kScene, "grid/done");
    for (int c = 0; c < 2; ++c) {
        categoryButtons_[static_cast<size_t>(c)] = bindChild(root, kScene, "button" + std::to_string(c));
        skins_[static_cast<size_t>(c)] = bindChild<Sprite>(girlNode_, kGirl, std::string(kBody) + kSkins[c]);
    }
    // A category button opens the grid once; done counts only while the grid shows.
    for (int c = 0; c < 2; ++c) {
        TapTarget& button = c == 0 ? dressButton_ : capButton_;
        button.node = categoryButtons_[static_cast<size_t>(c)];
        button.onDone = [this, c] { openGrid(c); };
        addPiece(button);
    }
    doneButton_.node = done_;
    doneButton_.once = false;
    doneButton_.needsVisible = true;
    doneButton_.onDone = [this] {
        playEffect("sounds/selection.mp3");
        confirm();
    };
    cells_.onPick = [this](int index, Vec2) { pick(grid[static_cast<size_t>(index)]); };
    addPiece(cells_);
    addPiece(doneButton_);
    categoryCount = 2;
    pageCount = 2;
    itemCount = 3;
    for (int c = 0; c < categoryCount; ++c)
        for (int p = 0; p < pageCount; ++p)
            for (int s = 0; s < itemCount; ++s) {
                const int n = p * itemCount + s;
                addGridItem(c, p, s, folder(c) + "small/" + std::to_string(n) + ".png", kSlots[s], 3, n);
            }
}

void GamePlaySceneLast::openGrid(int category) {
    if (scene_) scene_->pause();
    playEffect("sounds/selection.mp3");
    currentCategory = category;
    if (gridPanel) gridPanel->setVisible(true);
    gridFun();
    doneButton_.enabled = cells_.enabled = true;
}

void GamePlaySceneLast::closeGrid() {
    doneButton_.enabled = cells_.enabled = false;
    if (dressButton_.enabled) playClip(scene_, "btn2Anim", true);
    if (capButton_.enabled) playClip(scene_, "btn3Anim", true);
    gridFunOut();
}

// Done: the pyjamas are confirmed (the cap button comes), then the cap (the bedroom button comes).
void GamePlaySceneLast::confirm() {
    if (doneCounter_ == -1) {
        doneCounter_ = 0;
        capButton_.enabled = true;
        closeGrid();
        return;
    }
    dressButton_.enabled = capButton_.enabled = false;
    bedroomButton_.enabled = true;
    playClip(scene_, "btn4Anim", true);
    closeGrid();
    doneCounter_ = -1;
}

void GamePlaySceneLast::pick(Sprite* cell) {
    if (!cell) return;
    const int category = currentCategory;
    const int n = cell->getTag();
    playEffect("sounds/nail-art/" + std::to_string(engine().director().random().uniformInt(0, 4)) + ".mp3");
    playEffect("sounds/nail-art/speaking/" + std::to_string(engine().director().random().uniformInt(0, 4)) + ".mp3");
    Sprite* target = skins_[static_cast<size_t>(category)];
    if (!target) return;
    const Node* panel = cell->getParent();
    const Vec2 start = convertToNodeSpace(panel ? panel->convertToWorldSpace(cell->getPosition()) : cell->getPosition());
    if (const Node* parent = target->getParent(); parent && targetBurst_)
        targetBurst_->setPosition(convertToNodeSpace(parent->convertToWorldSpace(target->getPosition())));
    playEffect("applyItem.mp3");
    disableSceneTouch();
    updateTexture(category, folder(category) + std::to_string(n) + ".png", cell, target, start,
                  [this, category, n](Sprite* flying, Sprite* t) { dressed(category, n, flying, t); });
}

void GamePlaySceneLast::dressed(int category, int item, Sprite* flying, Sprite* target) {
    if (targetBurst_) {
        targetBurst_->resetSystem();
        after(this, 1.0, [this] { targetBurst_->stopSystem(); });
    }
    const std::string n = std::to_string(item);
    if (category == 0) {
        for (const char* day : {"DressUpperBone/Dress1", "DressBoneDown/Dress2"})
            if (Node* skin = bindChild(girlNode_, kGirl, std::string(kBody) + day)) skin->setVisible(false);
        for (const Sleeve& s : kSleeves)
            if (auto* sleeve = bindChild<Sprite>(girlNode_, kGirl, std::string(kBody) + s.skin)) {
                sleeve->setTexture(folder(0) + s.folder + "/" + n + ".png");
                sleeve->setVisible(true);
            }
    } else {
        playEffect("sounds/nice.mp3");
    }
    target->setVisible(true);
    target->setTexture(folder(category) + n + ".png");
    dressSleeper(category, n);
    after(this, 0.5, [this] { enableSceneTouch(); });
    if (flying) flying->removeFromParent();
}

// The girl asleep in the bedroom wears the same: the cap on her head, the pyjamas' pattern on the
// blanket's edge, so the photo shows what was chosen.
void GamePlaySceneLast::dressSleeper(int category, const std::string& item) {
    const bool pyjamas = category == 0;
    auto* s = bindChild<Sprite>(root, kScene, pyjamas ? "bg2/blanket/edge" : "bg2/sleeper/cap");
    if (!s) return;
    s->setTexture(pyjamas ? "backhome/blanketEdge/" + item + ".png" : folder(category) + item + ".png");
    s->setVisible(true);
}

// --- the bedroom ---------------------------------------------------------------------------------

void GamePlaySceneLast::bindBedroom() {
    bedroomButton_.node = bindChild(root, kScene, "btn4");
    bedroomButton_.onDone = [this] {
        playClip(scene_, "bg2Come");
        playEffect(std::string(kSounds) + "show-gift.mp3");
        // The girl stays visible while the bedroom slides in and is hidden a second later, when
        // the music box becomes the next target.
        after(this, 1.0, [this] {
            if (girlNode_) girlNode_->setVisible(false);
            musicBox_.enabled = true;
            showNode("handPMusic", true);
        });
    };
    addPiece(bedroomButton_);

    musicBox_.node = bindChild(root, kScene, "bg2/music");
    musicBox_.onDone = [this] {
        stopbackGroundMusic();
        playbackGroundMusic(std::string(kSounds) + "sleeping-music-turn-on.mp3");
        showNode("handPMusic", false);
        auto notes = [this](bool on) {
            for (int i = 0; i < 3; ++i) showNode(("bg2/music/Particle" + std::to_string(i)).c_str(), on);
        };
        notes(true);
        // The local helper is captured by copy, since it is gone by the time the timer fires. The
        // notes show for 3 seconds, and the lamp opens as they end.
        after(this, 3.0, [this, notes] {
            notes(false);
            lamp_.enabled = true;
            showNode("handPLamp", true);
        });
    };
    addPiece(musicBox_);

    lamp_.node = bindChild(root, kScene, "bg2/lampOff");
    lamp_.onDone = [this] {
        showNode("handPLamp", false);
        playEffect(std::string(kSounds) + "button-turn-off.mp3");
        showNode("bg2/lampOn", false);
        showNode("bg2/lampOff", true);
        // Three seconds of the darkened room pass before the bed can be tapped.
        after(this, 3.0, [this] {
            bed_.enabled = true;
            playClip(scene_, "handOnGirls", true);
        });
    };
    addPiece(lamp_);

    bed_.node = bindChild(root, kScene, "sleeprect");
    bed_.onDone = [this] { goToBed(); };
    addPiece(bed_);
}

void GamePlaySceneLast::goToBed() {
    playEffect(std::string(kSounds) + "show-gift.mp3");
    if (Node* hand = bindChild(root, kScene, "handPGirl")) hand->setOpacity(0);
    showNode("eyeClose1", true);
    showNode("eyeClose2", true);
    if (Node* night = bindChild(root, kScene, "night")) night->setOpacity(255);
    playEffect("sounds/completion.mp3");
    restartEmitter(kEndBurst);
    // The popup waits 3 seconds so that the end burst and the closed eyes are seen first.
    after(this, 3.0, [this] {
        showLevelUp();
        if (!levelUp) return;
        // The popup's capture button is this scene's camera from now on.
        cameraButton = dynamic_cast<Sprite*>(levelUp->returncapture());
        if (cameraButton) cameraButton->setVisible(true);
        cameraAllowed = true;
    });
}

// --- home and the camera ----------------------------------------------------------------------------

void GamePlaySceneLast::homeTapped() {
    // The hub's hand starts again from the first level; the menu tune replaces the lullaby.
    engine().store().setInt("HandPointerPosition", 0);
    stopbackGroundMusic();
    playbackGroundMusic("sounds/bg.mp3");
}

void GamePlaySceneLast::forwardButtonTapped() {
    disableSceneTouch();
    // Nothing answers touches or keys while the picture is taken; the listeners stay, for a failure.
    engine().events().setEnabled(false);
    if (Node* popup = cameraButton ? cameraButton->getParent() : nullptr) popup->setVisible(false);
    if (ParticleEmitter* sparkle = emitter(1)) {
        sparkle->stopSystem();
        sparkle->setVisible(false);
    }
    setScaleY(1.0f);   // the picture is taken unsqueezed
    MiniGameScene::forwardButtonTapped();
}

void GamePlaySceneLast::onScreenShot(bool succeed, const std::string& outputFile) {
    if (succeed) {
        keepPhoto(outputFile);
        // Listeners go first: the photo scene registers its own while it is built.
        engine().events().removeAllEventListeners();
        engine().director().replaceScene(game().scenes().create("GamePlaySceneSnapShot"), kPhotoFade);
        return;
    }
    // The capture failed: the popup comes back as it was, with touches and keys.
    log("bedroom photo not saved: " + outputFile);
    engine().events().setEnabled(true);
    enableSceneTouch();
    setSceneScale(this);
    if (photoFrame) photoFrame->setVisible(false);
    if (ParticleEmitter* sparkle = emitter(1)) {
        sparkle->stopSystem();   // the end of the camera touch was never delivered
        sparkle->setVisible(true);
    }
    if (cameraButton) {
        cameraButton->stopAllActions();
        cameraButton->setVisible(true);
        if (Node* popup = cameraButton->getParent()) popup->setVisible(true);
    }
}

}  // namespace mg
