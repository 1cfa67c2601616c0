// The spa's play-through: rubs long enough to complete (241 overlapping moves from 0, 236 from
// 255) and waits that cover each tool's sequence.
#include "tests/support/spa_walk.h"

namespace mg {

const std::vector<WalkStep>& spaWalk() {
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 3.1\n", ""},
        {"mask", "rub @btn0 @dummy 240\n", "wait 1.6\n"},
        {"shower", "tap @btn1\n", "wait 4.9\n"},
        {"towel", "rub @btn2 @dummy 235\n", "wait 1.6\n"},
        {"sparkle cream", "rub @btn3 @dummy 240\n", "wait 1.6\n"},
        {"steam", "tap @btn4\n", "wait 4.9\n"},
        {"plucker", "tap @btn5\n", "wait 7.1\n"},
        {"pimple remover", "tap @spabtn0\n", "wait 5.2\n"},
        {"ear cleaner", "rub @spabtn1 @Dummy 235\n", "wait 2.6\n"},
        {"hair gel", "rub @spabtn2 @dummy1 240\n", "wait 1.6\n"},
        {"dryer", "tap @spabtn3\n", "wait 5.1\nexpect visible @LevelUp\n"},
    };
    return walk;
}

}  // namespace mg
