// The headless host's script language: commands, expectations, the trace cursor and script errors.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/audio/detail/sound_header.h"
#include "engine/services/bridge/bridge_message.h"
#include "engine/services/log.h"
#include "engine/scene/scene.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

// A tiny application: one layer with a tappable node "box" that writes to the store.
class TapLayer : public Layer {
public:
    bool init() override {
        Layer::init();
        auto box = Node::create();
        box->setName("box");
        box->setContentSize({100, 100});
        box->setPosition(100, 100);
        addChild(box);
        auto listener = EventListenerTouchOneByOne::create();
        // The handler holds its own reference to the box. It tests the hit itself because the
        // listener belongs to the layer, so a tap beside the box still arrives here and returns
        // true without touching the store.
        listener->onTouchBegan = [box](Touch* t, Event*) {
            if (box->getBoundingBox().containsPoint(t->getLocation()))
                engine().store().setInt("taps", engine().store().getInt("taps") + 1);
            return true;
        };
        engine().events().addEventListenerWithSceneGraphPriority(listener, this);
        // Each step waits its 1.0 second after the one before, so n=1 comes at about 1 s and n=2
        // at about 2 s. Scripts that need both pings therefore wait 2.1.
        runSteps(this, {{1.0, [] { engine().trace().emit("ping", {{"n", 1LL}}); }},
                        {1.0, [] { engine().trace().emit("ping", {{"n", 2LL}}); }}});
        return true;
    }
};

class TapApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto layer = std::make_shared<TapLayer>();
        // make_shared only runs the constructor, so init() has to be called by hand. Without it
        // the scene would have no box, no listener and no pings.
        layer->init();
        scene->addChild(layer);
        engine().director().runWithScene(scene);
        return true;
    }
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        o.resources = ::testing::TempDir();
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no script runs on a host
        // that did not boot.
        ASSERT_TRUE(host.boot(o, std::make_unique<TapApp>(), &error)) << error;
    }
    // gtest builds a new fixture for each test, so taps, pings and the trace cursor of one test do
    // not reach the next.
    HeadlessHost host;
};

TEST_F(HeadlessTest, TapsWaitsAndExpectations) {
    // The taps at 150,150 and on @box hit, the one at 500,500 misses, so the store ends at 2. The
    // script contains no wait, which leaves both pings for the script below.
    EXPECT_EQ(host.runScript("tap 150 150\ntap @box\ntap 500 500\nexpect store taps 2\n"
                             "expect scene TapLayer\nexpect visible @box\n"),
              0);
    // The host carries on between scripts. Each match moves the cursor past the event it found, so
    // the final no-trace looks only behind n=2 and holds although two pings were recorded.
    EXPECT_EQ(host.runScript("wait 2.1\nexpect trace ping n=1\nexpect trace ping n=2\nexpect no-trace ping\n"), 0);
}

TEST_F(HeadlessTest, TraceCursorMovesPastMatchesAndMarkSkipsAhead) {
    // Both pings are in the trace by now, but matching n=2 first puts n=1 behind the cursor, where
    // the second expectation can no longer find it.
    EXPECT_EQ(host.runScript("wait 2.1\nexpect trace ping n=2\nexpect trace ping n=1\n"), 1);
    EXPECT_EQ(host.runScript("mark\nexpect no-trace ping\n"), 0);
}

TEST_F(HeadlessTest, FailedExpectationsExitOne) {
    // Result 1 means the line was understood but does not hold: nothing was tapped, the scene is
    // TapLayer and the box is visible. Each line gets its own script so that one failure cannot
    // stand in for another.
    EXPECT_EQ(host.runScript("expect store taps 5\n"), 1);
    EXPECT_EQ(host.runScript("expect scene MainMenu\n"), 1);
    EXPECT_EQ(host.runScript("expect hidden @box\n"), 1);
}

TEST_F(HeadlessTest, ScriptErrorsExitTwo) {
    // These lines cannot be carried out as written: an unknown command, a node that does not
    // exist, a wrong number of arguments, a word where a number belongs, or a node named without
    // its @.
    const char* bad[] = {"jump 1 2",   "tap @nothing",  "tap 1 2 3",      "press 1",         "wait soon",
                         "drag 1 2",   "rub @box 1 2",  "key home",       "send",            "shot",
                         "inspect box", "inspect @none", "expect",        "expect colour @box",
                         "expect visible box", "expect scene", "expect store k", "expect trace"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // The comment line in front must be skipped, not taken for a command. All the lines run on
        // one host, so a script error must also leave the host able to take the next script.
        EXPECT_EQ(host.runScript(std::string("# comment\n") + line + "\n"), 2);
    }
}

