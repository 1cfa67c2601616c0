// The album screen with a full album (200 photos) at 1920x1080 with the 2x pictures: the main-thread
// time from asking for the album on the menu until its first page is on show at the middle of the
// fade, the main-thread time of turning a page (the turn and the frame that shows it), and the
// memory the album takes above the menu's (pictures held by the texture cache, and the process's
// resident memory). Every tick draws a canvas frame, as a host draws one; ticks are paced at 1/30 s
// outside the timing, so the picture workers get the time they would get.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"
#include "framework/album.h"
#include "framework/scene_registry.h"
#include "menus/album.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPhotos = 200;
constexpr auto kTick = std::chrono::microseconds(33333);

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Resident memory of the process, bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// One tick and the frame it shows, timed; then the rest of the 1/30 s passes untimed.
double timedTick(HeadlessHost& host) {
    const auto start = Clock::now();
    host.advanceTicks(1);
    engine().director().renderFrame();
    const auto end = Clock::now();
    std::this_thread::sleep_until(start + kTick);
    return seconds(start, end);
}

// Whether the scene on show (the old one until the middle of a fade) is the album.
bool albumShown() {
    Scene* s = engine().director().sceneOnScreen();
    return s && !s->getChildren().empty() && dynamic_cast<AlbumScene*>(s->getChildren().front().get());
}

AlbumScene* albumOnScreen() {
    Scene* s = engine().director().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<AlbumScene*>(s->getChildren().front().get()) : nullptr;
}

// A game on its menu at 1920x1080 whose album holds 200 photos of the menu itself, each a full-size
// capture with its thumbnail, as the level captures leave them.
class FullAlbum {
public:
    bool boot(std::string* err) {
        setLogToStderr(false);
        HeadlessOptions o;
        o.width = 1920;
        o.height = 1080;
        o.noAds = true;
        o.decodeThreads = PictureDecoder::suggestedThreads();
        if (!host.boot(o, err)) return false;
        host.advance(7.0);
        Director& d = engine().director();
        d.renderFrame();
        const Canvas& c = d.renderer().screen();
        Image frame;
        frame.width = c.width();
        frame.height = c.height();
        frame.pixels.assign(c.pixels(), c.pixels() + static_cast<size_t>(c.width()) * c.height() * 4);
        const std::string capture = joinPath(engine().files().writablePath(), "capture.png");
        if (!encodePng(frame, capture)) {
            *err = "cannot write " + capture;
            return false;
        }
        Album& album = game().album();
        for (int i = 0; i < kPhotos; ++i) {
            album.setClock([i] { return 1800000000LL + 60LL * i; });
            album.add(capture, static_cast<unsigned>(1 + i % 10));
            album.waitIdle();
            album.poll();
        }
        album.setClock({});
        host.advance(1.0);
        return album.count() == static_cast<size_t>(kPhotos);
    }
    HeadlessHost host;
};

void BM_AlbumOpen(benchmark::State& state) {
    FullAlbum game;
    std::string err;
    if (!game.boot(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    Director& d = engine().director();
    std::vector<double> opens;
    double textureMenu = 0, textureAlbum = 0, residentMenu = 0, residentAlbum = 0;
    for (auto _ : state) {
        d.replaceScene(mg::game().scenes().create("MainMenu"), 0);
        game.host.advance(2.0);
        engine().textures().removeUnused();
        textureMenu = static_cast<double>(engine().textures().bytesHeld());
        residentMenu = residentBytes();

        // The tick in which the album is asked for builds it; it is on show from the middle of the fade.
        const auto start = Clock::now();
        d.replaceScene(mg::game().scenes().create("AlbumScene"));
        double open = seconds(start, Clock::now());
        for (int tick = 0; tick < 30 && !albumShown(); ++tick) open += timedTick(game.host);
        opens.push_back(open);
        state.SetIterationTime(open);
        game.host.advance(1.0);
        textureAlbum = static_cast<double>(engine().textures().bytesHeld());
        residentAlbum = residentBytes();
    }
    std::sort(opens.begin(), opens.end());
    state.counters["open_ms_median"] = opens[opens.size() / 2] * 1e3;
    state.counters["open_ms_worst"] = opens.back() * 1e3;
    state.counters["pictures_menu_MB"] = textureMenu / 1e6;
    state.counters["pictures_album_MB"] = textureAlbum / 1e6;
    state.counters["pictures_above_menu_MB"] = (textureAlbum - textureMenu) / 1e6;
    state.counters["resident_above_menu_MB"] = (residentAlbum - residentMenu) / 1e6;
}

void BM_AlbumTurnPage(benchmark::State& state) {
    FullAlbum game;
    std::string err;
    if (!game.boot(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    engine().director().replaceScene(mg::game().scenes().create("AlbumScene"));
    game.host.advance(4.0);
    AlbumScene* album = albumOnScreen();
    if (!album) {
        state.SkipWithError("the album did not open");
        return;
    }
    std::vector<double> turns, calls;  // the turn with its frame; the turn alone
    int step = 1;
    for (auto _ : state) {
        if (album->page() + step < 0 || album->page() + step >= album->pageCount()) step = -step;
        const auto start = Clock::now();
        album->turnPage(step);
        const double call = seconds(start, Clock::now());
        const double turn = call + timedTick(game.host);
        turns.push_back(turn);
        calls.push_back(call);
        state.SetIterationTime(turn);
        // A child looks at a page for a moment before the next turn.
        for (int i = 0; i < 3; ++i) timedTick(game.host);
    }
    std::sort(turns.begin(), turns.end());
    state.counters["pages"] = album->pageCount();
    state.counters["turn_ms_median"] = turns[turns.size() / 2] * 1e3;
    state.counters["turn_ms_worst"] = turns.back() * 1e3;
    std::sort(calls.begin(), calls.end());
    state.counters["turn_alone_ms_median"] = calls[calls.size() / 2] * 1e3;
    state.counters["turn_alone_ms_worst"] = calls.back() * 1e3;
}

BENCHMARK(BM_AlbumOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AlbumTurnPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace mg

BENCHMARK_MAIN();
