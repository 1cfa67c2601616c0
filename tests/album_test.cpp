// The album: every capture kept under its own time-stamped name, newest first, with a thumbnail; the
// list rebuilt from the folder; the bound; broken and foreign files; leftovers of a killed copy; an
// unwritable folder; the capture hooks of a level; and kill -9 during copies (real child processes).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>

#include "engine/io/file_utils.h"
#include "engine/render/image.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"
#include "framework/album.h"
#include "framework/game_context.h"
#include "minigames/dress_up.h"
#include "tests/support/kill_soak.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"
#include "tests/support/file_bytes.h"

namespace mg {
namespace {

namespace fs = std::filesystem;

// A small picture whose pixels depend on `seed`, as PNG bytes.
std::string pictureBytes(int seed, int width = 96, int height = 64) {
    Image image(width, height);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        // The red value runs with the pixel index and wraps at 256, so neighbouring pixels differ;
        // the seed shifts the whole run and makes the bytes of two seeds differ.
        image.pixels[i] = static_cast<uint8_t>(seed * 37 + i / 4);
        image.pixels[i + 1] = static_cast<uint8_t>(seed * 11);
        // i counts bytes, so blue rises by one for every 100 pixels.
        image.pixels[i + 2] = static_cast<uint8_t>(i / 400);
        image.pixels[i + 3] = 255;
    }
    std::string out;
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(encodePngToMemory(image, out));
    return out;
}

// 2027-01-04 22:15:00 UTC.
int64_t kMonday() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 mean January 2027. timegm reads the
    // fields as UTC, so the file names expected below do not depend on the machine's time zone.
    t.tm_year = 127;
    t.tm_mon = 0;
    t.tm_mday = 4;
    t.tm_hour = 22;
    t.tm_min = 15;
    return static_cast<int64_t>(::timegm(&t));
}

std::vector<std::string> filesOf(const std::vector<AlbumPhoto>& photos) {
    std::vector<std::string> names;
    for (const auto& p : photos) names.push_back(p.file);
    return names;
}

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ec;
    // With the error code a folder that is missing, or is really a file, gives an empty set
    // instead of an exception. The test that puts a file in the album's place relies on this.
    for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
    return names;
}

size_t temporariesIn(const std::string& dir) {
    size_t n = 0;
    // Matches ".tmp" anywhere in the name, since a process number follows it, as in ".tmp1234".
    for (const auto& name : namesIn(dir)) n += name.find(".tmp") != std::string::npos;
    return n;
}

