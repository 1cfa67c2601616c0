// The tailor shop played from its opening to the level-up popup, step by step, for its own test,
// the story and the benchmarks.
#pragma once
#include <vector>

#include "tests/support/level_walks.h"

namespace mg {

enum TailorShopStep {
    kTailorOpening, kTailorChest, kTailorWaist, kTailorHips, kTailorPattern, kTailorFirstCut, kTailorCuts,
    kTailorDress, kTailorFrill, kTailorParts, kTailorMachine, kTailorSewing, kTailorDressUp, kTailorDone,
    kTailorSteps
};
// Starts when the opening sound has just played; ends with the popup on screen.
const std::vector<WalkStep>& tailorShopWalk();

}  // namespace mg
