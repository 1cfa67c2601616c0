// The level kit: the interaction pieces every mini-game is made of — tap targets, drag targets,
// rub targets, the skin picker on a paged grid and the two sisters. A level fills their fields,
// registers them with addPiece in the order its touches are checked, and chains its steps from their
// onDone. The kit asks its scene only for what KitHost offers; the mini-game frame is one such host.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/hit_test.h"
#include "engine/scene/node.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/timeline/timeline.h"

namespace mg {

// What the pieces ask of the scene they play in.
class KitHost {
public:
    // The layer the pieces belong to; their delays run on it.
    virtual Node* kitLayer() = 0;
    virtual void kitSound(const std::string& path) = 0;
    // The emitter a piece with `trail` set carries (null when the scene has none).
    virtual ParticleEmitter* kitTrail() = 0;

    // The paged item grid: cells per category, page and slot, one category shown at a time.
    virtual void gridShape(int categories, int pages, int slots) = 0;
    virtual void gridCell(int category, int page, int slot, const std::string& picture, Vec2 position, int z,
                          int tag) = 0;
    // Shows the grid panel on `category` (on page 0 unless `keepPage`).
    virtual void gridOpen(int category, bool keepPage) = 0;
    virtual int gridCategory() const = 0;
    virtual int gridSlots() const = 0;
    // The grid cell under the point (world), as category × 100 + page × 10 + slot, or -1.
    virtual int gridCellAt(Vec2 world) const = 0;
    // Flies cell `index`'s copy of `picture` from `world` onto `target`; `arrived` gets the flying sprite.
    virtual void gridFlight(int index, const std::string& picture, Sprite* target, Vec2 world,
                            std::function<void(Sprite* flying)> arrived, float keepScale) = 0;
    // While set, the scene takes no touches.
    virtual void setBusy(bool on) = 0;
    // The middle of the first shown cell of the open grid (world); false when none shows.
    virtual bool gridCellShown(Vec2& /*world*/) const { return false; }

protected:
    ~KitHost() = default;
};

// One thing the player can touch. The frame offers a touch to the enabled pieces in the order they
// were added; a piece the touch hits answers it.
class Piece {
public:
    virtual ~Piece() = default;

    bool enabled = false;       // answers touches only while set; cleared when its work is done
    bool claims = true;         // a touch that stops here is claimed (its moves and end follow)
    bool stops = true;          // a touch this piece answered is offered to no later piece
    bool leavesLevel = false;   // leaves the level (a level's own home or next): no piece hint points at it

    // Whether the touch (world point) lands on the piece.
    virtual bool hit(Vec2 world) const = 0;
    // What a finger can touch now, each drawn box in the space it is drawn in (for the touch-size check).
    struct TouchBox {
        Rect box;
        const Node* space = nullptr;
    };
    virtual std::vector<TouchBox> touchBoxes() const { return {}; }
    virtual void began(Vec2 world) = 0;
    virtual void moved(Vec2 /*world*/) {}
    virtual void ended(Vec2 /*world*/) {}
    // True while a finger carries the piece: moves and the end reach it.
    virtual bool held() const { return false; }

    // Called by the scene for every piece when a touch is over, held or not.
    virtual void touchOver() {}

    // The touch helper (framework/touch_helper.h): a piece a tap lifted takes the next touch before
    // any other piece does.
    virtual bool lifted() const { return false; }
    virtual void liftedTouch(Vec2 /*world*/) {}
    // Every frame of the scene, for what runs by itself while a finger stays down.
    virtual void tick(double /*dt*/) {}

    // Where a stuck child's hint points (world): from the thing to touch to where it goes (the same
    // point for a tap). False when nothing of the piece can be touched now.
    struct HintPath {
        Vec2 from, to;
    };
    virtual bool hintPath(HintPath& /*path*/) const { return false; }

    KitHost* host = nullptr;          // set when the scene adds the piece

protected:
    void sound(const std::string& path) const;
    void later(double seconds, std::function<void()> fn) const;
};

// Restarts `emitter` where `at` stands (either may be null).
void restartAt(ParticleEmitter* emitter, const Node* at);

// A node (or a rectangle) that answers a tap while enabled.
class TapTarget : public Piece {
public:
    Node* node = nullptr;
    std::optional<Rect> area;   // hit area in the node's parent space, in place of the node's box
    bool needsVisible = false;  // a hidden node does not answer
    bool once = true;           // disabled by the tap
    std::string tapSound;       // played on the tap ("" = none)
    std::function<void()> onDone;

