// The level kit's pieces: hit tests, drags, rubs and the skin picker.
#include "minigames/level_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/action/steps.h"
#include "engine/app/engine_context.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/log.h"
#include "framework/screen_parts.h"
#include "framework/touch_helper.h"

namespace mg {

// --- Piece ------------------------------------------------------------------------------------

namespace {
// The middle of a shown node's box, in world space (false when hidden or unparented).
bool shownMiddle(const Node* n, Vec2& world) {
    // Looks at the whole chain of parents: a node under a hidden parent counts as hidden even when
    // its own flag is set.
    if (!n || !n->isVisibleInTree()) return false;
    const Rect box = n->getBoundingBox();
    // A bounding box is in the parent's space, so its middle is converted through the parent and
    // not through the node itself.
    const Node* space = n->getParent();
    const Vec2 mid{box.midX(), box.midY()};
    world = space ? space->convertToWorldSpace(mid) : mid;
    return true;
}
}  // namespace

void Piece::sound(const std::string& path) const {
    if (host && !path.empty()) host->kitSound(path);
}

// Without a host `fn` is dropped and never runs, so nothing that must happen may depend on this in
// a piece that has not been given one.
void Piece::later(double seconds, std::function<void()> fn) const {
    if (host) after(host->kitLayer(), seconds, std::move(fn));
}

// --- TapTarget --------------------------------------------------------------------------------

bool TapTarget::hit(Vec2 world) const {
    if (!node) return false;
    if (needsVisible && !node->isVisible()) return false;
    // Without an explicit area the node's own box decides. With one, the node just supplies
    // visibility and the parent space in which the area is measured.
    if (!area) return nodeTouched(node, world);
    return touchHits(*area, node->getParent(), world);
}

std::vector<Piece::TouchBox> TapTarget::touchBoxes() const {
    if (!node || (needsVisible && !node->isVisible())) return {};
    return {{area ? *area : node->getBoundingBox(), node->getParent()}};
}

void TapTarget::began(Vec2) {
    // Cleared before onDone so that a handler may enable the piece again; done afterwards, this
    // would undo it.
    if (once) enabled = false;
    sound(tapSound);
    if (onDone) onDone();
}

bool TapTarget::hintPath(HintPath& path) const {
    if (area) {
        if (!node || !node->getParent() || (needsVisible && !node->isVisibleInTree())) return false;
        // Equal ends tell StuckHint to pulse on the spot instead of travelling.
        path.from = path.to = node->getParent()->convertToWorldSpace({area->midX(), area->midY()});
        return true;
    }
    // A node that answers while hidden (a switch drawn by another picture) is still there to touch.
    if (!shownMiddle(node, path.from) && (needsVisible || !node || !node->getParent() ||
                                          !node->getParent()->isVisibleInTree()))
        return false;
    // Reached with a hidden node when needsVisible is off and the parent is shown. shownMiddle
    // fills its result on success alone, so the middle is worked out here.
    if (!node->isVisibleInTree()) {
        const Rect box = node->getBoundingBox();
        path.from = node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    path.to = path.from;
    return true;
}

// --- Carried ----------------------------------------------------------------------------------

void restartAt(ParticleEmitter* emitter, const Node* at) {
    if (!emitter || !at) return;
    const Node* parent = at->getParent();
    // The emitter is moved before the restart, so new particles start at the node and not at the
    // emitter's last place.
    placeAtWorld(emitter, parent ? parent->convertToWorldSpace(at->getPosition()) : at->getPosition());
    emitter->resetSystem();
}

bool Carried::hit(Vec2 world) const { return nodeTouched(carried(), world); }

// A piece in hand gets no hint. When the destination is missing or hidden the path ends where it
// starts, and the hand pulses on the piece.
bool Carried::hintPath(HintPath& path) const {
    if (dragging_ || !shownMiddle(carried(), path.from)) return false;
    if (!shownMiddle(destination(), path.to)) path.to = path.from;
    return true;
}

std::vector<Piece::TouchBox> Carried::touchBoxes() const {
    const Node* n = carried();
    if (!n) return {};
    return {{n->getBoundingBox(), n->getParent()}};
}

void Carried::began(Vec2 world) {
    // Restores the resting scale and removes the glow of an earlier lift, so a new drag starts
    // from the piece's normal look.
    unlift();
    press_ = world;
    travelled_ = false;
    holdClock_ = 0;
    if (Node* n = carried()) pressPosition_ = n->getPosition();
    followerPositions_.clear();
    // A null follower still gets an entry, which keeps the two lists aligned by index for lift().
    for (Node* f : followers) followerPositions_.push_back(f ? f->getPosition() : Vec2{});
    sound(pickUpSound);
    // Set before onPickUp, so the handler already finds the piece in hand.
    dragging_ = true;
    if (onPickUp) onPickUp();
    if (trail && host) restartAt(host->kitTrail(), carried());
}

// Puts the piece, its followers and the trail on the same world point. False means nothing is
// being dragged, and callers stop there without testing any target.
bool Carried::carry(Vec2 world) {
    Node* n = carried();
    if (!dragging_ || !n) return false;
    placeAtWorld(n, world);
    for (Node* f : followers) placeAtWorld(f, world);
    if (ParticleEmitter* t = trail && host ? host->kitTrail() : nullptr) placeAtWorld(t, world);
    return true;
}

// Remembers whether the finger ever went farther than the tap slop; coming back does not clear it.
// Moves made by the helper itself are marked synthetic and skipped, or they would pass for a real
// drag. Squared lengths are compared, which saves a square root.
void Carried::noteFinger(Vec2 world) {
    if (synthetic_ || travelled_) return;
    const float dx = world.x - press_.x, dy = world.y - press_.y;
    travelled_ = dx * dx + dy * dy > kTapSlop * kTapSlop;
}

void Carried::ended(Vec2) {
    // A drop or a completed rub has already cleared dragging_ in moved(), so lifting the finger
    // then neither sends the piece home nor calls onRelease.
    if (!dragging_) return;
    dragging_ = false;
    // With the helper a touch that stayed where it began keeps the piece in hand.
    if (touchHelper() && !travelled_) {
        lift();
        return;
    }
    release();
}

// Home first, then onRelease, so the handler sees the piece at rest and may move or disable it.
// The optional hint waits hintDelay and checks the state again.
void Carried::release() {
    if (Node* n = carried()) n->setPosition(home);
    if (onRelease) onRelease();
    if (!onHint) return;
    later(hintDelay, [this] {
        // Picked up again (or finished) within the delay: the hint stays away.
        if (dragging_ || lifted_ || !enabled) return;
        onHint();
    });
}

void Carried::touchOver() {
    if (ParticleEmitter* t = trail && host ? host->kitTrail() : nullptr) t->stopSystem();
}

// --- the touch helper's lifted look ------------------------------------------------------------

namespace {
constexpr int kGlowSide = 128;                          // texels of the glow pictures
const Color3B kGlowColour{255, 196, 40};
const Color3B kPulseColour{255, 236, 120};

// A soft disc bright in the middle (the lifted piece's glow), or a soft ring (a target's pulse),
// white for tinting; made once per texture cache.
Picture glowPicture(bool ring) {
    const std::string key = ring ? "kit/touchHelperRing" : "kit/touchHelperGlow";
    auto& cache = engine().textures();
    std::shared_ptr<Texture> texture = cache.find(key);
    if (!texture) {
        Image image(kGlowSide, kGlowSide);
        const float r = kGlowSide / 2.0f;
        for (int y = 0; y < kGlowSide; ++y)
            for (int x = 0; x < kGlowSide; ++x) {
                // Distance from the middle as a share of the radius, sampled at texel centres. It
                // passes 1 in the corners, which are left clear.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
                // The ring is a bell curve peaking at 0.8 of the radius; at 0.92 edge is 1 and the
                // alpha has fallen to about 0.37. The disc fades from the middle instead: halfway
                // out, 0.5 to the power 1.3 is about 0.41, stored as 104.
                const float edge = (d - 0.8f) / 0.12f;
                const float a = d >= 1 ? 0 : ring ? std::exp(-edge * edge) : std::pow(1 - d, 1.3f);
                uint8_t* p = image.row(y) + x * 4;
                p[0] = p[1] = p[2] = p[3] = static_cast<uint8_t>(std::lround(a * 255));   // premultiplied
            }
        texture = cache.add(key, image);
    }
    return {texture, {static_cast<float>(kGlowSide), static_cast<float>(kGlowSide)}, key};
}

std::shared_ptr<Sprite> glowSprite(float side, bool ring) {
    auto glow = Sprite::create();
    glow->setPicture(glowPicture(ring));
    glow->setColor(ring ? kPulseColour : kGlowColour);
    // The picture is 128 texels wide, so a side of 256 gives scale 2. The floor of 1 keeps an
    // empty box from giving a zero scale.
    glow->setScale(std::max(side, 1.0f) / kGlowSide);
    return glow;
}

// The world middle of a node's box, shown or not.
Vec2 boxMiddleInWorld(const Node* n) {
    // Unlike shownMiddle this makes no null check; callers pass a node they have already tested.
    const Rect box = n->getBoundingBox();
    const Vec2 mid{box.midX(), box.midY()};
    const Node* space = n->getParent();
    return space ? space->convertToWorldSpace(mid) : mid;
}
}  // namespace

void Carried::lift() {
    Node* n = carried();
    // A second lift would save the enlarged scale as the resting one, so a lifted piece is left
    // alone.
    if (!n || lifted_) return;
    lifted_ = true;
    // Counts from where the piece was when pressed, since a small move within the slop may have
    // pulled it to the finger.
    n->setPosition({pressPosition_.x, pressPosition_.y + kLiftRise});
    // Both sizes are checked because `followers` may have changed since the press.
    for (size_t i = 0; i < followers.size() && i < followerPositions_.size(); ++i)
        if (followers[i]) followers[i]->setPosition(followerPositions_[i]);
    restScaleX_ = n->getScaleX();
    restScaleY_ = n->getScaleY();
    n->setScale(restScaleX_ * kLiftScale, restScaleY_ * kLiftScale);

    const Size size = n->getContentSize();
    auto glow = glowSprite(std::max(size.width, size.height) * 1.8f, false);
    glow->setName("TouchHelperGlow");
    glow->setPosition(size.width / 2, size.height / 2);
    glow->runAction(repeatForever(sequence({fadeTo(0.5, 140), fadeTo(0.5, 255)})));
    // A plain pointer: the piece owns the glow as its child, and unlift() removes it and clears
    // the pointer.
    glow_ = glow.get();
    n->addChild(glow, -1);   // behind the piece

    // Without a layer the piece still glows, but no target pulses.
    Node* layer = host ? host->kitLayer() : nullptr;
    if (!layer) return;
    for (Node* target : helperTargets()) {
        if (!target) continue;
        // The target's touch area as the layer draws it.
        const Rect area = touchAreaInWorld(target->getBoundingBox(), target->getParent());
        const Vec2 a = layer->convertToNodeSpace({area.minX(), area.minY()});
        const Vec2 b = layer->convertToNodeSpace({area.maxX(), area.maxY()});
        // The corners may swap order in the conversion, hence the absolute values. An area of 100
        // by 60 gives a ring 120 wide.
        const float side = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * 1.2f;
        auto pulse = glowSprite(side, true);
        pulse->setName("TouchHelperPulse");
        pulse->setPosition(layer->convertToNodeSpace(boxMiddleInWorld(target)));
        // The ring's own fitted scale is the base of the swing between 0.92 and 1.12 of it; bare
        // factors would lose the fit to the target.
        const float s = pulse->getScale();
        pulse->setOpacity(150);
        pulse->runAction(repeatForever(sequence({spawn({scaleTo(0.45, s * 1.12f), fadeTo(0.45, 255)}),
                                                 spawn({scaleTo(0.45, s * 0.92f), fadeTo(0.45, 130)})})));
        pulses_.push_back(pulse.get());
        layer->addChild(pulse, 29);   // over the scene, under the stuck child's hand
    }
}

// Restores scale and removes the glow and pulses, but leaves the position alone: the caller
// decides whether the piece goes home, flies to a target or stays in hand. Calling it on a piece
// that is not lifted does nothing.
void Carried::unlift() {
    if (!lifted_) return;
    lifted_ = false;
    if (Node* n = carried()) n->setScale(restScaleX_, restScaleY_);
    if (glow_) glow_->removeFromParent();
    glow_ = nullptr;
    for (Node* p : pulses_) p->removeFromParent();
    pulses_.clear();
}

// Continues the same pick-up, so the sound, onPickUp and the stored press position are not
// repeated. Another lift therefore returns the piece to where it first was.
void Carried::regrab(Vec2 world) {
    unlift();
    press_ = world;
    travelled_ = false;
    holdClock_ = 0;
    dragging_ = true;
}

void Carried::putBack() {
    if (!lifted_) return;
    unlift();
    release();
}

// With a piece lifted, a touch on it takes it back in hand, a touch on a target goes to
// helperTouch, and one elsewhere puts it home. The piece is tested first, so it wins where it
// covers a target. The index passed on counts within helperTargets(), not within the full target
// list.
void Carried::liftedTouch(Vec2 world) {
    if (nodeTouched(carried(), world)) {
        regrab(world);
        return;
    }
    const std::vector<Node*> targets = helperTargets();
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i] && nodeTouched(targets[i], world)) {
            helperTouch(static_cast<int>(i), world);
            return;
        }
    putBack();
}

