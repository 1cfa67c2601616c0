// The main menu, the level hub and the photo scene, driven in the headless game.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/image.h"
#include "engine/scene/menu.h"
#include "engine/services/store/store.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "menus/selection.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

constexpr double kMenuReady = 7.0;  // seconds from launch until the menu is on screen and listening
// The 0.5 s fade plus the 3 s closed gate, with 0.1 s to spare. The 0.6 s that open() waits by
// default clears the fade alone.
constexpr double kTouchable = 3.6;  // seconds after a switch until a screen with an exit dialog takes touches

// The screen layer of the running scene.
Node* screenLayer() {
    Scene* s = engine().director().getRunningScene();
    // Null when no scene is running or the scene is empty; otherwise the first child, borrowed
    // from the scene that owns it.
    return s && !s->getChildren().empty() ? s->getChildren().front().get() : nullptr;
}

// The test framework builds a new fixture, and so a new host, for each test. Booting is left to
// the test body, because some tests must act before the menu is up.
class Game : public ::testing::Test {
protected:
    // ASSERT macros return from the enclosing function only, so this one must return void, and a
    // caller that has to stop as well must check HasFatalFailure() itself.
    void boot(int width = 960, int height = 640) {
        HeadlessOptions o;
        o.width = width;
        o.height = height;
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
    }
    // kMenuReady is counted from launch, so this belongs at the start of a test, before the host
    // has been advanced.
    void bootToMenu() {
        boot();
        host.advance(kMenuReady);
        ASSERT_EQ(engine().director().screenClass(), "MainMenu");
    }
    // Switches straight to a screen and waits `settle` seconds: past the fade (0.5 s), and past the
    // 3 s in which a new exit dialog keeps the touch gate closed when the screen's touches matter.
    void open(const std::string& screen, double settle = 0.6) {
        // The same string is the registry's key and the class name the director reports, so one
        // argument both creates the screen and checks that it arrived.
        engine().director().replaceScene(game().scenes().create(screen));
        host.advance(settle);
        ASSERT_EQ(engine().director().screenClass(), screen);
    }
    Node* layer() const { return screenLayer(); }
    void tapNode(Node* n) {
        ASSERT_NE(n, nullptr);
        // The tap goes to a point on the screen rather than to the node, so a closed touch gate
        // can still swallow it.
        host.tap(host.nodeCentre(n));
    }
    // Trace counts accumulate from boot on, so `before` must be an earlier count from this same
    // host, taken before the action under test.
    size_t scenesSince(size_t before) const { return host.trace().count("scene") - before; }

    HeadlessHost host;
};

// ---- main menu ---------------------------------------------------------------------------

TEST_F(Game, MenuResetsTheSuggestedLevel) {
    boot();
    host.advance(3.0);  // on the splash
    // Written before the menu appears, so the 0 read after it can only have been stored in the 4 s
    // that follow.
    engine().store().setInt("HandPointerPosition", 7);
    host.advance(kMenuReady - 3.0);
    // The default of -1 makes a missing key fail as well; with 0 as default, an erased value would
    // pass for a reset one.
    EXPECT_EQ(engine().store().getInt("HandPointerPosition", -1), 0);
    EXPECT_TRUE(engine().store().getBool("isOnMain"));
    EXPECT_TRUE(engine().store().getBool("bannerAllowed"));
    EXPECT_GE(host.trace().count("send", "name", "hideAd"), 1u);
}

TEST_F(Game, MoreGamesOpensTheStoreEachTimeAndTheMenuStays) {
    bootToMenu();
    // The second tap comes 0.5 s after the first on the same button, so two traced URLs show that
    // a press does not use the button up.
    EXPECT_EQ(host.runScript("tap @MainMenu/moreFun\nwait 0.5\ntap @MainMenu/moreFun\nwait 2\nexpect scene MainMenu\n"), 0);
    EXPECT_EQ(host.trace().count("url", "url", "market://search?q=pub:Brindlewox"), 2u);
}

