// Make-up played as script steps, shared by its test, the story test and the benchmarks: the
// opening, a pick in every category of the second girl, the switch, every category of the first.
#pragma once
#include <string>
#include <vector>

#include "tests/support/level_walks.h"

namespace mg {

// Seconds from the start of the opening until the categories, the camera and a selection button work.
constexpr double kMakeUpOpening = 3.05;

// A look the walk leaves on a girl: the skin (path from the scene) and its picture.
struct MakeUpLook {
    std::string skin, picture;
};

// From the start of the opening to both girls made up; next then leads on to level 4.
const std::vector<WalkStep>& makeUpWalk();
// What the walk has put on the girls, lip layers included.
const std::vector<MakeUpLook>& makeUpLooks();

}  // namespace mg
