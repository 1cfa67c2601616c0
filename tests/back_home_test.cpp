// Back home played headless: the opening, the whole chain to the popup's capture and the photo scene
// with its timings on the trace, the cases around the bags, the brush, the grid, home and a failed
// capture, and the end of the story: the photo saved to the album and home to the main menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/album.h"
#include "framework/game_context.h"
#include "framework/scene_registry.h"
#include "minigames/back_home.h"
#include "platform/headless/headless_host.h"
#include "tests/support/back_home_walk.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

constexpr double kTick = 1.0 / 30 + 1e-6;
const std::string kVoice = "sounds/back-to-home/speaking/";
const std::string kSounds = "sounds/back-to-home/";
const char* const kGirl = "girl/MainBone/BodyBone/";

// Names in a folder starting with `prefix` (none when it does not exist).
std::vector<std::string> namesIn(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
    return names;
}

// Runs the back-home level in a fresh game and walks it step by step.
class BackHomeTest : public LevelTest<GamePlaySceneLast> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(10, 1));
        start = traceTime(host, "sound", "path", kVoice + "start.mp3");
        ASSERT_GE(start, 0);
    }
    void TearDown() override { host.advance(0.1); }
    // Runs walk step `k`; returns the game time its act began.
    double step(int k) {
        const WalkStep& s = backHomeWalk()[static_cast<size_t>(k)];
        const double at = now();
        EXPECT_EQ(runStep(host, s), 0) << s.name;
        return at;
    }
    void walkTo(int end) {
        for (int k = 0; k < end; ++k) step(k);
    }
    bool shown(const std::string& path) const {
        Node* n = node(path);
        return n && n->isVisibleInTree();
    }
    // A press on `from`, `moves` moves to `to` (no release).
    void hold(const std::string& from, Vec2 to, int moves = 4) {
        const Vec2 a = host.nodeCentre(node(from));
        host.touch(TouchPhase::Began, a);
        for (int i = 1; i <= moves; ++i) {
            host.advanceTicks(1);
            host.touch(TouchPhase::Moved, a + (to - a) * (static_cast<float>(i) / static_cast<float>(moves)));
        }
    }
    void release(Vec2 at) { host.touch(TouchPhase::Ended, at); }

    double start = 0;   // game time of the opening
};

