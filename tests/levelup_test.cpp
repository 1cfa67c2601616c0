// The level-up popup over a scene, driven headless — the reward order, the opening
// sequence's timing, the three buttons, the level-10 form and the level order.
#include <gtest/gtest.h>

#include "tests/support/one_screen_app.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/load_ad.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "menus/level_up.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

// Stands in for the level the popup opens over. Tests add the popup at z 20, so this backdrop at 0
// stays beneath it.
class HostScreen : public loadAd {
public:
    bool init() override {
        // Calls the init of Layer directly, so the screen holds just the backdrop added here and
        // no setup from an init that loadAd may have.
        if (!Layer::init()) return false;
        setName("HostScreen");
        auto bg = Sprite::create("placeholder/level4.png");
        bg->setPosition(480, 320);
        addChild(bg, 0);
        return true;
    }
};

using TestApp = test::OneScreenApp<HostScreen>;

// Boots a host for each test and drives it by advancing time and tapping. Results are read from
// three places: the trace for sounds and music, the store for saved values, and the director for
// the screen.
class LevelUpGame : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps passing runs quiet. TearDown prints the log lines kept in the trace when a test
        // has failed.
        setLogToStderr(false);
        host = std::make_unique<HeadlessHost>();
        HeadlessOptions options;
        options.resources = MARIGOLD_BINARY_DIR "/data";
        // A fixed seed makes the reward draw repeatable from run to run. The permutation test sets
        // its own seeds on top of this.
        options.seed = 3;
        if (const char* shots = std::getenv("MARIGOLD_SHOTS")) options.outDir = shots;
        auto app = std::make_unique<TestApp>();
        // The raw pointer is taken before the move empties app. It is not owning, so it must not
        // be used once TearDown has reset the host.
        testApp = app.get();
        std::string error;
        ASSERT_TRUE(host->boot(options, std::move(app), &error)) << error;
        // Set explicitly so that no test depends on stored values: several tests count sound and
        // music events, and touchState is the gate that taps have to pass.
        engine().store().setBool("soundState", true);
        engine().store().setBool("effectState", true);
        engine().store().setBool("touchState", true);
    }
    void TearDown() override {
        // The trace belongs to the host, so it has to be read before the reset. The null check
        // covers a SetUp that stopped before the host existed.
        if (HasFailure() && host)
            for (auto& e : host->trace().find("log")) std::fprintf(stderr, "  log: %s\n", e.fieldText("text").c_str());
        host.reset();
    }

    // The screen's child list keeps the popup alive after the local shared pointer goes, which is
    // why a raw pointer can be returned. A failed creation records a failure and gives nullptr,
    // because ASSERT cannot be used in a function that returns a value.
    LevelUp* open(int level) {
        auto popup = LevelUp::createLevelUp(nullptr, testApp->screen, level);
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        testApp->screen->addChild(popup, 20);
        popup->showLevel();
        return popup.get();
    }
    // Class of the screen the director switched to (after its fade); for a screen not built yet, the
    // class its placeholder stands for.
    std::string switchedTo() {
        host->advance(0.6);
        std::string cls = engine().director().screenClass();
        if (cls != "PlaceholderScene") return cls;
        const auto& events = host->trace().events();
        // Walks from the newest event back, so after several switches in one test the latest
        // placeholder counts. Testing i before the decrement ends the loop at 0 without wrapping
        // the unsigned index.
        for (size_t i = events.size(); i-- > 0;) {
            std::string text = events[i].name == "log" ? events[i].fieldText("text") : "";
            // The prefix is 16 characters long, so "placeholder for GamePlaySceneSpa" gives
            // "GamePlaySceneSpa".
            if (text.rfind("placeholder for ", 0) == 0) return text.substr(16);
        }
        return cls;
    }
    // Touches the place where the button is, whether or not it is visible; the level 10 test
    // relies on that. A missing button ends this helper but not the calling test.
    void tap(const char* child) {
        Node* n = host->findNode(std::string("levelUpMenu/") + child);
        ASSERT_TRUE(n) << child;
        host->tap(host->nodeCentre(n));
    }
    size_t count(const std::string& event, const std::string& key = {}, const std::string& value = {}) {
        return host->trace().count(event, key, value);
    }

    std::unique_ptr<HeadlessHost> host;
    TestApp* testApp = nullptr;
};

