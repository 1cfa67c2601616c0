// The level kit: the interaction pieces every mini-game is made of — tap targets, drag targets,
// rub targets and the skin picker on the frame's paged grid. A level fills their fields, registers
// them with addPiece in the order its touches are checked, and chains its steps from their onDone.
#pragma once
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

class MiniGameScene;

// One thing the player can touch. The frame offers a touch to the enabled pieces in the order they
// were added; a piece the touch hits answers it.
class Piece {
public:
    virtual ~Piece() = default;

    bool enabled = false;       // answers touches only while set; cleared when its work is done
    bool claims = true;         // a touch that stops here is claimed (its moves and end follow)
    bool stops = true;          // a touch this piece answered is offered to no later piece

    // Whether the touch (world point) lands on the piece.
    virtual bool hit(Vec2 world) const = 0;
    virtual void began(Vec2 world) = 0;
    virtual void moved(Vec2 /*world*/) {}
    virtual void ended(Vec2 /*world*/) {}
    // True while a finger carries the piece: moves and the end reach it.
    virtual bool held() const { return false; }

protected:
    friend class MiniGameScene;
    MiniGameScene* scene = nullptr;   // set by addPiece
    void sound(const std::string& path) const;
    void later(double seconds, std::function<void()> fn) const;
};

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
    void began(Vec2 world) override;
};

// A piece the finger drags onto one of its drop targets. The drop succeeds on the first move in
// which the boxes overlap; a release short of every target puts the piece back at once and brings
// its hint back `hintDelay` seconds later.
class DragTarget : public Piece {
public:
    Node* node = nullptr;               // what the finger carries
    std::vector<Node*> followers;       // nodes that follow the finger too (a trail, a shadow)
    std::vector<Node*> targets;         // drop targets, tried in order
    Vec2 home;                          // rest position (parent space); bindHome() reads it
    double hintDelay = 0.5;             // seconds
    bool keepEnabled = false;           // still enabled after a drop (a piece used again)
    bool returnsOnDrop = false;         // jumps home after a drop as well
    bool everyTarget = false;           // a move that overlaps several targets drops on each (onDone per target)
    std::string pickUpSound;            // played at the press ("" = none)
    std::function<void()> onPickUp;     // at the press
    std::function<void()> onMove;       // every carried move, after the piece moved, before the drop test
    std::function<bool(int target)> accepts;   // may refuse a target (empty: all accepted)
    std::function<void(int target)> onDone;    // dropped on targets[target]
    std::function<void()> onRelease;    // a short release, right after the jump back
    std::function<void()> onHint;       // hintDelay after a short release, unless carried again or disabled

    void bindHome() { if (node) home = node->getPosition(); }
    bool dragging() const { return dragging_; }
    // Drops the piece where it is (the scene took it away from the finger).
    void letGo() { dragging_ = false; }

    bool hit(Vec2 world) const override;
    void began(Vec2 world) override;
    void moved(Vec2 world) override;
    void ended(Vec2 world) override;
    bool held() const override { return dragging_; }

private:
    bool dragging_ = false;
};

// A tool rubbed over a target: each move in which the tool overlaps the target counts once and
// steps the opacity of the target's layers, with a sound every `soundEvery` counted moves; when the
// opacity read has reached `doneAt` the next overlapping move completes the rub. The count and the
// opacity survive releases.
class RubTarget : public Piece {
public:
    Node* tool = nullptr;               // what the finger carries
    std::vector<Node*> followers;       // nodes that follow the finger too
    Node* target = nullptr;             // the box the tool must overlap
    std::vector<Node*> layers;          // opacity stepped together; the first is read
    int step = 1;                       // opacity change per counted move (negative rubs off)
    int doneAt = 240;                   // complete once the opacity read is ≥ (step > 0) or ≤ (step < 0) this
    int endValue = 255;                 // opacity the layers are set to at completion
    std::string rubSound;               // played on every soundEvery-th counted move ("" = none)
    int soundEvery = 40;
    Vec2 home;                          // rest position; bindHome() reads it
    double hintDelay = 0.5;             // seconds
    bool returnsOnDone = true;          // the tool jumps home at completion
    std::string pickUpSound;            // played at the press ("" = none)
    std::function<void()> onPickUp;     // at the press
    std::function<void()> onRub;        // every counted move, after the opacity step
    std::function<void()> onRelease;    // an early release, right after the jump back
    std::function<void()> onHint;       // hintDelay after an early release, unless carried again or done
    std::function<void()> onDone;

    int count = 0;                      // counted moves since the last completion

    void bindHome() { if (tool) home = tool->getPosition(); }
    bool dragging() const { return dragging_; }
    bool complete() const;

    bool hit(Vec2 world) const override;
    void began(Vec2 world) override;
    void moved(Vec2 world) override;
    void ended(Vec2 world) override;
    bool held() const override { return dragging_; }

private:
    bool dragging_ = false;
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
    void began(Vec2 world) override;

private:
    int buttonAt(Vec2 world) const;
    void open(int category);
    void pick(int index, Vec2 world);
    void apply(int category, int item, Sprite* flying);

    bool gridOpen_ = false;
    int lastItem_ = 0;
};

}  // namespace mg