// --- DragTarget -------------------------------------------------------------------------------

std::vector<Node*> DragTarget::helperTargets() const {
    // Refused targets are left out, so positions shift: if target 1 is refused, entry 1 here is
    // target 2.
    std::vector<Node*> shown;
    for (size_t i = 0; i < targets.size(); ++i)
        if (!accepts || accepts(static_cast<int>(i))) shown.push_back(targets[i]);
    return shown;
}

void DragTarget::helperTouch(int index, Vec2) {
    // Builds the same filtered list that liftedTouch() searched, because `index` has no meaning in
    // `targets`.
    const std::vector<Node*> shown = helperTargets();
    Node* target = shown[static_cast<size_t>(index)];
    unlift();
    // The piece flies onto the target's middle, then lands there as a finger's move would put it.
    const Vec2 land = boxMiddleInWorld(target);
    // Touches stay blocked for the flight and are freed just before the landing is tested, so a
    // drop handler can set busy again without it being cleared here.
    if (host) host->setBusy(true);
    if (Node* parent = node->getParent()) node->runAction(moveTo(kFlightSeconds, parent->convertToNodeSpace(land)));
    if (ParticleEmitter* t = trail && host ? host->kitTrail() : nullptr) {
        restartAt(t, node);
        if (Node* parent = t->getParent()) t->runAction(moveTo(kFlightSeconds, parent->convertToNodeSpace(land)));
    }
    later(kFlightSeconds, [this, land] {
        if (host) host->setBusy(false);
        // moved() refuses a piece that is not being dragged, so the landing poses as a drag. It
        // clears dragging_ when a target takes the piece, which is what the check below reads.
        dragging_ = true;
        synthetic_ = true;
        moved(land);
        synthetic_ = false;
        touchOver();
        if (!dragging_) return;
        // Not taken there: back home as after a drag let go short of it.
        dragging_ = false;
        release();
    });
}

