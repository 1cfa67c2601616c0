// The album screen in the headless game: the order of its tiles, its pages, the large view, the
// grown-ups' actions behind the gate, broken photos and the empty album.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/image.h"
#include "engine/scene/sprite.h"
#include "framework/album.h"
#include "framework/scene_registry.h"
#include "menus/album.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

constexpr double kMenuReady = 7.0;  // seconds from launch until the menu is on screen and listening
constexpr double kTouchable = 3.6;  // seconds after a switch until a screen with an exit dialog takes touches

// Boots a new headless game for each test, with ads off, and goes on to the test body once the
// main menu is up. Tests put photos straight into game().album() with keep, bring up the screen
// with open and then drive it with scripts, where "@" marks a node path. A fatal failure in SetUp
// makes gtest skip the test body, so tests can rely on a booted host.
class AlbumScreen : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        o.simulatedJava = true;
        o.noAds = true;
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
        host.advance(kMenuReady);
        ASSERT_EQ(engine().director().screenClass(), "MainMenu");
    }

    // Keeps one photo per level given, oldest first, a minute apart; each a picture of its own colour.
    void keep(const std::vector<unsigned>& levels) {
        Album& album = game().album();
        for (unsigned level : levels) {
            // The time comes from the fixture's counter and not from the loop, so a second keep in
            // the same test goes on after the first: keep({1}) then keep({9}) gives 1800000000 and
            // 1800000060.
            const long long at = 1800000000 + 60 * taken++;
            album.setClock([at] { return at; });
            Image image;
            image.width = 96;
            image.height = 64;
            // Filling with 255 sets blue and alpha once, since the loop below writes just red and
            // green. The size is 96 * 64 * 4 = 24576 bytes.
            image.pixels.assign(static_cast<size_t>(image.width * image.height) * 4, 255);
            for (size_t i = 0; i < image.pixels.size(); i += 4) {
                // Level 10 gives 250, which still fits in a byte; level 11 would give 275 and wrap
                // to 19.
                image.pixels[i] = static_cast<uint8_t>(level * 25);
                // taken has already been raised for this photo, so the first one gets 7. This
                // keeps photos of the same level apart, as keepMany makes them.
                image.pixels[i + 1] = static_cast<uint8_t>(taken * 7);
            }
            const std::string capture = joinPath(engine().files().writablePath(), "capture.png");
            ASSERT_TRUE(encodePng(image, capture));
            album.add(capture, level);
            // The copy has to be finished and polled before keep returns, because callers count
            // photos and open the screen straight afterwards.
            album.waitIdle();
            album.poll();
        }
        // Takes the fixed clock away again, so that photos made by the game itself are not stamped
        // with the last time set here.
        album.setClock({});
    }
    void keepMany(int count, unsigned level = 4) { keep(std::vector<unsigned>(static_cast<size_t>(count), level)); }

    // Switches to the album and waits until it takes touches.
    AlbumScene* open() {
        // A new scene is made at each call, so page and large view start afresh and pointers from
        // an earlier open must not be used any more.
        engine().director().replaceScene(game().scenes().create("AlbumScene"));
        host.advance(kTouchable);
        return screen();
    }
    // Looks for the album as the first child of the running scene. Null means that another screen,
    // or a scene without children, is running.
    AlbumScene* screen() const {
        Scene* s = engine().director().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<AlbumScene*>(s->getChildren().front().get()) : nullptr;
    }
    int run(const std::string& script) { return host.runScript(script); }
    Node* node(const std::string& path) const { return host.findNode(path); }
    // False for a node that does not exist as well as for one that is hidden, itself or through a
    // parent.
    bool shows(const std::string& path) const {
        Node* n = node(path);
        return n && n->isVisibleInTree();
    }
    // Names of the tiles on show, in the order of their slots.
    std::vector<std::string> tiles() const {
        // The number in a tile's name is the photo's place in the whole album, not its slot on the
        // page: the second page begins with thumb6. So the search runs past one page, up to 300,
        // which is above the album's default limit of 200.
        std::vector<std::string> out;
        for (int i = 0; i < 300; ++i)
            if (node("album/thumb" + std::to_string(i))) out.push_back("thumb" + std::to_string(i));
        return out;
    }
    std::string pictureOf(const std::string& path) const {
        // A missing node and a node that is no sprite both give "(none)", so a comparison fails
        // with readable text instead of a null access.
        auto* s = dynamic_cast<Sprite*>(node(path));
        return s ? s->getPictureName() : std::string("(none)");
    }
    std::string largeIcon() const { return pictureOf("album/large/icon"); }

    HeadlessHost host;
    // Photos kept so far in this test. It sets both the time and the green of the next one, so it
    // must not go back within a test.
    int taken = 0;
};

