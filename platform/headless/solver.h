// Solver: plays a level from where it stands to its end as a child who follows the hints would —
// acting only on the level kit's enabled pieces (taps, drags onto their targets, rubs), the camera
// and a next button the level waits on — and checks, whenever the level waits for the child, that a
// hint (a hand or a hint clip) shows the way to an enabled piece or its target.
#pragma once
#include <string>

namespace mg {

class HeadlessHost;

struct SolveOptions {
    unsigned level = 0;          // the level to finish (1 to the number of levels)
    bool touchHelper = false;    // taps and holds only: a tap picks a piece up, a tap or a hold puts it down
    unsigned seed = 1;           // of the solver's own choices (which grid cell a pick takes)
    double bound = 600;          // game seconds the level has to end in
};

// Reads --solve LEVEL at argv[i], moving i past its value; false when argv[i] is not it. `error` is
// set when the value is missing or no level number.
bool readSolveOption(int argc, char** argv, int& i, SolveOptions& options, std::string* error);

// Plays the level on the booted host until it ends: 0 when it did (one line on stderr with the game
// time and the number of actions), 1 when it did not end within the bound or a hint was missing (one
// line on stderr: the level, the step it waited in, what was missing), 2 when the level cannot start.
// A level already running (after a monkey) is taken over where it stands; on any other screen the
// level is started afresh.
int runSolver(HeadlessHost& host, const SolveOptions& options);

}  // namespace mg