TEST_F(Game, PlayLeavesForTheHubAfterOneSecondAndASecondTapReachesNothing) {
    bootToMenu();
    const size_t scenes = host.trace().count("scene");
    const size_t sounds = host.trace().count("sound", "path", "sounds/selection.mp3");
    Node* play = host.findNode("MainMenu/Play");
    ASSERT_NE(play, nullptr);
    // Kept as a point so that the second tap lands on the same spot, whatever the first one did to
    // the button.
    const Vec2 at = host.nodeCentre(play);
    host.tap(at);
    // Where false is expected the default is true, so a key that was never stored fails the check.
    EXPECT_FALSE(engine().store().getBool("touchState", true));
    host.advance(0.5);
    host.tap(at);
    // Halfway through the one second delay: the second tap adds no selection sound, and the menu
    // still counts as the current screen.
    EXPECT_EQ(host.trace().count("sound", "path", "sounds/selection.mp3"), sounds + 1);
    EXPECT_TRUE(engine().store().getBool("isOnMain"));
    EXPECT_EQ(scenesSince(scenes), 0u);
    // 0.5 + 0.55 = 1.05 s after the first tap, just past the delay.
    host.advance(0.55);
    EXPECT_FALSE(engine().store().getBool("isOnMain", true));
    EXPECT_EQ(scenesSince(scenes), 1u);
    // "showAd" and "isOnMain" false come before the hub's scene event.
    long long showTick = -1, isOnMainTick = -1, hubTick = -1;
    for (const TraceEvent& e : host.trace().events()) {
        // Takes the first "showAd" after the menu was ready and skips those sent during startup.
        // The two ticks below keep the last match instead.
        if (e.name == "send" && e.fieldText("name") == "showAd" && showTick < 0 && e.time > kMenuReady) showTick = e.tick;
        if (e.name == "store" && e.fieldText("key") == "isOnMain" && e.fieldText("value") == "false") isOnMainTick = e.tick;
        if (e.name == "scene" && e.fieldText("class") == "GamePlaySceneSelection") hubTick = e.tick;
    }
    EXPECT_GE(showTick, 0);
    EXPECT_GE(isOnMainTick, 0);
    // Equal ticks are accepted, so the order is checked to the tick. If the hub's event were
    // missing, hubTick would stay -1 and both comparisons would fail.
    EXPECT_LE(showTick, hubTick);
    EXPECT_LE(isOnMainTick, hubTick);
    // The scene event is traced when the switch starts; the director reports the hub's class once
    // the 0.5 s fade is over.
    host.advance(0.6);
    EXPECT_EQ(engine().director().screenClass(), "GamePlaySceneSelection");
}

TEST_F(Game, TheGirlsWaveThenHopEveryElevenSeconds) {
    boot();
    host.advance(6.9);  // the menu's entering transition has just finished: the cycle starts
    Node* body = host.findNode("MainMenu/Girl1/Body");
    ASSERT_NE(body, nullptr);
    Node* arm = body->getChildByName("ArmR");
    ASSERT_NE(arm, nullptr);
    // Read at the start of the cycle, before the wave, as the angle from which the arm's swing is
    // measured.
    const float rest = arm->getRotation();
    struct Probe {
        double at;     // seconds into the cycle
        bool waving;   // "MainAni0" is moving the arm
        bool hopping;  // "MainAni1" lifts the body
    };
    // The last two probes repeat earlier ones 11 s later, which shows the cycle's length: 1.5
    // becomes 12.5 and 6.0166 becomes 17.0166.
    const Probe probes[] = {{1.5, true, false}, {4.0, true, false}, {5.6666 + 0.35, false, true},
                            {11.0 + 1.5, true, false}, {11.0 + 5.6666 + 0.35, false, true}};
    double now = 0;
    for (const Probe& p : probes) {
        // Probe times are absolute and the host advances by differences: 1.5 s, then 2.5 s, then
        // 2.0166 s and so on. The probes must therefore stay in ascending order.
        host.advance(p.at - now);
        now = p.at;
        // Both flags are checked at every probe, so the arm must be within 30 degrees of rest
        // during the hop and the body must be down during the wave.
        EXPECT_EQ(std::abs(arm->getRotation() - rest) > 30, p.waving) << "at " << p.at << " s";
        EXPECT_EQ(body->getPositionY() > 5, p.hopping) << "at " << p.at << " s";
    }
}