void DragTarget::liftedTouch(Vec2 world) {
    // Without painting, or on the brush itself, the common rules hold. For a painter a touch
    // elsewhere takes the brush in hand, and tick() starts painting round that point once the hold
    // is long enough.
    if (!painter() || nodeTouched(node, world)) {
        Carried::liftedTouch(world);
        return;
    }
    regrab(world);
    painting_ = true;
    paintClock_ = 0;
}

void DragTarget::ended(Vec2 world) {
    // A brush in hand and a quick tap away from it: put back, as any other tap elsewhere.
    const bool tapAway = painting_ && holdClock_ < kHoldSeconds;
    painting_ = false;
    if (tapAway && dragging_) {
        dragging_ = false;
        release();
        return;
    }
    Carried::ended(world);
}

void DragTarget::tick(double dt) {
    if (!painting_) return;
    // Real finger travel ends the automatic strokes, and the ordinary drag takes over.
    if (!dragging_ || travelled_ || !touchHelper()) {
        painting_ = false;
        return;
    }
    holdClock_ += dt;
    if (holdClock_ < kHoldSeconds) return;
    paintClock_ += dt;
    const double interval = 1 / kPaintMovesPerSecond;
    // A long frame is paid off with several strokes. dragging_ is tested before each, since a
    // stroke may finish the piece.
    while (dragging_ && paintClock_ >= interval) {
        paintClock_ -= interval;
        // Steps of 0.7 radian make about nine strokes to a circle, here 8 units round the pressed
        // point.
        const float a = static_cast<float>(turn_++) * 0.7f;
        synthetic_ = true;
        moved({press().x + 8 * std::cos(a), press().y + 8 * std::sin(a)});
        synthetic_ = false;
    }
}

