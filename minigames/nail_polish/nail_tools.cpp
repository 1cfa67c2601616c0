// Nail polish, hands on: the shape card, the brush over five nails, the sticker sheet, the ring and
// the bracelet, each carried by the one tool sprite while the finger moves, and what a release does.
#include <algorithm>
#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "minigames/nail_polish/nail_polish.h"

namespace mg {

namespace {

constexpr const char* kBrushSound = "sounds/nailpolishbrush.mp3";
const Vec2 kBrushRest{-196.37f, 333.87f};     // off the left edge, where the brush goes after the last nail

int randomOfFive() { return engine().director().random().uniformInt(0, 4); }

}  // namespace

void GamePlaySceneNailPolish::makeTools() {
    tools_ = {&shapeCard_, &brush_, &stickerSheet_, &ring_, &braceletTool_};
    for (int c = 0; c < kCategories; ++c) {
        DragTarget& t = *tools_[c];
        // A pick starts the drag itself: the pieces never answer a touch of their own.
        t.node = tool_;
        t.onRelease = [this, c] { release(static_cast<Category>(c)); };
        addPiece(t);
    }
    shapeCard_.targets = {dropArea_};
    shapeCard_.onDone = [this](int) { shapeDropped(); };
    // The brush has no drop: each move paints the nails it passes over.
    brush_.onMove = [this] { brushNails(); };
    stickerSheet_.targets = {dropArea_};
    stickerSheet_.onDone = [this](int) { stickerDropped(); };
    for (int k = 0; k < 3; ++k) ring_.targets.push_back(bindChild(root, "nailPolish.csb", "dummy" + std::to_string(k)));
    ring_.everyTarget = true;     // a ring across two fingers lands on both
    ring_.onDone = [this](int finger) { ringDropped(finger); };
    braceletTool_.targets = {dropArea_};
    braceletTool_.onDone = [this](int) { braceletDropped(); };
}

// A tool let go short of its target goes away; the painting done so far stays.
void GamePlaySceneNailPolish::release(Category tool) {
    if (tool == Colour) painting_.fill(false);
    if (tool_) tool_->setVisible(false);
    showMarkers(tool, false);
}

void GamePlaySceneNailPolish::speak() {
    playEffect("sounds/nail-art/speaking/" + std::to_string(randomOfFive()) + ".mp3");
}

void GamePlaySceneNailPolish::sparkleSound() { playEffect("sounds/nail-art/" + std::to_string(randomOfFive()) + ".mp3"); }

void GamePlaySceneNailPolish::flash(const std::vector<Node*>& nodes) {
    for (Node* n : nodes)
        if (n) n->setVisible(true);
    after(this, 1.0, [nodes] {
        for (Node* n : nodes)
            if (n) n->setVisible(false);
    });
}

// --- the shape card: every nail bare again, in the new shape -------------------------------------

void GamePlaySceneNailPolish::shapeDropped() {
    sparkleSound();
    speak();
    done_.fill(false);
    showMarkers(Shape, false);
    flash({nailSparkles_.begin(), nailSparkles_.end()});
    for (int i = 0; i < kNails; ++i) {
        if (nails_[i]) nails_[i]->setOpacity(0);
        if (bare_[i]) bare_[i]->setOpacity(255);
    }
    if (shape_) {
        shape_->setTexture("NailPolish/item0/" + std::to_string(chosen_) + ".png");
        shape_->setVisible(true);
    }
    tool_->setVisible(false);
}

// --- the brush: each move over a nail fades its bare layer and brings up the colour --------------

void GamePlaySceneNailPolish::brushNails() {
    if (!tool_ || std::none_of(painting_.begin(), painting_.end(), [](bool p) { return p; })) return;
    for (int i = 0; i < kNails; ++i) {
        if (!painting_[i] || !nodesOverlap(tool_, bare_[i])) continue;
        showMarkers(Colour, false);
        if (++strokes_ % kBrushSoundEvery == 0) playEffect(kBrushSound);
        if (bare_[i]->getOpacity() >= kDoneBelow) {
            bare_[i]->setOpacity(static_cast<uint8_t>(bare_[i]->getOpacity() - 1));
            if (nails_[i]) nails_[i]->setOpacity(static_cast<uint8_t>(std::min(255, nails_[i]->getOpacity() + 1)));
            continue;
        }
        completeNail(i);
    }
}

void GamePlaySceneNailPolish::completeNail(int nail) {
    Node* sparkle = nailSparkles_[nail];
    if (sparkle) sparkle->setVisible(true);
    sparkleSound();
    after(this, 1.0, [this, sparkle] {
        stopAllEffect();
        if (sparkle) sparkle->setVisible(false);
    });
    if (nails_[nail]) nails_[nail]->setOpacity(255);
    strokes_ = 0;
    done_[nail] = true;
    painting_[nail] = false;
    if (!std::all_of(done_.begin(), done_.end(), [](bool d) { return d; })) return;
    // All five painted: the brush glides away and there is nothing left to release.
    brush_.letGo();
    painting_.fill(false);
    tool_->runAction(moveTo(0.5, kBrushRest));
}

// --- decorations ---------------------------------------------------------------------------------

void GamePlaySceneNailPolish::stickerDropped() {
    speak();
    showMarkers(Sticker, false);
    flash({nailSparkles_[1], nailSparkles_[2], nailSparkles_[3]});
    sparkleSound();
    tool_->setVisible(false);
    for (int i = 0; i < kNails; ++i) {
        if (!diamonds_[i]) continue;
        diamonds_[i]->setTexture("NailPolish/item2/" + std::to_string(i) + "/" + std::to_string(chosen_) + ".png");
        diamonds_[i]->setVisible(true);
    }
}

void GamePlaySceneNailPolish::ringDropped(int finger) {
    speak();
    showMarkers(Ring, false);
    if (ringSparkle_) {
        ringSparkle_->setVisible(true);
        if (auto* e = dynamic_cast<ParticleEmitter*>(ringSparkle_)) e->resetSystem();
    }
    tool_->setVisible(false);
    if (Sprite* ring = rings_[finger]) {
        ring->setTexture("NailPolish/item3/" + std::to_string(chosen_) + ".png");
        ring->setVisible(true);
    }
    sparkleSound();
    after(this, 1.0, [this] {
        if (ringSparkle_) ringSparkle_->setVisible(false);
    });
}

void GamePlaySceneNailPolish::braceletDropped() {
    speak();
    showMarkers(Bracelet, false);
    flash({braceletSparkle_});
    sparkleSound();
    tool_->setVisible(false);
    if (bracelet_) {
        bracelet_->setVisible(true);
        bracelet_->setTexture("NailPolish/item4/" + std::to_string(chosen_) + ".png");
    }
}

}  // namespace mg