    bool hit(Vec2 world) const override;
    std::vector<TouchBox> touchBoxes() const override;
    void began(Vec2 world) override;
    bool hintPath(HintPath& path) const override;
};

// A piece the finger carries (a drag or a rub). It follows the finger with its followers; a release
// before its work is done puts it back home at once and brings its hint back `hintDelay` seconds
// later. With `trail` set it carries the scene's trail: placed where the piece is at the pick-up
// (after onPickUp), following the finger, stopped at the end of every touch.
// With the touch helper on, a touch that ends where it began lifts the piece instead: it rises where
// it was picked up, glows, and its targets pulse. The next touch then goes to it: on a target it
// does the piece's work (a drag flies there, a rub runs while the finger stays), on the piece it
// picks it up again, anywhere else it puts the piece back as an early release would.
class Carried : public Piece {
public:
    static constexpr float kTapSlop = 20;          // world points a tap may wander and still be a tap
    static constexpr float kLiftRise = 12;         // how far a lifted piece rises (parent space)
    static constexpr float kLiftScale = 1.1f;      // and how much it grows
    static constexpr double kHoldSeconds = 0.3;    // a touch that stays down this long is a hold, not a tap

    std::vector<Node*> followers;       // nodes that follow the finger too (a shadow)
    Vec2 home;                          // rest position (parent space); bindHome() reads it
    double hintDelay = 0.5;             // seconds
    bool trail = false;                 // carries the scene's trail (KitHost::kitTrail)
    std::string pickUpSound;            // played at the press ("" = none)
    std::function<void()> onPickUp;     // at the press
    std::function<void()> onRelease;    // an early release, right after the jump back
    std::function<void()> onHint;       // hintDelay after an early release, unless carried again or disabled

    void bindHome() { if (Node* n = carried()) home = n->getPosition(); }
    bool dragging() const { return dragging_; }

    bool hit(Vec2 world) const override;
    std::vector<TouchBox> touchBoxes() const override;
    void began(Vec2 world) override;
    void ended(Vec2 world) override;
    bool held() const override { return dragging_; }
    void touchOver() override;
    bool hintPath(HintPath& path) const override;
    bool lifted() const override { return lifted_; }
    void liftedTouch(Vec2 world) override;
    // A lifted piece goes back as at an early release (nothing happens when it is not lifted).
    void putBack();

protected:
    virtual Node* carried() const = 0;
    // Where the carried piece goes (null: nowhere to show).
    virtual Node* destination() const = 0;
    // The targets a lifted piece shows (pulsing) and that a helper touch may land on.
    virtual std::vector<Node*> helperTargets() const = 0;
    // A touch on helperTargets()[index] while the piece is lifted.
    virtual void helperTouch(int index, Vec2 world) = 0;
    // Puts the piece, its followers and the trail under the finger; false when nothing is carried.
    bool carry(Vec2 world);
    // A finger's move reached the piece: past kTapSlop from the press it is no tap (or hold) any more.
    void noteFinger(Vec2 world);
    // The lifted piece in the finger's hold again (the pick-up already ran).
    void regrab(Vec2 world);
    // Ends the lifted look; the piece stays where it is.
    void unlift();
    Vec2 press() const { return press_; }
    bool dragging_ = false;
    bool synthetic_ = false;        // a move the helper made, not a finger's
    bool travelled_ = false;        // the finger went past kTapSlop since the press
    double holdClock_ = 0;          // seconds the finger stayed down (helper)

    // The early release: home at once, onRelease, the hint later.
    void release();

private:
    void lift();
    Vec2 press_;                    // world point of the press
    Vec2 pressPosition_;            // the piece's position at the pick-up (parent space)
    std::vector<Vec2> followerPositions_;
    bool lifted_ = false;
    float restScaleX_ = 1, restScaleY_ = 1;
    Node* glow_ = nullptr;          // child of the lifted piece, drawn behind it
    std::vector<Node*> pulses_;     // on the kit layer, over the targets
};

// A piece the finger drags onto one of its drop targets. The drop succeeds on the first move in
// which the boxes overlap.
class DragTarget : public Carried {
public:
    Node* node = nullptr;               // what the finger carries
    std::vector<Node*> targets;         // drop targets, tried in order
    bool keepEnabled = false;           // still enabled after a drop (a piece used again)
    bool returnsOnDrop = false;         // jumps home after a drop as well
    bool everyTarget = false;           // a move that overlaps several targets drops on each (onDone per target)
    std::function<void()> onMove;       // every carried move, after the piece moved, before the drop test
    std::function<bool(int target)> accepts;   // may refuse a target (empty: all accepted)
    std::function<void(int target)> onDone;    // dropped on targets[target]

