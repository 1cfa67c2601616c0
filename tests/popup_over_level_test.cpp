// The level-up popup laid over a level: the level beneath answers no touch but what the popup hands
// it (the last level's capture, which that level keeps as its camera). Each level that ends with the
// popup is played to it, then tapped all over, away from the popup's own buttons.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/hit_test.h"
#include "engine/services/log.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "minigames/mini_game_scene.h"
#include "platform/headless/headless_host.h"
#include "tests/support/back_home_walk.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

// The rows of the level table that end in `end`.
std::vector<LevelRow> levelsEndingWith(LevelEnd end) {
    std::vector<LevelRow> out;
    for (const LevelRow& row : levelTable())
        if (row.end == end) out.push_back(row);
    return out;
}

Node* descendantNamed(Node* from, const std::string& name) {
    if (!from) return nullptr;
    for (const auto& c : from->getChildren()) {
        if (c->getName() == name) return c.get();
        if (Node* n = descendantNamed(c.get(), name)) return n;
    }
    return nullptr;
}

class PopupOverLevel : public ::testing::TestWithParam<LevelRow> {
protected:
    void SetUp() override {
        setLogToStderr(false);
        const unsigned level = GetParam().number;
        layer = bootInto<MiniGameScene>(host, [level] { return game().scenes().createLevel(level); },
                                        1.0 / 30);
        ASSERT_NE(layer, nullptr);
        // Whatever no listener of the game claims comes here last.
        fallThrough = EventListenerTouchOneByOne::create();
        fallThrough->onTouchBegan = [this](Touch*, Event*) { return ++unclaimed, false; };
        engine().events().addEventListenerWithFixedPriority(fallThrough, 1000);
        ASSERT_EQ(playLevel(host, level), 0);
        ASSERT_EQ(host.runScript("wait 3\n"), 0);  // the popup's buttons work from about 2.5 s on
        popup = host.findNode("LevelUp");
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        engine().events().removeEventListener(fallThrough.get());
        setLogToStderr(true);
    }
    // The level's own head-up button (a child of its layer), visible or not.
    bool headUpShown(const std::string& name) const {
        Node* n = layer->getChildByName(name);
        if (name == "sound")
            if (Node* menu = layer->getChildByName("soundMenu")) n = menu->getChildByName("sound");
        return n && n->isVisibleInTree();
    }
    // Taps a grid over the whole screen, away from the popup's buttons; the number of taps.
    int tapAllOverExceptThePopupsButtons() {
        std::vector<Rect> keepOff;
        for (const char* name : {"home", "replay", "next_btn", "capture"})
            if (Node* b = descendantNamed(popup, name); b && b->isVisibleInTree()) {
                const Size s = b->getContentSize();
                Rect box = b->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
                keepOff.emplace_back(box.minX() - 12, box.minY() - 12, box.size.width + 24, box.size.height + 24);
            }
        int taps = 0;
        unclaimed = 0;
        for (float y = 20; y < 640; y += 50)
            for (float x = 20; x < 960; x += 50) {
                bool onButton = false;
                for (const Rect& r : keepOff) onButton = onButton || r.containsPoint({x, y});
                if (onButton) continue;
                host.tap({x, y});
                ++taps;
            }
        return taps;
    }

    HeadlessHost host;
    MiniGameScene* layer = nullptr;
    Node* popup = nullptr;
    std::shared_ptr<EventListenerTouchOneByOne> fallThrough;
    int unclaimed = 0;
};

TEST_P(PopupOverLevel, TheLevelBeneathTakesNoTouch) {
    const std::string scene = engine().director().screenClass();
    const char* buttons[] = {"home", "next", "camera", "sound"};
    std::vector<bool> shown;
    for (const char* b : buttons) shown.push_back(headUpShown(b));
    const size_t captures = host.trace().count("capture");
    const size_t cameraSounds = host.trace().count("sound", "path", "sounds/camera.mp3");

    const int taps = tapAllOverExceptThePopupsButtons();
    host.advance(0.5);
    EXPECT_EQ(unclaimed, taps) << "the level beneath claimed touches under the popup";
    EXPECT_EQ(host.trace().count("capture"), captures);
    EXPECT_EQ(host.trace().count("sound", "path", "sounds/camera.mp3"), cameraSounds);
    EXPECT_EQ(engine().director().screenClass(), scene);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(headUpShown(buttons[i]), shown[i]) << buttons[i];
    EXPECT_TRUE(popup->isVisibleInTree());

    // The level's camera, where it has one, lies beneath the popup: a tap there takes no photo.
    if (Node* camera = layer->getChildByName("camera")) {
        host.tap(host.nodeCentre(camera));
        host.advance(0.2);
        EXPECT_EQ(host.trace().count("capture"), captures);
        EXPECT_EQ(host.trace().count("sound", "path", "sounds/camera.mp3"), cameraSounds);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PopupOverLevel,
                         ::testing::ValuesIn(levelsEndingWith(LevelEnd::Popup)),
                         [](const auto& info) { return "level" + std::to_string(info.param.number); });

// The last level's popup hands its capture to the level: taps elsewhere fall through, and the capture
// still photographs the bedroom and leads on to the photo scene.
class CaptureOverLastLevel : public PopupOverLevel {};

TEST_P(CaptureOverLastLevel, StillPhotographsTheBedroom) {
    const int taps = tapAllOverExceptThePopupsButtons();
    host.advance(0.5);
    EXPECT_EQ(unclaimed, taps);
    EXPECT_EQ(host.trace().count("capture"), 0u);
    EXPECT_EQ(captureBedroom(host), 0);
}

INSTANTIATE_TEST_SUITE_P(LastLevel, CaptureOverLastLevel, ::testing::ValuesIn(levelsEndingWith(LevelEnd::Photo)),
                         [](const auto& info) { return "level" + std::to_string(info.param.number); });

}  // namespace
}  // namespace mg
