// The restaurant played headless: the menu card, the dishes, the soup, the tea, the phone, the
// plates and the sponge with the timings of their chains, the level-up popup for level 9, and the
// cases around drags, the rub and early taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_manifest.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "minigames/level_kit.h"
#include "minigames/restaurant.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"
#include "tests/support/restaurant_walk.h"

namespace mg {
namespace {

constexpr double kTick = 1.0 / 30 + 1e-6;

class RestaurantTest : public LevelTest<GamePlaySceneResturant> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(9, 1.0 / 30));
        start = soundAt("sounds/Resturantstart.mp3");
        ASSERT_GE(start, 0);
        scenesAtStart = host.trace().count("scene");
    }
    // Plays of any of `stem` + 0 … count − 1 + ".mp3" since `after`.
    size_t soundsOf(const std::string& stem, int count, double after = 0) const {
        size_t n = 0;
        for (const TraceEvent& e : host.trace().find("sound"))
            for (int r = 0; r < count; ++r)
                if (e.time >= after && e.fieldText("path") == stem + std::to_string(r) + ".mp3") ++n;
        return n;
    }
    // Time of the first of `stem` + 0 … count − 1 + ".mp3" at or after `after`, or -1.
    double firstOf(const std::string& stem, int count, double after) const {
        for (const TraceEvent& e : host.trace().find("sound"))
            for (int r = 0; r < count; ++r)
                if (e.time >= after && e.fieldText("path") == stem + std::to_string(r) + ".mp3") return e.time;
        return -1;
    }
    // The level again from its opening, in the same game.
    void reenter() {
        const double since = now();
        engine().director().replaceScene(game().scenes().createLevel(9), 0);
        host.advanceTicks(1);
        scene = dynamic_cast<GamePlaySceneResturant*>(engine().director().getRunningScene()->getChildren().front().get());
        ASSERT_NE(scene, nullptr);
        start = soundAt("sounds/Resturantstart.mp3", since);
        ASSERT_GE(start, 0);
    }
    // Which targets are enabled, as a string of flags.
    std::string enabledTargets() const {
        std::string s = scene->cardEnabled() ? "c" : "-";
        for (int i = 0; i < 4; ++i) s += scene->dishEnabled(i) ? "d" : "-";
        s += scene->soupEnabled() ? "s" : "-";
        for (int k = 0; k < 5; ++k) s += scene->teaEnabled(k) ? "t" : "-";
        s += scene->phoneEnabled() ? "p" : "-";
        for (int i = 0; i < 3; ++i) s += scene->plateEnabled(i) ? "b" : "-";
        return s + (scene->spongeEnabled() ? "r" : "-");
    }
    int step(RestaurantStep s) { return runStep(host, restaurantWalk()[static_cast<size_t>(s)]); }
    void walkTo(RestaurantStep last) {
        for (int s = kRestaurantOpening; s < last; ++s) ASSERT_EQ(step(static_cast<RestaurantStep>(s)), 0) << s;
    }
    void shot(const std::string& name) {
        std::string err;
        EXPECT_TRUE(host.writeShot("restaurant_" + name, &err)) << err;
    }

    double start = 0;  // game time of the opening
    size_t scenesAtStart = 0;
};

