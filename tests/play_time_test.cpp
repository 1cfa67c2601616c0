// Play time: the clock counts foreground game time only, starts again on a new day, lasts across
// restarts the same day; when it is up, the break screen follows a level's end (never its middle),
// and only the grown-ups' gate leads back, with the clock started again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"
#include "framework/game_context.h"
#include "framework/grownup_settings.h"
#include "framework/play_time.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

// Drives a PlayTime directly, without a booted game: tests push seconds in with advance and change
// the date through a string. What it writes goes to the engine's shared store, which is emptied
// before and after each test so that no played time leaks into the next.
class PlayTimeClock : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        engine().store().clearAll();
        // The lambda reads the member at each call, so assigning to day moves the calendar in the
        // middle of a test.
        clock.setDateSource([this] { return day; });
    }
    void TearDown() override {
        engine().store().clearAll();
        setLogToStderr(true);
    }
    std::string day = "2027-01-04";
    PlayTime clock;
};

// No limit is set here, which is what switches the clock off: an hour passes and neither the count
// nor the store changes.
TEST_F(PlayTimeClock, OffCountsNothingAndWritesNothing) {
    TraceRecorder trace;
    clock.advance(3600);
    EXPECT_FALSE(clock.timeIsUp());
    EXPECT_EQ(clock.secondsPlayed(), 0);
    EXPECT_EQ(trace.count("store"), 0u);
}

// With a limit of 60 s, 30 s count, 600 s in the background do not, and the next 30 s reach the
// limit exactly, which already means time is up.
TEST_F(PlayTimeClock, CountsOnlyInTheForeground) {
    clock.setLimitMinutes(1);
    clock.advance(30);
    clock.enterBackground();
    clock.advance(600);
    EXPECT_DOUBLE_EQ(clock.secondsPlayed(), 30);
    EXPECT_DOUBLE_EQ(clock.minutesLeft(), 0.5);
    EXPECT_FALSE(clock.timeIsUp());
    clock.enterForeground();
    clock.advance(30);
    EXPECT_TRUE(clock.timeIsUp());
    EXPECT_EQ(clock.minutesLeft(), 0);
    clock.restartClock();
    EXPECT_FALSE(clock.timeIsUp());
    EXPECT_DOUBLE_EQ(clock.minutesLeft(), 1);
}

TEST_F(PlayTimeClock, ANewDayStartsTheClockAgain) {
    clock.setLimitMinutes(1);
    clock.advance(90);
    ASSERT_TRUE(clock.timeIsUp());
    day = "2027-01-05";
    // No further advance is needed: asking is enough for the clock to notice the new date, drop
    // the 90 s and store the new day.
    EXPECT_FALSE(clock.timeIsUp());
    EXPECT_EQ(clock.secondsPlayed(), 0);
    EXPECT_EQ(engine().store().valueText(PlayTime::kStartDateKey), "2027-01-05");
}

TEST_F(PlayTimeClock, TodaysPlayLastsAcrossARestartButNotIntoTheNextDay) {
    clock.setLimitMinutes(1);
    clock.advance(20.5);
    clock.enterBackground();  // the host's background writes what was counted
    PlayTime again;
    // The date source is set before load, which has to tell whether the stored seconds belong to
    // today.
    again.setDateSource([this] { return day; });
    again.setLimitMinutes(1);
    again.load();
    // Whole seconds are stored, so 20.5 s come back as 20.
    EXPECT_EQ(again.secondsPlayed(), 20);

    day = "2027-01-05";
    PlayTime tomorrow;
    tomorrow.setDateSource([this] { return day; });
    tomorrow.setLimitMinutes(1);
    tomorrow.load();
    EXPECT_EQ(tomorrow.secondsPlayed(), 0);
}

