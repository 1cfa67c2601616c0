// The spa played headless: the opening, all ten tools with the timings of their sequences, the
// level-up popup for level 7, and the cases around rubbing, early releases, early taps and the idle
// expressions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "minigames/spa.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"
#include "tests/support/spa_walk.h"

namespace mg {
namespace {

using S = GamePlaySceneSpa;
// Plays the spa through scripted touches and checks opacities, tool flags, clips and sound times
// after each step. The shared walk splits a step into `act` and `settle`, so a test can note the
// time between them and measure delays from the end of the action. Later tools need the earlier
// ones done, which is why tests first walk to the tool they are about. Sound times come from the
// host's trace and are compared within kTick, one frame at 30 per second plus a little for
// rounding.
constexpr double kTick = 1.0 / 30 + 1e-6;

class SpaTest : public LevelTest<S> {
protected:
    // A fatal failure inside openLevel would only leave that function, so the wrapper is needed to
    // stop here too. `opened` is read from the scene's trace event, and a negative value means the
    // event was not found.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(7, 1.0 / 30));
        opened = traceTime(host, "scene", "class", "GamePlaySceneSpa");
        ASSERT_GE(opened, 0);
    }
    // Counts plays from `since` on, that moment included, for sounds that earlier steps have
    // already used.
    size_t soundsSince(const std::string& path, double since) const {
        size_t n = 0;
        for (const TraceEvent& e : host.trace().find("sound"))
            if (e.time >= since && e.fieldText("path") == path) ++n;
        return n;
    }
    // Plays the steps before `step`, leaving that one to the caller. It stops at the first script
    // that fails and returns its code, so callers assert 0.
    int walkTo(SpaStep step) {
        for (int s = 0; s < step; ++s)
            if (int rc = runStep(host, spaWalk()[static_cast<size_t>(s)])) return rc;
        return 0;
    }
    void shot(const std::string& name) {
        std::string err;
        EXPECT_TRUE(host.writeShot("spa_" + name, &err)) << err;
    }
    // Game time at which the spa scene came up; the opening and the idle expressions are timed
    // from it.
    double opened = 0;
};

// The first girl's face carries the masks, sparkles and eyebrow hairs of stage one, the second
// girl's the pimples and hair gel of stage two.
const std::string kFace1 = "Girl1/MainBone/BodyBone/FaceBone/";
const std::string kFace2 = "Girl2/MainBone/BodyBone/FaceBone/";

TEST_F(SpaTest, PlaysFromTheFirstToolThroughAllTenToTheLevelUpPopup) {
    const auto& walk = spaWalk();
    shot("0_opening");
    ASSERT_EQ(runStep(host, walk[kSpaOpening]), 0);
    EXPECT_NEAR(soundAt("sounds/maskrubbingstr.mp3") - opened, 3.0, kTick);
    EXPECT_TRUE(scene->toolEnabled(S::Mask));
    EXPECT_EQ(scene->toolClip(S::Mask), "btnAni0");
    // Pressing without rubbing must show the hand. The 0.6 s after the release outlasts the half
    // second the tool's hint needs to come back.
    ASSERT_EQ(run("press @btn0\n"), 0);
    EXPECT_TRUE(visible("HandPointer"));
    ASSERT_EQ(run("release @btn0\nwait 0.6\n"), 0);

    // Mask: rubbed in from 0, the rub sound on every 40th counted move.
    ASSERT_EQ(run(walk[kSpaMask].act), 0);
    const double masked = now();
    EXPECT_EQ(opacity(kFace1 + "mask0"), 255);
    // 240 counted moves with a sound on every 40th make 6.
    EXPECT_EQ(sounds("sounds/rubbingsound.mp3"), 6u);
    EXPECT_FALSE(scene->toolEnabled(S::Mask));
    ASSERT_EQ(run(walk[kSpaMask].settle), 0);
    // The rub completes on a move within the script, slightly before `masked` is read, so the
    // search starts a tick earlier and two ticks are allowed.
    EXPECT_NEAR(soundAt("sounds/star-particles-3.mp3", masked - kTick) - masked, 0.5, 2 * kTick);
    EXPECT_TRUE(scene->toolEnabled(S::Shower));
    EXPECT_EQ(scene->toolClip(S::Shower), "btnAni1");
    shot("2_masked");

    // Shower: washes the mask off and leaves the face wet.
    ASSERT_EQ(run(walk[kSpaShower].act), 0);
    const double shower = now();
    EXPECT_EQ(scene->toolClip(S::Shower), "ShowerWorking");
    ASSERT_EQ(run("wait 2\n"), 0);
    shot("3_shower");
    ASSERT_EQ(run("wait 2.9\n"), 0);
    EXPECT_NEAR(soundAt("sounds/showerrun.mp3", shower) - shower, 0.3333, kTick);
    EXPECT_NEAR(soundAt("sounds/showerEnd.mp3", shower) - shower, 3.3333, kTick);
    EXPECT_EQ(opacity(kFace1 + "mask0"), 0);
    // The wet layer must be fully opaque here, as the towel rubs it down from 255.
    EXPECT_EQ(opacity(kFace1 + "mask1"), 255);
    EXPECT_TRUE(scene->toolEnabled(S::Towel));

    // Towel: rubbed off from 255 (235 steps), its own rub sound.
    ASSERT_EQ(run("press @btn2\nmove 560 200\n"), 0);
    shot("3b_towel_held");
    ASSERT_EQ(run("release 560 200\nwait 0.6\n"), 0);
    ASSERT_EQ(runStep(host, walk[kSpaTowel]), 0);
    EXPECT_EQ(opacity(kFace1 + "mask1"), 0);
    // 235 counted moves reach the 200th but not the 240th, so there are 5 sounds.
    EXPECT_EQ(sounds("sounds/towelrub.mp3"), 5u);
    EXPECT_TRUE(scene->toolEnabled(S::Cream));

    // Sparkle cream: both cheeks together, then they fade over 2 s.
    ASSERT_EQ(run(walk[kSpaCream].act), 0);
    EXPECT_EQ(opacity(kFace1 + "star1"), 255);
    EXPECT_EQ(opacity(kFace1 + "star2"), 255);
    shot("4_sparkle");
    ASSERT_EQ(run(walk[kSpaCream].settle), 0);
    EXPECT_TRUE(scene->toolEnabled(S::Steam));
    ASSERT_EQ(run("wait 2\n"), 0);
    EXPECT_EQ(opacity(kFace1 + "star1"), 0);
    EXPECT_EQ(opacity(kFace1 + "star2"), 0);

    ASSERT_EQ(run(walk[kSpaSteam].act + "wait 1.5\n"), 0);
    shot("5_steam");
    ASSERT_EQ(run("wait 3.4\n"), 0);
    EXPECT_TRUE(scene->toolEnabled(S::Plucker));

    // Plucker: two hairs at 0.5 s and 1.5 s, then stage two comes.
    ASSERT_EQ(run(walk[kSpaPlucker].act), 0);
    const double pluck = now();
    // Stops just after the first hair goes at 0.5 s for the picture; the next wait brings the
    // total to 7.1 s, just past the 7.0 s at which stage two speaks.
    ASSERT_EQ(run("wait 0.55\n"), 0);
    shot("6_pluck");
    ASSERT_EQ(run("wait 6.55\n"), 0);
    EXPECT_NEAR(soundAt("sounds/Nailscutter.mp3", pluck) - pluck, 0.5, kTick);
    // Searching from 0.6 s skips the first cut at 0.5 s and finds the second.
    EXPECT_NEAR(soundAt("sounds/Nailscutter.mp3", pluck + 0.6) - pluck, 1.5, kTick);
    EXPECT_FALSE(visible(kFace1 + "EyeBrowBone/extrahairs1"));
    EXPECT_FALSE(visible(kFace1 + "EyeBrowBone/extrahairs2"));
    EXPECT_NEAR(soundAt("sounds/pimpleremovestr.mp3") - pluck, 7.0, kTick);
    EXPECT_TRUE(scene->toolEnabled(S::Pimple));
    shot("7_stage_two");

    // Pimple remover: three pimples half a second apart, then the ear close-up.
    ASSERT_EQ(run(walk[kSpaPimple].act), 0);
    const double pimples = now();
    ASSERT_EQ(run(walk[kSpaPimple].settle), 0);
    // The plucker has already played this sound twice, so only plays since the pimple step are
    // counted.
    EXPECT_EQ(soundsSince("sounds/Nailscutter.mp3", pimples), 3u);
    EXPECT_NEAR(soundAt("sounds/Nailscutter.mp3", pimples) - pimples, 0.6666, kTick);
    EXPECT_NEAR(soundAt("sounds/girlearsstr.mp3") - pimples, 5.1666, kTick);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(opacity(kFace2 + "pimple" + std::to_string(k)), 0) << k;
    EXPECT_TRUE(scene->toolEnabled(S::EarCleaner));
    EXPECT_TRUE(visible("blackBg"));
    ASSERT_EQ(run("press @spabtn1\n"), 0);
    EXPECT_TRUE(visible("HandPointer"));
    shot("8_ear");
    ASSERT_EQ(run("release @spabtn1\nwait 0.6\n"), 0);

    ASSERT_EQ(run(walk[kSpaEar].act), 0);
    const double ear = now();
    EXPECT_EQ(opacity("blackBg/dust1"), 0);
    ASSERT_EQ(run(walk[kSpaEar].settle), 0);
    // The opening played this same sound, so the search has to start at `ear`.
    EXPECT_NEAR(soundAt("sounds/maskrubbingstr.mp3", ear) - ear, 2.5, 2 * kTick);
    EXPECT_FALSE(visible("blackBg"));
    EXPECT_TRUE(scene->toolEnabled(S::HairGel));

    ASSERT_EQ(run("press @spabtn2\n"), 0);
    shot("9_gel_hint");
    ASSERT_EQ(run("release @spabtn2\nwait 0.6\n"), 0);
    ASSERT_EQ(runStep(host, walk[kSpaGel]), 0);
    EXPECT_EQ(opacity(kFace2 + "hairBone/hairjel"), 255);
    EXPECT_TRUE(scene->toolEnabled(S::Dryer));

    // Dryer: dries the gel, then the popup for level 7.
    ASSERT_EQ(run(walk[kSpaDryer].act), 0);
    const double dryer = now();
    ASSERT_EQ(run("wait 2\n"), 0);
    shot("10_dryer");
    ASSERT_EQ(run("wait 3.1\n"), 0);
    EXPECT_NEAR(soundAt("sounds/dryer.mp3", dryer) - dryer, 0.5, kTick);
    EXPECT_EQ(opacity(kFace2 + "hairBone/hairjel"), 0);
    ASSERT_TRUE(visible("LevelUp"));
    // Asks the scene for its own child, because the popup brings buttons with the same names.
    EXPECT_FALSE(scene->getChildByName("home")->isVisible());
    EXPECT_FALSE(scene->getChildByName("next")->isVisible());
    EXPECT_EQ(host.trace().count("capture"), 0u);
    for (int t = 0; t < S::kToolCount; ++t) EXPECT_FALSE(scene->toolEnabled(static_cast<S::Tool>(t))) << t;
    // The idle expressions go on under the popup.
    const std::string expression = scene->expression(0);
    // Expressions change every 4 s, so this wait holds one change, and neighbours in the cycle
    // differ.
    ASSERT_EQ(run("wait 4\n"), 0);
    EXPECT_NE(scene->expression(0), expression);
    shot("11_popup");
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});
}