TEST_F(HeadlessTest, SendQuotesTheNameAsJson) {
    std::vector<BridgeMessage> received;
    engine().bridge().setDispatcher([&](const BridgeMessage& m) { received.push_back(m); });
    EXPECT_EQ(host.runScript("send say\"hi\\ {\"k\":\"v\"}\nsend plain\nwait 0.1\n"), 0);
    // The dispatcher refers to the local vector, while the host lives on until the fixture is
    // destroyed, so it is taken off before the vector goes out of scope.
    engine().bridge().setDispatcher(nullptr);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].name, "say\"hi\\");
    EXPECT_EQ(received[0].params.at("k"), "v");
    EXPECT_EQ(received[1].name, "plain");
    EXPECT_FALSE(received[1].hasParams);
}

TEST(HeadlessBoot, AMissingResourceFolderIsAnErrorAMissingWritableOneIsMade) {
    HeadlessHost host;
    HeadlessOptions o;
    o.resources = "/nonexistent/resources";
    std::string error;
    EXPECT_FALSE(host.boot(o, std::make_unique<TapApp>(), &error));
    EXPECT_NE(error.find("resource folder"), std::string::npos);
    // The same host and options are used again after the failure, so a refused boot must leave the
    // host in a state from which it can boot.
    o.resources = ::testing::TempDir();
    const std::string base = ::testing::TempDir() + "headless_boot_" + std::to_string(::getpid());
    // A plain file stands where a parent folder would have to be. No folder can be created beneath
    // it, whatever rights the user running the test has.
    std::ofstream(base + "-file") << "not a folder";
    o.writable = base + "-file/writable";
    EXPECT_FALSE(host.boot(o, std::make_unique<TapApp>(), &error));
    EXPECT_NE(error.find("writable"), std::string::npos);
    // Two levels are missing here, made and here, and boot has to create both.
    o.writable = base + "/made/here";
    ASSERT_TRUE(host.boot(o, std::make_unique<TapApp>(), &error)) << error;
    EXPECT_EQ(host.writablePath(), o.writable);
    EXPECT_EQ(::access((base + "/made/here/settings.json").c_str(), F_OK), 0);
}

TEST(HeadlessBoot, ARelativeWritableFolderBecomesAbsolute) {
    const std::string base = ::testing::TempDir() + "headless_rel_" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(base.c_str()), 0);
    {
        HeadlessHost host;
        HeadlessOptions o;
        o.resources = ::testing::TempDir();
        o.writable = "w";
        std::string error;
        ASSERT_TRUE(host.boot(o, std::make_unique<TapApp>(), &error)) << error;
        // The relative "w" is resolved against the working directory at boot, and this path ends
        // in a slash, which lets the lookup below append a file name directly.
        EXPECT_EQ(engine().files().writablePath(), base + "/w/");
        std::ofstream(base + "/w/picture.png") << "x";
        // A name that is already absolute must come back as it is, not joined to the resource
        // folder.
        EXPECT_EQ(engine().files().fullPathForFilename(engine().files().writablePath() + "picture.png"),
                  base + "/w/picture.png");
    }
    ASSERT_EQ(::chdir(before), 0);
}

// The game's log reaches the trace and marigold.log always, the terminal only as warnings unless
// the host is verbose.
TEST(HeadlessLog, DebugLinesStayOffTheTerminalUnlessVerbose) {
    struct Case { bool verbose; std::string terminal; };
    for (const Case& c : {Case{false, "store: cannot save\n"},
                          Case{true, "load next scene crash\nstore: cannot save\n"}}) {
        SCOPED_TRACE(c.verbose ? "verbose" : "quiet");
        HeadlessHost host;
        HeadlessOptions o;
        o.resources = ::testing::TempDir();
        o.verbose = c.verbose;
        std::string error;
        // Booting comes before stderr is captured, so anything boot prints stays out of the exact
        // comparison below.
        ASSERT_TRUE(host.boot(o, std::make_unique<TapApp>(), &error)) << error;
        ::testing::internal::CaptureStderr();
        log("load next scene crash");
        warn("store: cannot save");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.terminal);

        EXPECT_EQ(host.logPath(), host.writablePath() + "/marigold.log");
        std::stringstream file;
        file << std::ifstream(host.logPath()).rdbuf();
        // The file is searched, not compared whole, because it may hold other lines from boot. The
        // two lines must stand next to each other and already be on disk while the host is still
        // running.
        EXPECT_NE(file.str().find("load next scene crash\nstore: cannot save\n"), std::string::npos) << file.str();
        EXPECT_EQ(host.trace().count("log", "text", "load next scene crash"), 1u);
        EXPECT_EQ(host.trace().count("log", "text", "store: cannot save"), 1u);
    }
}

