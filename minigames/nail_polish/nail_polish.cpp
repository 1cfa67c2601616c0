// Nail polish: the scene, its own head-up, the category buttons and grid, picking a tool and the
// camera with its own completion. What the tools do on the hand is in nail_tools.cpp.
#include "framework/game_context.h"
#include "minigames/nail_polish/nail_polish.h"

#include <algorithm>
#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/grownup_settings.h"
#include "promotion/exit_menu.h"

namespace mg {

static LevelRegistrar<GamePlaySceneNailPolish> reg("GamePlaySceneNailPolish");

namespace {

using N = GamePlaySceneNailPolish;

constexpr const char* kFile = "nailPolish.csb";
constexpr const char* kSelection = "sounds/selection.mp3";
constexpr int kLevel = 8;

// Grid slots in the grid node's own space, top to bottom.
const Vec2 kSlotPositions[N::kSlots] = {{216.6f, 333.51f}, {216.6f, 254.92f}, {216.6f, 161.25f}, {216.6f, 68.84f}};

// What a pick puts under the finger, by category: the tool's picture (item number appended unless
// it is the brush), its scale (0: keeps the scale the last pick gave it) and the markers shown.
struct ToolRow {
    const char* picture;
    bool numbered;
    float scale;
    const char* marker;     // "ParticleCircle…" + i for i in first..last; first < 0: the name alone
    int first, last;
};
const ToolRow kToolTable[N::kCategories] = {
    {"NailPolish/item0/", true, 0.25f, "ParticleCircle", 0, 4},
    {"NailPolish/brush.png", false, 1.0f, "ParticleCircle", 0, 4},
    {"NailPolish/item2/0/", true, 0, "ParticleCircleSticker", 1, 3},
    {"NailPolish/item3/", true, 0, "ParticleCircleRing", 0, 2},
    {"NailPolish/item4/", true, 0, "ParticleCircleBracelate", -1, -1},
};

MiniGameLayout nailPolishLayout() {
    MiniGameLayout l;
    l.level = kLevel;
    l.physics = false;
    l.loadButton = false;       // the head-up is made in build()
    l.camera = false;
    l.next = false;
    l.pageTapClaims = false;
    l.photoDelay = 1;
    l.manifest = "levels/NailPolish.json";
    return l;
}

}  // namespace

GamePlaySceneNailPolish::GamePlaySceneNailPolish() : MiniGameScene(nailPolishLayout()) {}

bool GamePlaySceneNailPolish::build() {
    engine().store().setInt("handOnScene", kLevel);
    addBlackBand(this, "black");
    categoryCount = kCategories;
    pageCount = kPages;
    itemCount = kSlots;
    currentCategory = 0;
    currentPage = 0;

    auto trail = ParticleEmitter::create("particles/tinyExp2.plist");
    trail->setName("fingerTrail");
    trail->setPosition(480, 320);
    trail->stopSystem();
    useTouchSparkle(trail.get());
    addChild(trail, 6);

    root = loadSceneRoot(kFile, 0, &sceneTimeline_);
    makeHeadUp();
    if (root) {
        gridButtons_ = bindChild(root, kFile, "gridButton");
        bindGrid(root, kFile, "grid", "up", "down");
        makeCategoryButtons();
        fillGrid();
        bindHand();
        makeTools();
        // After the head-up and the category buttons: a grid item under the finger puts its tool
        // there, and this very touch carries it on.
        cells_.enabled = true;
        cells_.onPick = [this](int index, Vec2 world) {
            playEffect(kSelection);
            pick(currentCategory, grid[static_cast<size_t>(index)]->getTag(), convertToNodeSpace(world));
        };
        addPiece(cells_);
    }

    if (auto dialog = exitMenu::createExitMenu(nullptr, this)) {
        exitDialog = dialog.get();
        addChild(dialog, 100);
    }
    loadInterAd(this, nullptr);
    setSceneScale(this);
    return true;
}

void GamePlaySceneNailPolish::opening() {
    runSteps(this, {
        {1.0, [this] { playEffect("sounds/nail-art/speaking/start.mp3"); playClip(sceneTimeline_, "girlCome"); }},
        {3.0, [this] { playClip(sceneTimeline_, "gridCome"); }},
    });
}

// --- head-up, category buttons, grid ------------------------------------------------------------

void GamePlaySceneNailPolish::makeHeadUp() {
    home_ = addHeadUp("home", {872, 422}, 1);
    next_ = addHeadUp("next", {872, 262}, 1);
    camera_ = addHeadUp("camera", {872, 342}, 1);

    // Home and next leave at once; the touch is not claimed.
    homeTap_.node = home_;
    homeTap_.onDone = [this] { leave("GamePlaySceneSelection", true); };
    nextTap_.node = next_;
    nextTap_.onDone = [this] { leave(game().settings().screenAfterLevel(SceneRegistry::levelClass(kLevel + 1)), false); };
    for (TapTarget* t : {&homeTap_, &nextTap_}) {
        t->needsVisible = true;
        t->claims = false;
        t->leavesLevel = true;
    }
    // The camera works whether it shows or not, and the touch goes on to the grid.
    cameraTap_.node = camera_;
    cameraTap_.stops = false;
    cameraTap_.onDone = [this] { takePhoto(); };
    for (TapTarget* t : {&homeTap_, &nextTap_, &cameraTap_}) {
        t->once = false;
        t->enabled = true;
        addPiece(*t);
    }
}

void GamePlaySceneNailPolish::leave(const std::string& sceneClass, bool home) {
    engine().events().removeAllEventListeners();
    stopAllActions();
    stopAllEffect();
    playEffect(kSelection);
    // The hub's hand then points at the level after this one.
    if (home) engine().store().setInt("HandPointerPosition", kLevel);
    runScene(game().scenes().create(sceneClass));
}

void GamePlaySceneNailPolish::makeCategoryButtons() {
    for (int i = 0; i < kCategories; ++i) {
        TapTarget& t = categoryTaps_[i];
        t.node = bindChild(root, kFile, "gridButton/btn" + std::to_string(i));
        t.once = false;
        t.claims = false;
        t.enabled = true;
        t.onDone = [this, i] {
            currentCategory = i;   // the page stays as it was
            if (gridPanel) {
                gridPanel->setVisible(true);
                gridPanel->stopAllActions();
            }
            gridFun();
            playEffect("sounds/selection" + std::to_string(engine().director().random().uniformInt(0, 2)) + ".mp3");
        };
        addPiece(t);
    }
}

void GamePlaySceneNailPolish::fillGrid() {
    for (int c = 0; c < kCategories; ++c) {
        const std::string folder = "NailPolish/item" + std::to_string(c) + "/";
        int item = 0;
        for (int p = 0; p < kPages; ++p)
            for (int s = 0; s < kSlots; ++s, ++item)
                addGridItem(c, p, s, folder + "small/" + std::to_string(item) + ".png", kSlotPositions[s], 3, item);
    }
}

void GamePlaySceneNailPolish::bindHand() {
    auto inHand = [this](const std::string& name) { return bindChild<Sprite>(root, kFile, "hand/" + name); };
    shape_ = inHand("shape");
    bracelet_ = inHand("bracelate");
    for (int i = 0; i < kNails; ++i) {
        const std::string n = std::to_string(i);
        nails_[i] = inHand("nail" + n);
        diamonds_[i] = inHand("diamond" + n);
        bare_[i] = bindChild<Sprite>(root, kFile, "left" + n);
        nailSparkles_[i] = bindChild(root, kFile, "ParticleComp" + n);
    }
    for (int k = 0; k < 3; ++k) rings_[k] = inHand("ring" + std::to_string(k));
    tool_ = bindChild<Sprite>(root, kFile, "dummy");
    dropArea_ = bindChild(root, kFile, "rect");
    ringSparkle_ = bindChild(root, kFile, "ParticleCompRing");
    braceletSparkle_ = bindChild(root, kFile, "ParticleCompBracelate");
    for (int c = 0; c < kCategories; ++c) {
        const ToolRow& row = kToolTable[c];
        if (row.first < 0) markers_[c] = {bindChild(root, kFile, row.marker)};
        for (int i = row.first; i >= 0 && i <= row.last; ++i)
            markers_[c].push_back(bindChild(root, kFile, row.marker + std::to_string(i)));
    }
}

// --- picking a tool ------------------------------------------------------------------------------

void GamePlaySceneNailPolish::pick(int category, int item, Vec2 point) {
    if (!tool_) return;
    for (DragTarget* t : tools_) t->letGo();   // one tool at a time
    painting_.fill(false);

    const ToolRow& row = kToolTable[category];
    tool_->setTexture(row.numbered ? row.picture + std::to_string(item) + ".png" : std::string(row.picture));
    if (row.scale > 0) tool_->setScale(row.scale);
    tool_->stopAllActions();
    tool_->setVisible(true);
    const Vec2 world = convertToWorldSpace(point);
    placeAtWorld(tool_, world);
    showMarkers(static_cast<Category>(category), true);

    if (category == Shape) shapeNumber_ = item;
    if (category == Colour) {
        painting_.fill(true);
        prepareNailColours(item);
    }
    chosen_ = item;
    tools_[category]->began(world);
    markUsed(category);
}

// Nail i gets colour n in the current shape; a nail already painted keeps its colour.
void GamePlaySceneNailPolish::prepareNailColours(int colour) {
    for (int i = 0; i < kNails; ++i) {
        nailPictures_[i] = "NailPolish/item1/" + std::to_string(shapeNumber_) + "/" + std::to_string(i) + "/" +
                           std::to_string(colour) + ".png";
        if (nails_[i] && nails_[i]->getOpacity() < 250) nails_[i]->setTexture(nailPictures_[i]);
    }
}

// Once every category has been used, next starts to wobble: time to go on. Only once.
void GamePlaySceneNailPolish::markUsed(int category) {
    used_[category] = true;
    if (!hintPending_ || !std::all_of(used_.begin(), used_.end(), [](bool u) { return u; })) return;
    hintPending_ = false;
    shakeNode(next_, 7, 0, 0.25);
}

void GamePlaySceneNailPolish::showMarkers(Category tool, bool on) {
    for (Node* m : markers_[tool])
        if (m) m->setVisible(on);
}

// --- the camera ------------------------------------------------------------------------------------

void GamePlaySceneNailPolish::takePhoto() {
    disableSceneTouch();
    playEffect("sounds/camera.mp3");
    playEffect("sounds/completion.mp3");
    for (Node* n : {static_cast<Node*>(home_), static_cast<Node*>(camera_), static_cast<Node*>(next_), gridButtons_,
                    gridPanel})
        if (n) n->setVisible(false);
    // The photo is taken unsqueezed; the completion fits the scene beside the banner again.
    setScale(1.0f);
    engine().textures().removeUnused();
    captureScreen([this](bool ok, const std::string& path) { onScreenShot2(ok, path); }, kPhotoName, this);
}

void GamePlaySceneNailPolish::onScreenShot2(bool succeed, const std::string& outputFile) {
    enableSceneTouch();
    // The grid stays closed until a category is opened again.
    for (Node* n : {static_cast<Node*>(home_), static_cast<Node*>(next_), static_cast<Node*>(camera_), gridButtons_})
        if (n) n->setVisible(true);
    showSoundBtn();
    setSceneScale(this);
    if (!succeed) {
        log("photo not saved: " + outputFile);
        return;
    }
    keepPhoto(outputFile);
    dropPhoto(layout().photoDelay);
}

}  // namespace mg
