// Timelines: clip ends counted in ticks, loops, go-to-and-pause, two timelines on one node, replacing a
// clip, stopping with the node's actions, paths into instanced children and skin pictures.
#include <gtest/gtest.h>

#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"
#include "engine/timeline/timeline.h"
#include "tests/test_support.h"

namespace mg {
namespace {

// These tests drive timelines read from scene files against nodes in a live scene and measure
// progress in director ticks. The usual path is to load a tree and its timeline, run the timeline
// on a node as an action, start a clip by name, tick, then compare node properties and the current
// frame with values worked out by hand. Clip ends reach the tests through the callback that load
// installs, which appends the clip's name to a list shared by the whole test. Several tests change
// the order on purpose, asking for a frame or clip before the timeline has a node to act on.
class TimelineTest : public test::DataFileTest {
protected:
    // Loads a tree into the running scene and a timeline of the same file (not yet run).
    std::shared_ptr<Timeline> load(const std::string& file, NodePtr& root) {
        root = SceneReader::createNode(file);
        // These checks don't abort, because gtest's fatal assertions need a function returning
        // void. A failed load therefore comes back as null, and the tests assert on root and
        // timeline before using them.
        EXPECT_NE(root, nullptr) << file;
        // The guard matters: addNode replaces a null pointer with a fresh node, which would put an
        // unrelated child in the scene after a failed load.
        if (root) addNode(root);
        auto tl = SceneReader::createTimeline(file);
        EXPECT_NE(tl, nullptr) << file;
        // A test that sets its own callback replaces this one and must fill the list itself if it
        // still wants the names.
        if (tl) tl->setClipEndCallback([this](const std::string& c) { ended.push_back(c); });
        return tl;
    }
    // Names of ended clips in the order they ended. A looping clip adds nothing, so an empty list
    // also shows that a clip was interrupted rather than finished.
    std::vector<std::string> ended;
    TraceRecorder trace;
};

TEST_F(TimelineTest, ClipPlayedOnceEndsExactlyOnItsEndFrame) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    Node* head = root->getChildByName("Head");
    root->runAction(tl);
    tl->play("Slide", false);  // frames 0..10, position (0,0) -> (100,50)
    EXPECT_EQ(head->getPosition(), Vec2(0, 0)) << "the start frame shows at once";
    // Slide moves 10 in x and 5 in y per frame, and a tick is one frame here, so nine ticks give x
    // = 90 with one frame still to go.
    ticks(9);
    EXPECT_EQ(tl->currentFrame(), 9);
    EXPECT_NEAR(head->getPositionX(), 90, 1e-3);
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(tl->isPlaying());
    ticks(1);
    EXPECT_EQ(head->getPosition(), Vec2(100, 50)) << "the end frame is applied exactly";
    EXPECT_EQ(ended, std::vector<std::string>{"Slide"});
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(tl->currentClip(), "Slide");
    // Moves the node off the end position, so that any further write by the timeline would show.
    head->setPosition(5, 5);
    ticks(5);
    EXPECT_EQ(head->getPosition(), Vec2(5, 5)) << "an ended clip leaves the node alone";
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TimelineTest, FramesFollowTheFileRate) {
    NodePtr root;
    auto tl = load("scenes/slow.csb", root);  // 15 fps: a frame every two ticks
    ASSERT_TRUE(root && tl);
    root->runAction(tl);
    tl->play("Go", false);
    // Seven ticks are 3.5 frames. At 10 units a frame that gives x = 35, so the position also
    // advances between whole frames. The eighth tick reaches frame 4 and the end.
    ticks(7);
    EXPECT_NEAR(root->getChildByName("Dot")->getPositionX(), 35, 1e-3);
    EXPECT_TRUE(ended.empty());
    ticks(1);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(root->getChildByName("Dot")->getPositionX(), 40);
}

TEST_F(TimelineTest, LoopWrapsFromEndBackToStart) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    Node* head = root->getChildByName("Head");
    root->runAction(tl);
    tl->play("Breath", true);  // frames 20..23, scale 1 -> (1.3, 1.6)
    // Both ends of the clip get a tick of their own, so a round takes four ticks, not three: 23 is
    // shown, then 20, with no frame skipped or merged.
    const int expectedFrame[] = {21, 22, 23, 20, 21, 22, 23, 20};
    for (int f : expectedFrame) {
        ticks(1);
        ASSERT_EQ(tl->currentFrame(), f);
        // Linear from 1 to 1.6 over three frames: frame 22 gives 1 + 0.6 * 2 / 3 = 1.4.
        EXPECT_NEAR(head->getScaleY(), 1 + 0.6f * (f - 20) / 3, 1e-4) << "frame " << f;
    }
    EXPECT_TRUE(tl->isPlaying());
    EXPECT_TRUE(ended.empty()) << "a loop never ends by itself";
}

