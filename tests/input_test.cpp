// Touch dispatch order across overlapping layers, claiming, swallowing, fixed priority and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace mg {
namespace {

using test::EngineTest;

class InputTest : public EngineTest {
protected:
    std::vector<std::string> log;

    std::shared_ptr<EventListenerTouchOneByOne> listen(Node* node, const std::string& name, bool claim,
                                                       bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim flag are copied into each handler because they are gone once
        // listen() returns; the log is reached through the fixture.
        l->onTouchBegan = [=, this](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [=, this](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [=, this](Touch*, Event*) { log.push_back(name + ":ended"); };
        // With a null node the listener is only built. The caller must register it, as the fixed
        // priority test does.
        if (node) engine().events().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Every phase uses the same touch id and point, so the calls form one touch. The nodes are
    // given no size, so order and claiming alone decide who hears it.
    void touch(TouchPhase p) { engine().events().dispatchTouch(p, 1, {10, 10}); }
};

TEST_F(InputTest, FrontMostNodeHearsFirstAndSwallowingStopsTheRest) {
    auto back = addNode();
    auto front = addNode();
    front->setLocalZOrder(5);
    listen(back.get(), "back", true, true);
    listen(front.get(), "front", true, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    // The back listener is missing altogether: once the front one claims and swallows, it gets
    // neither the beginning nor the end.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST_F(InputTest, UnclaimedTouchFallsThroughAndOnlyClaimersGetTheRest) {
    auto back = addNode();
    auto front = addNode();
    front->setLocalZOrder(5);
    listen(back.get(), "back", true, false);
    // This listener is set to swallow but does not claim. Swallowing takes effect only with a
    // claim, so the touch goes on to the back node.
    listen(front.get(), "front", false, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "back:moved", "back:ended"}));
}

TEST_F(InputTest, ChildIsInFrontOfItsParentAndGlobalZLiftsANode) {
    auto parent = addNode();
    auto child = Node::create();
    parent->addChild(child);
    auto lifted = addNode();
    // The local order of -10 alone would put this node behind the others; the global order of 1
    // outweighs it.
    lifted->setLocalZOrder(-10);
    lifted->setGlobalZOrder(1);
    listen(parent.get(), "parent", false, false);
    listen(child.get(), "child", false, false);
    listen(lifted.get(), "lifted", false, false);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"lifted:began", "child:began", "parent:began"}));
}

TEST_F(InputTest, FixedPriorityRunsAroundTheSceneGraph) {
    auto node = addNode();
    auto before = listen(nullptr, "before", false, false);
    auto afterL = listen(nullptr, "after", false, false);
    // "after" is registered first on purpose, so the result can come only from the priorities:
    // negative before the scene graph, positive after it.
    engine().events().addEventListenerWithFixedPriority(afterL, 1);
    engine().events().addEventListenerWithFixedPriority(before, -1);
    listen(node.get(), "node", false, false);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"before:began", "node:began", "after:began"}));
}

TEST_F(InputTest, RemoveAllDuringACallbackStopsDelivery) {
    auto a = addNode();
    auto b = addNode();
    auto l = listen(b.get(), "b", false, false);
    // The handler is replaced after registration and still takes effect, since the dispatcher
    // works with the same listener object.
    l->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("b:began");
        engine().events().removeAllEventListeners();
        return false;
    };
    // At equal z order the node added later is in front, so b hears first. This listener would
    // claim the touch and log, had removal not stopped the delivery.
    listen(a.get(), "a", true, false);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"b:began"}));
    EXPECT_EQ(engine().events().listenerCount(), 0u);
}

TEST_F(InputTest, ListenersDieWithTheirNodeAndWaitWhileItIsNotRunning) {
    // This node is never added to a scene, so it is not running and its listener stays silent
    // although it would claim and swallow.
    auto idle = Node::create();
    listen(idle.get(), "idle", true, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_TRUE(log.empty());
    {
        auto gone = addNode();
        listen(gone.get(), "gone", true, true);
        // Leaving the parent and then the block releases the last references, and the node's
        // listener has to go with it.
        gone->removeFromParent();
    }
    idle.reset();
    EXPECT_EQ(engine().events().listenerCount(), 0u);
}

TEST_F(InputTest, KeysReachKeyboardListeners) {
    auto n = addNode();
    auto k = EventListenerKeyboard::create();
    std::vector<std::string> keys;
    k->onKeyReleased = [&](KeyCode c, Event*) { keys.push_back(c == KeyCode::Back ? "back" : "other"); };
    engine().events().addEventListenerWithSceneGraphPriority(k, n.get());
    // No press handler is set, so this call must pass without effect and only the release below
    // adds an entry.
    engine().events().dispatchKey(KeyCode::Back, true);
    engine().events().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(keys, (std::vector<std::string>{"back"}));
}

}  // namespace
}  // namespace mg
