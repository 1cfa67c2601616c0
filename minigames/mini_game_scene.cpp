// The mini-game frame: what all ten levels share, written once.
#include "minigames/mini_game_scene.h"

#include <algorithm>

#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/hit_test.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/album.h"
#include "framework/grownup_settings.h"
#include "framework/game_context.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "engine/render/screen_capture.h"
#include "menus/level_up.h"
#include "promotion/exit_menu.h"

namespace mg {

// Runs the shared life of a mini-game scene, from its construction to the handover to the next
// scene. init() lets the level's build() make its own nodes and pieces, then adds the buttons,
// emitters and photo frame from layout_; opening() follows once the transition has ended. A touch
// passes the gates first, then is offered in a fixed order to home, next, camera, a lifted piece,
// the grid arrows and the pieces in the order they were added. The grid is one flat array of cells
// selected by currentCategory and currentPage, and a chosen picture flies from its cell to a
// target node. Photos hide the buttons, capture the screen and restore the buttons in the
// callback. The flags leaving_, busy and levelUp, along with the scene's touch switch, decide who
// may react.
MiniGameLayout workshopLayout(int level) {
    MiniGameLayout l;
    l.level = level;
    l.emitters = {"particles/endScene.plist", "particles/tinyExp.plist", "particles/moveParticle.plist"};
    l.emitterPositions = {Vec2{480, 320}, Vec2{480, 320}, Vec2{510, 50}};
    l.handPointerChild = "HandPointer";
    l.handPointerFile = "HandAni2.csb";
    l.handPointerClip = "HandAni";
    l.completionEffect = "CompletionEffect.csb";
    return l;
}

MiniGameScene::MiniGameScene(MiniGameLayout layout) : layout_(std::move(layout)) {}

MiniGameScene::~MiniGameScene() = default;

namespace {
// A hint hand's name: "…HandPointer…" or "…Hand" ("TapHand", "DragHand"); a sleeve such as
// "HandDress" is none.
bool isHandName(const std::string& name) {
    // The size test must come before the subtraction, which would wrap around for names shorter
    // than four letters. "TapHand" has 7 letters, so the comparison starts at 3 and finds "Hand";
    // "HandDress" is compared from 5, finds "ress" and fails.
    const std::string tail = "Hand";
    return name.find("HandPointer") != std::string::npos ||
           (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0);
}

// The level's own hint hands, by name.
void collectOwnHands(Node* from, std::vector<Node*>& hands) {
    // Walks the whole subtree and stores raw pointers. hintQuiet() reads them on later frames, so
    // a collected hand has to stay in the tree while the scene runs.
    for (const auto& child : from->getChildren()) {
        if (isHandName(child->getName())) hands.push_back(child.get());
        collectOwnHands(child.get(), hands);
    }
}
}  // namespace

namespace {
// Grows box into the union of the world boxes of a node and its descendants. A hidden node cuts
// off its whole subtree, while a visible node without a size adds nothing itself but its children
// still count. The caller starts with any = false, so the first box found replaces the empty one
// instead of being merged with it.
void drawnBox(const Node* n, bool& any, Rect& box) {
    if (!n->isVisible()) return;
    const Size s = n->getContentSize();
    if (s.width > 0 && s.height > 0) {
        const Rect r = n->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
        if (!any) {
            box = r;
        } else {
            // Both minimums are taken before box is overwritten, because width and height are
            // measured from them. Spans 0 to 10 and 5 to 30 give x0 = 0 and a width of 30.
            const float x0 = std::min(box.minX(), r.minX()), y0 = std::min(box.minY(), r.minY());
            box = Rect(x0, y0, std::max(box.maxX(), r.maxX()) - x0, std::max(box.maxY(), r.maxY()) - y0);
        }
        any = true;
    }
    for (const auto& c : n->getChildren()) drawnBox(c.get(), any, box);
}
}  // namespace

// Tells whether anything of the node's subtree is drawn within the visible area. centre is written
// only on true, and it is the middle of the whole box, so it can itself lie off the screen when
// the box straddles an edge.
bool drawnOnScreen(const Node* node, Vec2* centre) {
    if (!node || !node->isVisibleInTree()) return false;
    bool any = false;
    Rect box;
    drawnBox(node, any, box);
    if (!any) return false;
    const Size screen = engine().director().getVisibleSize();
    // Only a box wholly beyond one edge is rejected: maxX of -1 is off the screen, maxX of 0 still
    // counts as on it.
    if (box.maxX() < 0 || box.maxY() < 0 || box.minX() > screen.width || box.minY() > screen.height)
        return false;
    if (centre) *centre = {box.midX(), box.midY()};
    return true;
}

// The order matters: the manifest is loaded before build(), since bindChild() and restFrame()
// consult it, and the physics world is set up before the level adds its nodes. A false from
// build() makes the whole init fail.
bool MiniGameScene::init() {
    if (!Layer::init()) return false;
    // The previous scene's pictures go; this scene loads its own.
    engine().textures().removeAll();
    busy = false;
    if (!layout_.manifest.empty()) manifest_ = SceneManifest::load(layout_.manifest);
    if (layout_.physics) {
        setPhyWorld(physicsWorld);
        auto contact = EventListenerPhysicsContact::create();
        contact->onContactBegin = [](PhysicsContact&) { return false; };
        contact->onContactPreSolve = [](PhysicsContact&) { return false; };
        contact->onContactPostSolve = [](PhysicsContact&) {};
        engine().events().addEventListenerWithSceneGraphPriority(contact, this);
    }

    listenToTouches(this, {[this](Vec2 world) { return frameTouchBegan(world); },
                           [this](Vec2 world) { frameTouchMoved(world); },
                           [this](Vec2 world) { frameTouchEnded(world); }});

    if (!build()) return false;
    // Comes after build() because the hint hand may be a child of root, which build() sets. The
    // hands are collected after both, so the level's own and the one added here are found.
    if (layout_.loadButton) LoadButton();
    collectOwnHands(this, ownHands_);
    stuckHint_.build(this, 30);
    scheduleUpdate();
    return true;
}

void MiniGameScene::setPhyWorld(PhysicsWorld* world) {
    physicsWorld = world;
    const Size visible = engine().director().getVisibleSize();
    auto edge = Node::create();
    edge->setName("edgeBox");
    // The edge body is laid around its node's position, so the node goes to the middle of the
    // screen to put the walls on the screen's borders.
    edge->setPosition(visible.width / 2, visible.height / 2);
    setPhysicsBody(edge.get(), PhysicsBody::createEdgeBox(visible, PhysicsMaterial{0.1f, 0.5f, 0.5f}, 3, {0, 0}));
    addChild(edge);
}

// The name serves as both node name and picture file: "home" loads "home.png". The returned
// pointer does not own the sprite; the layer does, as its parent.
Sprite* MiniGameScene::addHeadUp(const std::string& name, Vec2 position, int z) {
    auto sprite = Sprite::create(name + ".png");
    sprite->setName(name);
    sprite->setPosition(position);
    Sprite* raw = sprite.get();
    addChild(sprite, z);
    return raw;
}

void MiniGameScene::LoadButton() {
    const MiniGameLayout& l = layout_;
    if (l.camera) {
        cameraButton = addHeadUp("camera", l.cameraPosition, 1);
        cameraButton->setVisible(!l.cameraStartsHidden);
    }
    if (l.next) nextButton = addHeadUp("next", l.nextPosition, 1);
    homeButton = addHeadUp("home", l.homePosition, 1);
    addSoundButton(l.soundPosition, this);

    // The hand comes either from a named child of the level's scene or, when no child is named or
    // root is null, from a node made out of its own file. Its clip loops from the start while the
    // hand is hidden, so showHint() only has to switch visibility.
    if (!l.handPointerFile.empty()) {
        if (!l.handPointerChild.empty() && root) {
            handPointer = root->getChildByName(l.handPointerChild);
        } else if (auto made = SceneReader::createNode(l.handPointerFile)) {
            made->setName("HandPointer");
            handPointer = made.get();
            addChild(made, 10);
        }
        handTimeline = runTimeline(handPointer, l.handPointerFile);
        playClip(handTimeline, l.handPointerClip, true);
        if (handPointer) handPointer->setVisible(false);
    }

    // The slots have fixed roles elsewhere: 1 is the finger trail and 2 the flight trail. Each
    // emitter is stopped at once, so it emits nothing until a resetSystem() call.
    for (size_t i = 0; i < emitters_.size(); ++i) {
        auto e = ParticleEmitter::create(l.emitters[i]);
        e->setPosition(l.emitterPositions[i]);
        e->stopSystem();
        emitters_[i] = e.get();
        addChild(e, l.emitterZ[i]);
    }

    if (!l.completionEffect.empty())
        if (auto effect = SceneReader::createNode(l.completionEffect)) {
            effect->setPosition(480, 320);
            effect->setAnchorPoint({0.5f, 0.5f});
            effect->setVisible(false);
            completionNode = effect.get();
            addChild(effect, 15);
            completionTimeline = runTimeline(completionNode, l.completionEffect);
        }

    // Hidden until showHeadUp(false), which shows it in place of the buttons so that it is part of
    // the captured picture.
    photoFrame = addHeadUp("frame", {0, 0}, 20);
    photoFrame->setAnchorPoint({0, 0});
    photoFrame->setVisible(false);

    // Fills the strip above the design height when the scene is squeezed beside a banner.
    addBlackBand(this, "black");

    loadInterAd(this, nullptr);
}

void MiniGameScene::onEnter() {
    loadAd::onEnter();
    // The scene can be entered more than once, and the test keeps a second dialog from being
    // added. Order 100 puts the dialog above the level-up popup, which is added at 20.
    if (!exitDialog)
        if (auto dialog = exitMenu::createExitMenu(nullptr, this)) {
            exitDialog = dialog.get();
            addChild(dialog, 100);
        }
    setSceneScale(this);
}

void MiniGameScene::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // The popup is made a moment into the level, away from the tick the fade ends in.
    if (LevelUp::endsWithPopup(layout_.level))
        after(this, kPopupAheadSeconds, [this] {
            // The timer may fire after the level has already ended, so nothing is prepared once a
            // popup is open or one is waiting. showLevelUp() takes over whatever was prepared
            // here.
            if (!popupAhead_ && !levelUp) popupAhead_ = LevelUp::prepare(layout_.level);
        });
    // Restarted here so that the time spent in the transition does not count as the player being
    // stuck.
    stuckHint_.restart();
    opening();
}

