// Shoe making played headless: decoration → shine → ribbon → shopping → payment → popup with the
// timings of their chains, and the cases around the camera, done, claims, drops, the two ribbon
// taps, the four digits, paging and the head-up buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/scene_registry.h"
#include "minigames/shoes_making.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"
#include "tests/support/shoes_making_walk.h"

namespace mg {
namespace {

constexpr double kTick = 1.0 / 30 + 1e-6;

class ShoesMakingTest : public LevelTest<GamePlaySceneShoesMaking> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(6, 1));
        start = soundAt("sounds/ShoesMakingstart.mp3");
        ASSERT_GE(start, 0);
    }
    void TearDown() override {
        host.advance(0.1);
        setLogToStderr(true);
    }
    // Advances to `seconds` after the opening began.
    void advanceTo(double seconds) { host.advance(start + seconds - now()); }
    // Plays the walk's steps up to (not including) `step`, from the start of the opening.
    void walkTo(int step) {
        for (int i = 0; i < step; ++i) ASSERT_EQ(runStep(host, shoesMakingWalk()[i]), 0) << i;
    }
    // Sounds of one numbered family ("sounds/DressUp/" 0..n-1) played since `after`.
    size_t family(const std::string& stem, int n, double after = 0) const {
        size_t count = 0;
        for (const TraceEvent& e : host.trace().events())
            for (int r = 0; r < n; ++r)
                if (e.name == "sound" && e.time >= after && e.fieldText("path") == stem + std::to_string(r) + ".mp3")
                    ++count;
        return count;
    }
    double lastOfFamily(const std::string& stem, int n) const {
        double t = -1;
        for (const TraceEvent& e : host.trace().events())
            for (int r = 0; r < n; ++r)
                if (e.name == "sound" && e.fieldText("path") == stem + std::to_string(r) + ".mp3") t = e.time;
        return t;
    }
    // Pictures of this level's folder held by the texture cache.
    static std::vector<std::string> cachedLevelPictures() {
        std::vector<std::string> held;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(engine().files().resourceRoot(), ec))
            if (e.path().string().find("/ShoesMaking/") != std::string::npos &&
                engine().textures().contains(e.path().string()))
                held.push_back(e.path().string());
        return held;
    }
    // Whether the touch sparkle still runs: a touch the scene did not claim gets no end, so its
    // sparkle is not stopped on release.
    bool sparkleRunning() const { return scene->emitter(1) && scene->emitter(1)->isActive(); }

    double start = 0;  // game time of the opening
};