TEST_F(RestaurantTest, PlaysFromTheMenuCardToTheLevelUpPopup) {
    // Opening: the waiter comes 3 s in and offers the card 1 s later.
    ASSERT_EQ(run("wait 3.9\n"), 0);
    EXPECT_FALSE(scene->cardEnabled());
    ASSERT_EQ(step(kRestaurantOpening), 0);
    EXPECT_NEAR(soundAt("sounds/Waiter.mp3") - start, 4.0, kTick);
    EXPECT_TRUE(scene->cardEnabled());
    shot("card");

    // The order: ticks, a burst, the menu goes, the eating tray comes, the first dish is offered.
    ASSERT_EQ(run(restaurantWalk()[kRestaurantCard].act), 0);
    const double card = now();
    EXPECT_FALSE(visible("HandPointer"));
    ASSERT_EQ(run("wait 1.6\n"), 0);
    shot("menu");
    ASSERT_EQ(run("wait 4.8\n"), 0);
    EXPECT_FALSE(scene->dishEnabled(0));
    ASSERT_EQ(run("wait 0.2\nexpect visible @HandPointerBg\n"), 0);
    EXPECT_TRUE(scene->dishEnabled(0));
    EXPECT_NEAR(soundAt("sounds/tick-sound.mp3", card) - card, 1.0, kTick);
    EXPECT_NEAR(soundAt("sounds/star-particles-2.mp3", card) - card, 2.0, kTick);
    shot("dishes");

    // Four dishes, each dropped on its sister's chin: munching 0.5 s later, a voice 2 s after that.
    for (int i = 0; i < 4; ++i) {
        const double before = now();
        ASSERT_EQ(run(restaurantWalk()[static_cast<size_t>(kRestaurantDish0 + i)].act), 0) << i;
        EXPECT_FALSE(scene->dishEnabled(i));
        ASSERT_EQ(run(restaurantWalk()[static_cast<size_t>(kRestaurantDish0 + i)].settle), 0);
        // The drop comes within the drag's 12 moves; the munch half a second after it.
        const double munch = soundAt("sounds/girleatingsound.mp3", before);
        EXPECT_GT(munch - before, 0.5) << i;
        EXPECT_LT(munch - before, 0.5 + 13.0 / 30) << i;
        EXPECT_NEAR(firstOf("sounds/ResturantEating/", 5, munch) - munch, 2.0, kTick) << i;
        if (i < 3) {
            EXPECT_TRUE(scene->dishEnabled(i + 1)) << i;
        }
        if (i == 1) shot("dish1");
    }
    EXPECT_FALSE(visible("HandPointerBg"));
    EXPECT_TRUE(scene->soupEnabled());
    shot("soup");

    // Four spoons of soup, then the plate goes, the spill shows and the tea tray comes.
    const double soup = now();
    ASSERT_EQ(step(kRestaurantSoup), 0);
    EXPECT_EQ(scene->soupCounter(), 3);
    EXPECT_EQ(host.trace().count("sound", "path", "sounds/girleatingsound.mp3"), 8u);
    EXPECT_NEAR(soundAt("sounds/girleatingsound.mp3", soup) - soup, 1.0, kTick);
    EXPECT_TRUE(visible("Dust"));
    EXPECT_TRUE(visible("BasketPlate1"));
    EXPECT_EQ(node("Dust")->getOpacity(), 255);
    EXPECT_TRUE(scene->teaEnabled(0));
    shot("tea");

    // Tea: two pours of water and two of milk, the sugar, then a cup for each sister.
    const double tea = now();
    ASSERT_EQ(run("tap @TeaBg/item0\nwait 2.6\n"), 0);
    EXPECT_NEAR(soundAt("sounds/pouringliquid.mp3", tea) - tea, 0.5, kTick);
    EXPECT_NEAR(soundAt("sounds/pouringliquid.mp3", tea + 1) - tea, 2.5, kTick);
    shot("pour");
    ASSERT_EQ(run("wait 2.5\ntap @TeaBg/item1\nwait 5.1\ntap @TeaBg/item2\nwait 8.1\ntap @TeaBg/item3\nwait 2.6\n"),
              0);
    shot("drink");
    ASSERT_EQ(run("wait 3\ntap @TeaBg/item4\nwait 8.1\nexpect visible @HandPointer\n"), 0);
    EXPECT_EQ(sounds("sounds/pouringliquid.mp3"), 4u);
    EXPECT_EQ(sounds("sounds/Teadrink.mp3"), 2u);
    EXPECT_TRUE(visible("BasketPlate0"));
    EXPECT_TRUE(visible("BasketPlate2"));
    EXPECT_TRUE(scene->phoneEnabled());
    EXPECT_FLOAT_EQ(node("HandPointer")->getRotation(), 20.99f);
    shot("phone");

    // Two messages, 5 s apart; after the second the phone goes and the first plate is offered.
    const double phone = now();
    ASSERT_EQ(run("tap @Mobile\nwait 2\n"), 0);
    EXPECT_NEAR(soundAt("sounds/mobilePopUp/1.mp3", phone) - phone, 1.0, kTick);
    shot("message");
    ASSERT_EQ(run("wait 3.1\ntap @Mobile\nwait 8.6\n"), 0);
    EXPECT_EQ(scene->messageCounter(), 1);
    EXPECT_GE(soundAt("sounds/mobilePopUp/2.mp3", phone), 0);
    EXPECT_TRUE(scene->plateEnabled(0));
    EXPECT_FLOAT_EQ(node("HandPointer")->getRotation(), 0.f);
    shot("plates");

    // Three plates into the basket: a clink at the drop, a voice 1 s later.
    const double plates = now();
    ASSERT_EQ(step(kRestaurantPlates), 0);
    EXPECT_EQ(sounds("sounds/item-dragged.mp3"), 3u);
    const double clink = soundAt("sounds/item-dragged.mp3", plates);
    EXPECT_NEAR(firstOf("sounds/ResturantPlate/", 3, clink) - clink, 1.0, kTick);
    EXPECT_EQ(soundsOf("sounds/ResturantPlate/", 3, plates), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(visible("BasketPlate" + std::to_string(i))) << i;
    EXPECT_TRUE(scene->spongeEnabled());
    shot("sponge");

    // The sponge: 235 counted rubs clean the table, a sound on every 40th; then the popup for level 9.
    const double rub = now();
    ASSERT_EQ(run(restaurantWalk()[kRestaurantSponge].act), 0);
    EXPECT_EQ(host.trace().count("sound", "path", "sounds/rubbingsound.mp3"), 5u);
    EXPECT_EQ(node("Dust")->getOpacity(), 0);
    EXPECT_FALSE(scene->spongeEnabled());
    EXPECT_EQ(node("BasketPlate3")->getPosition(), (Vec2{743.94f, 174.19f}));
    const double clean = firstOf("sounds/ResturantPlate/", 3, rub);
    ASSERT_GE(clean, 0);
    host.advance(clean + 3.45 - now());
    EXPECT_EQ(node("LevelUp"), nullptr);
    host.advance(0.1);
    ASSERT_NE(node("LevelUp"), nullptr);
    EXPECT_FALSE(scene->getChildByName("home")->isVisible());
    EXPECT_FALSE(scene->getChildByName("next")->isVisible());
    EXPECT_EQ(host.trace().count("capture"), 0u);
    EXPECT_EQ(host.trace().count("scene"), scenesAtStart);  // the popup lies over the level
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});
    ASSERT_EQ(run("wait 2\n"), 0);
    shot("end");
    // The popup's replay plays the restaurant again.
    ASSERT_EQ(run("wait 0.5\ntap @replay\nwait 1\nexpect scene GamePlaySceneResturant\n"), 0);
}