// The combined test behind hintQuiet(). frameTouchBegan() makes its own checks instead, because
// with a popup open it must still pass the touch to popupTouchBegan().
bool MiniGameScene::takesTouch() const {
    if (!isSceneTouchEnable() || leaving_ || busy || levelUp) return false;
    if (exitDialog && exitDialog->isDialogShown()) return false;
    return !(overlay && overlay->isVisibleInTree());
}

// A registered timeline counts only while it is playing one of its listed clips; the same timeline
// playing another clip does not hold the hint back.
bool MiniGameScene::hintClipShown() const {
    for (const HintClips& h : hintClips_)
        if (h.timeline && h.timeline->isPlaying() &&
            std::find(h.clips.begin(), h.clips.end(), h.timeline->currentClip()) != h.clips.end())
            return true;
    return false;
}

void MiniGameScene::hintClips(std::shared_ptr<Timeline> timeline, std::vector<std::string> clips) {
    hintClips_.push_back({std::move(timeline), std::move(clips)});
}

// Returns the next button only when it is what the player should press: the level ends with that
// button, it is visible, and no enabled piece still has a hint path. Pieces marked leavesLevel are
// not counted as remaining work.
const Node* MiniGameScene::waitingNext() const {
    const LevelRow* row = levelRow(static_cast<unsigned>(layout_.level));
    // Without handedOut_, a level whose pieces are not enabled yet would look finished, and the
    // next button would be hinted before play had begun.
    if (!handedOut_ || !row || row->end != LevelEnd::NextButton) return nullptr;
    const Node* next = levelNext();
    if (!next || !next->isVisibleInTree()) return nullptr;
    for (const Piece* p : pieces_) {
        Piece::HintPath path;
        if (p->enabled && !p->leavesLevel && p->hintPath(path)) return nullptr;
    }
    return next;
}