TEST_F(TimelineTest, KeysInterpolateByTheirEase) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    Node* head = root->getChildByName("Head");
    root->runAction(tl);
    struct Case {
        int frame;
        uint8_t opacity;  // step then hold
        Color3B color;    // cubic in-out
        float rotation;   // cubic in, on the timeline's own node
    };
    // Frame 35 is t = 0.5 between keys at 30 and 40. Cubic in gives 90 * 0.5^3 = 11.25 degrees,
    // while cubic in-out passes through exactly half, so 200 becomes 100. The last row goes
    // backwards to show that values depend on the frame alone and not on what was shown before.
    const Case cases[] = {
        {0, 0, {0, 0, 0}, 0},           // before the first key the first value holds
        {35, 0, {100, 50, 25}, 11.25f},  // halfway: step holds, in-out at half, in at an eighth
        {40, 255, {200, 100, 50}, 90},
        {30, 0, {0, 0, 0}, 0},  // and back
    };
    for (const Case& c : cases) {
        // No tick follows, so the values must be applied inside the call itself.
        tl->gotoFrameAndPause(c.frame);
        EXPECT_EQ(head->getOpacity(), c.opacity) << c.frame;
        EXPECT_EQ(head->getColor(), c.color) << c.frame;
        EXPECT_NEAR(root->getRotation(), c.rotation, 1e-3) << c.frame;
    }
}

TEST_F(TimelineTest, GotoFrameAndPauseShowsAtOnceAndStays) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    Node* head = root->getChildByName("Head");
    // With no node yet there is nothing to move, so the request has to be remembered until
    // runAction.
    tl->gotoFrameAndPause(5);  // asked before it runs on a node
    EXPECT_EQ(head->getPosition(), Vec2(0, 0));
    root->runAction(tl);
    EXPECT_EQ(head->getPosition(), Vec2(50, 25)) << "shown when it starts";
    // Ten ticks would carry Slide to its end if the timeline were playing.
    ticks(10);
    EXPECT_EQ(head->getPosition(), Vec2(50, 25));
    EXPECT_FALSE(tl->isPlaying());

    tl->play("Slide", false);
    ticks(3);
    tl->gotoFrameAndPause(0);
    EXPECT_EQ(head->getPosition(), Vec2(0, 0));
    ticks(10);
    EXPECT_EQ(head->getPosition(), Vec2(0, 0)) << "go-to-and-pause stops the clip";
    EXPECT_TRUE(ended.empty());
}

TEST_F(TimelineTest, PlayAskedBeforeRunningStartsWhenRun) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    tl->play("Slide", false);
    // Starting the action costs no tick: ten ticks from here still finish the ten-frame clip.
    root->runAction(tl);
    ticks(10);
    EXPECT_EQ(root->getChildByName("Head")->getPosition(), Vec2(100, 50));
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TimelineTest, PauseResumeAndStop) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    root->runAction(tl);
    tl->play("Slide", false);
    ticks(3);
    tl->pause();
    // Paused ticks don't count towards the clip: 3 before and 7 after the pause make up its ten
    // frames.
    ticks(5);
    EXPECT_EQ(tl->currentFrame(), 3);
    tl->resume();
    ticks(7);
    EXPECT_EQ(ended.size(), 1u) << "ten playing ticks in all";
    tl->play("Slide", false);
    ticks(2);
    tl->stopClip();
    tl->resume();
    // Far more ticks than the eight frames left, so a clip revived by resume would have moved the
    // frame and added a second end.
    ticks(20);
    EXPECT_EQ(tl->currentFrame(), 2) << "resume does not undo a stop";
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TimelineTest, NewPlayReplacesTheRunningClip) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    root->runAction(tl);
    tl->play("Breath", true);
    ticks(2);
    tl->play("Slide", false);
    EXPECT_EQ(tl->currentClip(), "Slide");
    // Breath stood at frame 22. The new clip takes over at its own start frame without waiting for
    // a tick.
    EXPECT_EQ(tl->currentFrame(), 0);
    ticks(10);
    EXPECT_EQ(ended, std::vector<std::string>{"Slide"});
    EXPECT_FALSE(tl->isPlaying()) << "the loop it replaced does not come back";

    // Drops what was recorded so far, so the count below covers just the two play calls: the known
    // clip logs nothing and the unknown one logs once.
    trace.clear();
    tl->play("Breath", true);
    tl->play("NoSuchClip", false);
    EXPECT_EQ(trace.count("log"), 1u);
    EXPECT_EQ(tl->currentClip(), "Breath") << "an unknown clip changes nothing";
    EXPECT_TRUE(tl->isPlaying());
}

