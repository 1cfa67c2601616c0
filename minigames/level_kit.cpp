// The level kit's pieces: hit tests, drags, rubs and the skin picker.
#include "minigames/level_kit.h"

#include <algorithm>

#include "engine/action/steps.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/log.h"
#include "framework/screen_parts.h"

namespace mg {

// --- Piece ------------------------------------------------------------------------------------

namespace {
// The middle of a shown node's box, in world space (false when hidden or unparented).
bool shownMiddle(const Node* n, Vec2& world) {
    if (!n || !n->isVisibleInTree()) return false;
    const Rect box = n->getBoundingBox();
    const Node* space = n->getParent();
    const Vec2 mid{box.midX(), box.midY()};
    world = space ? space->convertToWorldSpace(mid) : mid;
    return true;
}
}  // namespace

void Piece::sound(const std::string& path) const {
    if (host && !path.empty()) host->kitSound(path);
}

void Piece::later(double seconds, std::function<void()> fn) const {
    if (host) after(host->kitLayer(), seconds, std::move(fn));
}

// --- TapTarget --------------------------------------------------------------------------------

bool TapTarget::hit(Vec2 world) const {
    if (!node) return false;
    if (needsVisible && !node->isVisible()) return false;
    if (!area) return nodeTouched(node, world);
    return touchHits(*area, node->getParent(), world);
}

std::vector<Piece::TouchBox> TapTarget::touchBoxes() const {
    if (!node || (needsVisible && !node->isVisible())) return {};
    return {{area ? *area : node->getBoundingBox(), node->getParent()}};
}

void TapTarget::began(Vec2) {
    if (once) enabled = false;
    sound(tapSound);
    if (onDone) onDone();
}

bool TapTarget::hintPath(HintPath& path) const {
    if (area) {
        if (!node || !node->getParent() || (needsVisible && !node->isVisibleInTree())) return false;
        path.from = path.to = node->getParent()->convertToWorldSpace({area->midX(), area->midY()});
        return true;
    }
    if (!shownMiddle(node, path.from)) return false;
    path.to = path.from;
    return true;
}

// --- Carried ----------------------------------------------------------------------------------

void restartAt(ParticleEmitter* emitter, const Node* at) {
    if (!emitter || !at) return;
    const Node* parent = at->getParent();
    placeAtWorld(emitter, parent ? parent->convertToWorldSpace(at->getPosition()) : at->getPosition());
    emitter->resetSystem();
}

bool Carried::hit(Vec2 world) const { return nodeTouched(carried(), world); }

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

void Carried::began(Vec2) {
    sound(pickUpSound);
    dragging_ = true;
    if (onPickUp) onPickUp();
    if (trail && host) restartAt(host->kitTrail(), carried());
}

bool Carried::carry(Vec2 world) {
    Node* n = carried();
    if (!dragging_ || !n) return false;
    placeAtWorld(n, world);
    for (Node* f : followers) placeAtWorld(f, world);
    if (ParticleEmitter* t = trail && host ? host->kitTrail() : nullptr) placeAtWorld(t, world);
    return true;
}

void Carried::ended(Vec2) {
    if (!dragging_) return;
    dragging_ = false;
    if (Node* n = carried()) n->setPosition(home);
    if (onRelease) onRelease();
    if (!onHint) return;
    later(hintDelay, [this] {
        // Picked up again (or finished) within the delay: the hint stays away.
        if (dragging_ || !enabled) return;
        onHint();
    });
}

void Carried::touchOver() {
    if (ParticleEmitter* t = trail && host ? host->kitTrail() : nullptr) t->stopSystem();
}

// --- DragTarget -------------------------------------------------------------------------------

void DragTarget::moved(Vec2 world) {
    if (!carry(world)) return;
    if (onMove) onMove();
    // Boxes are all tested where the finger put the piece, before any drop moves it home.
    std::vector<int> hits;
    for (size_t i = 0; i < targets.size(); ++i) {
        const int t = static_cast<int>(i);
        if (!nodesOverlap(node, targets[i]) || (accepts && !accepts(t))) continue;
        hits.push_back(t);
        if (!everyTarget) break;
    }
    if (hits.empty()) return;
    dragging_ = false;
    if (!keepEnabled) enabled = false;
    if (returnsOnDrop) node->setPosition(home);
    if (onDone)
        for (int t : hits) onDone(t);
}

// --- RubTarget --------------------------------------------------------------------------------

bool RubTarget::complete() const {
    if (layers.empty() || !layers.front()) return false;
    const int o = layers.front()->getOpacity();
    return step >= 0 ? o >= doneAt : o <= doneAt;
}

void RubTarget::moved(Vec2 world) {
    if (!carry(world) || !nodesOverlap(tool, target)) return;
    if (!complete()) {
        ++count;
        if (soundEvery > 0 && count % soundEvery == 0) sound(rubSound);
        for (Node* layer : layers)
            if (layer) layer->setOpacity(static_cast<uint8_t>(std::clamp(layer->getOpacity() + step, 0, 255)));
        if (onRub) onRub();
        return;
    }
    count = 0;
    for (Node* layer : layers)
        if (layer) layer->setOpacity(static_cast<uint8_t>(std::clamp(endValue, 0, 255)));
    enabled = false;
    dragging_ = false;
    if (returnsOnDone) tool->setPosition(home);
    if (onDone) onDone();
}

// --- SkinPicker -------------------------------------------------------------------------------

std::string SkinPicker::pictureOf(const std::string& pattern, int item) {
    std::string out = pattern;
    const std::string n = std::to_string(item + 1);
    for (size_t at = out.find("{n}"); at != std::string::npos; at = out.find("{n}", at + n.size()))
        out.replace(at, 3, n);
    return out;
}

void SkinPicker::build() {
    if (!host) return;
    const int categories = static_cast<int>(table.size());
    const int perPage = static_cast<int>(slots.size());
    host->gridShape(categories, pages, perPage);
    categoryEnabled.resize(table.size(), false);
    categoryButtons.resize(table.size(), nullptr);
    for (int c = 0; c < categories; ++c)
        for (int p = 0; p < pages; ++p)
            for (int k = 0; k < perPage; ++k) {
                const int number = p * perPage + k;
                host->gridCell(c, p, k, pictureOf(table[static_cast<size_t>(c)].icon, number),
                               slots[static_cast<size_t>(k)], cellZ, number);
            }
}

void SkinPicker::enableCategories(int first, int last, bool on) {
    categoryEnabled.resize(table.size(), false);
    for (int c = std::max(0, first); c <= last && c < static_cast<int>(categoryEnabled.size()); ++c)
        categoryEnabled[static_cast<size_t>(c)] = on;
}

Sprite* SkinPicker::skin(int category) const {
    if (category < 0 || category >= static_cast<int>(table.size())) return nullptr;
    const SkinCategory& c = table[static_cast<size_t>(category)];
    if (c.character < 0 || c.character >= static_cast<int>(characters.size())) return nullptr;
    Node* who = characters[static_cast<size_t>(c.character)];
    return who ? dynamic_cast<Sprite*>(who->getChildByPath(c.skinPath)) : nullptr;
}

int SkinPicker::buttonAt(Vec2 world) const {
    for (size_t c = 0; c < categoryButtons.size() && c < categoryEnabled.size(); ++c) {
        Node* b = categoryButtons[c];
        if (categoryEnabled[c] && b && b->isVisible() && nodeTouched(b, world)) return static_cast<int>(c);
    }
    return -1;
}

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
        claims = openClaims;
        return;
    }
    claims = true;
    if (!gridOpen_ || !host) return;
    const int index = host->gridCellAt(world);
    if (index >= 0) pick(index, world);
}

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
    const int page = (index / 10) % 10;
    const int item = page * host->gridSlots() + index % 10;
    Sprite* target = skin(category);
    if (!target) {
        log("skin picker: no skin for category " + std::to_string(category + 1));
        return;
    }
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
    if (Sprite* target = skin(category)) {
        target->setTexture(pictureOf(c.picture, item));
        target->setVisible(true);
    }
    if (flying) flying->removeFromParent();
    Node* who = c.character >= 0 && c.character < static_cast<int>(characters.size())
                    ? characters[static_cast<size_t>(c.character)]
                    : nullptr;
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

void StuckHint::tick(double dt, bool quiet, const std::vector<Piece*>& pieces, const Node* next) {
    if (!hand_) return;
    if (!quiet) {
        // Something else points the way (or the scene takes no touch): the kit's hand gives way.
        if (hand_->isVisible()) restart();
        return;
    }
    if (hand_->isVisible()) return;
    idle_ += dt;
    if (idle_ < kIdleSeconds) return;
    for (const Piece* p : pieces) {
        Piece::HintPath path;
        if (p && p->enabled && !p->leavesLevel && p->hintPath(path)) {
            show(p, path);
            return;
        }
    }
    Piece::HintPath path;
    if (!shownMiddle(next, path.from)) return;
    path.to = path.from;
    show(nullptr, path);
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
    if (from.x != to.x || from.y != to.y)
        hand_->runAction(repeatForever(sequence({place(from), moveTo(kTravelSeconds, to), delay(0.3)})));
    else
        hand_->runAction(repeatForever(sequence({scaleTo(0.3, 1.15f), scaleTo(0.3, 1.0f)})));
}

}  // namespace mg
