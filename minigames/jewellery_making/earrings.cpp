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

void GamePlaySceneJewleryMaking::buildEarrings() {
    earrings_ = runTimeline(child("EarringMakingBg"), "JewlaryEarRingMaking.csb");
    gridPanel = child("EarringMakingBg/grid");
    nextPageArrow = child("EarringMakingBg/grid/girdbtn1");
    previousPageArrow = child("EarringMakingBg/grid/girdbtn2");
    earringDoneButton_ = child("EarringMakingBg/donebtn");

    earringDone_.node = earringDoneButton_;
    earringDone_.needsVisible = true;
    earringDone_.stops = false;
    earringDone_.tapSound = "sounds/selection.mp3";
    earringDone_.onDone = [this] { earringDone(); };
    addPiece(earringDone_);
    for (int i = 0; i < kEarringCategories; ++i) {
        const std::string n = std::to_string(i);
        TapTarget& c = categories_[static_cast<size_t>(i)];
        c.node = child("EarringMakingBg/btn" + n);
        c.needsVisible = true;
        c.claims = false;   // opening a category does not claim the touch
        c.onDone = [this, i] { openCategory(i); };
        addPiece(c);
        earringTargets_[i] = dynamic_cast<Sprite*>(child("EarringMakingBg/stand/DressUpitem" + n));
        secondEarrings_[i] = dynamic_cast<Sprite*>(child("EarringMakingBg/stand/Item" + n));
    }
    doneCount_ = 0;

    categoryCount = kEarringCategories;
    pageCount = kPages;
    itemCount = kSlots;
    currentCategory = currentPage = 0;
    for (int c = 0; c < kEarringCategories; ++c)
        for (int p = 0; p < kPages; ++p)
            for (int s = 0; s < kSlots; ++s) {
                const int n = p * kSlots + s;
                if (Sprite* cell = addGridItem(c, p, s, folder(c) + "Small/" + std::to_string(n + 1) + ".png",
                                               kSlotPositions[s], 2, n))
                    cell->setVisible(true);   // the panel's own visibility decides at first
            }
}

void GamePlaySceneJewleryMaking::openEarrings() {
    playClip(earrings_, "ButtonAni0", true);
    categories_[0].enabled = true;
}

void GamePlaySceneJewleryMaking::openCategory(int i) {
    currentCategory = i;
    if (gridPanel) gridPanel->setVisible(true);
    gridFun();
    // After gridFun, which stops the effects.
    playEffect("sounds/selection.mp3");
    if (earringDoneButton_) earringDoneButton_->setVisible(true);
    if (earrings_) earrings_->stopClip();
    if (Node* b = categories_[static_cast<size_t>(i)].node) b->setVisible(false);
    earringDone_.enabled = true;
}

void GamePlaySceneJewleryMaking::earringDone() {
    const int round = doneCount_++;
    gridFunOut();
    if (earringDoneButton_) earringDoneButton_->setVisible(false);
    restartEmitter(kBurst);
    if (round < 2) {
        after(this, 1.0, [this, round] {
            playClip(earrings_, "ButtonAni" + std::to_string(round + 1), true);
            categories_[static_cast<size_t>(round + 1)].enabled = true;
        });
    } else {
        runSteps(this, {
            {1.0, [this] { playClip(sceneTimeline_, "RemoveEarringBg"); }},
            {1.0, [this] { openBracelet(); }},
        });
    }
}

void GamePlaySceneJewleryMaking::pickEarring(int index, Vec2 point) {
    const int category = currentCategory;
    const int n = ((index / 10) % 10) * kSlots + index % 10;
    const std::string picture = folder(category) + std::to_string(n + 1) + ".png";
    // The pair is dressed from this pick's own number, so picks still in flight keep the pair matched.
    updateTexture(category, picture, grid[static_cast<size_t>(index)], earringTargets_[category], point,
                  [this, category, n, picture](Sprite* flying, Sprite* target) {
                      target->setTexture(picture);
                      target->setVisible(true);
                      playEffect("sounds/DressUpselection.mp3");
                      if (flying) flying->removeFromParent();
                      playEffect("sounds/EarRingSound/" + std::to_string(engine().director().random().uniformInt(0, 6)) + ".mp3");
                      if (Sprite* second = secondEarrings_[static_cast<size_t>(category)])
                          second->setTexture(folder(category) + std::to_string(n + 1) + ".png");
                  });
}

}  // namespace mg
