// The level table: the levels in play order, one row each, with what the registry, the hub, the
// hosts, the tests and the benchmarks need of a level. A new level is one more row here.
#pragma once
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace mg {

// How a level leads on when its task is done.
enum class LevelEnd {
    Popup,        // the level-up popup over the level; its next runs the following level
    NextButton,   // the level's own next button goes straight to the following level
    Photo,        // the popup in its capture form; the photo scene follows
};

struct LevelRow {
    unsigned number;            // 1, 2, … (the row's place in the table)
    const char* className;      // screen class; the level's source registers its factory under it
    const char* name;           // short name for tests and tools, e.g. "breakfast"
    const char* openingSound;   // the first sound its opening plays
    LevelEnd end;
    Vec2 hubHand;               // the hub's hint hand when this level is suggested, design points
    Vec2 hubIndicator;          // the hub's indicator then, design points
};

// Every level, in play order.
const std::vector<LevelRow>& levelTable();
// The number of levels.
unsigned levelCount();
// The row of a level number; null outside 1 to levelCount().
const LevelRow* levelRow(unsigned number);
// The row of a screen class; null when the class is no level.
const LevelRow* levelRowOf(const std::string& className);

}  // namespace mg
