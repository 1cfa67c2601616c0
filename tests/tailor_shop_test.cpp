// The tailor shop played headless: the whole level from the opening to the popup with its timings
// on the trace, and the cases around the tape, the drawing tools, the scissors, the dress parts, the
// dress-up grid, the camera and home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_manifest.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "minigames/tailor_shop/tailor_shop.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/tailor_shop_walk.h"

namespace mg {
namespace {

constexpr double kTick = 1.0 / 30 + 1e-6;

bool near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; }

// The helpers are public: the table of cases below drives the level through them.
class TailorShopTest : public LevelTest<GamePlaySceneTailorShop> {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(4, 1));
        start = traceTime(host, "sound", "path", "sounds/tailorShopstart.mp3");
        ASSERT_GE(start, 0);
    }
    void TearDown() override { host.advance(0.1); }

    // Plays the walk's steps before `step` (the level then waits for that step).
    void playUpTo(int step) {
        const auto& walk = tailorShopWalk();
        for (int i = 0; i < step; ++i) ASSERT_EQ(runStep(host, walk[static_cast<size_t>(i)]), 0) << walk[i].name;
    }
    std::vector<double> times(const std::string& path) const {
        std::vector<double> out;
        for (const TraceEvent& e : host.trace().find("sound"))
            if (e.fieldText("path") == path) out.push_back(e.time);
        return out;
    }
    // The touch sparkle: the frame's second emitter on the layer; it follows the moves of claimed touches.
    Vec2 sparkle() const {
        int seen = 0;
        for (const auto& child : scene->getChildren())
            if (dynamic_cast<ParticleEmitter*>(child.get()) && ++seen == 2) return child->getPosition();
        return {-1, -1};
    }

    double start = 0;  // game time of the opening sound
};

