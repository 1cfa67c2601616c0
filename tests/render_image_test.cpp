// PNG decoding and encoding, the texture cache and the capture encoder.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app/tick_hooks.h"
#include "engine/render/canvas.h"
#include "engine/render/capture_encoder.h"
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {
namespace {
namespace fs = std::filesystem;

// A temporary folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // Naming the folder after the running test keeps the files of differently named tests
        // apart, so they can reuse names such as good.png.
        path_ = fs::path(MARIGOLD_BINARY_DIR) / "render_image_files" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what a run that was killed before its destructor may have left, so a test starts
        // from an empty folder.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed when this statement ends. Callers can
    // read the file or change its times straight afterwards.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A premultiplied picture with every kind of alpha.
Image samplePicture(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.row(y) + x * 4;
            // Mixes the coordinates into an alpha: x = 3, y = 2 gives (111 + 182) % 256 = 37.
            // Column 0 is then made opaque and row 0 transparent. The row comes second, so the
            // corner pixel is transparent.
            unsigned a = (x * 37 + y * 91) % 256;
            if (x == 0) a = 255;
            if (y == 0) a = 0;
            p[3] = static_cast<uint8_t>(a);
            // Scaling by a / 255 keeps a colour from exceeding its alpha, the invariant of
            // premultiplied pixels. For x = 3, y = 2, c = 1 the straight value is 103, and 103 *
            // 37 / 255 gives 14. Where alpha is 0 the colours are 0 too, so a round trip has no
            // hidden colour to lose.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(((x * 13 + y * 7 + c * 50) % 256) * a / 255);
        }
    return image;
}

// Writes a PNG of an arbitrary colour type with libpng directly, to exercise the decoder's conversions.
std::string writeRawPng(int w, int h, int colorType, int depth, bool interlaced, const std::vector<uint8_t>& rows,
                        const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here. The function then returns an empty string,
    // which the caller checks before decoding.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng hands over the encoded bytes in pieces. The pointer given here comes back through
    // png_get_io_ptr, so the pieces collect in out without a file.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // The palette and its transparency must be set before png_write_info, which writes those
    // chunks ahead of the image data.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // The rows are packed and equally long, so their length follows from the total for any depth:
    // a 2×1 picture of 16-bit RGBA has 16 bytes per row, one of 1-bit gray has 1.
    size_t rowBytes = rows.size() / h;
    std::vector<png_bytep> ptrs;
    for (int y = 0; y < h; ++y) ptrs.push_back(const_cast<png_bytep>(rows.data() + y * rowBytes));
    // Takes the whole picture at once, so libpng runs the Adam7 passes itself and the caller
    // passes ordinary full rows even when interlaced.
    png_write_image(png, ptrs.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

class RenderImageTest : public ::testing::Test {
protected:
    // Several tests provoke log lines on purpose, so stderr output is off while a test runs.
    // TearDown turns it back on.
    void SetUp() override { setLogToStderr(false); }
    void TearDown() override { setLogToStderr(true); }
    // The tests read log and capture events from here, so they can check how often something was
    // reported as well as its result.
    TraceRecorder trace;
};

TEST_F(RenderImageTest, RoundTripKeepsPremultipliedPixels) {
    Image image = samplePicture(37, 19);
    // The level may change only the size of the file, never the pixels. PNG stores straight alpha,
    // so equality also needs the conversion there and back to lose nothing.
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        std::string png;
        ASSERT_TRUE(encodePngToMemory(image, png, level));
        auto back = decodePng(png);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 37);
        EXPECT_EQ(back->height, 19);
        EXPECT_EQ(back->pixels, image.pixels);
    }
    EXPECT_EQ(trace.count("log"), 0u);
}

TEST_F(RenderImageTest, PremultiplyAndBackIsExactForEveryValue) {
    std::vector<uint8_t> px;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c <= a; ++c) px.insert(px.end(), {uint8_t(c), uint8_t(c), uint8_t(c), uint8_t(a)});
    std::vector<uint8_t> straight(px.size());
    unpremultiplyRow(px.data(), straight.data(), px.size() / 4);
    // Works in place, so afterwards straight holds premultiplied values again and can be compared
    // with px.
    premultiplyRow(straight.data(), straight.size() / 4);
    EXPECT_EQ(straight, px);
}