// The popup's parts are looked up by name, so a rename in the scene file would still compile. This
// test catches it here, along with missing pictures and sounds.
TEST_F(LevelUpGame, TheSceneFileHasEverythingTheCodeExpects) {
    auto root = SceneReader::createNode("levelUpMenu.csb");
    ASSERT_TRUE(root);
    for (const char* name : {"home", "next_btn", "replay", "capture", "popup", "RewardToy", "RewardBack"})
        EXPECT_TRUE(root->getChildByName(name)) << name;
    EXPECT_TRUE(root->getChildByPath("popup/Text"));
    // The cast gives null both for a missing node and for one of another type, so one check covers
    // both.
    for (const char* name : {"heart0", "heart1", "star"})
        EXPECT_TRUE(dynamic_cast<ParticleEmitter*>(root->getChildByName(name))) << name;
    // Item nodes count from 0 to 7 while the picture files count from 1 to 8, hence the + 1
    // wherever a choice becomes a file name.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(dynamic_cast<Sprite*>(root->getChildByPath("RewardBack/back/Smallitem" + std::to_string(i)))) << i;
    auto tl = SceneReader::createTimeline("levelUpMenu.csb");
    ASSERT_TRUE(tl);
    EXPECT_TRUE(tl->hasClip("ToyRewardGiven"));
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(engine().files().isFileExist("LevelUpReward/Smallitems/" + std::to_string(i) + ".png"));
        EXPECT_TRUE(engine().files().isFileExist("LevelUpReward/zoominrewards/" + std::to_string(i) + ".png"));
    }
    EXPECT_TRUE(engine().files().isFileExist("LevelUpReward/text2.png"));
    for (const char* s : {"sounds/star-particles-2.mp3", "sounds/congradulation.mp3", "sounds/selection.mp3",
                          "sounds/bg.mp3"})
        EXPECT_TRUE(engine().files().isFileExist(s)) << s;
}

TEST_F(LevelUpGame, TheEightRewardsAreAlwaysAPermutationAndTheToyMatchesTheFirst) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // Seeded before create, because the draw happens during creation: the choices are read
        // straight afterwards, without showLevel.
        engine().director().random().seed(seed);
        auto popup = LevelUp::create(nullptr, testApp->screen, 1);
        ASSERT_TRUE(popup);
        std::set<int> pictures;
        for (int i = 0; i < 8; ++i) {
            auto* item = dynamic_cast<Sprite*>(
                popup->getChildByName("levelUpMenu")->getChildByPath("RewardBack/back/Smallitem" + std::to_string(i)));
            ASSERT_TRUE(item);
            // A choice is zero-based: if chosen(i) is 4, the item must show 5.png.
            EXPECT_EQ(item->getPictureName(), "LevelUpReward/Smallitems/" + std::to_string(popup->chosen(i) + 1) + ".png");
            EXPECT_TRUE(item->hasTexture());
            pictures.insert(popup->chosen(i) + 1);
        }
        // A reward drawn twice would leave fewer than eight numbers in the set, so equality proves
        // that there are no repeats and no gaps.
        EXPECT_EQ(pictures, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "seed " << seed;
        auto* toy = dynamic_cast<Sprite*>(popup->getChildByName("levelUpMenu")->getChildByName("RewardToy"));
        ASSERT_TRUE(toy);
        EXPECT_EQ(toy->getPictureName(), "LevelUpReward/zoominrewards/" + std::to_string(popup->chosen(0) + 1) + ".png");
        // Once all eight are drawn there is nothing left to draw.
        EXPECT_EQ(popup->makeIndex(), -1);
    }
}

TEST_F(LevelUpGame, BuildingReopensTheGateAndPutsTheRootOverTheScene) {
    // Closed first, so that finding the gate open afterwards can only come from building the
    // popup.
    engine().store().setBool("touchState", false);
    auto popup = LevelUp::create(nullptr, testApp->screen, 2);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(engine().store().getBool("touchState"));
    Node* root = popup->getChildByName("levelUpMenu");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getGlobalZOrder(), 10);
    EXPECT_EQ(root->getLocalZOrder(), 15);
    EXPECT_EQ(root->getPosition(), Vec2(480, 320));
    // Building alone leaves the popup deaf to touches. They come on later in the sequence that
    // showLevel starts.
    EXPECT_FALSE(popup->isTouchEnabled());
}

