// The running level's pieces as a child's moves, and its hints.
#include "app/level_moves.h"

#include <algorithm>
#include <cmath>

#include "engine/app/director.h"
#include "framework/level_table.h"
#include "minigames/level_kit.h"
#include "minigames/mini_game_scene.h"

namespace mg {
namespace {

constexpr float kHintReach = 200;   // a level's own hand this near a piece or its target points at it

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::string nameOf(const Node* n) { return n && !n->getName().empty() ? n->getName() : "a piece"; }

// The middle of a node's box on screen.
Vec2 centre(const Node* n) {
    // The node must not be null. A rotated or scaled node gives the middle of the upright box
    // around its transformed content rectangle, not its anchor or position.
    const Size s = n->getContentSize();
    const Rect box = n->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
    return {box.midX(), box.midY()};
}

// Null while no scene runs, while the scene is empty, or once a next scene is set, so no moves are
// read from a screen about to go. Only the scene's first child is tried, so a level must be added
// before any other layer to be found.
MiniGameScene* runningLevel() {
    Scene* s = engine().director().getRunningScene();
    if (!s || s->getChildren().empty() || engine().director().getNextScene()) return nullptr;
    return dynamic_cast<MiniGameScene*>(s->getChildren().front().get());
}

// The grid cells on screen that `piece` answers.
void collectCells(const Node* n, const Piece& piece, std::vector<Vec2>& out) {
    // A hidden node ends the search for its whole branch, so cells inside a closed grid are never
    // reached.
    if (!n || !n->isVisible()) return;
    for (const auto& c : n->getChildren()) collectCells(c.get(), piece, out);
    // A prefix test: "cell12" passes, "mycell" does not. The children were searched already, so a
    // container with another name still yields the cells inside it.
    if (n->getName().rfind("cell", 0) != 0) return;
    const Vec2 c = centre(n);
    if (piece.hit(c)) out.push_back(c);
}

void cellMoves(const Piece& piece, std::vector<LevelMove>& out) {
    std::vector<Vec2> cells;
    collectCells(engine().director().getRunningScene(), piece, cells);
    // The offset keeps cells apart from category buttons, whose parts count from 0: category 3
    // gives 1003 for its cells and 3 for its button. Without a host the cells get 1000.
    const int part = 1000 + (piece.host ? piece.host->gridCategory() : 0);
    const bool mayCarry = dynamic_cast<const GridPick*>(&piece) != nullptr;
    for (Vec2 c : cells) out.push_back({LevelMove::Tap, &piece, part, c, c, 0, "a pick from the grid", mayCarry});
}

void pickerMoves(const SkinPicker& picker, std::vector<LevelMove>& out) {
    // An open grid: each cell the picker answers; and the category buttons that open one.
    if (picker.gridOpen()) cellMoves(picker, out);
    // Buttons and enabled flags are matched by index, so the loop ends with the shorter list. The
    // button moves are added after the cells of an open grid.
    for (size_t c = 0; c < picker.categoryButtons.size() && c < picker.categoryEnabled.size(); ++c) {
        const Node* b = picker.categoryButtons[c];
        if (!picker.categoryEnabled[c] || !b || !b->isVisibleInTree()) continue;
        out.push_back({LevelMove::Tap, &picker, static_cast<int>(c), centre(b), centre(b), 0, "tap " + nameOf(b)});
    }
}

// Appends the moves of one piece, or nothing when it is disabled, leaves the level or gives no
// hint path. Pickers and grid picks are handled before the hint path is asked for, since their
// moves come from the cells and buttons on screen. The other kinds all start at the path's first
// point.
void pieceMoves(const Piece& piece, std::vector<LevelMove>& out) {
    if (!piece.enabled || piece.leavesLevel) return;
    if (auto* picker = dynamic_cast<const SkinPicker*>(&piece)) return pickerMoves(*picker, out);
    if (dynamic_cast<const GridPick*>(&piece)) return cellMoves(piece, out);
    Piece::HintPath path;
    if (!piece.hintPath(path)) return;
    LevelMove m{LevelMove::Tap, &piece, -1, path.from, path.to, 10, "a touch"};
    if (auto* rub = dynamic_cast<const RubTarget*>(&piece)) {
        if (!rub->target) return;
        m.kind = LevelMove::Rub;
        const int opacity = rub->layers.empty() || !rub->layers.front() ? 0 : rub->layers.front()->getOpacity();
        // Strokes are the opacity still to change divided by the change per step, rounded down,
        // plus 4 spare. From opacity 255 to a doneAt of 0 with a step of 10 that is 25 + 4 = 29. A
        // step of 0 counts as 1, which avoids a division by zero, and the result stays between 4
        // and 600.
        m.moves = std::clamp(std::abs(rub->doneAt - opacity) / std::max(1, std::abs(rub->step)) + 4, 4, 600);
        m.what = "rub " + nameOf(rub->tool) + " over " + nameOf(rub->target);
        out.push_back(m);
        return;
    }
    if (auto* drag = dynamic_cast<const DragTarget*>(&piece)) {
        // Each target it may go to, the one its hint shows first.
        for (size_t t = 0; t < drag->targets.size(); ++t) {
            // Hidden targets are kept on purpose. An unset accepts function means every target
            // that exists is allowed; otherwise it is asked by index, the same index that becomes
            // the move's part.
            const Node* target = drag->targets[t];
            // A target may show only while the piece is carried.
            if (!target || (drag->accepts && !drag->accepts(static_cast<int>(t)))) continue;
            out.push_back({LevelMove::Drag, &piece, static_cast<int>(t), path.from, centre(target), 10,
                           "drag " + nameOf(drag->node) + " onto " + nameOf(target)});
        }
        return;
    }
    if (auto* tap = dynamic_cast<const TapTarget*>(&piece)) m.what = "tap " + nameOf(tap->node);
    // The path's length decides the kind: under one point it stays a tap, from one point on it is
    // a drag. The text in what is not changed, so a tap target with a longer path is a drag still
    // described as "tap".
    if (distance(m.from, m.to) >= 1) m.kind = LevelMove::Drag;
    out.push_back(m);
}

// The level's own hand near an enabled piece, its target or its next button.
bool ownHandPoints(const MiniGameScene& scene) {
    // Every place worth pointing at is gathered first, in world coordinates, and then each hand
    // drawn on screen is measured against all of them. One hand closer than 200 points is enough;
    // exactly 200 is not.
    std::vector<Vec2> places;
    for (const Piece* p : scene.pieces()) {
        if (!p->enabled) continue;
        Piece::HintPath path;
        if (p->hintPath(path)) places.insert(places.end(), {path.from, path.to});
        for (const Piece::TouchBox& b : p->touchBoxes()) {
            const Vec2 mid{b.box.midX(), b.box.midY()};
            // A box with a space is given in that node's own coordinates and has to be converted
            // before it can be compared with a hand; one without is taken as world coordinates
            // already.
            places.push_back(b.space ? b.space->convertToWorldSpace(mid) : mid);
        }
    }
    if (const Node* next = scene.levelNext(); next && next->isVisibleInTree()) places.push_back(centre(next));
    for (const Node* hand : scene.ownHands()) {
        Vec2 at;
        if (!drawnOnScreen(hand, &at)) continue;
        for (Vec2 p : places)
            if (distance(at, p) < kHintReach) return true;
    }
    return false;
}

}  // namespace

// On false, facts keeps whatever the caller had in it.
bool levelFacts(unsigned number, LevelFacts& facts) {
    const LevelRow* row = levelRow(number);
    if (!row) return false;
    facts = {row->number, row->className, row->name, row->end == LevelEnd::NextButton};
    return true;
}

unsigned levelsInGame() { return levelCount(); }

// Builds a fresh snapshot on each call. Off a level it returns the defaults, with onLevel false
// and both lists empty. The piece pointers in it belong to the level, so check them with
// levelPieceEnabled before relying on them later.
LevelLook lookAtLevel() {
    LevelLook look;
    MiniGameScene* scene = runningLevel();
    if (!scene) return look;
    look.onLevel = true;
    look.takesTouch = scene->takesTouch();
    for (const Node* hand : scene->ownHands()) look.ownHandShown = look.ownHandShown || drawnOnScreen(hand);
    const StuckHint& stuck = scene->stuckHint();
    // While the stuck hand is shown it alone decides: pointing at a disabled piece counts as no
    // hint, even if one of the level's own hands is near a useful place. The clip and those hands
    // count only when it is not shown.
    look.hintShown = stuck.shown() ? (stuck.pointsAt() && stuck.pointsAt()->enabled) || stuck.pointsAtNext()
                                   : scene->hintClipShown() || ownHandPoints(*scene);
    look.cameraReady = scene->cameraReady();
    if (const Node* camera = scene->getChildByName("camera"))
        look.camera = centre(camera);
    if (const Node* next = scene->levelNext(); next && next->isVisibleInTree()) {
        look.nextShown = true;
        look.next = centre(next);
    }
    look.nextWaiting = stuck.shown() && stuck.pointsAtNext();
    for (const Piece* p : scene->pieces()) {
        if (!p->enabled) look.disabled.push_back(p);
        // Disabled pieces are passed too; pieceMoves drops them at its first check.
        pieceMoves(*p, look.moves);
    }
    return look;
}

bool carriedDestination(Vec2& to) {
    const MiniGameScene* scene = runningLevel();
    if (!scene) return false;
    for (const Piece* p : scene->pieces()) {
        // A carried piece without a destination does not end the search; later pieces are still
        // tried. If none has one, the caller's point stays unchanged.
        if (!p->held() && !p->lifted()) continue;
        if (auto* rub = dynamic_cast<const RubTarget*>(p); rub && rub->target) {
            to = centre(rub->target);
            return true;
        }
        if (auto* drag = dynamic_cast<const DragTarget*>(p))
            for (size_t t = 0; t < drag->targets.size(); ++t)
                if (drag->targets[t] && (!drag->accepts || drag->accepts(static_cast<int>(t)))) {
                    to = centre(drag->targets[t]);
                    return true;
                }
    }
    return false;
}

// The pointer is only compared with the running level's pieces, never followed, so one kept from
// an earlier look can be passed after its piece is gone.
bool levelPieceEnabled(const void* piece) {
    const MiniGameScene* scene = runningLevel();
    if (!scene) return false;
    for (const Piece* p : scene->pieces())
        if (p == piece) return p->enabled;
    return false;
}

}  // namespace mg