TEST_F(AlbumScreen, EveryPartTheScreenBindsIsInItsSceneFile) {
    keep({2});
    // Logs from the boot and the menu do not count; the check below starts at this index.
    const size_t logsBefore = host.trace().find("log").size();
    open();
    // The large view is opened first, so that its parts are bound and its pictures asked for
    // before the logs are read.
    ASSERT_EQ(run("tap @album/thumb0\n"), 0);
    for (const char* path : {"album/slot0", "album/slot5", "album/left", "album/right", "album/padlock", "album/empty",
                             "album/empty/play", "album/empty/hand", "album/large/photo", "album/large/icon",
                             "album/large/prev", "album/large/next", "album/large/close", "album/large/save",
                             "album/large/delete", "album/menu/home", "album/soundMenu/sound"})
        EXPECT_NE(node(path), nullptr) << path;
    const auto logs = host.trace().find("log");
    for (size_t i = logsBefore; i < logs.size(); ++i) {
        const std::string text = logs[i].fieldText("text");
        // A part or picture that could not be found shows up as a log line with one of these
        // words, even where the node itself exists.
        for (const char* what : {"clip", ".csb", ".png", "not found"})
            EXPECT_EQ(text.find(what), std::string::npos) << text;
    }
}

TEST_F(AlbumScreen, NewestPhotoComesFirstWithItsLevelsIcon) {
    // Given oldest first, so the album lists them the other way round: index 0 is level 10, index
    // 1 level 4 and index 2 level 1.
    keep({1, 4, 10});
    AlbumScene* album = open();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(tiles(), (std::vector<std::string>{"thumb0", "thumb1", "thumb2"}));
    // thumb0 sits in the first slot (top left) and is the bedtime photo taken last.
    EXPECT_LT(host.nodeCentre(node("album/thumb0")).x, host.nodeCentre(node("album/thumb1")).x);
    EXPECT_EQ(pictureOf("album/thumb0/icon"), "selection/level10.png");
    EXPECT_EQ(pictureOf("album/thumb2/icon"), "selection/level1.png");
    EXPECT_TRUE(shows("album/thumb0/picture"));

    ASSERT_EQ(run("tap @album/thumb0\n"), 0);
    EXPECT_TRUE(album->isLargeViewShown());
    EXPECT_EQ(largeIcon(), "selection/level10.png");
    EXPECT_FALSE(shows("album/large/prev"));
    ASSERT_EQ(run("tap @album/large/next\n"), 0);
    EXPECT_EQ(largeIcon(), "selection/level4.png");
    ASSERT_EQ(run("tap @album/large/next\n"), 0);
    EXPECT_EQ(largeIcon(), "selection/level1.png");
    EXPECT_FALSE(shows("album/large/next")) << "the oldest photo has no neighbour after it";
    ASSERT_EQ(run("tap @album/large/close\n"), 0);
    EXPECT_FALSE(album->isLargeViewShown());
    EXPECT_FALSE(shows("album/large"));
}