TEST_F(ShoesMakingTest, PlaysFromTheOpeningThroughDecorationShoppingAndPaymentToTheLevelUpPopup) {
    const auto& walk = shoesMakingWalk();
    ASSERT_EQ(runStep(host, walk[kShoesOpening]), 0);
    EXPECT_TRUE(scene->cameraOn());
    EXPECT_FALSE(visible("donebtn"));

    // Decoration: each pick lands 0.7 s later, dresses its layer and plays two sounds.
    double at = now();
    ASSERT_EQ(runStep(host, walk[kShoesDecoration]), 0);
    EXPECT_NEAR(soundAt("sounds/shoesdecorationapply.mp3", at) - at, 0.7, kTick);
    EXPECT_EQ(sounds("sounds/shoesdecorationapply.mp3"), 4u);
    EXPECT_EQ(family("sounds/DressUp/", 6), 4u);
    EXPECT_EQ(picture("DressUpBg/item0"), "ShoesMaking/Appleditem1/1.png");
    EXPECT_EQ(picture("DressUpBg/item1"), "ShoesMaking/Appleditem2/5.png");
    EXPECT_EQ(picture("DressUpBg/item2"), "ShoesMaking/Appleditem3/4.png");
    EXPECT_EQ(picture("DressUpBg/item3"), "ShoesMaking/Appleditem4/6.png");
    for (const char* layer : {"DressUpBg/item0", "DressUpBg/item1", "DressUpBg/item2", "DressUpBg/item3"})
        EXPECT_TRUE(visible(layer)) << layer;

    // A photo while decorating: written, and it drops away after 1 s.
    ASSERT_EQ(run("tap @btn1\n"), 0);
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("expect trace capture ok=true\n"), 0);
    EXPECT_FALSE(visible("grid"));
    ASSERT_NE(node("photo"), nullptr);
    host.advance(1.6);
    EXPECT_NEAR(node("photo")->getPosition().y, -130, 0.01);

    // Done: the camera goes, the shine button comes.
    at = now();
    ASSERT_EQ(runStep(host, walk[kShoesDone]), 0);
    EXPECT_FALSE(visible("camera"));
    EXPECT_FALSE(scene->cameraOn());
    EXPECT_NEAR(soundAt("sounds/when-texture-done.mp3", at) - at, 1.0, kTick);
    EXPECT_NEAR(soundAt("sounds/when-apply-shine.mp3", at) - at, 3.0, kTick);

    at = now();
    ASSERT_EQ(runStep(host, walk[kShoesShine]), 0);
    EXPECT_NEAR(soundAt("sounds/spray.mp3", at) - at, 0.5, kTick);
    EXPECT_NEAR(soundAt("sounds/star-particles-3.mp3", at) - at, 4.0, kTick);
    EXPECT_EQ(node("DressUpBg/shine")->getOpacity(), 255);

    at = now();
    ASSERT_EQ(run(walk[kShoesRibbonButton].act), 0);
    EXPECT_NEAR(soundAt("sounds/ribbonApply.mp3", at) - at, 0, kTick);
    EXPECT_FALSE(visible("HandPointer"));
    ASSERT_EQ(run(walk[kShoesRibbonButton].settle), 0);

    at = now();
    ASSERT_EQ(runStep(host, walk[kShoesRibbon]), 0);
    EXPECT_EQ(sounds("sounds/strips-ok.mp3"), 2u);
    EXPECT_EQ(scene->ribbonCounter(), 1);
    EXPECT_EQ(picture("DressUpBg/Ribbon"), "ShoesMaking/ribbon_3.png");
    // The hand waits, hidden, on the trolley: its box is where the things are dropped.
    EXPECT_FALSE(visible("HandPointer"));
    EXPECT_NEAR(node("HandPointer")->getPosition().x, 593.03, 0.01);
    EXPECT_NEAR(node("HandPointer")->getPosition().y, 383.58, 0.01);

    ASSERT_EQ(runStep(host, walk[kShoesShopping]), 0);
    EXPECT_EQ(family("sounds/ShoesMakingShopping/", 3), 5u);
    const double lastDrop = lastOfFamily("sounds/ShoesMakingShopping/", 3);
    EXPECT_NEAR(soundAt("sounds/star-particles-3.mp3", lastDrop) - lastDrop, 1.0, kTick);
    for (int i = 0; i < 5; ++i) {
        const std::string copy = "ShoesMaking/Girl/TroleeBone/Drop" + std::to_string(i);
        EXPECT_TRUE(visible(copy)) << copy;
        EXPECT_NEAR(node(copy)->getPosition().x, 216.32, 0.01) << copy;
        EXPECT_FALSE(visible("ShoesMaking/item" + std::to_string(i))) << i;
    }
    EXPECT_NEAR(node("PaymentBg")->getPosition().x, 0, 0.01);

    at = now();
    ASSERT_EQ(runStep(host, walk[kShoesScanner]), 0);
    EXPECT_NEAR(soundAt("sounds/on-off-button-machine.mp3", at) - at, 0.5, kTick);
    EXPECT_NEAR(soundAt("sounds/star-particles-3.mp3", at) - at, 3.5, kTick);

    at = now();
    ASSERT_EQ(runStep(host, walk[kShoesCard]), 0);
    EXPECT_NEAR(soundAt("sounds/heel-apply.mp3", at) - at, 0.5, kTick);
    EXPECT_NEAR(node("HandPointer")->getPosition().x, 184.09, 0.01);
    EXPECT_NEAR(node("HandPointer")->getPosition().y, 385.54, 0.01);

    at = now();
    ASSERT_EQ(run(walk[kShoesKeypad].act), 0);
    const double fourth = now();
    ASSERT_EQ(run(walk[kShoesKeypad].settle), 0);
    EXPECT_EQ(scene->keypadCounter(), 3);
    EXPECT_NEAR(soundAt("sounds/when-done-payment.mp3", at) - fourth, 1.0, kTick);
    // The popup has buttons of the same names: look at the scene's own.
    EXPECT_FALSE(scene->getChildByName("home")->isVisible());
    EXPECT_FALSE(scene->getChildByName("next")->isVisible());
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});
    std::string err;
    host.writeShot("shoes_paid", &err);

    ASSERT_FALSE(cachedLevelPictures().empty());

    // The popup's next leads to level 7.
    ASSERT_EQ(run("wait 1.5\ntap @next_btn\nwait 1\n"), 0);
    const std::string cls = engine().director().screenClass();
    EXPECT_TRUE(cls == "GamePlaySceneSpa" || host.trace().count("log", "text", "placeholder for GamePlaySceneSpa") > 0)
        << cls;
    // The next screen's build let go of every picture of the shop.
    EXPECT_EQ(cachedLevelPictures(), std::vector<std::string>{});
}