TEST_F(Game, MenuTouchDrawsTheFingerTrail) {
    bootToMenu();
    Node* trail = host.findNode("trail");
    ASSERT_NE(trail, nullptr);
    host.touch(TouchPhase::Began, {300, 150});
    host.advance(0.1);
    host.touch(TouchPhase::Moved, {340, 170});
    host.advance(0.1);
    // The trail must be at the moved point (340, 170), not where the finger went down (300, 150).
    EXPECT_NEAR(trail->getPositionX(), 340, 0.01);
    EXPECT_NEAR(trail->getPositionY(), 170, 0.01);
    host.touch(TouchPhase::Ended, {340, 170});
    EXPECT_EQ(engine().director().screenClass(), "MainMenu");
}

// ---- level hub -------------------------------------------------------------------------

TEST_F(Game, HintHandStandsAtTheSuggestedLevel) {
    bootToMenu();
    struct Case {
        // False empties the whole store instead of writing `value`, which covers the key being
        // absent.
        bool stored;
        int value;
        Vec2 hand, indicator;   // where the hub's town picture has the suggested level
    };
    // The first level's place is also the fallback: no stored value, 10, -3 and 42 all lead here,
    // while 4 and 9 have places of their own.
    const Vec2 first(65.83f, 303.33f), firstMark(103.78f, 137.73f);
    const Case cases[] = {{false, 0, first, firstMark},
                          {true, 10, first, firstMark},
                          {true, 4, {617.99f, 636.32f}, {679.21f, 543.12f}},
                          {true, 9, {812.81f, 246.8f}, {852.42f, 111.82f}},
                          {true, -3, first, firstMark},
                          {true, 42, first, firstMark}};
    for (const Case& c : cases) {
        if (c.stored)
            engine().store().setInt("HandPointerPosition", c.value);
        else
            engine().store().clearAll();
        open("GamePlaySceneSelection");
        Node* hand = host.findNode("SelectionScene/HandPointer");
        Node* indicator = host.findNode("SelectionScene/IndiPart");
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(indicator, nullptr);
        EXPECT_TRUE(hand->isVisible());
        EXPECT_NEAR(hand->getPositionX(), c.hand.x, 0.01) << "stored " << c.value;
        EXPECT_NEAR(hand->getPositionY(), c.hand.y, 0.01) << "stored " << c.value;
        EXPECT_NEAR(indicator->getPositionX(), c.indicator.x, 0.01) << "stored " << c.value;
        EXPECT_NEAR(indicator->getPositionY(), c.indicator.y, 0.01) << "stored " << c.value;
        // open() waited only 0.6 s, so the hub's 3 s gate has not run out; it is opened by hand
        // before the next round switches screens.
        engine().store().setBool("touchState", true);
    }
}

TEST_F(Game, TwoQuickLevelPressesStartOnlyTheFirst) {
    bootToMenu();
    open("GamePlaySceneSelection", kTouchable);
    const size_t scenes = host.trace().count("scene");
    Node* first = host.findNode("SelectionScene/button0");
    Node* other = host.findNode("SelectionScene/button3");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    // Both points are taken before the first tap, so the second press does not depend on what the
    // first one changed.
    const Vec2 a = host.nodeCentre(first), b = host.nodeCentre(other);
    host.tap(a);
    host.tap(b);
    host.advance(1.0);
    EXPECT_EQ(scenesSince(scenes), 1u);
    // Buttons count from 0, so button3 is level 4, the tailor shop; its placeholder line would
    // mean that the second press got through.
    EXPECT_EQ(host.trace().count("log", "text", "placeholder for GamePlaySceneTailorShop"), 0u);
    EXPECT_NE(engine().director().screenClass(), "GamePlaySceneSelection");
}

