// Ordering and delivery of touch, key and acceleration events.
#include "engine/input/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/node.h"

namespace mg {
namespace {

// Visits nodes in drawing order: local z within a parent; nodes with a global z after the rest.
void collectDrawOrder(Node* node, std::vector<Node*>& out) {
    // Relies on sortedChildren being in ascending local z, so the first loop can stop at the first
    // child that is not negative. Children with z -1, 0 and 2 give: child -1, the node itself,
    // child 0, child 2.
    const auto& children = node->sortedChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(children[i].get(), out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectDrawOrder(children[i].get(), out);
}

}  // namespace

// Null arguments and a listener that is already registered are ignored, so a listener is listed at
// most once. The list shares ownership of the listener but keeps the node as a bare pointer.
void EventDispatcher::addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listener->order_ = ++nextOrder_;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener, int priority) {
    // 0 is refused because orderedListeners has only two fixed groups, below and above 0.
    if (!listener || priority == 0 || listener->registered_) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listener->order_ = ++nextOrder_;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->get() == listener) {
            (*it)->registered_ = false;
            // The flag is cleared first, since the erase may destroy the listener. A dispatch
            // under way holds its own reference and skips the listener through isActive.
            listeners_.erase(it);
            return;
        }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    std::erase_if(listeners_, [node](const std::shared_ptr<EventListener>& l) {
        if (l->node_ != node) return false;
        l->registered_ = false;
        return true;
    });
    if (recursive && node)
        for (auto& c : node->getChildren()) removeEventListenersForTarget(c.get(), true);
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) l->registered_ = false;
    listeners_.clear();
}

bool EventDispatcher::isActive(const EventListener& l) const {
    // Tested before the node is touched: a listener removed during a dispatch may outlive its
    // node. While it is registered the node is dereferenced below, so it must still exist.
    if (!l.registered_ || !l.enabled_) return false;
    if (l.node_) return l.node_->isRunning() && !l.node_->isPaused();
    return true;
}

// Builds a new list of shared references for each event, so handlers may add or remove listeners
// while a dispatch walks it. A listener added by a handler first gets the next event.
std::vector<std::shared_ptr<EventListener>> EventDispatcher::orderedListeners() {
    std::unordered_map<Node*, size_t> drawIndex;
    std::vector<Node*> order;
    for (Node* root : roots_)
        if (root) collectDrawOrder(root, order);
    // Global z lifts a node (and its place in the hit order) above those with 0.
    std::stable_sort(order.begin(), order.end(),
                     [](Node* a, Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    for (size_t i = 0; i < order.size(); ++i) drawIndex[order[i]] = i;

    std::vector<std::shared_ptr<EventListener>> out;
    // A node outside the trees under roots_ has no draw index, so its listeners are left out and
    // the index lookups in the sort below find an entry.
    for (auto& l : listeners_)
        if (isActive(*l) && (!l->node_ || drawIndex.count(l->node_))) out.push_back(l);
    // Example order: priority -5, -1, node at draw index 7, node at index 3, priority 2, 10. On
    // one node the newest listener goes first; at one fixed priority the oldest does.
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        auto rank = [](const EventListener& l) { return l.node_ ? 0 : (l.fixedPriority_ < 0 ? -1 : 1); };
        int ra = rank(*a), rb = rank(*b);
        if (ra != rb) return ra < rb;
        if (ra == 0) {
            size_t ia = drawIndex[a->node_], ib = drawIndex[b->node_];
            if (ia != ib) return ia > ib;  // front-most first
            return a->order_ > b->order_;
        }
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    });
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (!enabled_) return;
    Touch* touch = nullptr;
    for (auto& t : touches_)
        if (t.id_ == id) touch = &t;
    if (phase == TouchPhase::Began) {
        // An id whose end was dropped, as when the dispatcher was disabled, still has an entry; a
        // new Began reuses it and resets its positions.
        if (!touch) {
            touches_.push_back(Touch{});
            touch = &touches_.back();
        }
        touch->id_ = id;
        touch->start_ = touch->previous_ = touch->location_ = location;
    } else {
        if (!touch) return;
        touch->previous_ = touch->location_;
        touch->location_ = location;
    }
    // Handlers get a copy because the entry is erased before they run on Ended and Cancelled, and
    // a nested dispatch could reallocate touches_.
    Touch current = *touch;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        std::erase_if(touches_, [id](const Touch& t) { return t.id_ == id; });

    for (auto& base : orderedListeners()) {
        auto* l = dynamic_cast<EventListenerTouchOneByOne*>(base.get());
        if (!l || !isActive(*l)) continue;  // removed by an earlier handler of this event
        Event event;
        auto claimed = std::find(l->claimed_.begin(), l->claimed_.end(), id);
        if (phase == TouchPhase::Began) {
            // Drops a claim left by an earlier touch with this id whose end never arrived, so the
            // id is not held twice.
            if (claimed != l->claimed_.end()) l->claimed_.erase(claimed);
            bool took = l->onTouchBegan && l->onTouchBegan(&current, &event);
            if (took) {
                l->claimed_.push_back(id);
                // Listeners further down never see this Began and so cannot claim the touch.
                if (l->swallow) break;
            }
        } else if (claimed != l->claimed_.end()) {
            // Erased before the handler runs, because a handler that dispatches again could change
            // claimed_ and leave this iterator stale.
            if (phase != TouchPhase::Moved) l->claimed_.erase(claimed);
            auto& handler = phase == TouchPhase::Moved     ? l->onTouchMoved
                            : phase == TouchPhase::Ended   ? l->onTouchEnded
                                                           : l->onTouchCancelled;
            if (handler) handler(&current, &event);
            if (l->swallow) break;
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!enabled_) return;
    for (auto& base : orderedListeners()) {
        auto* l = dynamic_cast<EventListenerKeyboard*>(base.get());
        if (!l || !isActive(*l)) continue;
        Event event;
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(code, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& a) {
    if (!enabled_) return;
    for (auto& base : orderedListeners()) {
        auto* l = dynamic_cast<EventListenerAcceleration*>(base.get());
        if (!l || !isActive(*l)) continue;
        Event event;
        // Each listener gets its own copy, so a handler that changes the values does not affect
        // the next one.
        Acceleration copy = a;
        if (l->onAcceleration) l->onAcceleration(&copy, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace mg
