// Dress-up: the introduction, the two characters' categories, the character switch and the apply step.
#include "minigames/dress_up.h"

#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"

namespace mg {

static SceneRegistrar reg("GamePlaySceneDressUp", [] { return GamePlaySceneDressUp::createScene(); });

const char* const GamePlaySceneDressUp::kSkinPaths[kSkinCount] = {
    "MainBone/BodyBone/DressUpperBone/Dress1",
    "MainBone/BodyBone/FaceBone/hairBone/hairPin",
    "MainBone/BodyBone/FaceBone/GlassesBone/glasses",
    "MainBone/RightLegBone1/RightLegBone2/RightlegShoes",
    "MainBone/LeftLegBone1/LeftLegBone2/leftlegShoes",
    "MainBone/BodyBone/DressBoneDown/Dress2",
    "MainBone/BodyBone/DressUpperBone/Dress1",
    "MainBone/BodyBone/FaceBone/hairBone/hairpin",
    "MainBone/BodyBone/FaceBone/GlassesBone/glasses",
    "MainBone/RightLegBone1/RightLegBone2/RightlegShoes",
    "MainBone/LeftLegBone1/LeftLegBone2/leftlegShoes",
    "MainBone/BodyBone/LeftArmBone1/leftHandDress",
    "MainBone/BodyBone/RightArmBone1/HandDress",
};

namespace {

using S = GamePlaySceneDressUp;

// A skin set together with the target, from its own folder ("" = none).
struct Extra {
    int skin = -1;
    const char* folder = "";
};

// One grid category: whose it is, where the picture goes and what else changes with it.
struct Category {
    int character;          // 0 = "Girl1", 1 = "Girl2"
    int target;             // Skin
    Extra extras[2];
    const char* reaction;   // clip of the character's reaction timeline
    int star;               // star emitter 1–3, 0 = none
};

const Category kCategoryTable[S::kCategories] = {
    {0, S::Girl1Dress1, {{S::Girl1Dress2, "DressUp/Appleditem1/Girl1DressDown/"}}, "DressUpAni0", 0},
    {0, S::Girl1HairPin, {}, "DressUpAni1", 2},
    {0, S::Girl1Glasses, {}, "DressUpAni2", 3},
    {0, S::Girl1RightShoe, {{S::Girl1LeftShoe, "DressUp/Appleditem4/leftShoes/"}}, "DressUpAni3", 0},
    {1, S::Girl2Dress1,
     {{S::Girl2LeftSleeve, "DressUp/Appleditem5/leftArmClothUpper/"},
      {S::Girl2RightSleeve, "DressUp/Appleditem5/leftArmClothUpper/"}},
     "DressUpAni0", 1},
    {1, S::Girl2HairPin, {}, "DressUpAni1", 2},
    {1, S::Girl2Glasses, {}, "DressUpAni2", 3},
    {1, S::Girl2RightShoe, {{S::Girl2LeftShoe, "DressUp/Appleditem8/leftShoes/"}}, "DressUpAni3", 0},
};

// Grid slots inside the panel, top to bottom.
const Vec2 kSlotPositions[S::kItemsPerPage] = {{210, 319}, {210, 200}, {210, 88}};

MiniGameLayout dressUpLayout() {
    MiniGameLayout l;
    l.level = 2;
    l.photoDelay = 2;
    return l;
}

}  // namespace

GamePlaySceneDressUp::GamePlaySceneDressUp() : MiniGameScene(dressUpLayout()) {}

bool GamePlaySceneDressUp::build() {
    categoryEnabled_.fill(false);
    itemNumber_ = 0;
    currentCategory = 0;
    currentPage = 0;
    gridOpen_ = false;
    cameraAllowed = false;

    root = loadSceneRoot("DressUp.csb", 0, &rootTimeline_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame

    gridPanel = root->getChildByName("grid");
    // The arrows belong to the panel, so they hide with it and page only while it shows.
    if (gridPanel) {
        nextPageArrow = gridPanel->getChildByName("girdbtn1");
        previousPageArrow = gridPanel->getChildByName("girdbtn2");
    }
    for (int n = 1; n <= 2; ++n) {
        selection_[n - 1] = root->getChildByName("girlSelectiobtn" + std::to_string(n));
        selectionEnabled_[n - 1] = false;
    }
    for (int n = 1; n <= kCategories; ++n) {
        Node* b = root->getChildByName("btns" + std::to_string(n));
        categoryButtons_[n - 1] = b;
        if (b && n <= 4) b->setVisible(false);
    }
    for (int n = 1; n <= 3; ++n) {
        stars_[n - 1] = dynamic_cast<ParticleEmitter*>(root->getChildByName("Star" + std::to_string(n)));
        if (stars_[n - 1]) stars_[n - 1]->stopSystem();
    }

    Node* back = root->getChildByName("BackBg");
    backTimeline_ = runTimeline(back, "DressUpBack.csb");
    playClip(backTimeline_, "BirdAni", true);

    Node* mother = root->getChildByName("Mother");
    motherBreath_ = runTimeline(mother, "DressUpMother.csb");
    playClip(motherBreath_, "Breath", true);
    motherPopUp_ = runTimeline(mother, "DressUpMother.csb");

    Node* girls = root->getChildByName("GirlBg");
    girlsTimeline_ = runTimeline(girls, "DressUpGirl.csb");
    for (int n = 1; n <= 2; ++n) {
        Node* c = girls ? girls->getChildByName("Girl" + std::to_string(n)) : nullptr;
        characters_[n - 1] = c;
        const std::string file = "DressUpGirl" + std::to_string(n) + ".csb";
        breath_[n - 1] = runTimeline(c, file);
        reaction_[n - 1] = runTimeline(c, file);
    }
    for (auto& t : breath_) playClip(t, "Breath", true);

    for (int s = 0; s < kSkinCount; ++s) {
        Node* c = characters_[s < Girl2Dress1 ? 0 : 1];
        skins_[s] = c ? dynamic_cast<Sprite*>(c->getChildByPath(kSkinPaths[s])) : nullptr;
    }

    categoryCount = kCategories;
    pageCount = kPages;
    itemCount = kItemsPerPage;
    for (int c = 0; c < kCategories; ++c) folders_[c] = "DressUp/Appleditem" + std::to_string(c + 1) + "/";
    for (int c = 0; c < kCategories; ++c)
        for (int p = 0; p < kPages; ++p)
            for (int k = 0; k < kItemsPerPage; ++k) {
                const int number = p * kItemsPerPage + k;
                addGridItem(c, p, k, folders_[c] + "Small/" + std::to_string(number + 1) + ".png",
                            kSlotPositions[k], 2, number);
            }
    return true;
}

void GamePlaySceneDressUp::opening() {
    playEffect("sounds/DressUpstart.mp3");
    runSteps(this, {
        {3.0, [this] { playClip(rootTimeline_, "MommyPopUpCome"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {0.5, [this] { playClip(motherPopUp_, "PopUpEye"); }},
        {0.5, [this] { playEffect("sounds/scene2popUps/1.mp3"); playClip(motherPopUp_, "lips", true); }},
        {4.0, [this] { if (motherPopUp_) { motherPopUp_->stopClip(); pauseAt(motherPopUp_, 240); }
                       playClip(motherPopUp_, "PopUpRemove"); }},
        {0.5, [this] { playClip(rootTimeline_, "MommyPopUpOut"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {1.0, [this] { playClip(rootTimeline_, "GirlPopUpCome"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {0.5, [this] { playEffect("sounds/scene2popUps/2.mp3"); }},
        {3.0, [this] { playClip(rootTimeline_, "GirlPopUpOut"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {2.0, [this] { playClip(rootTimeline_, "ButtonAni", true); enableCategories(5, 8);
                       cameraAllowed = true; selectionEnabled_[1] = true; }},
    });
}

void GamePlaySceneDressUp::enableCategories(int first, int last) {
    for (int n = first; n <= last; ++n) categoryEnabled_[n - 1] = true;
}

Vec2 GamePlaySceneDressUp::inRoot(Vec2 layerPoint) const {
    return root ? root->convertToNodeSpace(convertToWorldSpace(layerPoint)) : layerPoint;
}

void GamePlaySceneDressUp::showCharacter(int selection) {
    playEffect("sounds/DressUpselection.mp3");
    gridFunOut();
    // Selection button 1 brings character 2 (categories 5–8) forward, button 2 character 1 (1–4).
    const int first = selection == 1 ? 5 : 1;
    for (int n = 1; n <= kCategories; ++n) {
        if (categoryButtons_[n - 1]) categoryButtons_[n - 1]->setVisible(n >= first && n < first + 4);
        categoryEnabled_[n - 1] = false;
    }
    playClip(girlsTimeline_, selection == 1 ? "GirlCome" : "BoyCome");
    after(this, 3.0, [this, selection, first] {
        restartEmitter(0);
        enableCategories(first, first + 3);
        selectionEnabled_[selection == 1 ? 1 : 0] = true;
    });
    selectionEnabled_[selection - 1] = false;
}

void GamePlaySceneDressUp::touchBegan(Vec2 point) {
    const Vec2 p = inRoot(point);
    for (int n = 1; n <= 2; ++n)
        if (selectionEnabled_[n - 1] && selection_[n - 1] && selection_[n - 1]->getBoundingBox().containsPoint(p))
            showCharacter(n);

    for (int n = 1; n <= kCategories; ++n) {
        Node* b = categoryButtons_[n - 1];
        if (categoryEnabled_[n - 1] && b && b->isVisible() && b->getBoundingBox().containsPoint(p)) {
            currentCategory = n - 1;
            if (gridPanel) gridPanel->setVisible(true);
            gridFun();
            playEffect("sounds/DressUpselection.mp3");
            gridOpen_ = true;
            return;
        }
    }
    if (pageGrid(point)) return;
    if (!gridOpen_) return;

    const int index = gridItemAt(point);
    if (index < 0) return;
    gridOpen_ = false;
    const int page = (index / 10) % 10;
    const int slot = index % 10;
    itemNumber_ = page * kItemsPerPage + slot;
    const std::string picture = folders_[currentCategory] + std::to_string(itemNumber_ + 1) + ".png";
    Sprite* target = skins_[kCategoryTable[currentCategory].target];
    if (!target) {
        log("dress-up: no skin for category " + std::to_string(currentCategory + 1));
        return;
    }
    // No touches while the item flies and the character reacts; the apply step clears it.
    busy = true;
    updateTexture(currentCategory, picture, grid[static_cast<size_t>(index)], target, point);
}

void GamePlaySceneDressUp::applyItem(int tag, const std::string& picture, Sprite* flying, Sprite* target) {
    if (tag < 0 || tag >= kCategories) return;
    const Category& c = kCategoryTable[tag];
    target->setTexture(picture);
    target->setVisible(true);
    playEffect("sounds/DressUpselection.mp3");
    if (flying) flying->removeFromParent();

    const std::string n = std::to_string(itemNumber_ + 1) + ".png";
    for (const Extra& e : c.extras)
        if (e.skin >= 0 && skins_[e.skin]) {
            skins_[e.skin]->setTexture(e.folder + n);
            skins_[e.skin]->setVisible(true);
        }
    if (c.star > 0 && stars_[c.star - 1]) stars_[c.star - 1]->resetSystem();
    playClip(reaction_[c.character], c.reaction);

    after(this, 2.0, [this, tag] {
        playEffect("sounds/DressUp/" + std::to_string(std::abs(std::rand()) % 6) + ".mp3");
        busy = false;
        if ((tag == 1 || tag == 5) && stars_[1]) stars_[1]->stopSystem();
        if ((tag == 2 || tag == 6) && stars_[2]) stars_[2]->stopSystem();
    });
}

}  // namespace mg
