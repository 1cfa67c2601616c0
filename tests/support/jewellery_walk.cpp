// The jewellery walk: each step's act, then the wait until the next target is enabled.
#include "tests/support/jewellery_walk.h"

#include <string>

namespace mg {

namespace {

// Spells out jewellery making as a table of script steps, each an act followed by the wait that
// readies the next one. The table is built on the first call and the same vector is handed out
// from then on. The five bracelet drags differ only in their index, so a helper writes them.
std::string stone(int t) {
    // Counts from 0 while the step names count from 1: "stone 1" is stone(0), which drags stone0
    // onto dummy0.
    const std::string n = std::to_string(t);
    // Straight up from the stone row into the slot above it.
    return "drag @BarselectBg/stone" + n + " @BarselectBg/dummy" + n + " 12\n";
}

}  // namespace

// The rows keep the order of JewelleryStep, so a constant is the index of its row; a row added or
// moved here needs the same change in the enum. In the three earring rounds the tap on the done
// button is part of the settle, so running the act alone leaves the round open.
const std::vector<WalkStep>& jewelleryWalk() {
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 3.1\n", ""},
        {"outline", "rub @NeckleBg/btn1 @NeckleBg/item0 245\n", "wait 1.6\n"},
        {"drill", "tap @NeckleBg/btn2\n", "wait 6.7\n"},
        {"polish", "rub @NeckleBg/btn3 @NeckleBg/item2 245\n", "wait 3.1\n"},
        {"chain", "tap @NeckleBg/btn4\n", "wait 4.2\n"},
        {"style grid", "tap @NeckleBg/btn5\n", "wait 1.1\n"},
        {"style", "tap @gridstyle/stylebtn1\n", "wait 2.1\n"},
        {"colours", "tap @gridstyleColour/stylebtn2\nwait 0.7\ntap @gridstyleColour/girdbtn1\n"
                    "tap @gridstyleColour/stylebtn4\n", "wait 0.7\n"},
        {"colours done", "tap @gridstyleColour/done\n", "wait 2.1\n"},
        {"glue", "tap @NeckleBg/btn6\n", "wait 3.5\nexpect visible @HandPointer\n"},
        {"big stone", "tap @NeckleBg/item3\n", "wait 3.6\n"},
        {"earring top", "tap @EarringMakingBg/btn0\ntap @cell1\nwait 0.8\n", "tap @EarringMakingBg/donebtn\nwait 1.1\n"},
        {"earring middle", "tap @EarringMakingBg/btn1\ntap @grid/girdbtn1\ntap @cell110\nwait 0.8\n",
         "tap @EarringMakingBg/donebtn\nwait 1.1\n"},
        {"earring drop", "tap @EarringMakingBg/btn2\ntap @cell212\nwait 0.8\n",
         "tap @EarringMakingBg/donebtn\nwait 2.1\n"},
        {"design grid", "tap @BarselectBg/Mainbtn0\n", "wait 1.1\n"},
        {"design", "tap @Designgrid/design2\n", "wait 0.7\n"},
        {"design done", "tap @BarselectBg/donebtn\n", "wait 2.1\n"},
        {"stone grid", "tap @BarselectBg/Mainbtn1\n", "wait 0.6\nexpect visible @BarselectBg/HandPointer\n"},
        {"stone 1", stone(0), "wait 1.7\n"},
        {"stone 2", stone(1), "wait 1.7\n"},
        {"stone 3", stone(2), "wait 1.7\n"},
        {"stone 4", stone(3), "wait 1.7\n"},
        {"stone 5", stone(4), "wait 1.7\nexpect visible @LevelUp\nwait 1\n"},
    };
    return walk;
}

}  // namespace mg