    // Drops the piece where it is (the scene took it away from the finger); a lifted one stays put.
    void letGo() {
        dragging_ = false;
        unlift();
    }
    void moved(Vec2 world) override;
    // A piece with no target that works as it moves (a brush): with the helper, once in hand, a finger
    // held still anywhere moves it by itself in small circles there.
    bool painter() const { return targets.empty() && static_cast<bool>(onMove); }
    void liftedTouch(Vec2 world) override;
    void ended(Vec2 world) override;
    void tick(double dt) override;

    static constexpr double kFlightSeconds = 0.4;   // a lifted piece's flight to the tapped target
    static constexpr double kPaintMovesPerSecond = 80;

protected:
    Node* carried() const override { return node; }
    Node* destination() const override { return targets.empty() ? nullptr : targets.front(); }
    std::vector<Node*> helperTargets() const override;
    void helperTouch(int index, Vec2 world) override;

private:
    bool painting_ = false;         // the helper's held brush is moving by itself
    double paintClock_ = 0;
    int turn_ = 0;
};

// A tool rubbed over a target: each move in which the tool overlaps the target counts once and
// steps the opacity of the target's layers, with a sound every `soundEvery` counted moves; when the
// opacity read has reached `doneAt` the next overlapping move completes the rub. The count and the
// opacity survive releases.
class RubTarget : public Carried {
public:
    Node* tool = nullptr;               // what the finger carries
    Node* target = nullptr;             // the box the tool must overlap
    std::vector<Node*> layers;          // opacity stepped together; the first is read
    int step = 1;                       // opacity change per counted move (negative rubs off)
    int doneAt = 240;                   // complete once the opacity read is ≥ (step > 0) or ≤ (step < 0) this
    int endValue = 255;                 // opacity the layers are set to at completion
    std::string rubSound;               // played on every soundEvery-th counted move ("" = none)
    int soundEvery = 40;
    bool returnsOnDone = true;          // the tool jumps home at completion
    std::function<void()> onRub;        // every counted move, after the opacity step
    std::function<void()> onDone;

    int count = 0;                      // counted moves since the last completion

    bool complete() const;
    void moved(Vec2 world) override;
    // The helper's hold: the rub runs by itself while the finger stays down.
    void tick(double dt) override;

    static constexpr double kRubSeconds = 3.0;    // how long a whole rub takes when held

protected:
    Node* carried() const override { return tool; }
    Node* destination() const override { return target; }
    std::vector<Node*> helperTargets() const override { return {target}; }
    void helperTouch(int index, Vec2 world) override;

private:
    // Seconds between the hold's counted moves: the rest of the rub spread over kRubSeconds.
    double holdInterval() const;
    double rubClock_ = 0;
    double interval_ = 0;           // 0: the hold's rub has not started
    int turn_ = 0;                  // where on its little circle the held tool is
};

// A tap on a cell of the frame's open grid, for a level that takes its picks itself (a pick may put a
// carried piece under the finger, which the same touch then carries).
class GridPick : public Piece {
public:
    // index: category × 100 + page × 10 + slot; world: the touch.
    std::function<void(int index, Vec2 world)> onPick;

    bool hit(Vec2 world) const override;
    void began(Vec2 world) override;
    bool hintPath(HintPath& path) const override;
};

// Puts item n's picture on its character's skins. "{n}" in a picture pattern stands for the item
// number, 1-based: "DressUp/Appleditem1/{n}.png".
struct SkinExtra {
    std::string skinPath;               // from the character
    std::string picture;                // pattern
};

struct SkinCategory {
    int character = 0;                  // index into SkinPicker::characters
    std::string skinPath;               // the skin the flown picture lands on, from the character
    std::string picture;                // pattern of the picture set on the skin
    std::string icon;                   // pattern of the grid cell's picture
    std::vector<SkinExtra> extras;      // skins set together with it
    std::string reaction;               // clip of the character's reaction timeline ("" = none)
    int burst = -1;                     // index into SkinPicker::bursts to restart (-1 = none)
    float flightScale = 0;              // > 0: the picture flies at this scale all the way (else the frame's)
};

// A category table on the frame's paged grid: category buttons open a category, a grid cell flies
// its picture onto the category's skin, and the skins change on arrival.
class SkinPicker : public Piece {
public:
    SkinPicker() { enabled = true; }   // its categories carry their own flags

