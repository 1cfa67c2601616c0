// Dress-up: the introduction, the two characters' categories on the skin picker, and the switch.
#include "minigames/dress_up.h"

#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"

namespace mg {

// Runs a level in which two characters are dressed in turn. build() loads the scene and fills the
// skin picker from a table of eight categories, four per character. opening() then plays a timed
// introduction and only at its end enables the first four category buttons and the camera. From
// there a tap on a selection button goes through showCharacter(), which swaps the visible buttons,
// and a finished choice comes back through reacted(). Table rows, category buttons and category
// arguments share one zero-based index, while file names and node names count from 1.
static LevelRegistrar<GamePlaySceneDressUp> reg("GamePlaySceneDressUp");

namespace {

constexpr const char* kScene = "DressUp.csb";
constexpr int kGirl1 = 0, kGirl2 = 1;
// Indexes into picker_.bursts, which build() fills in node order, so "Star1" is entry 0. kNoStar
// lies outside that range.
constexpr int kNoStar = -1, kStar1 = 0, kStar2 = 1, kStar3 = 2;

// The skin paths from a character.
constexpr const char* kDress = "MainBone/BodyBone/DressUpperBone/Dress1";
constexpr const char* kSkirt = "MainBone/BodyBone/DressBoneDown/Dress2";
constexpr const char* kGlasses = "MainBone/BodyBone/FaceBone/GlassesBone/glasses";
constexpr const char* kRightShoe = "MainBone/RightLegBone1/RightLegBone2/RightlegShoes";
constexpr const char* kLeftShoe = "MainBone/LeftLegBone1/LeftLegBone2/leftlegShoes";

// The category is the 1-based number, so folder(4) gives "DressUp/Appleditem4/".
std::string folder(int category) { return "DressUp/Appleditem" + std::to_string(category) + "/"; }

// One row per category button 1–8: whose it is, which skin, what else changes, reaction, star.
SkinCategory category(int n, int character, const char* skin, std::vector<SkinExtra> extras,
                      const char* reaction, int star) {
    // {n} stays in the paths as literal text. Category 4 gets "DressUp/Appleditem4/{n}.png" for
    // the skin and "DressUp/Appleditem4/Small/{n}.png" for the small picture.
    return {character, skin, folder(n) + "{n}.png", folder(n) + "Small/{n}.png", std::move(extras), reaction, star};
}

// Row order matters: button n belongs to row n - 1, and showCharacter() relies on rows 0–3 being
// kGirl1 and rows 4–7 kGirl2.
std::vector<SkinCategory> dressUpTable() {
    return {
        category(1, kGirl1, kDress, {{kSkirt, folder(1) + "Girl1DressDown/{n}.png"}}, "DressUpAni0", kNoStar),
        category(2, kGirl1, "MainBone/BodyBone/FaceBone/hairBone/hairPin", {}, "DressUpAni1", kStar2),
        category(3, kGirl1, kGlasses, {}, "DressUpAni2", kStar3),
        category(4, kGirl1, kRightShoe, {{kLeftShoe, folder(4) + "leftShoes/{n}.png"}}, "DressUpAni3", kNoStar),
        category(5, kGirl2, kDress,
                 {{"MainBone/BodyBone/LeftArmBone1/leftHandDress", folder(5) + "leftArmClothUpper/{n}.png"},
                  {"MainBone/BodyBone/RightArmBone1/HandDress", folder(5) + "leftArmClothUpper/{n}.png"}},
                 "DressUpAni0", kStar1),
        category(6, kGirl2, "MainBone/BodyBone/FaceBone/hairBone/hairpin", {}, "DressUpAni1", kStar2),
        category(7, kGirl2, kGlasses, {}, "DressUpAni2", kStar3),
        category(8, kGirl2, kRightShoe, {{kLeftShoe, folder(8) + "leftShoes/{n}.png"}}, "DressUpAni3", kNoStar),
    };
}

MiniGameLayout dressUpLayout() {
    MiniGameLayout l;
    l.level = 2;
    l.photoDelay = 2;
    l.manifest = "levels/DressUp.json";
    return l;
}

}  // namespace

GamePlaySceneDressUp::GamePlaySceneDressUp() : MiniGameScene(dressUpLayout()) {}

bool GamePlaySceneDressUp::build() {
    // Stays off during the introduction; the last step of opening() turns it on.
    cameraAllowed = false;
    root = loadSceneRoot(kScene, 0, &rootTimeline_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame
    hintClips(rootTimeline_, {"ButtonAni"});   // the category buttons' wiggle

    // The arrows belong to the panel, so they hide with it and page only while it shows.
    bindGrid(root, kScene, "grid");

    for (int n = 1; n <= 2; ++n) {
        TapTarget& button = selection_[static_cast<size_t>(n - 1)];
        button.node = bindChild(root, kScene, "girlSelectiobtn" + std::to_string(n));
        button.stops = false;
        button.onDone = [this, n] { showCharacter(n); };
        addPiece(button);
    }

    backTimeline_ = runTimeline(bindChild(root, kScene, "BackBg"), "DressUpBack.csb");
    playClip(backTimeline_, "BirdAni", true);
    Node* mother = bindChild(root, kScene, "Mother");
    motherBreath_ = runTimeline(mother, "DressUpMother.csb");
    playClip(motherBreath_, "Breath", true);
    // A second timeline on the same node and file, so stopping or changing the popup clips leaves
    // the looping breath on motherBreath_ alone.
    motherPopUp_ = runTimeline(mother, "DressUpMother.csb");
    girlsTimeline_ = runTimeline(bindChild(root, kScene, "GirlBg"), "DressUpGirl.csb");

    picker_.table = dressUpTable();
    girls_.bind({bindChild(root, kScene, "GirlBg/Girl1"), bindChild(root, kScene, "GirlBg/Girl2")}, "DressUpGirl");
    // Both lists keep the order of the bind above, so entries 0 and 1 match kGirl1 and kGirl2 in
    // the table.
    picker_.characters.assign(girls_.girls.begin(), girls_.girls.end());
    picker_.reactions.assign(girls_.faces.begin(), girls_.faces.end());
    for (int n = 1; n <= 3; ++n) {
        auto* star = bindChild<ParticleEmitter>(root, kScene, "Star" + std::to_string(n));
        if (star) star->stopSystem();
        // A missing star is still pushed, as null, to keep the later indexes in place; reacted()
        // checks for null before it stops one.
        picker_.bursts.push_back(star);
    }
    for (int n = 1; n <= 8; ++n) {
        Node* b = bindChild(root, kScene, "btns" + std::to_string(n));
        // Character 2 is dressed first, so the buttons of character 1 start hidden.
        if (b && n <= 4) b->setVisible(false);
        picker_.categoryButtons.push_back(b);
    }
    picker_.slots = {{210, 319}, {210, 200}, {210, 88}};   // top to bottom in the panel
    picker_.pages = 2;
    picker_.openSound = "sounds/DressUpselection.mp3";
    // Passes on the zero-based table row and drops the item number.
    picker_.onDone = [this](int category, int) { reacted(category); };
    addPiece(picker_);
    picker_.build();
    return true;
}

void GamePlaySceneDressUp::opening() {
    playEffect("sounds/DressUpstart.mp3");
    // Each delay counts from the step before it, so the steps add up to 15 seconds before any
    // category can be used.
    runSteps(this, {
        {3.0, [this] { playClip(rootTimeline_, "MommyPopUpCome"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {0.5, [this] { playClip(motherPopUp_, "PopUpEye"); }},
        {0.5, [this] { playEffect("sounds/scene2popUps/1.mp3"); playClip(motherPopUp_, "lips", true); }},
        {4.0, [this] { if (motherPopUp_) { motherPopUp_->stopClip(); pauseAt(motherPopUp_, restFrame("popUpLips")); }
                       // The lips clip loops, so it is stopped and the timeline put on its rest
                       // frame before the closing clip starts.
                       playClip(motherPopUp_, "PopUpRemove"); }},
        {0.5, [this] { playClip(rootTimeline_, "MommyPopUpOut"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {1.0, [this] { playClip(rootTimeline_, "GirlPopUpCome"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {0.5, [this] { playEffect("sounds/scene2popUps/2.mp3"); }},
        {3.0, [this] { playClip(rootTimeline_, "GirlPopUpOut"); playEffect("sounds/PopUpComeSound.mp3"); }},
        {2.0, [this] { playClip(rootTimeline_, "ButtonAni", true); picker_.enableCategories(4, 7);
                       // Rows 4–7 are already showing, which is the state selection button 1 leads
                       // to. So button 1 gets the mark and button 2 is the one enabled.
                       cameraAllowed = true; selection_[1].enabled = true; markSelected(1); }},
    });
}

// Sets both rings on each call, so the earlier mark goes out; 0 matches neither button and clears
// both.
void GamePlaySceneDressUp::markSelected(int selection) {
    for (int n = 1; n <= 2; ++n)
        if (Node* b = selection_[static_cast<size_t>(n - 1)].node)
            if (Node* ring = b->getChildByName("selected")) ring->setVisible(n == selection);
}

// Swaps the characters: closes the grid, changes the visible buttons at once, then waits for the
// entry clip before anything can be chosen. Selection 2 gives first = 0, so rows 0–3 show and are
// later enabled.
void GamePlaySceneDressUp::showCharacter(int selection) {
    playEffect("sounds/DressUpselection.mp3");
    gridFunOut();
    // Selection button 1 brings character 2 (categories 5–8) forward, button 2 character 1 (1–4).
    const int first = selection == 1 ? 4 : 0;
    for (int c = 0; c < 8; ++c)
        if (Node* b = picker_.categoryButtons[static_cast<size_t>(c)]) b->setVisible(c >= first && c < first + 4);
    // All eight go off, not just the hidden four, because the new character's buttons are already
    // visible while the clip runs.
    picker_.enableCategories(0, 7, false);
    markSelected(selection);
    playClip(girlsTimeline_, selection == 1 ? "GirlCome" : "BoyCome");
    after(this, 3.0, [this, selection, first] {
        restartEmitter(0);
        picker_.enableCategories(first, first + 3);
        // Enables the opposite button, so the next switch leads to the other character.
        selection_[selection == 1 ? 1 : 0].enabled = true;
    });
}

void GamePlaySceneDressUp::reacted(int category) {
    playEffect("sounds/DressUpselection.mp3");
    after(this, 2.0, [this, category] {
        playEffect("sounds/DressUp/" + std::to_string(engine().director().random().uniformInt(0, 5)) + ".mp3");
        // busy is cleared only after the 2 second wait, together with the stop of the star.
        busy = false;
        // Rows 1 and 5 are the hair pins, which use kStar2; rows 2 and 6 below are the glasses
        // with kStar3. These pairs must follow the table if its rows or stars change.
        if ((category == 1 || category == 5) && picker_.bursts[1]) picker_.bursts[1]->stopSystem();
        if ((category == 2 || category == 6) && picker_.bursts[2]) picker_.bursts[2]->stopSystem();
    });
}

}  // namespace mg
