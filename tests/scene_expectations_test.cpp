// What each level's code asks of its scene files — children, clips and the frames it rests on —
// walked against the files the build produced. One table per level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/scene_reader.h"
#include "engine/scene/node.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/timeline/timeline.h"
#include "minigames/breakfast.h"
#include "minigames/dress_up.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

// What kind of node the code casts a child to.
enum class Kind { Any, Sprite, Emitter };

struct ChildNeed {
    std::string path;  // from the file's root
    Kind kind = Kind::Any;
};

// One file: the children the code looks up, the clips it plays, the frames it goes to and pauses at.
struct FileNeeds {
    std::string file;
    std::vector<ChildNeed> children;
    std::vector<std::string> clips;
    std::vector<int> restFrames;  // every timeline is paused at 0 when it is run
};

std::vector<std::string> numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

std::vector<ChildNeed> children(std::vector<std::string> paths, Kind kind = Kind::Any) {
    std::vector<ChildNeed> out;
    for (auto& p : paths) out.push_back({std::move(p), kind});
    return out;
}

template <class T>
std::vector<T> join(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<FileNeeds> breakfastNeeds() {
    using B = GamePlaySceneBreakFast;
    const std::vector<std::string> sister = {"Breath", "MainAni", "Empty", "lipOpen", "EatingAni"};
    return {
        {"Breakfast.csb",
         children(join<std::string>({{"BackBg", "HandPointerForBurger", "Girl1", "Girl2", "jug", "fork",
                                      "SandWichMakingBg", "CallingBg", "HandPointer"},
                                     numbered("btn", 0, 5), numbered("dummyitem", 0, 1),
                                     numbered("SandWichMakingBg/item", 0, 2)})),
         join<std::string>({numbered("btnAni", 0, 5),
                            {"SnadWichMakingBgCome", "RemoveSandWichBg", "EatCake", "EatSandWich", "FrokAni0",
                             "FrokAni1", "EatingEgg0", "EatingEgg1", "JugAni", "JuiceDropInGlass", "DrinkJuice1",
                             "DrinkJuic2"}}),
         {0, B::kRestSandwich, B::kRestCake, B::kRestSandwichDrag, B::kRestEgg0, B::kRestEgg1, B::kRestJuice,
          B::kRestGlass1, B::kRestGlass2, B::kRestPhone}},
        {"BreakfastBack.csb", {}, {"BirdAni"}, {0}},
        {"BreakFastGirl1.csb", {}, sister, {0}},
        {"BreakFastGirl2.csb", {}, sister, {0}},
        {"BreakFastSandwichMaking.csb", {},
         join<std::string>({numbered("itemAni", 0, 2), numbered("itemFall", 0, 2), {"BreadFallLast"}}), {0}},
        {"BreakFastCalling.csb", {},
         {"ShowPhoneBg", "ShowPopUp", "lipAni", "Empty", "ShowOtherPopUp", "RemoveOtherPopUp", "MommyDeddyPopUpCome",
          "MommyDeddyPopUpOut", "GirlPopUpComeAgain", "GirlPopUpComeAgainOut"},
         {0}},
        {"BreakFastHandPointer.csb", {}, numbered("HandPointer", 1, 4), {0}},
    };
}

std::vector<FileNeeds> dressUpNeeds() {
    using D = GamePlaySceneDressUp;
    // The bone skins, reached from each character inside the scene and inside its own file.
    std::vector<ChildNeed> skins, girl1, girl2;
    for (int s = 0; s < D::kSkinCount; ++s) {
        const bool first = s < D::Girl2Dress1;
        const std::string path = D::kSkinPaths[s];
        skins.push_back({std::string(first ? "GirlBg/Girl1/" : "GirlBg/Girl2/") + path, Kind::Sprite});
        (first ? girl1 : girl2).push_back({path, Kind::Sprite});
    }
    const std::vector<std::string> reactions = join<std::string>({{"Breath"}, numbered("DressUpAni", 0, 3)});
    return {
        {"DressUp.csb",
         join<ChildNeed>({children(join<std::string>({{"grid", "grid/girdbtn1", "grid/girdbtn2", "BackBg", "Mother",
                                                        "GirlBg", "GirlBg/Girl1", "GirlBg/Girl2"},
                                                       numbered("girlSelectiobtn", 1, 2), numbered("btns", 1, 8)})),
                          children(numbered("Star", 1, 3), Kind::Emitter), skins}),
         {"MommyPopUpCome", "MommyPopUpOut", "GirlPopUpCome", "GirlPopUpOut", "ButtonAni"},
         {0}},
        {"DressUpBack.csb", {}, {"BirdAni"}, {0}},
        {"DressUpMother.csb", {}, {"Breath", "PopUpEye", "lips", "PopUpRemove"}, {0, 240}},
        {"DressUpGirl.csb", {}, {"GirlCome", "BoyCome"}, {0}},
        {"DressUpGirl1.csb", girl1, reactions, {0}},
        {"DressUpGirl2.csb", girl2, reactions, {0}},
    };
}

class SceneExpectations : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        setLogToStderr(false);
        host = new HeadlessHost;  // points file lookup at the build's data folders
        HeadlessOptions o;
        o.outDir = ::testing::TempDir();
        std::string err;
        ASSERT_TRUE(host->boot(o, &err)) << err;
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    static HeadlessHost* host;
};
HeadlessHost* SceneExpectations::host = nullptr;

