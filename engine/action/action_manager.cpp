// Per-node action lists, stepped once per tick.
#include "engine/action/action_manager.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace mg {

// Keeps a list of actions per node in a vector whose order is the stepping order, with a map from
// node pointer to vector position for lookup. Removal clears a slot or an entry's raw pointer and
// sets needsCompact_; compact() later drops what was cleared and rebuilds the map. While update()
// runs, removals leave compacting to its end, so the positions it walks by do not shift.
ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::addAction(ActionPtr action, Node* target) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        index_[target] = entries_.size();
        entries_.push_back(Entry{target->weak_from_this(), target, {}});
        e = &entries_.back();
    }
    // Listed before it starts, so code run by the start can already find it. That code may also
    // add entries and move the vector, so e is not used after this.
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // Move the list out first: stopping may run code that touches this manager.
    std::vector<ActionPtr> actions;
    actions.swap(e->actions);
    // A null raw marks the entry dead for update() and compact(). With the index gone too, a later
    // add for this node opens a new entry at the back.
    e->raw = nullptr;
    index_.erase(target);
    needsCompact_ = true;
    for (auto& a : actions)
        if (a && !a->isStopped()) a->stop();
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getTarget());
    if (!e) return;
    for (auto& a : e->actions)
        if (a.get() == action) {
            // Holds the action alive through stop(), since clearing the slot may drop the last
            // other reference.
            ActionPtr keep = a;
            a = nullptr;
            needsCompact_ = true;
            if (!keep->isStopped()) keep->stop();
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            // Removes the first match only, and returns at once because removeAction() may compact
            // the list being walked.
            removeAction(a.get());
            return;
        }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](const ActionPtr& a) {
        return a && !a->isStopped();
    }));
}

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.actions.size();
    return n;
}

void ActionManager::update(double dt) {
    updating_ = true;
    // Actions and nodes added during this update wait for the next tick.
    const size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount; ++i) {
        if (!entries_[i].raw) continue;
        // The locked pointer keeps the node alive until its actions have been stepped, even if one
        // of them releases it.
        std::shared_ptr<Node> node = entries_[i].node.lock();
        if (!node || !node->isRunning() || node->isPaused()) continue;
        const size_t actionCount = entries_[i].actions.size();
        // Indexes are used because a step may grow either vector. The second bound covers a list
        // emptied midway: with three actions, if the first removes all, the size is 0 and the loop
        // ends.
        for (size_t j = 0; j < actionCount && j < entries_[i].actions.size(); ++j) {
            ActionPtr a = entries_[i].actions[j];
            if (!a || a->isStopped()) continue;
            a->step(dt);
            if (!a->isStopped() && a->isDone()) {
                a->stop();
                // stop() can run code that changes the list, so the slot is cleared only if it
                // still holds this action.
                if (j < entries_[i].actions.size() && entries_[i].actions[j] == a) entries_[i].actions[j] = nullptr;
                needsCompact_ = true;
            }
            if (!entries_[i].raw) break;  // the node's actions were all removed meanwhile
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::removeAll() {
    // Move the lists out first: stopping may run code that touches this manager.
    std::vector<Entry> entries;
    entries.swap(entries_);
    index_.clear();
    needsCompact_ = false;
    for (auto& e : entries)
        for (auto& a : e.actions)
            if (a && !a->isStopped()) a->stop();
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    for (auto& e : entries_) {
        std::erase_if(e.actions, [](const ActionPtr& a) { return !a || a->isStopped(); });
        if (e.raw && !e.actions.empty() && !e.node.expired()) kept.push_back(std::move(e));
    }
    entries_.swap(kept);
    index_.clear();
    // Dropping entries shifts later ones: if the second of three goes, the third moves from
    // position 2 to 1.
    for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].raw] = i;
}

}  // namespace mg