// A sound the desktop's decoders would refuse is traced as failed, a good one as played.
TEST(HeadlessSound, ASoundThatCannotBeDecodedIsTracedFailed) {
    const std::filesystem::path res =
        std::filesystem::path(::testing::TempDir()) / ("headless_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(res / "sounds");
    std::ofstream(res / "sounds/garbage.mp3") << "<html><body>Not Found</body></html>";
    // Four leading bytes and 413 zero bytes make a file of 417 bytes; binary mode keeps them
    // exactly as given.
    std::ofstream(res / "sounds/tone.mp3", std::ios::binary)
        << std::string("\xFF\xFB\x70\xC4", 4) << std::string(413, '\0');
    {
        HeadlessHost host;
        HeadlessOptions o;
        o.resources = res.string();
        std::string error;
        ASSERT_TRUE(host.boot(o, std::make_unique<TapApp>(), &error)) << error;
        AudioEngine& audio = engine().audio();
        audio.playBackgroundMusic("sounds/tone.mp3");
        audio.playBackgroundMusic("sounds/garbage.mp3");
        EXPECT_EQ(audio.playEffect("sounds/garbage.mp3"), -1);
        EXPECT_GT(audio.playEffect("sounds/tone.mp3"), 0);
        // The garbage track was asked for last, and its failure also ends the tone that was
        // started before it.
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        // The cursor only moves forward, so these lines have to follow the order of the play calls
        // above: both music requests, then both effects.
        EXPECT_EQ(host.runScript("expect trace music path=sounds/tone.mp3 ok=true\n"
                                 "expect trace music path=sounds/garbage.mp3 ok=false\n"
                                 "expect trace sound path=sounds/garbage.mp3 ok=false\n"
                                 "expect trace sound path=sounds/tone.mp3 ok=true\n"),
                  0);
    }
    // The folder goes only after the inner block has destroyed the host that reads from it.
    std::filesystem::remove_all(res);
}

// --start: a plain script begins on a level, which opens as from the hub; the launch screens that
// were to follow never come.
TEST(HeadlessStart, AScriptBeginsOnALevel) {
    HeadlessHost host;
    HeadlessOptions o;  // the game and the data the build made
    o.simulatedJava = true;
    std::string error;
    ASSERT_TRUE(host.boot(o, &error)) << error;
    ASSERT_TRUE(host.startOn("4", &error)) << error;
    // The scene is checked before and after the wait of 5.5 seconds, so a launch screen arriving
    // late would show. The Splash line comes before the first trace match, while the cursor has
    // not yet been moved by this script.
    EXPECT_EQ(host.runScript("expect scene GamePlaySceneTailorShop\n"
                             "wait 5.5\n"
                             "expect store isOnLoading false\n"
                             "expect scene GamePlaySceneTailorShop\n"
                             "expect no-trace scene class=Splash\n"
                             "expect trace sound ok=true\n"
                             "expect no-trace sound ok=false\n"),
              0);
    EXPECT_FALSE(host.startOn("Nowhere", &error));
    EXPECT_EQ(error, "no screen Nowhere");
}

// Every sound the build made passes the header check, so the game's own sounds stay traced as played.
TEST(HeadlessSound, EveryGeneratedSoundPassesTheHeaderCheck) {
    HeadlessHost host;
    std::string error;
    ASSERT_TRUE(host.boot(HeadlessOptions{}, &error)) << error;
    size_t sounds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine().files().resourceRoot())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".mp3" && ext != ".wav" && ext != ".ogg") continue;
        ++sounds;
        // Only an Unknown kind fails; the kind found is not compared with the file's extension.
        EXPECT_NE(detail::soundKindOfFile(entry.path().string()), detail::SoundKind::Unknown) << entry.path();
    }
    // Without this count the test would pass on a folder that contains no sounds at all.
    EXPECT_GT(sounds, 0u) << "no sounds under " << engine().files().resourceRoot();
}

}  // namespace
}  // namespace mg
