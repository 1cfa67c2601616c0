// The nail-polish walk: each tool is picked from the grid and carried in the same touch; a nail
// takes one press on the colour and 231 moves over it ("rub" makes its first move onto the nail, then
// the given number more).
#include "tests/support/nail_polish_walk.h"

#include <string>

namespace mg {

namespace {

WalkStep brushNail(int nail) {
    const std::string n = std::to_string(nail);
    return {"brush nail " + n, "rub @cell102 @left" + n + " " + std::to_string(kNailStrokes - 1) + "\n",
            "wait 1.1\n"};
}

}  // namespace

const std::vector<WalkStep>& nailPolishWalk() {
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 5.5\n", "expect visible @btn0\nexpect hidden @grid\n"},
        {"square nails", "tap @btn0\ndrag @cell1 @rect\n", "wait 1.1\nexpect visible @hand/shape\n"},
        {"pick the colours", "tap @btn1\n", ""},
        brushNail(0), brushNail(1), brushNail(2), brushNail(3), brushNail(4),
        {"a sticker on every nail", "tap @btn2\ndrag @cell203 @rect\n", "wait 1.1\nexpect visible @hand/diamond0\n"},
        {"a ring on the middle finger", "tap @btn3\npress @cell301\nmove @dummy1\nrelease @dummy1\n",
         "wait 1.1\nexpect visible @hand/ring1\n"},
        {"a bracelet", "tap @btn4\ndrag @cell400 @rect\n", "wait 1.1\nexpect visible @hand/bracelate\n"},
    };
    return walk;
}

}  // namespace mg
