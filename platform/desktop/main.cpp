// marigold: the desktop game in an SDL2 window. With no display it says so and plays the headless
// game on the demo script instead.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "engine/scene/particle_emitter.h"
#include "platform/desktop/desktop_host.h"
#include "platform/standin/host_session.h"

namespace {

// Returns 2, the status this program uses for a bad command line, so the option loop can print and
// leave in one statement. The --help branch ignores that value and returns 0.
int usage(FILE* out) {
    std::fprintf(out,
                 "usage: marigold [--resources DIR] [--writable DIR] [--album DIR] [--no-ads]\n"
                 "                [--promo-server URL] [--art 1x|2x|auto] [--renderer auto|gl|cpu] [--size WxH]\n"
                 "                [--fullscreen] [--screenshot-after SECONDS FILE] [--quit-after SECONDS]\n"
                 "                [--echo-input] [--calm] [--touch-helper] [--play-time-minutes N] [--verbose]\n"
                 "                [--seed N] [--version]\n");
    return 2;
}

// The whole text must be a number: "5s" fails because strtod stops at the "s". Writing the range
// test as !(v >= 0) also turns away NaN, which fails every comparison, and the upper limit stops
// infinity. `out` is written only on success.
bool parseSeconds(const char* text, double* out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= 0) || v > 1e6) return false;
    *out = v;
    return true;
}

// Runs the headless game beside this program (its name + "-headless") on the demo script, the
// installed game's or else the source tree's; returns only when that fails.
int runHeadlessDemo(const char* why, const char* program) {
    std::string name = program;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is kept whole.
    name = name.substr(name.rfind('/') + 1);
    std::string headless = mg::programFolder() + name + "-headless";
    std::string script = mg::installedGameFile("demo.script");
    if (script.empty()) script = MARIGOLD_DEMO_SCRIPT;
    // mkdtemp replaces the X's in place, so this has to be a writable array. `out` points into it
    // and stays valid until the exec.
    char tmpl[] = "/tmp/marigold-demo-XXXXXX";
    const char* out = ::mkdtemp(tmpl);
    if (!out || ::access(headless.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "marigold: %s, and the headless game is not at hand\n", why);
        return 1;
    }
    std::string trace = std::string(out) + "/trace.jsonl";
    std::printf("No display (%s): running the headless game on the demo script; screenshots go to %s\n", why, out);
    // A successful execv replaces the process without flushing stdio, so a message still in the
    // buffer would be lost.
    std::fflush(stdout);
    std::vector<std::string> args = {headless, "--java", "simulated", "--script", script,
                                     "--out", out, "--trace", trace};
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, which must not change from here until
    // execv. The null pointer added after them marks the end of the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(headless.c_str(), argv.data());
    std::fprintf(stderr, "marigold: cannot start %s: %s\n", headless.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    mg::DesktopOptions options;
    mg::GameOptions game;
    game.language = mg::languageFromEnvironment();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves `i` past it. With nothing left
        // it returns false and consumes nothing, so the option's test fails and control falls
        // through to the "unknown or incomplete" message at the end of the loop.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--calm") {
            mg::ParticleEmitter::setCalm(true);
            continue;
        }
        if (a == "--touch-helper") {
            mg::setGameTouchHelper(true);
            continue;
        }
        if (a == "--play-time-minutes" && value(&v)) {
            char* end = nullptr;
            game.playTimeMinutes = std::strtod(v.c_str(), &end);
            // The empty check is needed because strtod leaves `end` on the terminator of an empty
            // string, which would pass for fully read. Zero is accepted, and 1440 minutes is one
            // day.
            if (v.empty() || *end || !(game.playTimeMinutes >= 0) || game.playTimeMinutes > 1440) {
                std::fprintf(stderr, "marigold: bad --play-time-minutes %s (want minutes, e.g. 0.1)\n", v.c_str());
                return 2;
            }
            continue;
        }
        if (a == "--resources" && value(&options.resources)) continue;
        if (a == "--writable" && value(&options.writable)) continue;
        if (a == "--album" && value(&options.albumFolder)) continue;
        if (a == "--promo-server" && value(&game.promotionServer)) continue;
        if (a == "--art" && value(&game.art)) continue;
        if (a == "--renderer" && value(&options.renderer)) {
            if (options.renderer != "auto" && options.renderer != "gl" && options.renderer != "cpu") {
                std::fprintf(stderr, "marigold: --renderer takes auto, gl or cpu\n");
                return 2;
            }
            continue;
        }
        if (a == "--no-ads") {
            options.noAds = true;
            continue;
        }
        if (a == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (a == "--echo-input") {
            options.echoInput = true;
            continue;
        }
        if (a == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (a == "--seed" && value(&v)) {
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE
            // would reject a good seed.
            errno = 0;
            unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the result, turning "-1" into the largest
            // 64-bit value, hence the separate test of the first character.
            if (v.empty() || v[0] == '-' || *end != '\0' || errno == ERANGE) {
                std::fprintf(stderr, "marigold: bad --seed %s (want a whole number)\n", v.c_str());
                return 2;
            }
            options.seed = seed;
            continue;
        }
        if (a == "--size" && value(&v)) {
            if (std::sscanf(v.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width < 64 ||
                options.height < 64 || options.width > 8192 || options.height > 8192) {
                std::fprintf(stderr, "marigold: bad --size %s (want WxH)\n", v.c_str());
                return 2;
            }
            continue;
        }
        // The only option with two values, so it reads argv directly instead of through value().
        // Both must be present; the loop's own ++i then steps past the second.
        if (a == "--screenshot-after" && i + 2 < argc) {
            if (!parseSeconds(argv[i + 1], &options.screenshotAfter)) {
                std::fprintf(stderr, "marigold: bad seconds %s\n", argv[i + 1]);
                return 2;
            }
            options.screenshotFile = argv[i + 2];
            i += 2;
            continue;
        }
        if (a == "--quit-after" && value(&v)) {
            if (!parseSeconds(v.c_str(), &options.quitAfter)) {
                std::fprintf(stderr, "marigold: bad seconds %s\n", v.c_str());
                return 2;
            }
            continue;
        }
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("Marigold Parade %s\n", MARIGOLD_VERSION);
            return 0;
        }
        // Known options whose value is missing end up here too, as do stray words without dashes.
        std::fprintf(stderr, "marigold: unknown or incomplete option %s\n", a.c_str());
        return usage(stderr);
    }

    int code = 0;
    std::string noDisplay;
    {
        // Lives in its own block so that the destructor has run before runHeadlessDemo: exec runs
        // no destructors.
        auto host = std::make_unique<mg::DesktopHost>();
        std::string error;
        if (host->boot(options, mg::makeGameApplication(game), &error)) {
            code = host->run();
        } else if (error.rfind("no display: ", 0) == 0) {
            // The prefix "no display: " is 12 characters long, so only the reason remains. The
            // text has to match what boot() puts in `error`; any other wording is treated as a
            // plain failure with status 1.
            noDisplay = error.substr(12);  // the host is closed before the headless game takes over
        } else {
            std::fprintf(stderr, "marigold: %s\n", error.c_str());
            return 1;
        }
    }
    // On success the headless game takes over this process and its exit status becomes ours; a
    // return from the call means it could not be started.
    if (!noDisplay.empty()) return runHeadlessDemo(noDisplay.c_str(), argv[0]);
    return code;
}
