// The restaurant's chain as script steps; each settle waits out the step's sequence.
#include "tests/support/restaurant_walk.h"

namespace mg {

// Lists the level's chain in the order of RestaurantStep, so an enumerator is the index of its
// step and an insertion or swap must be made in both. Each step starts from the state the one
// before it left, so they are played in sequence from the opening.
const std::vector<WalkStep>& restaurantWalk() {
    // Waits inside an act separate its own taps or drags, and the settle covers only the last: the
    // soup's four taps stand 3.6 s apart, then 8.1 s follow.
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 4.1\nexpect visible @HandPointer\n", ""},
        {"card", "tap @Card\n", "wait 6.6\nexpect visible @HandPointerBg\n"},
        {"dish 0", "drag @EatingBg/eatingitem0 @dummyitem0 12\n", "wait 2.6\n"},
        {"dish 1", "drag @EatingBg/eatingitem1 @dummyitem1 12\n", "wait 2.6\n"},
        {"dish 2", "drag @EatingBg/eatingitem2 @dummyitem2 12\n", "wait 2.6\n"},
        {"dish 3", "drag @EatingBg/eatingitem3 @dummyitem3 12\n", "wait 3.6\n"},
        {"soup",
         "tap @EatingBg/eatingitem4\nwait 3.6\ntap @EatingBg/eatingitem4\nwait 3.6\n"
         "tap @EatingBg/eatingitem4\nwait 3.6\ntap @EatingBg/eatingitem4\n",
         "wait 8.1\n"},
        {"tea",
         "tap @TeaBg/item0\nwait 5.1\ntap @TeaBg/item1\nwait 5.1\ntap @TeaBg/item2\nwait 8.1\n"
         "tap @TeaBg/item3\nwait 5.6\ntap @TeaBg/item4\n",
         "wait 8.1\nexpect visible @HandPointer\n"},
        {"phone", "tap @Mobile\nwait 5.1\ntap @Mobile\n", "wait 8.6\n"},
        {"plates",
         "drag @BasketPlate0 @BasketBg 12\nwait 1.1\ndrag @BasketPlate1 @BasketBg 12\nwait 1.1\n"
         "drag @BasketPlate2 @BasketBg 12\n",
         "wait 3.6\n"},
        {"sponge", "rub @BasketPlate3 @Dust 240\n",
         "wait 3.6\nexpect visible @LevelUp\nwait 2.5\n"},  // until the popup takes touches
    };
    return walk;
}

}  // namespace mg