bool MiniGameScene::hintQuiet() const {
    if (!takesTouch() || hintClipShown()) return false;
    // A hand parked off the screen shows nothing.
    for (const Node* hand : ownHands_)
        if (drawnOnScreen(hand)) return false;
    return true;
}

void MiniGameScene::update(double dt) {
    loadAd::update(dt);
    for (const Piece* p : pieces_) {
        Piece::HintPath path;
        // handedOut_ is a latch: the first enabled piece with a hint path sets it, and from then
        // on the loop ends at once. It is never cleared here, so waitingNext() can tell "all done"
        // from "not started".
        if (handedOut_) break;
        handedOut_ = p->enabled && !p->leavesLevel && p->hintPath(path);
    }
    // The hint is ticked before the pieces, so it judges the state they were in at the end of the
    // previous frame.
    stuckHint_.tick(dt, hintQuiet(), pieces_, [this] { return waitingNext(); });
    for (Piece* piece : pieces_) piece->tick(dt);
}

// --- touches ---------------------------------------------------------------------------------

bool MiniGameScene::frameTouchBegan(Vec2 world) {
    // Every touch restarts the hint's wait, including those refused just below.
    stuckHint_.restart();
    if (!isSceneTouchEnable() || leaving_) return false;
    const Vec2 point = convertToNodeSpace(world);
    // busy blocks the home and next buttons as well, not only the pieces. An open popup is tested
    // after it, so a busy scene passes nothing to the popup branch either.
    if (busy) return false;
    if (levelUp) return popupTouchBegan(world);

    if (homeButton && homeButton->isVisible() && boxContains(homeButton, point)) {
        // Touches are closed before anything else so that a second tap cannot start another
        // departure. The layer's own actions are stopped too, so that they do not run on while the
        // scene is being left.
        disableSceneTouch();
        stopAllActions();
        stopAllEffect();
        playEffect("sounds/selection.mp3");
        engine().store().setInt("HandPointerPosition", layout_.level);
        homeTapped();
        leaveTo("GamePlaySceneSelection");
        return true;
    }
    if (nextButton && nextButton->isVisible() && boxContains(nextButton, point)) {
        stopAllEffect();
        playEffect("sounds/selection.mp3");
        disableSceneTouch();
        // The following level's class is only a proposal: on level 3 it is the class of level 4,
        // and screenAfterLevel() decides which screen is really opened.
        const std::string next = SceneRegistry::levelClass(static_cast<unsigned>(layout_.level + 1));
        leaveTo(game().settings().screenAfterLevel(next));
        return true;
    }
    if (cameraAllowed && cameraButton && cameraButton->isVisible() && boxContains(cameraButton, point)) {
        playEffect("sounds/camera.mp3");
        forwardButtonTapped();
    }
    // Reached only after the home and next branches have returned, so those taps leave no finger
    // trail.
    if (emitters_[1]) {
        emitters_[1]->setPosition(point);
        emitters_[1]->resetSystem();
    }
    // A piece a helper tap lifted takes this touch, wherever it lands.
    for (Piece* piece : pieces_)
        if (piece->lifted()) {
            piece->liftedTouch(world);
            return true;
        }
    // A paging tap ends here whatever pageTapClaims says. The flag only sets the value reported to
    // the touch listener; the pieces do not see the tap in either case.
    if (pageGrid(point)) return layout_.pageTapClaims;
    return piecesTouchBegan(world);
}

