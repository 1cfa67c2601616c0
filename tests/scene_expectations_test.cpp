// What each level's code binds to, walked against the data the build produced: every child, clip and
// rest frame its manifest lists is in its scene files, and building the level and playing its
// opening logs no name missing from the manifest or from the files. One row per level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/scene_manifest.h"
#include "engine/io/scene_reader.h"
#include "engine/scene/node.h"
#include "engine/services/log.h"
#include "engine/timeline/timeline.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

struct LevelNames {
    const char* name;       // test name
    unsigned level;         // 1–10
    const char* manifest;   // data name of its manifest
};

void PrintTo(const LevelNames& l, std::ostream* os) { *os << l.name; }

const LevelNames kLevels[] = {
    {"breakfast", 1, "levels/Breakfast.json"},
    {"dressUp", 2, "levels/DressUp.json"},
};

class SceneExpectations : public ::testing::TestWithParam<LevelNames> {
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

TEST_P(SceneExpectations, EveryNameOfTheManifestIsInTheScenesFiles) {
    const SceneManifest manifest = SceneManifest::load(GetParam().manifest);
    ASSERT_FALSE(manifest.empty()) << GetParam().manifest;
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
    Director::instance().replaceScene(SceneRegistry::instance().createLevel(GetParam().level), 0);
    // Long enough for the opening chains to look up what they play.
    host.advance(20);
    EXPECT_EQ(dataProblems(before), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneExpectations, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mg

// ---- restaurant -----------------------------------------------------------------------------------

#include "engine/io/scene_manifest.h"
#include "framework/scene_registry.h"

namespace mg {
namespace {

std::vector<FileNeeds> restaurantNeeds() {
    const std::vector<std::string> sister = {"Breath", "MainAni", "lipOpen", "EatingAni"};
    return {
        {"Resturant.csb",
         children(join<std::string>({{"BackBg", "Girl1", "Girl2", "Card", "EatingBg", "TeaBg", "BasketBg", "Mobile",
                                      "Dust", "HandPointer", "HandPointerBg"},
                                     numbered("dummyitem", 0, 3), numbered("BasketPlate", 0, 3),
                                     numbered("EatingBg/eatingitem", 0, 4), numbered("TeaBg/item", 0, 4)})),
         join<std::string>({{"WaiterCome", "MenuComing", "OrderItem", "RemoveMenu", "EatingBgCome", "TeaMakingBgCome",
                             "MobileCome", "RemoveMobilePhone", "RemoveBasket", "RemoveSponage"},
                            numbered("ShowText", 0, 1), numbered("BasketItemAni", 0, 3)}),
         {0, 600, 640, 680, 790}},
        {"ResturantEating.csb", {},
         join<std::string>({numbered("EatingitemAni", 0, 3), numbered("Eat", 0, 3), numbered("EatSoup", 0, 3),
                            numbered("SpoonAni", 0, 3), {"Removeplate"}}),
         {0, 60, 140, 220, 300, 380, 520, 670, 820}},
        {"ResturantTeaMaking.csb", {},
         join<std::string>({numbered("itemAni", 0, 4),
                            {"WtareDropinCup", "MilkDrop", "SugarDropinCup", "Tea1", "Tea2", "Removeitem"}}),
         {0, 70, 290, 490, 800, 960}},
        {"ResturantBasket.csb", {}, numbered("Drop", 0, 2), {0}},
        {"ResturantGirl1.csb", {}, sister, {0, 390}},
        {"ResturantGirl2.csb", {}, sister, {0, 390}},
        {"ResturantBack.csb", {}, {"BirdAni"}, {0}},
        {"ResturantHandPointer.csb", {}, numbered("HandPointer", 0, 3), {0}},
        {"HandAni2.csb", {}, {"HandAni"}, {0}},
        {"CompletionEffect.csb", children(numbered("Star", 1, 5), Kind::Emitter), {}, {0}},
    };
}

TEST(RestaurantScenes, TheFilesHoldWhatTheLevelAsksAndItBindsEveryName) {
    setLogToStderr(false);
    HeadlessHost host;
    HeadlessOptions o;
    o.outDir = ::testing::TempDir();
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;
    for (const FileNeeds& f : restaurantNeeds()) walk(f);

    // The manifest lists what the files hold, with the rest frames of the level's tables.
    const SceneManifest m = SceneManifest::load("levels/Resturant.json");
    ASSERT_FALSE(m.empty());
    for (const auto& [file, names] : m.files()) {
        SCOPED_TRACE(file);
        auto root = SceneReader::createNode(file);
        ASSERT_TRUE(root);
        for (const std::string& path : names.children) EXPECT_NE(root->getChildByPath(path), nullptr) << path;
        auto timeline = SceneReader::createTimeline(file);
        for (const std::string& clip : names.clips) EXPECT_TRUE(timeline && timeline->hasClip(clip)) << clip;
    }
    const std::vector<std::pair<std::string, int>> rest = {
        {"dish0", 60},  {"dish1", 140}, {"dish2", 220},  {"dish3", 300},  {"soup0", 380},  {"soup1", 520},
        {"soup2", 670}, {"soup3", 820}, {"tea0", 70},    {"tea1", 290},   {"tea2", 490},   {"tea3", 800},
        {"tea4", 960},  {"plate0", 600}, {"plate1", 640}, {"plate2", 680}, {"plate3", 790}, {"face", 390}};
    for (const auto& [name, frame] : rest) EXPECT_EQ(m.restFrame(name), frame) << name;

    // Built headless, the level finds every child, rest frame and clip it names.
    const size_t logs = host.trace().count("log");
    auto scene = SceneRegistry::instance().createLevel(9);
    ASSERT_TRUE(scene);
    std::vector<std::string> missing;
    const auto& events = host.trace().events();
    size_t seen = 0;
    for (const TraceEvent& e : events)
        if (e.name == "log" && seen++ >= logs) missing.push_back(e.fieldText("text"));
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
}  // namespace mg
