// Play-throughs of the first levels shared by their tests, the story test and the benchmarks:
// the breakfast chain as script steps, and the dress-up picks, the switch and the photo.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "platform/headless/headless_host.h"

namespace mg {

// One step of a level: what the player does, then the wait until the next step is ready.
struct WalkStep {
    std::string name;
    std::string act;
    std::string settle;
};

// Runs a step's act, then its settle; the first non-zero script exit code, or 0.
int runStep(HeadlessHost& host, const WalkStep& step);
// Runs the steps in order; stops at the first failing one.
int runWalk(HeadlessHost& host, const std::vector<WalkStep>& walk);

// Breakfast from the start of its opening to the level-up popup on screen.
enum BreakfastStep {
    kBreakfastOpening, kBreakfastBasket, kBreakfastIngredients, kBreakfastCake, kBreakfastSandwich,
    kBreakfastEgg1, kBreakfastEgg2, kBreakfastJuice, kBreakfastGlass1, kBreakfastGlass2, kBreakfastPhone,
    kBreakfastSteps
};
const std::vector<WalkStep>& breakfastWalk();

// Dress-up: seconds from the start of the opening until the categories open.
constexpr double kDressUpIntroduction = 15.05;
// One pick: category button, page, slot, the skin it dresses (path from the scene) and its picture.
struct DressUpPick {
    int button, page, slot;
    std::string skin, picture;
};
// A pick in every category of one character: 2 = the younger sister (buttons 5–8, open first),
// 1 = the older one (buttons 1–4, after the switch).
const std::vector<DressUpPick>& dressUpPicks(int character);
// Opens the category, pages to the slot's page, picks it and waits out the reaction.
int pickDressUpItem(HeadlessHost& host, const DressUpPick& pick);
// Switches to the older sister and waits the 3 s of the switch.
int switchToOlderSister(HeadlessHost& host);
// Taps the camera (or another capturing button) and lets the encoder finish; `whileCapturing` runs
// between the tap and the write.
int takePhoto(HeadlessHost& host, const std::function<void()>& whileCapturing = {},
              const std::string& button = "@camera");
// From the end of the introduction: both sisters dressed in every category, then a photo.
int dressAndPhotograph(HeadlessHost& host);

// Log lines from the `from`-th on that speak of a level's data: a missing clip, child, rest frame,
// scene file, picture, particle file or sound.
std::vector<std::string> dataProblems(const HeadlessHost& host, size_t from = 0);
// Game time of the first event `name` with field `key` = `value` at or after `after`, or -1.
double traceTime(const HeadlessHost& host, const std::string& name, const std::string& key,
                 const std::string& value, double after = 0);
// Advances tick by tick until the running screen is `screenClass` and `sound` has played since
// `since` (the screen's opening began); false after `limit` seconds.
bool waitForOpening(HeadlessHost& host, const std::string& screenClass, const std::string& sound, double since,
                    double limit = 5);
// Advances tick by tick until `screen` runs with its switch's fade over, the moment its opening
// begins; false after `limit` seconds.
bool waitForScreen(HeadlessHost& host, const std::string& screen, double limit = 5);

// The options of a game whose Java side has no ads, so a level's loading overlay closes at once.
inline HeadlessOptions withoutAds(HeadlessOptions o = {}) {
    o.simulatedJava = true;
    o.noAds = true;
    return o;
}

// Boots the real game without ads, its test output into the test's temp folder; false with `error` set
// when it cannot.
inline bool bootWithoutAds(HeadlessHost& host, std::string* error) {
    HeadlessOptions o = withoutAds();
    o.outDir = ::testing::TempDir();
    return host.boot(o, error);
}

// Advances tick by tick until the running screen's loading overlay is gone (it takes every touch
// while it is up); false after `limit` seconds.
bool waitForOverlay(HeadlessHost& host, double limit = 8);

// Boots the real game (test output into the test's temp folder), switches straight to the scene
// `makeScene` builds once the game is up, lets it enter, and returns its screen layer as T (null
// when it is not one). The Java side has no ads, so a level's loading overlay closes at once.
template <class T>
T* bootInto(HeadlessHost& host, const std::function<std::shared_ptr<Scene>()>& makeScene, double settleSeconds) {
    std::string err;
    if (!bootWithoutAds(host, &err)) {
        ADD_FAILURE() << err;
        return nullptr;
    }
    engine().director().replaceScene(makeScene(), 0);
    host.advance(settleSeconds);
    Scene* running = engine().director().getRunningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(running->getChildren().front().get());
}

}  // namespace mg