void DragTarget::moved(Vec2 world) {
    noteFinger(world);
    if (!carry(world)) return;
    if (onMove) onMove();
    // Boxes are all tested where the finger put the piece, before any drop moves it home.
    std::vector<int> hits;
    for (size_t i = 0; i < targets.size(); ++i) {
        const int t = static_cast<int>(i);
        if (!nodesOverlap(node, targets[i]) || (accepts && !accepts(t))) continue;
        hits.push_back(t);
        // Unless every target counts, the first overlapping one in list order takes the drop.
        if (!everyTarget) break;
    }
    if (hits.empty()) return;
    // The state is settled before the handlers run: the release that follows finds nothing in
    // hand, and a handler may enable the piece again.
    dragging_ = false;
    if (!keepEnabled) enabled = false;
    if (returnsOnDrop) node->setPosition(home);
    if (onDone)
        for (int t : hits) onDone(t);
}

// --- RubTarget --------------------------------------------------------------------------------

bool RubTarget::complete() const {
    // The first layer alone measures progress. If it is missing the rub never counts as complete
    // and onDone is not reached. The sign of `step` says whether opacity has to rise or fall to
    // doneAt.
    if (layers.empty() || !layers.front()) return false;
    const int o = layers.front()->getOpacity();
    return step >= 0 ? o >= doneAt : o <= doneAt;
}