// Runs an Album on its own, without a game, in a new temporary folder per test. The clock is now_,
// which tests move by hand, and the recorder collects log lines and trace events. Tests act
// through keep or album_ and call reopen to see what a new start makes of the files on disk.
class AlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        std::string tmpl = (fs::temp_directory_path() / "marigold_album_XXXXXX").string();
        // mkdtemp writes the final name over the X's in tmpl itself, so tmpl may be used as the
        // folder's path only after this call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl + "/";
        // The album's folder lies under the writable path, so this has to be set before the album
        // is first used.
        engine().files().setWritablePath(dir_);
        capture_ = dir_ + "GalleryImageName.png";
        reopen();
    }
    void TearDown() override {
        // The album is closed before its folder is deleted, so no copy is still writing there.
        album_.reset();
        setLogToStderr(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Closes the album and opens it again on the fixed clock, as the next start of the game does.
    void reopen() {
        album_.reset();
        // The function reads now_ at each call, so a test moves the time by changing now_ alone,
        // without setting the clock again.
        album_.setClock([this] { return now_; });
    }
    // Writes a capture and keeps it; returns the bytes kept.
    std::string keep(unsigned level, int seed = 0) {
        std::string bytes = pictureBytes(seed);
        mg::test::writeFileBytes(capture_, bytes);
        album_.add(capture_, level);
        // Waits for the copy, then polls. After that the photo is in the list and its "kept" event
        // is in the trace.
        album_.waitIdle();
        album_.poll();
        return bytes;
    }
    std::string albumDir() const { return dir_ + "album/"; }
    // Counts from the start of the test or from the last recorder_.clear(), whichever came later.
    size_t logLines(const std::string& part) const {
        size_t n = 0;
        for (const auto& e : recorder_.find("log")) n += e.fieldText("text").find(part) != std::string::npos;
        return n;
    }

    std::string dir_, capture_;
    int64_t now_ = kMonday();
    // Declared before album_ and therefore destroyed after it, so it still exists while the album
    // shuts down.
    TraceRecorder recorder_;
    Album album_;
};

TEST_F(AlbumTest, EachCaptureIsKeptUnderItsOwnNameNewestFirstWithAThumbnail) {
    EXPECT_EQ(album_.count(), 0u);
    const uint64_t before = album_.generation();
    // Three in one second, the capture file rewritten at once after each hand-over.
    std::vector<std::string> kept;
    // Two photos of level 4 and one of level 0 in the same second: the number in the name goes 00,
    // 01, 02 across levels and does not start over with a new one.
    for (auto [level, seed] : {std::pair{4u, 1}, {4u, 2}, {0u, 3}}) {
        std::string bytes = pictureBytes(seed);
        mg::test::writeFileBytes(capture_, bytes);
        album_.add(capture_, level);
        // Overwritten before waitIdle, so the photo must hold the bytes as they were when add was
        // called, not as they are when the copy is written.
        mg::test::writeFileBytes(capture_, "the next capture overwrote it");
        kept.push_back(bytes);
    }
    album_.waitIdle();
    album_.poll();
    // A new second, so the number in the name starts at 00 again.
    now_ += 1;
    kept.push_back(keep(10, 4));

    const auto photos = album_.photos();
    EXPECT_EQ(filesOf(photos),
              (std::vector<std::string>{"20270104-221501-00-L10.png", "20270104-221500-02-L0.png",
                                        "20270104-221500-01-L4.png", "20270104-221500-00-L4.png"}));
    ASSERT_EQ(photos.size(), 4u);
    EXPECT_EQ(photos[0].level, 10u);
    EXPECT_EQ(photos[0].takenAt, kMonday() + 1);
    EXPECT_EQ(photos[1].level, 0u);
    EXPECT_EQ(photos[3].takenAt, kMonday());
    for (size_t i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE(photos[i].file);
        EXPECT_FALSE(photos[i].broken);
        // kept is in order of taking and photos is newest first, so the index is turned round: of
        // four, photos[0] belongs to kept[3].
        EXPECT_EQ(mg::test::readFileBytes(album_.pathOf(photos[i].file)), kept[kept.size() - 1 - i]);
        // Cutting four characters removes ".png": "20270104-221500-00-L4.png" becomes
        // "20270104-221500-00-L4.thumb.png".
        ASSERT_EQ(photos[i].thumbnail, photos[i].file.substr(0, photos[i].file.size() - 4) + ".thumb.png");
        auto thumb = loadPngFile(album_.pathOf(photos[i].thumbnail));
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->width, 96);  // small photos keep their size
        EXPECT_EQ(thumb->height, 64);
    }
    EXPECT_EQ(album_.folder(), albumDir());
    EXPECT_NE(album_.generation(), before);
    EXPECT_EQ(album_.pending(), 0u);
    auto events = recorder_.find("album");
    // One event per photo, in order of taking, so the last one is index 3 although that photo is
    // first in the list.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].fieldText("action"), "kept");
    EXPECT_EQ(events[3].fieldText("file"), "20270104-221501-00-L10.png");
    EXPECT_EQ(events[3].fieldText("level"), "10");
    EXPECT_EQ(temporariesIn(albumDir()), 0u);
}

TEST_F(AlbumTest, ThumbnailsOfLargePhotosStayAboutTheSameSmallSize) {
    struct Case {
        int width, height, thumbWidth, thumbHeight;
    };
    // 960 by 640 shrinks to a quarter and 1920 by 1080 to an eighth, both 240 wide. 100 by 30 is
    // already smaller and must not be enlarged.
    for (Case c : {Case{960, 640, 240, 160}, Case{1920, 1080, 240, 135}, Case{100, 30, 100, 30}}) {
        SCOPED_TRACE(c.width);
        mg::test::writeFileBytes(capture_, pictureBytes(1, c.width, c.height));
        album_.add(capture_, 1);
        album_.waitIdle();
        // The list is read without a poll, so a finished copy has to be in it after waitIdle
        // alone.
        auto thumb = loadPngFile(album_.pathOf(album_.photos().front().thumbnail));
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->width, c.thumbWidth);
        EXPECT_EQ(thumb->height, c.thumbHeight);
    }
}