TEST_F(TailorShopTest, PlaysFromMeasuringToThePopupWithItsTimings) {
    const size_t switches = host.trace().count("scene");
    host.advance(start + 2.9 - engine().director().time());
    EXPECT_FALSE(node("incheTapHandPointer")->isVisible());
    playUpTo(kTailorDone);

    // Measuring: each drop starts the clips; the tape measures 0.6666 s later.
    const std::vector<double> measured = times("sounds/while-measurement.mp3");
    ASSERT_EQ(measured.size(), 3u);
    const double lastDrop = measured[2] - 0.6666;
    EXPECT_NEAR(soundAt("sounds/star-particles-3.mp3", lastDrop) - lastDrop, 3.6666, kTick);
    EXPECT_NEAR(soundAt("sounds/pencildrawstr.mp3", lastDrop) - lastDrop, 6.1666, kTick);

    // Drawing: a pencil sound every 40 counted moves, for the pattern and for the dress.
    const std::vector<double> pencil = times("sounds/PencilSounds.mp3");
    ASSERT_EQ(pencil.size(), 12u);
    EXPECT_NEAR(soundAt("sounds/cutstr.mp3", pencil[5]) - pencil[5], 2.0 + 1.0 / 30, kTick);
    EXPECT_NEAR(soundAt("sounds/when-dress-appear.mp3", pencil[11]) - pencil[11], 1.0 / 30, kTick);
    EXPECT_EQ(opacity("dressitem0"), 0);
    EXPECT_EQ(opacity("dressitem2"), 255);

    // Four cuts, the last ending the cutting.
    EXPECT_EQ(sounds("sounds/scissorloop.mp3"), 4u);
    EXPECT_EQ(scene->cuts(), 3);
    EXPECT_TRUE(node("cuttingbtn2")->isVisible());
    EXPECT_FALSE(node("scissor1")->isVisible());

    // The frill, then the parts.
    const double dressed = times("sounds/when-dress-appear.mp3").at(0);
    const double frillTap = soundAt("sounds/selection.mp3", dressed);
    EXPECT_NEAR(soundAt("sounds/dragitemtobasket.mp3", frillTap) - frillTap, 0.5, kTick);
    EXPECT_NEAR(soundAt("sounds/whenpiecesjoinedstr.mp3", frillTap) - frillTap, 3.0, kTick);
    EXPECT_EQ(sounds("sounds/buttonapply.mp3"), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(opacity("dressshadowpart" + std::to_string(k)), 255) << k;
        EXPECT_FALSE(node("dresspart" + std::to_string(k))->isVisible()) << k;
    }

    // Sewing: two runs of 5.3333 s; then the category buttons and the camera.
    const double machineTap = soundAt("sounds/selection.mp3", times("sounds/buttonapply.mp3").at(2));
    EXPECT_NEAR(soundAt("sounds/whilestitchingdowith-machinestr.mp3", machineTap) - machineTap, 2.5, kTick);
    const std::vector<double> runs = times("sounds/sewingmachinerun.mp3");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(soundAt("sounds/when-done-stitching.mp3", runs[1]) - runs[1], 5.3333, kTick);
    EXPECT_TRUE(scene->cameraEnabled());
    EXPECT_TRUE(node("camera")->isVisible());

    // The dress-up: three picks, the grid closed after each.
    EXPECT_EQ(picture("Dressitem0"), "TailorDressUp/Appleditem1/2.png");
    EXPECT_EQ(picture("Dressitem1"), "TailorDressUp/Appleditem2/5.png");
    EXPECT_EQ(picture("Dressitem2"), "TailorDressUp/Appleditem3/6.png");
    EXPECT_NEAR(node("Dressitem1")->getScaleX(), 0.3f, 1e-4f);
    EXPECT_FALSE(node("cuttingbtn4")->isVisible());  // the new frill replaced the first one
    EXPECT_EQ(sounds("sounds/TailorDressUp/0.mp3") + sounds("sounds/TailorDressUp/1.mp3"), 3u);
    EXPECT_FALSE(node("grid")->isVisible());

    // Done: the popup for level 4 five seconds later, home and next hidden.
    ASSERT_EQ(run("tap @donebtn\nwait 4.9\n"), 0);
    EXPECT_EQ(node("LevelUp"), nullptr);
    ASSERT_EQ(run("wait 0.2\nexpect visible @LevelUp\n"), 0);
    EXPECT_FALSE(scene->getChildByName("home")->isVisible());
    EXPECT_FALSE(scene->getChildByName("next")->isVisible());
    EXPECT_EQ(host.trace().count("scene"), switches);
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});
    std::string err;
    host.writeShot("tailor_popup", &err);

    // The popup's next runs level 5 (a marked placeholder until that level is built).
    ASSERT_EQ(run("wait 2.6\ntap @next_btn\nwait 1\n"), 0);  // the popup takes touches once its hearts are out
    const std::string next = SceneRegistry::levelClass(5);
    EXPECT_TRUE(engine().director().screenClass() == next ||
                host.trace().count("log", "text", "placeholder for " + next) > 0)
        << engine().director().screenClass();
    // Left behind: none of the level's own pictures stays cached.
    std::error_code ec;
    for (const char* folder : {"misc/TailorShop", "misc/TailorDressUp"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(engine().files().resourceRoot()) / folder, ec))
            EXPECT_FALSE(engine().textures().contains(e.path().string())) << e.path();
    EXPECT_FALSE(ec) << ec.message();
}

TEST_F(TailorShopTest, ItsManifestNamesTheFramesItRestsOnAndThePicturesItsGridBuilds) {
    const SceneManifest manifest = SceneManifest::load("levels/TailorShop.json");
    const std::map<std::string, int> rest = {{"tapePicked", 60}, {"tool0", 60},   {"tool1", 110}, {"tool2", 560},
                                             {"tool3", 600},      {"tool4", 910},  {"part0", 720}, {"part1", 760},
                                             {"part2", 800},      {"needleRest", 80}};
    for (const auto& [name, frame] : rest) EXPECT_EQ(manifest.restFrame(name), frame) << name;
    ASSERT_EQ(manifest.pictures().size(), 36u);  // 3 categories x 6 items, each a picture and an icon
    for (const std::string& p : manifest.pictures()) EXPECT_TRUE(engine().files().isFileExist(p)) << p;
}

