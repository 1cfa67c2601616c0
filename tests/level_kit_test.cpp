// The level kit's pieces on a small test level: which touches are claimed, a drag that drops on its
// first overlapping move and jumps back on a short release with its hint half a second later, and a
// rub that counts only overlapping moves, sounds every n-th, survives releases and completes once;
// the trail a carried piece shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/director.h"
#include "engine/services/log.h"
#include "framework/screen_factory.h"
#include "minigames/mini_game_scene.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

constexpr const char* kRubSound = "sounds/selection.mp3";

// A tap target at (100, 100) that does not claim, a drag from (300, 100) to a target at (600, 100),
// and a rub tool at (300, 400) over a target at (600, 400) whose layer starts transparent.
class KitLevel : public MiniGameScene {
public:
    KitLevel() : MiniGameScene(layoutFor()) {}
    static MiniGameLayout layoutFor() {
        MiniGameLayout l;
        l.level = 2;
        l.camera = false;
        return l;
    }
    static std::shared_ptr<Scene> createScene() {
        auto scene = Scene::createWithPhysics();
        return sceneHolding(createLayer<KitLevel>(scene->getPhysicsWorld()), scene);
    }

    TapTarget tap;
    DragTarget drag;
    RubTarget rub;
    int taps = 0, drops = 0, hints = 0, rubsDone = 0, ends = 0;
    int droppedOn = -1;
    int carriedMoves = 0, movesAtDrop = -1;
    ParticleEmitter* trail() const { return emitter(2); }

protected:
    Node* box(const std::string& name, Vec2 at) {
        auto n = Sprite::create("home.png");   // 90 × 90
        n->setName(name);
        n->setPosition(at);
        Node* raw = n.get();
        addChild(n, 2);
        return raw;
    }
    bool build() override {
        tap.node = box("tap", {100, 100});
        tap.enabled = true;
        tap.claims = false;
        tap.onDone = [this] { ++taps; };
        addPiece(tap);

        drag.node = box("drag", {300, 100});
        drag.bindHome();
        drag.targets = {box("dropTarget", {600, 100})};
        drag.enabled = true;
        drag.trail = true;
        drag.onMove = [this] { ++carriedMoves; };
        drag.onDone = [this](int target) { ++drops; droppedOn = target; movesAtDrop = carriedMoves; };
        drag.onHint = [this] { ++hints; };
        addPiece(drag);

        rub.tool = box("tool", {300, 400});
        rub.bindHome();
        rub.target = box("rubTarget", {600, 400});
        Node* layer = box("layer", {600, 400});
        layer->setOpacity(0);
        rub.layers = {layer};
        rub.step = 1;
        rub.doneAt = 10;
        rub.endValue = 255;
        rub.rubSound = kRubSound;
        rub.soundEvery = 4;
        rub.enabled = true;
        rub.onDone = [this] { ++rubsDone; };
        addPiece(rub);
        return true;
    }
    void touchEnded(Vec2) override { ++ends; }
};

class LevelKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        level = bootInto<KitLevel>(host, KitLevel::createScene, 3.2);  // past the exit dialog's closed gate
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override { setLogToStderr(true); }
    void run(const std::string& script) { ASSERT_EQ(host.runScript(script), 0) << script; }
    int opacity() const { return host.findNode("layer")->getOpacity(); }
    size_t rubSounds() const { return host.trace().count("sound", "path", kRubSound); }
    // Presses the tool, makes `moves` small moves over the target, releases.
    void rubMoves(int moves) {
        std::string s = "press 300 400\n";
        for (int i = 0; i < moves; ++i) s += "move " + std::to_string(600 + i % 2) + " 400\n";
        run(s + "release 601 400\n");
    }
    HeadlessHost host;
    KitLevel* level = nullptr;
};

TEST_F(LevelKitTest, ATapAnswersOnceAndItsTouchIsNotClaimedWhenThePieceSaysSo) {
    run("tap 100 100\n");
    EXPECT_EQ(level->taps, 1);
    EXPECT_FALSE(level->tap.enabled);
    EXPECT_EQ(level->ends, 0);     // not claimed: its end never reached the scene
    run("tap 100 100\n");          // disabled: no piece answers, so the frame claims it
    EXPECT_EQ(level->taps, 1);
    EXPECT_EQ(level->ends, 1);
}