TEST_F(AlbumTest, TheNextStartListsTheFolderAgainAndIgnoresOtherFiles) {
    keep(3, 1);
    keep(5, 2);
    now_ += 60;
    keep(0, 3);
    const auto before = album_.photos();
    // Three kinds of strangers: a real PNG under another naming scheme, a file that is no picture,
    // and a name that begins like the album's own but does not follow it to the end.
    mg::test::writeFileBytes(albumDir() + "MarigoldParade_2027-01-04_22-15-00.png", pictureBytes(9));
    mg::test::writeFileBytes(albumDir() + "notes.txt", "not a photo");
    mg::test::writeFileBytes(albumDir() + "20270104-bad.png", "not one of ours");

    reopen();
    const auto after = album_.photos();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].file, before[i].file);
        EXPECT_EQ(after[i].thumbnail, before[i].thumbnail);
        EXPECT_EQ(after[i].level, before[i].level);
        EXPECT_EQ(after[i].takenAt, before[i].takenAt);
        EXPECT_FALSE(after[i].broken);
    }
    // Passing over foreign files is silent; a log line here would come back at each start.
    EXPECT_EQ(logLines("album"), 0u);
    // Another photo in the same second as the newest takes the next number, never an earlier name.
    keep(7, 4);
    // The clock is still at 22:16:00, where the level 0 photo already has number 00. The number
    // has to be found from the files, since the album was opened anew.
    EXPECT_EQ(album_.photos().front().file, "20270104-221600-01-L7.png");
    EXPECT_EQ(album_.count(), 4u);
    EXPECT_TRUE(namesIn(albumDir()).count("MarigoldParade_2027-01-04_22-15-00.png"));
}

TEST_F(AlbumTest, AClockSetBackStillPutsTheNewestPhotoFirst) {
    keep(2, 1);
    // An hour back: the second photo is taken at 21:15 by the clock, before the first one at
    // 22:15.
    now_ -= 3600;
    keep(3, 2);
    auto photos = album_.photos();
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos[0].level, 3u);
    EXPECT_NE(photos[0].file, photos[1].file);
    // After reopening there is nothing but the folder to go by, so the order must be kept on disk
    // and not just in memory.
    reopen();
    EXPECT_EQ(album_.photos().front().level, 3u);
}

TEST_F(AlbumTest, PastTheLimitTheOldestGoesWithALogLine) {
    EXPECT_EQ(album_.limit(), 200u);
    album_.setLimit(3);
    // Five photos with room for three: levels 1 and 2 go, and each removal logs one line.
    for (int i = 0; i < 5; ++i) {
        now_ += 1;
        keep(static_cast<unsigned>(i + 1), i);
    }
    auto photos = album_.photos();
    ASSERT_EQ(photos.size(), 3u);
    // Three photos and their three thumbnails make six files; a thumbnail left behind would show
    // here.
    EXPECT_EQ(photos[0].level, 5u);
    EXPECT_EQ(photos[2].level, 3u);
    EXPECT_EQ(logLines("removed the oldest"), 2u);
    // The two oldest went with their thumbnails.
    EXPECT_EQ(namesIn(albumDir()).size(), 6u);

    // A lower limit takes effect at once, without waiting for the next photo. Two more go, which
    // brings the log lines to four.
    album_.setLimit(1);
    EXPECT_EQ(filesOf(album_.photos()), std::vector<std::string>{photos[0].file});
    EXPECT_EQ(namesIn(albumDir()).size(), 2u);
    EXPECT_EQ(logLines("removed the oldest"), 4u);
}