TEST_F(BackHomeTest, PlaysFromTheKeyToTheBedAndCapturesTheBedroomIntoThePhotoScene) {
    // The opening: the fanfare and the key button at 3 s; the button answers from 5 s.
    host.advance(start + 4.9 - now());
    ASSERT_EQ(run("tap @btn0\n"), 0);
    EXPECT_EQ(sounds(kVoice + "0.mp3"), 0u) << "the key button answered before the opening ended";
    host.advance(start + 5.05 - now());
    EXPECT_NEAR(soundAt("sounds/completion.mp3") - start, 3.0, kTick);

    double t = step(kBackHomeKeyButton);
    EXPECT_NEAR(soundAt(kVoice + "0.mp3") - t, 0, kTick);
    t = step(kBackHomeKey);
    EXPECT_NEAR(soundAt(kVoice + "1.mp3") - t, 0, kTick);
    EXPECT_TRUE(shown("handP"));

    t = step(kBackHomeBags);
    EXPECT_GE(soundAt(kVoice + "2.mp3", t), t);
    EXPECT_FLOAT_EQ(node("door0")->getScaleX(), 1.0f) << "the doors close on the bags";
    EXPECT_EQ(node("handP")->getOpacity(), 0);

    t = step(kBackHomePaste);
    EXPECT_NEAR(soundAt(kSounds + "paste-apply.mp3") - t, 0, kTick);
    t = step(kBackHomeBrush);
    EXPECT_GE(soundAt(kVoice + "when-do-brush.mp3", t), t);
    // 245 strokes: a scrub sound every 60th; the germs keep their last trace, the brush goes home.
    EXPECT_EQ(sounds(kSounds + "teeth-brush.mp3"), 4u);
    EXPECT_EQ(node("brushRect")->getOpacity(), 10);
    host.advance(0.5);
    EXPECT_EQ(node("brush")->getPosition(), Vec2(602.38f, 155.3f));

    t = step(kBackHomeGlass);
    EXPECT_NEAR(soundAt(kSounds + "pouring-liquid.mp3") - t, 0, kTick);
    EXPECT_NEAR(soundAt(kSounds + "water-guggling.mp3") - t, 3.33, kTick);
    EXPECT_TRUE(scene->dressButtonEnabled());

    step(kBackHomePyjamas);
    EXPECT_EQ(picture(std::string(kGirl) + "DressUpperBone/dress"), "dresses/item0/1.png");
    EXPECT_EQ(picture(std::string(kGirl) + "LeftArmBone1/dressLeftArm"), "dresses/item0/left/1.png");
    EXPECT_EQ(picture(std::string(kGirl) + "RightArmBone1/dressRightArm"), "dresses/item0/right/1.png");
    EXPECT_FALSE(shown(std::string(kGirl) + "DressUpperBone/Dress1"));
    EXPECT_FALSE(shown(std::string(kGirl) + "DressBoneDown/Dress2"));
    // The girl asleep in the bedroom wears the same: the pyjamas' pattern on the blanket, the cap.
    EXPECT_EQ(picture("bg2/blanket/edge"), "backhome/blanketEdge/1.png");
    EXPECT_TRUE(shown("bg2/blanket/edge"));
    EXPECT_FALSE(shown("bg2/sleeper/cap")) << "no cap yet";
    EXPECT_TRUE(scene->capButtonEnabled());
    step(kBackHomeCap);
    EXPECT_EQ(picture(std::string(kGirl) + "FaceBone/hairBone/cap"), "dresses/item1/4.png");
    EXPECT_TRUE(shown(std::string(kGirl) + "FaceBone/hairBone/cap"));
    EXPECT_EQ(picture("bg2/sleeper/cap"), "dresses/item1/4.png");
    EXPECT_TRUE(shown("bg2/sleeper/cap"));
    EXPECT_EQ(sounds("sounds/nice.mp3"), 1u);
    EXPECT_EQ(sounds("applyItem.mp3"), 2u);
    EXPECT_EQ(scene->doneCounter(), -1);

    t = step(kBackHomeBedroom);
    EXPECT_NEAR(soundAt(kSounds + "show-gift.mp3", t) - t, 0, kTick);
    EXPECT_FALSE(shown("girl"));
    t = now();
    ASSERT_EQ(run("tap @bg2/music\n"), 0);
    EXPECT_NEAR(traceTime(host, "music", "path", kSounds + "sleeping-music-turn-on.mp3", t) - t, 0, kTick);
    EXPECT_TRUE(shown("bg2/music/Particle1"));
    ASSERT_EQ(run("wait 3.1\n"), 0);
    EXPECT_FALSE(shown("bg2/music/Particle1"));
    t = step(kBackHomeLamp);
    EXPECT_NEAR(soundAt(kSounds + "button-turn-off.mp3") - t, 0, kTick);
    EXPECT_FALSE(shown("bg2/lampOn"));
    EXPECT_TRUE(shown("bg2/lampOff"));

    t = now();
    ASSERT_EQ(run("tap @sleeprect\nwait 2.9\n"), 0);
    EXPECT_NEAR(soundAt("sounds/completion.mp3", t) - t, 0, kTick);
    EXPECT_TRUE(shown("eyeClose1"));
    EXPECT_EQ(node("night")->getOpacity(), 255);
    EXPECT_EQ(node("LevelUp"), nullptr) << "the popup comes 3 s after the bed";
    ASSERT_EQ(run("wait 0.2\nexpect visible @LevelUp\nexpect visible @capture\nexpect hidden @next_btn\n"), 0);
    EXPECT_FALSE(scene->getChildByName("home")->isVisible()) << "the popup's home replaces the scene's";
    EXPECT_FALSE(shown("sound"));
    host.advance(2.5);

    // The capture: the popup hides, the picture is written, then a 0.8 s fade to the photo.
    t = now();
    ASSERT_EQ(takePhoto(host, [this] { EXPECT_FALSE(shown("levelUpMenu")); }, "@capture"), 0);
    ASSERT_EQ(run("expect trace capture ok=true\n"), 0);
    EXPECT_EQ(host.trace().count("sound", "path", "sounds/camera.mp3"), 2u);
    const double switched = traceTime(host, "scene", "class", "GamePlaySceneSnapShot", t);
    ASSERT_GE(switched, 0);
    host.advance(switched + 0.7 - now());
    EXPECT_EQ(engine().director().screenClass(), "GamePlaySceneLast") << "the fade lasts 0.8 s";
    host.advance(0.15);
    EXPECT_EQ(engine().director().screenClass(), "GamePlaySceneSnapShot");
    // The photo fills the screen; the level's pictures are gone from the cache.
    Node* photo = node("photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_NEAR(photo->getBoundingBox().size.width, 960, 0.5);
    EXPECT_NEAR(photo->getBoundingBox().size.height, 640, 0.5);
    EXPECT_FALSE(engine().textures().contains(engine().files().fullPathForFilename("backhome/room.png")));
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});
}