TEST_F(RenderImageTest, DecodesEveryColourType) {
    struct Case {
        const char* name;
        std::string png;
        std::vector<uint8_t> expected;  // premultiplied RGBA of a 2×1 picture
    };
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    // The expected values show the conversions. The gray byte 0x40 starts with the bits 0 and 1,
    // giving black and then white widened to 255. Samples of 16 bits are big-endian, so the alpha
    // bytes 128, 0 become 128 and full red becomes 128 with it. Palette entry 1 is blue with alpha
    // 128, giving 0, 0, 128, 128. Gray 200 with alpha 0 ends as four zeros.
    const Case cases[] = {
        {"gray", writeRawPng(2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 200}), {0, 0, 0, 255, 200, 200, 200, 255}},
        {"gray 1 bit", writeRawPng(2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x40}), {0, 0, 0, 255, 255, 255, 255, 255}},
        {"gray alpha", writeRawPng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {200, 255, 200, 0}),
         {200, 200, 200, 255, 0, 0, 0, 0}},
        {"rgb", writeRawPng(2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"rgba 16 bit", writeRawPng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false,
                                    {255, 255, 0, 0, 0, 0, 128, 0, 0, 0, 0, 0, 0, 0, 255, 255}),
         {128, 0, 0, 128, 0, 0, 0, 255}},
        {"palette with transparency", writeRawPng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1}, palette, {255, 128}),
         {255, 0, 0, 255, 0, 0, 128, 128}},
        {"interlaced rgba", writeRawPng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {255, 0, 0, 255, 0, 255, 0, 51}),
         {255, 0, 0, 255, 0, 51, 0, 51}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tells a failure to write the sample apart from a failure to decode it.
        ASSERT_FALSE(c.png.empty());
        auto image = decodePng(c.png);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels, c.expected);
    }
}