TEST_F(AlbumTest, ABrokenPhotoIsShownAsBrokenCanBeDeletedAndNeverStopsTheAlbum) {
    const std::string good = pictureBytes(1);
    struct Case {
        const char* what;
        std::string photo;  // empty: no photo file, only its thumbnail
    };
    // The damage is a missing photo with its thumbnail left, half a file, 20 bytes, an empty file,
    // and other content long enough to be read as a header. The text "missing" also decides below
    // which file is planted.
    for (const Case& c : {Case{"missing", ""}, Case{"truncated", good.substr(0, good.size() / 2)},
                          Case{"truncated", good.substr(0, 20)}, Case{"truncated", ""},
                          Case{"not a PNG", "GIF89a and then some more bytes than a header"}}) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.photo.size()));
        fs::remove_all(albumDir());
        reopen();
        // A whole photo from 22:15 stands beside the broken one named 23:00, so the broken one
        // must be at index 0 and the whole one must stay unaffected.
        keep(1, 1);
        const std::string broken = "20270104-230000-00-L6.png";
        const std::string thumb = "20270104-230000-00-L6.thumb.png";
        if (std::string(c.what) == "missing") {
            mg::test::writeFileBytes(albumDir() + thumb, pictureBytes(2, 12, 8));
        } else {
            mg::test::writeFileBytes(albumDir() + broken, c.photo);
        }
        reopen();
        // Cleared after reopen and still a line is expected, because the folder is read at the
        // first use, here photos(), and not when the album is opened.
        recorder_.clear();
        auto photos = album_.photos();
        ASSERT_EQ(photos.size(), 2u);
        EXPECT_EQ(photos[0].file, broken);
        EXPECT_TRUE(photos[0].broken);
        EXPECT_EQ(photos[0].level, 6u);
        EXPECT_FALSE(photos[1].broken);
        EXPECT_EQ(logLines(broken), 1u);
        // Thumbnail work may still be going on after listing; it has to end before the folder is
        // checked, or a file could appear after the removal.
        album_.waitIdle();
        EXPECT_TRUE(album_.remove(broken));
        EXPECT_FALSE(namesIn(albumDir()).count(broken));
        // In the missing case the thumbnail is the only file there is, and removing the photo has
        // to take it away too.
        EXPECT_FALSE(namesIn(albumDir()).count(thumb));
        EXPECT_EQ(album_.count(), 1u);
    }
}

TEST_F(AlbumTest, OpeningLogsOneLinePerBrokenPhotoAndMakesMissingThumbnailsAgain) {
    keep(1, 1);
    keep(2, 2);
    auto photos = album_.photos();
    // photos[1] is the older photo, level 1. Its content is spoilt while the newer one loses just
    // its thumbnail, so the two kinds of damage can be told apart.
    mg::test::writeFileBytes(album_.pathOf(photos[1].file), "not a PNG at all");
    fs::remove(album_.pathOf(photos[0].thumbnail));
    reopen();
    recorder_.clear();
    auto reopened = album_.photos();
    // One line in total: the broken photo is logged, the missing thumbnail is not.
    EXPECT_EQ(logLines("album"), 1u);
    EXPECT_EQ(logLines(photos[1].file + " is not a PNG"), 1u);
    EXPECT_TRUE(reopened[1].broken);
    // The thumbnail is made again in the background, so the list is read a second time after the
    // wait.
    album_.waitIdle();
    reopened = album_.photos();
    EXPECT_EQ(reopened[0].thumbnail, photos[0].thumbnail);
    EXPECT_TRUE(loadPngFile(album_.pathOf(photos[0].thumbnail)));
    // A photo the screen could not show becomes broken, once.
    EXPECT_TRUE(album_.reportBroken(photos[0].file));
    // Reporting the same photo again still returns true, as the photo is known, but adds no second
    // log line. An unknown name returns false.
    EXPECT_TRUE(album_.reportBroken(photos[0].file));
    EXPECT_FALSE(album_.reportBroken("no-such.png"));
    EXPECT_TRUE(album_.photos()[0].broken);
    EXPECT_EQ(logLines("could not be shown"), 1u);
}