// The frames the level rests on while a step waits, as its tables give them, reach the code through the
// manifest.
TEST_F(RestaurantTest, TheManifestCarriesTheRestFramesOfTheLevelsTables) {
    const SceneManifest m = SceneManifest::load("levels/Resturant.json");
    ASSERT_FALSE(m.empty());
    const std::vector<std::pair<std::string, int>> rest = {
        {"dish0", 60},   {"dish1", 140},  {"dish2", 220},  {"dish3", 300},  {"soup0", 380},  {"soup1", 520},
        {"soup2", 670},  {"soup3", 820},  {"tea0", 70},    {"tea1", 290},   {"tea2", 490},   {"tea3", 800},
        {"tea4", 960},   {"plate0", 600}, {"plate1", 640}, {"plate2", 680}, {"plate3", 790}, {"face", 390}};
    for (const auto& [name, frame] : rest) EXPECT_EQ(m.restFrame(name), frame) << name;
}

TEST_F(RestaurantTest, AShortReleaseReturnsTheDishAtOnceAndItsHintHalfASecondLater) {
    walkTo(kRestaurantDish0);
    Node* dish = node("EatingBg/eatingitem0");
    const Vec2 home = dish->getPosition();
    ASSERT_EQ(run("press @EatingBg/eatingitem0\nmove 520 200\n"), 0);
    EXPECT_TRUE(scene->dishDragging(0));
    EXPECT_FALSE(visible("HandPointerBg"));
    ASSERT_EQ(run("release 520 200\n"), 0);
    EXPECT_EQ(dish->getPosition(), home);
    EXPECT_TRUE(visible("HandPointerBg"));
    // Paused on its rest frame, the dish keeps still; its hint clip pulses it again.
    ASSERT_EQ(run("wait 0.45\n"), 0);
    EXPECT_FLOAT_EQ(dish->getScaleX(), 1.f);
    ASSERT_EQ(run("wait 0.4\n"), 0);
    EXPECT_GT(dish->getScaleX(), 1.f);
    EXPECT_TRUE(scene->dishEnabled(0));

    // Taken up again before its hint is due, the dish stays on the finger: the hint clip would pull
    // it home every frame.
    ASSERT_EQ(run("press @EatingBg/eatingitem0\nmove 520 200\nrelease 520 200\nwait 0.3\n"
                  "press @EatingBg/eatingitem0\nmove 500 180\nwait 0.5\n"),
              0);
    EXPECT_TRUE(scene->dishDragging(0));
    EXPECT_NEAR(host.nodeCentre(dish).x, 500, 1);
    EXPECT_FLOAT_EQ(dish->getScaleX(), 1.f);
    ASSERT_EQ(run("release 500 180\n"), 0);

    // Carried again: the drop comes on the first move whose boxes overlap, before any release.
    Node* target = node("dummyitem0");
    const Vec2 from = host.nodeCentre(dish), to = host.nodeCentre(target);
    host.touch(TouchPhase::Began, from);
    int moves = 0;
    for (; moves < 40 && scene->dishDragging(0); ++moves) {
        host.touch(TouchPhase::Moved, from + (to - from) * (0.05f * static_cast<float>(moves + 1)));
        if (scene->dishDragging(0)) {
            EXPECT_FALSE(nodesOverlap(dish, target)) << "move " << moves;
        }
    }
    EXPECT_LT(moves, 20);
    EXPECT_FALSE(scene->dishEnabled(0));
    host.touch(TouchPhase::Ended, to);
    ASSERT_EQ(run("wait 2.6\n"), 0);
    EXPECT_TRUE(scene->dishEnabled(1));
}

