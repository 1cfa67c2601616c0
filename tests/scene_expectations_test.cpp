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
