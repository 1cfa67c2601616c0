// What a player of the running level can do now, read from the level kit's enabled pieces, and what
// points the way: for hosts that play a level to its end (the headless solver).
#pragma once
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace mg {

// One thing the child can do, in design points.
struct LevelMove {
    enum Kind { Tap, Drag, Rub } kind = Tap;
    const void* piece = nullptr;   // the piece it acts on (the same for every move of one piece)
    int part = -1;                 // a picker's category (1000 + category: a grid cell), a drag's target
    Vec2 from, to;                 // where the finger goes down and where it takes the piece
    int moves = 10;                // a rub's strokes
    std::string what;              // "drag egg onto pan"
    bool mayCarry = false;         // a grid pick that may put a piece under the finger
};

struct LevelLook {
    bool onLevel = false;          // the running screen is a level on the mini-game frame
    bool takesTouch = false;       // it would take a touch now
    bool hintShown = false;        // a hint of the level (its hand or hint clip) or the kit's stuck hand
                                   // shows the way to an enabled piece, its target or a waiting next button
    bool ownHandShown = false;     // a hand of the level's own is on screen
    bool cameraReady = false;
    Vec2 camera;
    bool nextShown = false;        // the level's next button is on screen
    bool nextWaiting = false;      // the level waits only on it, and the stuck hand points at it
    Vec2 next;
    std::vector<LevelMove> moves;  // the enabled pieces' moves, in the order the level offers them
    std::vector<const void*> disabled;   // the pieces not enabled now
};

// A level of the level table as a player sees it.
struct LevelFacts {
    unsigned number = 0;
    std::string className, name;
    bool endsByNext = false;       // it leads on by its next button (else by the level-up popup)
};
// False when there is no such level.
bool levelFacts(unsigned number, LevelFacts& facts);
unsigned levelsInGame();

// Looks at the running screen.
LevelLook lookAtLevel();
// Where the piece a finger holds (or a tap lifted) goes: its first target that takes it, or the
// target it is rubbed over; false when no piece is carried or it has nowhere to go.
bool carriedDestination(Vec2& to);
// Whether a piece of the running level is still enabled (false when there is no such piece).
bool levelPieceEnabled(const void* piece);

}  // namespace mg