TEST_F(BackHomeTest, BagsDroppedBesideTheWardrobeGoBackAndTheWardrobeAsksAgain) {
    walkTo(kBackHomeBags);
    const Vec2 bag0 = node("bag0")->getPosition(), bag1 = node("bag1")->getPosition();
    hold("bag0", {800, 500});   // the bags themselves can be picked up too
    EXPECT_TRUE(shown("cabinetBag0"));
    EXPECT_EQ(node("cabinetBag0")->getOpacity(), 0) << "no bags on the shelf while they are in the finger";
    EXPECT_EQ(node("cabinetBag1")->getOpacity(), 0);
    EXPECT_NE(node("bag0")->getPosition(), bag0) << "the bags follow the finger";
    release({800, 500});
    EXPECT_EQ(node("bag0")->getPosition(), bag0);
    EXPECT_EQ(node("bag1")->getPosition(), bag1);
    EXPECT_FALSE(shown("cabinetBag0"));
    EXPECT_FALSE(shown("cabinetBag1"));
    EXPECT_EQ(sounds(kSounds + "show-gift.mp3"), 1u);
    host.advance(0.6);
    EXPECT_TRUE(shown("handP"));
    // The wardrobe can be pressed again; this time the bags reach the shelf.
    ASSERT_EQ(run("drag @bgRect2 @cabinetBag0 12\n"), 0);
    EXPECT_EQ(node("cabinetBag0")->getOpacity(), 255) << "the bags are on the shelf once they reach it";
    EXPECT_EQ(node("cabinetBag1")->getOpacity(), 255);
    ASSERT_EQ(run("wait 1.1\n"), 0);
    EXPECT_FALSE(shown("bag0"));
    EXPECT_EQ(sounds(kVoice + "2.mp3"), 1u);
    ASSERT_EQ(run("tap @btn1\n"), 0);
    EXPECT_EQ(sounds(kSounds + "paste-apply.mp3"), 1u);
}

