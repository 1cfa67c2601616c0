// The solver: its option, a level that ends, a level held past its bound, and a level whose hints are
// taken away, which it must refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/solver.h"

namespace mg {
namespace {

// Checks the headless solver in two parts: the reading of its command-line option from hand-made
// argument lists, and whole runs on a freshly booted host. The runs go through solve(), which
// returns the solver's exit code and keeps its stderr text in `said`. A finished level gives 0 and
// both kinds of failure give 1, so the tests read the text to tell a passed time bound from a
// missing hint.
TEST(SolveOption, ReadsALevelNumberAndRefusesAnythingElse) {
    struct Case {
        std::vector<std::string> args;
        bool taken;
        bool error;
        unsigned level;
    } cases[] = {
        {{"--solve", "3"}, true, false, 3},    {{"--solve", "10"}, true, false, 10},
        {{"--solve"}, true, true, 0},          {{"--solve", "0"}, true, true, 0},
        {{"--solve", "11"}, true, true, 0},    {{"--solve", "x"}, true, true, 0},
        {{"--solve", "4b"}, true, true, 0},    {{"--solve", "-2"}, true, true, 0},
        {{"--monkey", "5"}, false, false, 0},
    };
    // `taken` and `error` are separate answers: a bad number after --solve is still taken but
    // fills the error, while another option is left alone without one. Level 10 is accepted, 0 and
    // 11 are not.
    for (const Case& c : cases) {
        std::vector<std::string> words{"marigold-headless"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        // The pointers lead into the strings of `words`, so that vector must not grow or change
        // after this loop.
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        int i = 1;
        SolveOptions options;
        std::string error;
        EXPECT_EQ(readSolveOption(static_cast<int>(argv.size()), argv.data(), i, options, &error), c.taken)
            << c.args[0];
        EXPECT_EQ(!error.empty(), c.error) << c.args.back();
        if (!c.error) {
            EXPECT_EQ(options.level, c.level);
        }
    }
}

class SolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        o.simulatedJava = true;
        o.noAds = true;
        o.outDir = ::testing::TempDir();
        std::string error;
        ASSERT_TRUE(host.boot(o, &error)) << error;
    }
    // Stderr is captured only around the run; the checks print `said` on failure, as the solver's
    // words would otherwise be lost.
    int solve(unsigned level, double bound = 600) {
        SolveOptions options;
        options.level = level;
        options.bound = bound;
        ::testing::internal::CaptureStderr();
        const int code = runSolver(host, options);
        said = ::testing::internal::GetCapturedStderr();
        return code;
    }
    HeadlessHost host;
    std::string said;
};

TEST_F(SolverTest, FinishesALevelFromTheBootScreen) {
    EXPECT_EQ(solve(7), 0) << said;
    EXPECT_NE(said.find("level 7 (spa) ended"), std::string::npos) << said;
}

TEST_F(SolverTest, ALevelThatDoesNotEndInTimeFailsWithTheStepItWaitedAfter) {
    // Twenty seconds is too short for level 1, and the bound comes back in the message as 20.0.
    EXPECT_EQ(solve(1, 20), 1);
    EXPECT_NE(said.find("did not end within 20.0 s, waiting after '"), std::string::npos) << said;
}

TEST_F(SolverTest, ALevelWaitingWithNoHintOnScreenFails) {
    // The fault the hint check is for: the kit's hand (the spa's only hint) never shows.
    host.setAfterTick([this] {
        // Runs after each tick, so the hand is hidden again whenever the level shows it; the node
        // may not exist yet.
        if (Node* hand = host.findNode("StuckHand")) hand->setVisible(false);
    });
    EXPECT_EQ(solve(7), 1);
    host.setAfterTick(nullptr);
    EXPECT_NE(said.find("no hint hand, hint clip or stuck hand showed"), std::string::npos) << said;
}

}  // namespace
}  // namespace mg
