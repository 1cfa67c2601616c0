// Make-up played headless: the opening, every category of both girls with their timings, the girl
// switch and its selected look, the photo and next; then the cases around the grid, the touches
// that are not claimed and an item still in flight when another category opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_manifest.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "engine/timeline/timeline.h"
#include "framework/scene_registry.h"
#include "minigames/make_up.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"
#include "tests/support/makeup_walk.h"

namespace mg {
namespace {

const std::string kFace = "MainBone/BodyBone/FaceBone/";
constexpr double kTick = 1.0 / 30 + 1e-6;

class MakeUpTest : public LevelTest<GamePlaySceneMakeUp> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(3, 1));
        start = traceTime(host, "sound", "path", "sounds/MakeUpstart.mp3");
        ASSERT_GE(start, 0);
    }
    void TearDown() override { host.advance(0.1); }
    // Advances to `seconds` after the opening began.
    void advanceTo(double seconds) { host.advance(start + seconds - engine().director().time()); }
    // Voice lines played so far, and the time of the first one at or after `after`.
    size_t voices() const {
        size_t n = 0;
        for (int r = 0; r < GamePlaySceneMakeUp::kVoices; ++r) n += sounds("sounds/MakeUp/" + std::to_string(r) + ".mp3");
        return n;
    }
    double voiceAfter(double after) const {
        for (const TraceEvent& e : host.trace().find("sound"))
            if (e.time >= after && e.fieldText("path").rfind("sounds/MakeUp/", 0) == 0) return e.time;
        return -1;
    }
    Sprite* sprite(const std::string& path) const { return dynamic_cast<Sprite*>(host.findNode(path)); }
    std::string skin(const std::string& path) const {
        Sprite* s = sprite(path);
        return s ? s->getPictureName() : "(missing)";
    }
    // Level 4 is running (or its placeholder, until that level is built).
    bool onLevelFour() const {
        return engine().director().screenClass() == "GamePlaySceneTailorShop" ||
               traceTime(host, "log", "text", "placeholder for GamePlaySceneTailorShop") >= 0;
    }
    std::string reaction(int girl) const {
        const Timeline* t = scene->reactionOf(girl);
        return t && t->isPlaying() ? t->currentClip() : "";
    }

    double start = 0;  // game time of the opening
};

TEST_F(MakeUpTest, BothGirlsMadeUpWithTheirTimingsThenAPhotoAndNextToLevelFour) {
    // The opening: 3 s, then the second girl's buttons pulse and open.
    advanceTo(kMakeUpOpening - 0.1);
    EXPECT_FALSE(scene->selectionEnabled(2));
    advanceTo(kMakeUpOpening);
    EXPECT_TRUE(scene->selectionEnabled(2));
    EXPECT_FALSE(scene->selectionEnabled(1));
    for (int c = 0; c < 8; ++c) EXPECT_EQ(visible("btn" + std::to_string(c)), c >= 4) << c;

    // One pick with its timing: the picture lands 0.7 s after the tap, the voice 2 s after that.
    ASSERT_EQ(run("tap @btn5\n"), 0);
    EXPECT_TRUE(visible("grid"));
    const double tapped = now();
    ASSERT_EQ(run("tap @cell501\n"), 0);
    EXPECT_FALSE(visible("grid"));  // the grid goes while the item flies
    EXPECT_NE(host.findNode("flight"), nullptr);
    const size_t selections = sounds("sounds/MakeUpselection.mp3");
    host.advance(0.9);
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip1"), "MakeUP/Appleditem6/2.png");
    EXPECT_EQ(sounds("sounds/MakeUpselection.mp3"), selections + 1);
    const double landed = traceTime(host, "sound", "path", "sounds/MakeUpselection.mp3", tapped + 0.1);
    EXPECT_NEAR(landed - tapped, 0.7, kTick);
    EXPECT_EQ(reaction(2), "DressUpAni1");
    EXPECT_EQ(host.findNode("flight"), nullptr);
    host.advance(2);
    EXPECT_NEAR(voiceAfter(landed) - landed, 2.0, kTick);

    // The rest of the walk from the first pick on: every category of both girls.
    const std::vector<WalkStep>& walk = makeUpWalk();
    for (size_t i = 1; i < walk.size(); ++i) ASSERT_EQ(runStep(host, walk[i]), 0) << walk[i].name;
    for (const MakeUpLook& look : makeUpLooks()) {
        EXPECT_EQ(skin(look.skin), look.picture) << look.skin;
        EXPECT_TRUE(visible(look.skin)) << look.skin;
    }
    EXPECT_EQ(voices(), 9u);
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});

    // The photo: the thumbnail waits 1 s, then drops away.
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("expect trace capture ok=true\n"), 0);
    Node* photo = host.findNode("photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(visible("home"));
    EXPECT_FALSE(visible("frame"));
    host.advance(0.9);
    EXPECT_EQ(photo->getPosition(), Vec2(480, 320));
    host.advance(0.4);
    EXPECT_LT(photo->getPosition().y, 320);
    std::string err;
    host.writeShot("makeup_done", &err);

    // Next: straight on to level 4, with no popup; none of the make-up stays cached behind it.
    ASSERT_EQ(run("wait 2\ntap @next\n"), 0);
    EXPECT_EQ(host.findNode("LevelUp"), nullptr);
    host.advance(1);
    EXPECT_TRUE(onLevelFour());
    for (const MakeUpLook& look : makeUpLooks())
        EXPECT_FALSE(engine().textures().contains(engine().files().fullPathForFilename(look.picture)))
            << look.picture;
}