    std::vector<SkinCategory> table;
    std::vector<Node*> characters;
    std::vector<std::shared_ptr<Timeline>> reactions;   // one per character (may be null)
    std::vector<ParticleEmitter*> bursts;
    std::vector<Node*> categoryButtons;                 // one per category (may be null)
    std::vector<bool> categoryEnabled;                  // one per category
    std::vector<Vec2> slots;                            // cell positions in the grid panel, per item slot
    int pages = 1;
    int cellZ = 2;
    std::string openSound;              // played when a category opens
    bool openClaims = true;             // whether a touch that opens a category is claimed
    bool keepPage = true;               // the page stays when another category opens (else page 0)
    bool busyWhileFlying = true;        // the frame's busy flag from a pick until the scene clears it
    bool hideOpenedButton = false;
    std::function<void(int category)> onOpen;
    // The picked item arrived and the skins are set (item: 0-based number within the category).
    std::function<void(int category, int item)> onDone;

    // Makes the grid cells; call once the grid panel, the characters and the table are set.
    void build();
    void enableCategories(int first, int last, bool on = true);   // 0-based, inclusive
    bool gridOpen() const { return gridOpen_; }
    int lastItem() const { return lastItem_; }
    Sprite* skin(int category) const;
    static std::string pictureOf(const std::string& pattern, int item);

    bool hit(Vec2 world) const override;
    std::vector<TouchBox> touchBoxes() const override;
    void began(Vec2 world) override;
    bool hintPath(HintPath& path) const override;

private:
    int buttonAt(Vec2 world) const;
    void open(int category);
    void pick(int index, Vec2 world);
    void apply(int category, int item, Sprite* flying);

    bool gridOpen_ = false;
    int lastItem_ = 0;
};

// The hand that shows a stuck child what to do: after `kIdleSeconds` of game time without a touch,
// while the scene says nothing else points the way, it appears at the first enabled piece that has
// something to touch (moving on to its target for a drag or a rub) and hides at the next touch.
class StuckHint {
public:
    static constexpr double kIdleSeconds = 6.0;
    static constexpr double kTravelSeconds = 1.0;

    // Makes the hand ("hintHand.png", named "StuckHand", hidden) on `layer` at `z`.
    void build(Node* layer, int z);
    // Advances the idle clock; `quiet` says nothing else on screen points the way and the scene takes
    // touches. The clock does not run while not quiet. `waitingNext` gives a next button waiting to be
    // pressed (asked only once the hand is due): the hand points at it when no piece has anything to touch.
    void tick(double dt, bool quiet, const std::vector<Piece*>& pieces,
              const std::function<const Node*()>& waitingNext = {});
    // A touch (or a scene switch): hides the hand and restarts the clock.
    void restart();
    bool shown() const { return hand_ && hand_->isVisible(); }
    Node* hand() const { return hand_; }
    const Piece* pointsAt() const { return piece_; }
    // The next button the hand points at (null when it points at a piece or is hidden).
    const Node* pointsAtNext() const { return next_; }

private:
    void show(const Piece* piece, const Piece::HintPath& path);

    Node* hand_ = nullptr;
    const Piece* piece_ = nullptr;
    const Node* next_ = nullptr;
    double idle_ = 0;
};

// The two sisters of a level. Each girl's node runs her scene file twice: a breath timeline looping
// "Breath" and a face timeline for her expressions, so a face plays while she keeps breathing.
class Sisters {
public:
    static constexpr int kFirst = 0, kSecond = 1;

    std::array<Node*, 2> girls{};
    std::array<std::shared_ptr<Timeline>, 2> breath, faces;

    // Runs "<fileStem>1.csb" and "<fileStem>2.csb" on the girls, loops "Breath" and, when given, the
    // face clip.
    void bind(std::array<Node*, 2> nodes, const std::string& fileStem, const std::string& faceClip = "");
    // Stops the sister's face and plays `clip` on it.
    void face(int sister, const std::string& clip, bool loop = false) const;
    // The face from rest frame `frame`, opening the lips ("lipOpen").
    void openMouth(int sister, int frame) const;
};

}  // namespace mg