TEST_F(TimelineTest, ClipEndCallbackMayChainTheNextClip) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    root->runAction(tl);
    // The timeline is captured by reference. A copy of the shared pointer inside its own callback
    // would make the timeline own itself and keep it from being freed.
    tl->setClipEndCallback([&](const std::string& c) {
        ended.push_back(c);
        // This starts a clip on the timeline from inside that timeline's end notification, so the
        // finishing of Slide must not stop or overwrite Rise afterwards.
        if (c == "Slide") tl->play("Rise", false);
    });
    tl->play("Slide", false);
    ticks(20);
    EXPECT_EQ(ended, (std::vector<std::string>{"Slide", "Rise"}));
}

TEST_F(TimelineTest, TwoTimelinesOnOneNodeAreIndependent) {
    NodePtr root;
    auto breath = load("scenes/twin.csb", root);
    // Created directly rather than through load, which would add a second tree and report to the
    // same list of ended clips.
    auto react = SceneReader::createTimeline("scenes/twin.csb");
    ASSERT_TRUE(root && breath && react);
    Node* head = root->getChildByName("Head");
    std::vector<std::string> reactEnded;
    react->setClipEndCallback([&](const std::string& c) { reactEnded.push_back(c); });
    root->runAction(breath);
    root->runAction(react);
    breath->gotoFrameAndPause(0);
    react->gotoFrameAndPause(0);
    breath->play("Breath", true);
    ticks(2);
    react->play("React", false);
    // Breath has now had 2 + 3 = 5 ticks in a four-tick round, which leaves it at frame 1. React
    // has had 3, from frame 10 to 13, and needs three more to end at 16.
    ticks(3);
    EXPECT_EQ(breath->currentFrame(), 1);  // 0..3 looped, five ticks
    EXPECT_EQ(react->currentFrame(), 13);
    EXPECT_NEAR(head->getScaleX(), 1.2f, 1e-4) << "the loop keeps driving its own track";
    EXPECT_NEAR(head->getPositionX(), 30, 1e-3) << "the other clip drives its own";
    ticks(3);
    EXPECT_EQ(reactEnded, std::vector<std::string>{"React"});
    EXPECT_TRUE(ended.empty()) << "the loop's callback is its own";
    EXPECT_TRUE(breath->isPlaying());
    breath->pause();
    EXPECT_FALSE(react->isPlaying());
    EXPECT_EQ(react->currentFrame(), 16);
}

TEST_F(TimelineTest, StopsWithTheNodesActions) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    Node* head = root->getChildByName("Head");
    root->runAction(tl);
    // Looped, so the clip cannot end by itself and the standstill below comes from stopAllActions.
    tl->play("Slide", true);
    ticks(3);
    root->stopAllActions();
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    ticks(5);
    EXPECT_NEAR(head->getPositionX(), 30, 1e-3);
    EXPECT_TRUE(ended.empty());
    // Frame 10 would put the head at x = 100 if the timeline still had a node to write to.
    tl->gotoFrameAndPause(10);  // a stopped timeline no longer touches the node
    EXPECT_NEAR(head->getPositionX(), 30, 1e-3);
}

