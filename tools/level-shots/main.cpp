// level-shots: screenshots of every level of the level table, step by step as the story plays it
// (the opening, each step, the end and its popup, the exit dialog), and of the other screens, for
// looking at by hand.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "engine/app/director.h"
#include "engine/services/log.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/back_home_walk.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"

namespace {

// The result is 2 so that main can write `return usage()`: a bad command line exits with 2, while
// failed shots exit with 1.
int usage() {
    std::fprintf(stderr, "usage: level-shots [--out DIR] [--size WxH] [--art 1x|2x|auto] [--screens] [LEVEL…]\n");
    return 2;
}

// File names keep to letters, digits, '-' and '_'.
std::string fileName(std::string s) {
    // isalnum is undefined for negative values, hence the cast to unsigned char. A '/' in a step
    // name becomes '_' too, so a name can't point into another folder: "a/b c" gives "a_b_c".
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return s;
}

// Holds the options every run shares and the tally of failures that decides the exit code. A
// failure is printed and counted, and the run goes on with the next shot, level or screen.
struct Shooter {
    mg::HeadlessOptions options;
    int failures = 0;

    // Works on a copy of the options, so each run's sub-folder is appended to the base outDir and
    // not to the previous run's folder.
    bool boot(mg::HeadlessHost& host, const std::string& folder) {
        mg::HeadlessOptions o = options;
        o.outDir = (std::filesystem::path(options.outDir) / folder).string();
        std::error_code ec;
        // This overload reports through ec instead of throwing. A folder that already exists is no
        // error, which level() relies on, as it boots twice into the same one.
        std::filesystem::create_directories(o.outDir, ec);
        std::string err;
        if (!host.boot(o, &err)) {
            std::fprintf(stderr, "level-shots: %s\n", err.c_str());
            ++failures;
            return false;
        }
        return true;
    }
    void shot(mg::HeadlessHost& host, const std::string& name) {
        std::string err;
        if (!host.writeShot(fileName(name), &err)) {
            std::fprintf(stderr, "level-shots: %s\n", err.c_str());
            ++failures;
        }
    }

    // One level: its opening, after every step, its end a moment later and once the popup is ready,
    // then (a fresh start) the exit dialog over it.
    void level(const mg::LevelRow& row) {
        const std::string folder = "level" + std::to_string(row.number) + "-" + row.name;
        {
            // The inner block destroys this host before the second one below is built; both runs
            // reach the engine through the same mg::engine() call.
            mg::HeadlessHost host;
            if (!boot(host, folder)) return;
            // Read before the scene is replaced, so the moment handed to the wait can't be later
            // than the level's opening.
            const double since = mg::engine().director().time();
            mg::engine().director().replaceScene(mg::game().scenes().createLevel(row.number), 0);
            if (!mg::waitForLevelOpening(host, row.number, since, 8)) {
                std::fprintf(stderr, "level-shots: level %u did not open\n", row.number);
                ++failures;
                return;
            }
            shot(host, "00-opening");
            int k = 0;
            const int rc = mg::playLevel(host, row.number, [&](const std::string& step) {
                ++k;
                // Steps count from 1 and are padded to two digits, so files sort in playing order
                // after "00-opening": step 3 starts with "03-", step 12 with "12-".
                shot(host, (k < 10 ? "0" : "") + std::to_string(k) + "-" + step);
            });
            if (rc != 0) {
                std::fprintf(stderr, "level-shots: level %u stopped early (%s)\n", row.number,
                             rc == 2 && mg::levelPlay(row.number).empty() ? "no play-through" : "a step failed");
                ++failures;
            } else {
                host.advance(0.5);
                shot(host, "end-landing");
                host.advance(2.5);
                shot(host, "end-ready");
                // The capture is tried only on levels that end in a photo. A non-zero result just
                // leaves the photo out and does not count as a failure.
                if (row.end == mg::LevelEnd::Photo && mg::captureBedroom(host) == 0) {
                    host.advance(0.5);
                    shot(host, "photo");
                }
            }
        }
        mg::HeadlessHost host;
        if (!boot(host, folder)) return;
        mg::engine().director().replaceScene(mg::game().scenes().createLevel(row.number), 0);
        host.runScript("wait 3.5\nkey back\nwait 0.6\n");
        shot(host, "exit-dialog");
    }

    // A screen that is no level, a few seconds after it started.
    void screen(const std::string& name) {
        mg::HeadlessHost host;
        if (!boot(host, "screens")) return;
        std::string err;
        if (!host.startOn(name, &err)) {
            std::fprintf(stderr, "level-shots: %s\n", err.c_str());
            ++failures;
            return;
        }
        // The two shots fall 0.5 and 3 seconds after the start, since the second advance adds to
        // the first.
        host.advance(0.5);
        shot(host, name + "-starting");
        host.advance(2.5);
        shot(host, name + "-shown");
    }
};

}  // namespace

int main(int argc, char** argv) {
    Shooter s;
    s.options = mg::withoutAds();
    s.options.outDir = "level-shots";
    bool screens = false;
    std::vector<unsigned> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference and steps it, so the loop doesn't read the value as an option of
        // its own. With nothing left it gives an empty string, which each of the three options
        // taking a value rejects.
        auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--out") {
            s.options.outDir = value();
            if (s.options.outDir.empty()) return usage();
        } else if (a == "--size") {
            const std::string v = value();
            if (std::sscanf(v.c_str(), "%dx%d", &s.options.width, &s.options.height) != 2 || s.options.width <= 0 ||
                s.options.height <= 0 || s.options.width > 8192 || s.options.height > 8192)
                return usage();
        } else if (a == "--art") {
            s.options.art = value();
            if (s.options.art != "1x" && s.options.art != "2x" && s.options.art != "auto") return usage();
        } else if (a == "--screens") {
            screens = true;
        } else if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos && a.size() <= 3 &&
                   mg::levelRow(static_cast<unsigned>(std::atoi(a.c_str())))) {
            // Three digits at most keep atoi from overflowing, and the row is known to exist, so
            // the dereference of levelRow(n) below holds. A level given twice is played twice.
            levels.push_back(static_cast<unsigned>(std::atoi(a.c_str())));
        } else {
            std::fprintf(stderr, "level-shots: no level or option %s (levels are 1 to %u)\n", a.c_str(),
                         mg::levelCount());
            return usage();
        }
    }
    // No level and no --screens: everything.
    if (levels.empty() && !screens) {
        for (const mg::LevelRow& row : mg::levelTable()) levels.push_back(row.number);
        screens = true;
    }
    mg::setLogToStderr(false);
    for (unsigned n : levels) s.level(*mg::levelRow(n));
    // atoi gives 0 for a name that doesn't start with a digit, and levels count from 1, so such
    // names are shot as screens. Names that start with a level's number are left to level().
    if (screens)
        for (const std::string& name : mg::gameScreens())
            if (!mg::levelRow(static_cast<unsigned>(std::atoi(name.c_str())))) s.screen(name);
    std::printf("level-shots: screenshots in %s\n", s.options.outDir.c_str());
    return s.failures == 0 ? 0 : 1;
}
