// Action timing at and between their ends, composition, easing ends, stop-all and node lifetime.
#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "engine/action/steps.h"
#include "test_support.h"

namespace mg {
namespace {

using test::EngineTest;
// Time moves only when a test calls ticks(n), in steps of 1/30 s, so durations below are chosen as
// tick counts: 0.1 s is 3 ticks and 0.3 s is 9.
class ActionTest : public EngineTest {};

TEST_F(ActionTest, MoveArrivesExactlyAfterItsTicks) {
    auto n = addNode();
    n->runAction(moveTo(0.7, {70, 0}));
    ticks(10);
    EXPECT_NEAR(n->getPositionX(), 10 * 70.0 / 21, 1e-3);
    ticks(10);
    // Tick 20 of 21 gives about 66.7, so a move that ends one tick early fails here.
    EXPECT_LT(n->getPositionX(), 70.0f);
    ticks(1);  // the 21st tick: 0.7 s
    EXPECT_FLOAT_EQ(n->getPositionX(), 70.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, IntervalActionsReachTheirEndValues) {
    auto n = addNode();
    n->setScale(2);
    // The two relative actions start from rotation 0 and position (0, 0), so their end values
    // equal their deltas.
    n->runAction(spawn({scaleTo(0.3, 0.5f), rotateBy(0.3, 90), fadeTo(0.3, 10), tintTo(0.3, {10, 20, 30}),
                        moveBy(0.3, {5, -5})}));
    ticks(9);
    EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(n->getRotation(), 90.0f);
    EXPECT_EQ(n->getOpacity(), 10);
    EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(n->getPosition(), (Vec2{5, -5}));
}

struct EaseCase {
    const char* name;
    float (*curve)(float);
    // The cubic gives 0.5 cubed, 0.125; the in-out curves are symmetric and cross at 0.5.
    float middle;  // value at t = 0.5
};

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
    const EaseCase cases[] = {{"cubicIn", easeCubicIn, 0.125f},
                              {"cubicInOut", easeCubicInOut, 0.5f},
                              {"exponentialInOut", easeExponentialInOut, 0.5f},
                              {"bounceInOut", easeBounceInOut, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(0), 0, 1e-6);
        EXPECT_NEAR(c.curve(1), 1, 1e-6);
        EXPECT_NEAR(c.curve(0.5f), c.middle, 0.01f);
    }
}

TEST_F(ActionTest, ChainStepFiresAtFirstTickAtOrAfterTheSumOfWaits) {
    auto n = addNode();
    std::vector<long long> fired;
    auto now = [] { return engine().director().ticks(); };
    // A wait counts from the step before it, so the due times are 0.1, 0.1, 0.35 and 1.35 s.
    runSteps(n.get(), {{0.1, [&] { fired.push_back(now()); }},
                       {0.0, [&] { fired.push_back(now()); }},
                       {0.25, [&] { fired.push_back(now()); }},
                       {1.0, [&] { fired.push_back(now()); }}});
    ticks(60);
    // 0.1 s = 3 ticks; the instant step in the same tick; 0.35 s → tick 11 (10.5 rounded up); 1.35 s → 41.
    ASSERT_EQ(fired.size(), 4u);
    // The size check above is an ASSERT because these indexes would read past the end of a shorter
    // vector.
    EXPECT_EQ(fired[0], 3);
    EXPECT_EQ(fired[1], 3);
    EXPECT_EQ(fired[2], 11);
    EXPECT_EQ(fired[3], 41);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTime) {
    auto n = addNode();
    int count = 0;
    // A round lasts 1.5 ticks, so calls fall on ticks 2, 3, 5, 6 and so on. Dropping the leftover
    // half tick would stretch a round to 2 ticks and give 15 calls.
    n->runAction(repeatForever(sequence({delay(0.05), call([&] { ++count; })})));
    ticks(30);  // 1 s: exactly 20 rounds, not one per tick
    EXPECT_EQ(count, 20);
}

TEST_F(ActionTest, RepeatRunsItsCount) {
    auto n = addNode();
    int count = 0;
    n->runAction(repeat(sequence({delay(0.1), call([&] { ++count; })}), 3));
    // Three rounds need 9 ticks; the other 21 would expose a fourth.
    ticks(30);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StopAllFromInsideAChainEndsIt) {
    auto n = addNode();
    int after = 0;
    runSteps(n.get(), {{0.1, [&] { n->stopAllActions(); }}, {0.1, [&] { ++after; }}});
    // Stopped around tick 3, the move has covered about 10 of its 100 units; the bound of 20
    // allows up to 6 ticks.
    n->runAction(moveBy(1, {100, 0}));
    ticks(30);
    EXPECT_EQ(after, 0);
    EXPECT_LT(n->getPositionX(), 20.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsDieWithTheirNode) {
    int calls = 0;
    {
        auto n = addNode();
        n->runAction(sequence({delay(0.1), call([&] { ++calls; })}));
        // This drops the parent's reference and the end of the block drops n, so the node dies
        // before its delay is over.
        n->removeFromParent();
    }
    ticks(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine().actions().totalActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceIsSafe) {
    auto n = addNode();
    std::weak_ptr<Node> weak = n;
    n->runAction(sequence({delay(0.1), removeSelf(), call([] {})}));
    // From here the scene tree keeps the node alive, so removeSelf() releases it while its own
    // sequence still has a step to run.
    n.reset();
    ticks(5);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsNotRunning) {
    auto n = Node::create();
    n->runAction(moveTo(0.1, {10, 0}));
    ticks(5);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    scene->addChild(n);
    // Three ticks are the whole 0.1 s, so the move starts from zero once the node is in the scene.
    ticks(3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.0f);
}

TEST_F(ActionTest, EasedSequenceRunsEveryStepOnce) {
    auto n = addNode();
    int calls = 0;
    // The bounce curve runs backwards in places, so the sequence's progress can go back over
    // steps. The call sits at 0.6 of 1.2 s, exactly the middle, and must still count once.
    n->runAction(easeBounceInOutAction(sequence({delay(0.3), scaleTo(0.3, 1.1f), call([&] { ++calls; }),
                                                 delay(0.3), scaleTo(0.3, 1.0f)})));
    ticks(36);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
}

}  // namespace
}  // namespace mg