bool MiniGameScene::popupTouchBegan(Vec2 world) {
    // Under the popup the level answers only what the popup handed it (level 10's capture, kept as
    // the camera); its own buttons, grid and tools lie beneath and take nothing.
    if (cameraAllowed && cameraButton && levelUp->handsOver(cameraButton) && cameraButton->isVisibleInTree() &&
        nodeHit(cameraButton, world)) {
        playEffect("sounds/camera.mp3");
        forwardButtonTapped();
        return true;
    }
    return false;
}

void MiniGameScene::frameTouchMoved(Vec2 world) {
    const Vec2 p = convertToNodeSpace(world);
    if (emitters_[1]) emitters_[1]->setPosition(p);
    // Only pieces that took hold of the touch follow it, while the level's touchMoved() hook runs
    // for each move.
    for (Piece* piece : pieces_)
        if (piece->held()) piece->moved(world);
    touchMoved(p);
}

void MiniGameScene::frameTouchEnded(Vec2 world) {
    stopEmitter(1);
    // Two passes: every held piece finishes first, then touchOver() goes to all pieces, held or
    // not. A piece can therefore rely in touchOver() on the held ones having ended.
    for (Piece* piece : pieces_)
        if (piece->held()) piece->ended(world);
    for (Piece* piece : pieces_) piece->touchOver();
    touchEnded(convertToNodeSpace(world));
}

