// Jewellery making played as script steps, from its opening to the level-up popup: the necklace,
// the three earring rounds and the bracelet. Shared by its test, the story and the benchmark.
#pragma once
#include <vector>

#include "tests/support/level_walks.h"

namespace mg {

enum JewelleryStep {
    kJewelleryOpening, kJewelleryOutline, kJewelleryDrill, kJewelleryPolish, kJewelleryChain, kJewelleryStyleGrid,
    kJewelleryStyle, kJewelleryColours, kJewelleryColoursDone, kJewelleryGlue, kJewelleryBigStone,
    kJewelleryEarring1, kJewelleryEarring2, kJewelleryEarring3, kJewelleryDesignGrid, kJewelleryDesign,
    kJewelleryDesignDone, kJewelleryStoneGrid, kJewelleryStone1, kJewelleryStone2, kJewelleryStone3,
    kJewelleryStone4, kJewelleryStone5, kJewellerySteps
};
const std::vector<WalkStep>& jewelleryWalk();

}  // namespace mg