void RubTarget::helperTouch(int, Vec2 world) {
    // The tool is in hand: a finger on its target rubs at once, while it stays down.
    regrab(world);
    // Has to follow regrab, which sets the clock to zero; a full clock lets tick() rub without the
    // usual wait.
    holdClock_ = kHoldSeconds;
}

double RubTarget::holdInterval() const {
    // At least 1, so a zero step cannot divide by zero below.
    const int steps = std::max(1, std::abs(step));
    int moves = 60;   // no layer to read: a steady rub of 20 moves a second
    if (!layers.empty() && layers.front()) {
        const int o = layers.front()->getOpacity();
        const int left = std::max(0, step >= 0 ? doneAt - o : o - doneAt);
        // Rounds up, then adds the completing move, because moved() tests for completion before it
        // changes the opacity. From 0 to 255 in steps of 5 takes 51 moves and one more, 52 in all.
        moves = (left + steps - 1) / steps + 1;   // and the move that completes
    }
    return kRubSeconds / moves;
}

void RubTarget::tick(double dt) {
    if (!dragging_ || travelled_ || !touchHelper() || !tool || !target) {
        // A zero interval marks the hold as broken, so the next one works out its pace from the
        // opacity reached by then.
        interval_ = 0;
        return;
    }
    holdClock_ += dt;
    if (holdClock_ < kHoldSeconds) return;
    if (interval_ <= 0) {
        interval_ = holdInterval();
        rubClock_ = interval_;   // the first counted move at once
    } else {
        rubClock_ += dt;
    }
    // Small circles round the target's middle, as a rubbing finger goes.
    const Vec2 middle = boxMiddleInWorld(target);
    const Rect area = touchAreaInWorld(target->getBoundingBox(), target->getParent());
    // A quarter of the shortest of width, height and 80: an area of 200 by 60 gives 15, and 20 is
    // the most.
    const float radius = std::min({area.size.width, area.size.height, 80.0f}) / 4;
    while (dragging_ && rubClock_ >= interval_) {
        rubClock_ -= interval_;
        const float a = static_cast<float>(turn_++) * 0.7f;
        synthetic_ = true;
        moved({middle.x + radius * std::cos(a), middle.y + radius * std::sin(a)});
        synthetic_ = false;
    }
}

