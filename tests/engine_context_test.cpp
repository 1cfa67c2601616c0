// The engine context: a game booted after another starts from nothing the first one left, and the
// director's random source makes a monkey run and its replay play the same game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/action/action_manager.h"
#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "engine/app/random.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/texture_cache.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"
#include "framework/game_context.h"
#include "framework/message_bridge.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/monkey.h"

namespace mg {
namespace {

namespace fs = std::filesystem;

// What a game can leave behind in the engine's services.
struct Leftovers {
    // leftovers() fills these and operator<< prints them, so a new field needs adding in both; the
    // defaulted comparison picks it up by itself.
    size_t listeners = 0, textures = 0, actions = 0, queued = 0, observers = 0, replies = 0;
    long long ticks = 0;
    bool storedKey = false;
    bool operator==(const Leftovers&) const = default;
};

Leftovers leftovers() {
    Leftovers l;
    l.listeners = engine().events().listenerCount();
    l.textures = engine().textures().count();
    l.actions = engine().actions().totalActions();
    l.queued = engine().bridge().pendingCount();
    l.observers = engine().trace().observerCount();
    l.replies = game().replies().size();
    // Ticks can be compared between two games only if both advanced by the same time, as the two
    // advance(2) calls do.
    l.ticks = engine().director().ticks();
    l.storedKey = engine().store().has("leftoverKey");
    return l;
}

std::ostream& operator<<(std::ostream& out, const Leftovers& l) {
    return out << "{listeners " << l.listeners << ", textures " << l.textures << ", actions " << l.actions
               << ", queued " << l.queued << ", observers " << l.observers << ", replies " << l.replies
               << ", ticks " << l.ticks << ", stored " << l.storedKey << "}";
}

// The trace as JSON lines.
std::vector<std::string> traceLines(const TraceRecorder& trace) {
    std::vector<std::string> lines;
    for (const TraceEvent& e : trace.events()) lines.push_back(e.toJson());
    return lines;
}

class EngineContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes.
        folder_ = fs::temp_directory_path() / ("engine_context_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Each game gets a subfolder of its own for what it writes. The seed defaults to 1, so two
    // games booted without one start from the same seed.
    HeadlessOptions options(const std::string& writable, unsigned seed = 1) const {
        HeadlessOptions o;
        o.writable = (folder_ / writable).string();
        o.seed = seed;
        o.decodeThreads = 0;
        return o;
    }
    fs::path folder_;
};

TEST_F(EngineContextTest, ASecondGameStartsFromNothingTheFirstLeft) {
    const size_t observersBefore = engine().trace().observerCount();
    Leftovers fresh;
    std::vector<std::string> firstLaunch;
    std::shared_ptr<Node> stray;  // held past the first game, as a forgotten pointer would be
    {
        HeadlessHost host;
        std::string error;
        ASSERT_TRUE(host.boot(options("first"), &error)) << error;
        host.advance(2);
        // Snapshot and trace are copied before anything is added, because the host goes away with
        // the block.
        fresh = leftovers();
        firstLaunch = traceLines(host.trace());

        // The first game leaves something in every service.
        engine().store().setBool("leftoverKey", true);
        engine().events().addEventListenerWithFixedPriority(EventListenerTouchOneByOne::create(), -5);
        Image pixels(4, 4);
        engine().textures().add("leftover-picture", pixels);
        stray = Node::create();
        // 100 s is far beyond the 2 s the second game plays, so an action that survived could not
        // finish and drop out of the count.
        stray->runAction(delay(100));
        engine().director().scheduleUpdate(stray.get());
        // Fails the test if it is ever run. The first game is not advanced again, so the request
        // is still waiting when that game ends.
        engine().director().requestFrameAfterTick([] { ADD_FAILURE() << "a frame request of the first game ran"; });
        engine().bridge().receiveFromJava(R"({"name":"leftoverMessage"})");
        game().replies().addSelector("leftover", "leftoverMessage", [](Node*, const ValueMap&) {}, stray.get());
        // Proves that something was left behind; otherwise the comparison at the end could pass
        // with nothing to clean up. One differing field is enough here.
        Leftovers dirty = leftovers();
        EXPECT_NE(dirty, fresh) << dirty;
    }
    EXPECT_EQ(engine().trace().observerCount(), observersBefore);

    HeadlessHost second;
    std::string error;
    ASSERT_TRUE(second.boot(options("second"), &error)) << error;
    second.advance(2);
    EXPECT_EQ(leftovers(), fresh);
    EXPECT_EQ(traceLines(second.trace()), firstLaunch);
}

TEST(RandomTest, OneSeedOneSequenceAndEveryValueInRange) {
    Random a(42), b(42), c(43);
    std::vector<int> seen(6, 0);
    bool differs = false;
    for (int i = 0; i < 600; ++i) {
        int x = a.uniformInt(0, 5);
        ASSERT_EQ(x, b.uniformInt(0, 5));
        differs |= x != c.uniformInt(0, 5);
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 5);
        ++seen[static_cast<size_t>(x)];
        // All three draw here, so that a and b stay at the same place in their sequences for the
        // next comparison.
        double u = a.uniform01();
        (void)b.uniform01();
        (void)c.uniform01();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_TRUE(differs);
    // 600 draws over 6 values average 100 each, so more than 50 is a loose bound, and the fixed
    // seed makes the result repeatable.
    for (int n : seen) EXPECT_GT(n, 50);
    EXPECT_EQ(a.uniformInt(3, 3), 3);
    EXPECT_EQ(a.uniformInt(5, 2), 5);
    // a has had two more calls than b by now; seeding both again puts them back at the same start.
    a.seed(42);
    b.seed(42);
    EXPECT_EQ(a.next(), b.next());
}

// A monkey run and its replay with the same seed play the same game, the game's own random choices
// (voices, rows) included.
TEST_F(EngineContextTest, AMonkeyReplayWithTheSameSeedPlaysTheSameGame) {
    const std::string script = (folder_ / "run.script").string();
    auto play = [&](const std::string& writable, const std::string& replay) {
        HeadlessHost host;
        std::string error;
        // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which a lambda
        // returning a vector cannot do.
        EXPECT_TRUE(host.boot(options(writable, 9), &error)) << error;
        EXPECT_TRUE(startOnScreen(host, "3", &error)) << error;
        MonkeyOptions m;
        m.events = 400;
        m.seed = 9;
        m.start = "3";
        m.scriptPath = script;
        m.keepScript = true;
        m.replay = replay;
        EXPECT_EQ(runMonkey(host, m), 0);
        std::vector<std::string> lines;
        // Only these four kinds of event are compared, in order, so a difference in other kinds
        // does not fail the test.
        for (const TraceEvent& e : host.trace().events())
            if (e.name == "sound" || e.name == "scene" || e.name == "store" || e.name == "send")
                lines.push_back(e.toJson());
        return lines;
    };
    const auto run = play("run", "");
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    // An empty script would leave nothing to replay, and the comparison below would say nothing
    // about it.
    ASSERT_FALSE(text.str().empty());
    const auto replayed = play("replay", text.str());
    // Guards against two nearly empty lists comparing equal.
    ASSERT_GT(run.size(), 10u);
    EXPECT_EQ(replayed, run);
}

}  // namespace
}  // namespace mg
