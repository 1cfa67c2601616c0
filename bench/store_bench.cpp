// Key-value store costs: one write (memory only), one read, one flush of a game-sized store
// (the ~25 keys of the game's key table) to a real file in the build folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/services/log.h"
#include "engine/services/store/detail/store_file.h"
#include "engine/services/store/store.h"

namespace {

using mg::KeyValueStore;

// The launch defaults the game writes .
void fillGameKeys(KeyValueStore& s) {
    for (const char* k : {"isAdLoaded", "scaleY", "bannerAllowed", "isOnLoading", "isOnMain", "isAdShowing",
                          "downloadAdImageComplete", "downloadExitImageComplete", "downloadThumbImageComplete"})
        s.setBool(k, false);
    for (const char* k : {"touchState", "soundState", "effectState", "firstStart", "laodingImages"})
        s.setBool(k, true);
    s.setInt("adData", 90);
    s.setInt("useCase", 1);
    s.setInt("load", 3);
    s.setInt("show", 5);
    s.setInt("HandPointerPosition", 0);
    s.setInt("handOnScene", 8);
    for (const char* k : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath"})
        s.setString(k, "NULL");
}

std::string benchPath() {
    std::string dir = std::string(MARIGOLD_BINARY_DIR) + "/bench-store";
    std::filesystem::create_directories(dir);
    return dir + "/store.json";
}

struct OpenStore {
    OpenStore() {
        mg::setLogToStderr(false);
        mg::engine().store().open(benchPath());
        fillGameKeys(mg::engine().store());
        mg::engine().store().flush();
    }
    ~OpenStore() { mg::engine().store().close(); }
};

// One write as the game does it: memory, dirty mark, trace event (no observer, as in release).
void BM_SetInt(benchmark::State& state) {
    OpenStore open;
    auto& s = mg::engine().store();
    int i = 0;
    for (auto _ : state) s.setInt("HandPointerPosition", ++i & 15);
}
BENCHMARK(BM_SetInt);

void BM_SetBoolSameValue(benchmark::State& state) {
    OpenStore open;
    auto& s = mg::engine().store();
    for (auto _ : state) s.setBool("touchState", true);
}
BENCHMARK(BM_SetBoolSameValue);

void BM_SetString(benchmark::State& state) {
    OpenStore open;
    auto& s = mg::engine().store();
    const std::string a = "/data/app/promotion/ad.png", b = "/data/app/promotion/exit.png";
    bool flip = false;
    for (auto _ : state) s.setString("adImagePath", (flip = !flip) ? a : b);
}
BENCHMARK(BM_SetString);

void BM_GetBool(benchmark::State& state) {
    OpenStore open;
    auto& s = mg::engine().store();
    for (auto _ : state) benchmark::DoNotOptimize(s.getBool("touchState"));
}
BENCHMARK(BM_GetBool);

void BM_GetString(benchmark::State& state) {
    OpenStore open;
    auto& s = mg::engine().store();
    for (auto _ : state) benchmark::DoNotOptimize(s.getString("rulesMetaResponce"));
}
BENCHMARK(BM_GetString);

// One durable flush after one write: encode ~25 keys, write temp, fsync, rename, fsync folder.
void BM_FlushAfterOneWrite(benchmark::State& state) {
    OpenStore open;
    auto& s = mg::engine().store();
    int i = 0;
    for (auto _ : state) {
        s.setInt("HandPointerPosition", ++i & 15);
        if (!s.flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushAfterOneWrite)->Unit(benchmark::kMicrosecond);

// The CPU part of a flush: encoding the game-sized store to JSON text (the rest is the disk).
void BM_EncodeGameStore(benchmark::State& state) {
    mg::detail::StoreMap m;
    for (const char* k : {"isAdLoaded", "scaleY", "bannerAllowed", "isOnLoading", "isOnMain", "isAdShowing",
                          "downloadAdImageComplete", "downloadExitImageComplete", "downloadThumbImageComplete",
                          "touchState", "soundState", "effectState", "firstStart", "laodingImages"})
        m[k] = true;
    for (const char* k : {"adData", "useCase", "load", "show", "HandPointerPosition", "handOnScene"}) m[k] = 3LL;
    for (const char* k : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath"})
        m[k] = std::string("NULL");
    for (auto _ : state) benchmark::DoNotOptimize(mg::detail::encodeStore(m));
}
BENCHMARK(BM_EncodeGameStore)->Unit(benchmark::kMicrosecond);

// The common tick: nothing changed, flush returns at once.
void BM_FlushClean(benchmark::State& state) {
    OpenStore open;
    auto& s = mg::engine().store();
    for (auto _ : state) benchmark::DoNotOptimize(s.flush());
}
BENCHMARK(BM_FlushClean);

}  // namespace