void RubTarget::moved(Vec2 world) {
    noteFinger(world);
    if (!carry(world) || !nodesOverlap(tool, target)) return;
    // A move that still finds work adds one step to every layer and returns. Completion is seen on
    // the move after the last change, not on the change itself.
    if (!complete()) {
        ++count;
        if (soundEvery > 0 && count % soundEvery == 0) sound(rubSound);
        // The sum is held within 0–255 before the cast, so a large step stops at the end instead
        // of wrapping round.
        for (Node* layer : layers)
            if (layer) layer->setOpacity(static_cast<uint8_t>(std::clamp(layer->getOpacity() + step, 0, 255)));
        if (onRub) onRub();
        return;
    }
    count = 0;
    for (Node* layer : layers)
        if (layer) layer->setOpacity(static_cast<uint8_t>(std::clamp(endValue, 0, 255)));
    // Cleared before onDone, so the handler can start the next stage, and the finger's later
    // release does not call onRelease.
    enabled = false;
    dragging_ = false;
    if (returnsOnDone) tool->setPosition(home);
    if (onDone) onDone();
}

// --- GridPick ---------------------------------------------------------------------------------

bool GridPick::hit(Vec2 world) const { return host && host->gridCellAt(world) >= 0; }

void GridPick::began(Vec2 world) {
    // The cell is looked up afresh, and a negative index means the touch is on none.
    const int index = host ? host->gridCellAt(world) : -1;
    if (index >= 0 && onPick) onPick(index, world);
}

bool GridPick::hintPath(HintPath& path) const {
    if (!host || !host->gridCellShown(path.from)) return false;
    path.to = path.from;
    return true;
}

// --- SkinPicker -------------------------------------------------------------------------------

std::string SkinPicker::pictureOf(const std::string& pattern, int item) {
    std::string out = pattern;
    const std::string n = std::to_string(item + 1);
    // Replaces each {n} with the item's number counted from 1: item 4 turns "a{n}/b{n}.png" into
    // "a5/b5.png". The search resumes after the inserted digits.
    for (size_t at = out.find("{n}"); at != std::string::npos; at = out.find("{n}", at + n.size()))
        out.replace(at, 3, n);
    return out;
}

void SkinPicker::build() {
    if (!host) return;
    const int categories = static_cast<int>(table.size());
    const int perPage = static_cast<int>(slots.size());
    host->gridShape(categories, pages, perPage);
    // resize keeps existing entries, so buttons and enabled flags set before build() survive, and
    // missing ones are filled in.
    categoryEnabled.resize(table.size(), false);
    categoryButtons.resize(table.size(), nullptr);
    for (int c = 0; c < categories; ++c)
        for (int p = 0; p < pages; ++p)
            for (int k = 0; k < perPage; ++k) {
                // Numbers run on across pages: with three slots, page 1 slot 2 is item 5, whose
                // picture is numbered 6.
                const int number = p * perPage + k;
                host->gridCell(c, p, k, pictureOf(table[static_cast<size_t>(c)].icon, number),
                               slots[static_cast<size_t>(k)], cellZ, number);
            }
}

// Both ends are included. A range reaching outside the table is cut to it, and one with last below
// first changes nothing.
void SkinPicker::enableCategories(int first, int last, bool on) {
    categoryEnabled.resize(table.size(), false);
    for (int c = std::max(0, first); c <= last && c < static_cast<int>(categoryEnabled.size()); ++c)
        categoryEnabled[static_cast<size_t>(c)] = on;
}

// Null when the category or its character is out of range, or the path leads to no sprite; pick()
// and apply() both test for that.
Sprite* SkinPicker::skin(int category) const {
    if (category < 0 || category >= static_cast<int>(table.size())) return nullptr;
    const SkinCategory& c = table[static_cast<size_t>(category)];
    if (c.character < 0 || c.character >= static_cast<int>(characters.size())) return nullptr;
    Node* who = characters[static_cast<size_t>(c.character)];
    return who ? dynamic_cast<Sprite*>(who->getChildByPath(c.skinPath)) : nullptr;
}

// The lowest enabled category wins where buttons overlap. Both list sizes bound the loop, as
// either may be set up before the other.
int SkinPicker::buttonAt(Vec2 world) const {
    for (size_t c = 0; c < categoryButtons.size() && c < categoryEnabled.size(); ++c) {
        Node* b = categoryButtons[c];
        if (categoryEnabled[c] && b && b->isVisible() && nodeTouched(b, world)) return static_cast<int>(c);
    }
    return -1;
}