bool MiniGameScene::piecesTouchBegan(Vec2 world) {
    // The order of the addPiece() calls is the priority. A hit piece with stops set ends the walk
    // and its claims value is the answer; with stops false, later pieces get the same touch, as
    // with the two selection buttons and the picker of the make-up level. If none stops it, the
    // level's touchBegan() hook runs and the touch is claimed.
    for (Piece* piece : pieces_) {
        if (!piece->enabled || !piece->hit(world)) continue;
        piece->began(world);
        if (piece->stops) return piece->claims;
    }
    touchBegan(convertToNodeSpace(world));
    return true;
}

// Only the address is kept, so the piece must live as long as the scene uses it, for example as a
// member of the level. Duplicates are not filtered: a piece added twice would be ticked twice per
// frame.
void MiniGameScene::addPiece(Piece& piece) {
    piece.host = this;
    pieces_.push_back(&piece);
}

void MiniGameScene::logOnce(const std::string& text) {
    // insert() reports true in second only for a new text, so each message is logged once per
    // scene however often a lookup fails.
    if (logged_.insert(text).second) log(text);
}

// The manifest check only logs a mismatch; the tree lookup decides the result. Callers have to
// cope with null, which comes back for a missing child and for a null from.
Node* MiniGameScene::bindChild(Node* from, const std::string& file, const std::string& path) {
    if (!manifest_.empty()) {
        const SceneManifest::File* f = manifest_.file(file);
        if (!f || !f->children.count(path)) logOnce(layout_.manifest + ": no child \"" + path + "\" listed for " + file);
    }
    Node* n = from ? from->getChildByPath(path) : nullptr;
    if (!n) logOnce(file + ": child not found: " + path);
    return n;
}

void MiniGameScene::bindGrid(Node* from, const std::string& file, const std::string& panel, const std::string& next,
                             const std::string& previous) {
    // The arrow names are relative to the panel. An arrow that is not found stays null, and the
    // paging code skips it.
    gridPanel = bindChild(from, file, panel);
    nextPageArrow = bindChild(from, file, panel + "/" + next);
    previousPageArrow = bindChild(from, file, panel + "/" + previous);
}

int MiniGameScene::restFrame(const std::string& name) {
    // A negative frame means the manifest has no such name; 0 is then used so that the level can
    // go on.
    const int frame = manifest_.restFrame(name);
    if (frame >= 0) return frame;
    logOnce(layout_.manifest + ": no rest frame \"" + name + "\"");
    return 0;
}

void MiniGameScene::leaveTo(const std::string& sceneClass) {
    // Set before the next scene is created, so that touches and hints are refused from this moment
    // on.
    leaving_ = true;
    // Listeners go first: the next scene registers its own while it is built.
    engine().events().removeAllEventListeners();
    runWithInterScene(game().scenes().create(sceneClass));
}

// --- grid ------------------------------------------------------------------------------------

Sprite* MiniGameScene::addGridItem(int category, int page, int item, const std::string& picture, Vec2 position,
                                   int z, int tag) {
    // Bounds the index into the flat array: 20 categories, 10 pages and 10 slots at most. Anything
    // outside, or a level without a panel, gets null and adds no cell.
    if (!gridPanel || category < 0 || category >= 20 || page < 0 || page >= 10 || item < 0 || item >= 10)
        return nullptr;
    const int index = gridIndex(category, page, item);
    auto cell = Sprite::create(picture);
    cell->setName("cell" + std::to_string(index));
    cell->setTag(tag);
    cell->setPosition(position);
    // Cells start hidden; gridFun() is what reveals the current page. The panel owns the cell, and
    // the array holds a plain pointer to it.
    cell->setVisible(false);
    grid[static_cast<size_t>(index)] = cell.get();
    gridPanel->addChild(cell, z);
    return grid[static_cast<size_t>(index)];
}

// These counts bound the loops that show and hit-test cells, so a cell added beyond them is never
// shown by gridFun(). A page count of 0 switches paging off.
void MiniGameScene::gridShape(int categories, int pages, int slots) {
    categoryCount = categories;
    pageCount = pages;
    itemCount = slots;
}

void MiniGameScene::gridCell(int category, int page, int slot, const std::string& picture, Vec2 position, int z,
                             int tag) {
    addGridItem(category, page, slot, picture, position, z, tag);
}

