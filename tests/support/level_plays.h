// Every level's play-through by level number, as the story, the shots tool and the benchmarks play
// them: named steps from the opening to the level's end, and the script that leads on from there.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"

namespace mg {

struct LevelRow;
// A level row in test output: its short name.
void PrintTo(const LevelRow& row, std::ostream* os);

struct PlayStep {
    std::string name;
    std::function<int(HeadlessHost&)> run;   // a script exit code: 0 when the step went as planned
};

// The steps of a level from the start of its opening to its end (the popup, its next button or the
// capture form on screen); empty for a level with no play-through yet.
std::vector<PlayStep> levelPlay(unsigned level);
// Plays them, calling `afterStep` with each step's name once it has run; the first non-zero exit
// code, 0, or 2 when the level has no play-through.
int playLevel(HeadlessHost& host, unsigned level, const std::function<void(const std::string&)>& afterStep = {});
// The script that leaves the level's end for the following screen (empty for the last level, whose
// capture leads on).
std::string leadOn(unsigned level);

// waitForOpening for a level of the level table: its class and its opening sound since `since`.
bool waitForLevelOpening(HeadlessHost& host, unsigned level, double since, double limit = 5);

}  // namespace mg
