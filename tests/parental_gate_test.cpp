// The parental gate over the real main menu in the headless host: its sums, right and wrong
// answers, the lock after three wrong ones in a row, the cross, the back key, and the screen beneath.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "engine/input/event_dispatcher.h"
#include "engine/services/log.h"
#include "framework/parental_gate.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

using Result = ParentalGateLayer::Result;

class ParentalGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        ParentalGateLayer::resetLockout();
        host = std::make_unique<HeadlessHost>();
        std::string error;
        ASSERT_TRUE(host->boot(HeadlessOptions{}, &error)) << error;
        ASSERT_TRUE(host->startOn("MainMenu", &error)) << error;
        host->advance(4);  // the menu and its exit overlay take touches and keys
    }
    void TearDown() override {
        host.reset();
        ParentalGateLayer::resetLockout();
        setLogToStderr(true);
    }

    // Opens a gate over the running screen; its result lands in `result`.
    ParentalGateLayer* open() {
        result.reset();
        calls = 0;
        auto gate = ParentalGateLayer::showOver(engine().director().getRunningScene(), [this](Result r) {
            result = r;
            ++calls;
        });
        host->advanceTicks(1);
        return gate.get();
    }
    void tapNode(const std::string& path) {
        Node* n = host->findNode(path);
        ASSERT_NE(n, nullptr) << path;
        host->tap(host->nodeCentre(n));
    }
    bool gateUp() const { return host->findNode("gate") != nullptr; }

    std::unique_ptr<HeadlessHost> host;
    std::optional<Result> result;
    int calls = 0;
};

TEST(GateSum, EverySumIsTwoDigitsWithOneRightAnswer) {
    std::set<int> totals;
    for (uint64_t seed = 1; seed <= 3000; ++seed) {
        Random random(seed);
        GateSum s = drawGateSum(random);
        ASSERT_GE(s.a, 2);
        ASSERT_LE(s.a, 9);
        ASSERT_GE(s.b, 2);
        ASSERT_LE(s.b, 9);
        totals.insert(s.right());
        std::set<int> distinct(s.answers.begin(), s.answers.end());
        ASSERT_EQ(distinct.size(), 3u) << "seed " << seed;
        ASSERT_GE(s.rightIndex(), 0) << "seed " << seed;
        for (int v : s.answers) {
            ASSERT_GE(v, 10) << "seed " << seed;
            ASSERT_LE(v, 19) << "seed " << seed;
            ASSERT_LE(std::abs(v - s.right()), 3) << "seed " << seed;
        }
    }
    EXPECT_EQ(totals, (std::set<int>{11, 12, 13, 14, 15, 16, 17, 18}));
}

// Answers given one gate after another: 'R' right, 'W' wrong; the last gate's result and whether
// the next gate opens shut.
TEST_F(ParentalGateTest, AnswersInARow) {
    struct Case {
        const char* answers;
        Result last;
        bool locked;
    } cases[] = {
        {"R", Result::Passed, false},
        {"W", Result::Refused, false},
        {"WW", Result::Refused, false},
        {"WWW", Result::Refused, true},
        {"WWRW", Result::Refused, false},
        {"WWRWW", Result::Refused, false},
        {"WWRWWW", Result::Refused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        ParentalGateLayer::resetLockout();
        for (const char* a = c.answers; *a; ++a) {
            ASSERT_NE(open(), nullptr);
            tapNode(*a == 'R' ? "gate/right" : "gate/wrong");
            host->advanceTicks(1);
            ASSERT_FALSE(gateUp());
            ASSERT_EQ(calls, 1);
        }
        EXPECT_EQ(result, c.last);
        ParentalGateLayer* next = open();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->isLocked(), c.locked);
        next->finish(Result::Closed);
    }
}

TEST_F(ParentalGateTest, NamedAnswersAreTheRightAndAWrongButton) {
    ParentalGateLayer* gate = open();
    ASSERT_NE(gate, nullptr);
    const GateSum& s = gate->sum();
    Vec2 right = host->nodeCentre(host->findNode("gate/right"));
    Vec2 wrong = host->nodeCentre(host->findNode("gate/wrong"));
    for (int i = 0; i < 3; ++i) {
        Vec2 c = host->nodeCentre(host->findNode("gate/answer" + std::to_string(i)));
        bool isRight = s.answers[static_cast<size_t>(i)] == s.right();
        EXPECT_EQ(c == right, isRight) << i;
        if (c == wrong) {
            EXPECT_FALSE(isRight) << i;
        }
    }
}

