// Jewellery making, the bracelet station: a chain design from a paged grid, then five stones dragged
// into the five slots of the bracelet; the fifth ends the level with the level-up popup.
#include "engine/action/steps.h"
#include "minigames/jewellery_making/jewellery_making.h"

namespace mg {

namespace {

constexpr int kBurst = 0;       // "particles/endScene.plist"
constexpr const char* kSelection = "sounds/selection.mp3";

}  // namespace

void GamePlaySceneJewleryMaking::buildBracelet() {
    bracelet_ = runTimeline(child("BarselectBg"), "JewlaryBreslectMaking.csb");
    braceletHandNode_ = child("BarselectBg/HandPointer");
    braceletHand_ = runTimeline(braceletHandNode_, "jewlaryBarHandPointer.csb");
    if (braceletHandNode_) braceletHandNode_->setVisible(false);
    playClip(braceletHand_, "HandAni", true);
    braceletFrames_ = {restFrame("designGrid"), restFrame("stoneGrid")};

    for (int i = 0; i < 2; ++i) {
        TapTarget& b = mainButtons_[static_cast<size_t>(i)];
        b.node = child("BarselectBg/Mainbtn" + std::to_string(i));
        b.stops = false;
        b.tapSound = kSelection;
        b.onDone = [this, i] {
            if (bracelet_) bracelet_->stopClip();
            pauseAt(bracelet_, braceletFrames_[static_cast<size_t>(i)]);
            if (i == 0) openDesigns(); else openStones();
        };
        addPiece(b);
    }
    designs_.bind(*this, "BarselectBg/Designgrid", "design", child("BarselectBg/donebtn"),
                  [this](int j) { chooseDesign(j); }, [this] { designsDone(); });
    flyingChain_ = dynamic_cast<Sprite*>(child("BarselectBg/DesingMove"));
    chainOnStand_ = dynamic_cast<Sprite*>(child("BarselectBg/stand/Design1"));

    std::vector<Node*> slots;
    for (int s = 0; s < kStones; ++s) {
        slots.push_back(child("BarselectBg/dummy" + std::to_string(s)));
        slotStones_[s] = dynamic_cast<Sprite*>(child("BarselectBg/stand/stone" + std::to_string(s + 1)));
    }
    for (int t = 0; t < kStones; ++t) {
        DragTarget& d = stones_[static_cast<size_t>(t)];
        d.node = child("BarselectBg/stone" + std::to_string(t));
        d.targets = slots;
        // Slots are tried in order, so over two free slots the lower-numbered one takes the stone.
        d.accepts = [this](int s) {
            Sprite* shown = slotStones_[static_cast<size_t>(s)];
            return shown && !shown->isVisible();
        };
        // Back at its rest position at once (hidden until the stone grid returns).
        d.returnsOnDrop = true;
        d.pickUpSound = kSelection;
        d.onPickUp = [this] {
            if (braceletHandNode_) braceletHandNode_->setVisible(false);
        };
        d.onRelease = [this] {
            if (braceletHandNode_) braceletHandNode_->setVisible(true);
        };
        d.onDone = [this, t](int s) { placeStone(t, s); };
        addPiece(d);
    }
    design_ = 0;
    placed_ = -1;
}

void GamePlaySceneJewleryMaking::openBracelet() {
    playClip(bracelet_, "ButtonAni0", true);
    mainButtons_[0].enabled = true;
}

void GamePlaySceneJewleryMaking::openDesigns() {
    playClip(bracelet_, "DesignGridCome");
    after(this, 1.0, [this] { designs_.enable(true); });
}

void GamePlaySceneJewleryMaking::chooseDesign(int j) {
    const std::string chain = "BracelateMaking/chain/" + std::to_string(j + 1) + ".png";
    if (flyingChain_) flyingChain_->setTexture(chain);
    design_ = j + 1;
    applyChoice(bracelet_, "DesignMove", [this, chain] {
        if (chainOnStand_) {
            chainOnStand_->setTexture(chain);
            chainOnStand_->setVisible(true);
        }
    });
}

void GamePlaySceneJewleryMaking::designsDone() {
    designs_.enable(false);
    playClip(bracelet_, "DesignGridRemove");
    runSteps(this, {
        {1.0, [this] { restartEmitter(kBurst); }},
        {1.0, [this] {
             playClip(bracelet_, "ButtonAni1", true);
             mainButtons_[1].enabled = true;
         }},
    });
}

void GamePlaySceneJewleryMaking::openStones() {
    playClip(bracelet_, "StoneGridCome");
    after(this, 0.5, [this] {
        for (DragTarget& d : stones_) d.bindHome();
        enableStones(true);
        if (braceletHandNode_) braceletHandNode_->setVisible(true);
    });
}

void GamePlaySceneJewleryMaking::enableStones(bool on) {
    for (DragTarget& d : stones_) d.enabled = on;
}

void GamePlaySceneJewleryMaking::placeStone(int t, int slot) {
    DragTarget& stone = stones_[static_cast<size_t>(t)];
    if (stone.node) stone.node->setVisible(false);
    if (Sprite* shown = slotStones_[static_cast<size_t>(slot)]) {
        shown->setTexture("BracelateMaking/Diamonds/" + std::to_string(slot + 1) + "/" + std::to_string(t + 1) + ".png");
        shown->setVisible(true);
    }
    ++placed_;
    // Whether this stone is the fifth is known now: a stone placed within the next 0.6666 s must not make
    // this chain end the level as well (two popups).
    const bool fifth = placed_ == 4;
    playClip(bracelet_, "StoneGridOut");
    after(this, 0.6666, [this, t, fifth] {
        playEffect("sounds/braslet-stone-dragged.mp3");
        if (fifth) {
            restartEmitter(kBurst);
            enableStones(false);
            after(this, 1.0, [this] { showLevelUp(); });
            return;
        }
        if (Node* n = stones_[static_cast<size_t>(t)].node) n->setVisible(true);
        playClip(bracelet_, "StoneGridCome");
        // A re-enable still pending from an earlier stone must not wake the stones after the fifth.
        after(this, 1.0, [this] { enableStones(placed_ < 4); });
    });
}

}  // namespace mg