TEST_F(AlbumScreen, PagesStopAtTheirEdges) {
    struct Case {
        int photos;
        int pages;
        int onLastPage;
    };
    // With six tiles to a page these are a single photo, a page exactly full, one photo too many
    // for a page, and 13 = 6 + 6 + 1 on three pages.
    for (Case c : {Case{1, 1, 1}, Case{6, 1, 6}, Case{7, 2, 1}, Case{13, 3, 1}}) {
        SCOPED_TRACE(c.photos);
        // The cases share one game and so one album; without this the photos would add up from
        // case to case.
        game().album().removeAll();
        keepMany(c.photos);
        AlbumScene* album = open();
        ASSERT_NE(album, nullptr);
        EXPECT_EQ(album->pageCount(), c.pages);
        EXPECT_FALSE(shows("album/left"));
        EXPECT_EQ(shows("album/right"), c.pages > 1);
        EXPECT_EQ(static_cast<int>(tiles().size()), std::min(c.photos, AlbumScene::kPerPage));
        // Starts at 1 because the first page already shows: three pages need two taps.
        for (int p = 1; p < c.pages; ++p) ASSERT_EQ(run("tap @album/right\n"), 0);
        EXPECT_EQ(album->page(), c.pages - 1);
        EXPECT_EQ(static_cast<int>(tiles().size()), c.onLastPage);
        // For 13 photos this is (3 - 1) * 6, so the last page begins with thumb12.
        EXPECT_EQ(tiles().front(), "thumb" + std::to_string((c.pages - 1) * AlbumScene::kPerPage));
        EXPECT_FALSE(shows("album/right"));
        EXPECT_EQ(shows("album/left"), c.pages > 1);
        // Swipes past either edge change nothing.
        ASSERT_EQ(run("drag 700 300 200 300\n"), 0);
        EXPECT_EQ(album->page(), c.pages - 1);
        // Dragging to the right goes back one page, so pages - 1 drags lead from the last page to
        // the first.
        for (int p = 1; p < c.pages; ++p) ASSERT_EQ(run("drag 200 300 700 300\n"), 0);
        EXPECT_EQ(album->page(), 0);
        ASSERT_EQ(run("drag 200 300 700 300\n"), 0);
        EXPECT_EQ(album->page(), 0);
        EXPECT_FALSE(album->isLargeViewShown()) << "a swipe is not a tap on the tile it began on";
    }
}

TEST_F(AlbumScreen, TheLargeViewCrossesPagesAndClosesOnTheRightPage) {
    keepMany(8);
    AlbumScene* album = open();
    // thumb5 is the last tile of the first page, so the next photo, 6, already belongs to the
    // second.
    ASSERT_EQ(run("tap @album/thumb5\n"), 0);
    ASSERT_EQ(run("tap @album/large/next\n"), 0);
    EXPECT_EQ(album->shownPhoto(), 6);
    ASSERT_EQ(run("drag 700 300 200 300\n"), 0);  // a swipe in the large view goes to the neighbour
    EXPECT_EQ(album->shownPhoto(), 7);
    ASSERT_EQ(run("tap @album/large/close\n"), 0);
    EXPECT_EQ(album->page(), 1);
    // Tiles exist just for the page on show, so finding thumb7 proves that the page was rebuilt
    // and not merely its number changed.
    EXPECT_TRUE(node("album/thumb7"));
}

TEST_F(AlbumScreen, DeletingWaitsForTheGate) {
    keep({2, 3, 5});
    AlbumScene* album = open();
    // Newest first the levels are 5, 3 and 2, so thumb1 is the photo of level 3.
    ASSERT_EQ(run("tap @album/thumb1\n"), 0);
    ASSERT_EQ(largeIcon(), "selection/level3.png");

    // A wrong answer and the cross both keep the photo.
    for (const char* answer : {"@gate/wrong", "@gate/close"}) {
        // The gate is closed by either answer, so the second round has to bring it up again with a
        // new tap on delete.
        ASSERT_EQ(run("tap @album/large/delete\nexpect visible @gate\ntap " + std::string(answer) + "\n"), 0);
        EXPECT_EQ(game().album().count(), 3u);
        EXPECT_FALSE(node("gate"));
    }
    // Nothing under the gate takes a touch while it is up.
    ASSERT_EQ(run("tap @album/large/delete\ntap @album/large/close\n"), 0);
    EXPECT_TRUE(album->isLargeViewShown());
    // The gate is still up from the script before, whose tap on close must not have reached the
    // large view.
    ASSERT_EQ(run("tap @gate/right\n"), 0);
    ASSERT_EQ(game().album().count(), 2u);
    EXPECT_EQ(album->photoCount(), 2);
    // The photo that took its place shows, then the one before it when the last goes.
    EXPECT_EQ(largeIcon(), "selection/level2.png");
    // Index 1 was the last of the levels 5 and 2. With it gone just index 0 is left, and the view
    // has to step back to level 5.
    ASSERT_EQ(run("tap @album/large/delete\ntap @gate/right\n"), 0);
    EXPECT_EQ(largeIcon(), "selection/level5.png");
    ASSERT_EQ(run("tap @album/large/delete\ntap @gate/right\n"), 0);
    EXPECT_EQ(game().album().count(), 0u);
    EXPECT_FALSE(album->isLargeViewShown());
    EXPECT_TRUE(shows("album/empty"));
}