TEST_F(LevelKitTest, ADragDropsOnTheFirstOverlappingMoveNotOnRelease) {
    run("press 300 100\nmove 400 100\n");
    EXPECT_EQ(level->drops, 0);
    run("move 540 100\n");         // boxes of 90 overlap from 90 apart
    EXPECT_EQ(level->drops, 1);
    EXPECT_EQ(level->droppedOn, 0);
    EXPECT_EQ(level->movesAtDrop, 2);   // the move hook ran on the dropping move, before the drop
    EXPECT_FALSE(level->drag.enabled);
    run("move 900 300\nrelease 900 300\n");
    EXPECT_EQ(level->carriedMoves, 2);  // moves after the drop carry nothing
    EXPECT_EQ(host.findNode("drag")->getPosition(), (Vec2{540, 100}));   // dropped where it was
    EXPECT_EQ(level->hints, 0);
}

TEST_F(LevelKitTest, AShortReleaseJumpsBackAtOnceAndTheHintComesHalfASecondLater) {
    run("press 300 100\nmove 420 100\nrelease 420 100\n");
    EXPECT_EQ(host.findNode("drag")->getPosition(), (Vec2{300, 100}));
    run("wait 0.4\n");
    EXPECT_EQ(level->hints, 0);
    run("wait 0.2\n");
    EXPECT_EQ(level->hints, 1);
    // Picked up again within the half second: no hint.
    run("press 300 100\nmove 420 100\nrelease 420 100\nwait 0.3\npress 300 100\nwait 0.5\n");
    EXPECT_EQ(level->hints, 1);
    run("move 540 100\n");
    EXPECT_EQ(level->drops, 1);
}

TEST_F(LevelKitTest, ARubCountsOverlappingMovesSoundsEveryNthAndCompletesOnTheMoveAfterTheThreshold) {
    run("press 300 400\nmove 350 400\nmove 360 400\nrelease 360 400\n");   // no overlap: nothing counts
    EXPECT_EQ(level->rub.count, 0);
    EXPECT_EQ(opacity(), 0);
    rubMoves(6);
    EXPECT_EQ(opacity(), 6);
    EXPECT_EQ(rubSounds(), 1u);    // on the 4th, not the 1st
    EXPECT_EQ(host.findNode("tool")->getPosition(), (Vec2{300, 400}));   // back home on release
    rubMoves(4);                   // the count and opacity survived the release
    EXPECT_EQ(opacity(), 10);
    EXPECT_EQ(rubSounds(), 2u);
    EXPECT_EQ(level->rubsDone, 0);
    rubMoves(1);                   // reads 10: complete
    EXPECT_EQ(level->rubsDone, 1);
    EXPECT_EQ(opacity(), 255);
    EXPECT_EQ(level->rub.count, 0);
    EXPECT_FALSE(level->rub.enabled);
    rubMoves(3);
    EXPECT_EQ(level->rubsDone, 1);
}

TEST_F(LevelKitTest, ATrailStartsWhereThePieceIsFollowsTheFingerAndStopsWhenTheTouchIsOver) {
    ParticleEmitter* trail = level->trail();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->isActive());
    run("press 310 110\n");
    EXPECT_TRUE(trail->isActive());
    EXPECT_EQ(trail->getPosition(), (Vec2{300, 100}));   // the piece's place, not the finger's
    run("move 420 100\n");
    EXPECT_EQ(trail->getPosition(), (Vec2{420, 100}));
    run("move 540 100\nmove 900 300\n");                // dropped: the trail stays with the piece
    EXPECT_EQ(trail->getPosition(), (Vec2{540, 100}));
    EXPECT_TRUE(trail->isActive());
    run("release 900 300\n");                           // the end of the touch stops it, dropped or not
    EXPECT_FALSE(trail->isActive());
    // A piece without the trail leaves it alone.
    run("press 300 400\nmove 350 400\n");
    EXPECT_FALSE(trail->isActive());
    run("release 350 400\n");
}

}  // namespace
}  // namespace mg