TEST_F(ParentalGateTest, LockHoldsAcrossGatesForThirtySecondsOfGameTime) {
    for (int i = 0; i < 3; ++i) {
        open();
        tapNode("gate/wrong");
    }
    ParentalGateLayer* gate = open();
    ASSERT_TRUE(gate->isLocked());
    EXPECT_TRUE(host->findNode("gate/wait")->isVisibleInTree());
    EXPECT_FALSE(host->findNode("gate/answer0")->isVisibleInTree());
    // Where the answers were, taps do nothing while shut.
    for (int i = 0; i < 3; ++i) host->tap(host->nodeCentre(host->findNode("gate/answer" + std::to_string(i))));
    EXPECT_TRUE(gateUp());
    EXPECT_FALSE(result.has_value());
    // The cross closes it; reopened at once it is still shut.
    tapNode("gate/close");
    EXPECT_EQ(result, Result::Closed);
    host->advance(10);
    gate = open();
    ASSERT_TRUE(gate->isLocked());
    EXPECT_NEAR(ParentalGateLayer::lockSecondsLeft(), 20, 0.1);
    // Left open, the sum comes back when the lock ends, and a right answer passes.
    host->advance(20.1);
    EXPECT_FALSE(gate->isLocked());
    EXPECT_TRUE(host->findNode("gate/answer0")->isVisibleInTree());
    EXPECT_FALSE(host->findNode("gate/wait")->isVisibleInTree());
    tapNode("gate/right");
    EXPECT_EQ(result, Result::Passed);
}

TEST_F(ParentalGateTest, BackKeyRefusesAndReachesNothingElse) {
    open();
    engine().events().dispatchKey(KeyCode::Back, true);
    engine().events().dispatchKey(KeyCode::Back, false);
    host->advanceTicks(1);
    EXPECT_EQ(result, Result::Refused);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gateUp());
    EXPECT_FALSE(screenState().exitDialogShown);
    // A refusal by the back key is not a wrong answer.
    for (int i = 0; i < 3; ++i) {
        open();
        engine().events().dispatchKey(KeyCode::Back, false);
    }
    EXPECT_FALSE(open()->isLocked());
}

TEST_F(ParentalGateTest, NothingBeneathTakesTouchesWhileItIsUp) {
    Node* play = host->findNode("MainMenu/Play");
    Node* more = host->findNode("MainMenu/moreFun");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(more, nullptr);
    Vec2 playAt = host->nodeCentre(play);
    size_t eventsBefore = host->trace().events().size();
    open();
    host->tap(host->nodeCentre(more));  // outside the panel, on the shade
    host->tap({230, 320});              // on the panel, off its buttons
    host->advance(3);
    EXPECT_TRUE(gateUp());
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(engine().director().screenClass(), "MainMenu");
    for (size_t i = eventsBefore; i < host->trace().events().size(); ++i) {
        const std::string& name = host->trace().events()[i].name;
        EXPECT_TRUE(name != "url" && name != "scene") << host->trace().events()[i].toJson();
    }
    tapNode("gate/close");
    EXPECT_EQ(result, Result::Closed);
    EXPECT_EQ(calls, 1);
    // Gone, the menu takes its touches again.
    host->tap(playAt);
    host->advance(3);
    EXPECT_EQ(engine().director().screenClass(), "GamePlaySceneSelection");
}

TEST_F(ParentalGateTest, ScriptShowsPassesAndFailsIt) {
    std::string script =
        "mark\n"
        "gate\n"
        "tap @gate/wrong\n"
        "expect trace gate result=refused\n"
        "gate\n"
        "tap @gate/right\n"
        "expect trace gate result=passed\n";
    EXPECT_EQ(host->runScript(script), 0);
    EXPECT_FALSE(gateUp());
}

}  // namespace
}  // namespace mg
