// marigold-headless: the game with no window and a virtual clock, driven by a script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/app/process_clock.h"
#include "engine/render/canvas.h"
#include "engine/render/flash_meter.h"
#include "engine/render/renderer.h"
#include "engine/scene/particle_emitter.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/monkey.h"
#include "platform/headless/solver.h"

namespace {

// Returns 2, the exit code for a bad command line, so a caller can end with `return usage()`. The
// --help branch drops that value and exits with 0.
int usage() {
    std::fprintf(stderr,
                 "usage: marigold-headless [--script FILE] [--trace FILE] [--out DIR] [--size WxH]\n"
                 "                         [--resources DIR] [--writable DIR] [--seed N]\n"
                 "                         [--java silent|simulated] [--no-ads] [--promo-server URL] [--art 1x|2x|auto]\n"
                 "                         [--lang CODE] [--decode-threads N] [--start SCREEN] [--verbose]\n"
                 "                         [--monkey N | --monkey-replay FILE] [--list-screens] [--version]\n"
                 "                         [--flash-check] [--calm] [--touch-helper] [--play-time-minutes N]\n"
                 "                         [--solve LEVEL]\n");
    return 2;
}

}  // namespace

// Works in stages: all options are parsed first, then the script is read whole, the trace is
// opened, and only then does the host boot. Failures before the boot return 2 directly; later ones
// set `code` and fall through, so the trace is still closed or flushed at the end.
int main(int argc, char** argv) {
    mg::HeadlessOptions options;
    std::string scriptFile, traceFile, start;  // start: the screen a script or the monkey begins on
    mg::MonkeyOptions monkey;
    mg::SolveOptions solve;   // --solve LEVEL: the level played to its end (after the monkey, if any)
    bool flashCheck = false;  // measure flashing over every frame the script plays
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves `i` onto it, so the loop does not read the value as an
        // option. With nothing left it returns false and leaves `i` alone; the option then matches
        // no branch and ends at the "unknown or incomplete" message.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--script" && value(&scriptFile)) continue;
        if (a == "--trace" && value(&traceFile)) continue;
        if (a == "--out" && value(&options.outDir)) continue;
        if (a == "--resources" && value(&options.resources)) continue;
        if (a == "--writable" && value(&options.writable)) continue;
        if (a == "--seed" && value(&v)) {
            options.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
            continue;
        }
        if (a == "--size" && value(&v)) {
            // Both numbers must be read: "960x640" gives two, while "960" gives one and is
            // refused. Each side must lie in 1 to 8192.
            if (std::sscanf(v.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0 || options.width > 8192 || options.height > 8192) {
                std::fprintf(stderr, "marigold-headless: bad --size %s (want WxH)\n", v.c_str());
                return 2;
            }
            continue;
        }
        if (a == "--java" && value(&v)) {
            if (v != "silent" && v != "simulated") {
                std::fprintf(stderr, "marigold-headless: --java takes silent or simulated\n");
                return 2;
            }
            options.simulatedJava = v == "simulated";
            continue;
        }
        if (a == "--no-ads") {
            options.noAds = true;
            continue;
        }
        if (a == "--calm") {
            // Set on the class at once instead of through `options`, so it is already in force
            // when the host boots.
            mg::ParticleEmitter::setCalm(true);
            continue;
        }
        if (a == "--touch-helper") {
            options.touchHelper = true;
            continue;
        }
        if (a == "--flash-check") {
            flashCheck = true;
            continue;
        }
        if (a == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (a == "--start" && value(&start)) continue;
        if (a == "--promo-server" && value(&options.promotionServer)) continue;
        if (a == "--art" && value(&options.art)) continue;
        if (a == "--lang" && value(&options.language)) continue;
        if (a == "--play-time-minutes" && value(&v)) {
            char* end = nullptr;
            options.playTimeMinutes = std::strtod(v.c_str(), &end);
            // An empty value needs its own test, because strtod then stops at the terminating zero
            // and `*end` looks clean. `*end` refuses a trailing unit such as "5m", and `!(x >= 0)`
            // also catches "nan", which `x < 0` would let through. The upper limit, 1440 minutes,
            // is one day.
            if (v.empty() || *end || !(options.playTimeMinutes >= 0) || options.playTimeMinutes > 1440) {
                std::fprintf(stderr, "marigold-headless: bad --play-time-minutes %s (want minutes, e.g. 0.1)\n",
                             v.c_str());
                return 2;
            }
            continue;
        }
        if (a == "--decode-threads" && value(&v)) {
            options.decodeThreads = static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
            continue;
        }
        // True means the option was the monkey's, not that it was valid: `why` stays empty on
        // success and holds the message otherwise. `i` goes by reference, so the value is skipped
        // here too.
        if (std::string why; mg::readMonkeyOption(argc, argv, i, monkey, &why)) {
            if (why.empty()) continue;
            std::fprintf(stderr, "marigold-headless: %s\n", why.c_str());
            return 2;
        }
        // Read the same way as the monkey's option: a filled `why` turns a recognised option into
        // an error.
        if (std::string why; mg::readSolveOption(argc, argv, i, solve, &why)) {
            if (why.empty()) continue;
            std::fprintf(stderr, "marigold-headless: %s\n", why.c_str());
            return 2;
        }
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
        if (a == "--list-screens") {
            // What --start takes, one a line: the monkey's runs and the reliability check walk it.
            for (const std::string& screen : mg::monkeyScreens()) std::printf("%s\n", screen.c_str());
            return 0;
        }
        if (a == "--version") {
            std::printf("Marigold Parade %s (headless)\n", MARIGOLD_VERSION);
            return 0;
        }
        std::fprintf(stderr, "marigold-headless: unknown or incomplete option %s\n", a.c_str());
        return usage();
    }

    std::string script;
    // A solver run begins on its own level, so level 7 gives start "7", unless --start named
    // another screen.
    if (solve.level && start.empty()) start = std::to_string(solve.level);
    // The monkey and the solver produce their own input. An empty script file replaces any
    // --script given and keeps the run from waiting on standard input below.
    if (monkey.wanted() || solve.level) scriptFile = "/dev/null";
    std::string scriptName = scriptFile.empty() ? "stdin" : scriptFile;
    if (scriptFile.empty()) {
        std::stringstream ss;
        // Reads to the end of input before anything boots, so a script typed or piped in does not
        // start until its input closes.
        ss << std::cin.rdbuf();
        script = ss.str();
    } else {
        std::ifstream in(scriptFile);
        if (!in) {
            std::fprintf(stderr, "marigold-headless: cannot read script %s\n", scriptFile.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        script = ss.str();
    }

    FILE* traceOut = stdout;
    if (!traceFile.empty()) {
        // Mode "w" empties an existing file. The script has already been read by now, so an
        // unreadable script leaves an old trace untouched.
        traceOut = std::fopen(traceFile.c_str(), "w");
        if (!traceOut) {
            std::fprintf(stderr, "marigold-headless: cannot write trace %s\n", traceFile.c_str());
            return 2;
        }
    }

    int code = 0;
    {
        // The inner block destroys the host before the trace file is closed below.
        mg::HeadlessHost host;
        host.setTraceOutput(traceOut);
        std::string error;
        const bool booted = host.boot(options, &error);
        // Only the variable's presence counts, not its value.
        if (booted && std::getenv("MARIGOLD_FRAME_STATS")) {
            // The start-up figure: the first tick's frame, drawn as a window would draw it.
            mg::engine().director().renderFrame();
            mg::reportFirstFrame();
        }
        if (!booted) {
            std::fprintf(stderr, "marigold-headless: %s\n", error.c_str());
            code = 2;
        } else if (!start.empty() && !host.startOn(start, &error)) {
            std::fprintf(stderr, "marigold-headless: %s\n", error.c_str());
            code = 2;
        } else if (monkey.wanted() || solve.level) {
            // Copied after parsing because options come in any order: in "--monkey 100 --seed 7"
            // the seed is not known when the monkey's option is read.
            monkey.seed = options.seed;
            monkey.start = start;
            solve.seed = options.seed;
            solve.touchHelper = options.touchHelper;
            // Even --monkey 0 counts as wanted: it plays no events but still runs the checks once.
            // The solver follows only if the monkey returned 0, so a failed check (1) or a refused
            // line (2) stays the exit code.
            if (monkey.wanted()) code = mg::runMonkey(host, monkey);
            if (code == 0 && solve.level) code = mg::runSolver(host, solve);
        } else {
            mg::FlashMeter meter;
            if (flashCheck) {
                // The callback holds `meter` by reference, and `meter` lives only in this branch
                // while the host outlives it. Each tick is drawn before its pixels are read, and
                // is stamped with the director's time.
                host.setAfterTick([&meter] {
                    mg::Director& d = mg::engine().director();
                    d.renderFrame();
                    const mg::Canvas& c = d.renderer().screen();
                    meter.addFrame(c.pixels(), c.width(), c.height(), d.time());
                });
            }
            code = host.runScript(script, scriptName);
            // Must come before `meter` goes out of scope, or the host would keep a callback with a
            // dangling reference.
            host.setAfterTick(nullptr);
            if (flashCheck) {
                const std::vector<double> bursts = meter.bursts();
                std::fprintf(stderr, "flash-check: %zu flashes, at most %d in a second, %zu bursts\n",
                             meter.flashes().size(), meter.mostFlashesInASecond(), bursts.size());
                for (double t : bursts) std::fprintf(stderr, "flash-check: burst at %.2f s\n", t);
                // Bursts fail a run that otherwise passed; a nonzero code from the script is kept.
                if (!bursts.empty() && code == 0) code = 1;
            }
        }
        // Detaches the trace while the stream is still open, so the host's destructor runs without
        // it.
        host.setTraceOutput(nullptr);
    }
    // Standard output belongs to the process, so it is flushed and not closed.
    if (traceOut != stdout) std::fclose(traceOut);
    else std::fflush(stdout);
    return code;
}
