// The play-throughs by level number, gathered from each level's walk.
#include "tests/support/level_plays.h"

#include "framework/level_table.h"
#include "tests/support/back_home_walk.h"
#include "tests/support/jewellery_walk.h"
#include "tests/support/level_walks.h"
#include "tests/support/makeup_walk.h"
#include "tests/support/nail_polish_walk.h"
#include "tests/support/restaurant_walk.h"
#include "tests/support/shoes_making_walk.h"
#include "tests/support/spa_walk.h"
#include "tests/support/tailor_shop_walk.h"

namespace mg {
namespace {

// Each step copies its WalkStep into the lambda, so the returned list stays valid whatever becomes
// of the walk. The exit code of runStep passes through unchanged as the step's result.
std::vector<PlayStep> stepsOf(const std::vector<WalkStep>& walk) {
    std::vector<PlayStep> out;
    for (const WalkStep& s : walk) out.push_back({s.name, [s](HeadlessHost& h) { return runStep(h, s); }});
    return out;
}

// Builds its steps from the pick lists: the picks of list 2 come first, then the switch to the
// older sister, then those of list 1, and the photo last.
std::vector<PlayStep> dressUpPlay() {
    std::vector<PlayStep> out = {{"introduction", [](HeadlessHost& h) {
                                      // Only lets game time pass, so this step reports 0 whatever
                                      // is on screen.
                                      h.advance(kDressUpIntroduction);
                                      return 0;
                                  }}};
    // The pick is captured by value because the lambda runs long after this loop has ended.
    for (const DressUpPick& p : dressUpPicks(2))
        out.push_back({"younger " + std::to_string(p.button), [p](HeadlessHost& h) { return pickDressUpItem(h, p); }});
    out.push_back({"switch", [](HeadlessHost& h) { return switchToOlderSister(h); }});
    for (const DressUpPick& p : dressUpPicks(1))
        out.push_back({"older " + std::to_string(p.button), [p](HeadlessHost& h) { return pickDressUpItem(h, p); }});
    out.push_back({"photo", [](HeadlessHost& h) { return takePhoto(h); }});
    return out;
}

}  // namespace

// The list is built afresh on each call, and an unknown number gives an empty one.
std::vector<PlayStep> levelPlay(unsigned level) {
    switch (level) {
    case 1: return stepsOf(breakfastWalk());
    case 2: return dressUpPlay();
    case 3: return stepsOf(makeUpWalk());
    case 4: return stepsOf(tailorShopWalk());
    case 5: return stepsOf(jewelleryWalk());
    case 6: return stepsOf(shoesMakingWalk());
    case 7: return stepsOf(spaWalk());
    case 8: return stepsOf(nailPolishWalk());
    case 9: return stepsOf(restaurantWalk());
    case 10: return stepsOf(backHomeWalk());
    default: return {};
    }
}

int playLevel(HeadlessHost& host, unsigned level, const std::function<void(const std::string&)>& afterStep) {
    const std::vector<PlayStep> steps = levelPlay(level);
    // An empty list counts as a failure, so a level without steps cannot pass as played.
    if (steps.empty()) return 2;
    for (const PlayStep& s : steps) {
        // Stops at the first failing step, for which afterStep is not called.
        if (int rc = s.run(host)) return rc;
        // Calling an empty std::function would throw, hence the test.
        if (afterStep) afterStep(s.name);
    }
    return 0;
}

std::string leadOn(unsigned level) {
    const LevelRow* row = levelRow(level);
    if (!row) return {};
    // Breakfast's popup is ready sooner, and nail polish's next button shows at its end.
    if (level == 1) return "wait 1.5\ntap @next_btn\n";
    if (level == 8) return "tap @next\n";
    // Levels 1 and 8 have returned by now, so their rows' end is not consulted here.
    switch (row->end) {
    // The level-up popup takes touches once its stars and hearts are out.
    case LevelEnd::Popup: return "wait 3\ntap @next_btn\n";
    case LevelEnd::NextButton: return "wait 3\ntap @next\n";
    case LevelEnd::Photo: return {};
    }
    return {};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in LevelRow's namespace.
void PrintTo(const LevelRow& row, std::ostream* os) { *os << row.name; }

bool waitForLevelOpening(HeadlessHost& host, unsigned level, double since, double limit) {
    const LevelRow* row = levelRow(level);
    // An unknown level gives false at once, without waiting and before the null row is read.
    return row && waitForOpening(host, row->className, row->openingSound, since, limit);
}

}  // namespace mg