// With keepPage, the page number carries over to the new category: leaving one on page 1 opens the
// next on page 1 as well.
void MiniGameScene::gridOpen(int category, bool keepPage) {
    currentCategory = category;
    if (!keepPage) currentPage = 0;
    if (gridPanel) gridPanel->setVisible(true);
    gridFun();
}

void MiniGameScene::gridFlight(int index, const std::string& picture, Sprite* target, Vec2 world,
                               std::function<void(Sprite* flying)> arrived, float keepScale) {
    // An index outside the array gives a null cell instead of an invalid read. arrived must hold a
    // function, because the wrapper below calls it without a test.
    Sprite* cell = index >= 0 && index < kGridSlots ? grid[static_cast<size_t>(index)] : nullptr;
    updateTexture(index / 100, picture, cell, target, convertToNodeSpace(world),
                  [arrived = std::move(arrived)](Sprite* flying, Sprite*) { arrived(flying); }, keepScale);
}

void MiniGameScene::gridFun() {
    // Hides the cells of all categories and pages first, so the page shown before needs no
    // remembering.
    for (int c = 0; c < categoryCount; ++c)
        for (int p = 0; p < pageCount; ++p)
            for (int k = 0; k < itemCount; ++k)
                if (Sprite* s = grid[static_cast<size_t>(gridIndex(c, p, k))]) s->setVisible(false);
    for (int k = 0; k < itemCount; ++k) {
        stopAllEffect();
        if (Sprite* s = grid[static_cast<size_t>(gridIndex(currentCategory, currentPage, k))]) s->setVisible(true);
    }
}

void MiniGameScene::gridFunOut() {
    // Covers the whole array, not just the declared shape. Hiding the panel also disables paging,
    // since the arrows are its children.
    for (Sprite* s : grid)
        if (s) s->setVisible(false);
    if (gridPanel) gridPanel->setVisible(false);
}

bool MiniGameScene::pageGrid(Vec2 point) {
    if (!gridPanel || pageCount <= 0) return false;
    const Node* arrow = gridArrowAt(convertToWorldSpace(point));
    // The test for a null arrow is needed: with no arrow hit and no next arrow bound, both sides
    // would be null and compare equal.
    if (arrow && arrow == nextPageArrow) {
        currentPage = (currentPage + 1) % pageCount;
        gridFun();
        return true;
    }
    if (arrow && arrow == previousPageArrow) {
        // Page 0 is treated separately because a plain decrement would give -1. With 2 pages,
        // previous leads from 0 to 1 and next from 1 back to 0.
        currentPage = currentPage == 0 ? pageCount - 1 : currentPage - 1;
        gridFun();
        return true;
    }
    return false;
}

const Node* MiniGameScene::gridArrowAt(Vec2 world) const {
    if (!gridPanel || pageCount <= 0) return nullptr;
    // Arrows hidden with their panel do not page; a small arrow answers a whole finger.
    for (const Node* arrow : {nextPageArrow, previousPageArrow})
        if (arrow && arrow->isVisibleInTree() && nodeTouched(arrow, world)) return arrow;
    return nullptr;
}

std::vector<const Node*> MiniGameScene::gridTargetsOnShow() const {
    std::vector<const Node*> on;
    for (const Node* arrow : {nextPageArrow, previousPageArrow})
        if (arrow && arrow->isVisibleInTree()) on.push_back(arrow);
    for (const Sprite* cell : grid)
        if (cell && cell->isVisibleInTree()) on.push_back(cell);
    return on;
}

// Returns the flat index of the touched cell, or -1. All pages of the current category are tried,
// but cells on the other pages are hidden and so fail the visibility test. An exact hit on any
// cell beats the grown area of a neighbour.
int MiniGameScene::gridItemAt(Vec2 point) const {
    if (!gridPanel) return -1;
    const Vec2 world = convertToWorldSpace(point);
    // The drawn cell first, then a small cell's grown touch area.
    for (bool grown : {false, true})
        for (int p = 0; p < pageCount; ++p)
            for (int k = 0; k < itemCount; ++k) {
                const int index = gridIndex(currentCategory, p, k);
                Sprite* s = grid[static_cast<size_t>(index)];
                if (s && s->isVisibleInTree() && (grown ? nodeTouched(s, world) : nodeHit(s, world))) return index;
            }
    return -1;
}

