// Nail polish played as script steps, shared by its test, the story test and the benchmarks: the
// opening, a shape, the colour brushed onto all five nails, a sticker, a ring and a bracelet.
#pragma once
#include <vector>

#include "tests/support/level_walks.h"

namespace mg {

// Seconds from the start of the opening (the entering transition's end) until the category buttons
// have slid in and bounced: 1 s, the voice line, 3 s, then the 44 frames of "gridCome".
constexpr double kNailPolishOpening = 5.5;
// Brush moves over a bare nail until it is painted: 230 that fade it from 255 to 25, one that completes it.
constexpr int kNailStrokes = 231;

// From the start of the opening to every category used; next then leads on to level 9.
const std::vector<WalkStep>& nailPolishWalk();

}  // namespace mg
