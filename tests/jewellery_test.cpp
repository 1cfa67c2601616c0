// Jewellery making played headless: the whole level from the opening to the popup with its timings,
// and the cases around busy choices, the style and colour grids, drawing, earrings and stones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "minigames/jewellery_making/jewellery_making.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"
#include "tests/support/jewellery_walk.h"

namespace mg {
namespace {

using J = GamePlaySceneJewleryMaking;
// One tick at 30 per second, with a small allowance for rounding. Timed events happen on ticks, so
// a measured delay may be off by up to one tick.
constexpr double kTick = 1.0 / 30 + 1e-6;

class JewelleryTest : public LevelTest<J> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openLevel(5, 0.05));
        ASSERT_TRUE(waitForOpening(host, "GamePlaySceneJewleryMaking", "sounds/jewallryMakingstart.mp3", 0));
        start = timeOf("sound", "path", "sounds/jewallryMakingstart.mp3");
    }
    void TearDown() override { setLogToStderr(true); }

    // Plays the walk's steps [from, to).
    void walk(int from, int to) {
        const auto& steps = jewelleryWalk();
        for (int i = from; i < to; ++i) {
            ASSERT_EQ(runStep(host, steps[static_cast<size_t>(i)]), 0) << steps[static_cast<size_t>(i)].name;
            shot(steps[static_cast<size_t>(i)].name);
        }
    }
    // Screenshots for looking at by hand: MARIGOLD_SHOTS=/tmp/shots build/jewellery_test
    void shot(std::string name) {
        const char* dir = std::getenv("MARIGOLD_SHOTS");
        if (!dir) return;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        name = "jewellery_" + std::to_string(++shots) + "_" + name;
        std::string err;
        ASSERT_TRUE(host.writeShot(name, &err)) << err;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::filesystem::copy_file(::testing::TempDir() + name + ".png", std::string(dir) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    double timeOf(const std::string& event, const std::string& key, const std::string& value, double after = 0) const {
        return traceTime(host, event, key, value, after);
    }
    size_t cheers() const {
        size_t n = 0;
        for (int r = 0; r < 4; ++r) n += sounds("sounds/NeckleStoneApply/" + std::to_string(r) + ".mp3");
        return n;
    }

    double start = 0;
    int shots = 0;
};

TEST_F(JewelleryTest, PlaysNecklaceEarringsAndBraceletToTheLevelUpPopup) {
    shot("opening");
    // Tool 0 wakes 3 s after the opening.
    host.advance(start + 2.9 - now());
    EXPECT_FALSE(scene->toolEnabled(0));
    walk(kJewelleryOpening, kJewelleryOutline);
    EXPECT_TRUE(scene->toolEnabled(0));

    // Drawing: 240 counted moves, a pencil sound every 40, then the chain of the next tools.
    double t = now();
    walk(kJewelleryOutline, kJewelleryDrill);
    EXPECT_EQ(sounds("sounds/PencilSounds.mp3"), 6u);
    EXPECT_EQ(opacity("NeckleBg/item0"), 255);
    const double drawn = timeOf("sound", "path", "sounds/star-particles-3.mp3", t) - 0.5;
    EXPECT_NEAR(timeOf("sound", "path", "sounds/cuttingcrownstr.mp3", t) - drawn, 1.5, kTick);
    EXPECT_TRUE(scene->toolEnabled(1));

    t = now();
    ASSERT_EQ(run(jewelleryWalk()[kJewelleryDrill].act + "wait 3\n"), 0);
    shot("drilling");
    ASSERT_EQ(run("wait 3.7\n"), 0);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/drillcutter.mp3", t) - t, 0.5, kTick);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/star-particles-3.mp3", t) - t, 5.6666, kTick);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/goldenspraystr.mp3", t) - t, 6.6666, kTick);
    EXPECT_FALSE(scene->toolEnabled(1));

    t = now();
    walk(kJewelleryPolish, kJewelleryChain);
    EXPECT_EQ(sounds("sounds/rubbingsound.mp3"), 6u);
    EXPECT_EQ(opacity("NeckleBg/item2"), 255);
    EXPECT_EQ(opacity("NeckleBg/item1"), 0);
    EXPECT_EQ(opacity("NeckleBg/item0"), 0);
    EXPECT_EQ(sounds("sounds/PopUpComeSound.mp3"), 1u);

    t = now();
    walk(kJewelleryChain, kJewelleryStyle);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/chainselect.mp3", t) - t, 0.6666, kTick);
    walk(kJewelleryStyle, kJewelleryColours);
    EXPECT_EQ(scene->chosenStyle(), 1);
    EXPECT_EQ(picture("gridstyleColour/stylebtn5"), "NeckleStoneApply/Small2/6.png");
    EXPECT_EQ(picture("NeckleBg/dummy/stone1"), "NeckleStoneApply/2/1.png");
    EXPECT_TRUE(visible("NeckleBg/dummy/stone2"));

    walk(kJewelleryColours, kJewelleryColoursDone);
    EXPECT_EQ(scene->chosenColour(), 5);
    EXPECT_EQ(picture("NeckleBg/dummy/stone1"), "NeckleStoneApply/2/5.png");
    EXPECT_EQ(picture("NeckleBg/dummy/stone2"), "NeckleStoneApply/2/5.png");
    EXPECT_EQ(cheers(), 2u);

    t = now();
    walk(kJewelleryColoursDone, kJewelleryGlue);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/glueaddstr.mp3", t) - t, 2.0, kTick);
    t = now();
    walk(kJewelleryGlue, kJewelleryBigStone);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/gluedropsound.mp3", t) - t, 0.5, kTick);
    EXPECT_EQ(sounds("sounds/gluedropsound.mp3"), 2u);
    const Vec2 hand = host.findNode("HandPointer")->getPosition();
    EXPECT_NEAR(hand.x, 743.39, 0.01);
    EXPECT_NEAR(hand.y, 359.38, 0.01);
    walk(kJewelleryBigStone, kJewelleryEarring1);
    EXPECT_FALSE(visible("HandPointer"));
    EXPECT_EQ(sounds("sounds/big-stone-apply.mp3"), 1u);

    // Earrings: each pick dresses the left earring and its pair.
    walk(kJewelleryEarring1, kJewelleryDesignGrid);
    EXPECT_EQ(scene->earringRounds(), 3);
    EXPECT_EQ(picture("EarringMakingBg/stand/DressUpitem0"), "earingMaking/Appleditem1/2.png");
    EXPECT_EQ(picture("EarringMakingBg/stand/Item0"), "earingMaking/Appleditem1/2.png");
    EXPECT_EQ(picture("EarringMakingBg/stand/DressUpitem1"), "earingMaking/Appleditem2/4.png");
    EXPECT_EQ(picture("EarringMakingBg/stand/Item2"), "earingMaking/Appleditem3/6.png");
    EXPECT_EQ(sounds("sounds/DressUpselection.mp3"), 3u);

    walk(kJewelleryDesignGrid, kJewelleryStoneGrid);
    EXPECT_EQ(scene->chosenDesign(), 3);
    EXPECT_EQ(picture("BarselectBg/stand/Design1"), "BracelateMaking/chain/3.png");

    walk(kJewelleryStoneGrid, kJewelleryStone5);
    EXPECT_EQ(scene->placedStones(), 4);
    t = now();
    walk(kJewelleryStone5, kJewellerySteps);
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(picture("BarselectBg/stand/stone" + std::to_string(s)),
                  "BracelateMaking/Diamonds/" + std::to_string(s) + "/" + std::to_string(s) + ".png");
    for (int k = 0; k < J::kStones; ++k) EXPECT_FALSE(scene->stoneEnabled(k));
    EXPECT_FALSE(scene->getChildByName("home")->isVisible());
    EXPECT_FALSE(scene->getChildByName("next")->isVisible());
    EXPECT_EQ(host.trace().count("capture"), 0u);   // no camera in this scene
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});

    // The popup's next leads to shoe making, and none of the workshop's pictures stay cached.
    EXPECT_TRUE(engine().textures().contains(engine().files().fullPathForFilename("jewellery/bg.png")));
    ASSERT_EQ(run("wait 1.5\ntap @next_btn\nwait 1\n"), 0);
    EXPECT_TRUE(timeOf("log", "text", "placeholder for GamePlaySceneShoesMaking") >= 0 ||
                engine().director().screenClass() == "GamePlaySceneShoesMaking");
    engine().textures().removeUnused();
    for (const char* picture : {"jewellery/bg.png", "jewellery/pendantGold.png", "NeckleStoneApply/2/5.png",
                                "earingMaking/Appleditem1/2.png", "BracelateMaking/chain/3.png"})
        EXPECT_FALSE(engine().textures().contains(engine().files().fullPathForFilename(picture))) << picture;
}

