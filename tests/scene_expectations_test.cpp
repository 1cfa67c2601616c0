// What each level's code binds to, walked against the data the build produced: every child, clip and
// rest frame its manifest lists is in its scene files, and building the level and playing its
// opening logs no name missing from the manifest or from the files. One case per row of the level
// table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/scene_manifest.h"
#include "engine/io/scene_reader.h"
#include "engine/scene/node.h"
#include "engine/services/log.h"
#include "engine/timeline/timeline.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "minigames/mini_game_scene.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

class SceneExpectations : public ::testing::TestWithParam<LevelRow> {
protected:
    static void SetUpTestSuite() { setLogToStderr(false); }
    void SetUp() override {
        HeadlessOptions o;
        o.outDir = ::testing::TempDir();
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
    }
    // Log lines since `from` that speak of the level's data.
    std::vector<std::string> dataProblems(size_t from) const {
        std::vector<std::string> out;
        const auto logs = host.trace().find("log");
        for (size_t i = from; i < logs.size(); ++i) {
            const std::string text = logs[i].fieldText("text");
            for (const char* what : {"clip", ".csb", ".png", ".plist", ".mp3", ".json", "not found"})
                if (text.find(what) != std::string::npos) {
                    out.push_back(text);
                    break;
                }
        }
        return out;
    }
    HeadlessHost host;
};

// The manifest the level binds against, as its layout names it.
std::string manifestOf(unsigned level) {
    auto scene = game().scenes().createLevel(level);
    auto* layer = scene && !scene->getChildren().empty() ? dynamic_cast<MiniGameScene*>(scene->getChildren().front().get())
                                                         : nullptr;
    return layer ? layer->layout().manifest : std::string();
}

TEST_P(SceneExpectations, EveryNameOfTheManifestIsInTheScenesFiles) {
    const std::string name = manifestOf(GetParam().number);
    ASSERT_FALSE(name.empty()) << GetParam().className << " is no level of the frame, or names no manifest";
    const SceneManifest manifest = SceneManifest::load(name);
    ASSERT_FALSE(manifest.empty()) << name;
    for (const auto& [file, names] : manifest.files()) {
        SCOPED_TRACE(file);
        auto root = SceneReader::createNode(file);
        ASSERT_TRUE(root) << "no node tree";
        for (const std::string& path : names.children) EXPECT_NE(root->getChildByPath(path), nullptr) << path;
        auto timeline = SceneReader::createTimeline(file);
        if (names.clips.empty() && names.rest.empty()) continue;
        ASSERT_TRUE(timeline) << "no timeline";
        const int first = timeline->startFrame(), last = timeline->endFrame();
        for (const auto& [rest, frame] : names.rest)
            EXPECT_TRUE(frame >= first && frame <= last) << "rest frame " << rest << " = " << frame;
        for (const std::string& clip : names.clips) {
            EXPECT_TRUE(timeline->hasClip(clip)) << "clip " << clip;
            // A clip runs inside the timeline: playing it must not reach past the last frame.
            auto probe = SceneReader::createTimeline(file);
            probe->play(clip, false);
            EXPECT_TRUE(probe->startFrame() >= first && probe->endFrame() <= last) << "clip " << clip;
        }
    }
}

TEST_P(SceneExpectations, TheLevelBindsEveryNameItAsksFor) {
    const size_t before = host.trace().find("log").size();
    engine().director().replaceScene(game().scenes().createLevel(GetParam().number), 0);
    // Long enough for the opening chains to look up what they play.
    host.advance(20);
    EXPECT_EQ(engine().director().screenClass(), GetParam().className) << "the row's class is not registered";
    EXPECT_EQ(dataProblems(before), std::vector<std::string>{});
    // The row's opening sound is what the level's opening plays.
    EXPECT_GE(traceTime(host, "sound", "path", GetParam().openingSound, 0), 0) << GetParam().openingSound;
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneExpectations, ::testing::ValuesIn(levelTable()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mg