// Each rub tool from its starting opacity: moves off the target do not count, the last counted
// move before the threshold leaves it enabled, the next overlapping move completes it.
struct RubCase {
    const char* name;
    // The walk is played up to this step, which leaves the tool enabled and its layers at `start`.
    SpaStep before;
    S::Tool tool;
    const char* toolPath;
    const char* target;
    // Layers whose opacity the rub changes; the cream has two, one for each cheek.
    std::vector<std::string> parts;
    // Each counted move shifts the opacity by one, and `steps` is how many leave the tool still
    // enabled. The mask reaches 0 + 240 = 240 and the towel 255 - 235 = 20; the completing move
    // then sets `end`.
    int start, steps, end;
    const char* sound;
};

// Inherits SpaTest's SetUp, so each case opens a fresh level and walks to its own tool.
class SpaRub : public SpaTest, public ::testing::WithParamInterface<RubCase> {};

TEST_P(SpaRub, CompletesOnTheFirstOverlappingMoveAfterTheThreshold) {
    const RubCase& c = GetParam();
    ASSERT_EQ(walkTo(c.before), 0);
    ASSERT_TRUE(scene->toolEnabled(c.tool));
    for (const auto& p : c.parts) ASSERT_EQ(opacity(p), c.start) << p;
    Node* tool = host.findNode(c.toolPath);
    // Home and target are read before the touch, since the tool leaves its place once dragged.
    const Vec2 home = tool->getPosition();
    const Vec2 target = host.nodeCentre(host.findNode(c.target));
    // Tools share rub sounds and the walk has already played some, so only the difference counts.
    const size_t soundsBefore = sounds(c.sound);

    host.touch(TouchPhase::Began, host.nodeCentre(tool));
    EXPECT_TRUE(visible("HandPointer"));
    // Far from the target: the count stays at 0 and the hand stays up, as only an overlapping move
    // hides it.
    for (int k = 0; k < 5; ++k) host.touch(TouchPhase::Moved, {480, 40});  // no overlap: nothing counts
    EXPECT_EQ(scene->rubCount(c.tool), 0);
    EXPECT_TRUE(visible("HandPointer"));
    // Swings 6 units to either side of the centre, so each move changes position yet still
    // overlaps the target.
    for (int k = 0; k < c.steps; ++k) host.touch(TouchPhase::Moved, target + Vec2{static_cast<float>(k % 2 ? 6 : -6), 0});
    EXPECT_FALSE(visible("HandPointer"));
    EXPECT_EQ(scene->rubCount(c.tool), c.steps);
    EXPECT_TRUE(scene->toolEnabled(c.tool));
    EXPECT_TRUE(scene->toolDragging(c.tool));
    EXPECT_EQ(sounds(c.sound) - soundsBefore, static_cast<size_t>(c.steps / 40));
    // Completes while the finger is still down: the tool is disabled, its count cleared and its
    // position restored before any release.
    host.touch(TouchPhase::Moved, target);
    EXPECT_FALSE(scene->toolEnabled(c.tool));
    EXPECT_FALSE(scene->toolDragging(c.tool));
    EXPECT_EQ(scene->rubCount(c.tool), 0);
    EXPECT_EQ(tool->getPosition(), home);
    for (const auto& p : c.parts) EXPECT_EQ(opacity(p), c.end) << p;
    host.touch(TouchPhase::Ended, target);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, SpaRub,
    ::testing::Values(
        RubCase{"mask", kSpaMask, S::Mask, "btn0", "dummy", {kFace1 + "mask0"}, 0, 240, 255,
                "sounds/rubbingsound.mp3"},
        RubCase{"towel", kSpaTowel, S::Towel, "btn2", "dummy", {kFace1 + "mask1"}, 255, 235, 0,
                "sounds/towelrub.mp3"},
        RubCase{"cream", kSpaCream, S::Cream, "btn3", "dummy", {kFace1 + "star1", kFace1 + "star2"}, 0, 240, 255,
                "sounds/rubbingsound.mp3"},
        RubCase{"ear", kSpaEar, S::EarCleaner, "spabtn1", "Dummy", {"blackBg/dust1"}, 255, 235, 0,
                "sounds/rubbingsound.mp3"},
        RubCase{"gel", kSpaGel, S::HairGel, "spabtn2", "dummy1", {kFace2 + "hairBone/hairjel"}, 0, 240, 255,
                "sounds/rubbingsound.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpaTest, AnEarlyReleasePutsTheToolBackKeepsTheRubAndBringsTheHintBackHalfASecondLater) {
    ASSERT_EQ(walkTo(kSpaMask), 0);
    Node* mask = scene->tool(S::Mask);
    const Vec2 home = mask->getPosition();
    ASSERT_EQ(run("rub @btn0 @dummy 49\n"), 0);  // 50 counted moves, then the release
    EXPECT_EQ(mask->getPosition(), home);
    EXPECT_EQ(opacity(kFace1 + "mask0"), 50);
    EXPECT_EQ(scene->rubCount(S::Mask), 50);
    EXPECT_FALSE(visible("HandPointer"));
    EXPECT_EQ(sounds("sounds/rubbingsound.mp3"), 1u);  // the 40th
    EXPECT_EQ(scene->toolClip(S::Mask), "");
    // The two waits stand on either side of the half second: no clip at 0.45 s, the hint back at
    // 0.55 s.
    ASSERT_EQ(run("wait 0.45\n"), 0);
    EXPECT_EQ(scene->toolClip(S::Mask), "");
    ASSERT_EQ(run("wait 0.1\n"), 0);
    EXPECT_EQ(scene->toolClip(S::Mask), "btnAni0");
    EXPECT_TRUE(scene->toolEnabled(S::Mask));
    // The next drag goes on from 50: 190 more counted moves, then the completing one.
    ASSERT_EQ(run("rub @btn0 @dummy 190\n"), 0);
    EXPECT_FALSE(scene->toolEnabled(S::Mask));
    EXPECT_EQ(opacity(kFace1 + "mask0"), 255);
    // The count survives the release: the 40th move sounded in the first drag, and the 80th to the
    // 240th give five more in the second.
    EXPECT_EQ(sounds("sounds/rubbingsound.mp3"), 6u);
}

TEST_F(SpaTest, ToolsTappedBeforeTheyAreEnabledDoNothingButTheSparkle) {
    ASSERT_EQ(walkTo(kSpaMask), 0);
    for (const char* t : {"btn1", "btn4", "btn5"}) ASSERT_EQ(run(std::string("tap @") + t + "\n"), 0);
    // Covers the dragged tools as the loop above covers the tapped ones. The full second outlasts
    // the 0.3333 s and 0.5 s delays of the shower and plucker sounds, so a sequence started by
    // mistake would be heard.
    ASSERT_EQ(run("drag @btn2 @dummy 12\nrub @btn3 @dummy 20\nwait 1\n"), 0);
    EXPECT_EQ(sounds("sounds/selection.mp3"), 0u);
    EXPECT_EQ(sounds("sounds/showerrun.mp3"), 0u);
    EXPECT_EQ(sounds("sounds/Nailscutter.mp3"), 0u);
    EXPECT_EQ(opacity(kFace1 + "mask1"), 0);
    EXPECT_EQ(opacity(kFace1 + "star1"), 0);
    EXPECT_EQ(scene->toolClip(S::Mask), "btnAni0");
    EXPECT_TRUE(scene->toolEnabled(S::Mask));
    for (S::Tool t : {S::Shower, S::Towel, S::Cream, S::Steam, S::Plucker}) EXPECT_FALSE(scene->toolEnabled(t)) << t;
}

TEST_F(SpaTest, TheIdleExpressionsCycleEveryFourSecondsThroughTheWholeLevel) {
    // The cycle starts with the opening; sample it a little after each change.
    const char* cycle[] = {"DressUpAni0", "DressUpAni1", "DressUpAni2", "DressUpAni3"};
    for (int k = 0; k < 9; ++k) {
        // Each wait is worked out from the opening and not from the previous sample, so rounding
        // to whole ticks cannot add up. Nine samples go twice round the four clips and back to the
        // first, the last at 32.1 s.
        const double at = opened + 4.0 * k + 0.1;
        ASSERT_EQ(run("wait " + std::to_string(at - now()) + "\n"), 0);
        for (int s = 0; s < 2; ++s) EXPECT_EQ(scene->expression(s), cycle[k % 4]) << "change " << k << " sister " << s;
    }
}

TEST_F(SpaTest, HomeWritesSevenAndNextSkipsToTheNailPolishLevel) {
    // The spa's own pictures that the texture cache holds.
    const auto cachedSpaPictures = [] {
        std::vector<std::string> kept;
        std::error_code ec;
        // With the error code given, a folder that cannot be opened yields an empty list instead
        // of throwing.
        const auto folder = std::filesystem::path(engine().files().resourceRoot()) / "misc" / "spa";
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
            if (engine().textures().contains(e.path().string())) kept.push_back(e.path().string());
        return kept;
    };
    // Without this check the empty list expected after leaving would prove nothing, as a wrong
    // folder gives one too.
    EXPECT_FALSE(cachedSpaPictures().empty());
    // The exit dialog keeps the scene's touches closed for its first 3 s.
    ASSERT_EQ(run("wait 3.1\ntap @home\nwait 1\nexpect store HandPointerPosition 7\n"
                  "expect scene GamePlaySceneSelection\n"),
              0);
    EXPECT_EQ(cachedSpaPictures(), std::vector<std::string>{});  // the hub holds none of them
    // Opens the level again for the other button. `scene` was set for the first opening, so the
    // checks below ask the director and the trace.
    engine().director().replaceScene(game().scenes().createLevel(7), 0);
    ASSERT_EQ(run("wait 3.1\ntap @next\nwait 1\n"), 0);
    const std::string cls = engine().director().screenClass();
    // Accepts either the real nail polish screen or the logged placeholder that stands for it; the
    // spa itself must not be a placeholder.
    EXPECT_TRUE(cls == "GamePlaySceneNailPolish" ||
                host.trace().count("log", "text", "placeholder for GamePlaySceneNailPolish") > 0)
        << cls;
    EXPECT_EQ(host.trace().count("log", "text", "placeholder for GamePlaySceneSpa"), 0u);
}

}  // namespace
}  // namespace mg