TEST_F(Game, EveryLevelButtonStartsItsLevel) {
    bootToMenu();
    for (unsigned level = 1; level <= levelCount(); ++level) {
        // Every level starts from a new hub whose gate has had time to open, since the previous
        // press left the hub.
        open("GamePlaySceneSelection", kTouchable);
        const size_t scenes = host.trace().count("scene");
        tapNode(host.findNode("SelectionScene/button" + std::to_string(level - 1)));
        // 0.1 s is inside the 0.5 s fade, so the level is still the director's next scene and not
        // yet the running one.
        host.advance(0.1);
        ASSERT_EQ(scenesSince(scenes), 1u) << "level " << level;
        Scene* next = engine().director().getNextScene();
        ASSERT_NE(next, nullptr);
        const std::string cls = next->getChildren().front()->className();
        const std::string want = SceneRegistry::levelClass(level);
        // A level that is not built yet is replaced by a placeholder that logs the wanted class,
        // so either sign proves that the right level was asked for.
        EXPECT_TRUE(cls == want || host.trace().count("log", "text", "placeholder for " + want) > 0) << cls;
        // Lets the fade finish before the next round replaces the scene again.
        host.advance(0.6);
    }
}

TEST_F(Game, LevelPressWithTheGateClosedDoesNothingAndTheHubStaysUsable) {
    bootToMenu();
    open("GamePlaySceneSelection", kTouchable);
    const size_t scenes = host.trace().count("scene");
    // Closed by hand after the gate had opened by itself, so the ignored press below is due to the
    // gate and not to the screen being new.
    engine().store().setBool("touchState", false);
    tapNode(host.findNode("SelectionScene/button2"));
    host.advance(1.0);
    EXPECT_EQ(scenesSince(scenes), 0u);
    EXPECT_TRUE(host.findNode("SelectionScene/HandPointer")->isVisible());
    engine().store().setBool("touchState", true);
    // The same button again: the ignored press must not have used it up.
    tapNode(host.findNode("SelectionScene/button2"));
    host.advance(0.1);
    EXPECT_EQ(scenesSince(scenes), 1u);
}

TEST_F(Game, HubHomeReturnsToTheMenu) {
    bootToMenu();
    open("GamePlaySceneSelection", kTouchable);
    Node* home = layer()->getChildByName("menu")->getChildByName("home");
    ASSERT_NE(home, nullptr);
    tapNode(home);
    host.advance(0.6);
    EXPECT_EQ(engine().director().screenClass(), "MainMenu");
}

// ---- photo scene -------------------------------------------------------------------------

void writePhoto(int w, int h) {
    // Needs a booted engine, because the file goes to that engine's writable folder. A photo
    // already there is replaced.
    Image image(w, h);
    // Four bytes a pixel, the last being alpha; 255 makes the picture fully opaque.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 200;
        image.pixels[i + 1] = 120;
        image.pixels[i + 2] = 60;
        image.pixels[i + 3] = 255;
    }
    ASSERT_TRUE(encodePng(image, joinPath(engine().files().writablePath(), "GalleryImageName.png")));
}

// Null if the layer, its menu or the named child is missing, or if the child is not a MenuItem;
// the cast passes a null pointer through.
MenuItem* photoItem(Node* layer, const std::string& name) {
    Node* menu = layer ? layer->getChildByName("menu") : nullptr;
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByName(name)) : nullptr;
}

