// The spa played as script steps: from the opening through the ten tools to the level-up popup.
#pragma once
#include <vector>

#include "tests/support/level_walks.h"

namespace mg {

// One step per tool, in the order the level enables them, after the opening's wait.
enum SpaStep {
    kSpaOpening, kSpaMask, kSpaShower, kSpaTowel, kSpaCream, kSpaSteam, kSpaPlucker, kSpaPimple, kSpaEar,
    kSpaGel, kSpaDryer, kSpaSteps
};
const std::vector<WalkStep>& spaWalk();

}  // namespace mg
