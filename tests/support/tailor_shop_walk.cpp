// The tailor shop's chain as script steps: each act is what a child does, each settle the wait
// until the next target is enabled.
#include "tests/support/tailor_shop_walk.h"

namespace mg {

// Lists the level's chain in the order of TailorShopStep; tests play every step below an
// enumerator's index to reach that point, so the table and the enum must change together. Timings
// are part of the contract, as a target touched too early does not respond.
const std::vector<WalkStep>& tailorShopWalk() {
    // A rub of 240 makes 241 moves: on the pattern, 240 bring the opacity to 240 and the last
    // completes it at 255. The 3.8 s between cuts lets the scissors' pulse begin.
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 3.1\nexpect visible @incheTapHandPointer\n", ""},
        {"chest", "drag @inchiestapebtn @Dummy0 12\n", "wait 3.8\n"},
        {"waist", "drag @inchiestapebtn @Dummy1 12\n", "wait 3.8\n"},
        {"hips", "drag @inchiestapebtn @Dummy2 12\n", "wait 6.3\n"},
        {"pattern", "rub @cuttingbtn1 @dressitem0 240\n", "wait 2.1\n"},
        {"first cut", "tap @cuttingbtn2\n", "wait 3.8\n"},
        {"cuts", "tap @scissor1\nwait 3.8\ntap @scissor1\nwait 3.8\ntap @scissor1\n", "wait 5.8\n"},
        {"dress", "rub @cuttingbtn3 @dressitem2 240\n", "wait 2.1\n"},
        {"frill", "tap @cuttingbtn4\n", "wait 3.1\n"},
        {"parts",
         "drag @dresspart0 @dressshadowpart0 12\nwait 1.1\ndrag @dresspart1 @dressshadowpart1 12\nwait 1.1\n"
         "drag @dresspart2 @dressshadowpart2 12\n",
         "wait 3.1\n"},
        {"machine", "tap @cuttingbtn5\n", "wait 2.6\nexpect visible @HandPointer\n"},
        {"sewing", "tap @NeedleBg\nwait 5.4\ntap @NeedleBg\n", "wait 7.9\nexpect visible @camera\n"},
        {"dress-up", "tap @btn0\ntap @cell1\nwait 1\ntap @btn1\ntap @girdbtn1\ntap @cell111\nwait 1\n"
                     "tap @btn2\ntap @cell212\nwait 1\n", ""},
        {"done", "tap @donebtn\n", "wait 5.1\nexpect visible @LevelUp\n"},
    };
    return walk;
}

}  // namespace mg
