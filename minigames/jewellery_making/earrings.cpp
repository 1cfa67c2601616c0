// Jewellery making, the earring station: three rounds (top, middle, drop) on a grid that stays open
// while the child tries items; each pick flies onto the left earring and dresses the right one too.
#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "minigames/jewellery_making/jewellery_making.h"

namespace mg {

namespace {

constexpr int kBurst = 0;  // "particles/endScene.plist"
constexpr int kPages = 2;
constexpr int kSlots = 3;
// Grid slots in the panel's own space, top to bottom.
const Vec2 kSlotPositions[kSlots] = {{84.4f, 319.83f}, {84.4f, 200}, {84.4f, 88}};

std::string folder(int category) { return "earingMaking/Appleditem" + std::to_string(category + 1) + "/"; }

}  // namespace

void GamePlaySceneJewleryMaking::Earrings::build() {
    timeline_ = runTimeline(scene.child("EarringMakingBg"), "JewlaryEarRingMaking.csb");
    scene.bindGrid(scene.root, kSceneFile, "EarringMakingBg/grid");
    doneButton_ = scene.child("EarringMakingBg/donebtn");

    done_.node = doneButton_;
    done_.needsVisible = true;
    done_.stops = false;
    done_.tapSound = "sounds/selection.mp3";
    done_.onDone = [this] { done(); };
    scene.addPiece(done_);
    for (int i = 0; i < kEarringCategories; ++i) {
        const std::string n = std::to_string(i);
        TapTarget& c = categories_[static_cast<size_t>(i)];
        c.node = scene.child("EarringMakingBg/btn" + n);
        c.needsVisible = true;
        c.claims = false;   // opening a category does not claim the touch
        c.onDone = [this, i] { openCategory(i); };
        scene.addPiece(c);
        targets_[i] = dynamic_cast<Sprite*>(scene.child("EarringMakingBg/stand/DressUpitem" + n));
        seconds_[i] = dynamic_cast<Sprite*>(scene.child("EarringMakingBg/stand/Item" + n));
    }
    rounds = 0;

    scene.categoryCount = kEarringCategories;
    scene.pageCount = kPages;
    scene.itemCount = kSlots;
    scene.currentCategory = scene.currentPage = 0;
    for (int c = 0; c < kEarringCategories; ++c)
        for (int p = 0; p < kPages; ++p)
            for (int s = 0; s < kSlots; ++s) {
                const int n = p * kSlots + s;
                if (Sprite* cell = scene.addGridItem(c, p, s, folder(c) + "Small/" + std::to_string(n + 1) + ".png",
                                               kSlotPositions[s], 2, n))
                    cell->setVisible(true);   // the panel's own visibility decides at first
            }
}

void GamePlaySceneJewleryMaking::Earrings::open() {
    playClip(timeline_, "ButtonAni0", true);
    categories_[0].enabled = true;
}

void GamePlaySceneJewleryMaking::Earrings::openCategory(int i) {
    scene.currentCategory = i;
    if (scene.gridPanel) scene.gridPanel->setVisible(true);
    scene.gridFun();
    // After gridFun, which stops the effects.
    scene.playEffect("sounds/selection.mp3");
    if (doneButton_) doneButton_->setVisible(true);
    if (timeline_) timeline_->stopClip();
    if (Node* b = categories_[static_cast<size_t>(i)].node) b->setVisible(false);
    done_.enabled = true;
}

void GamePlaySceneJewleryMaking::Earrings::done() {
    const int round = rounds++;
    scene.gridFunOut();
    if (doneButton_) doneButton_->setVisible(false);
    scene.restartEmitter(kBurst);
    if (round < 2) {
        after(&scene, 1.0, [this, round] {
            playClip(timeline_, "ButtonAni" + std::to_string(round + 1), true);
            categories_[static_cast<size_t>(round + 1)].enabled = true;
        });
    } else {
        runSteps(&scene, {
            {1.0, [this] { playClip(scene.sceneTimeline_, "RemoveEarringBg"); }},
            {1.0, [this] { scene.bracelet_.open(); }},
        });
    }
}

void GamePlaySceneJewleryMaking::Earrings::touch(Vec2 point) {
    // Earring items: the grid stays open, so a pick can be tried again until done.
    if (rounds >= 3) return;
    const int index = scene.gridItemAt(point);
    if (index >= 0) pick(index, point);
}

void GamePlaySceneJewleryMaking::Earrings::pick(int index, Vec2 point) {
    const int category = scene.currentCategory;
    const int n = ((index / 10) % 10) * kSlots + index % 10;
    const std::string picture = folder(category) + std::to_string(n + 1) + ".png";
    // The pair is dressed from this pick's own number, so picks still in flight keep the pair matched.
    scene.updateTexture(category, picture, scene.grid[static_cast<size_t>(index)], targets_[category], point,
                  [this, category, n, picture](Sprite* flying, Sprite* target) {
                      target->setTexture(picture);
                      target->setVisible(true);
                      scene.playEffect("sounds/DressUpselection.mp3");
                      if (flying) flying->removeFromParent();
                      scene.playEffect("sounds/EarRingSound/" + std::to_string(engine().director().random().uniformInt(0, 6)) + ".mp3");
                      if (Sprite* second = seconds_[static_cast<size_t>(category)])
                          second->setTexture(folder(category) + std::to_string(n + 1) + ".png");
                  });
}

}  // namespace mg