TEST_F(JewelleryTest, ThePopupsReplayStartsTheWorkshopAgain) {
    walk(kJewelleryOpening, kJewellerySteps);
    ASSERT_EQ(run("wait 1.5\ntap @replay\nwait 1\nexpect scene GamePlaySceneJewleryMaking\n"), 0);
    ASSERT_TRUE(waitForOpening(host, "GamePlaySceneJewleryMaking", "sounds/jewallryMakingstart.mp3", now() - 1.5));
    auto* again = dynamic_cast<J*>(engine().director().getRunningScene()->getChildren().front().get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->placedStones(), 0);
    EXPECT_EQ(again->earringRounds(), 0);
}

TEST_F(JewelleryTest, TheFifthStoneOpensThePopupAfterItsTwoDelays) {
    // Stops with four stones placed and the fifth back in its row.
    walk(kJewelleryOpening, kJewelleryStone5);
    // Carried tick by tick until it lands in the last slot.
    const Vec2 from = host.nodeCentre(host.findNode("BarselectBg/stone4"));
    const Vec2 to = host.nodeCentre(host.findNode("BarselectBg/dummy4"));
    host.touch(TouchPhase::Began, from);
    // Stays at -1 until the stone is seen in its slot, which also ends the loop below.
    double placed = -1;
    // The stone is placed during a move, not at the release. Moving one twelfth of the way per
    // tick gives the moment of placing to the exact tick, and the delays below are counted from
    // it.
    for (int i = 1; i <= 12 && placed < 0; ++i) {
        host.advanceTicks(1);
        host.touch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / 12));
        if (visible("BarselectBg/stand/stone5")) placed = now();
    }
    host.touch(TouchPhase::Ended, to);
    // Without this moment the waits below would be meaningless, so the test stops here.
    ASSERT_GE(placed, 0);
    // Advances to a point counted from the placing, whatever time the drag itself has used up.
    host.advance(placed + 0.7 - now());
    for (int k = 0; k < J::kStones; ++k) EXPECT_FALSE(scene->stoneEnabled(k)) << k;
    // The popup is due about one second after the first delay of 0.6666 s. At 1.6166 s it must not
    // be there yet, and a tenth of a second later it must.
    host.advance(placed + 0.6666 + 0.95 - now());
    EXPECT_EQ(host.findNode("LevelUp"), nullptr);
    EXPECT_NEAR(timeOf("sound", "path", "sounds/braslet-stone-dragged.mp3", placed) - placed, 0.6666, kTick);
    host.advance(0.1);
    EXPECT_NE(host.findNode("LevelUp"), nullptr);
}

