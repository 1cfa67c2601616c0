// The shoe-making walk: a pick in each of the four categories (one on the second page), done, the
// shine, the ribbon's two taps, five drags into the trolley, the scanner, the card and four digits.
#include "tests/support/shoes_making_walk.h"

#include <string>

namespace mg {

namespace {

std::string dragsIntoTrolley() {
    std::string s;
    for (int i = 0; i < 5; ++i) {
        s += "drag @ShoesMaking/item" + std::to_string(i) + " @HandPointer 12\n";
        if (i < 4) s += "wait 1.1\n";
    }
    return s;
}

}  // namespace

const std::vector<WalkStep>& shoesMakingWalk() {
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 3.1\n", ""},
        {"decoration",
         "tap @btn1\ntap @cell0\nwait 0.8\nexpect visible @donebtn\n"
         "tap @btn2\ntap @girdbtn1\ntap @cell111\nwait 0.8\n"
         "tap @btn3\ntap @cell210\nwait 0.8\n"
         "tap @btn4\ntap @cell312\n",
         "wait 0.8\n"},
        {"done", "tap @donebtn\n", "wait 3.1\n"},
        {"shine", "tap @shoesbtn0\n", "wait 5.1\n"},
        {"ribbon button", "tap @shoesbtn1\n", "wait 1.1\nexpect visible @HandPointer\n"},
        {"ribbon", "tap @Ribbon\nwait 0.6\ntap @Ribbon\n", "wait 3.6\nexpect visible @indicatstar\n"},
        {"shopping", dragsIntoTrolley(), "wait 4.1\n"},
        {"scanner", "tap @mainworkingitem0\n", "wait 5.6\n"},
        {"card", "tap @mainworkingitem1\n", "wait 1.6\nexpect visible @HandPointer\n"},
        {"keypad",
         "tap @mainworkingitem2\nwait 1.1\ntap @mainworkingitem2\nwait 1.1\ntap @mainworkingitem2\nwait 1.1\n"
         "tap @mainworkingitem2\n",
         "wait 5.3\nexpect visible @LevelUp\n"},
    };
    return walk;
}

}  // namespace mg