void walk(const FileNeeds& f) {
    SCOPED_TRACE(f.file);
    auto root = SceneReader::createNode(f.file);
    ASSERT_TRUE(root) << "no node tree";
    for (const ChildNeed& c : f.children) {
        Node* n = root->getChildByPath(c.path);
        EXPECT_NE(n, nullptr) << "child " << c.path;
        if (!n) continue;
        if (c.kind == Kind::Sprite) {
            EXPECT_NE(dynamic_cast<Sprite*>(n), nullptr) << c.path << " is not a sprite";
        } else if (c.kind == Kind::Emitter) {
            EXPECT_NE(dynamic_cast<ParticleEmitter*>(n), nullptr) << c.path << " is not an emitter";
        }
    }
    auto timeline = SceneReader::createTimeline(f.file);
    ASSERT_TRUE(timeline) << "no timeline";
    const int first = timeline->startFrame(), last = timeline->endFrame();
    for (int frame : f.restFrames) EXPECT_TRUE(frame >= first && frame <= last) << "rest frame " << frame;
    for (const std::string& clip : f.clips) {
        EXPECT_TRUE(timeline->hasClip(clip)) << "clip " << clip;
        if (!timeline->hasClip(clip)) continue;
        // A clip runs inside the timeline: playing it must not reach past the last frame.
        auto probe = SceneReader::createTimeline(f.file);
        probe->play(clip, false);
        EXPECT_LE(probe->startFrame(), probe->endFrame()) << "clip " << clip;
        EXPECT_TRUE(probe->startFrame() >= first && probe->endFrame() <= last) << "clip " << clip;
    }
}

TEST_P(SceneExpectations, EveryChildClipAndRestFrameTheLevelAsksForIsInItsFiles) {
    const std::string level = GetParam();
    for (const FileNeeds& f : level == "breakfast" ? breakfastNeeds() : dressUpNeeds()) walk(f);
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneExpectations, ::testing::Values("breakfast", "dressUp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mg

// --- jewellery making: the level's manifest walked against its files, and its build binds every name ---
#include "engine/io/file_utils.h"
#include "engine/io/scene_manifest.h"
#include "minigames/jewellery_making/jewellery_making.h"

namespace mg {
namespace {

TEST(JewelleryExpectations, ItsManifestMatchesItsFilesAndTheBuildFindsEveryName) {
    setLogToStderr(false);
    HeadlessHost host;
    HeadlessOptions o;
    o.outDir = ::testing::TempDir();
    std::string err;
    ASSERT_TRUE(host.boot(o, &err)) << err;

    const SceneManifest m = SceneManifest::load("levels/JewleryMaking.json");
    ASSERT_FALSE(m.empty());
    for (const auto& [file, names] : m.files()) {
        FileNeeds needs{file, {}, {names.clips.begin(), names.clips.end()}, {0}};
        for (const std::string& path : names.children) needs.children.push_back({path});
        for (const auto& [name, frame] : names.rest) needs.restFrames.push_back(frame);
        walk(needs);
    }
    for (const std::string& picture : m.pictures())
        EXPECT_TRUE(FileUtils::instance().isFileExist(picture)) << picture;

    auto scene = GamePlaySceneJewleryMaking::createScene();
    ASSERT_TRUE(scene);
    for (const TraceEvent& e : host.trace().find("log")) {
        const std::string text = e.fieldText("text");
        EXPECT_EQ(text.find("not found"), std::string::npos) << text;
        EXPECT_EQ(text.find("no child"), std::string::npos) << text;
        EXPECT_EQ(text.find("rest frame"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace mg