bool MiniGameScene::gridCellShown(Vec2& world) const {
    if (!gridPanel) return false;
    for (int p = 0; p < pageCount; ++p)
        for (int k = 0; k < itemCount; ++k) {
            const Sprite* s = grid[static_cast<size_t>(gridIndex(currentCategory, p, k))];
            if (!s || !s->isVisibleInTree()) continue;
            // The box is in the coordinates of the cell's parent, so it is the panel that converts
            // its centre to world space. world stays unchanged when no cell is visible.
            const Rect box = s->getBoundingBox();
            world = gridPanel->convertToWorldSpace({box.midX(), box.midY()});
            return true;
        }
    return false;
}

// --- item flight -----------------------------------------------------------------------------

void MiniGameScene::updateTexture(int tag, const std::string& picture, Sprite* /*item*/, Sprite* target,
                                  Vec2 start, Arrival arrived, float keepScale) {
    // Without a target no flight starts and arrived is never called, so a caller must not depend
    // on it to clear a waiting state.
    if (!target) {
        log("updateTexture: no target for " + picture);
        return;
    }
    // The target's position is relative to its parent, while the flying sprite is a child of this
    // layer; the detour through world space bridges the two.
    const Node* parent = target->getParent();
    const Vec2 world = parent ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
    const Vec2 destination = convertToNodeSpace(world);
    if (layout_.flightClosesGrid) gridFunOut();

    auto flying = Sprite::create(picture);
    flying->setName("flight");
    flying->setPosition(start);
    // A positive keepScale replaces both scales, so the picture keeps its size along the way.
    // Otherwise it changes from flightScale to flightEndScale.
    const float startScale = keepScale > 0 ? keepScale : layout_.flightScale;
    const float endScale = keepScale > 0 ? keepScale : layout_.flightEndScale;
    flying->setScale(startScale);
    addChild(flying, 5);

    if (ParticleEmitter* trail = layout_.flightTrail ? emitters_[2] : nullptr) {
        trail->setPosition(start);
        trail->resetSystem();
        // The trail moves for the same 0.7 seconds as the picture but without its easing, so the
        // two meet at the ends and drift apart in between.
        trail->runAction(sequence({moveTo(0.7, destination), call([trail] { trail->stopSystem(); }), delay(1)}));
    }
    // The target is a node of the tree; hold it weakly in case the scene drops it mid-flight.
    std::weak_ptr<Node> targetRef = target->weak_from_this();
    // A plain pointer is enough in the callback, because the action runs on this very sprite. An
    // owning pointer would make the sprite keep itself alive through its own action.
    Sprite* fly = flying.get();
    fly->runAction(sequence({
        easeCubicInOutAction(spawn({moveTo(0.7, destination), scaleTo(0.7, endScale)})),
        call([this, tag, picture, fly, targetRef, arrived = std::move(arrived)] {
            auto t = targetRef.lock();
            if (!t) return;
            // A given callback replaces applyItem() altogether. Whichever runs also receives the
            // flying sprite, which is not removed here.
            if (arrived)
                arrived(fly, static_cast<Sprite*>(t.get()));
            else
                applyItem(tag, picture, fly, static_cast<Sprite*>(t.get()));
        }),
    }));
}

// --- camera ----------------------------------------------------------------------------------

void MiniGameScene::showHeadUp(bool on) {
    for (Node* n : {static_cast<Node*>(nextButton), static_cast<Node*>(homeButton), static_cast<Node*>(cameraButton)})
        if (n) n->setVisible(on);
    if (on)
        showSoundBtn();
    else
        hideSoundBtn();
    if (photoFrame) photoFrame->setVisible(!on);
}

void MiniGameScene::forwardButtonTapped() {
    playEffect("sounds/camera.mp3");
    // No touches until the photo is written; onScreenShot reopens the gate.
    disableSceneTouch();
    // The buttons and the panel are hidden before the capture to keep them out of the picture.
    // onScreenShot() brings back the buttons but not the panel.
    showHeadUp(false);
    if (gridPanel) gridPanel->setVisible(false);
    captureScreen([this](bool ok, const std::string& path) { onScreenShot(ok, path); }, kPhotoName, this);
}

