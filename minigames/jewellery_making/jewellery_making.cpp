// Jewellery making: the scene, its head-up values, the paged choice grids and the necklace station.
#include "minigames/jewellery_making/jewellery_making.h"

#include <algorithm>
#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"

namespace mg {

// Sets up the jewellery scene and runs its necklace station as a chain of timed steps. build()
// loads the scene root and lets the three stations bind their nodes; opening() then wakes the
// first tool. From there nextTool() plays a tool's attention clip and enables it, the tool's
// handler stops that clip and plays its own, and a later timed step wakes the next stage. The
// style and colour grids share PagedChoice, and the big stone's final step opens the earrings. The
// necklace's build() has to run before any tool starts, because the handlers use the nodes and
// rest frames it stores.
static LevelRegistrar<GamePlaySceneJewleryMaking> reg("GamePlaySceneJewleryMaking");

namespace {

using J = GamePlaySceneJewleryMaking;

constexpr int kBurst = 0;       // "particles/endScene.plist"
constexpr int kApplyBurst = 2;  // "particles/dressExp.plist"
constexpr const char* kSelection = "sounds/selection.mp3";

// The necklace timeline's rest frames, one per tool, by their names in the level's manifest.
constexpr const char* kToolRest[J::kTools] = {"outline", "drill", "spray", "chain", "styleTool", "glue"};

MiniGameLayout jewelleryLayout() {
    MiniGameLayout l = workshopLayout(5);
    l.camera = false;
    l.nextPosition = {210, 560};
    l.homePosition = {40, 560};
    l.soundPosition = {110, 560};
    l.emitters[2] = "particles/dressExp.plist";   // the choices' burst
    // The earring picks fly without closing the grid and without a trail (the third emitter is a burst).
    l.flightClosesGrid = false;
    l.flightTrail = false;
    l.manifest = "levels/JewleryMaking.json";
    return l;
}

std::string number(int n) { return std::to_string(n); }

}  // namespace

GamePlaySceneJewleryMaking::GamePlaySceneJewleryMaking() : MiniGameScene(jewelleryLayout()) {}

Node* GamePlaySceneJewleryMaking::child(const std::string& path) { return bindChild(root, kSceneFile, path); }

bool GamePlaySceneJewleryMaking::build() {
    root = loadSceneRoot(kSceneFile, 0, &sceneTimeline_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame
    necklace_.build();
    earrings_.build();
    bracelet_.build();
    return true;
}

void GamePlaySceneJewleryMaking::opening() {
    // The completion effect's stars are not used here; they stay still.
    if (completionNode)
        for (int s = 1; s <= 5; ++s)
            if (auto* star = dynamic_cast<ParticleEmitter*>(completionNode->getChildByName("Star" + number(s))))
                star->stopSystem();
    playEffect("sounds/jewallryMakingstart.mp3");
    after(this, 3.0, [this] { necklace_.start(); });
}

// Just the earrings need the raw touch: their grid items are not pieces. Earrings::touch() itself
// ignores points off the grid and touches after the third round.
void GamePlaySceneJewleryMaking::touchBegan(Vec2 point) { earrings_.touch(point); }

void GamePlaySceneJewleryMaking::applyChoice(const std::shared_ptr<Timeline>& timeline, const char* clip,
                                             std::function<void()> land) {
    playEffect(kSelection);
    // No touches while the choice flies into place.
    busy = true;
    playClip(timeline, clip);
    // `land` is moved into the delayed call, so it must own what it uses and must not be empty:
    // calling an empty std::function throws. It runs before busy is cleared, so the picture is in
    // place by the time touches return.
    after(this, 0.6666, [this, land = std::move(land)] {
        restartEmitter(kApplyBurst);
        playEffect("sounds/NeckleStoneApply/" + number(engine().director().random().uniformInt(0, 3)) + ".mp3");
        land();
        busy = false;
    });
}

// --- paged choices ------------------------------------------------------------------------------

void J::PagedChoice::bind(J& scene, const std::string& grid, const std::string& button, Node* doneNode,
                          std::function<void(int)> choose, std::function<void()> finished) {
    // The style grid passes no done node, so nothing is added for it and `finished` is dropped.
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
        // A tap target with `once` set disables itself on its first tap; the arrows have to keep
        // turning pages.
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
        // `choose` is copied into each of the six handlers, which outlive this call.
        b.onDone = [choose, j] { choose(j); };
        scene.addPiece(b);
    }
}

// Buttons 0–2 are page 0 and 3–5 page 1, by j / 3. This enables buttons whether or not the grid is
// in use, so enable(false) must also switch the arrows off: a later arrow tap would bring a
// finished grid back to life.
void J::PagedChoice::showPage(int page) {
    for (int j = 0; j < kChoices; ++j) {
        TapTarget& b = buttons[static_cast<size_t>(j)];
        const bool on = j / 3 == page;
        if (b.node) b.node->setVisible(on);
        b.enabled = on;
    }
}

// Changes what can be tapped, not what is shown, so it relies on page 0 being the visible one when
// the grid opens. A grid without a done node keeps done disabled.
void J::PagedChoice::enable(bool on) {
    for (int j = 0; j < kChoices; ++j) buttons[static_cast<size_t>(j)].enabled = on && j < 3;
    for (TapTarget& a : arrows) a.enabled = on;
    done.enabled = on && done.node;
}

// --- necklace --------------------------------------------------------------------------------------

void J::Necklace::build() {
    timeline_ = runTimeline(scene.child("NeckleBg"), "jewlaryNeckleMaking.csb");
    for (int i = 0; i < kTools; ++i) {
        toolNodes_[i] = scene.child("NeckleBg/btn" + number(i + 1));
        toolFrames_[i] = scene.restFrame(kToolRest[i]);
    }
    for (int i = 0; i < 4; ++i) items_[i] = scene.child("NeckleBg/item" + number(i));

    // Tool 0 draws the outline; tool 2 sprays the pendant gold while the plate and outline fade.
    outline_.tool = toolNodes_[0];
    // emplace_back returns the new element, so the node the tool rubs over is also the layer whose
    // opacity the rub changes.
    outline_.target = outline_.layers.emplace_back(items_[0]);
    outline_.rubSound = "sounds/PencilSounds.mp3";
    outline_.onDone = [this] { outlineDrawn(); };
    outline_.onRelease = [this] { toolReleased(outline_, 0, 0.7f); };
    polish_.tool = toolNodes_[2];
    polish_.target = polish_.layers.emplace_back(items_[2]);
    polish_.rubSound = "sounds/rubbingsound.mp3";
    // Runs for each rub move that counts. The subtraction is done in int and held at 0 before the
    // cast; without that, an opacity of 0 would wrap round to 255.
    polish_.onRub = [this] {
        for (Node* n : {items_[1], items_[0]})
            if (n) n->setOpacity(static_cast<uint8_t>(std::max(0, n->getOpacity() - 1)));
    };
    polish_.onDone = [this] { pendantPolished(); };
    polish_.onRelease = [this] { toolReleased(polish_, 2, 0.43f); };
    // Must follow the onRub assignment above: setUpRub wraps whatever handler is there, and a
    // handler assigned afterwards would replace the wrapper that hides the hint hand.
    setUpRub(outline_, 0);
    setUpRub(polish_, 2);

    // Tools 1, 3, 4 and 5 are taps; the touch goes on to the later checks.
    const std::pair<TapTarget*, void (Necklace::*)()> taps[] = {{&drill_, &Necklace::drill},
                                                             {&chain_, &Necklace::showChain},
                                                             {&styleTool_, &Necklace::openStyles},
                                                             {&glueTool_, &Necklace::glue}};
    // Runs parallel to `taps`: entry k there belongs to tool tapTool[k], so the two lists must be
    // changed together.
    const int tapTool[] = {1, 3, 4, 5};
    for (int k = 0; k < 4; ++k) {
        TapTarget& t = *taps[k].first;
        const int i = tapTool[k];
        t.node = toolNodes_[i];
        t.stops = false;
        t.tapSound = kSelection;
        // startTool comes first because it stops the timeline and pauses it at the rest frame; the
        // step then plays its own clip on that same timeline. The other way round the step's clip
        // would be cut off.
        t.onDone = [this, i, step = taps[k].second] {
            startTool(i);
            (this->*step)();
        };
    }
    for (Piece* p : tools_) scene.addPiece(*p);

    // The style grid, then the colour grid with its done button.
    styles_.bind(scene, "NeckleBg/gridstyle", "stylebtn", nullptr, [this](int j) { chooseStyle(j); });
    colours_.bind(scene, "NeckleBg/gridstyleColour", "stylebtn", scene.child("NeckleBg/gridstyleColour/done"),
                  [this](int k) { chooseColour(k); }, [this] { coloursDone(); });
    // The flying stones are numbered from 0 in the scene and the set ones from 1, hence the m + 1
    // on the second name alone.
    for (int m = 0; m < 2; ++m) {
        movingStones_[m] = dynamic_cast<Sprite*>(scene.child("NeckleBg/Moveston" + number(m)));
        setStones_[m] = dynamic_cast<Sprite*>(scene.child("NeckleBg/dummy/stone" + number(m + 1)));
    }
    bigStone_.node = items_[3];
    bigStone_.stops = false;
    bigStone_.onDone = [this] { setBigStone(); };
    scene.addPiece(bigStone_);
    style = colour = 0;
}

bool J::Necklace::toolEnabled(int i) const {
    return i >= 0 && i < kTools && tools_[static_cast<size_t>(i)]->enabled;
}

void J::Necklace::setUpRub(RubTarget& rub, int i) {
    rub.bindHome();
    rub.pickUpSound = kSelection;
    // Holds `rub` by reference, which works because both rub tools are members of this station.
    // The full scale set here is undone by toolReleased() or by the tool's finishing handler.
    rub.onPickUp = [this, &rub, i] {
        startTool(i);
        if (rub.tool) rub.tool->setScale(1.0f);
        scene.showHint(true);
    };
    // The capture copies the old onRub before the assignment replaces it, so the tool's own effect
    // still runs after the hint is hidden.
    rub.onRub = [this, fade = rub.onRub] {
        scene.showHint(false);
        if (fade) fade();
    };
}

void J::Necklace::startTool(int i) {
    if (timeline_) timeline_->stopClip();
    pauseAt(timeline_, toolFrames_[i]);
}

// A null voice means no spoken line. The tool is enabled here and not in its own step, so tools
// open strictly in the order the steps call for them.
void J::Necklace::nextTool(int i, const char* voice) {
    if (voice) scene.playEffect(voice);
    playClip(timeline_, "btnAni" + number(i), true);
    tools_[static_cast<size_t>(i)]->enabled = true;
}

void J::Necklace::toolReleased(RubTarget& tool, int i, float restScale) {
    // Off until its attention clip comes back; the opacity drawn so far stays.
    tool.enabled = false;
    scene.showHint(false);
    if (tool.tool) tool.tool->setScale(restScale);
    // Runs after a release short of completion. A finished rub clears its dragging flag first, so
    // Carried::ended() returns early and this cannot re-enable a tool whose work is done.
    after(&scene, 0.5, [this, i] { nextTool(i, nullptr); });
}

void J::Necklace::outlineDrawn() {
    scene.stopAllEffect();
    scene.showHint(false);
    if (outline_.tool) outline_.tool->setScale(0.7f);
    runSteps(&scene, {
        {0.5, [this] { scene.restartEmitter(kBurst); scene.playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] { nextTool(1, "sounds/cuttingcrownstr.mp3"); }},
    });
}

void J::Necklace::drill() {
    playClip(timeline_, "DrillWorking");
    // The drill sound is ended by stopAllEffect in the second step, which has to precede the star
    // sound there or it would silence that too.
    runSteps(&scene, {
        {0.5, [this] { scene.playEffect("sounds/drillcutter.mp3", true); }},
        {5.1666, [this] { scene.stopAllEffect(); scene.restartEmitter(kBurst); scene.playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] { nextTool(2, "sounds/goldenspraystr.mp3"); }},
    });
}

void J::Necklace::pendantPolished() {
    scene.stopAllEffect();
    scene.showHint(false);
    // Each rub took just 1 off these two layers, so they may still be partly visible when the
    // polish completes; this clears the rest.
    for (Node* n : {items_[1], items_[0]})
        if (n) n->setOpacity(0);
    // Same rest scale as on release, repeated because onRelease does not run when a rub completes.
    if (polish_.tool) polish_.tool->setScale(0.43f);
    runSteps(&scene, {
        {0.5, [this] { scene.restartEmitter(kBurst); }},
        {1.0, [this] { playClip(timeline_, "DummyBackCome"); scene.playEffect("sounds/PopUpComeSound.mp3"); }},
        {1.5, [this] { nextTool(3, nullptr); }},
    });
}

void J::Necklace::showChain() {
    playClip(timeline_, "ChainShow");
    runSteps(&scene, {
        {0.6666, [this] { scene.playEffect("sounds/chainselect.mp3"); }},
        {1.0, [this] { scene.restartEmitter(kBurst); }},
        {1.0, [this] { playClip(timeline_, "RemoveButton"); }},
        {1.5, [this] { nextTool(4, nullptr); }},
    });
}

void J::Necklace::openStyles() {
    playClip(timeline_, "styleSelectionGridCome");
    // The first page starts answering one second after the grid's entry clip begins.
    after(&scene, 1.0, [this] { styles_.enable(true); });
}

void J::Necklace::chooseStyle(int j) {
    // The style is final: every style button and both arrows go off for good.
    style = j;
    styles_.enable(false);
    // Dresses the colour buttons in the chosen style. Style 2 with button 0 gives
    // "NeckleStoneApply/Small3/1.png": indexes count from 0, files from 1.
    for (int k = 0; k < kChoices; ++k)
        if (auto* b = dynamic_cast<Sprite*>(colours_.buttons[k].node))
            b->setTexture("NeckleStoneApply/Small" + number(j + 1) + "/" + number(k + 1) + ".png");
    // The first colour serves as the starting picture, so the stones are dressed even if done is
    // tapped before a colour is picked; `colour` then stays 0.
    const std::string first = "NeckleStoneApply/" + number(j + 1) + "/1.png";
    for (Sprite* s : movingStones_)
        if (s) s->setTexture(first);
    for (Sprite* s : setStones_)
        if (s) {
            s->setTexture(first);
            s->setVisible(true);
        }
    scene.playEffect("sounds/coloursleect.mp3");
    runSteps(&scene, {
        {1.0, [this] { playClip(timeline_, "StyleColourGridCome"); }},
        {1.0, [this] { colours_.enable(true); }},
    });
}

void J::Necklace::chooseColour(int k) {
    // With style 2 and k 4 this is "NeckleStoneApply/3/5.png", and `colour` becomes 5.
    const std::string stone = "NeckleStoneApply/" + number(style + 1) + "/" + number(k + 1) + ".png";
    // The flying stones change at once, while the set ones keep their old picture until the flight
    // lands.
    for (Sprite* s : movingStones_)
        if (s) s->setTexture(stone);
    colour = k + 1;
    // The item's position is in its parent's space, so the parent is needed to move the burst
    // there before applyChoice restarts it.
    if (ParticleEmitter* burst = scene.emitter(kApplyBurst); burst && items_[3] && items_[3]->getParent())
        placeAtWorld(burst, items_[3]->getParent()->convertToWorldSpace(items_[3]->getPosition()));
    scene.applyChoice(timeline_, "StoneMove", [this, stone] {
        for (Sprite* s : setStones_)
            if (s) s->setTexture(stone);
    });
}

void J::Necklace::coloursDone() {
    // Off before the grid leaves, so a tap during the closing clip cannot start another stone
    // flight.
    colours_.enable(false);
    playClip(timeline_, "RemoveColourGrid");
    runSteps(&scene, {
        {1.0, [this] { scene.restartEmitter(kBurst); }},
        {1.0, [this] { nextTool(5, "sounds/glueaddstr.mp3"); }},
    });
}

void J::Necklace::glue() {
    playClip(timeline_, "GlueDown");
    runSteps(&scene, {
        {0.5, [this] { scene.playEffect("sounds/gluedropsound.mp3"); }},
        {0.8888, [this] { scene.playEffect("sounds/gluedropsound.mp3"); }},
        {1.0, [this] { scene.restartEmitter(kBurst); scene.playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] {
             if (scene.handPointer) scene.handPointer->setPosition(743.39f, 359.38f);
             scene.showHint(true);
             bigStone_.enabled = true;
         }},
    });
}

void J::Necklace::setBigStone() {
    scene.showHint(false);
    playClip(timeline_, "StoneMoveonPlace");
    scene.playEffect("sounds/big-stone-apply.mp3");
    runSteps(&scene, {
        {1.0, [this] { scene.restartEmitter(kBurst); }},
        {1.0, [this] { playClip(scene.sceneTimeline_, "RemoveNeckleBg"); }},
        {1.5, [this] { scene.earrings_.open(); }},
    });
}

}  // namespace mg