// Points at category buttons, not at the cells of an open grid.
bool SkinPicker::hintPath(HintPath& path) const {
    for (size_t c = 0; c < categoryButtons.size() && c < categoryEnabled.size(); ++c)
        if (categoryEnabled[c] && shownMiddle(categoryButtons[c], path.from)) {
            path.to = path.from;
            return true;
        }
    return false;
}

bool SkinPicker::hit(Vec2 world) const {
    if (buttonAt(world) >= 0) return true;
    return gridOpen_ && host && host->gridCellAt(world) >= 0;
}

std::vector<Piece::TouchBox> SkinPicker::touchBoxes() const {
    std::vector<TouchBox> boxes;
    for (size_t c = 0; c < categoryButtons.size() && c < categoryEnabled.size(); ++c) {
        const Node* b = categoryButtons[c];
        if (categoryEnabled[c] && b && b->isVisible()) boxes.push_back({b->getBoundingBox(), b->getParent()});
    }
    return boxes;
}

void SkinPicker::began(Vec2 world) {
    const int button = buttonAt(world);
    if (button >= 0) {
        open(button);
        // `claims` is set per touch: opening a category follows openClaims, while a touch that
        // goes to the grid is always claimed.
        claims = openClaims;
        return;
    }
    claims = true;
    if (!gridOpen_ || !host) return;
    const int index = host->gridCellAt(world);
    if (index >= 0) pick(index, world);
}

// Expects a host and a category with a button entry, which holds for buttons found by buttonAt().
// From here on hit() accepts grid cells too.
void SkinPicker::open(int category) {
    host->gridOpen(category, keepPage);
    sound(openSound);
    gridOpen_ = true;
    if (hideOpenedButton && categoryButtons[static_cast<size_t>(category)])
        categoryButtons[static_cast<size_t>(category)]->setVisible(false);
    if (onOpen) onOpen(category);
}

void SkinPicker::pick(int index, Vec2 world) {
    const int category = host->gridCategory();
    // The last digit of the index is the slot and the one before it the page: with three slots,
    // index 12 is page 1 slot 2, item 5.
    const int page = (index / 10) % 10;
    const int item = page * host->gridSlots() + index % 10;
    Sprite* target = skin(category);
    if (!target) {
        log("skin picker: no skin for category " + std::to_string(category + 1));
        return;
    }
    // Closed at the pick, so further cells are refused until a category is opened again.
    gridOpen_ = false;
    lastItem_ = item;
    // No touches while the item flies and the character reacts; the level clears it.
    if (busyWhileFlying) host->setBusy(true);
    const std::string picture = pictureOf(table[static_cast<size_t>(category)].picture, item);
    host->gridFlight(index, picture, target, world, [this, category, item](Sprite* flying) { apply(category, item, flying); },
                     table[static_cast<size_t>(category)].flightScale);
}

void SkinPicker::apply(int category, int item, Sprite* flying) {
    const SkinCategory& c = table[static_cast<size_t>(category)];
    // The skin is looked up again on landing, so one that has gone by then is skipped while the
    // rest of the landing still runs.
    if (Sprite* target = skin(category)) {
        target->setTexture(pictureOf(c.picture, item));
        target->setVisible(true);
    }
    if (flying) flying->removeFromParent();
    Node* who = c.character >= 0 && c.character < static_cast<int>(characters.size())
                    ? characters[static_cast<size_t>(c.character)]
                    : nullptr;
    // Extras take the same item number as the main skin, which keeps matching parts together.
    for (const SkinExtra& e : c.extras)
        if (auto* extra = who ? dynamic_cast<Sprite*>(who->getChildByPath(e.skinPath)) : nullptr) {
            extra->setTexture(pictureOf(e.picture, item));
            extra->setVisible(true);
        }
    if (c.burst >= 0 && c.burst < static_cast<int>(bursts.size()) && bursts[static_cast<size_t>(c.burst)])
        bursts[static_cast<size_t>(c.burst)]->resetSystem();
    if (c.character >= 0 && c.character < static_cast<int>(reactions.size()) && !c.reaction.empty())
        if (const auto& t = reactions[static_cast<size_t>(c.character)]) t->play(c.reaction, false);
    if (onDone) onDone(category, item);
}

