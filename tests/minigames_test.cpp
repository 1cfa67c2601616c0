// The mini-game frame on a small test level: paging wraps both ways over three pages, only the
// current page shows, and items of a hidden grid cannot be picked.
#include <gtest/gtest.h>

#include "engine/app/director.h"
#include "engine/services/log.h"
#include "framework/screen_factory.h"
#include "minigames/mini_game_scene.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

// One category of three pages with two items each; the arrows hang under the panel.
class GridLevel : public MiniGameScene {
public:
    GridLevel() : MiniGameScene(layoutFor()) {}
    static MiniGameLayout layoutFor() {
        MiniGameLayout l;
        l.level = 2;
        return l;
    }
    static std::shared_ptr<Scene> createScene() {
        auto scene = Scene::createWithPhysics();
        return sceneHolding(createLayer<GridLevel>(scene->getPhysicsWorld()), scene);
    }
    Vec2 itemPoint(int item) const { return {480, 360.0f - 80 * item}; }   // layer space
    Vec2 nextArrowPoint() const { return {480, 480}; }
    Vec2 previousArrowPoint() const { return {480, 160}; }

protected:
    bool build() override {
        auto panel = Node::create();
        panel->setName("grid");
        panel->setContentSize({300, 400});
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPosition(480, 320);
        addChild(panel, 3);
        gridPanel = panel.get();
        auto arrow = [&](Vec2 at) {
            auto a = Sprite::create("next.png");
            a->setPosition(at);
            panel->addChild(a, 3);
            return a.get();
        };
        nextPageArrow = arrow({150, 360});
        previousPageArrow = arrow({150, 40});
        categoryCount = 1;
        pageCount = 3;
        itemCount = 2;
        for (int p = 0; p < pageCount; ++p)
            for (int k = 0; k < itemCount; ++k) addGridItem(0, p, k, "home.png", {150, 240.0f - 80 * k}, 2, p * 2 + k);
        gridFun();
        return true;
    }
    void touchBegan(Vec2 point) override {
        if (pageGrid(point)) return;
        picked = gridItemAt(point);
    }

public:
    using MiniGameScene::currentPage;
    using MiniGameScene::grid;
    using MiniGameScene::gridFun;
    using MiniGameScene::gridFunOut;
    using MiniGameScene::gridIndex;
    using MiniGameScene::gridPanel;
    int picked = -2;
};

class MiniGameFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        level = bootInto<GridLevel>(host, GridLevel::createScene, 3.2);  // past the exit dialog's closed gate
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override { setLogToStderr(true); }
    // Pages shown: for each page, whether its two items are visible.
    std::vector<bool> shownPages() const {
        std::vector<bool> shown;
        for (int p = 0; p < 3; ++p)
            shown.push_back(level->grid[GridLevel::gridIndex(0, p, 0)]->isVisible() &&
                            level->grid[GridLevel::gridIndex(0, p, 1)]->isVisible());
        return shown;
    }
    HeadlessHost host;
    GridLevel* level = nullptr;
};

TEST_F(MiniGameFrameTest, PagingWrapsBothWaysAndShowsOnlyTheCurrentPage) {
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false, false}));
    host.tap(level->previousArrowPoint());  // back from page 0
    EXPECT_EQ(level->currentPage, 2);
    EXPECT_EQ(shownPages(), (std::vector<bool>{false, false, true}));
    host.tap(level->nextArrowPoint());  // forward from page 2
    EXPECT_EQ(level->currentPage, 0);
    host.tap(level->nextArrowPoint());
    EXPECT_EQ(level->currentPage, 1);
    EXPECT_EQ(shownPages(), (std::vector<bool>{false, true, false}));
}

TEST_F(MiniGameFrameTest, OnlyVisibleItemsOfAShownGridArePicked) {
    host.tap(level->itemPoint(1));
    EXPECT_EQ(level->picked, GridLevel::gridIndex(0, 0, 1));
    level->gridFunOut();
    host.tap(level->itemPoint(1));
    EXPECT_EQ(level->picked, -1);
    // Items left visible under a hidden panel are out of reach too.
    level->gridFun();
    level->gridPanel->setVisible(false);
    host.tap(level->itemPoint(0));
    EXPECT_EQ(level->picked, -1);
    // Hidden arrows do not page.
    host.tap(level->nextArrowPoint());
    EXPECT_EQ(level->currentPage, 0);
}

}  // namespace
}  // namespace mg
