// Album costs: what keeping a capture adds to the main thread of the tick it completes in (reading
// the capture and handing it over; the delivery on a later tick), the copy and thumbnail on the
// worker, and opening an album of 200 photos (listing and checking them, no decoding).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/io/file_utils.h"
#include "engine/render/image.h"
#include "engine/services/log.h"
#include "framework/album.h"

namespace {

namespace fs = std::filesystem;

std::string benchFolder() {
    std::string dir = std::string(MARIGOLD_BINARY_DIR) + "/bench-album/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A capture the size of the screen, with soft shapes and some grain like a dressed-up scene, written
// as the capture encoder writes it.
std::string writeCapture(const std::string& dir, int width, int height) {
    mg::Image image(width, height);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(random() % 12);
            row[x * 4 + 0] = static_cast<uint8_t>((x * 255 / width + grain) & 0xff);
            row[x * 4 + 1] = static_cast<uint8_t>(((x / 40 + y / 40) % 2 ? 200 : 120) + grain);
            row[x * 4 + 2] = static_cast<uint8_t>((y * 255 / height + grain) & 0xff);
            row[x * 4 + 3] = 255;
        }
    }
    std::string path = dir + "GalleryImageName.png";
    mg::encodePng(image, path, 1);
    return path;
}

struct BenchAlbum {
    explicit BenchAlbum(int width = 960, int height = 640) {
        mg::setLogToStderr(false);
        dir = benchFolder();
        mg::engine().files().setWritablePath(dir);
        capture = writeCapture(dir, width, height);
    }
    ~BenchAlbum() {
        album.waitIdle();
        album.reset();
        fs::remove_all(dir);
    }
    std::string dir, capture;
    mg::Album album;
};

// Fills the album to its bound, so every new photo also pushes the oldest out (the worst case).
void fill(BenchAlbum& b) {
    for (size_t i = 0; i < mg::Album::kDefaultLimit; ++i) b.album.add(b.capture, static_cast<unsigned>(i % 10 + 1));
    b.album.waitIdle();
    b.album.poll();
}

// The main thread's share when a capture completes: the capture read and handed to the worker.
void BM_KeepCaptureMainThread(benchmark::State& state) {
    BenchAlbum b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    fill(b);
    for (auto _ : state) {
        b.album.add(b.capture, 4);
        state.PauseTiming();
        b.album.waitIdle();
        b.album.poll();
        state.ResumeTiming();
    }
    state.counters["captureKB"] = static_cast<double>(fs::file_size(b.capture)) / 1024;
}
BENCHMARK(BM_KeepCaptureMainThread)->Args({960, 640})->Args({1920, 1080})->Iterations(200)->Unit(benchmark::kMicrosecond);

// The main thread's share when the worker is done: the delivery (trace event) in a later tick's poll.
void BM_DeliverKeptPhoto(benchmark::State& state) {
    BenchAlbum b;
    fill(b);
    for (auto _ : state) {
        state.PauseTiming();
        b.album.add(b.capture, 4);
        b.album.waitIdle();
        state.ResumeTiming();
        b.album.poll();
    }
}
BENCHMARK(BM_DeliverKeptPhoto)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The worker's whole copy: decode, thumbnail, two files written and flushed.
void BM_CopyOnTheWorker(benchmark::State& state) {
    BenchAlbum b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    b.album.open();
    for (auto _ : state) {
        b.album.add(b.capture, 4);
        b.album.waitIdle();
        state.PauseTiming();
        b.album.poll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyOnTheWorker)->Args({960, 640})->Args({1920, 1080})->Iterations(100)->Unit(benchmark::kMillisecond);

// Opening an album of 200 photos, as the album screen does at the start of a game.
void BM_OpenAlbumOf200(benchmark::State& state) {
    BenchAlbum b;
    fill(b);
    for (auto _ : state) {
        state.PauseTiming();
        b.album.reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.album.photos());
    }
    state.counters["photos"] = static_cast<double>(b.album.count());
}
BENCHMARK(BM_OpenAlbumOf200)->Unit(benchmark::kMillisecond);

}  // namespace