void MiniGameScene::onScreenShot(bool succeed, const std::string& outputFile) {
    // Runs for failed captures too, and before the success test; otherwise a failed photo would
    // leave the scene without touches.
    enableSceneTouch();
    if (cameraButton) cameraButton->stopAllActions();
    setSceneScale(this);
    // Whatever the capture did, the player gets the head-up buttons back (home above all).
    showHeadUp(true);
    if (!succeed) {
        log("photo not saved: " + outputFile);
        return;
    }
    keepPhoto(outputFile);
    if (emitters_[1]) emitters_[1]->setVisible(true);
    dropPhoto(layout_.photoDelay);
}

void MiniGameScene::keepPhoto(const std::string& file) { game().album().add(file, layout_.level); }

void MiniGameScene::dropPhoto(double seconds) {
    // The same file name is written for every photo: drop the cached picture of the last one.
    const std::string path = joinPath(engine().files().writablePath(), kPhotoName);
    engine().textures().remove(path);
    auto photo = Sprite::create(path);
    photo->setName("photo");
    photo->setPosition(480, 320);
    addChild(photo, 5);

    // Half the screen at first, then 15 % of its height as it drops away, whatever size the picture is.
    const Size design = engine().director().getVisibleSize();
    const Rect box = photo->getBoundingBox();
    float dropScale = 0.15f;
    // Guards the divisions against a picture without a size, which keeps its own scale and drops
    // to 0.15.
    if (box.size.width > 0 && box.size.height > 0) {
        // Width and height are scaled separately to fill half the screen each way. On a 960 by 640
        // screen, a 1920 by 1280 picture gets 0.25 on both axes, and its dropScale becomes 0.15 *
        // 640 / 1280 = 0.075, or 96 points high.
        photo->setScale(0.5f * design.width / box.size.width, 0.5f * design.height / box.size.height);
        dropScale = 0.15f * design.height / box.size.height;
    }

    Sprite* p = photo.get();
    // The spawn lasts as long as its longer part, the 1 second scaling. With a photoDelay of 1,
    // the photo is sent to order 0 after 1 + 1 + 0.2 = 2.2 seconds.
    p->runAction(sequence({
        delay(seconds),
        spawn({easeCubicInAction(moveTo(0.5, {480, -130})), scaleTo(1, dropScale)}),
        delay(0.2),
        call([p] { p->setLocalZOrder(0); }),
    }));
}

// --- popup hand-over -------------------------------------------------------------------------

void MiniGameScene::showLevelUp() {
    if (homeButton) homeButton->setVisible(false);
    if (nextButton) nextButton->setVisible(false);
    hideSoundBtn();
    // Passes on the popup prepared in advance, which is null if the level ended before the timer
    // fired.
    auto popup = LevelUp::create(nullptr, this, layout_.level, std::move(popupAhead_));
    if (!popup) {
        log("level-up popup could not be built");
        return;
    }
    // From here on takesTouch() is false, which silences the hints, and frameTouchBegan() sends
    // touches to popupTouchBegan().
    levelUp = popup.get();
    addChild(popup, 20);
    levelUp->showLevel();
}

// --- helpers -----------------------------------------------------------------------------------

Node* MiniGameScene::loadSceneRoot(const std::string& file, int z, std::shared_ptr<Timeline>* timeline) {
    // Returns null when the file yields no node, leaving the timeline argument untouched; callers
    // decide whether the level can go on without it.
    auto node = SceneReader::createNode(file);
    if (!node) return nullptr;
    node->setPosition(480, 320);
    node->setAnchorPoint({0.5f, 0.5f});
    Node* raw = node.get();
    addChild(node, z);
    if (timeline) *timeline = runTimeline(raw, file);
    return raw;
}

void MiniGameScene::showHint(bool on) {
    if (handPointer) handPointer->setVisible(on);
}

void MiniGameScene::restartEmitter(int i) {
    // Out-of-range numbers and empty slots are ignored, so a level may call this without having
    // declared that emitter.
    if (i >= 0 && i < 3 && emitters_[static_cast<size_t>(i)]) emitters_[static_cast<size_t>(i)]->resetSystem();
}

void MiniGameScene::stopEmitter(int i) {
    if (i >= 0 && i < 3 && emitters_[static_cast<size_t>(i)]) emitters_[static_cast<size_t>(i)]->stopSystem();
}

}  // namespace mg
