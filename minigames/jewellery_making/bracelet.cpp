// Jewellery making, the bracelet station: a chain design from a paged grid, then five stones dragged
// into the five slots of the bracelet; the fifth ends the level with the level-up popup.
#include "engine/action/steps.h"
#include "minigames/jewellery_making/jewellery_making.h"

namespace mg {

namespace {

constexpr int kBurst = 0;       // "particles/endScene.plist"
constexpr const char* kSelection = "sounds/selection.mp3";

}  // namespace

void GamePlaySceneJewleryMaking::Bracelet::build() {
    timeline_ = runTimeline(scene.child("BarselectBg"), "JewlaryBreslectMaking.csb");
    hand_ = scene.child("BarselectBg/HandPointer");
    handTimeline_ = runTimeline(hand_, "jewlaryBarHandPointer.csb");
    showHand(false);
    playClip(handTimeline_, "HandAni", true);
    frames_ = {scene.restFrame("designGrid"), scene.restFrame("stoneGrid")};

    for (int i = 0; i < 2; ++i) {
        TapTarget& b = mainButtons_[static_cast<size_t>(i)];
        b.node = scene.child("BarselectBg/Mainbtn" + std::to_string(i));
        b.stops = false;
        b.tapSound = kSelection;
        b.onDone = [this, i] {
            if (timeline_) timeline_->stopClip();
            pauseAt(timeline_, frames_[static_cast<size_t>(i)]);
            if (i == 0) openDesigns(); else openStones();
        };
        scene.addPiece(b);
    }
    designs_.bind(scene, "BarselectBg/Designgrid", "design", scene.child("BarselectBg/donebtn"),
                  [this](int j) { chooseDesign(j); }, [this] { designsDone(); });
    flyingChain_ = dynamic_cast<Sprite*>(scene.child("BarselectBg/DesingMove"));
    chainOnStand_ = dynamic_cast<Sprite*>(scene.child("BarselectBg/stand/Design1"));

    std::vector<Node*> slots;
    for (int s = 0; s < kStones; ++s) {
        slots.push_back(scene.child("BarselectBg/dummy" + std::to_string(s)));
        slotStones_[s] = dynamic_cast<Sprite*>(scene.child("BarselectBg/stand/stone" + std::to_string(s + 1)));
    }
    for (int t = 0; t < kStones; ++t) {
        DragTarget& d = stones_[static_cast<size_t>(t)];
        d.node = scene.child("BarselectBg/stone" + std::to_string(t));
        d.targets = slots;
        // Slots are tried in order, so over two free slots the lower-numbered one takes the stone.
        d.accepts = [this](int s) {
            Sprite* shown = slotStones_[static_cast<size_t>(s)];
            return shown && !shown->isVisible();
        };
        // Back at its rest position at once (hidden until the stone grid returns).
        d.returnsOnDrop = true;
        d.pickUpSound = kSelection;
        d.onPickUp = [this] { showHand(false); };
        d.onRelease = [this] { showHand(true); };
        d.onDone = [this, t](int s) { placeStone(t, s); };
        scene.addPiece(d);
    }
    design = 0;
    placed = -1;
}

void GamePlaySceneJewleryMaking::Bracelet::open() {
    playClip(timeline_, "ButtonAni0", true);
    mainButtons_[0].enabled = true;
}

void GamePlaySceneJewleryMaking::Bracelet::openDesigns() {
    playClip(timeline_, "DesignGridCome");
    after(&scene, 1.0, [this] { designs_.enable(true); });
}

void GamePlaySceneJewleryMaking::Bracelet::chooseDesign(int j) {
    const std::string chain = "BracelateMaking/chain/" + std::to_string(j + 1) + ".png";
    if (flyingChain_) flyingChain_->setTexture(chain);
    design = j + 1;
    scene.applyChoice(timeline_, "DesignMove", [this, chain] {
        if (chainOnStand_) {
            chainOnStand_->setTexture(chain);
            chainOnStand_->setVisible(true);
        }
    });
}

void GamePlaySceneJewleryMaking::Bracelet::designsDone() {
    designs_.enable(false);
    playClip(timeline_, "DesignGridRemove");
    runSteps(&scene, {
        {1.0, [this] { scene.restartEmitter(kBurst); }},
        {1.0, [this] {
             playClip(timeline_, "ButtonAni1", true);
             mainButtons_[1].enabled = true;
         }},
    });
}

void GamePlaySceneJewleryMaking::Bracelet::openStones() {
    playClip(timeline_, "StoneGridCome");
    after(&scene, 0.5, [this] {
        for (DragTarget& d : stones_) d.bindHome();
        enableStones(true);
        showHand(true);
    });
}

void GamePlaySceneJewleryMaking::Bracelet::showHand(bool on) {
    if (hand_) hand_->setVisible(on);
}

void GamePlaySceneJewleryMaking::Bracelet::enableStones(bool on) {
    for (DragTarget& d : stones_) d.enabled = on;
}

void GamePlaySceneJewleryMaking::Bracelet::placeStone(int t, int slot) {
    DragTarget& stone = stones_[static_cast<size_t>(t)];
    if (stone.node) stone.node->setVisible(false);
    if (Sprite* shown = slotStones_[static_cast<size_t>(slot)]) {
        shown->setTexture("BracelateMaking/Diamonds/" + std::to_string(slot + 1) + "/" + std::to_string(t + 1) + ".png");
        shown->setVisible(true);
    }
    ++placed;
    // Whether this stone is the fifth is known now: a stone placed within the next 0.6666 s must not make
    // this chain end the level as well (two popups).
    const bool fifth = placed == 4;
    playClip(timeline_, "StoneGridOut");
    after(&scene, 0.6666, [this, t, fifth] {
        scene.playEffect("sounds/braslet-stone-dragged.mp3");
        if (fifth) {
            scene.restartEmitter(kBurst);
            enableStones(false);
            after(&scene, 1.0, [this] { scene.showLevelUp(); });
            return;
        }
        if (Node* n = stones_[static_cast<size_t>(t)].node) n->setVisible(true);
        playClip(timeline_, "StoneGridCome");
        // A re-enable still pending from an earlier stone must not wake the stones after the fifth.
        after(&scene, 1.0, [this] { enableStones(placed < 4); });
    });
}

}  // namespace mg
