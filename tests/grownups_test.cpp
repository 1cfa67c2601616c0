// The grown-ups' corner in the headless game: the way in through the padlock and the gate, its
// controls reaching the settings, its choices kept across restarts and shown from bad stored values,
// the photo and restart questions, the about page and the way back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/album.h"
#include "framework/grownup_settings.h"
#include "framework/parental_gate.h"
#include "framework/scene_registry.h"
#include "framework/touch_helper.h"
#include "menus/grownups.h"
#include "platform/headless/headless_host.h"
#include "promotion/promotion.h"

namespace mg {
namespace {

// A new empty folder that outlives a host (a host's own temporary folder goes with it), removed
// when the test ends.
std::vector<std::string>& madeFolders() {
    static std::vector<std::string> folders;
    return folders;
}
std::string newFolder() {
    char name[] = "/tmp/grownups-test-XXXXXX";
    const char* made = ::mkdtemp(name);
    if (made) madeFolders().push_back(made);
    return made ? made : "";
}

GrownupsScene* corner() {
    Scene* s = engine().director().getRunningScene();
    if (!s || s->getChildren().empty()) return nullptr;
    return dynamic_cast<GrownupsScene*>(s->getChildren().front().get());
}

class GrownupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        ParentalGateLayer::resetLockout();
        hostsDefaults();
    }
    // Calm play and the touch helper are the host's switches, kept by the process across games.
    static void hostsDefaults() {
        ParticleEmitter::setCalm(false);
        setTouchHelper(false);
    }
    void TearDown() override {
        host.reset();
        for (const auto& f : madeFolders()) std::filesystem::remove_all(f);
        madeFolders().clear();
        hostsDefaults();
        ParentalGateLayer::resetLockout();
        setLogToStderr(true);
    }
    void boot(const std::string& writable = "") {
        host = std::make_unique<HeadlessHost>();
        HeadlessOptions o;
        o.writable = writable;
        o.outDir = writable.empty() ? "/tmp" : writable;
        std::string error;
        ASSERT_TRUE(host->boot(o, &error)) << error;
    }
    void bootOn(const std::string& screen, const std::string& writable = "") {
        boot(writable);
        std::string error;
        ASSERT_TRUE(host->startOn(screen, &error)) << error;
        host->advance(4);  // the screen and its exit overlay take touches and keys
    }
    // The menu, then the corner through the padlock and a right answer.
    void openCorner(const std::string& writable = "") {
        bootOn("MainMenu", writable);
        ASSERT_EQ(script("tap @grownups\nwait 0.1\ntap @gate/right\nwait 0.7\nexpect scene GrownupsScene\n"), 0);
        ASSERT_NE(corner(), nullptr);
    }
    int script(const std::string& text) { return host->runScript(text); }
    int chosen(const std::string& row) const {
        const GrownupsScene::Choice* c = corner() ? corner()->choice(row) : nullptr;
        return c ? c->chosen : -2;
    }

    std::unique_ptr<HeadlessHost> host;
};

// ---- the way in ------------------------------------------------------------------------------

