// Make-up: the category table on the skin picker, the girl switch and the apply step's voice line.
#include "minigames/make_up.h"

#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"

namespace mg {

static LevelRegistrar<GamePlaySceneMakeUp> reg("GamePlaySceneMakeUp");

const char* const GamePlaySceneMakeUp::kSkinPaths[6] = {
    "MainBone/BodyBone/FaceBone/item0",
    "MainBone/BodyBone/FaceBone/lipBone/lip1",
    "MainBone/BodyBone/FaceBone/lenBone/len",
    "MainBone/BodyBone/FaceBone/item1",
    "MainBone/BodyBone/FaceBone/lipBone/lip2",
    "MainBone/BodyBone/FaceBone/lipBone/lip3",
};

namespace {

using M = GamePlaySceneMakeUp;

constexpr const char* kFile = "MakeUp.csb";
constexpr const char* kSelectionSound = "sounds/MakeUpselection.mp3";
constexpr float kLift = 8;   // points the shown girl's selection button rises

// One category: whose it is, the skin its pictures land on and how she reacts. Its pictures are
// "MakeUP/Appleditem" + (category + 1) + "/"; lipstick also sets the two lip layers below.
struct Category {
    int girl;               // 0 = "MakeUpGirl1", 1 = "MakeUpGirl2"
    int skin;               // into kSkinPaths
    const char* reaction;   // clip of the girl's reaction timeline
};

enum { Shadow, Lips, Lens, Cheeks, LipGloss, LipLine };

const Category kCategoryTable[M::kCategories] = {
    {0, Shadow, "DressUpAni0"}, {0, Lips, "DressUpAni1"}, {0, Lens, "DressUpAni2"}, {0, Cheeks, "DressUpAni3"},
    {1, Shadow, "DressUpAni0"}, {1, Lips, "DressUpAni1"}, {1, Lens, "DressUpAni2"}, {1, Cheeks, "DressUpAni3"},
};

// Grid slots inside the panel, top to bottom.
const Vec2 kSlotPositions[M::kItemsPerPage] = {{84.4f, 319.83f}, {84.4f, 200}, {84.4f, 88}};

std::vector<SkinCategory> pickerTable() {
    std::vector<SkinCategory> table;
    for (int c = 0; c < M::kCategories; ++c) {
        const Category& row = kCategoryTable[c];
        const std::string folder = "MakeUP/Appleditem" + std::to_string(c + 1) + "/";
        SkinCategory k;
        k.character = row.girl;
        k.skinPath = M::kSkinPaths[row.skin];
        k.picture = folder + "{n}.png";
        k.icon = folder + "Small/{n}.png";
        k.reaction = row.reaction;
        if (row.skin == Lips)
            k.extras = {{M::kSkinPaths[LipGloss], folder + "lip{n}/1.png"},
                        {M::kSkinPaths[LipLine], folder + "lip{n}/2.png"}};
        table.push_back(std::move(k));
    }
    return table;
}

MiniGameLayout makeUpLayout() {
    MiniGameLayout l;
    l.level = 3;
    l.photoDelay = 1;
    l.pageTapClaims = false;   // the finger trail of a paging tap keeps running
    l.manifest = "levels/MakeUp.json";
    return l;
}

}  // namespace

GamePlaySceneMakeUp::GamePlaySceneMakeUp() : MiniGameScene(makeUpLayout()) {}

bool GamePlaySceneMakeUp::build() {
    cameraAllowed = false;
    currentCategory = 0;
    currentPage = 0;
    shown_ = 1;

    root = loadSceneRoot(kFile, 0, &sceneTimeline_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame
    hintClips(sceneTimeline_, {"ButtonAni"});   // the category buttons' wiggle

    // The arrows belong to the panel, so they hide with it and page only while it shows.
    bindGrid(root, kFile, "grid");

    for (int n = 1; n <= 2; ++n) {
        const std::string name = "girlSelectiobtn" + std::to_string(n);
        TapTarget& t = selection_[n - 1];
        t.node = bindChild(root, kFile, name);
        if (t.node) selectionHome_[n - 1] = t.node->getPosition();
        t.enabled = false;
        t.stops = false;   // button 1, then button 2, then the categories see the same touch
        t.tapSound = kSelectionSound;
        t.onDone = [this, n] { select(n); };
        rings_[n - 1] = bindChild(root, kFile, name + "/selected");
        addPiece(t);
    }
    for (int c = 0; c < kCategories; ++c) {
        categoryButtons_[c] = bindChild(root, kFile, "btn" + std::to_string(c));
        // The second girl is made up first: her buttons show, the first girl's wait.
        if (categoryButtons_[c] && c < 4) categoryButtons_[c]->setVisible(false);
    }

    backTimeline_ = runTimeline(bindChild(root, kFile, "BackBg"), "MakeUpBack.csb");
    playClip(backTimeline_, "BirdAni", true);
    girlsTimeline_ = runTimeline(bindChild(root, kFile, "GirlBg"), "MakeUpGirl.csb");
    bindGirls();
    makePicker();
    showSelection();
    return true;
}

void GamePlaySceneMakeUp::bindGirls() {
    girls_.bind({bindChild(root, kFile, "GirlBg/MakeUpGirl1"), bindChild(root, kFile, "GirlBg/MakeUpGirl2")},
                "MakeUpGirl");
    // The picker finds the skins itself; binding them here names a missing one at once.
    for (int n = 1; n <= 2; ++n)
        for (const char* path : kSkinPaths)
            bindChild(girls_.girls[static_cast<size_t>(n - 1)], "MakeUpGirl" + std::to_string(n) + ".csb", path);
}

void GamePlaySceneMakeUp::makePicker() {
    SkinPicker& p = picker_;
    p.table = pickerTable();
    p.characters = {girls_.girls[0], girls_.girls[1]};
    p.reactions = {girls_.faces[0], girls_.faces[1]};
    p.categoryButtons.assign(categoryButtons_.begin(), categoryButtons_.end());
    p.slots.assign(std::begin(kSlotPositions), std::end(kSlotPositions));
    p.pages = kPages;
    p.openSound = kSelectionSound;
    p.openClaims = false;         // the finger trail of an opening tap keeps running
    p.keepPage = true;
    p.busyWhileFlying = false;    // this level never waits on a flight
    p.enabled = true;             // the category flags decide what opens
    p.onDone = [this](int, int) {
        playEffect(kSelectionSound);
        runSteps(this, {
            {2.0, [this] { playEffect("sounds/MakeUp/" + std::to_string(engine().director().random().uniformInt(0, kVoices - 1)) + ".mp3"); }},
        });
    };
    addPiece(p);
    p.build();
}

void GamePlaySceneMakeUp::opening() {
    playEffect("sounds/MakeUpstart.mp3");
    runSteps(this, {
        {3.0, [this] { playClip(sceneTimeline_, "ButtonAni", true); picker_.enableCategories(4, 7);
                       cameraAllowed = true; selection_[1].enabled = true; showSelection(); }},
    });
}

void GamePlaySceneMakeUp::select(int button) {
    gridFunOut();
    picker_.enableCategories(0, kCategories - 1, false);
    // Button 1 shows the second girl (categories 4–7), button 2 the first (0–3).
    const int first = button == 1 ? 4 : 0;
    for (int c = 0; c < kCategories; ++c)
        if (categoryButtons_[c]) categoryButtons_[c]->setVisible(c >= first && c < first + 4);
    playClip(girlsTimeline_, button == 1 ? "GirlCome" : "BoyCome");
    shown_ = button;
    showSelection();
    runSteps(this, {
        {3.0, [this, button, first] { restartEmitter(0); selection_[button == 1 ? 1 : 0].enabled = true;
                                      picker_.enableCategories(first, first + 3); showSelection(); }},
    });
}

void GamePlaySceneMakeUp::showSelection() {
    for (int n = 0; n < 2; ++n) {
        Node* b = selection_[n].node;
        if (!b) continue;
        const bool shown = n + 1 == shown_;
        const bool pressable = selection_[n].enabled;
        if (rings_[n]) rings_[n]->setVisible(shown);
        b->stopAllActions();
        b->setRotation(0);
        b->setPosition(selectionHome_[n] + Vec2(0, shown ? kLift : 0));
        b->setColor(shown || pressable ? Color3B::white() : Color3B{190, 186, 204});
        // The other girl's button, once it can be pressed, wiggles now and then: "me next!".
        if (pressable)
            b->runAction(repeatForever(sequence({delay(1.2), rotateTo(0.15, -10), rotateTo(0.3, 10),
                                                 rotateTo(0.15, 0)})));
    }
}

}  // namespace mg