TEST_F(AlbumScreen, SavingSendsTheChosenPictureToTheDevicesAlbum) {
    keep({6, 7});
    open();
    // thumb1 is the older photo, level 6, so sending the newest one by mistake would be noticed.
    ASSERT_EQ(run("tap @album/thumb1\ntap @album/large/save\n"), 0);
    EXPECT_EQ(host.trace().count("send", "name", "savePhoto"), 0u) << "not before the gate is passed";
    ASSERT_EQ(run("tap @gate/right\nwait 0.1\n"), 0);
    auto sent = host.trace().find("send");
    ASSERT_FALSE(sent.empty());
    const std::string file = game().album().photos()[1].file;
    ASSERT_EQ(host.trace().count("send", "name", "savePhoto"), 1u);
    // Other messages may have been sent too, so the right one is picked by name. Its parameters
    // are compared as a whole, and an extra field would fail as well.
    for (const TraceEvent& e : sent)
        if (e.fieldText("name") == "savePhoto") {
            const auto* params = std::get_if<TraceObject>(e.field("params"));
            ASSERT_NE(params, nullptr);
            EXPECT_EQ(*params, (TraceObject{{"file", "album/" + file}})) << "the chosen photo, by its place";
        }
    auto photos = host.trace().find("photo");
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].fieldText("ok"), "true");
    // The device's album got a copy of the chosen photo under a new name.
    std::ifstream saved(photos[0].fieldText("path"), std::ios::binary), kept(game().album().pathOf(file), std::ios::binary);
    std::string a((std::istreambuf_iterator<char>(saved)), {}), b((std::istreambuf_iterator<char>(kept)), {});
    // Two files that cannot be opened would both read as empty and compare equal, so the copy must
    // have content first.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(AlbumScreen, ABrokenPhotoShowsABrokenTileAndCanStillBeDeleted) {
    keep({1, 8});
    Album& album = game().album();
    // The newest photo's file is cut short behind the album's back.
    const AlbumPhoto newest = album.photos()[0];
    ASSERT_EQ(::truncate(album.pathOf(newest.file).c_str(), 20), 0);
    // The thumbnail is cut as well, since a whole one could still give the tile a picture.
    if (!newest.thumbnail.empty()) {
        ASSERT_EQ(::truncate(album.pathOf(newest.thumbnail).c_str(), 20), 0);
    }
    // The album listed this photo while it was whole, so the damage has to be reported for the
    // entry to change.
    album.reportBroken(newest.file);
    AlbumScene* screen = open();
    EXPECT_TRUE(shows("album/thumb0/broken"));
    EXPECT_TRUE(shows("album/thumb1/picture"));
    ASSERT_EQ(run("tap @album/thumb0\n"), 0);
    EXPECT_EQ(pictureOf("album/large/photo"), "album/broken.png");
    EXPECT_FALSE(shows("album/large/save")) << "nothing to save";
    ASSERT_EQ(run("tap @album/large/delete\ntap @gate/right\n"), 0);
    EXPECT_EQ(album.count(), 1u);
    EXPECT_EQ(screen->photoCount(), 1);
}

