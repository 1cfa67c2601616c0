// Node tree: lookup by name, tag and path, z-order, transforms, bounding boxes, menus and progress bars.
#include <gtest/gtest.h>

#include "engine/scene/menu.h"
#include "engine/scene/progress_bar.h"
#include "test_support.h"

namespace mg {
namespace {

using test::EngineTest;
// Builds small node trees and compares lookups, child order, coordinates, menu presses and
// progress values with results worked out by hand. Geometry goes through the node's own conversion
// calls, so parent position, anchor, scale and rotation are checked together. Menu presses are
// sent as touches through the engine's event dispatcher instead of calling the item, and the
// progress action runs only as the fixture's ticks pass.
class SceneTest : public EngineTest {};

TEST_F(SceneTest, FindsChildrenByNameTagAndPath) {
    auto root = addNode();
    auto a = Node::create();
    auto b = Node::create();
    a->setName("MainBone");
    b->setName("FaceBone");
    b->setTag(7);
    root->addChild(a);
    a->addChild(b);
    EXPECT_EQ(root->getChildByName("MainBone"), a.get());
    EXPECT_EQ(a->getChildByTag(7), b.get());
    EXPECT_EQ(root->getChildByPath("MainBone/FaceBone"), b.get());
    // The first path part matches and the second does not, so a partial match must give null and
    // not the last node found.
    EXPECT_EQ(root->getChildByPath("MainBone/Nope"), nullptr);
    EXPECT_EQ(root->findDescendant("FaceBone"), b.get());
}

TEST_F(SceneTest, ChildrenSortByLocalZThenArrival) {
    auto root = addNode();
    auto a = Node::create(), b = Node::create(), c = Node::create();
    root->addChild(a, 2);
    root->addChild(b, 1);
    root->addChild(c, 2);
    const auto& order = root->sortedChildren();
    // b has the lowest z and comes first although it was added second; a and c tie at 2, so the
    // order of adding decides.
    EXPECT_EQ(order[0], b);
    EXPECT_EQ(order[1], a);
    EXPECT_EQ(order[2], c);
}

TEST_F(SceneTest, BoundingBoxAndSpaceConversions) {
    auto parent = addNode();
    parent->setPosition(100, 50);
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(10, 10);
    n->setScale(2, 1);
    parent->addChild(n);
    // Scaled size is 80 by 20 and the anchor sits at its middle, so the box starts at 10 - 40 =
    // -30 and 10 - 10 = 0. The box is in the parent's space; only the world point below adds the
    // parent's (100, 50), giving (70, 50).
    EXPECT_EQ(n->getBoundingBox(), Rect(-30, 0, 80, 20));
    Vec2 world = n->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 70, 1e-4);
    EXPECT_NEAR(world.y, 50, 1e-4);
    Vec2 back = n->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(SceneTest, RotationIsClockwiseAboutTheAnchor) {
    auto n = addNode();
    n->setContentSize({10, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setRotation(90);
    Vec2 topCentre = n->convertToWorldSpace({5, 10});  // above the anchor before rotating
    EXPECT_NEAR(topCentre.x, 105, 1e-4);
    EXPECT_NEAR(topCentre.y, 100, 1e-4);
}

TEST_F(SceneTest, LayerWithAnchorAtOriginScalesFromTheBottom) {
    auto layer = std::make_shared<Layer>();
    layer->init();
    scene->addChild(layer);
    layer->setAnchorPoint({0, 0});
    layer->setScaleY(0.5f);
    Vec2 top = layer->convertToWorldSpace({480, 640});
    EXPECT_NEAR(top.y, 320, 1e-3);
    Vec2 bottom = layer->convertToWorldSpace({480, 0});
    EXPECT_NEAR(bottom.y, 0, 1e-3);
}

TEST_F(SceneTest, MenuActivatesAnEnabledItemUnderTheFinger) {
    auto menu = Menu::create();
    scene->addChild(menu);
    int pressed = 0;
    auto item = MenuItem::create(Sprite::create(), Sprite::create(), [&](Node*) { ++pressed; });
    item->setContentSize({50, 50});
    item->setPosition(100, 100);
    menu->addItem(item);
    auto tap = [](Vec2 p) {
        engine().events().dispatchTouch(TouchPhase::Began, 1, p);
        engine().events().dispatchTouch(TouchPhase::Ended, 1, p);
    };
    tap({100, 100});
    EXPECT_EQ(pressed, 1);
    tap({200, 200});
    // The count stays at 1 from here on: a miss, a disabled item and a hidden menu must each add
    // nothing.
    EXPECT_EQ(pressed, 1);
    item->setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(pressed, 1);
    item->setEnabled(true);
    menu->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(pressed, 1);
}

TEST_F(SceneTest, ProgressBarFillsFromTheLeft) {
    auto bar = std::make_shared<ProgressBar>();
    bar->setContentSize({200, 20});
    bar->setPercentage(25);
    EXPECT_EQ(bar->filledRect(), Rect(0, 0, 50, 20));
    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);
    addNode(std::static_pointer_cast<Node>(bar));
    // Back to 0 first, as the clamped 100 above would leave the action nothing to do. Fifteen
    // ticks are half of its one second, hence 50.
    bar->setPercentage(0);
    bar->runAction(progressTo(1, 100));
    ticks(15);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
}

}  // namespace
}  // namespace mg
