// Steps: the readable form of wait→do chains that scene code is made of. Each row waits that long,
// then runs its function; the chain is one action sequence on a node, so it dies with the node's actions.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action/action.h"

namespace mg {

struct Step {
    double wait;                 // seconds after the previous row
    std::function<void()> run;   // may be empty (a plain wait)
};

// The chain as one action (for composing); rows run in order at the sum of their waits.
ActionPtr stepsAction(std::vector<Step> steps);
// Runs the chain on `node` at once; returns the running action.
Action* runSteps(Node* node, std::vector<Step> steps);
// Runs `fn` on `node` after `seconds` (one-row chain).
Action* after(Node* node, double seconds, std::function<void()> fn);

}  // namespace mg
