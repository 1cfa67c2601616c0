// The hand for a stuck child: a level left without a touch shows the kit's hand at an enabled piece
// after six seconds (not before), and the next touch hides it; at every level's opening either the
// level's own hint or the kit's points the way once the child has waited.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/log.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "minigames/mini_game_scene.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

bool ownHandShown(Node* from) {
    for (const auto& c : from->getChildren()) {
        const std::string& n = c->getName();
        const bool hand = n.find("HandPointer") != std::string::npos ||
                          (n.size() >= 4 && n.compare(n.size() - 4, 4, "Hand") == 0);
        if (n != "StuckHand" && hand && c->isVisibleInTree()) return true;
        if (ownHandShown(c.get())) return true;
    }
    return false;
}

class StuckHintTest : public ::testing::TestWithParam<LevelRow> {
protected:
    void SetUp() override {
        setLogToStderr(false);
        const unsigned level = GetParam().number;
        layer = bootInto<MiniGameScene>(host, [level] { return game().scenes().createLevel(level); }, 1.0 / 30);
        ASSERT_NE(layer, nullptr);
    }
    HeadlessHost host;
    MiniGameScene* layer = nullptr;
};

TEST_P(StuckHintTest, SomethingPointsTheWayAfterTheOpeningAndAWait) {
    // Long enough for every opening chain (dress-up talks for 15 s) to hand the child a piece, then
    // the idle wait.
    ASSERT_EQ(host.runScript("wait 24\n"), 0);
    const StuckHint& hint = layer->stuckHint();
    if (hint.shown()) {
        ASSERT_NE(hint.pointsAt(), nullptr);
        EXPECT_TRUE(hint.pointsAt()->enabled);
    } else {
        EXPECT_TRUE(ownHandShown(layer) || layer->hintClipShown())
            << "neither the level's hand or hint clip nor the kit's hand points the way";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, StuckHintTest, ::testing::ValuesIn(levelTable()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.number); });

TEST(StuckHint, ShowsAfterSixIdleSecondsAndHidesAtATouch) {
    setLogToStderr(false);
    HeadlessHost host;
    auto* layer = bootInto<MiniGameScene>(host, [] { return game().scenes().createLevel(8); }, 1.0 / 30);
    ASSERT_NE(layer, nullptr);
    // Past the opening, with a piece waiting for the child.
    ASSERT_EQ(host.runScript("wait 12\n"), 0);
    ASSERT_TRUE(layer->stuckHint().shown());
    // A touch where no piece lies hides the hand and restarts the clock.
    ASSERT_EQ(host.runScript("tap 480 5\n"), 0);
    EXPECT_FALSE(layer->stuckHint().shown());
    ASSERT_EQ(host.runScript("wait 5.5\n"), 0);
    EXPECT_FALSE(layer->stuckHint().shown());
    ASSERT_EQ(host.runScript("wait 1\n"), 0);
    ASSERT_TRUE(layer->stuckHint().shown());
    EXPECT_TRUE(layer->stuckHint().pointsAt()->enabled);
}

TEST(StuckHint, NeverPointsAtALevelsOwnHomeButton) {
    setLogToStderr(false);
    HeadlessHost host;
    // Nail polish makes its home and next as pieces, ahead of its category buttons.
    auto* layer = bootInto<MiniGameScene>(host, [] { return game().scenes().createLevel(8); }, 1.0 / 30);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(host.runScript("wait 12\n"), 0);
    ASSERT_TRUE(layer->stuckHint().shown());
    ASSERT_NE(layer->stuckHint().pointsAt(), nullptr);
    EXPECT_FALSE(layer->stuckHint().pointsAt()->leavesLevel);
}

TEST(StuckHint, KeepsAwayWhileTheLevelsHintClipPlays) {
    setLogToStderr(false);
    HeadlessHost host;
    // Dress-up wiggles its category buttons with a looping clip once its opening is over.
    auto* layer = bootInto<MiniGameScene>(host, [] { return game().scenes().createLevel(2); }, 1.0 / 30);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(host.runScript("wait 24\n"), 0);
    EXPECT_TRUE(layer->hintClipShown());
    EXPECT_FALSE(layer->stuckHint().shown()) << "the kit's hand joins the level's own hint";
}

TEST(StuckHint, AHandOffTheScreenShowsNothing) {
    setLogToStderr(false);
    HeadlessHost host;
    auto* layer = bootInto<MiniGameScene>(host, [] { return game().scenes().createLevel(8); }, 1.0 / 30);
    ASSERT_NE(layer, nullptr);
    auto hand = Sprite::create("hintHand.png");
    Sprite* raw = hand.get();
    layer->addChild(hand, 40);
    struct Case {
        Vec2 at;
        bool shown;
    } cases[] = {{{480, 320}, true}, {{5, 5}, true}, {{254, -201}, false}, {{1400, 320}, false}, {{480, 900}, false}};
    for (const Case& c : cases) {
        raw->setPosition(c.at);
        EXPECT_EQ(drawnOnScreen(raw), c.shown) << c.at.x << " " << c.at.y;
    }
    raw->setPosition({480, 320});
    raw->setVisible(false);
    EXPECT_FALSE(drawnOnScreen(raw));
}

}  // namespace
}  // namespace mg