TEST_F(RestaurantTest, AShortReleaseReturnsThePlateAndItsHintComesBack) {
    walkTo(kRestaurantPlates);
    Node* plate = node("BasketPlate0");
    const Vec2 home = plate->getPosition();
    ASSERT_EQ(run("press @BasketPlate0\nmove 300 300\n"), 0);
    EXPECT_TRUE(visible("HandPointer"));  // the hand shows the basket while a plate is carried
    ASSERT_EQ(run("release 300 300\n"), 0);
    EXPECT_EQ(plate->getPosition(), home);
    EXPECT_FALSE(visible("HandPointer"));
    ASSERT_EQ(run("wait 0.45\n"), 0);
    EXPECT_FLOAT_EQ(plate->getScaleX(), 1.f);
    ASSERT_EQ(run("wait 0.3\n"), 0);
    EXPECT_GT(plate->getScaleX(), 1.f);
    ASSERT_EQ(run("drag @BasketPlate0 @BasketBg 12\n"), 0);
    EXPECT_FALSE(scene->plateEnabled(0));
    EXPECT_EQ(sounds("sounds/item-dragged.mp3"), 1u);
}

TEST_F(RestaurantTest, TheRubCleansAfter235StepsAndAnEarlyReleaseKeepsWhatWasDone) {
    walkTo(kRestaurantSponge);
    Node* dust = node("Dust");
    ASSERT_EQ(dust->getOpacity(), 255);
    // 1 + 99 overlapping moves, then the sponge is let go: the opacity and the count stay.
    ASSERT_EQ(run("rub @BasketPlate3 @Dust 99\n"), 0);
    EXPECT_EQ(dust->getOpacity(), 155);
    EXPECT_EQ(scene->rubCount(), 100);
    EXPECT_EQ(sounds("sounds/rubbingsound.mp3"), 2u);
    EXPECT_EQ(node("BasketPlate3")->getPosition(), (Vec2{743.94f, 174.19f}));
    EXPECT_TRUE(scene->spongeEnabled());
    // 135 more reach the threshold of 20; the table is still not clean.
    ASSERT_EQ(run("wait 1\npress @BasketPlate3\n"), 0);
    const Vec2 at = host.nodeCentre(dust);
    for (int i = 0; i < 135; ++i) host.touch(TouchPhase::Moved, at + Vec2{static_cast<float>(i % 2 ? 6 : -6), 0});
    EXPECT_EQ(dust->getOpacity(), 20);
    EXPECT_EQ(scene->rubCount(), 235);
    EXPECT_EQ(sounds("sounds/rubbingsound.mp3"), 5u);
    EXPECT_TRUE(scene->spongeEnabled());
    // A move off the spill counts nothing; the next one over it finishes the table.
    host.touch(TouchPhase::Moved, {900, 500});
    EXPECT_TRUE(scene->spongeEnabled());
    host.touch(TouchPhase::Moved, at);
    EXPECT_FALSE(scene->spongeEnabled());
    EXPECT_EQ(dust->getOpacity(), 0);
    EXPECT_EQ(scene->rubCount(), 0);
    EXPECT_EQ(soundsOf("sounds/ResturantPlate/", 3, now() - 1e-9), 1u);
    host.touch(TouchPhase::Ended, at);
    ASSERT_EQ(run("wait 3.6\nexpect visible @LevelUp\n"), 0);
}

