// The monkey: a clean run leaves no script; a screen with a fault (a node added on every touch and
// never removed, a scene kept alive after it left) fails its check, and the script it leaves replays
// the failure at the same event.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/monkey.h"

namespace mg {
namespace {

namespace fs = std::filesystem;

enum class Fault { None, GrowsOnTouch, KeepsTheSceneBefore };

std::shared_ptr<Scene> keptScene;  // the second fault's hold on the scene that left

// One layer with a button-like node "btnLeak"; a touch on it grows the tree or switches to a copy of
// the screen, as the fault says.
class FaultyLayer : public Layer {
public:
    explicit FaultyLayer(Fault fault) : fault_(fault) {}
    bool init() override {
        Layer::init();
        auto box = Node::create();
        box->setName("btnLeak");
        box->setContentSize({200, 200});
        box->setPosition(380, 220);
        addChild(box);
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, box](Touch* t, Event*) {
            if (!box->getBoundingBox().containsPoint(t->getLocation())) return false;
            if (fault_ == Fault::GrowsOnTouch)
                for (int i = 0; i < 40; ++i) addChild(Node::create());
            if (fault_ == Fault::KeepsTheSceneBefore && !Director::instance().isInTransition()) {
                keptScene = std::static_pointer_cast<Scene>(Director::instance().getRunningScene()->shared_from_this());
                Director::instance().replaceScene(makeScene(fault_), 0.5);
            }
            return true;
        };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    static std::shared_ptr<Scene> makeScene(Fault fault) {
        auto scene = Scene::create();
        auto layer = std::make_shared<FaultyLayer>(fault);
        layer->init();
        scene->addChild(layer);
        return scene;
    }

private:
    Fault fault_;
};

class FaultyApp : public Application {
public:
    explicit FaultyApp(Fault fault) : fault_(fault) {}
    bool applicationDidFinishLaunching() override {
        Director::instance().runWithScene(FaultyLayer::makeScene(fault_));
        return true;
    }

private:
    Fault fault_;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class MonkeyTest : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override { script_ = fs::temp_directory_path() / ("monkey_test_" + std::to_string(::getpid()) + ".script"); }
    void TearDown() override {
        keptScene.reset();
        fs::remove(script_);
    }
    // Runs the monkey (or replays `replay`) on a freshly booted faulty game; returns its exit code.
    int play(Fault fault, const std::string& replay, std::string* failureLine) {
        HeadlessHost host;
        HeadlessOptions o;
        o.resources = ::testing::TempDir();
        std::string error;
        EXPECT_TRUE(host.boot(o, std::make_unique<FaultyApp>(fault), &error)) << error;
        MonkeyOptions m;
        m.events = 3000;
        m.seed = 5;
        m.scriptPath = script_.string();
        m.replay = replay;
        ::testing::internal::CaptureStderr();
        int code = runMonkey(host, m);
        std::string err = ::testing::internal::GetCapturedStderr();
        size_t at = err.find("monkey: seed");
        if (failureLine) *failureLine = at == std::string::npos ? "" : err.substr(at, err.find('\n', at) - at);
        keptScene.reset();
        return code;
    }
    fs::path script_;
};

TEST_P(MonkeyTest, AFaultFailsItsCheckAndTheScriptReplaysIt) {
    std::string first;
    ASSERT_EQ(play(GetParam(), "", &first), 1) << first;
    EXPECT_NE(first.find(GetParam() == Fault::GrowsOnTouch ? "growth" : "still alive"), std::string::npos) << first;
    ASSERT_TRUE(fs::exists(script_));
    std::string script = slurp(script_.string());
    EXPECT_NE(script.find("# invariant failed here"), std::string::npos);

    std::string again;
    EXPECT_EQ(play(GetParam(), script, &again), 1);
    // The same check fails at the same event.
    auto tail = [](const std::string& line) { return line.substr(line.find("event")); };
    EXPECT_EQ(tail(again).substr(0, tail(again).find(" (script")), tail(first).substr(0, tail(first).find(" (script")));
}

INSTANTIATE_TEST_SUITE_P(Faults, MonkeyTest, ::testing::Values(Fault::GrowsOnTouch, Fault::KeepsTheSceneBefore),
                         [](const auto& info) {
                             return info.param == Fault::GrowsOnTouch ? std::string("GrowsOnTouch")
                                                                      : std::string("KeepsTheSceneBefore");
                         });

TEST_F(MonkeyTest, ACleanRunLeavesNoScript) {
    std::string line;
    EXPECT_EQ(play(Fault::None, "", &line), 0) << line;
    EXPECT_FALSE(fs::exists(script_));
    EXPECT_NE(line.find("3000 events"), std::string::npos) << line;
}

}  // namespace
}  // namespace mg