TEST_F(AlbumTest, RemovingByPlaceOrNameAndRemovingAll) {
    for (unsigned level = 1; level <= 4; ++level) keep(level, static_cast<int>(level));
    mg::test::writeFileBytes(albumDir() + "MarigoldParade_keep.png", "the device's");
    auto photos = album_.photos();
    // A place past the end and a well-formed name that is not in the album both return false and
    // change nothing.
    EXPECT_FALSE(album_.remove(size_t{99}));
    EXPECT_FALSE(album_.remove("20990101-000000-00-L1.png"));
    uint64_t g = album_.generation();
    EXPECT_TRUE(album_.remove(size_t{0}));
    EXPECT_NE(album_.generation(), g);
    // photos is the list from before the first removal. Names stay valid when places shift, so
    // this is the level 2 photo, and levels 3 and 1 are left.
    EXPECT_TRUE(album_.remove(photos[2].file));
    EXPECT_EQ(filesOf(album_.photos()), (std::vector<std::string>{photos[1].file, photos[3].file}));
    album_.removeAll();
    EXPECT_EQ(album_.count(), 0u);
    // removeAll deletes the album's own files one by one and not the folder, so a foreign file
    // survives it.
    EXPECT_EQ(namesIn(albumDir()), std::set<std::string>{"MarigoldParade_keep.png"});
    reopen();
    EXPECT_EQ(album_.count(), 0u);
}

TEST_F(AlbumTest, LeftoversOfAKilledCopyGoAtTheNextStartButNotThoseOfAnotherRunningGame) {
    keep(1, 1);
    // A process that has ended, this one, and one still running.
    pid_t ended = ::fork();
    // _exit ends the child without running gtest's or the fixture's clean-up, which belongs to the
    // parent. After the wait its number names no running process.
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string base = albumDir() + "20270104-221500-05-L2.png";
    // The process number at the end tells whose copy it was. A file with this process's own number
    // is a leftover as well, since an album that is just starting has no copy under way.
    for (pid_t pid : {ended, ::getpid(), running}) mg::test::writeFileBytes(base + ".tmp" + std::to_string(pid), "half a photo");
    mg::test::writeFileBytes(albumDir() + "20270104-221500-00-L1.thumb.png.tmp" + std::to_string(ended), "half a thumbnail");
    reopen();
    EXPECT_EQ(album_.count(), 1u);
    // Just the file of the process still running may stay. EXPECT does not end the test, so the
    // child below is stopped even when this fails.
    EXPECT_EQ(namesIn(albumDir()),
              (std::set<std::string>{"20270104-221500-00-L1.png", "20270104-221500-00-L1.thumb.png",
                                     "20270104-221500-05-L2.png.tmp" + std::to_string(running)}));
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

TEST_F(AlbumTest, ACopyThatCannotBeMadeLeavesTheAlbumAsItWasWithOneLogLine) {
    keep(1, 1);
    const auto before = album_.photos();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* line;
    };
    // The order matters: the last case destroys the album folder, so no later case could find the
    // first photo again.
    const std::vector<Case> cases = {
        {"the capture is not a picture", [&] { mg::test::writeFileBytes(capture_, "not a PNG"); }, "not a picture"},
        {"the capture is gone", [&] { fs::remove(capture_); }, "could not read"},
        {"the album folder is a file", [&] {
             fs::remove_all(albumDir());
             mg::test::writeFileBytes(dir_ + "album", "in the way");
             mg::test::writeFileBytes(capture_, pictureBytes(2));
         }, "could not keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopen();
        // Read before the damage is done, so the album has its list in memory. The last case then
        // has to keep that list although its folder is gone.
        const auto listed = filesOf(album_.photos());
        ASSERT_EQ(listed, filesOf(before));
        c.arrange();
        recorder_.clear();
        album_.add(capture_, 2);
        album_.waitIdle();
        album_.poll();
        EXPECT_EQ(filesOf(album_.photos()), listed);
        EXPECT_EQ(logLines(c.line), 1u);
        // Counting lines with "album" shows that nothing else was logged beside the expected line.
        EXPECT_EQ(logLines("album"), 1u);
        EXPECT_EQ(recorder_.count("album"), 0u);
        // Both folders are searched, because a temporary file could be left beside the album as
        // well as in it. Where the album is a file, the second count is 0 by itself.
        EXPECT_EQ(temporariesIn(dir_), 0u);
        EXPECT_EQ(temporariesIn(albumDir()), 0u);
    }
}

// ---------------------------------------------------------------------------------------------------
// The capture hooks in a level.

class AlbumInALevelTest : public LevelTest<GamePlaySceneDressUp> {
protected:
    void SetUp() override {
        // A fatal failure inside openLevel returns from openLevel alone; the wrapper makes it end
        // this SetUp too.
        ASSERT_NO_FATAL_FAILURE(openLevel(2, 1));
        host.advance(kDressUpIntroduction);
    }
    void TearDown() override { host.advance(0.1); }
};

TEST_F(AlbumInALevelTest, APhotoFromALevelIsKeptAndAppearsFirst) {
    Album& album = game().album();
    // Counts are compared with this start value, so the test does not depend on the album being
    // empty.
    const size_t before = album.count();
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("wait 0.1\nexpect trace capture ok=true\nexpect trace album action=kept\n"), 0);
    auto photos = album.photos();
    ASSERT_EQ(photos.size(), before + 1);
    EXPECT_EQ(photos[0].level, 2u);
    // Compares the folders themselves and not their spelling, so a slash at the end of one path
    // makes no difference.
    EXPECT_TRUE(fs::equivalent(album.folder(), host.writablePath() + "/album"));
    // The photo is the capture file byte for byte, not a picture encoded a second time.
    EXPECT_EQ(mg::test::readFileBytes(album.pathOf(photos[0].file)), mg::test::readFileBytes(host.writablePath() + "/GalleryImageName.png"));
    EXPECT_EQ(host.trace().find("album").back().fieldText("file"), photos[0].file);
    // The capture's own outcome is untouched: the photo drops, the head-up is back.
    EXPECT_NE(node("photo"), nullptr);
    EXPECT_TRUE(visible("home"));

    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("wait 0.1\n"), 0);
    ASSERT_EQ(album.count(), before + 2);
    EXPECT_NE(album.photos()[0].file, photos[0].file);
    // The first photo has moved from index 0 to 1 and kept its name, so the second did not
    // overwrite it.
    EXPECT_EQ(album.photos()[1].file, photos[0].file);
}