TEST(PhotoScene, PhotoFillsTheScreenWhateverItsSize) {
    struct Case {
        int windowW, windowH, photoW, photoH;
    };
    // The same size, smaller, larger, another shape, and a larger window with a photo to match.
    const Case cases[] = {{960, 640, 960, 640}, {960, 640, 480, 320}, {960, 640, 1920, 1280}, {960, 640, 300, 700},
                          {1440, 960, 1440, 960}};
    for (const Case& c : cases) {
        HeadlessHost host;
        HeadlessOptions o;
        o.width = c.windowW;
        o.height = c.windowH;
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
        // Written after boot, which sets up the folder, and before the scene that shows it is
        // created.
        writePhoto(c.photoW, c.photoH);
        engine().director().replaceScene(game().scenes().create("GamePlaySceneSnapShot"));
        host.advance(0.6);
        Node* photo = screenLayer()->getChildByName("photo");
        ASSERT_NE(photo, nullptr);
        // The box is in scene units, 960 by 640 even in the 1440 by 960 window. The 300 by 700
        // photo has to be stretched unevenly, 3.2 times in width and about 0.91 in height.
        const Rect box = photo->getBoundingBox();
        const std::string what = std::to_string(c.photoW) + "x" + std::to_string(c.photoH) + " in a " +
                                 std::to_string(c.windowW) + "x" + std::to_string(c.windowH) + " window";
        EXPECT_NEAR(box.origin.x, 0, 0.01) << what;
        EXPECT_NEAR(box.origin.y, 0, 0.01) << what;
        EXPECT_NEAR(box.size.width, 960, 0.01) << what;
        EXPECT_NEAR(box.size.height, 640, 0.01) << what;
    }
}

class Photo : public Game {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can use the three
    // buttons without checking them for null.
    void SetUp() override {
        bootToMenu();
        openPhoto();
    }
    // A photo to show, and the photo screen opened on it with its three buttons found.
    void openPhoto() {
        // The photo must exist before the screen opens, as a screen without one does not offer
        // save.
        writePhoto(960, 640);
        open("GamePlaySceneSnapShot");
        save = photoItem(layer(), "save");
        home = photoItem(layer(), "home");
        replay = photoItem(layer(), "replay");
        ASSERT_TRUE(save && home && replay);
    }
    // The frame is taken at the end of one tick; the host waits for the encoder and the result arrives
    // on the next.
    void finishCapture() { host.advanceTicks(2); }
    // Borrowed from the photo screen opened last. Opening another one makes these stale until
    // openPhoto() looks them up again.
    MenuItem* save = nullptr;
    MenuItem* home = nullptr;
    MenuItem* replay = nullptr;
};

TEST_F(Photo, SaveIsOfferedOnceThePhotoIsShownAndStoresItInTheAlbum) {
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(save->isEnabled());
    tapNode(save);
    // The menu is hidden from the press until the capture's result arrives, and is back after
    // finishCapture().
    EXPECT_FALSE(layer()->getChildByName("menu")->isVisible());
    EXPECT_EQ(host.trace().count("sound", "path", "sounds/camera.mp3"), 1u);
    host.advance(0.1);
    finishCapture();
    EXPECT_EQ(host.trace().count("capture", "ok", "true"), 1u);
    // Sent once the file is written; a failed capture sends nothing.
    EXPECT_EQ(host.trace().count("send", "name", "savePhoto"), 1u);
    EXPECT_TRUE(layer()->getChildByName("menu")->isVisible());
    EXPECT_FALSE(save->isEnabled());
}

