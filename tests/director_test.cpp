// Director: hook order across a fade, the fade's length, the frame loop and file lookup order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/io/file_utils.h"
#include "engine/services/trace.h"
#include "test_support.h"

namespace mg {
namespace {

// Checks the Director with scenes whose layers log their lifecycle hooks, then the file lookup on
// a small folder tree on disk. The fixture points a global at its own vector, the layers append
// through that pointer, and a test compares the list with the expected order. Tests move time by
// calling tick, so fade lengths are counted in ticks.
std::vector<std::string>* gHooks = nullptr;

class HookLayer : public Layer {
public:
    explicit HookLayer(std::string name) : name_(std::move(name)) { gHooks->push_back(name_ + ":built"); }
    void onEnter() override {
        Layer::onEnter();
        gHooks->push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        gHooks->push_back(name_ + ":entered");
    }
    void onExitTransitionDidStart() override {
        Layer::onExitTransitionDidStart();
        gHooks->push_back(name_ + ":leaving");
    }
    void onExit() override {
        Layer::onExit();
        gHooks->push_back(name_ + ":exit");
    }

private:
    std::string name_;
};

std::shared_ptr<Scene> sceneWith(const std::string& name) {
    auto s = Scene::create();
    s->addChild(std::make_shared<HookLayer>(name));
    return s;
}

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gHooks = &hooks;
        engine().director().reset();
    }
    void TearDown() override {
        // Reset comes before the pointer is cleared: a hook that runs while scenes are dropped
        // still appends through gHooks.
        engine().director().reset();
        gHooks = nullptr;
    }
    std::vector<std::string> hooks;
};

TEST_F(DirectorTest, HooksRunInOrderForBothScenesOfAFade) {
    Director& d = engine().director();
    d.runWithScene(sceneWith("a"));
    d.replaceScene(sceneWith("b"));
    EXPECT_EQ(d.screenClass(), "HookLayer");
    for (int i = 0; i < 14; ++i) d.tick();
    EXPECT_TRUE(d.isInTransition());
    d.tick();  // 15 ticks = 0.5 s
    EXPECT_FALSE(d.isInTransition());
    // No tick lies between runWithScene and the building of b, so the first scene finishes
    // entering without a fade. b enters before a exits, so both are live for a while.
    EXPECT_EQ(hooks, (std::vector<std::string>{"a:built", "a:enter", "a:entered", "b:built", "a:leaving",
                                               "b:enter", "a:exit", "b:entered"}));
}

TEST_F(DirectorTest, FadeGoesThroughBlackAtItsMiddle) {
    Director& d = engine().director();
    d.runWithScene(sceneWith("a"));
    Scene* a = d.getRunningScene();
    d.replaceScene(sceneWith("b"));
    Scene* b = d.getNextScene();
    // 7 + 1 + 7 ticks make the 15 of a fade. After 7 the old scene still shows, nearly black; the
    // eighth passes the middle at 7.5 and the new scene takes over.
    for (int i = 0; i < 7; ++i) d.tick();
    EXPECT_EQ(d.sceneOnScreen(), a);
    EXPECT_GT(d.fadeBlackness(), 0.9f);
    d.tick();
    EXPECT_EQ(d.sceneOnScreen(), b);
    for (int i = 0; i < 7; ++i) d.tick();
    EXPECT_EQ(d.fadeBlackness(), 0.0f);
}

TEST_F(DirectorTest, SwitchAskedForDuringAFadeFollowsIt) {
    Director& d = engine().director();
    d.runWithScene(sceneWith("a"));
    d.replaceScene(sceneWith("b"));
    d.replaceScene(sceneWith("c"));
    // Two fades of 15 ticks: the first brings in b, and the request for c, made meanwhile, waits
    // for its end.
    for (int i = 0; i < 30; ++i) d.tick();
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(hooks.back(), "c:entered");
}

TEST_F(DirectorTest, StoppedFrameLoopAdvancesNothing) {
    Director& d = engine().director();
    d.runWithScene(sceneWith("a"));
    auto n = Node::create();
    d.getRunningScene()->addChild(n);
    n->runAction(moveBy(1, {30, 0}));
    d.stopAnimation();
    for (int i = 0; i < 30; ++i) d.tick();
    // The check that catches a loop still running: the move stops at 30 anyway, so the last check
    // would pass even after 60 counted ticks.
    EXPECT_EQ(n->getPositionX(), 0.0f);
    d.startAnimation();
    for (int i = 0; i < 30; ++i) d.tick();
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f);
}

TEST_F(DirectorTest, EndIsTracedOnce) {
    TraceRecorder rec;
    engine().director().end();
    engine().director().end();
    EXPECT_EQ(rec.count("end"), 1u);
}

TEST(FileLookup, SearchPathsInOrderThenTheRoot) {
    std::string root = ::testing::TempDir() + "/lookup";
    // Clears what an earlier run left, since a stale file could satisfy a lookup, and makes the
    // folders, which ofstream does not create.
    std::string cmd = "rm -rf '" + root + "' && mkdir -p '" + root + "/a' '" + root + "/b/sounds'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto write = [&](const std::string& rel) { std::ofstream(root + "/" + rel) << rel; };
    write("a/x.png");
    write("b/x.png");
    write("b/y.png");
    write("z.png");
    write("b/sounds/s.mp3");
    FileUtils& f = engine().files();
    f.clearSearchPaths();
    f.setResourceRoot(root);
    f.addSearchPath("a");
    f.addSearchPath("b");
    EXPECT_EQ(f.fullPathForFilename("x.png"), root + "/a/x.png");
    EXPECT_EQ(f.fullPathForFilename("y.png"), root + "/b/y.png");
    EXPECT_EQ(f.fullPathForFilename("z.png"), root + "/z.png");
    EXPECT_EQ(f.fullPathForFilename("sounds/s.mp3"), root + "/b/sounds/s.mp3");
    EXPECT_EQ(f.fullPathForFilename("missing.png"), "");
    f.clearSearchPaths();
}

}  // namespace
}  // namespace mg
