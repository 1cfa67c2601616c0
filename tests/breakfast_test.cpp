// Breakfast played headless: the opening, all ten steps with the timings of their chains, the
// level-up popup for level 1, and the cases around drags and early taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "minigames/breakfast.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

class BreakfastTest : public LevelTest<GamePlaySceneBreakFast> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(1, 1.0 / 30));
    }
    // Time of the last time the sound was played.
    double lastTimeOf(const std::string& path) const {
        double t = -1;
        for (const TraceEvent& e : host.trace().events())
            if (e.name == "sound" && e.fieldText("path") == path) t = e.time;
        return t;
    }
};

constexpr double kTick = 1.0 / 30 + 1e-6;

TEST_F(BreakfastTest, PlaysFromTheOpeningThroughAllTenStepsToTheLevelUpPopup) {
    const auto& walk = breakfastWalk();
    const double t0 = soundAt("sounds/BreakFaststart.mp3");
    ASSERT_GE(t0, 0);
    ASSERT_EQ(runStep(host, walk[kBreakfastOpening]), 0);
    ASSERT_EQ(runStep(host, walk[kBreakfastBasket]), 0);  // 1: the panel comes
    EXPECT_FALSE(host.findNode("HandPointerForBurger")->isVisible());
    ASSERT_EQ(runStep(host, walk[kBreakfastIngredients]), 0);  // 2: cheese, tomato, lettuce
    const double last = lastTimeOf("sounds/MakeUpselection.mp3");
    EXPECT_NEAR(soundAt("sounds/star-particles-3.mp3", last) - last, 2.0, kTick);
    EXPECT_TRUE(scene->buttonEnabled(1));

    ASSERT_EQ(run(walk[kBreakfastCake].act), 0);  // 3: the cake to sister 2
    const double cake = soundAt("sounds/breakeat2.mp3");
    EXPECT_FALSE(host.findNode("HandPointer")->isVisible());
    ASSERT_EQ(run(walk[kBreakfastCake].settle), 0);
    EXPECT_NEAR(soundAt("sounds/fabulous.mp3") - cake, 2.833, kTick);
    EXPECT_TRUE(host.findNode("HandPointer")->isVisible());

    ASSERT_EQ(runStep(host, walk[kBreakfastSandwich]), 0);  // 4: the sandwich to sister 1
    ASSERT_GE(soundAt("sounds/cool.mp3"), 0);
    ASSERT_EQ(runStep(host, walk[kBreakfastEgg1]), 0);  // 5, 6: the eggs
    ASSERT_EQ(runStep(host, walk[kBreakfastEgg2]), 0);
    EXPECT_EQ(sounds("sounds/eggeat.mp3"), 2u);
    const double pour = now();
    ASSERT_EQ(runStep(host, walk[kBreakfastJuice]), 0);  // 7: the juice
    EXPECT_NEAR(soundAt("sounds/Juicepouringliquid.mp3", pour) - pour, 0.5, kTick);
    EXPECT_EQ(sounds("sounds/Juicepouringliquid.mp3"), 2u);
    EXPECT_TRUE(scene->buttonEnabled(3));

    ASSERT_EQ(runStep(host, walk[kBreakfastGlass1]), 0);  // 8, 9: the glasses
    ASSERT_EQ(runStep(host, walk[kBreakfastGlass2]), 0);
    EXPECT_FALSE(host.findNode("HandPointer")->isVisible());  // the phone has no hint hand

    ASSERT_EQ(run(walk[kBreakfastPhone].act), 0);  // 10: the phone call
    const double call = host.trace().events().back().time;
    ASSERT_EQ(run(walk[kBreakfastPhone].settle), 0);
    EXPECT_NEAR(soundAt("sounds/scene1PopUps/1.mp3", call) - call, 1.8888, kTick);
    EXPECT_NEAR(soundAt("sounds/scene1PopUps/4.mp3", call) - call, 18.8888, kTick);
    Node* popup = host.findNode("LevelUp");
    ASSERT_NE(popup, nullptr);
    // The popup has its own home and next; the scene's are hidden under it.
    EXPECT_FALSE(scene->getChildByName("home")->isVisible());
    EXPECT_FALSE(scene->getChildByName("next")->isVisible());
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});
    std::string err;
    host.writeShot("breakfast_end", &err);
}

TEST_F(BreakfastTest, AShortReleaseReturnsTheButtonAtOnceAndTheHintHalfASecondLater) {
    // These steps must come first: the cake button is enabled only once the ingredients are done.
    for (int step : {kBreakfastOpening, kBreakfastBasket, kBreakfastIngredients})
        ASSERT_EQ(runStep(host, breakfastWalk()[static_cast<size_t>(step)]), 0);
    Node* cake = host.findNode("btn1");
    // A copy, because the node's own position changes during the drag.
    const Vec2 home = cake->getPosition();
    // There is no release in this script, so the drag is still held when the checks below run.
    ASSERT_EQ(run("press @btn1\nmove 300 200\n"), 0);
    EXPECT_FALSE(host.findNode("HandPointer")->isVisible());
    EXPECT_NE(cake->getPosition(), home);
    ASSERT_EQ(run("release 300 200\n"), 0);
    EXPECT_EQ(cake->getPosition(), home);
    EXPECT_FALSE(host.findNode("HandPointer")->isVisible());
    // At 30 ticks a second, 0.4 s is 12 ticks and the further 0.1 s makes 15, so the hand must
    // return between those two points.
    ASSERT_EQ(run("wait 0.4\nexpect hidden @HandPointer\nwait 0.1\nexpect visible @HandPointer\n"), 0);
    EXPECT_TRUE(scene->buttonEnabled(1));
    // A drop succeeds on the first move that overlaps, before any release.
    const Vec2 target = host.nodeCentre(host.findNode("dummyitem0"));
    host.touch(TouchPhase::Began, host.nodeCentre(cake));
    // The centre is read again for every move, so each factor applies to the distance still left.
    // If the button follows the finger, 15% and then 30% of the rest leave 0.85 * 0.7 = 0.595 of
    // the way. The limit of 20 ends the loop if no drop happens, and the checks below then fail.
    for (int i = 1; i <= 20 && scene->buttonDragging(1); ++i)
        host.touch(TouchPhase::Moved, host.nodeCentre(cake) + (target - host.nodeCentre(cake)) * (0.15f * static_cast<float>(i)));
    EXPECT_FALSE(scene->buttonDragging(1));
    EXPECT_FALSE(scene->buttonEnabled(1));
    EXPECT_EQ(sounds("sounds/breakeat2.mp3"), 1u);
    host.touch(TouchPhase::Ended, target);
}

TEST_F(BreakfastTest, EarlyTapsDoNothingButTheSparkle) {
    ASSERT_EQ(run("wait 3.1\n"), 0);  // touches open; only the basket is enabled
    for (const char* target : {"btn5", "fork", "jug", "SandWichMakingBg/item0"})
        ASSERT_EQ(run(std::string("tap @") + target + "\n"), 0);
    // The same button and target as in the cake step, dragged too early. The wait gives a wrongly
    // started chain time to show itself.
    ASSERT_EQ(run("drag @btn1 @dummyitem0 12\nwait 3\n"), 0);
    EXPECT_EQ(sounds("sounds/selection.mp3"), 0u);
    EXPECT_EQ(sounds("sounds/breakeat2.mp3"), 0u);
    EXPECT_EQ(sounds("sounds/MakeUpselection.mp3"), 0u);
    EXPECT_FALSE(scene->buttonEnabled(1));
    EXPECT_TRUE(scene->buttonEnabled(0));
}

}  // namespace
}  // namespace mg