TEST_F(AlbumScreen, AThumbnailThatWillNotLoadIsReportedBroken) {
    keep({3});
    Album& album = game().album();
    const AlbumPhoto photo = album.photos()[0];
    ASSERT_FALSE(photo.thumbnail.empty());
    // The photo's own file stays whole and the test reports nothing, so the broken mark can come
    // only from the screen failing to load this thumbnail.
    std::ofstream(album.pathOf(photo.thumbnail), std::ios::binary | std::ios::trunc) << "not a picture";
    open();
    host.advance(0.1);
    EXPECT_TRUE(album.photos()[0].broken);
    EXPECT_TRUE(shows("album/thumb0/broken"));
}

TEST_F(AlbumScreen, AnEmptyAlbumPointsAtPlay) {
    AlbumScene* album = open();
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(shows("album/empty"));
    EXPECT_TRUE(shows("album/empty/hand"));
    EXPECT_FALSE(shows("album/left"));
    EXPECT_FALSE(shows("album/right"));
    EXPECT_TRUE(tiles().empty());
    ASSERT_EQ(run("tap @album/empty/play\nwait 1\nexpect scene GamePlaySceneSelection\n"), 0);
}

TEST_F(AlbumScreen, APhotoTakenInALevelIsTheFirstTile) {
    keep({1, 5});
    // The fixed clock is gone by now, so this photo's time may lie before those given by keep. It
    // has to be the first tile all the same.
    engine().director().replaceScene(game().scenes().createLevel(2));
    host.advance(0.6 + kDressUpIntroduction);
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("wait 0.1\nexpect trace album action=kept\n"), 0);
    open();
    EXPECT_EQ(tiles(), (std::vector<std::string>{"thumb0", "thumb1", "thumb2"}));
    EXPECT_EQ(pictureOf("album/thumb0/icon"), "selection/level2.png");
    EXPECT_TRUE(shows("album/thumb0/picture"));
}

TEST_F(AlbumScreen, APhotoKeptWhileTheAlbumShowsAppearsFirst) {
    keep({1});
    open();
    // The screen is not opened again: the running one has to notice the new photo within the next
    // frames.
    keep({9});
    host.advance(0.1);
    EXPECT_EQ(tiles(), (std::vector<std::string>{"thumb0", "thumb1"}));
    EXPECT_EQ(pictureOf("album/thumb0/icon"), "selection/level9.png");
}

TEST_F(AlbumScreen, ComesFromTheMenuAndGoesHomeOrToTheExitDialog) {
    ASSERT_EQ(run("tap @MainMenu/Album\nwait 2\nexpect scene AlbumScene\nwait 2\n"
                  "key back\nwait 0.5\nexpect scene AlbumScene\n"),
              0);
    EXPECT_GE(host.trace().count("send", "name", "hideAd"), 1u);
    // The first back key left the album running. After the second, the home button has to take a
    // tap again and lead to the menu.
    ASSERT_EQ(run("key back\nwait 1\ntap @album/menu/home\nwait 1\nexpect scene MainMenu\n"), 0);
}

TEST_F(AlbumScreen, ThePadlockOpensTheGrownupsCornerOnlyPastTheGate) {
    const bool had = game().scenes().has(AlbumScene::kGrownupsScene);
    if (!had) {
        open();
        EXPECT_FALSE(shows("album/padlock")) << "no corner to open";
        game().scenes().add(AlbumScene::kGrownupsScene, [] { return Scene::create(); });
    }
    // Opened anew so that the screen is built with the scene registered.
    open();
    ASSERT_TRUE(shows("album/padlock"));
    ASSERT_EQ(run("tap @album/padlock\ntap @gate/wrong\nwait 1\nexpect scene AlbumScene\n"
                  "tap @album/padlock\ntap @gate/right\nwait 1\n"),
              0);
    if (had) {
        EXPECT_EQ(engine().director().screenClass(), AlbumScene::kGrownupsScene);
    } else {
        // The scene registered above has no children, so screen() gives null once it runs.
        EXPECT_EQ(screen(), nullptr) << "the album gave way to the corner";
    }
}

}  // namespace
}  // namespace mg