TEST_F(RestaurantTest, TheSoupTakesFourSeparateTaps) {
    walkTo(kRestaurantSoup);
    ASSERT_EQ(run("tap @EatingBg/eatingitem4\ntap @EatingBg/eatingitem4\nwait 3.4\ntap @EatingBg/eatingitem4\n"), 0);
    // The second and third taps came before the first spoon's sequence gave the spoon back.
    EXPECT_EQ(sounds("sounds/girleatingsound.mp3"), 5u);  // four dishes, one spoon
    EXPECT_EQ(scene->soupCounter(), 0);
    ASSERT_EQ(run("wait 0.2\n"), 0);
    EXPECT_EQ(scene->soupCounter(), 1);
    EXPECT_TRUE(scene->soupEnabled());
    for (int k = 1; k < 4; ++k) ASSERT_EQ(run("tap @EatingBg/eatingitem4\nwait 3.6\n"), 0) << k;
    EXPECT_EQ(sounds("sounds/girleatingsound.mp3"), 8u);
    EXPECT_FALSE(scene->soupEnabled());
    ASSERT_EQ(run("wait 4.6\n"), 0);
    EXPECT_TRUE(scene->teaEnabled(0));
}

// Taps on targets that are not enabled yet: only the sparkle answers.
TEST_F(RestaurantTest, EarlyTapsDoNothingButTheSparkle) {
    struct Case {
        const char* name;
        RestaurantStep at;        // walked up to (not including) this step
        std::vector<std::string> touches;
    };
    const std::vector<Case> cases = {
        {"before the waiter offers the card", kRestaurantOpening, {"tap @Card"}},
        {"only the card is enabled", kRestaurantCard,
         {"tap @Mobile", "tap @TeaBg/item0", "tap @EatingBg/eatingitem4", "drag @EatingBg/eatingitem1 @dummyitem1 12",
          "drag @BasketPlate0 @BasketBg 12"}},
        {"dish 0 is next", kRestaurantDish0,
         {"drag @EatingBg/eatingitem1 @dummyitem1 12", "drag @EatingBg/eatingitem3 @dummyitem3 12",
          "tap @EatingBg/eatingitem4", "tap @Card"}},
        {"the tea's first step is next", kRestaurantTea, {"tap @TeaBg/item1", "tap @TeaBg/item3", "tap @Mobile"}},
        {"plate 0 is next", kRestaurantPlates,
         {"drag @BasketPlate1 @BasketBg 12", "rub @BasketPlate3 @Dust 20", "tap @Mobile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reenter();
        if (c.at == kRestaurantOpening) {
            ASSERT_EQ(run("wait 3.5\n"), 0);  // the gate is open, the card not yet
        }
        walkTo(c.at);
        const std::string enabled = enabledTargets();
        const size_t before = host.trace().count("sound");
        for (const std::string& t : c.touches) ASSERT_EQ(run(t + "\nwait 0.1\n"), 0) << t;
        // No click, no clink, no munch, no rub: the touches reached nothing.
        EXPECT_EQ(host.trace().count("sound"), before);
        EXPECT_EQ(enabledTargets(), enabled);
        EXPECT_EQ(node("Dust")->getOpacity(), 255);
    }
}

TEST_F(RestaurantTest, HomeWritesNineAndNextGoesToLevelTenWithoutThePopup) {
    ASSERT_EQ(run("wait 3.1\ntap @home\nwait 1\nexpect store HandPointerPosition 9\nexpect scene GamePlaySceneSelection\n"),
              0);
    engine().director().replaceScene(game().scenes().createLevel(9), 0);
    ASSERT_EQ(run("wait 3.1\ntap @next\nwait 1\n"), 0);
    EXPECT_GT(host.trace().count("log", "text", "placeholder for GamePlaySceneLast") +
                  (engine().director().screenClass() == "GamePlaySceneLast" ? 1u : 0u),
              0u);
    EXPECT_EQ(host.findNode("LevelUp"), nullptr);
    // The level's pictures went with it.
    for (const char* picture : {"restaurant/room.png", "restaurant/waiter.png", "restaurant/tray.png"})
        EXPECT_FALSE(engine().textures().contains(engine().files().fullPathForFilename(picture)))
            << picture;
}

}  // namespace
}  // namespace mg