// Rewrites the IHDR size of a PNG, with a valid checksum, so only the size is wrong.
std::string withHeaderSize(std::string png, uint32_t w, uint32_t h) {
    auto put32 = [&](size_t at, uint32_t v) {
        // PNG numbers are big-endian: 100000 is stored as 00 01 86 A0.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    // The signature takes 8 bytes, the chunk length 4 and its type 4, so the width starts at 16
    // and the height at 20.
    put32(16, w);
    put32(20, h);
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It is stored right behind them, at 29.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    put32(29, static_cast<uint32_t>(crc));
    return png;
}

TEST_F(RenderImageTest, BadDataGivesNothingAndOneLogLine) {
    std::string good;
    ASSERT_TRUE(encodePngToMemory(samplePicture(64, 64), good, 6));
    std::string corrupt = good;
    corrupt[good.size() / 2] ^= 0x5A;  // inside the compressed data
    struct Case {
        const char* name;
        std::string bytes;
        PngLimits limits;
    };
    PngLimits tinyPixels;
    // The picture has 64 * 64 = 4096 pixels and decodes under the default limits, so only this
    // limit can turn it away.
    tinyPixels.maxPixels = 1000;
    PngLimits tinyFile;
    tinyFile.maxFileBytes = 100;
    const Case cases[] = {
        {"empty", "", {}},
        {"not a png", "GIF89a not a png at all", {}},
        {"signature only", good.substr(0, 8), {}},
        {"truncated header", good.substr(0, 20), {}},
        {"truncated data", good.substr(0, good.size() / 2), {}},
        {"corrupt data", corrupt, {}},
        {"huge dimensions", withHeaderSize(good, 100000, 100000), {}},
        {"zero width", withHeaderSize(good, 0, 64), {}},
        {"over the pixel limit", good, tinyPixels},
        {"over the file limit", good, tinyFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Events add up in the recorder, so they are cleared to count the lines of this case
        // alone.
        trace.clear();
        EXPECT_FALSE(decodePng(c.bytes, nullptr, c.limits));
        EXPECT_EQ(trace.count("log"), 1u);
    }
}

TEST_F(RenderImageTest, LoadFileNamesTheFileOnce) {
    TempDir dir;
    std::string bad = dir.file("broken.png");
    // Begins with the full 8-byte PNG signature, so a check of the signature alone would let this
    // file through.
    writeBytes(bad, "\x89PNG\r\n\x1a\n garbage");
    EXPECT_FALSE(loadPngFile(bad));
    EXPECT_FALSE(loadPngFile(dir.file("missing.png")));
    auto logs = trace.find("log");
    // Must stop the test on a mismatch, because the next lines index both entries. They come in
    // the order of the two loads.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].fieldText("text").find("broken.png"), std::string::npos);
    EXPECT_NE(logs[1].fieldText("text").find("missing.png"), std::string::npos);

    std::string good = dir.file("good.png");
    ASSERT_TRUE(encodePng(samplePicture(5, 5), good, 1));
    auto image = loadPngFile(good);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, samplePicture(5, 5).pixels);
    // Saving must leave no temporary file beside the finished picture.
    EXPECT_FALSE(fs::exists(good + ".tmp"));
}

TEST_F(RenderImageTest, CacheLoadsOnceAndFreesOnlyUnheld) {
    TempDir dir;
    auto& cache = engine().textures();
    // The cache belongs to the engine and outlives a test, so it is emptied before the counts
    // below mean anything.
    cache.removeAll();
    std::string a = dir.file("a.png"), b = dir.file("b.png");
    ASSERT_TRUE(encodePng(samplePicture(8, 8), a, 1));
    ASSERT_TRUE(encodePng(samplePicture(4, 2), b, 1));

    auto ta = cache.get(a);
    ASSERT_TRUE(ta);
    EXPECT_EQ(cache.get(a), ta);  // same object, not reloaded
    {
        // This block bounds the life of tb. Once it ends, only the cache refers to b, and the next
        // removeUnused may free it while ta still holds a.
        auto tb = cache.get(b);
        ASSERT_TRUE(tb);
        EXPECT_EQ(cache.count(), 2u);
        EXPECT_EQ(cache.bytesHeld(), ta->byteSize() + tb->byteSize());
        cache.removeUnused();
        EXPECT_EQ(cache.count(), 2u);  // both still held
    }
    cache.removeUnused();
    EXPECT_TRUE(cache.contains(a));
    EXPECT_FALSE(cache.contains(b));

    // A key need not be a file path: a picture made in memory is found under the name it was added
    // with.
    auto made = cache.add("made:in-memory", samplePicture(3, 3));
    ASSERT_TRUE(made);
    EXPECT_EQ(cache.find("made:in-memory"), made);
    // Unlike removeUnused, this also drops textures that are still held, here ta and made.
    cache.removeAll();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytesHeld(), 0u);
    EXPECT_EQ(ta->width(), 8);  // holders keep their texture
    EXPECT_EQ(trace.count("log"), 0u);
}

TEST_F(RenderImageTest, CacheLogsAMissingPictureOnceUntilItAppears) {
    TempDir dir;
    auto& cache = engine().textures();
    cache.removeAll();
    std::string late = dir.file("late.png");
    // Asks again as a drawing loop would. A missing file may be reported once, not on each of the
    // five calls.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(cache.get(late));
    EXPECT_EQ(trace.count("log"), 1u);
    EXPECT_FALSE(cache.contains(late));

    ASSERT_TRUE(encodePng(samplePicture(2, 2), late, 1));  // a download arrives
    // The earlier failure must not be remembered as final: the same path loads as soon as the file
    // exists.
    EXPECT_TRUE(cache.get(late));
    EXPECT_EQ(trace.count("log"), 1u);
    cache.removeAll();
}