// The fifth stone placed while the fourth's chain is still running: one popup, and the stones stay off.
TEST_F(JewelleryTest, AFifthStoneRightAfterTheFourthKeepsTheStonesOff) {
    // Plays up to the point where three stones are placed.
    walk(kJewelleryOpening, kJewelleryStone4);
    ASSERT_EQ(run(jewelleryWalk()[kJewelleryStone4].act), 0);   // stone 3 into slot 3; stone 4 keeps its flag
    ASSERT_TRUE(scene->stoneEnabled(4));
    // Only the action is run, without the walk's checks and waits, so the fifth stone lands while
    // the fourth's delays are still counting.
    ASSERT_EQ(run(jewelleryWalk()[kJewelleryStone5].act), 0);
    ASSERT_EQ(scene->placedStones(), 5);
    host.advance(2.0);   // past the fourth's "enable the five stones"
    for (int k = 0; k < J::kStones; ++k) EXPECT_FALSE(scene->stoneEnabled(k)) << k;
    // One popup, from the fifth stone's chain only.
    int popups = 0;
    // Adds 1 for each child with that name. Finding a node by name would not reveal a second
    // popup.
    for (const auto& n : scene->getChildren()) popups += n->getName() == "LevelUp";
    EXPECT_EQ(popups, 1);
    // The sound is played for each stone, also for the two whose delays overlap.
    EXPECT_EQ(sounds("sounds/braslet-stone-dragged.mp3"), 5u);
}