TEST_F(AlbumInALevelTest, AnAlbumThatCannotBeWrittenLeavesThePhotoAndTheButtons) {
    Album& album = game().album();
    const size_t before = album.count();
    fs::remove_all(album.folder());
    // A plain file where the folder should be stops the album from writing there, while the
    // capture beside it still succeeds.
    mg::test::writeFileBytes(host.writablePath() + "/album", "in the way");
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("wait 0.1\nexpect trace capture ok=true\n"), 0);
    EXPECT_EQ(album.count(), before);
    EXPECT_EQ(host.trace().count("album"), 0u);
    EXPECT_NE(node("photo"), nullptr);
    EXPECT_TRUE(visible("home"));
    EXPECT_TRUE(visible("camera"));
    size_t lines = 0;
    for (const auto& e : host.trace().find("log")) lines += e.fieldText("text").find("could not keep") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(AlbumInALevelTest, AFailedCaptureKeepsNothing) {
    Album& album = game().album();
    const size_t before = album.count();
    const std::string writable = engine().files().writablePath();
    // The path points to a folder that does not exist while the photo is taken, so the capture
    // itself fails. It is put back before the script runs on.
    engine().files().setWritablePath(::testing::TempDir() + "no/such/folder/");
    ASSERT_EQ(takePhoto(host), 0);
    engine().files().setWritablePath(writable);
    ASSERT_EQ(run("wait 0.1\nexpect trace capture ok=false\n"), 0);
    EXPECT_EQ(album.count(), before);
    EXPECT_EQ(host.trace().count("album"), 0u);
}

// ---------------------------------------------------------------------------------------------------
// kill -9 while a child process keeps photos in a loop.

using mg::test::killRuns;
using mg::test::killSeed;

// Runs in the forked child with an Album of its own. It ends by the parent's kill, or by _exit(4)
// when an acknowledgement cannot be written; _exit keeps the child from running the fixture's
// TearDown, which would delete the parent's folder.
[[noreturn]] void childKeepLoop(const std::string& writable, const std::string& capture, int ackFd) {
    engine().files().setWritablePath(writable);
    Album album;
    int kept = 0;
    for (;;) {
        // Levels go round from 1 to 10, so the eleventh photo is level 1 again.
        album.add(capture, static_cast<unsigned>(kept % 10 + 1));
        album.waitIdle();
        album.poll();
        ++kept;
        // Acknowledge the kept photo: from here on the album must hold it.
        if (::write(ackFd, &kept, sizeof kept) != static_cast<ssize_t>(sizeof kept)) ::_exit(4);
    }
}