TEST_F(GrownupsTest, ThePadlockOpensTheGateAndOnlyARightAnswerLeadsIn) {
    struct Case {
        const char* answer;   // what the grown-up does on the gate
        const char* screen;   // where the game is after it
    };
    const Case cases[] = {
        {"tap @gate/right", "GrownupsScene"},
        {"tap @gate/wrong", "MainMenu"},
        {"tap @gate/close", "MainMenu"},
        {"key back", "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ParentalGateLayer::resetLockout();
        bootOn("MainMenu");
        EXPECT_EQ(script(std::string("tap @grownups\nwait 0.1\nexpect visible @gate/answer0\n") + c.answer +
                         "\nwait 0.7\nexpect scene " + c.screen + "\n"),
                  0);
        EXPECT_EQ(host->findNode("gate"), nullptr);
    }
}

TEST_F(GrownupsTest, TheAlbumsPadlockLeadsInThroughTheGateAndBackLeadsToTheAlbum) {
    bootOn("AlbumScene");
    EXPECT_EQ(script("tap @album/padlock\nwait 0.1\ntap @gate/right\nwait 0.7\nexpect scene GrownupsScene\n"
                     "key back\nwait 0.7\nexpect scene AlbumScene\n"),
              0);
}

TEST_F(GrownupsTest, ThreeWrongAnswersKeepThePadlocksGateShutFor30Seconds) {
    bootOn("MainMenu");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(script("tap @grownups\nwait 0.1\ntap @gate/wrong\nwait 0.1\n"), 0);
    EXPECT_EQ(script("tap @grownups\nwait 0.1\nexpect visible @gate/wait\nexpect hidden @gate/answer0\n"
                     "tap @gate/answer0\ntap @gate/answer1\ntap @gate/answer2\nwait 0.7\nexpect scene MainMenu\n"),
              0);
    // The sum comes back when the lock is over, and a right answer leads in.
    EXPECT_EQ(script("wait 30\nexpect visible @gate/answer0\ntap @gate/right\nwait 0.7\n"
                     "expect scene GrownupsScene\n"),
              0);
}

// ---- the controls reach the settings ------------------------------------------------------------

TEST_F(GrownupsTest, EachRowsSegmentsSetItsSettingAndShowTheChoice) {
    openCorner();
    struct Case {
        const char* row;
        int segment;
        std::function<bool(GrownupSettings&)> holds;
    };
    const auto languages = GrownupSettings::languageChoices();
    const std::string second = languages.size() > 1 ? languages[1] : "";
    const Case cases[] = {
        {"music", 0, [](GrownupSettings& s) { return s.musicVolume() == Volume::Off; }},
        {"music", 2, [](GrownupSettings& s) { return s.musicVolume() == Volume::Medium; }},
        {"effects", 1, [](GrownupSettings& s) { return s.effectsVolume() == Volume::Low; }},
        {"effects", 3, [](GrownupSettings& s) { return s.effectsVolume() == Volume::High; }},
        {"language", 1, [second](GrownupSettings& s) { return s.language() == second; }},
        {"language", 0, [](GrownupSettings& s) { return s.language().empty(); }},
        {"playtime", 2, [](GrownupSettings& s) { return s.playTimeMinutes() == 30; }},
        {"playtime", 4, [](GrownupSettings& s) { return s.playTimeMinutes() == 60; }},
        {"playtime", 0, [](GrownupSettings& s) { return s.playTimeMinutes() == 0; }},
        {"touchhelper", 1, [](GrownupSettings& s) { return s.touchHelper(); }},
        {"touchhelper", 0, [](GrownupSettings& s) { return !s.touchHelper(); }},
        {"calm", 1, [](GrownupSettings& s) { return s.calm(); }},
    };
    for (const Case& c : cases) {
        std::string tap = std::string("tap @") + c.row + "/" + std::to_string(c.segment) + "\n";
        SCOPED_TRACE(tap);
        ASSERT_EQ(script(tap), 0);
        EXPECT_TRUE(c.holds(game().settings()));
        EXPECT_EQ(chosen(c.row), c.segment);
        EXPECT_GE(host->trace().count("grownups", "set", std::string(c.row)), 1u);
    }
    EXPECT_EQ(engine().director().screenClass(), "GrownupsScene");
}

TEST_F(GrownupsTest, ThePlayTimeRowShowsTheMinutesLeftOnlyWhileALimitIsSet) {
    openCorner();
    EXPECT_EQ(host->findNode("minutesLeft"), nullptr);
    ASSERT_EQ(script("tap @playtime/1\nwait 65\n"), 0);
    Node* left = host->findNode("minutesLeft");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getChildrenCount(), std::string("14minleft").size()) << "15 minutes less the one begun";
    ASSERT_EQ(script("tap @playtime/0\n"), 0);
    EXPECT_EQ(host->findNode("minutesLeft"), nullptr);
}

TEST_F(GrownupsTest, ChoicesAreKeptAcrossARestartAndShownWhenTheCornerOpensAgain) {
    const std::string folder = newFolder();
    ASSERT_FALSE(folder.empty());
    {
        openCorner(folder);
        ASSERT_EQ(script("tap @music/1\ntap @effects/2\ntap @playtime/3\ntap @calm/1\ntap @touchhelper/1\n"
                         "background\n"),
                  0);
    }
    host.reset();
    openCorner(folder);
    EXPECT_EQ(chosen("music"), 1);
    EXPECT_EQ(chosen("effects"), 2);
    EXPECT_EQ(chosen("playtime"), 3);
    EXPECT_EQ(chosen("calm"), 1);
    EXPECT_EQ(chosen("touchhelper"), 1);
}

TEST_F(GrownupsTest, BadStoredValuesShowTheDefaults) {
    bootOn("MainMenu");
    KeyValueStore& store = engine().store();
    store.setString(GrownupSettings::kMusicVolumeKey, "loudest");
    store.setInt(GrownupSettings::kEffectsVolumeKey, 7);
    store.setInt(GrownupSettings::kPlayTimeKey, 22);
    store.setString(GrownupSettings::kLanguageKey, "xx");
    store.setString(GrownupSettings::kCalmKey, "maybe");
    game().settings().load();
    engine().director().replaceScene(game().scenes().create("GrownupsScene"));
    host->advance(0.7);
    ASSERT_NE(corner(), nullptr);
    EXPECT_EQ(chosen("music"), 3);
    EXPECT_EQ(chosen("effects"), 3);
    EXPECT_EQ(chosen("playtime"), 0);
    EXPECT_EQ(chosen("language"), 0);
    EXPECT_EQ(chosen("calm"), 0);
}

// ---- questions, about, the way back ---------------------------------------------------------------