// While a colour or a design is applied every touch is refused, home included.
TEST_F(JewelleryTest, AChoiceBeingAppliedRefusesEveryTouch) {
    struct Case {
        const char* name;
        int from, upTo;         // walk steps that lead to the grid (the cases run in turn)
        const char* choose;
    } cases[] = {
        {"colour", kJewelleryOpening, kJewelleryColours, "tap @gridstyleColour/stylebtn0\n"},
        {"design", kJewelleryColours, kJewelleryDesign, "tap @Designgrid/design0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walk(c.from, c.upTo);
        ASSERT_EQ(run(std::string(c.choose) + "wait 0.5\ntap @home\nwait 0.1\n"), 0);
        EXPECT_EQ(engine().director().screenClass(), "GamePlaySceneJewleryMaking");
        host.advance(0.2);
        const size_t before = cheers();
        ASSERT_EQ(run(c.choose), 0);   // the same choice again, now taken
        host.advance(0.7);
        EXPECT_EQ(cheers(), before + 1);
    }
}

TEST_F(JewelleryTest, TheStyleIsFinalAndColoursPageThreeAtATime) {
    walk(kJewelleryOpening, kJewelleryStyle);
    // The style and colour grids each have two arrow buttons for turning pages.
    ASSERT_EQ(run("tap @gridstyle/girdbtn1\n"), 0);   // page two of the styles
    EXPECT_FALSE(visible("gridstyle/stylebtn0"));
    EXPECT_TRUE(visible("gridstyle/stylebtn4"));
    // The wait covers the change from the style grid to the colours.
    ASSERT_EQ(run("tap @gridstyle/stylebtn4\nwait 2.1\n"), 0);
    EXPECT_EQ(scene->chosenStyle(), 4);
    // Neither the other styles nor the arrows answer any more.
    ASSERT_EQ(run("tap @gridstyle/stylebtn3\ntap @gridstyle/girdbtn2\n"), 0);
    // Style 3 sits on the same page as the chosen one, so its tap fails because the choice is
    // final and not because it is hidden.
    EXPECT_EQ(scene->chosenStyle(), 4);
    EXPECT_TRUE(visible("gridstyle/stylebtn4"));
    EXPECT_FALSE(visible("gridstyle/stylebtn0"));

    // Colours: a page shows exactly three; hidden ones do not answer.
    auto shown = [&] {
        // Reads all six buttons at once, so a page with too many or too few of them fails as well.
        std::vector<bool> v;
        for (int k = 0; k < 6; ++k) v.push_back(visible("gridstyleColour/stylebtn" + std::to_string(k)));
        return v;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false, false}));
    ASSERT_EQ(run("tap @gridstyleColour/girdbtn1\n"), 0);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, true, true}));
    ASSERT_EQ(run("tap @gridstyleColour/girdbtn2\n"), 0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false, false}));

    // A colour chosen again replaces both set stones; only done ends the step.
    ASSERT_EQ(run("tap @gridstyleColour/stylebtn0\nwait 0.7\ntap @gridstyleColour/stylebtn2\nwait 0.7\n"), 0);
    // Style 4 is the folder "5", and button 2 is the picture "3.png".
    EXPECT_EQ(picture("NeckleBg/dummy/stone1"), "NeckleStoneApply/5/3.png");
    EXPECT_EQ(picture("NeckleBg/dummy/stone2"), "NeckleStoneApply/5/3.png");
    // Choosing colours, even twice, does not wake the next tool.
    EXPECT_FALSE(scene->toolEnabled(5));
    ASSERT_EQ(run("tap @gridstyleColour/done\nwait 2.1\n"), 0);
    EXPECT_TRUE(scene->toolEnabled(5));
    // After done the colour buttons no longer answer, so the colour stays at 3.
    ASSERT_EQ(run("tap @gridstyleColour/stylebtn1\nwait 0.7\n"), 0);
    EXPECT_EQ(scene->chosenColour(), 3);
}