TEST_F(RenderImageTest, CaptureWritesTheFrameAndReportsOnPoll) {
    TempDir dir;
    Canvas frame(40, 30);
    frame.clear({10, 200, 30, 255});
    frame.fillRect(Rect(5, 5, 10, 10), {255, 0, 0, 128});
    // Copied before the frame is cleared to black below, to compare with the saved file later.
    Image expected = frame.toImage();

    // Declared outside the block because the callbacks hold a reference to it, and because it is
    // checked again after the encoder is gone.
    std::vector<std::pair<bool, std::string>> results;
    {
        CaptureEncoder encoder;
        std::string good = dir.file("GalleryImageName.png");
        // The folder does not exist, so writing fails and the callback must receive false with the
        // same path.
        std::string bad = dir.file("no/such/folder/x.png");
        encoder.capture(frame, good, [&](bool ok, const std::string& path) { results.emplace_back(ok, path); });
        encoder.capture(frame, bad, [&](bool ok, const std::string& path) { results.emplace_back(ok, path); });
        frame.clear({0, 0, 0, 255});  // the frame goes on; the capture has its own copy
        // Waits for the encoding to finish without delivering the results. The callbacks run only
        // from the tick hooks.
        encoder.waitIdle();
        EXPECT_TRUE(results.empty()) << "results wait for the main thread";
        runTickHooks();
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0], std::make_pair(true, good));
        EXPECT_EQ(results[1], std::make_pair(false, bad));
        EXPECT_EQ(trace.count("capture", "ok", "true"), 1u);
        EXPECT_EQ(trace.count("capture", "ok", "false"), 1u);
        EXPECT_EQ(trace.count("log"), 1u);  // the failed one says why
        auto image = loadPngFile(good);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels, expected.pixels);
    }
    // A hook left registered would run here for an encoder that no longer exists. The unchanged
    // count also shows that no result is delivered twice.
    runTickHooks();  // the destroyed encoder's hook is gone
    EXPECT_EQ(results.size(), 2u);
}

// The pid of a process that has just ended.
pid_t endedPid() {
    pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers that the child copied from the test
    // process. The parent then reaps the child, since an unreaped one would still occupy its pid.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void setAge(const std::string& path, int seconds) {
    struct timespec times[2];
    // Sets both the access and the modification time, so 600 makes the file look last written ten
    // minutes ago.
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A game killed while writing its photo leaves "<photo>.tmp<pid>"; the next start removes exactly
// those of games no longer running, and only once they are older than a capture may take.
TEST_F(RenderImageTest, StaleCaptureFilesOfEndedGamesGoAndNothingElse) {
    TempDir dir;
    const std::string photo = dir.file("GalleryImageName.png");
    // Two ended processes give the first two cases different names, as one file must go and the
    // other stay.
    const std::string ended = std::to_string(endedPid()), endedToo = std::to_string(endedPid());
    // The parent stands for another game that is still running. The own pid checks that a process
    // spares its own file.
    const std::string running = std::to_string(::getppid()), self = std::to_string(::getpid());
    struct Case {
        std::string name;
        int age;  // seconds since it was last written
        bool goes;
    };
    // Only the first case meets all the conditions: the photo's exact name, then .tmp and nothing
    // but the digits of an ended pid, and enough age. The others break one condition each, such as
    // a trailing x, a dash, letters, or a number too large for a 32-bit pid.
    const Case cases[] = {
        {"GalleryImageName.png.tmp" + ended, 600, true},
        {"GalleryImageName.png.tmp" + endedToo, 1, false},      // may be another game's, being written
        {"GalleryImageName.png.tmp" + running, 600, false},     // its game runs
        {"GalleryImageName.png.tmp" + self, 600, false},        // this game's next write takes it over
        {"GalleryImageName.png", 600, false},
        {"GalleryImageName.png.tmp", 600, false},
        {"GalleryImageName.png.tmp" + ended + "x", 600, false},
        {"GalleryImageName.png.tmp-" + ended, 600, false},
        {"GalleryImageName.png.tmpabc", 600, false},
        {"GalleryImageName.png.tmp99999999999999", 600, false},
        {"adImage.png.tmp" + ended, 600, false},
        {"xGalleryImageName.png.tmp" + ended, 600, false},
    };
    for (const Case& c : cases) {
        writeBytes(dir.file(c.name), "part of a photo");
        // Must follow the write, which would reset the modification time to now.
        setAge(dir.file(c.name), c.age);
    }
    const std::string folderName = "GalleryImageName.png.tmp" + ended + "0";  // not a file: stays
    fs::create_directory(dir.file(folderName));
    setAge(dir.file(folderName), 600);

    EXPECT_EQ(removeStaleCaptureFiles(photo), 1u);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.file(c.name)), !c.goes) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.file(folderName)));
    EXPECT_EQ(trace.count("log", "text", "capture: removed 1 unfinished file(s) of " + photo), 1u);
    // A second pass finds nothing to remove and must stay silent, so the log count remains 1.
    EXPECT_EQ(removeStaleCaptureFiles(photo), 0u);
    EXPECT_EQ(trace.count("log"), 1u);
}

}  // namespace
}  // namespace mg