TEST_F(GrownupsTest, DeleteAllAsksFirstAndNoKeepsThePhotos) {
    const std::string folder = newFolder();
    ASSERT_FALSE(folder.empty());
    boot(folder);
    // Two photos in the album before the corner opens.
    {
        std::string err;
        ASSERT_TRUE(host->startOn("MainMenu", &err)) << err;
        ASSERT_TRUE(host->writeShot("shot", &err)) << err;
    }
    const std::string shot = folder + "/shot.png";
    Album& album = game().album();
    album.add(shot, 1);
    album.add(shot, 2);
    for (int i = 0; i < 100 && album.count() < 2; ++i) host->advance(0.05);
    ASSERT_EQ(album.count(), 2u);
    engine().director().replaceScene(game().scenes().create("GrownupsScene"));
    host->advance(0.7);
    ASSERT_NE(host->findNode("photoCount"), nullptr);
    EXPECT_EQ(host->findNode("photoCount")->getChildrenCount(), 1u);  // "2"

    EXPECT_EQ(script("tap @deleteAll\nexpect visible @ask/no\ntap @music/0\ntap @ask/no\n"), 0);
    EXPECT_EQ(album.count(), 2u);
    EXPECT_EQ(chosen("music"), 3) << "the question takes every touch while it is up";
    EXPECT_EQ(script("tap @deleteAll\nkey back\nexpect scene GrownupsScene\n"), 0);
    EXPECT_EQ(album.count(), 2u);
    EXPECT_EQ(host->findNode("ask"), nullptr);
    EXPECT_EQ(script("tap @deleteAll\ntap @ask/yes\nexpect trace grownups done=deleteAll\n"), 0);
    EXPECT_EQ(album.count(), 0u);
    EXPECT_EQ(host->findNode("photoCount")->getChildrenCount(), 1u);  // "0"
}

TEST_F(GrownupsTest, StartAgainAsksFirstAndPointsTheHubAtTheFirstLevel) {
    openCorner();
    engine().store().setInt("HandPointerPosition", 6);
    EXPECT_EQ(script("tap @restart\ntap @ask/no\n"), 0);
    EXPECT_EQ(engine().store().getInt("HandPointerPosition", -1), 6);
    EXPECT_EQ(script("tap @restart\ntap @ask/yes\nexpect trace grownups done=restart\n"), 0);
    EXPECT_NE(engine().store().getInt("HandPointerPosition", -1), 6);
}

TEST_F(GrownupsTest, TheAboutPageShowsTheVersionAndThePromotionServerInUse) {
    openCorner();
    EXPECT_EQ(script("tap @about\nexpect visible @aboutPage/version\nexpect visible @aboutPage/serverState\n"
                     "expect trace grownups about=offline\ntap @aboutPage/close\n"),
              0);
    EXPECT_EQ(host->findNode("aboutPage"), nullptr);
    Promotion::setServer("https://promo.example.org:8443/path");
    EXPECT_EQ(script("tap @about\nexpect visible @aboutPage/server\n"
                     "expect trace grownups about=promo.example.org:8443\n"
                     "key back\nexpect scene GrownupsScene\n"),
              0);
    Promotion::setServer("");
    EXPECT_EQ(host->findNode("aboutPage"), nullptr);
}

TEST_F(GrownupsTest, ServerHostsLeaveOutSchemePathAndCredentials) {
    struct Case {
        const char* address;
        const char* host;
    };
    const Case cases[] = {
        {"", ""},
        {"http://127.0.0.1:8080", "127.0.0.1:8080"},
        {"HTTPS://Promo.Example.org/rules?x=1", "promo.example.org"},
        {"https://user:secret@promo.example.org/", "promo.example.org"},
        {"promo.example.org", "promo.example.org"},
    };
    for (const Case& c : cases) EXPECT_EQ(serverHost(c.address), c.host) << c.address;
}

TEST_F(GrownupsTest, BackGoesToTheScreenItWasOpenedFrom) {
    struct Case {
        const char* opener;
        const char* leave;
        const char* to = nullptr;  // where back leads, when not to the opener
    };
    const Case cases[] = {
        {"MainMenu", "key back"},
        {"MainMenu", "tap @back"},
        {"GamePlaySceneSelection", "tap @back"},
        {"GamePlaySceneSelection", "key back"},
        {"Splash", "key back", "MainMenu"},  // a start-up screen leads through the launch again: not back there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opener) + ": " + c.leave);
        const std::string to = c.to ? c.to : c.opener;
        bootOn(c.opener);
        engine().director().replaceScene(game().scenes().create("GrownupsScene"));
        host->advance(0.7);
        ASSERT_NE(corner(), nullptr);
        EXPECT_EQ(corner()->returnScreen(), to);
        EXPECT_EQ(script(std::string(c.leave) + "\nwait 0.7\nexpect scene " + to + "\n"), 0);
    }
}

}  // namespace
}  // namespace mg
