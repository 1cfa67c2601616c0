// Action manager: per-node lists of running actions, stepped once per tick in the order nodes first
// got an action. Actions of a node that is not running, or is paused, wait.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action/action.h"
#include "engine/app/engine_context.h"

namespace mg {

class ActionManager {
public:
    void addAction(ActionPtr action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    size_t totalActions() const;
    // Advances every running node's actions by dt seconds.
    void update(double dt);
    // Forgets every action of every node (a new game).
    void removeAll();

private:
    struct Entry {
        std::weak_ptr<Node> node;
        Node* raw = nullptr;
        std::vector<ActionPtr> actions;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> index_;
    bool updating_ = false;
    bool needsCompact_ = false;
    void compact();
};

}  // namespace mg
