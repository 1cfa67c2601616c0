// Dress-up played headless: the introduction, a pick in every category of both sisters, the
// character switch, the photo, and the cases around the grid and the selection buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/image.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/scene_registry.h"
#include "minigames/dress_up.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

class DressUpTest : public LevelTest<GamePlaySceneDressUp> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(2, 1));
        start = timeOf("sound", "path", "sounds/DressUpstart.mp3");
        ASSERT_GE(start, 0);
    }
    void TearDown() override { host.advance(0.1); }
    // Advances to `seconds` after the opening began.
    void advanceTo(double seconds) { host.advance(start + seconds - engine().director().time()); }
    // Taps the camera and lets the photo be written (the encoder works on its own thread).
    void takePhoto() {
        ASSERT_EQ(mg::takePhoto(host, [this] {
                      EXPECT_TRUE(host.findNode("frame")->isVisible());
                      EXPECT_FALSE(host.findNode("home")->isVisible());
                  }),
                  0);
    }
    // Seconds of game time at the first event matching, or -1.
    double timeOf(const std::string& event, const std::string& key, const std::string& value) const {
        for (const TraceEvent& e : host.trace().events())
            if (e.name == event && e.fieldText(key) == value) return e.time;
        return -1;
    }
    // Introduction over: categories 5–8 (the younger sister) open.
    void skipIntroduction() { advanceTo(kDressUpIntroduction); }
    // Opens category button n, pages to `page` and picks slot k, then lets the reaction finish.
    void pick(int n, int page, int k) { ASSERT_EQ(pickDressUpItem(host, {n, page, k, "", ""}), 0); }

    double start = 0;  // game time of the opening
};

TEST_F(DressUpTest, IntroductionRunsItsTableThenOpensTheYoungerSistersCategories) {
    const double t0 = start;
    advanceTo(15.05);
    const double tick = 1.0 / 30 + 1e-6;
    EXPECT_NEAR(timeOf("sound", "path", "sounds/PopUpComeSound.mp3") - t0, 3.0, tick);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/scene2popUps/1.mp3") - t0, 4.0, tick);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/scene2popUps/2.mp3") - t0, 10.0, tick);
    EXPECT_EQ(sounds("sounds/PopUpComeSound.mp3"), 4u);
    EXPECT_TRUE(host.findNode("btns5")->isVisible());
    EXPECT_FALSE(host.findNode("btns1")->isVisible());
    // Every clip, child and picture the code asked for was there.
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});
}

TEST_F(DressUpTest, NothingOpensDuringTheIntroductionButHomeWorks) {
    advanceTo(14.9);
    ASSERT_EQ(run("tap @btns5\ntap @girlSelectiobtn2\ntap @camera\n"), 0);
    EXPECT_FALSE(host.findNode("grid")->isVisible());
    EXPECT_EQ(sounds("sounds/camera.mp3"), 0u);
    EXPECT_EQ(sounds("sounds/DressUpselection.mp3"), 0u);
    ASSERT_EQ(run("tap @home\nwait 1\nexpect scene GamePlaySceneSelection\nexpect store HandPointerPosition 2\n"), 0);
}

TEST_F(DressUpTest, DressesBothSistersSwitchesAndTakesAPhoto) {
    skipIntroduction();
    // The younger sister first (categories 5–8), then the older one after the switch.
    for (const DressUpPick& p : dressUpPicks(2)) {
        ASSERT_EQ(pickDressUpItem(host, p), 0);
        EXPECT_EQ(picture(p.skin), p.picture) << "button " << p.button;
    }
    // Item number 4 of the outfit also dresses both sleeves.
    EXPECT_EQ(picture("Girl2/MainBone/BodyBone/LeftArmBone1/leftHandDress"), "DressUp/Appleditem5/leftArmClothUpper/5.png");
    EXPECT_EQ(picture("Girl2/MainBone/BodyBone/RightArmBone1/HandDress"), "DressUp/Appleditem5/leftArmClothUpper/5.png");
    EXPECT_EQ(picture("Girl2/MainBone/LeftLegBone1/LeftLegBone2/leftlegShoes"), "DressUp/Appleditem8/leftShoes/6.png");

    ASSERT_EQ(run("tap @girlSelectiobtn2\n"), 0);
    EXPECT_TRUE(host.findNode("btns1")->isVisible());
    EXPECT_FALSE(host.findNode("btns5")->isVisible());
    // During the 3 s of the switch no category opens.
    ASSERT_EQ(run("wait 1\ntap @btns1\n"), 0);
    EXPECT_FALSE(host.findNode("grid")->isVisible());
    host.advance(2.1);

    for (const DressUpPick& p : dressUpPicks(1)) {
        ASSERT_EQ(pickDressUpItem(host, p), 0);
        EXPECT_EQ(picture(p.skin), p.picture) << "button " << p.button;
    }
    EXPECT_EQ(picture("Girl1/MainBone/BodyBone/DressBoneDown/Dress2"), "DressUp/Appleditem1/Girl1DressDown/2.png");
    EXPECT_EQ(picture("Girl1/MainBone/LeftLegBone1/LeftLegBone2/leftlegShoes"), "DressUp/Appleditem4/leftShoes/3.png");
    EXPECT_EQ(host.trace().count("sound", "path", "sounds/DressUp/0.mp3") +
                  host.trace().count("sound", "path", "sounds/DressUp/1.mp3") +
                  host.trace().count("sound", "path", "sounds/DressUp/2.mp3") +
                  host.trace().count("sound", "path", "sounds/DressUp/3.mp3") +
                  host.trace().count("sound", "path", "sounds/DressUp/4.mp3") +
                  host.trace().count("sound", "path", "sounds/DressUp/5.mp3"),
              8u);

    // The photo: head-up buttons hide while it is taken, come back after; the grid panel stays hidden.
    ASSERT_EQ(run("tap @btns1\n"), 0);
    takePhoto();
    ASSERT_EQ(run("expect trace capture ok=true\n"), 0);
    EXPECT_FALSE(host.findNode("frame")->isVisible());
    EXPECT_TRUE(host.findNode("home")->isVisible());
    EXPECT_TRUE(host.findNode("next")->isVisible());
    EXPECT_TRUE(host.findNode("sound")->isVisibleInTree());
    EXPECT_FALSE(host.findNode("grid")->isVisible());
    ASSERT_NE(host.findNode("photo"), nullptr);
    EXPECT_TRUE(engine().files().isFileExist(engine().files().writablePath() + "GalleryImageName.png"));
    std::string err;
    host.writeShot("dressup_dressed", &err);
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});

    // Next leads to level 3.
    ASSERT_EQ(run("wait 3\ntap @next\nwait 1\nexpect scene GamePlaySceneMakeUp\n"), 0);
}