TEST_F(BackHomeTest, AnEarlyReleaseKeepsTheBrushedPartAndThePickUpResumesIt) {
    walkTo(kBackHomeBrush);
    ASSERT_EQ(run("rub @brush @brushRect 49\n"), 0);
    EXPECT_EQ(node("brushRect")->getOpacity(), 255 - 50);
    EXPECT_EQ(node("brush")->getPosition(), Vec2(602.38f, 155.3f));
    EXPECT_EQ(sounds(kSounds + "show-gift.mp3"), 1u);
    host.advance(0.6);
    // Picked up again: the count goes on from there and the brushing clip starts again on contact.
    const std::string mouth = std::string(kGirl) + "FaceBone/mouth";
    EXPECT_EQ(picture(mouth), "backhome/Girl1/mouth_smile.png") << "she breathes again after the release";
    hold("brush", host.nodeCentre(node("brushRect")), 1);
    host.advanceTicks(1);
    EXPECT_EQ(node("brushRect")->getOpacity(), 255 - 51);
    EXPECT_EQ(picture(mouth), "backhome/Girl1/mouth_open.png") << "the brushing clip starts again on contact";
    release(host.nodeCentre(node("brushRect")));
    ASSERT_EQ(run("wait 0.6\nrub @brush @brushRect 200\nwait 0.6\n"), 0);
    EXPECT_EQ(node("brushRect")->getOpacity(), 10);
    ASSERT_EQ(run("tap @glass\n"), 0);
    EXPECT_EQ(sounds(kSounds + "pouring-liquid.mp3"), 1u);
}

TEST_F(BackHomeTest, TheGridPagesBothWaysAndTheSecondDoneOpensTheBedroom) {
    walkTo(kBackHomePyjamas);
    // done lies under the closed grid: a tap there confirms nothing.
    const Vec2 doneAt = host.nodeCentre(node("grid/done"));
    host.tap(doneAt);
    EXPECT_EQ(scene->doneCounter(), -1);
    EXPECT_FALSE(scene->capButtonEnabled());

    ASSERT_EQ(run("tap @button0\n"), 0);
    EXPECT_TRUE(shown("cell0"));
    ASSERT_EQ(run("tap @down\n"), 0);   // back from page 0 wraps to page 1
    EXPECT_TRUE(shown("cell10"));
    EXPECT_FALSE(shown("cell0"));
    ASSERT_EQ(run("tap @up\n"), 0);     // forward from page 1 wraps to page 0
    EXPECT_TRUE(shown("cell0"));
    ASSERT_EQ(run("tap @done\n"), 0);
    EXPECT_EQ(scene->doneCounter(), 0);
    EXPECT_TRUE(scene->capButtonEnabled());
    EXPECT_FALSE(scene->dressButtonEnabled());
    EXPECT_FALSE(shown("grid"));

    ASSERT_EQ(run("tap @button1\n"), 0);
    EXPECT_TRUE(shown("cell100"));
    ASSERT_EQ(run("tap @done\n"), 0);
    EXPECT_EQ(scene->doneCounter(), -1);
    EXPECT_TRUE(scene->bedroomButtonEnabled());
    EXPECT_FALSE(scene->capButtonEnabled());
    EXPECT_FALSE(scene->dressButtonEnabled());
    ASSERT_EQ(run("tap @btn4\nwait 1.1\nexpect visible @handPMusic\n"), 0);
}

TEST_F(BackHomeTest, HomeStoresZeroAndBringsTheMenuTuneBack) {
    walkTo(kBackHomeMusic);
    ASSERT_EQ(run("tap @bg2/music\n"), 0);
    const double t = now();
    ASSERT_EQ(run("tap @home\nwait 1\nexpect scene GamePlaySceneSelection\nexpect store HandPointerPosition 0\n"), 0);
    EXPECT_GE(traceTime(host, "music", "path", "sounds/bg.mp3", t), t);
}

TEST_F(BackHomeTest, ThePopupsReplayStartsTheLevelAgain) {
    walkTo(kBackHomeSteps);
    const double t = now();
    ASSERT_EQ(run("tap @replay\n"), 0);
    ASSERT_TRUE(waitForOpening(host, "GamePlaySceneLast", kVoice + "start.mp3", t));
    EXPECT_EQ(sounds(kVoice + "start.mp3"), 2u) << "a fresh scene opens again";
    EXPECT_TRUE(shown("bag0"));
    EXPECT_TRUE(shown("girl"));
}

