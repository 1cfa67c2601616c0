// The loading overlay of every level when the Java side has no ads: nothing to wait for, so it closes
// at once and the child sees the level's opening; the interstitial is never asked for.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/director.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

class LoadingOverlayWithoutAds : public ::testing::TestWithParam<unsigned> {};

TEST_P(LoadingOverlayWithoutAds, ClosesAtOnce) {
    setLogToStderr(false);
    HeadlessHost host;
    std::string err;
    ASSERT_TRUE(bootWithoutAds(host, &err)) << err;
    engine().director().replaceScene(game().scenes().createLevel(GetParam()), 0);
    ASSERT_NE(host.findNode("Adloading"), nullptr);
    host.trace().clear();
    host.advanceTicks(2);  // the answer to the fetch comes back on the next tick
    EXPECT_EQ(host.findNode("Adloading"), nullptr);
    EXPECT_FALSE(engine().store().getBool("isOnLoading", true));
    host.advance(7);
    EXPECT_EQ(host.trace().count("send", "name", "loadAdMobInterstitial"), 0u);
    EXPECT_EQ(host.trace().count("log", "text", "i am back form hell"), 0u);
    setLogToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoadingOverlayWithoutAds, ::testing::Range(1u, levelCount() + 1),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace mg