// A save that cannot be written (a full or read-only folder) must not strand the player: home and
// replay come back, save stays spent. The two ways the file fails: the temporary file cannot be made
// (the writable folder sits under a regular file), or it cannot take the photo's name (a folder does).
TEST_F(Photo, FailedCaptureBringsHomeAndReplayBackAndKeepsSaveSpent) {
    // Remembered before any case redirects it, since both the mending and the photo's path depend
    // on the original folder.
    const std::string writable = engine().files().writablePath();
    const std::string path = joinPath(writable, "GalleryImageName.png");
    const std::string notAFolder = joinPath(writable, "plain-file");
    struct Case {
        const char* name;
        // Each pair captures the paths above by reference, so the cases must not outlive them;
        // mendIt has to undo exactly what its breakIt did.
        std::function<void()> breakIt, mendIt;
    };
    const Case cases[] = {
        {"folderInThePhotosPlace",
         [&] {
             // openPhoto() has just written this file, so removing it must succeed; a folder then
             // takes its name and the finished photo cannot.
             ASSERT_EQ(unlink(path.c_str()), 0);
             ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
         },
         [&] { rmdir(path.c_str()); }},
        {"writableFolderUnderAFile",
         [&] {
             { std::ofstream(notAFolder) << "x"; }
             // No folder can be created beneath a regular file, so even the temporary file has
             // nowhere to go.
             engine().files().setWritablePath(notAFolder + "/photos/");
         },
         [&] {
             engine().files().setWritablePath(writable);
             unlink(notAFolder.c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round spent its save button, so each case gets a new photo and a new
        // screen.
        openPhoto();
        // A fatal failure inside openPhoto() ends only that call; without this the loop would go
        // on with buttons that may be null.
        if (HasFatalFailure()) return;
        // The trace spans both cases, so the expected count goes from 0 to 1 in the first and from
        // 1 to 2 in the second.
        const size_t failed = host.trace().count("capture", "ok", "false");
        c.breakIt();
        tapNode(save);
        host.advance(0.1);
        finishCapture();
        // Mended as soon as the result is in, because the next round's openPhoto() writes to the
        // real folder.
        c.mendIt();
        EXPECT_EQ(host.trace().count("capture", "ok", "false"), failed + 1);
        EXPECT_EQ(host.trace().count("send", "name", "savePhoto"), 0u);
        EXPECT_TRUE(layer()->getChildByName("menu")->isVisible());
        EXPECT_TRUE(home->isVisible() && home->isEnabled());
        EXPECT_TRUE(replay->isVisible() && replay->isEnabled());
        // Spent even though nothing was saved: the button is both disabled and hidden.
        EXPECT_FALSE(save->isEnabled());
        EXPECT_FALSE(save->isVisible());
    }
    // And home answers.
    tapNode(home);
    host.advance(0.6);
    EXPECT_EQ(engine().director().screenClass(), "MainMenu");
}

TEST_F(Photo, HomeWorksOnceOnly) {
    const size_t scenes = host.trace().count("scene");
    const Vec2 at = host.nodeCentre(home);
    host.tap(at);
    // Disabled by the press itself, before the host advances, which is why the second tap starts
    // no further scene.
    EXPECT_FALSE(home->isEnabled());
    host.tap(at);
    host.advance(0.6);
    EXPECT_EQ(scenesSince(scenes), 1u);
    EXPECT_EQ(engine().director().screenClass(), "MainMenu");
}

TEST_F(Photo, ReplayRunsTheLastLevelAgain) {
    const size_t scenes = host.trace().count("scene");
    tapNode(replay);
    // Still inside the fade, so the level is found as the next scene.
    host.advance(0.1);
    ASSERT_EQ(scenesSince(scenes), 1u);
    Scene* next = engine().director().getNextScene();
    ASSERT_NE(next, nullptr);
    const std::string cls = next->getChildren().front()->className();
    EXPECT_TRUE(cls == "GamePlaySceneLast" ||
                host.trace().count("log", "text", "placeholder for GamePlaySceneLast") > 0) << cls;
}

TEST_F(Photo, MissingPhotoOffersNoSave) {
    // Removes the photo that SetUp() wrote; the screen is then opened anew to meet the missing
    // file.
    unlink(joinPath(engine().files().writablePath(), "GalleryImageName.png").c_str());
    open("GamePlaySceneSnapShot");
    // Looked up afresh, because the members still point at the buttons of the screen that SetUp()
    // opened.
    EXPECT_FALSE(photoItem(layer(), "save")->isVisible());
    EXPECT_FALSE(photoItem(layer(), "save")->isEnabled());
    EXPECT_TRUE(photoItem(layer(), "home")->isEnabled());
}

}  // namespace
}  // namespace mg