// Entered the way the game enters it, through a fade: the exit dialog's gate opens 3 s after the
// scene entered, before the opening's 3 s are over; in between only home and next respond.
TEST_F(MakeUpTest, BeforeThreeSecondsOnlyHomeAndNextRespond) {
    for (const std::string button : {"home", "next"}) {
        SCOPED_TRACE(button);
        const double since = now();
        engine().director().replaceScene(game().scenes().createLevel(3), 0.5);
        ASSERT_TRUE(waitForOpening(host, "GamePlaySceneMakeUp", "sounds/MakeUpstart.mp3", since));
        const double opening = traceTime(host, "sound", "path", "sounds/MakeUpstart.mp3", since);
        while (!engine().store().getBool("touchState") && now() < opening + 3) host.advanceTicks(1);
        ASSERT_LT(now() + 0.1, opening + 3.0) << "the gate opened too late to try anything";
        const size_t selections = sounds("sounds/MakeUpselection.mp3"), shutters = sounds("sounds/camera.mp3");
        ASSERT_EQ(run("tap @btn4\ntap @girlSelectiobtn2\ntap @girlSelectiobtn1\ntap @camera\n"), 0);
        EXPECT_LT(now(), opening + 3.0);
        EXPECT_FALSE(visible("grid"));
        EXPECT_EQ(sounds("sounds/camera.mp3"), shutters);
        EXPECT_EQ(sounds("sounds/MakeUpselection.mp3"), selections);
        EXPECT_TRUE(visible("btn4"));
        ASSERT_EQ(run("tap @" + button + "\nwait 1\n"), 0);
        if (button == "home") {
            EXPECT_EQ(engine().director().screenClass(), "GamePlaySceneSelection");
            EXPECT_EQ(engine().store().getInt("HandPointerPosition"), 3);
        } else {
            EXPECT_TRUE(onLevelFour());
        }
    }
}

TEST_F(MakeUpTest, TheSwitchShowsTheChosenGirlAndLocksBothButtonsForThreeSeconds) {
    advanceTo(kMakeUpOpening);
    // The second girl is shown: her button wears the ring and is lifted.
    EXPECT_EQ(scene->shownButton(), 1);
    EXPECT_TRUE(visible("girlSelectiobtn1/selected"));
    EXPECT_FALSE(visible("girlSelectiobtn2/selected"));
    EXPECT_GT(host.findNode("girlSelectiobtn1")->getPosition().y, host.findNode("girlSelectiobtn2")->getPosition().y);

    ASSERT_EQ(run("tap @btn4\ntap @girlSelectiobtn2\n"), 0);
    EXPECT_FALSE(visible("grid"));  // the switch closes the open grid
    EXPECT_TRUE(visible("btn0"));
    EXPECT_FALSE(visible("btn4"));
    EXPECT_TRUE(visible("girlSelectiobtn2/selected"));
    EXPECT_FALSE(visible("girlSelectiobtn1/selected"));
    // Neither button is pressable during the switch; the waiting one is greyed.
    EXPECT_NE(host.findNode("girlSelectiobtn1")->getColor(), Color3B::white());
    const size_t selections = sounds("sounds/MakeUpselection.mp3");
    ASSERT_EQ(run("wait 1\ntap @btn0\ntap @girlSelectiobtn1\ntap @girlSelectiobtn2\n"), 0);
    EXPECT_FALSE(visible("grid"));
    EXPECT_EQ(sounds("sounds/MakeUpselection.mp3"), selections);

    host.advance(2.1);
    EXPECT_TRUE(scene->selectionEnabled(1));
    EXPECT_FALSE(scene->selectionEnabled(2));
    EXPECT_EQ(host.findNode("girlSelectiobtn1")->getColor(), Color3B::white());
    ASSERT_EQ(run("tap @btn0\n"), 0);
    EXPECT_TRUE(visible("grid"));
    EXPECT_TRUE(visible("cell0"));
    // And back: the second girl's categories return.
    ASSERT_EQ(run("tap @girlSelectiobtn1\nwait 3.05\ntap @btn7\n"), 0);
    EXPECT_TRUE(visible("cell700"));
    EXPECT_EQ(scene->shownButton(), 1);
}