TEST_F(JewelleryTest, AnEarlyReleaseKeepsTheDrawingAndWakesTheToolHalfASecondLater) {
    walk(kJewelleryOpening, kJewelleryOutline);
    // Half drawn, still held: the hint hand shows where to draw until the pencil reaches the plate.
    const Vec2 plate = host.nodeCentre(host.findNode("NeckleBg/item0"));
    // Held on the pencil without moving, which is when the hint has to be on show.
    host.touch(TouchPhase::Began, host.nodeCentre(host.findNode("NeckleBg/btn1")));
    host.advanceTicks(1);
    EXPECT_TRUE(visible("HandPointer"));
    host.touch(TouchPhase::Moved, plate + Vec2{-200, 0});
    shot("drawing starts");
    // Lets go early. The pause that follows outlasts the half second before the tool can be picked
    // up again.
    host.touch(TouchPhase::Ended, plate + Vec2{-200, 0});
    host.advance(0.6);
    ASSERT_EQ(run("rub @NeckleBg/btn1 @NeckleBg/item0 99\n"), 0);   // 100 counted moves
    // Each counted move adds one to the opacity, so 100 moves give 100. The release does not take
    // them back.
    EXPECT_EQ(opacity("NeckleBg/item0"), 100);
    // Sounds come at moves 40 and 80.
    EXPECT_EQ(sounds("sounds/PencilSounds.mp3"), 2u);
    EXPECT_FALSE(scene->toolEnabled(0));
    const Node* pencil = host.findNode("NeckleBg/btn1");
    // The pencil is back at its resting size although the tool is still off.
    EXPECT_FLOAT_EQ(pencil->getScale(), 0.7f);
    EXPECT_FALSE(visible("HandPointer"));
    // Checked at 0.45 s and at 0.55 s, on either side of the half second.
    host.advance(0.45);
    EXPECT_FALSE(scene->toolEnabled(0));
    host.advance(0.1);
    EXPECT_TRUE(scene->toolEnabled(0));
    // A move away from the outline draws nothing.
    ASSERT_EQ(run("drag @NeckleBg/btn1 420 560 6\n"), 0);
    EXPECT_EQ(opacity("NeckleBg/item0"), 100);
    host.advance(0.6);
    // These moves are added to the 100 kept from before and pass the 240 needed. The drawing then
    // jumps to full opacity, and the sound count stays at 6.
    ASSERT_EQ(run("rub @NeckleBg/btn1 @NeckleBg/item0 145\n"), 0);
    EXPECT_EQ(opacity("NeckleBg/item0"), 255);
    EXPECT_EQ(sounds("sounds/PencilSounds.mp3"), 6u);
}

TEST_F(JewelleryTest, EarringPicksApplyInTurnOnASharedPageUntilTheThirdDone) {
    walk(kJewelleryOpening, kJewelleryEarring1);
    // Opening a category does not claim the touch: its end never reaches the scene, the sparkle runs on.
    const Vec2 button = host.nodeCentre(host.findNode("EarringMakingBg/btn0"));
    // The button's centre is kept because the particle emitter that followed the touch is
    // recognised below by having exactly this position.
    host.tap(button);
    const ParticleEmitter* sparkle = nullptr;   // the one that went to the touch
    for (const auto& n : scene->getChildren())
        if (auto* e = dynamic_cast<const ParticleEmitter*>(n.get()); e && e->getPosition() == button) sparkle = e;
    ASSERT_NE(sparkle, nullptr);
    // Still active after the tap has ended, which shows that the scene's own handler did not get
    // the end of the touch.
    EXPECT_TRUE(sparkle->isActive());
    // Two picks in flight: when the first lands, its pair is dressed from its own number.
    ASSERT_EQ(run("tap @cell0\nwait 0.3\ntap @cell2\nwait 0.45\n"), 0);
    // About 0.75 s after the first pick it has landed, while the second, made 0.3 s later, is
    // still on its way. The first must therefore show its own picture "1.png" and not the later
    // choice.
    EXPECT_EQ(picture("EarringMakingBg/stand/DressUpitem0"), "earingMaking/Appleditem1/1.png");
    EXPECT_EQ(picture("EarringMakingBg/stand/Item0"), "earingMaking/Appleditem1/1.png");
    ASSERT_EQ(run("wait 0.35\n"), 0);
    // The later pick then replaces both earrings of the pair.
    EXPECT_EQ(picture("EarringMakingBg/stand/DressUpitem0"), "earingMaking/Appleditem1/3.png");
    EXPECT_EQ(picture("EarringMakingBg/stand/Item0"), "earingMaking/Appleditem1/3.png");
    ASSERT_EQ(run("tap @grid/girdbtn2\ntap @cell10\nwait 0.8\n"), 0);   // back from page 0 wraps to page 1
    EXPECT_EQ(picture("EarringMakingBg/stand/DressUpitem0"), "earingMaking/Appleditem1/4.png");
    // Three picks were applied in the same round: a pick may be changed until done is tapped.
    EXPECT_EQ(sounds("sounds/DressUpselection.mp3"), 3u);
    ASSERT_EQ(run("tap @EarringMakingBg/donebtn\nwait 1.1\ntap @EarringMakingBg/btn1\n"), 0);
    EXPECT_TRUE(visible("cell110"));   // the page stayed on 1
    ASSERT_EQ(run("tap @grid/girdbtn1\n"), 0);   // forward from page 1 wraps to page 0
    EXPECT_TRUE(visible("cell100"));
    ASSERT_EQ(run("tap @EarringMakingBg/donebtn\nwait 1.1\ntap @EarringMakingBg/btn2\ntap @EarringMakingBg/donebtn\n"),
              0);
    EXPECT_EQ(scene->earringRounds(), 3);
    // Nothing can be picked any more, even with the cells shown again.
    const size_t applied = sounds("sounds/DressUpselection.mp3");
    // Shows the panel and a cell by force, so that the tap lands on a cell that is there. The
    // refusal must then come from the finished rounds and not from hidden nodes.
    Node* panel = host.findNode("grid");
    panel->setVisible(true);
    host.findNode("cell200")->setVisible(true);
    host.tap(host.nodeCentre(host.findNode("cell200")));
    host.advance(1);
    EXPECT_EQ(sounds("sounds/DressUpselection.mp3"), applied);
    // No picture is under way to the earring, so the tap did not even start a pick.
    EXPECT_EQ(host.findNode("flight"), nullptr);
}