// The camera step holds every listener off while it captures; a failed capture must give the
// popup, the touches and the back key back instead of leaving a dead screen.
TEST_F(BackHomeTest, AFailedCaptureBringsThePopupAndTheTouchesBack) {
    walkTo(kBackHomeSteps);
    const size_t listeners = engine().events().listenerCount();
    const std::string writable = engine().files().writablePath();
    engine().files().setWritablePath(::testing::TempDir() + "no/such/folder/");
    ASSERT_EQ(takePhoto(host, [] { EXPECT_FALSE(engine().events().isEnabled()); }, "@capture"), 0);
    engine().files().setWritablePath(writable);
    ASSERT_EQ(run("expect trace capture ok=false\nwait 1\nexpect scene GamePlaySceneLast\n"), 0);
    EXPECT_TRUE(engine().events().isEnabled());
    EXPECT_EQ(engine().events().listenerCount(), listeners);
    EXPECT_TRUE(shown("levelUpMenu"));
    EXPECT_TRUE(shown("capture"));
    EXPECT_FALSE(shown("frame"));
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);

    const size_t hides = host.trace().count("send", "name", "hideAd");
    ASSERT_EQ(run("key back\n"), 0);
    EXPECT_EQ(host.trace().count("send", "name", "hideAd"), hides + 1) << "the back key opens the exit dialog";
    ASSERT_EQ(run("key back\nwait 0.5\n"), 0);
    // The capture works again, and leads on to the photo.
    ASSERT_EQ(captureBedroom(host), 0);
}

// The end of the story from the last level: photo scene, save into the album, home to the menu.
TEST(BackHomeStory, FromTheBedroomToThePhotoTheAlbumAndTheMainMenu) {
    setLogToStderr(false);
    const auto wall0 = std::chrono::steady_clock::now();
    HeadlessHost host;
    HeadlessOptions o;
    o.outDir = ::testing::TempDir();
    o.simulatedJava = true;
    o.noAds = true;
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;
    // From the menu through the hub's last level button.
    ASSERT_EQ(host.runScript("wait 7\ntap @MainMenu/Play\nwait 5.6\nexpect scene GamePlaySceneSelection\n"), 0);
    const double since = engine().director().time();
    ASSERT_EQ(host.runScript("tap @SelectionScene/button9\n"), 0);
    ASSERT_TRUE(waitForOpening(host, "GamePlaySceneLast", "sounds/back-to-home/speaking/start.mp3", since));
    ASSERT_EQ(runWalk(host, backHomeWalk()), 0);
    ASSERT_EQ(captureBedroom(host), 0);

    // The stand-in's device album shares the folder with the game's own album.
    const std::string album = host.writablePath() + "/album";
    EXPECT_TRUE(namesIn(album, "MarigoldParade_").empty());
    ASSERT_EQ(game().album().count(), 1u);
    EXPECT_EQ(game().album().photos().front().level, 10u);
    ASSERT_EQ(host.runScript("wait 0.5\nexpect visible @save\n"), 0);
    ASSERT_EQ(takePhoto(host, {}, "@save"), 0);
    ASSERT_EQ(host.runScript("wait 0.5\nexpect trace send name=savePhoto\nexpect trace photo ok=true\n"), 0);
    EXPECT_EQ(namesIn(album, "MarigoldParade_").size(), 1u);
    ASSERT_EQ(game().album().count(), 2u);
    EXPECT_EQ(game().album().photos().front().level, 0u) << "the photo scene's picture is kept too";

    ASSERT_EQ(host.runScript("tap @home\nwait 1\nexpect scene MainMenu\n"), 0);
    // Measured, not asserted: the figure goes to the log.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double game = engine().director().time();
    std::printf("[back home] %.1f s of game time in %.3f s of wall time: %.0fx real time\n", game, wall,
                wall > 0 ? game / wall : 0.0);
}

}  // namespace
}  // namespace mg
