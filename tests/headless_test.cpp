// The headless host's script language: commands, expectations, the trace cursor and script errors.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/bridge/bridge_message.h"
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
        // The lambda keeps its own shared pointer to the box, so the box stays valid for as long
        // as the listener does. It returns true for a miss as well, so a touch outside the box is
        // still claimed but leaves the count alone.
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [box](Touch* t, Event*) {
            if (box->getBoundingBox().containsPoint(t->getLocation()))
                KeyValueStore::instance().setInt("taps", KeyValueStore::instance().getInt("taps") + 1);
            return true;
        };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, this);
        // The two delays add up to 2.0 seconds, which is why the tests wait 2.1 before they look
        // for both pings.
        runSteps(this, {{1.0, [] { Trace::instance().emit("ping", {{"n", 1LL}}); }},
                        {1.0, [] { Trace::instance().emit("ping", {{"n", 2LL}}); }}});
        return true;
    }
};

class TapApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto layer = std::make_shared<TapLayer>();
        // The layer comes from make_shared, which runs only the constructor, so without this call
        // there would be no box, listener or pings.
        layer->init();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        return true;
    }
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        // The temp folder is there only because boot needs an existing resource folder; TapApp
        // loads nothing from it.
        o.resources = ::testing::TempDir();
        std::string error;
        ASSERT_TRUE(host.boot(o, std::make_unique<TapApp>(), &error)) << error;
    }
    HeadlessHost host;
};

TEST_F(HeadlessTest, TapsWaitsAndExpectations) {
    // The first two taps land in the box and the third, at 500 500, misses, so the count goes from
    // 0 to 2. The scene is a plain Scene, so the name TapLayer comes from its layer.
    EXPECT_EQ(host.runScript("tap 150 150\ntap @box\ntap 500 500\nexpect store taps 2\n"
                             "expect scene TapLayer\nexpect visible @box\n"),
              0);
    // Both pings have been emitted, yet no-trace passes because the two matches before it moved
    // the cursor past them.
    EXPECT_EQ(host.runScript("wait 2.1\nexpect trace ping n=1\nexpect trace ping n=2\nexpect no-trace ping\n"), 0);
}

TEST_F(HeadlessTest, TraceCursorMovesPastMatchesAndMarkSkipsAhead) {
    // Matching n=2 first also skips the earlier n=1, so the second expectation finds nothing and
    // the script exits 1.
    EXPECT_EQ(host.runScript("wait 2.1\nexpect trace ping n=2\nexpect trace ping n=1\n"), 1);
    EXPECT_EQ(host.runScript("mark\nexpect no-trace ping\n"), 0);
}

TEST_F(HeadlessTest, FailedExpectationsExitOne) {
    // These scripts are well formed and merely untrue, which gives 1 and not the 2 of a script
    // error.
    EXPECT_EQ(host.runScript("expect store taps 5\n"), 1);
    EXPECT_EQ(host.runScript("expect scene MainMenu\n"), 1);
    EXPECT_EQ(host.runScript("expect hidden @box\n"), 1);
}

TEST_F(HeadlessTest, ScriptErrorsExitTwo) {
    // A node that can't be found, as in "tap @nothing", counts as a script error, as do unknown
    // commands, wrong argument counts and a word where a number belongs.
    const char* bad[] = {"jump 1 2",   "tap @nothing",  "tap 1 2 3",      "press 1",         "wait soon",
                         "drag 1 2",   "rub @box 1 2",  "key home",       "send",            "shot",
                         "inspect box", "inspect @none", "expect",        "expect colour @box",
                         "expect visible box", "expect scene", "expect store k", "expect trace"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        EXPECT_EQ(host.runScript(std::string("# comment\n") + line + "\n"), 2);
    }
}

TEST_F(HeadlessTest, SendQuotesTheNameAsJson) {
    std::vector<BridgeMessage> received;
    Bridge::instance().setDispatcher([&](const BridgeMessage& m) { received.push_back(m); });
    EXPECT_EQ(host.runScript("send say\"hi\\ {\"k\":\"v\"}\nsend plain\nwait 0.1\n"), 0);
    // The dispatcher refers to the local vector and the bridge is a singleton, so it must be
    // cleared before the test returns.
    Bridge::instance().setDispatcher(nullptr);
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
    o.resources = ::testing::TempDir();
    const std::string base = ::testing::TempDir() + "headless_boot_" + std::to_string(::getpid());
    std::ofstream(base + "-file") << "not a folder";
    // A folder can't be made beneath a regular file, so this path fails whatever the user's
    // permissions.
    o.writable = base + "-file/writable";
    EXPECT_FALSE(host.boot(o, std::make_unique<TapApp>(), &error));
    EXPECT_NE(error.find("writable"), std::string::npos);
    // Neither level exists yet, so boot has to create the parents too. The same host is used after
    // two failed boots, which must not stop a later one.
    o.writable = base + "/made/here";
    ASSERT_TRUE(host.boot(o, std::make_unique<TapApp>(), &error)) << error;
    EXPECT_EQ(host.writablePath(), o.writable);
    EXPECT_EQ(::access((base + "/made/here/settings.json").c_str(), F_OK), 0);
}

TEST(HeadlessBoot, ARelativeWritableFolderBecomesAbsolute) {
    const std::string base = ::testing::TempDir() + "headless_rel_" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    // The working directory belongs to the whole process, so it is saved first and restored at the
    // end for later tests.
    ASSERT_EQ(::chdir(base.c_str()), 0);
    {
        HeadlessHost host;
        HeadlessOptions o;
        o.resources = ::testing::TempDir();
        o.writable = "w";
        std::string error;
        ASSERT_TRUE(host.boot(o, std::make_unique<TapApp>(), &error)) << error;
        EXPECT_EQ(FileUtils::instance().writablePath(), base + "/w/");
        // This has to follow boot, which creates the folder; an ofstream doesn't make missing
        // directories.
        std::ofstream(base + "/w/picture.png") << "x";
        EXPECT_EQ(FileUtils::instance().fullPathForFilename(FileUtils::instance().writablePath() + "picture.png"),
                  base + "/w/picture.png");
    }
    ASSERT_EQ(::chdir(before), 0);
}

}  // namespace
}  // namespace mg