TEST_F(ShoesMakingTest, TheCameraWorksOnlyFromThreeSecondsUntilDone) {
    // The touch gate is open: only the camera flag keeps the camera shut.
    advanceTo(2.9);
    engine().store().setBool("touchState", true);
    ASSERT_EQ(takePhoto(host), 0);
    EXPECT_EQ(host.trace().count("capture"), 0u);
    EXPECT_EQ(sounds("sounds/camera.mp3"), 0u);

    advanceTo(3.1);
    ASSERT_EQ(takePhoto(host), 0);
    EXPECT_EQ(host.trace().count("capture"), 1u);

    ASSERT_EQ(run("wait 2\ntap @btn1\ntap @cell0\nwait 0.8\ntap @donebtn\nwait 3.1\n"), 0);
    EXPECT_FALSE(visible("camera"));
    const Vec2 cameraAt{290, 550};
    host.tap(cameraAt);
    host.advanceTicks(2);  // the frame, then its result on the next tick
    EXPECT_EQ(host.trace().count("capture"), 1u);
}

TEST_F(ShoesMakingTest, AFailedPhotoGivesTheButtonsBackAndTheDecorationGoesOn) {
    advanceTo(3.1);
    const std::string writable = engine().files().writablePath();
    engine().files().setWritablePath(::testing::TempDir() + "no/such/folder/");
    ASSERT_EQ(takePhoto(host), 0);
    engine().files().setWritablePath(writable);
    ASSERT_EQ(run("expect trace capture ok=false\n"), 0);
    EXPECT_TRUE(engine().store().getBool("touchState"));
    EXPECT_FALSE(visible("frame"));
    for (const char* b : {"home", "next", "camera"}) EXPECT_TRUE(visible(b)) << b;
    EXPECT_EQ(node("photo"), nullptr);
    // The level goes on: a decoration lands and done comes.
    ASSERT_EQ(run("tap @btn1\ntap @cell0\nwait 0.8\n"), 0);
    EXPECT_TRUE(visible("donebtn"));
}

TEST_F(ShoesMakingTest, DoneShowsOnlyAfterTheFirstDecorationAndNeverAgainOnceUsed) {
    advanceTo(3.1);
    const Vec2 doneAt = host.nodeCentre(node("donebtn"));
    host.tap(doneAt);  // hidden: nothing happens
    host.advance(1.1);
    EXPECT_EQ(sounds("sounds/when-texture-done.mp3"), 0u);

    ASSERT_EQ(run("tap @btn1\ntap @cell0\nwait 0.8\n"), 0);
    EXPECT_TRUE(visible("donebtn"));
    // A second pick flies while done is pressed: it lands, but done stays away.
    ASSERT_EQ(run("tap @btn2\ntap @cell100\nwait 0.2\ntap @donebtn\nwait 1\n"), 0);
    EXPECT_EQ(picture("DressUpBg/item1"), "ShoesMaking/Appleditem2/1.png");
    EXPECT_FALSE(visible("donebtn"));
    host.tap(doneAt);
    host.advance(3.1);
    EXPECT_EQ(sounds("sounds/when-texture-done.mp3"), 1u);
    EXPECT_EQ(sounds("sounds/when-apply-shine.mp3"), 1u);
}

TEST_F(ShoesMakingTest, CategoryAndPageTapsAreNotClaimedButPicksAndDragsAre) {
    struct Case {
        const char* name;
        int walkTo;          // walk steps played first
        const char* before;  // script before the touch
        const char* target;  // node touched (pressed and released in place)
        bool claimed;
    };
    const Case cases[] = {
        {"category button", kShoesDecoration, "", "btn2", false},
        {"page arrow", kShoesDecoration, "", "girdbtn1", false},
        {"grid pick", kShoesDecoration, "tap @girdbtn1\n", "cell100", true},
        {"empty table", kShoesDecoration, "", "DressUpBg/cushion", true},
        {"shopping item", kShoesShopping, "", "ShoesMaking/item0", true},
    };
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (; played < c.walkTo; ++played) ASSERT_EQ(runStep(host, shoesMakingWalk()[played]), 0);
        ASSERT_EQ(run(c.before), 0);
        Node* n = node(c.target);
        ASSERT_NE(n, nullptr);
        const Vec2 p = host.nodeCentre(n);
        host.touch(TouchPhase::Began, p);
        EXPECT_TRUE(sparkleRunning());
        host.touch(TouchPhase::Ended, p);
        EXPECT_EQ(!sparkleRunning(), c.claimed);
        host.advance(1);
    }
}