// Follows one stone through placing, returning, a refused drop and a second placing.
TEST_F(JewelleryTest, StonesGoIntoFreeSlotsOnlyAndAStoneCanBeUsedAgain) {
    walk(kJewelleryOpening, kJewelleryStone1);
    EXPECT_TRUE(visible("BarselectBg/HandPointer"));
    Node* stone0 = host.findNode("BarselectBg/stone0");
    // Remembered in the parent's coordinates, to compare with after each return.
    const Vec2 rest = stone0->getPosition();
    ASSERT_EQ(run("drag @BarselectBg/stone0 @BarselectBg/dummy0 12\n"), 0);
    EXPECT_TRUE(visible("BarselectBg/stand/stone1"));
    // The placed stone is off at once while its neighbour still answers, so another stone can be
    // placed during the delay.
    EXPECT_FALSE(scene->stoneEnabled(0));
    EXPECT_TRUE(scene->stoneEnabled(1));
    EXPECT_FALSE(stone0->isVisible());   // hidden until the stone grid comes back
    host.advance(0.7);
    // Visible again after 0.7 s but not usable before the stone grid has come back, which the next
    // second covers.
    EXPECT_TRUE(stone0->isVisible());
    EXPECT_FALSE(scene->stoneEnabled(0));
    host.advance(1.0);
    EXPECT_TRUE(scene->stoneEnabled(0));
    EXPECT_EQ(stone0->getPosition(), rest);   // back in the row with the others

    // Dropped on the occupied slot 0: not placed; the release puts it back.
    ASSERT_EQ(run("drag @BarselectBg/stone0 @BarselectBg/dummy0 12\n"), 0);
    // The count and the picture in the slot are unchanged, so an occupied slot is neither
    // overwritten nor counted twice.
    EXPECT_EQ(scene->placedStones(), 1);
    EXPECT_EQ(picture("BarselectBg/stand/stone1"), "BracelateMaking/Diamonds/1/1.png");
    EXPECT_EQ(stone0->getPosition(), rest);
    // A refused drop leaves the stone usable straight away, without the delay that follows a
    // placing.
    EXPECT_TRUE(scene->stoneEnabled(0));
    EXPECT_TRUE(visible("BarselectBg/HandPointer"));

    // Between free slots 1 and 2 the lower-numbered one takes it.
    const Vec2 a = host.nodeCentre(host.findNode("BarselectBg/dummy1"));
    const Vec2 b = host.nodeCentre(host.findNode("BarselectBg/dummy2"));
    // The exact midpoint, so that neither slot is nearer and only their order can decide.
    const Vec2 between = (a + b) * 0.5f;
    const Vec2 from = host.nodeCentre(host.findNode("BarselectBg/stone0"));
    host.touch(TouchPhase::Began, from);
    host.advanceTicks(1);
    // Goes first to the midpoint's column, close to the row, and only then to the midpoint itself.
    // The stone thus reaches both slots in the same move and does not touch one before the other.
    host.touch(TouchPhase::Moved, {between.x, from.y + 60});
    host.advanceTicks(1);
    host.touch(TouchPhase::Moved, between);
    host.advanceTicks(1);
    host.touch(TouchPhase::Ended, between);
    EXPECT_TRUE(visible("BarselectBg/stand/stone2"));
    // One stone fills one slot, even when two are within reach.
    EXPECT_FALSE(visible("BarselectBg/stand/stone3"));
    EXPECT_EQ(picture("BarselectBg/stand/stone2"), "BracelateMaking/Diamonds/2/1.png");   // the same stone again
}

}  // namespace
}  // namespace mg
