// The monkey: a clean run leaves no script; a screen with a fault (a node added on every touch and
// never removed, a scene kept alive after it left) fails its check, and the script it leaves replays
// the failure at the same event. Faults planted in the real game (a gate closed for good, a busy lock
// that stays, a fade that never ends, an action left by every touch, home hidden again) fail theirs
// in an ordinary run, and the screens' own dialogs raise no alarm.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "engine/action/action.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/services/store/store.h"
#include "minigames/mini_game_scene.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/monkey.h"
#include "tests/support/file_bytes.h"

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
            if (fault_ == Fault::KeepsTheSceneBefore && !engine().director().isInTransition()) {
                keptScene = std::static_pointer_cast<Scene>(engine().director().getRunningScene()->shared_from_this());
                engine().director().replaceScene(makeScene(fault_), 0.5);
            }
            return true;
        };
        engine().events().addEventListenerWithSceneGraphPriority(listener, this);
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
        engine().director().runWithScene(FaultyLayer::makeScene(fault_));
        return true;
    }

private:
    Fault fault_;
};

// A run's script file, removed after the test.
class MonkeyRun : public ::testing::Test {
protected:
    void SetUp() override { script_ = fs::temp_directory_path() / ("monkey_test_" + std::to_string(::getpid()) + ".script"); }
    void TearDown() override {
        keptScene.reset();
        fs::remove(script_);
    }
    fs::path script_;
};

class MonkeyTest : public MonkeyRun, public ::testing::WithParamInterface<Fault> {
protected:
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
};

TEST_P(MonkeyTest, AFaultFailsItsCheckAndTheScriptReplaysIt) {
    std::string first;
    ASSERT_EQ(play(GetParam(), "", &first), 1) << first;
    EXPECT_NE(first.find(GetParam() == Fault::GrowsOnTouch ? "growth" : "still alive"), std::string::npos) << first;
    ASSERT_TRUE(fs::exists(script_));
    std::string script = mg::test::readFileBytes(script_.string());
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

// --- faults planted in the real game ----------------------------------------------------------------

// A plant runs after every event of an ordinary run and breaks one thing on the screen played.
using Plant = std::function<void(HeadlessHost&)>;

struct PlantedFault {
    const char* name;
    const char* screen;                // where the run starts
    std::function<Plant()> makePlant;  // a fresh plant for each run
    const char* failure;               // what the failed check says
};

void PrintTo(const PlantedFault& fault, std::ostream* out) { *out << fault.name; }

bool onLevel() { return isLevelScreen(engine().director().screenClass()) && !engine().director().getNextScene(); }

MiniGameScene* runningLevel() {
    Scene* s = engine().director().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<MiniGameScene*>(s->getChildren().front().get()) : nullptr;
}

// A node in front of the screen that leaves an endless action behind at every touch it sees, and lets
// the touch go on to the screen.
void leakOnEveryTouch(std::weak_ptr<Node>& planted) {
    Scene* s = engine().director().getRunningScene();
    if (engine().director().getNextScene() || !s || s->getChildren().empty()) return;
    Node* layer = s->getChildren().front().get();
    if (planted.lock().get() == layer) return;
    planted = layer->shared_from_this();
    auto leak = Node::create();
    Node* raw = leak.get();
    layer->addChild(leak, 1000);
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [raw](Touch*, Event*) {
        raw->runAction(repeatForever(delay(1)));
        return false;
    };
    engine().events().addEventListenerWithSceneGraphPriority(listener, raw);
}

std::vector<PlantedFault> plantedFaults() {
    return {
        {"GateClosedForGood", "2",
         [] {
             return [](HeadlessHost&) {
                 if (onLevel()) engine().store().setBool("touchState", false);
             };
         },
         "the touch gate has been closed"},
        {"BusyLockStuck", "5",
         [] {
             return [](HeadlessHost&) {
                 if (MiniGameScene* level = runningLevel()) level->setBusy(true);
             };
         },
         "busy lock of GamePlaySceneJewleryMaking has been held"},
        {"FadeNeverEnds", "7",
         [] {
             return [started = false](HeadlessHost&) mutable {
                 if (started || !onLevel() || engine().director().time() < 8) return;
                 started = true;
                 engine().director().replaceScene(makeGameScene("GamePlaySceneSelection"), 1e6);
             };
         },
         "has been fading for"},
        {"ActionLeftByEveryTouch", "9",
         [] { return [planted = std::weak_ptr<Node>()](HeadlessHost&) mutable { leakOnEveryTouch(planted); }; },
         "actions pile up on"},
        {"HomeHiddenAfterItWasSeen", "3",
         [] {
             return [level = std::weak_ptr<Node>(), seenAt = -1.0](HeadlessHost& host) mutable {
                 Node* home = host.findNode("home");
                 if (!onLevel() || !home || !runningLevel()) return;
                 if (level.lock().get() != runningLevel()) {
                     level = runningLevel()->shared_from_this();
                     seenAt = -1;
                 }
                 // Hidden for good a few seconds after it was first seen on this level.
                 if (seenAt < 0 && home->isVisibleInTree()) seenAt = engine().director().time();
                 if (seenAt >= 0 && engine().director().time() > seenAt + 5) home->setVisible(false);
             };
         },
         "home button of GamePlaySceneMakeUp has been hidden"},
    };
}

// The real game on `screen`, with the monkey's ordinary run (or `replay`) and `plant` after each event.
int playGame(const std::string& screen, const std::string& replay, Plant plant,
             const fs::path& script, std::string* failureLine) {
    HeadlessHost host;
    HeadlessOptions o;
    std::string error;
    EXPECT_TRUE(host.boot(o, &error)) << error;
    EXPECT_TRUE(startOnScreen(host, screen, &error)) << error;
    MonkeyOptions m;
    m.events = 1000;
    m.start = screen;
    m.scriptPath = script.string();
    m.replay = replay;
    if (plant) m.afterEvent = [&host, plant](const std::string&) { plant(host); };
    ::testing::internal::CaptureStderr();
    int code = runMonkey(host, m);
    std::string err = ::testing::internal::GetCapturedStderr();
    size_t at = err.find("monkey: seed");
    *failureLine = at == std::string::npos ? "" : err.substr(at, err.find('\n', at) - at);
    return code;
}

class PlantedFaultTest : public MonkeyRun, public ::testing::WithParamInterface<PlantedFault> {};

TEST_P(PlantedFaultTest, FailsItsCheckInAnOrdinaryRun) {
    std::string line;
    EXPECT_EQ(playGame(GetParam().screen, "", GetParam().makePlant(), script_, &line), 1) << line;
    EXPECT_NE(line.find(GetParam().failure), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Game, PlantedFaultTest, ::testing::ValuesIn(plantedFaults()),
                         [](const auto& info) { return std::string(info.param.name); });

// An open exit dialog closes the gate for as long as it is up: no alarm, on the main menu (its own
// dialog) as on a level.
TEST_F(MonkeyRun, AnOpenExitDialogExplainsAClosedGate) {
    for (const char* screen : {"MainMenu", "2"}) {
        std::string line;
        EXPECT_EQ(playGame(screen, "wait 8\nkey back\nwait 14\n", {}, script_, &line), 0) << screen << ": " << line;
    }
}

}  // namespace
}  // namespace mg