TEST_F(DressUpTest, PagingWrapsBothWaysAndKeepsThePageAcrossCategories) {
    skipIntroduction();
    ASSERT_EQ(run("tap @btns6\n"), 0);
    EXPECT_TRUE(host.findNode("cell500")->isVisible());
    ASSERT_EQ(run("tap @girdbtn2\n"), 0);  // back from page 0 wraps to the last page
    EXPECT_TRUE(host.findNode("cell510")->isVisible());
    EXPECT_FALSE(host.findNode("cell500")->isVisible());
    ASSERT_EQ(run("tap @girdbtn1\n"), 0);  // forward from the last page wraps to page 0
    EXPECT_TRUE(host.findNode("cell500")->isVisible());
    ASSERT_EQ(run("tap @girdbtn1\ntap @btns7\n"), 0);
    EXPECT_TRUE(host.findNode("cell610")->isVisible());
    EXPECT_FALSE(host.findNode("cell510")->isVisible());
}

TEST_F(DressUpTest, APickWithTheGridClosedPicksNothing) {
    skipIntroduction();
    const Vec2 cellAt = host.nodeCentre(host.findNode("cell400"));
    host.tap(cellAt);  // no category opened yet
    host.advance(1);
    EXPECT_EQ(host.findNode("flight"), nullptr);
    pick(5, 0, 0);
    const size_t applied = sounds("sounds/DressUpselection.mp3");
    host.tap(cellAt);  // grid closed after the pick
    host.advance(1);
    EXPECT_EQ(host.findNode("flight"), nullptr);
    EXPECT_EQ(sounds("sounds/DressUpselection.mp3"), applied);
}

TEST_F(DressUpTest, TheSecondPressOfASelectionButtonDoesNothing) {
    skipIntroduction();
    ASSERT_EQ(run("tap @girlSelectiobtn2\nwait 4\n"), 0);
    const size_t before = sounds("sounds/DressUpselection.mp3");
    ASSERT_EQ(run("tap @girlSelectiobtn2\nwait 4\n"), 0);
    EXPECT_EQ(sounds("sounds/DressUpselection.mp3"), before);
    EXPECT_TRUE(host.findNode("btns1")->isVisible());
    ASSERT_EQ(run("tap @girlSelectiobtn1\nwait 4\n"), 0);
    EXPECT_TRUE(host.findNode("btns5")->isVisible());
}

// The photo is reported on the tick after its frame, and taken without the squeeze beside the banner
// (no black band where the banner strip is); the scene keeps its squeeze on screen.
TEST_F(DressUpTest, APhotoIsTakenUnsqueezedAndReportedOnTheNextTick) {
    skipIntroduction();
    scene->setAnchorPoint({0, 0});
    scene->setScaleY(1.0f - 64.0f / 640.0f);  // as the fit beside a 64-pixel banner leaves it
    ASSERT_EQ(run("tap @camera\nwait 0.07\nexpect trace capture ok=true\nexpect visible @home\n"), 0);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f - 64.0f / 640.0f);
    auto photo = loadPngFile(engine().files().writablePath() + "GalleryImageName.png");
    ASSERT_TRUE(photo);
    ASSERT_EQ(photo->width, 960);
    ASSERT_EQ(photo->height, 640);
    int blackInTopBand = 0;
    for (int y = 0; y < 60; y += 6)
        for (int x = 0; x < 960; x += 12) {
            const uint8_t* p = &photo->pixels[(static_cast<size_t>(y) * 960 + x) * 4];
            if (p[0] < 8 && p[1] < 8 && p[2] < 8) ++blackInTopBand;
        }
    EXPECT_EQ(blackInTopBand, 0);
}

TEST_F(DressUpTest, AFailedPhotoGivesTheHeadUpButtonsBack) {
    skipIntroduction();
    engine().files().setWritablePath(::testing::TempDir() + "no/such/folder/");
    takePhoto();
    ASSERT_EQ(run("expect trace capture ok=false\n"), 0);
    EXPECT_FALSE(host.findNode("frame")->isVisible());
    EXPECT_TRUE(host.findNode("home")->isVisible());
    EXPECT_TRUE(host.findNode("camera")->isVisible());
    EXPECT_TRUE(host.findNode("sound")->isVisibleInTree());
    EXPECT_EQ(host.findNode("photo"), nullptr);
    ASSERT_EQ(run("tap @home\nwait 1\nexpect scene GamePlaySceneSelection\n"), 0);
}

}  // namespace
}  // namespace mg