TEST_F(MakeUpTest, PagingWrapsBothWaysAndTheNextCategoryKeepsThePage) {
    advanceTo(kMakeUpOpening);
    ASSERT_EQ(run("tap @btn4\n"), 0);
    EXPECT_TRUE(visible("cell400"));
    ASSERT_EQ(run("tap @girdbtn2\n"), 0);  // down from page 0 wraps to page 1
    EXPECT_TRUE(visible("cell410"));
    EXPECT_FALSE(visible("cell400"));
    ASSERT_EQ(run("tap @girdbtn1\n"), 0);  // up from page 1 wraps to page 0
    EXPECT_TRUE(visible("cell400"));
    ASSERT_EQ(run("tap @girdbtn1\ntap @btn6\n"), 0);
    EXPECT_TRUE(visible("cell610"));
    EXPECT_FALSE(visible("cell410"));
}

// Category and page taps leave the touch unclaimed, so its end never comes and the finger trail
// started at the press keeps running; every other tap is claimed and its end stops the trail.
TEST_F(MakeUpTest, OnlyCategoryAndPageTapsLeaveTheFingerTrailRunning) {
    advanceTo(kMakeUpOpening);
    struct Case {
        const char* setup;
        const char* target;
        bool trailRuns;
    };
    const Case cases[] = {
        {"", "btn5", true},
        {"tap @btn5\n", "girdbtn1", true},
        {"tap @btn5\n", "girdbtn2", true},
        {"", "girlSelectiobtn2", false},
        {"wait 3.1\n", "btn0", true},
        {"", "table", false},
        {"tap @btn1\n", "cell100", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(run(c.setup), 0);
        ASSERT_EQ(run(std::string("tap @") + c.target + "\n"), 0);
        ASSERT_NE(scene->fingerTrail(), nullptr);
        EXPECT_EQ(scene->fingerTrail()->isActive(), c.trailRuns);
        host.advance(3.1);
    }
}

TEST_F(MakeUpTest, LipstickSetsBothLipLayersFromItsOwnFolder) {
    advanceTo(kMakeUpOpening);
    ASSERT_EQ(run("tap @btn5\ntap @cell502\nwait 1\n"), 0);  // item number 2
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip2"), "MakeUP/Appleditem6/lip3/1.png");
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip3"), "MakeUP/Appleditem6/lip3/2.png");
    // Another lipstick replaces all three layers.
    ASSERT_EQ(run("wait 2\ntap @btn5\ntap @girdbtn1\ntap @cell512\nwait 1\n"), 0);
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip1"), "MakeUP/Appleditem6/6.png");
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip2"), "MakeUP/Appleditem6/lip6/1.png");
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip3"), "MakeUP/Appleditem6/lip6/2.png");
    // Other skins leave the lip layers alone.
    ASSERT_EQ(run("wait 2\ntap @btn4\ntap @cell410\nwait 1\n"), 0);
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip2"), "MakeUP/Appleditem6/lip6/1.png");
}

// The level never waits on a flight, so another category can open while an item flies. The item
// still lands with its own category's layers and reaction, not the one opened meanwhile.
TEST_F(MakeUpTest, ACategoryOpenedDuringAFlightDoesNotChangeWhatLands) {
    advanceTo(kMakeUpOpening);
    ASSERT_EQ(run("tap @btn5\ntap @cell501\ntap @btn6\n"), 0);
    EXPECT_TRUE(visible("grid"));
    host.advance(0.8);
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip1"), "MakeUP/Appleditem6/2.png");
    EXPECT_EQ(skin("MakeUpGirl2/" + kFace + "lipBone/lip2"), "MakeUP/Appleditem6/lip2/1.png");
    EXPECT_FALSE(visible("MakeUpGirl2/" + kFace + "lenBone/len"));
    EXPECT_EQ(reaction(2), "DressUpAni1");
}

// The pictures the code builds names of (48 applied, 48 icons, 24 lip layers): a missing one would
// only show when that very item is picked.
TEST_F(MakeUpTest, EveryPictureTheCodeNamesIsInTheData) {
    const SceneManifest m = SceneManifest::load("levels/MakeUp.json");
    EXPECT_EQ(m.pictures().size(), 120u);
    for (const std::string& picture : m.pictures()) EXPECT_TRUE(engine().files().isFileExist(picture)) << picture;
}

TEST_F(MakeUpTest, AFailedPhotoReopensTheGateAndTheCameraWorksAgain) {
    advanceTo(kMakeUpOpening);
    const std::string writable = engine().files().writablePath();
    engine().files().setWritablePath(::testing::TempDir() + "no/such/folder/");
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("expect trace capture ok=false\n"), 0);
    EXPECT_EQ(host.findNode("photo"), nullptr);
    EXPECT_FALSE(visible("frame"));
    EXPECT_TRUE(visible("camera"));
    engine().files().setWritablePath(writable);
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("expect trace capture ok=true\n"), 0);
    EXPECT_NE(host.findNode("photo"), nullptr);
}

}  // namespace
}  // namespace mg