// One case: where in the level it starts and what it checks there.
struct EdgeCase {
    const char* name;
    int step;  // the walk is played up to this step first
    std::function<void(TailorShopTest&)> check;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class TailorShopEdges : public TailorShopTest, public ::testing::WithParamInterface<EdgeCase> {};

void spotOutOfTurn(TailorShopTest& t) {
    // Along the bottom, over the hips' spot, clear of the chest's.
    ASSERT_EQ(t.run("press @inchiestapebtn\nmove 88 174\nmove 250 174\nmove 360 174\nrelease 360 174\nwait 4\n"), 0);
    EXPECT_EQ(t.sounds("sounds/while-measurement.mp3"), 0u);
    EXPECT_EQ(t.node("inchiestapebtn")->getPosition(), GamePlaySceneTailorShop::kTapeRest);
    EXPECT_TRUE(t.node("incheTapHandPointer")->isVisible());
    ASSERT_EQ(t.run("drag @inchiestapebtn @Dummy0 12\nwait 1\n"), 0);
    EXPECT_EQ(t.sounds("sounds/while-measurement.mp3"), 1u);
    EXPECT_EQ(t.node("inchiestapebtn")->getPosition(), GamePlaySceneTailorShop::kTapeRest);
}

void theTapeHintGoesToTheNextSpot(TailorShopTest& t) {
    // After the chest: the hint slides from the tape to the waist, not back to the chest.
    const Vec2 waist = t.node("Dummy1")->getPosition(), chest = t.node("Dummy0")->getPosition();
    float toWaist = 1e9f, toChest = 1e9f;
    for (int i = 0; i < 45; ++i) {
        const Vec2 hand = t.node("incheTapHandPointer")->getPosition();
        toWaist = std::min(toWaist, std::hypot(hand.x - waist.x, hand.y - waist.y));
        toChest = std::min(toChest, std::hypot(hand.x - chest.x, hand.y - chest.y));
        t.host.advanceTicks(1);
    }
    EXPECT_LT(toWaist, 1.0f);
    EXPECT_GT(toChest, 30.0f);
    EXPECT_TRUE(t.node("incheTapHandPointer")->isVisible());
    EXPECT_EQ(t.scene->measurement(), 1);
}

void theBoardShowsEachNumberInTurn(TailorShopTest& t) {
    // The waist is measured while the chest's board is still going out.
    ASSERT_EQ(t.run("drag @inchiestapebtn @Dummy1 12\nwait 2.8\n"), 0);
    EXPECT_TRUE(t.node("BoardPopUp/number1")->isVisible());
    EXPECT_FALSE(t.node("BoardPopUp/number0")->isVisible());
    ASSERT_EQ(t.run("wait 3.8\ndrag @inchiestapebtn @Dummy2 12\nwait 2.8\n"), 0);  // no board for the hips
    EXPECT_FALSE(t.node("BoardPopUp/number1")->isVisible());
}

void drawingCountsAcrossReleases(TailorShopTest& t) {
    const Vec2 rest = t.node("cuttingbtn1")->getPosition();
    ASSERT_EQ(t.run("rub @cuttingbtn1 @dressitem0 99\n"), 0);  // the first move onto the pattern counts too
    EXPECT_EQ(t.opacity("dressitem0"), 100);
    EXPECT_EQ((*t.scene).drawingTool(0).count, 100);
    EXPECT_EQ(t.sounds("sounds/PencilSounds.mp3"), 2u);
    EXPECT_EQ(t.node("cuttingbtn1")->getPosition(), rest);
    EXPECT_NEAR(t.node("cuttingbtn1")->getScaleX(), 0.67f, 1e-4f);
    // Moves beside the pattern do not draw.
    ASSERT_EQ(t.run("drag @cuttingbtn1 250 600 10\n"), 0);
    EXPECT_EQ(t.opacity("dressitem0"), 100);
    ASSERT_EQ(t.run("rub @cuttingbtn1 @dressitem0 139\n"), 0);
    EXPECT_EQ(t.opacity("dressitem0"), 240);
    EXPECT_EQ(t.sounds("sounds/PencilSounds.mp3"), 6u);
    EXPECT_TRUE((*t.scene).drawingTool(0).enabled);
    ASSERT_EQ(t.run("rub @cuttingbtn1 @dressitem0 0\n"), 0);  // the next overlapping move completes it
    EXPECT_EQ(t.opacity("dressitem0"), 255);
    EXPECT_FALSE((*t.scene).drawingTool(0).enabled);
    EXPECT_EQ((*t.scene).drawingTool(0).count, 0);
}

void scissorsWaitForTheirPulse(TailorShopTest& t) {
    ASSERT_EQ(t.run("tap @cuttingbtn2\nwait 1\ntap @scissor1\n"), 0);
    EXPECT_EQ(t.sounds("sounds/scissorloop.mp3"), 1u);
    EXPECT_EQ((*t.scene).cuts(), 0);
    ASSERT_EQ(t.run("wait 2.8\ntap @scissor1\n"), 0);  // the pulse has started
    EXPECT_EQ(t.sounds("sounds/scissorloop.mp3"), 2u);
    EXPECT_EQ(t.node("scissor1")->getNumberOfRunningActions(), 0u);
    ASSERT_EQ(t.run("wait 3.7\ntap @scissor1\nwait 3.7\ntap @scissor1\nwait 3.7\n"), 0);
    EXPECT_EQ(t.sounds("sounds/scissorloop.mp3"), 4u);
    EXPECT_EQ((*t.scene).cuts(), 3);
    EXPECT_TRUE(t.node("cuttingbtn2")->isVisible());
    ASSERT_EQ(t.run("tap @scissor1\n"), 0);  // no fifth cut
    EXPECT_EQ(t.sounds("sounds/scissorloop.mp3"), 4u);
    EXPECT_FALSE((*t.scene).drawingTool(2).enabled);
    ASSERT_EQ(t.run("wait 2.1\n"), 0);
    EXPECT_TRUE((*t.scene).drawingTool(2).enabled);
}

void partsInOrderAndOnTheirOwnOutline(TailorShopTest& t) {
    const Vec2 home0 = t.node("dresspart0")->getPosition(), home1 = t.node("dresspart1")->getPosition();
    ASSERT_EQ(t.run("drag @dresspart1 @dressshadowpart1 12\nwait 1\n"), 0);  // not its turn
    EXPECT_EQ(t.sounds("sounds/buttonapply.mp3"), 0u);
    EXPECT_EQ(t.node("dresspart1")->getPosition(), home1);
    ASSERT_EQ(t.run("drag @dresspart0 @dressshadowpart1 12\n"), 0);  // someone else's outline
    EXPECT_EQ(t.sounds("sounds/buttonapply.mp3"), 0u);
    EXPECT_EQ(t.node("dresspart0")->getPosition(), home0);
    EXPECT_FALSE(t.node("dressshadowpart0")->isVisible());
    // The part carried is claimed: the sparkle follows its moves.
    ASSERT_EQ(t.run("wait 1\npress @dresspart0\nmove 880 600\n"), 0);
    EXPECT_TRUE(near(t.sparkle(), {880, 600}));
    ASSERT_EQ(t.run("release 880 600\nwait 1\ndrag @dresspart0 @dressshadowpart0 12\n"), 0);
    EXPECT_EQ(t.sounds("sounds/buttonapply.mp3"), 1u);
    EXPECT_EQ(t.opacity("dressshadowpart0"), 255);
}

void gridPagesKeepsItsPageAndClosesAfterAPick(TailorShopTest& t) {
    auto shown = [&](const char* cell) { return t.node(cell)->isVisible(); };
    ASSERT_EQ(t.run("tap @btn0\n"), 0);
    EXPECT_TRUE(shown("cell0"));
    EXPECT_TRUE(t.node("donebtn")->isVisible());
    ASSERT_EQ(t.run("tap @girdbtn2\n"), 0);  // back from page 0 wraps to page 1
    EXPECT_TRUE(shown("cell10"));
    EXPECT_FALSE(shown("cell0"));
    ASSERT_EQ(t.run("tap @girdbtn1\n"), 0);  // forward from page 1 wraps to page 0
    EXPECT_TRUE(shown("cell0"));
    ASSERT_EQ(t.run("tap @girdbtn1\ntap @btn2\n"), 0);  // another category keeps the page
    EXPECT_TRUE(shown("cell210"));
    EXPECT_FALSE(shown("cell10"));
    // Category and page taps are not claimed: the sparkle stays where they began.
    ASSERT_EQ(t.run("press @btn1\nmove 600 300\nrelease 600 300\n"), 0);
    EXPECT_FALSE(near(t.sparkle(), {600, 300}));
    ASSERT_EQ(t.run("press @girdbtn1\nmove 600 300\nrelease 600 300\n"), 0);
    EXPECT_FALSE(near(t.sparkle(), {600, 300}));
    const Vec2 cell = t.host.nodeCentre(t.node("cell100"));
    ASSERT_EQ(t.run("tap @cell100\nwait 1\n"), 0);
    EXPECT_FALSE(t.node("grid")->isVisible());
    const size_t picked = t.sounds("sounds/TailorDressUp/0.mp3") + t.sounds("sounds/TailorDressUp/1.mp3");
    EXPECT_EQ(picked, 1u);
    t.host.tap(cell);  // the grid is closed: nothing is picked
    t.host.advance(1);
    EXPECT_EQ(t.sounds("sounds/TailorDressUp/0.mp3") + t.sounds("sounds/TailorDressUp/1.mp3"), picked);
    EXPECT_EQ(t.node("flight"), nullptr);
    // Done is not claimed either, and ends the dress-up.
    ASSERT_EQ(t.run("press @donebtn\nmove 600 300\nrelease 600 300\n"), 0);
    EXPECT_FALSE(near(t.sparkle(), {600, 300}));
    EXPECT_FALSE(t.node("donebtn")->isVisible());
    ASSERT_EQ(t.run("tap @btn0\n"), 0);
    EXPECT_FALSE(t.node("grid")->isVisible());
}

void cameraOnlyAfterSewing(TailorShopTest& t) {
    EXPECT_FALSE(t.node("camera")->isVisible());
    ASSERT_EQ(t.run("tap @camera\n"), 0);
    EXPECT_EQ(t.sounds("sounds/camera.mp3"), 0u);
    ASSERT_EQ(t.run("tap @NeedleBg\nwait 5.4\ntap @NeedleBg\nwait 7.7\n"), 0);
    EXPECT_FALSE((*t.scene).cameraEnabled());
    ASSERT_EQ(t.run("wait 0.2\n"), 0);
    EXPECT_TRUE((*t.scene).cameraEnabled());
    EXPECT_TRUE(t.node("camera")->isVisible());
}

void aFailedPhotoGivesTheButtonsBack(TailorShopTest& t) {
    engine().files().setWritablePath(::testing::TempDir() + "no/such/folder/");
    ASSERT_EQ(takePhoto(t.host), 0);
    ASSERT_EQ(t.run("expect trace capture ok=false\n"), 0);
    EXPECT_FALSE(t.node("frame")->isVisible());
    for (const char* b : {"home", "next", "camera"}) EXPECT_TRUE(t.node(b)->isVisible()) << b;
    EXPECT_EQ(t.node("photo"), nullptr);
    ASSERT_EQ(t.run("tap @btn1\n"), 0);  // and the level goes on
    EXPECT_TRUE(t.node("grid")->isVisible());
}

void homeStoresTheLevel(TailorShopTest& t) {
    ASSERT_EQ(t.run("tap @home\nwait 1\nexpect scene GamePlaySceneSelection\nexpect store HandPointerPosition 4\n"), 0);
}

TEST_P(TailorShopEdges, Holds) {
    playUpTo(GetParam().step);
    if (HasFatalFailure()) return;
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TailorShopEdges,
    ::testing::Values(EdgeCase{"SpotOutOfTurn", kTailorChest, spotOutOfTurn},
                      EdgeCase{"TheTapeHintGoesToTheNextSpot", kTailorWaist, theTapeHintGoesToTheNextSpot},
                      EdgeCase{"TheBoardShowsEachNumberInTurn", kTailorWaist, theBoardShowsEachNumberInTurn},
                      EdgeCase{"DrawingCountsAcrossReleases", kTailorPattern, drawingCountsAcrossReleases},
                      EdgeCase{"ScissorsWaitForTheirPulse", kTailorFirstCut, scissorsWaitForTheirPulse},
                      EdgeCase{"PartsInOrderOnTheirOwnOutline", kTailorParts, partsInOrderAndOnTheirOwnOutline},
                      EdgeCase{"GridPagesAndClosesAfterAPick", kTailorDressUp, gridPagesKeepsItsPageAndClosesAfterAPick},
                      EdgeCase{"CameraOnlyAfterSewing", kTailorSewing, cameraOnlyAfterSewing},
                      EdgeCase{"FailedPhotoGivesTheButtonsBack", kTailorDressUp, aFailedPhotoGivesTheButtonsBack},
                      EdgeCase{"HomeStoresTheLevel", kTailorMachine, homeStoresTheLevel}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mg
