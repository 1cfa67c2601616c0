// The shoe-making level as script steps, shared by its test, the story and the benchmarks: from the
// start of its opening to the level-up popup on screen.
#pragma once
#include <vector>

#include "tests/support/level_walks.h"

namespace mg {

enum ShoesMakingStep {
    kShoesOpening, kShoesDecoration, kShoesDone, kShoesShine, kShoesRibbonButton, kShoesRibbon, kShoesShopping,
    kShoesScanner, kShoesCard, kShoesKeypad, kShoesSteps
};
const std::vector<WalkStep>& shoesMakingWalk();

}  // namespace mg