// Made ahead while the level plays, the popup takes the prepared scene with the eight items and the
// capture caption; opening, it loads only the one reward toy it shows, the first item's large picture.
TEST_F(LevelUpGame, APreparedPopupLoadsOnlyTheToyItShowsWhenItOpens) {
    auto zoomsHeld = [] {
        std::vector<std::string> held;
        engine().textures().forEach([&](const std::shared_ptr<Texture>& t) {
            // A use count of one is taken as the cache's own reference, so anything above that
            // means somebody is using the picture.
            if (t.use_count() > 1 && t->name().find("zoominrewards/") != std::string::npos) held.push_back(t->name());
        });
        return held;
    };
    // Level 10 is chosen because its form also needs the capture caption: eight items and one
    // caption make the nine pictures expected below.
    auto prepared = LevelUp::prepare(10);
    ASSERT_TRUE(prepared && prepared->root);
    // Remembered before create receives the prepared set, so the comparison below can tell reuse
    // of this very node from a second reading of the scene file.
    Node* preparedRoot = prepared->root.get();
    EXPECT_EQ(prepared->pictures.size(), 9u);
    for (const Picture& p : prepared->pictures) EXPECT_TRUE(p.texture) << p.name;
    // No large toy may be held yet, since which one is needed depends on the draw made in create.
    EXPECT_TRUE(zoomsHeld().empty());
    auto popup = LevelUp::create(nullptr, testApp->screen, 10, prepared);
    ASSERT_TRUE(popup);
    popup->returncapture();
    EXPECT_EQ(popup->getChildByName("levelUpMenu"), preparedRoot);
    const std::vector<std::string> held = zoomsHeld();
    ASSERT_EQ(held.size(), 1u);
    // If chosen(0) is 2, the one large picture held must be zoominrewards/3.png. The find below
    // allows for a longer path in front.
    const std::string toy = "zoominrewards/" + std::to_string(popup->chosen(0) + 1) + ".png";
    EXPECT_NE(held[0].find(toy), std::string::npos) << held[0];
}

TEST_F(LevelUpGame, TheOpeningSequencePlaysItsSoundsOnTime) {
    host->trace().clear();
    // Taken before open, which starts the sequence, so event times can be measured from the
    // opening.
    double t0 = engine().director().time();
    auto* popup = open(5);
    ASSERT_TRUE(popup);
    auto timeOf = [&](const std::string& path) {
        for (auto& e : host->trace().find("sound"))
            if (e.fieldText("path") == path) return e.time - t0;
        // A sound that was not played gives -1, which lies outside both tolerances and fails the
        // check.
        return -1.0;
    };
    host->advance(3);
    // The tolerance is one thirtieth of a second plus rounding, so this sound may come from about
    // 0.30 to 0.37 s.
    EXPECT_NEAR(timeOf("sounds/star-particles-2.mp3"), 0.3333, 1.0 / 30 + 1e-6);
    EXPECT_NEAR(timeOf("sounds/congradulation.mp3"), 2.4833, 1.0 / 30 + 1e-6);
    EXPECT_EQ(popup->timeline()->currentClip(), "ToyRewardGiven");
    EXPECT_TRUE(popup->isTouchEnabled());
}

TEST_F(LevelUpGame, NoTouchWorksDuringTheFirst248Seconds) {
    open(4);
    // Stops just short of the 2.48 s at which touches start. The later 0.1 s brings the time to
    // 2.55, just past it.
    host->advance(2.45);
    size_t before = count("sound", "path", "sounds/selection.mp3");
    tap("home");
    tap("next_btn");
    tap("replay");
    host->tap({20, 20});
    EXPECT_EQ(count("sound", "path", "sounds/selection.mp3"), before);
    EXPECT_FALSE(engine().director().isInTransition());
    host->advance(0.1);
    host->tap({20, 20});  // not on a button: the sound plays all the same
    EXPECT_EQ(count("sound", "path", "sounds/selection.mp3"), before + 1);
}

TEST_F(LevelUpGame, HomeAtLevel4Writes4AndOpensTheHub) {
    open(4);
    host->advance(2.5);
    // Counted after the opening and compared again before switchedTo lets time run, so that only
    // the tap's own effect on the music is measured.
    size_t played = count("music", "action", "play"), stopped = count("music", "action", "stop");
    tap("home");
    // The music is left alone below level 10 (what the hub does when it enters is its own).
    EXPECT_EQ(count("music", "action", "play"), played);
    EXPECT_EQ(count("music", "action", "stop"), stopped);
    // The level is stored during the tap itself, before the change of screen has run its course.
    EXPECT_EQ(engine().store().getInt("HandPointerPosition"), 4);
    EXPECT_EQ(switchedTo(), "GamePlaySceneSelection");
}