TEST_F(TimelineTest, OutlivesItsNodeSafely) {
    NodePtr root;
    auto tl = load("scenes/clips.csb", root);
    ASSERT_TRUE(root && tl);
    root->runAction(tl);
    tl->play("Slide", false);
    ticks(2);
    // The tracked child goes while the clip plays: the timeline does not keep it alive ...
    std::weak_ptr<Node> oldHead = root->getChildByName("Head")->weak_from_this();
    // The test holds just a weak pointer to the child, so it expires here unless something besides
    // the tree owns it.
    root->getChildByName("Head")->removeFromParent();
    EXPECT_TRUE(oldHead.expired()) << "the timeline keeps a removed child alive";
    // The clip goes on with nothing at its track's path, which must not break the tick.
    ticks(2);
    // ... and a node put at the same path takes its place.
    NodePtr head = std::make_shared<Node>();
    // The name is what makes the new node match the track's path.
    head->setName("Head");
    root->addChild(head);
    // The clip is now at 2 + 2 + 2 = 6 frames, where Slide gives (60, 30), well away from the new
    // node's origin.
    ticks(2);
    EXPECT_NE(head->getPosition(), Vec2(0, 0)) << "the new child at the track's path is not driven";
    // The node goes while the timeline is still held: the timeline neither keeps it alive nor
    // touches what was under it afterwards.
    std::weak_ptr<Node> gone = root;
    root->removeFromParent();
    // The scene's reference went with removeFromParent and this drops the test's own. The child is
    // still held by its pointer, so its position can be read after the parent has gone.
    root.reset();
    EXPECT_TRUE(gone.expired()) << "the timeline keeps its node alive";
    const Vec2 left = head->getPosition();
    ticks(3);
    // Frame 4 means (40, 20), and the replayed clip would reach (30, 15). Both differ from the
    // position noted above, so a stray write would be seen.
    tl->gotoFrameAndPause(4);
    tl->play("Slide", false);
    ticks(3);
    EXPECT_EQ(head->getPosition(), left);
}

TEST_F(TimelineTest, PathsReachIntoInstancedChildren) {
    NodePtr stage;
    auto tl = load("scenes/stage.csb", stage);
    ASSERT_TRUE(stage && tl);
    // The first name is a child in the stage's tree and the rest lie inside that instance, so the
    // track has to resolve across the boundary.
    Node* face = stage->getChildByPath("Girl1/MainBone/BodyBone/FaceBone");
    Node* badge = stage->getChildByPath("Girl1/badge");
    ASSERT_TRUE(face && badge);
    stage->runAction(tl);
    tl->play("Wave", false);
    ticks(3);
    EXPECT_NEAR(face->getRotation(), -15, 1e-3);
    EXPECT_FALSE(badge->isVisible());
    ticks(3);
    EXPECT_NEAR(face->getRotation(), -30, 1e-3);
}

TEST_F(TimelineTest, PictureKeysSwapASkinInPlace) {
    // The character's own timeline run on a character instanced into another file's tree.
    auto stage = SceneReader::createNode("scenes/stage.csb");
    ASSERT_NE(stage, nullptr);
    addNode(stage);
    Node* girl = stage->getChildByName("Girl1");
    auto tl = SceneReader::createTimeline("scenes/character.csb");
    ASSERT_TRUE(girl && tl);
    auto* glasses = dynamic_cast<Sprite*>(girl->getChildByPath("MainBone/BodyBone/FaceBone/glasses"));
    ASSERT_NE(glasses, nullptr);
    Node* face = glasses->getParent();
    // The place among the siblings is noted before the swap, because removing and re-adding the
    // sprite could change it even with the same parent and z-order.
    const size_t index = std::find_if(face->getChildren().begin(), face->getChildren().end(),
                                      [&](const NodePtr& n) { return n.get() == glasses; }) -
                         face->getChildren().begin();
    // Run on the instance and not on the stage, since the character file's track paths start from
    // the character's root.
    girl->runAction(tl);
    tl->gotoFrameAndPause(0);
    tl->play("Style", false);  // frames 10..20, the picture changes at 15
    // Stops at frame 14, the last one before the picture key, so the next tick shows that the swap
    // happens on frame 15 itself.
    ticks(4);
    EXPECT_EQ(glasses->getPictureName(), "scenes/pics/glasses_round.png");
    ticks(1);
    EXPECT_EQ(glasses->getPictureName(), "scenes/pics/glasses_star.png");
    EXPECT_EQ(glasses->getContentSize(), Size(10, 4)) << "the size follows the picture";
    EXPECT_EQ(glasses->getPosition(), Vec2(3, 12));
    EXPECT_EQ(glasses->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(glasses->getLocalZOrder(), 2);
    ASSERT_EQ(glasses->getParent(), face);
    EXPECT_EQ(face->getChildren()[index].get(), glasses) << "the skin stays where it was among its siblings";
    EXPECT_NEAR(face->getRotation(), 20, 1e-3) << "the bone track holds its last key";

    // The key at 15 has already been applied. Frames 16 and 17 lie past it, so a timeline that
    // wrote the held picture again on each tick would bring the star back.
    glasses->setTexture("scenes/pics/glasses_round.png");  // code dresses the skin between keys
    ticks(2);
    EXPECT_EQ(glasses->getPictureName(), "scenes/pics/glasses_round.png") << "a held key does not undo it";
}

}  // namespace
}  // namespace mg