TEST_F(AlbumTest, KillNineDuringCopiesLeavesNoHalfPhotoAndNoLeftovers) {
    // Large enough that a copy takes a while.
    const std::string bytes = pictureBytes(5, 960, 640);
    mg::test::writeFileBytes(capture_, bytes);
    album_.reset();  // no worker running while children fork

    const int runs = killRuns();
    const unsigned seed = killSeed();
    std::printf("[ album ] seed %u (MARIGOLD_STORE_SEED=%u replays these kill moments)\n", seed, seed);
    SCOPED_TRACE("MARIGOLD_STORE_SEED=" + std::to_string(seed));
    // The waiting times before the kills come from this generator alone, so the same seed gives
    // the same waits.
    std::mt19937 random(seed);
    // These add up over the runs for the summary line; the checks in the loop fail on their own.
    int leftovers = 0, half = 0, lost = 0;
    size_t previous = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        if (run % 20 == 0) {
            fs::remove_all(albumDir());  // the disk stays small over a long soak
            // The photos are gone with the folder, so the number to expect starts at 0 as well.
            // This holds for run 0 too.
            previous = 0;
        }
        // What the child wrote stays in the pipe after its death, so the acknowledgements can be
        // read after the kill.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            childKeepLoop(dir_, capture_, fds[1]);
        }
        ::close(fds[1]);
        // Waits up to ten seconds for the first acknowledgement, so the kill falls after one photo
        // is certainly kept and likely during a later one.
        pollfd pfd{fds[0], POLLIN, 0};
        ASSERT_EQ(::poll(&pfd, 1, 10000), 1) << "child never kept a photo";
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 15000)(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The child must have died from the signal; ending by _exit(4) would mean that its
        // acknowledgements failed.
        ASSERT_TRUE(WIFSIGNALED(status));
        std::string acks;
        char buf[4096];
        // read returns 0 once no write end is open. The parent has closed its own above and the
        // child is dead; with either still open this loop would hang.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) acks.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        int acked = 0;
        // The child writes its running total, so just the last number counts: of 12 bytes, three
        // numbers, the one at offset 8 is read and gives 3.
        if (acks.size() >= sizeof acked) std::memcpy(&acked, acks.data() + acks.size() - sizeof acked, sizeof acked);
        // Looked at before reopen, since the new start clears these files away.
        leftovers += temporariesIn(albumDir()) > 0;

        reopen();
        auto photos = album_.photos();
        album_.waitIdle();  // thumbnails a kill cut short are made again
        EXPECT_EQ(temporariesIn(albumDir()), 0u) << "leftovers go at the next start";
        // The list is fetched again, as photos was read before the missing thumbnails were made.
        for (const auto& p : album_.photos()) {
            half += p.broken || mg::test::readFileBytes(album_.pathOf(p.file)) != bytes;
            EXPECT_FALSE(p.broken) << p.file;
            EXPECT_FALSE(p.thumbnail.empty()) << p.file;
        }
        // Older photos plus acknowledged ones, capped by the limit: 197 and 5 make 200, because
        // the oldest two had to go.
        const size_t expected = std::min<size_t>(previous + static_cast<size_t>(acked), Album::kDefaultLimit);
        lost += photos.size() < expected;
        EXPECT_GE(photos.size(), expected) << "a kept photo was lost";
        // A kill can fall between a finished copy and its acknowledgement. With 3 photos before
        // and 2 acknowledged, 5 or 6 are right and 7 is not.
        EXPECT_LE(photos.size(), previous + static_cast<size_t>(acked) + 1) << "only the copy in progress may land";
        previous = photos.size();
        // Closed before the next fork: a child gets a copy of the memory but not of the other
        // threads, so a worker's lock could stay held in it.
        album_.reset();
        if (HasFailure()) break;
    }
    std::printf("[ album ] %d kills, %d half photos, %d lost a kept photo, %d left temporary files\n", runs, half,
                lost, leftovers);
    // If no kill had hit a copy under way, the checks above would have passed without testing
    // anything.
    EXPECT_GT(leftovers, 0) << "the kills must have hit copies in progress";
}

}  // namespace
}  // namespace mg
