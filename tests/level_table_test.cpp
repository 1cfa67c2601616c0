// The level table against the game: every row's class is a registered level, and each level's home
// and next buttons lead where the table says — home to the hub with the level noted for its hint
// hand, next to the following row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/app/director.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

TEST(LevelTable, RowsAreNumberedInPlayOrderAndEachClassIsRegisteredOnce) {
    std::set<std::string> classes, names;
    unsigned expected = 1;
    for (const LevelRow& row : levelTable()) {
        EXPECT_EQ(row.number, expected++) << row.className;
        EXPECT_TRUE(game().scenes().has(row.className)) << row.className << " has no registrar";
        EXPECT_TRUE(classes.insert(row.className).second) << row.className;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_EQ(levelRowOf(row.className), &row);
        EXPECT_EQ(SceneRegistry::levelClass(row.number), row.className);
    }
    EXPECT_EQ(levelRow(0), nullptr);
    EXPECT_EQ(levelRow(levelCount() + 1), nullptr);
    EXPECT_EQ(game().scenes().createLevel(levelCount() + 1), nullptr);
    EXPECT_EQ(levelTable().back().end, LevelEnd::Photo) << "the story ends with the photo";
}

class LevelLeaves : public ::testing::TestWithParam<LevelRow> {
protected:
    void SetUp() override {
        setLogToStderr(false);
        std::string err;
        ASSERT_TRUE(bootWithoutAds(host, &err)) << err;
    }
    void TearDown() override { setLogToStderr(true); }
    // Opens the level as the hub does and waits until its opening has begun.
    void open() {
        const double since = engine().director().time();
        engine().director().replaceScene(game().scenes().createLevel(GetParam().number), 0);
        ASSERT_TRUE(waitForLevelOpening(host, GetParam().number, since, 8)) << engine().director().screenClass();
    }
    HeadlessHost host;
};

TEST_P(LevelLeaves, HomeNotesTheLevelForTheHubsHint) {
    const LevelRow& row = GetParam();
    open();
    engine().store().setInt("HandPointerPosition", -1);
    // The exit dialog keeps the scene's touches closed for its first 3 s.
    ASSERT_EQ(host.runScript("wait 3.1\ntap @home\nwait 1\nexpect scene GamePlaySceneSelection\n"), 0);
    // After the last level the hub points at the first again.
    const int noted = row.number == levelCount() ? 0 : static_cast<int>(row.number);
    EXPECT_EQ(engine().store().getInt("HandPointerPosition", -1), noted);
}

TEST_P(LevelLeaves, NextGoesToTheFollowingRow) {
    const LevelRow& row = GetParam();
    open();
    if (row.end == LevelEnd::Photo) {
        EXPECT_EQ(host.findNode("next"), nullptr) << "the last level leads on through its photo only";
        return;
    }
    // The head-up next button, where the level shows one from the start; otherwise the one its end
    // brings, after the level is played.
    Node* next = host.findNode("next");
    if (next && next->isVisibleInTree()) {
        ASSERT_EQ(host.runScript("wait 3.1\ntap @next\nwait 1\n"), 0);
    } else {
        ASSERT_EQ(playLevel(host, row.number), 0);
        ASSERT_EQ(host.runScript(leadOn(row.number) + "wait 1\n"), 0);
    }
    EXPECT_EQ(engine().director().screenClass(), levelRow(row.number + 1)->className);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLeaves, ::testing::ValuesIn(levelTable()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mg