// --- Sisters ----------------------------------------------------------------------------------

void Sisters::bind(std::array<Node*, 2> nodes, const std::string& fileStem, const std::string& faceClip) {
    girls = nodes;
    for (size_t s = 0; s < girls.size(); ++s) {
        const std::string file = fileStem + std::to_string(s + 1) + ".csb";
        // Two timelines run on each girl from the same file, so a face clip can be stopped and
        // changed while the breathing loop goes on.
        breath[s] = runTimeline(girls[s], file);
        playClip(breath[s], "Breath", true);
        faces[s] = runTimeline(girls[s], file);
        if (!faceClip.empty()) playClip(faces[s], faceClip, true);
    }
}

void Sisters::face(int sister, const std::string& clip, bool loop) const {
    if (sister < 0 || sister > 1) return;
    const auto& f = faces[static_cast<size_t>(sister)];
    if (f) f->stopClip();
    playClip(f, clip, loop);
}

void Sisters::openMouth(int sister, int frame) const {
    if (sister < 0 || sister > 1) return;
    const auto& f = faces[static_cast<size_t>(sister)];
    if (f) f->stopClip();
    pauseAt(f, frame);
    playClip(f, "lipOpen");
}

// --- StuckHint ------------------------------------------------------------------------------

void StuckHint::build(Node* layer, int z) {
    // A second call does nothing, so one hand serves for good. The layer owns it, and hand_ is a
    // plain pointer.
    if (!layer || hand_) return;
    auto hand = Sprite::create("hintHand.png");
    hand->setName("StuckHand");
    hand->setAnchorPoint({38.0f / 80, 1 - 8.0f / 110});   // the fingertip
    hand->setVisible(false);
    hand_ = hand.get();
    layer->addChild(hand, z);
}

void StuckHint::restart() {
    idle_ = 0;
    piece_ = nullptr;
    next_ = nullptr;
    if (hand_ && hand_->isVisible()) {
        hand_->stopAllActions();
        hand_->setVisible(false);
    }
}

void StuckHint::tick(double dt, bool quiet, const std::vector<Piece*>& pieces,
                     const std::function<const Node*()>& waitingNext) {
    if (!hand_) return;
    // While not quiet the idle clock stands still; it returns to zero here when the kit's hand was
    // showing.
    if (!quiet) {
        // Something else points the way (or the scene takes no touch): the kit's hand gives way.
        if (hand_->isVisible()) restart();
        return;
    }
    if (hand_->isVisible()) return;
    idle_ += dt;
    if (idle_ < kIdleSeconds) return;
    // The first enabled piece in list order that offers a path gets the hand. Pieces that leave
    // the level are passed over, so the hint does not lead the child out.
    for (const Piece* p : pieces) {
        Piece::HintPath path;
        if (p && p->enabled && !p->leavesLevel && p->hintPath(path)) {
            show(p, path);
            return;
        }
    }
    const Node* next = waitingNext ? waitingNext() : nullptr;
    Piece::HintPath path;
    if (!shownMiddle(next, path.from)) return;
    path.to = path.from;
    show(nullptr, path);
    // Set after show(), which clears it.
    next_ = next;
}

void StuckHint::show(const Piece* piece, const Piece::HintPath& path) {
    piece_ = piece;
    next_ = nullptr;
    Node* space = hand_->getParent();
    const Vec2 from = space ? space->convertToNodeSpace(path.from) : path.from;
    const Vec2 to = space ? space->convertToNodeSpace(path.to) : path.to;
    hand_->stopAllActions();
    hand_->setPosition(from);
    hand_->setVisible(true);
    // Exact comparison is enough, since a hint in place copies one end to the other. A travelling
    // hand is put back at the start on each round.
    if (from.x != to.x || from.y != to.y)
        hand_->runAction(repeatForever(sequence({place(from), moveTo(kTravelSeconds, to), delay(0.3)})));
    else
        hand_->runAction(repeatForever(sequence({scaleTo(0.3, 1.15f), scaleTo(0.3, 1.0f)})));
}

}  // namespace mg
