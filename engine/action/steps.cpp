// Wait→do chains as one action sequence.
#include "engine/action/steps.h"

#include "engine/scene/node.h"

namespace mg {

// Flattens rows into a sequence of delays and calls, leaving out zero waits and empty functions:
// rows {0.5, f} and {1, g} become delay, f, delay, g, so g runs 1.5 seconds after the start.
ActionPtr stepsAction(std::vector<Step> steps) {
    std::vector<ActionPtr> chain;
    chain.reserve(steps.size() * 2);
    for (auto& s : steps) {
        if (s.wait > 0) chain.push_back(delay(s.wait));
        if (s.run) chain.push_back(call(std::move(s.run)));
    }
    return sequence(std::move(chain));
}

Action* runSteps(Node* node, std::vector<Step> steps) {
    if (!node) return nullptr;
    return node->runAction(stepsAction(std::move(steps)));
}

Action* after(Node* node, double seconds, std::function<void()> fn) {
    return runSteps(node, {{seconds, std::move(fn)}});
}

}  // namespace mg