TEST_F(ShoesMakingTest, AThingDroppedAwayFromTheTrolleyGoesBackAndCanBeTakenAgain) {
    walkTo(kShoesShopping);
    Node* item = node("ShoesMaking/item0");
    const Vec2 home = item->getPosition();
    const Vec2 from = host.nodeCentre(item);
    host.touch(TouchPhase::Began, from);
    EXPECT_TRUE(visible("HandPointer"));  // the hand shows where it goes
    EXPECT_FALSE(visible("indicatstar"));
    host.touch(TouchPhase::Moved, {700, 200});
    host.touch(TouchPhase::Ended, {700, 200});
    EXPECT_EQ(item->getPosition(), home);
    EXPECT_FALSE(visible("HandPointer"));
    host.advance(0.4);
    EXPECT_FALSE(visible("indicatstar"));
    host.advance(0.2);
    EXPECT_TRUE(visible("indicatstar"));
    EXPECT_FALSE(visible("ShoesMaking/Girl/TroleeBone/Drop0"));

    ASSERT_EQ(run("drag @ShoesMaking/item0 @HandPointer 12\nwait 1.1\n"), 0);
    EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(visible("ShoesMaking/Girl/TroleeBone/Drop0"));
    // The marker moved on to the next thing.
    EXPECT_EQ(node("indicatstar")->getPosition(), node("ShoesMaking/item1")->getPosition());
}

TEST_F(ShoesMakingTest, TheRibbonTakesExactlyTwoTapsAndTheKeypadExactlyFour) {
    walkTo(kShoesRibbon);
    ASSERT_EQ(run("tap @Ribbon\ntap @Ribbon\n"), 0);  // the second comes before the ribbon is ready again
    EXPECT_EQ(scene->ribbonCounter(), 0);
    ASSERT_EQ(run("wait 0.6\ntap @Ribbon\nwait 0.6\ntap @Ribbon\nwait 3\n"), 0);
    EXPECT_EQ(scene->ribbonCounter(), 1);
    EXPECT_EQ(sounds("sounds/strips-ok.mp3"), 2u);
    EXPECT_TRUE(visible("indicatstar"));

    for (int i = kShoesShopping; i < kShoesKeypad; ++i) ASSERT_EQ(runStep(host, shoesMakingWalk()[i]), 0);
    for (int tap = 0; tap < 3; ++tap) ASSERT_EQ(run("tap @mainworkingitem2\ntap @mainworkingitem2\nwait 1.1\n"), 0);
    EXPECT_EQ(scene->keypadCounter(), 2);
    host.advance(5);
    EXPECT_EQ(node("LevelUp"), nullptr);
    EXPECT_EQ(sounds("sounds/when-done-payment.mp3"), 0u);
    ASSERT_EQ(run("tap @mainworkingitem2\nwait 1.1\ntap @mainworkingitem2\nwait 3\n"), 0);
    EXPECT_EQ(scene->keypadCounter(), 3);
    EXPECT_EQ(sounds("sounds/when-done-payment.mp3"), 1u);
    EXPECT_TRUE(visible("LevelUp"));
}

TEST_F(ShoesMakingTest, PagingWrapsBothWays) {
    advanceTo(3.1);
    ASSERT_EQ(run("tap @btn3\n"), 0);
    EXPECT_TRUE(visible("cell200"));
    ASSERT_EQ(run("tap @girdbtn2\n"), 0);  // back from page 0 shows page 1
    EXPECT_TRUE(visible("cell210"));
    EXPECT_FALSE(visible("cell200"));
    ASSERT_EQ(run("tap @girdbtn1\n"), 0);  // forward from page 1 shows page 0
    EXPECT_TRUE(visible("cell200"));
    EXPECT_FALSE(visible("cell210"));
}

TEST_F(ShoesMakingTest, HomeAndNextLeaveAtAnyStep) {
    struct Case {
        int walkTo;
        const char* button;
        const char* screen;   // or the class its placeholder stands for
        int handPointer;      // value under "HandPointerPosition" afterwards (-1: not written)
    };
    const Case cases[] = {
        {kShoesOpening + 1, "home", "GamePlaySceneSelection", 6},
        {kShoesShopping, "next", "GamePlaySceneSpa", -1},
        {kShoesKeypad, "home", "GamePlaySceneSelection", 6},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " before step " + std::to_string(c.walkTo));
        if (!first) {
            // The level again, as the popup's replay would start it.
            const double since = now();
            engine().director().replaceScene(game().scenes().createLevel(6), 0);
            ASSERT_TRUE(waitForOpening(host, "GamePlaySceneShoesMaking", "sounds/ShoesMakingstart.mp3", since));
            scene = dynamic_cast<GamePlaySceneShoesMaking*>(
                engine().director().getRunningScene()->getChildren().front().get());
            ASSERT_NE(scene, nullptr);
        }
        first = false;
        engine().store().setInt("HandPointerPosition", -1);
        walkTo(c.walkTo);
        ASSERT_EQ(run(std::string("tap @") + c.button + "\nwait 1\n"), 0);
        const std::string cls = engine().director().screenClass();
        EXPECT_TRUE(cls == c.screen || host.trace().count("log", "text", std::string("placeholder for ") + c.screen) > 0)
            << cls;
        EXPECT_EQ(engine().store().getInt("HandPointerPosition"), c.handPointer);
    }
}

}  // namespace
}  // namespace mg
