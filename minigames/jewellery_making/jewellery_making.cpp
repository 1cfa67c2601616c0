// Jewellery making: the scene, its head-up values, the paged choice grids and the necklace station.
#include "minigames/jewellery_making/jewellery_making.h"

#include <algorithm>
#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "framework/scene_registry.h"

namespace mg {

static SceneRegistrar reg("GamePlaySceneJewleryMaking", [] { return GamePlaySceneJewleryMaking::createScene(); });

namespace {

using J = GamePlaySceneJewleryMaking;

constexpr int kBurst = 0;       // "particles/endScene.plist"
constexpr int kApplyBurst = 2;  // "particles/dressExp.plist"
constexpr const char* kSelection = "sounds/selection.mp3";

// The necklace timeline's rest frames, one per tool, by their names in the level's manifest.
constexpr const char* kToolRest[J::kTools] = {"outline", "drill", "spray", "chain", "styleTool", "glue"};

MiniGameLayout jewelleryLayout() {
    MiniGameLayout l;
    l.level = 5;
    l.camera = false;
    l.nextPosition = {210, 560};
    l.homePosition = {40, 560};
    l.soundPosition = {110, 560};
    l.emitters = {"particles/endScene.plist", "particles/tinyExp.plist", "particles/dressExp.plist"};
    l.emitterPositions = {Vec2{480, 320}, Vec2{480, 320}, Vec2{510, 50}};
    l.handPointerChild = "HandPointer";
    l.handPointerFile = "HandAni2.csb";
    l.handPointerClip = "HandAni";
    l.completionEffect = "CompletionEffect.csb";
    // The earring picks fly without closing the grid and without a trail (the third emitter is a burst).
    l.flightClosesGrid = false;
    l.flightTrail = false;
    l.manifest = "levels/JewleryMaking.json";
    return l;
}

std::string number(int n) { return std::to_string(n); }

}  // namespace

GamePlaySceneJewleryMaking::GamePlaySceneJewleryMaking() : MiniGameScene(jewelleryLayout()) {}

bool GamePlaySceneJewleryMaking::toolEnabled(int i) const {
    return i >= 0 && i < kTools && tools_[static_cast<size_t>(i)]->enabled;
}

Node* GamePlaySceneJewleryMaking::child(const std::string& path) { return bindChild(root, kSceneFile, path); }

void GamePlaySceneJewleryMaking::showHand(bool on) {
    if (handPointer) handPointer->setVisible(on);
}

bool GamePlaySceneJewleryMaking::build() {
    root = loadSceneRoot(kSceneFile, 0, &sceneTimeline_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame
    buildNecklace();
    buildEarrings();
    buildBracelet();
    return true;
}

void GamePlaySceneJewleryMaking::opening() {
    // The completion effect's stars are not used here; they stay still.
    if (completionNode)
        for (int s = 1; s <= 5; ++s)
            if (auto* star = dynamic_cast<ParticleEmitter*>(completionNode->getChildByName("Star" + number(s))))
                star->stopSystem();
    playEffect("sounds/jewallryMakingstart.mp3");
    after(this, 3.0, [this] { nextTool(0, nullptr); });
}

void GamePlaySceneJewleryMaking::touchBegan(Vec2 point) {
    // Earring items: the grid stays open, so a pick can be tried again until done.
    if (doneCount_ >= 3) return;
    const int index = gridItemAt(point);
    if (index >= 0) pickEarring(index, point);
}

// --- paged choices ------------------------------------------------------------------------------

void GamePlaySceneJewleryMaking::PagedChoice::bind(GamePlaySceneJewleryMaking& scene, const std::string& grid,
                                                   const std::string& button, Node* doneNode,
                                                   std::function<void(int)> choose, std::function<void()> finished) {
    if (doneNode) {
        done.node = doneNode;
        done.stops = false;
        done.tapSound = kSelection;
        done.onDone = std::move(finished);
        scene.addPiece(done);
    }
    for (int a = 0; a < 2; ++a) {
        TapTarget& arrow = arrows[static_cast<size_t>(a)];
        arrow.node = scene.child(grid + "/girdbtn" + number(a + 1));
        arrow.once = false;
        arrow.stops = false;
        arrow.tapSound = kSelection;
        arrow.onDone = [this, a] { showPage(a == 0 ? 1 : 0); };
        scene.addPiece(arrow);
    }
    for (int j = 0; j < kChoices; ++j) {
        TapTarget& b = buttons[static_cast<size_t>(j)];
        b.node = scene.child(grid + "/" + button + number(j));
        b.needsVisible = true;
        b.once = false;         // a choice may be tried again until its grid is done
        b.stops = false;
        b.onDone = [choose, j] { choose(j); };
        scene.addPiece(b);
    }
}

void GamePlaySceneJewleryMaking::PagedChoice::showPage(int page) {
    for (int j = 0; j < kChoices; ++j) {
        TapTarget& b = buttons[static_cast<size_t>(j)];
        const bool on = j / 3 == page;
        if (b.node) b.node->setVisible(on);
        b.enabled = on;
    }
}

void GamePlaySceneJewleryMaking::PagedChoice::enable(bool on) {
    for (int j = 0; j < kChoices; ++j) buttons[static_cast<size_t>(j)].enabled = on && j < 3;
    for (TapTarget& a : arrows) a.enabled = on;
    done.enabled = on && done.node;
}

// --- necklace --------------------------------------------------------------------------------------

void GamePlaySceneJewleryMaking::buildNecklace() {
    necklace_ = runTimeline(child("NeckleBg"), "jewlaryNeckleMaking.csb");
    for (int i = 0; i < kTools; ++i) {
        toolNodes_[i] = child("NeckleBg/btn" + number(i + 1));
        toolFrames_[i] = restFrame(kToolRest[i]);
    }
    for (int i = 0; i < 4; ++i) items_[i] = child("NeckleBg/item" + number(i));

    // Tool 0 draws the outline; tool 2 sprays the pendant gold while the plate and outline fade.
    outline_.tool = toolNodes_[0];
    outline_.target = outline_.layers.emplace_back(items_[0]);
    outline_.rubSound = "sounds/PencilSounds.mp3";
    outline_.onDone = [this] { outlineDrawn(); };
    outline_.onRelease = [this] { toolReleased(outline_, 0, 0.7f); };
    polish_.tool = toolNodes_[2];
    polish_.target = polish_.layers.emplace_back(items_[2]);
    polish_.rubSound = "sounds/rubbingsound.mp3";
    polish_.onRub = [this] {
        for (Node* n : {items_[1], items_[0]})
            if (n) n->setOpacity(static_cast<uint8_t>(std::max(0, n->getOpacity() - 1)));
    };
    polish_.onDone = [this] { pendantPolished(); };
    polish_.onRelease = [this] { toolReleased(polish_, 2, 0.43f); };
    setUpRub(outline_, 0);
    setUpRub(polish_, 2);

    // Tools 1, 3, 4 and 5 are taps; the touch goes on to the later checks.
    const std::pair<TapTarget*, void (J::*)()> taps[] = {
        {&drill_, &J::drill}, {&chain_, &J::showChain}, {&styleTool_, &J::openStyles}, {&glueTool_, &J::glue}};
    const int tapTool[] = {1, 3, 4, 5};
    for (int k = 0; k < 4; ++k) {
        TapTarget& t = *taps[k].first;
        const int i = tapTool[k];
        t.node = toolNodes_[i];
        t.stops = false;
        t.tapSound = kSelection;
        t.onDone = [this, i, step = taps[k].second] {
            startTool(i);
            (this->*step)();
        };
    }
    for (Piece* p : tools_) addPiece(*p);

    // The style grid, then the colour grid with its done button.
    styles_.bind(*this, "NeckleBg/gridstyle", "stylebtn", nullptr, [this](int j) { chooseStyle(j); });
    colours_.bind(*this, "NeckleBg/gridstyleColour", "stylebtn", child("NeckleBg/gridstyleColour/done"),
                  [this](int k) { chooseColour(k); }, [this] { coloursDone(); });
    for (int m = 0; m < 2; ++m) {
        movingStones_[m] = dynamic_cast<Sprite*>(child("NeckleBg/Moveston" + number(m)));
        setStones_[m] = dynamic_cast<Sprite*>(child("NeckleBg/dummy/stone" + number(m + 1)));
    }
    bigStone_.node = items_[3];
    bigStone_.stops = false;
    bigStone_.onDone = [this] { setBigStone(); };
    addPiece(bigStone_);
    style_ = colour_ = 0;
}

void GamePlaySceneJewleryMaking::setUpRub(RubTarget& rub, int i) {
    rub.bindHome();
    rub.pickUpSound = kSelection;
    rub.onPickUp = [this, &rub, i] {
        startTool(i);
        if (rub.tool) rub.tool->setScale(1.0f);
        showHand(true);
    };
    rub.onRub = [this, fade = rub.onRub] {
        showHand(false);
        if (fade) fade();
    };
}

void GamePlaySceneJewleryMaking::startTool(int i) {
    if (necklace_) necklace_->stopClip();
    pauseAt(necklace_, toolFrames_[i]);
}

void GamePlaySceneJewleryMaking::nextTool(int i, const char* voice) {
    if (voice) playEffect(voice);
    playClip(necklace_, "btnAni" + number(i), true);
    tools_[static_cast<size_t>(i)]->enabled = true;
}

void GamePlaySceneJewleryMaking::toolReleased(RubTarget& tool, int i, float restScale) {
    // Off until its attention clip comes back; the opacity drawn so far stays.
    tool.enabled = false;
    showHand(false);
    if (tool.tool) tool.tool->setScale(restScale);
    after(this, 0.5, [this, i] { nextTool(i, nullptr); });
}

void GamePlaySceneJewleryMaking::outlineDrawn() {
    stopAllEffect();
    showHand(false);
    if (outline_.tool) outline_.tool->setScale(0.7f);
    runSteps(this, {
        {0.5, [this] { restartEmitter(kBurst); playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] { nextTool(1, "sounds/cuttingcrownstr.mp3"); }},
    });
}

void GamePlaySceneJewleryMaking::drill() {
    playClip(necklace_, "DrillWorking");
    runSteps(this, {
        {0.5, [this] { playEffect("sounds/drillcutter.mp3", true); }},
        {5.1666, [this] { stopAllEffect(); restartEmitter(kBurst); playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] { nextTool(2, "sounds/goldenspraystr.mp3"); }},
    });
}

void GamePlaySceneJewleryMaking::pendantPolished() {
    stopAllEffect();
    showHand(false);
    for (Node* n : {items_[1], items_[0]})
        if (n) n->setOpacity(0);
    if (polish_.tool) polish_.tool->setScale(0.43f);
    runSteps(this, {
        {0.5, [this] { restartEmitter(kBurst); }},
        {1.0, [this] { playClip(necklace_, "DummyBackCome"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {1.5, [this] { nextTool(3, nullptr); }},
    });
}

void GamePlaySceneJewleryMaking::showChain() {
    playClip(necklace_, "ChainShow");
    runSteps(this, {
        {0.6666, [this] { playEffect("sounds/chainselect.mp3"); }},
        {1.0, [this] { restartEmitter(kBurst); }},
        {1.0, [this] { playClip(necklace_, "RemoveButton"); }},
        {1.5, [this] { nextTool(4, nullptr); }},
    });
}

void GamePlaySceneJewleryMaking::openStyles() {
    playClip(necklace_, "styleSelectionGridCome");
    after(this, 1.0, [this] { styles_.enable(true); });
}

void GamePlaySceneJewleryMaking::chooseStyle(int j) {
    // The style is final: every style button and both arrows go off for good.
    style_ = j;
    styles_.enable(false);
    for (int k = 0; k < kChoices; ++k)
        if (auto* b = dynamic_cast<Sprite*>(colours_.buttons[k].node))
            b->setTexture("NeckleStoneApply/Small" + number(j + 1) + "/" + number(k + 1) + ".png");
    const std::string first = "NeckleStoneApply/" + number(j + 1) + "/1.png";
    for (Sprite* s : movingStones_)
        if (s) s->setTexture(first);
    for (Sprite* s : setStones_)
        if (s) {
            s->setTexture(first);
            s->setVisible(true);
        }
    playEffect("sounds/coloursleect.mp3");
    runSteps(this, {
        {1.0, [this] { playClip(necklace_, "StyleColourGridCome"); }},
        {1.0, [this] { colours_.enable(true); }},
    });
}

void GamePlaySceneJewleryMaking::chooseColour(int k) {
    const std::string stone = "NeckleStoneApply/" + number(style_ + 1) + "/" + number(k + 1) + ".png";
    for (Sprite* s : movingStones_)
        if (s) s->setTexture(stone);
    colour_ = k + 1;
    if (ParticleEmitter* burst = emitter(kApplyBurst); burst && items_[3] && items_[3]->getParent())
        placeAtWorld(burst, items_[3]->getParent()->convertToWorldSpace(items_[3]->getPosition()));
    applyChoice(necklace_, "StoneMove", [this, stone] {
        for (Sprite* s : setStones_)
            if (s) s->setTexture(stone);
    });
}

void GamePlaySceneJewleryMaking::applyChoice(const std::shared_ptr<Timeline>& timeline, const char* clip,
                                             std::function<void()> land) {
    playEffect(kSelection);
    // No touches while the choice flies into place.
    busy = true;
    playClip(timeline, clip);
    after(this, 0.6666, [this, land = std::move(land)] {
        restartEmitter(kApplyBurst);
        playEffect("sounds/NeckleStoneApply/" + number(engine().director().random().uniformInt(0, 3)) + ".mp3");
        land();
        busy = false;
    });
}

void GamePlaySceneJewleryMaking::coloursDone() {
    colours_.enable(false);
    playClip(necklace_, "RemoveColourGrid");
    runSteps(this, {
        {1.0, [this] { restartEmitter(kBurst); }},
        {1.0, [this] { nextTool(5, "sounds/glueaddstr.mp3"); }},
    });
}

void GamePlaySceneJewleryMaking::glue() {
    playClip(necklace_, "GlueDown");
    runSteps(this, {
        {0.5, [this] { playEffect("sounds/gluedropsound.mp3"); }},
        {0.8888, [this] { playEffect("sounds/gluedropsound.mp3"); }},
        {1.0, [this] { restartEmitter(kBurst); playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] {
             if (handPointer) handPointer->setPosition(743.39f, 359.38f);
             showHand(true);
             bigStone_.enabled = true;
         }},
    });
}

void GamePlaySceneJewleryMaking::setBigStone() {
    showHand(false);
    playClip(necklace_, "StoneMoveonPlace");
    playEffect("sounds/big-stone-apply.mp3");
    runSteps(this, {
        {1.0, [this] { restartEmitter(kBurst); }},
        {1.0, [this] { playClip(sceneTimeline_, "RemoveNeckleBg"); }},
        {1.5, [this] { openEarrings(); }},
    });
}

}  // namespace mg