TEST_F(LevelUpGame, HomeAtLevel10RestoresTheMenuMusic) {
    auto* popup = open(10);
    ASSERT_TRUE(popup);
    Node* capture = popup->returncapture();
    ASSERT_TRUE(capture);
    EXPECT_TRUE(capture->isVisible());
    EXPECT_FALSE(host->findNode("levelUpMenu/next_btn")->isVisible());
    auto* caption = dynamic_cast<Sprite*>(host->findNode("levelUpMenu/popup/Text"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getPictureName(), "LevelUpReward/text2.png");
    host->advance(2.5);
    // Emptied so that the first two music events found below are the ones the home tap causes, in
    // their order: stop, then play.
    host->trace().clear();
    tap("next_btn");  // hidden: only the sound
    EXPECT_FALSE(engine().director().isInTransition());
    tap("home");
    EXPECT_EQ(engine().store().getInt("HandPointerPosition"), 10);
    auto music = host->trace().find("music");
    // Has to be an ASSERT, because the lines below index the first two entries.
    ASSERT_GE(music.size(), 2u);
    EXPECT_EQ(music[0].fieldText("action"), "stop");
    EXPECT_EQ(music[1].fieldText("action"), "play");
    EXPECT_EQ(music[1].fieldText("path"), "sounds/bg.mp3");
    EXPECT_EQ(switchedTo(), "GamePlaySceneSelection");
}

TEST_F(LevelUpGame, ReplayAndNextAtLevel6) {
    // Replay must open the sixth level again and next the seventh, so the two expected classes are
    // neighbours in the level order.
    open(6);
    host->advance(2.5);
    tap("replay");
    EXPECT_EQ(switchedTo(), "GamePlaySceneShoesMaking");
    // A fresh host scene with a fresh popup for "next".
    auto scene = Scene::create();
    auto layer = std::make_shared<HostScreen>();
    layer->init();
    scene->addChild(layer);
    // The replay has replaced the first host screen. open adds the popup to testApp->screen, so
    // this must point at the new layer before open is called again.
    testApp->screen = layer.get();
    engine().director().replaceScene(scene, 0);
    host->advance(0.1);
    open(6);
    host->advance(2.5);
    tap("next_btn");
    EXPECT_EQ(switchedTo(), "GamePlaySceneSpa");
}

TEST_F(LevelUpGame, TheButtonsRemoveEveryListener) {
    open(3);
    host->advance(2.5);
    tap("next_btn");
    // Only what the new scene registered is left: the popup hears no second tap.
    size_t sounds = count("sound", "path", "sounds/selection.mp3");
    tap("home");
    EXPECT_EQ(count("sound", "path", "sounds/selection.mp3"), sounds);
    EXPECT_EQ(switchedTo(), "GamePlaySceneTailorShop");
}

TEST_F(LevelUpGame, RunSceneNumberFollowsTheLevelOrderAndIgnoresOtherNumbers) {
    // This shared pointer keeps the popup alive while the loop below replaces the screen it was
    // added to, so one popup can serve all ten calls.
    auto popup = LevelUp::create(nullptr, testApp->screen, 1);
    ASSERT_TRUE(popup);
    testApp->screen->addChild(popup, 20);
    // Covers both edges of the table and a value too large for a signed 32-bit integer, which
    // would turn negative if converted to one.
    for (unsigned bad : {0u, levelCount() + 1, 4000000000u}) {
        popup->runSceneNumber(bad);
        EXPECT_FALSE(engine().director().isInTransition()) << bad;
    }
    const char* order[] = {"GamePlaySceneBreakFast", "GamePlaySceneDressUp", "GamePlaySceneMakeUp",
                           "GamePlaySceneTailorShop", "GamePlaySceneJewleryMaking", "GamePlaySceneShoesMaking",
                           "GamePlaySceneSpa", "GamePlaySceneNailPolish", "GamePlaySceneResturant",
                           "GamePlaySceneLast"};
    for (unsigned level = 1; level <= 10; ++level) {
        popup->runSceneNumber(level);
        EXPECT_EQ(switchedTo(), order[level - 1]) << level;
    }
}

TEST_F(LevelUpGame, LevelsNotBuiltYetGetTheirOwnPlaceholderPicture) {
    for (unsigned level = 1; level <= levelCount(); ++level) {
        EXPECT_TRUE(engine().files().isFileExist("placeholder/level" + std::to_string(level) + ".png")) << level;
        // The picture file is required for every level, but the placeholder scene is built and
        // inspected just for levels whose class has no registrar.
        if (game().scenes().has(SceneRegistry::levelClass(level))) continue;
        auto scene = game().scenes().createLevel(level);
        ASSERT_TRUE(scene);
        Node* sign = scene->findDescendant("placeholder");
        ASSERT_TRUE(sign) << level;
        auto* sprite = dynamic_cast<Sprite*>(sign);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->getPictureName(), "placeholder/level" + std::to_string(level) + ".png");
        // The picture name could be right even if loading had failed, so the texture is checked as
        // well.
        EXPECT_TRUE(sprite->hasTexture());
        EXPECT_EQ(sprite->getContentSize(), Size(960, 640));
    }
    EXPECT_TRUE(engine().files().isFileExist("placeholder/screen.png"));
}

}  // namespace
}  // namespace mg