TEST_F(PlayTimeClock, BadStoredValuesStartAfreshWithOneLine) {
    // A date that is no date, seconds that are no number, and a negative count.
    const struct {
        std::string date, seconds;
    } cases[] = {{"yesterday", "20"}, {"2027-01-04", "lots"}, {"2027-01-04", "-5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date + " / " + c.seconds);
        // A new recorder for each row, so the single log line is counted per row and not over the
        // whole table.
        TraceRecorder trace;
        engine().store().setString(PlayTime::kStartDateKey, c.date);
        engine().store().setString(PlayTime::kPlayedSecondsKey, c.seconds);
        clock.setLimitMinutes(1);
        clock.load();
        EXPECT_EQ(clock.secondsPlayed(), 0);
        EXPECT_EQ(trace.count("log"), 1u);
    }
}

// The real game with a short play time.
class PlayTimeGame : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        host = std::make_unique<HeadlessHost>();
        HeadlessOptions o;
        o.simulatedJava = true;
        o.noAds = true;
        o.outDir = ::testing::TempDir();
        o.playTimeMinutes = 0.05;  // 3 s
        std::string error;
        ASSERT_TRUE(host->boot(o, &error)) << error;
    }
    void TearDown() override {
        host.reset();
        setLogToStderr(true);
    }
    // Returns 0 when the whole script passed, which is what the callers compare with.
    int run(const std::string& script) { return host->runScript(script, "play-time"); }
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(PlayTimeGame, TheBreakComesAfterTheLevelsNextButtonNotInTheMiddle) {
    std::string error;
    ASSERT_TRUE(host->startOn("2", &error)) << error;
    // Ten seconds is well past the 3 s limit, so the level is seen going on although its time is
    // used up.
    ASSERT_EQ(run("wait 10\nexpect scene GamePlaySceneDressUp\n"), 0) << "time up, but the level goes on";
    EXPECT_TRUE(game().settings().timeIsUp());
    ASSERT_EQ(run("tap @next\nwait 1\nexpect scene BreakTimeScene\n"
                  "expect trace music path=sounds/back-to-home/sleeping-music-turn-on.mp3 action=play\n"),
              0);
}

TEST_F(PlayTimeGame, ThePopupLeadsToTheBreakAndOnlyTheGateLeadsBack) {
    std::string error;
    ASSERT_TRUE(host->startOn("LevelUp", &error)) << error;
    // Neither the back key nor a wrong answer at the gate may leave the break screen, so the scene
    // is checked after each.
    ASSERT_EQ(run("wait 6\ntap @next_btn\nwait 1\nexpect scene BreakTimeScene\n"
                  "key back\nwait 1\nexpect scene BreakTimeScene\n"
                  "tap @grownups\nwait 0.5\ntap @gate/wrong\nwait 1\nexpect scene BreakTimeScene\n"),
              0);
    EXPECT_TRUE(game().settings().timeIsUp());
    ASSERT_EQ(run("tap @grownups\nwait 0.5\ntap @gate/right\nwait 1\nexpect scene GamePlaySceneSelection\n"), 0);
    EXPECT_FALSE(game().settings().timeIsUp());
    // The right answer restarts the clock and the script then waits 1 s, so 2 of the 3 s are left:
    // 0.05 - 1/60 minutes.
    EXPECT_NEAR(game().settings().minutesLeft(), 0.05 - 1.0 / 60, 1e-6) << "the clock started again at the gate";
}

TEST_F(PlayTimeGame, TheNextDayEndsTheBreak) {
    std::string error;
    ASSERT_TRUE(host->startOn("LevelUp", &error)) << error;
    ASSERT_EQ(run("wait 6\ntap @next_btn\nwait 3\nexpect scene BreakTimeScene\n"), 0);
    // Swapping the date source while the break screen is up stands for midnight passing; the
    // screen has to notice by itself, with no tap.
    game().settings().playTime().setDateSource([] { return std::string("2099-01-01"); });
    EXPECT_EQ(run("wait 2\nexpect scene GamePlaySceneSelection\n"), 0);
    EXPECT_FALSE(game().settings().timeIsUp());
}

TEST_F(PlayTimeGame, EveryWayOutOfALevelsEndLeadsToTheBreak) {
    const struct {
        const char* screen;
        const char* button;
    } cases[] = {{"LevelUp", "@home"}, {"LevelUp", "@replay"}, {"GamePlaySceneSnapShot", "@home"},
                 {"GamePlaySceneSnapShot", "@replay"}};
    // Uses up the 3 s once. Nothing in the loop restarts the clock, so time stays up for the four
    // rows, which share one host.
    ASSERT_EQ(run("wait 4\n"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.button);
        std::string error;
        ASSERT_TRUE(host->startOn(c.screen, &error)) << error;
        EXPECT_EQ(run(std::string("wait 6\ntap ") + c.button + "\nwait 1\nexpect scene BreakTimeScene\n"), 0);
    }
}

TEST_F(PlayTimeGame, TheClockStopsInTheBackground) {
    ASSERT_EQ(run("wait 1\nbackground\nwait 30\nforeground\nwait 1\n"), 0);
    // One second before and one after the background count, the 30 s between do not; 2 s is still
    // under the limit of 3.
    EXPECT_NEAR(game().settings().playTime().secondsPlayed(), 2, 0.1);
    EXPECT_FALSE(game().settings().timeIsUp());
}

}  // namespace
}  // namespace mg
