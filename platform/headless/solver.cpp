// Solver: the level's enabled pieces turned into a child's touches, the level's hints checked
// before each one.
#include "platform/headless/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "app/level_moves.h"
#include "engine/app/director.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/monkey.h"

namespace mg {
namespace {

constexpr double kSettle = 0.1;           // game seconds after each action before the next look
constexpr double kHintWait = 7.5;         // the kit's stuck hand shows after 6 s; a hint shows within this
constexpr double kHoldLimit = 20;         // a held rub (touch helper) that has not finished by then lets go

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// One thing to do: a piece's move, the camera or the next button.
struct Action {
    enum Kind { Move, Camera, Next } kind = Move;
    LevelMove move;
    bool again = false;        // done before, and back since
    std::string what() const { return kind == Camera ? "tap camera" : kind == Next ? "tap next" : move.what; }
};

class Solver {
public:
    Solver(HeadlessHost& host, const SolveOptions& options) : host_(host), options_(options), rng_(options.seed) {}
    int run();

private:
    bool onLevel() const { return engine().director().screenClass() == row_.className; }
    bool ended() const;
    bool choose(const LevelLook& look, Action& chosen);
    // Waits for a hint of the level's; false when none showed in time.
    bool hintShown();
    void perform(const Action& a);
    void rubOver(const LevelMove& m);
    void pickAndCarry(const LevelMove& m);
    bool fading() const { return engine().director().getNextScene() != nullptr; }
    double now() const { return engine().director().time(); }
    int fail(const std::string& why) const;
    using Key = std::pair<const void*, int>;
    static Key keyOf(const LevelMove& m) { return {m.piece, m.part}; }

    HeadlessHost& host_;
    SolveOptions options_;
    std::mt19937 rng_;
    LevelFacts row_;
    bool tappedNext_ = false;
    bool photographed_ = false;
    int done_ = 0;                               // actions played
    std::string lastStep_ = "its opening";
    // What the child has done: a piece (and part) used since it was last disabled, by the action's number.
    std::map<Key, int> used_;
    std::set<Key> tried_;                        // everything done at least once
    std::set<Key> looked_;                       // the moves of the last look
    std::set<Key> before_;                       // the moves there were when the last action was played
    bool newSinceAgain_ = true;                  // something new was done since the last move done again
};

int Solver::fail(const std::string& why) const {
    std::fprintf(stderr, "solve: level %u (%s): %s, waiting after %s, at %s s of game time\n", row_.number, row_.name.c_str(),
                 why.c_str(), lastStep_.c_str(), fmt(now()).c_str());
    return 1;
}

bool Solver::ended() const {
    if (fading()) return false;
    if (row_.endsByNext) return tappedNext_ && !onLevel();
    return rewardPopupUp(host_);
}

// New things first, in the order the level offers them; then what came back since it was done,
// while that keeps bringing new things; then a photo; then the next button the level waits on (or,
// on a level that leads on by it, once all is done); then, least recently used first, what was done
// before (a piece used again).
bool Solver::choose(const LevelLook& look, Action& chosen) {
    // A piece disabled since it was used is new again when it comes back.
    for (const void* p : look.disabled)
        for (auto it = used_.begin(); it != used_.end();) it = it->first.first == p ? used_.erase(it) : std::next(it);
    looked_.clear();
    for (const LevelMove& m : look.moves) looked_.insert(keyOf(m));
    // The first piece's moves of a tier (several cells of one grid: any of them); what showed up
    // since the last action first (the grid a tap just opened).
    const auto firstOf = [&](bool again, Action& out) {
        std::vector<LevelMove> fresh;
        for (bool appeared : {true, false}) {
            for (const LevelMove& m : look.moves)
                if (!used_.count(keyOf(m)) && tried_.count(keyOf(m)) == (again ? 1u : 0u) &&
                    (!appeared || !before_.count(keyOf(m))) && (fresh.empty() || keyOf(fresh.front()) == keyOf(m)))
                    fresh.push_back(m);
            if (!fresh.empty()) break;
        }
        if (fresh.empty()) return false;
        out.move = fresh[std::uniform_int_distribution<size_t>(0, fresh.size() - 1)(rng_)];
        out.again = again;
        return true;
    };
    chosen = {};
    if (firstOf(false, chosen)) return true;
    if (newSinceAgain_ && firstOf(true, chosen)) return true;
    if (!photographed_ && look.cameraReady && !look.moves.empty()) {
        chosen.kind = Action::Camera;
        chosen.move.from = look.camera;
        return true;
    }
    if (look.nextWaiting ||
        (row_.endsByNext && look.nextShown && !look.moves.empty() && (photographed_ || !look.cameraReady))) {
        chosen.kind = Action::Next;
        chosen.move.from = look.next;
        return true;
    }
    if (firstOf(true, chosen)) return true;
    const auto usedAt = [this](const LevelMove& m) {
        const auto it = used_.find(keyOf(m));
        return it == used_.end() ? 0 : it->second;
    };
    const LevelMove* oldest = nullptr;
    for (const LevelMove& m : look.moves)
        if (!oldest || usedAt(m) < usedAt(*oldest)) oldest = &m;
    if (!oldest) return false;
    chosen.move = *oldest;
    return true;
}

bool Solver::hintShown() {
    const double until = now() + kHintWait;
    while (now() < until) {
        const LevelLook look = lookAtLevel();
        if (!look.onLevel || !look.takesTouch || look.hintShown) return true;   // shown, or the level went on
        const double before = now();
        host_.advanceTicks(1);
        if (now() == before) return true;   // the clock stands still: the main loop says so
    }
    return false;
}

void Solver::rubOver(const LevelMove& m) {
    if (!options_.touchHelper) {
        host_.rub(m.from, m.to, m.moves);
        return;
    }
    // Picked up by a tap, then held on the target until the rub is over.
    host_.tap(m.from);
    host_.advanceTicks(2);
    host_.touch(TouchPhase::Began, m.to);
    const double until = now() + kHoldLimit;
    while (now() < until && levelPieceEnabled(m.piece)) host_.advanceTicks(1);
    host_.touch(TouchPhase::Ended, m.to);
}

// A grid pick that may put a piece under the finger: the same touch takes it where it goes (with
// the touch helper, a tap on the cell lifts it and a tap on its target puts it there).
void Solver::pickAndCarry(const LevelMove& m) {
    Vec2 to;
    if (options_.touchHelper) {
        host_.tap(m.from);
        host_.advanceTicks(2);
        if (carriedDestination(to)) host_.tap(to);
        return;
    }
    host_.touch(TouchPhase::Began, m.from);
    host_.advanceTicks(1);
    if (!carriedDestination(to)) {
        host_.touch(TouchPhase::Ended, m.from);
        return;
    }
    constexpr int kMoves = 10;
    for (int i = 1; i <= kMoves; ++i) {
        host_.touch(TouchPhase::Moved, m.from + (to - m.from) * (static_cast<float>(i) / kMoves));
        host_.advanceTicks(1);
    }
    host_.touch(TouchPhase::Ended, to);
}

void Solver::perform(const Action& a) {
    const LevelMove& m = a.move;
    if (a.kind == Action::Move && m.mayCarry) {
        pickAndCarry(m);
    } else if (a.kind != Action::Move || m.kind == LevelMove::Tap) {
        host_.tap(m.from);
    } else if (m.kind == LevelMove::Rub) {
        rubOver(m);
    } else if (options_.touchHelper) {
        // Carried by a tap on it and a tap on its target.
        host_.tap(m.from);
        host_.advanceTicks(2);
        host_.tap(m.to);
    } else {
        host_.drag(m.from, m.to, m.moves);
    }
    before_ = looked_;
    if (a.kind == Action::Camera) photographed_ = true;
    if (a.kind == Action::Next) tappedNext_ = true;
    ++done_;
    if (a.kind == Action::Move) {
        newSinceAgain_ = !tried_.count(keyOf(m));
        used_[keyOf(m)] = done_;
        tried_.insert(keyOf(m));
    }
    lastStep_ = "'" + a.what() + "'";
    if (std::getenv("MARIGOLD_SOLVE_STEPS")) std::fprintf(stderr, "solve: %s s: %s\n", fmt(now()).c_str(), a.what().c_str());
}

int Solver::run() {
    if (!levelFacts(options_.level, row_)) {
        std::fprintf(stderr, "solve: no level %u\n", options_.level);
        return 2;
    }
    std::string message;
    // A game left in the background (by a monkey) comes back first: its clock stands still until then.
    if (!engine().director().isAnimating()) host_.runLine("foreground", 0, &message);
    // A monkey may have left the level, or the game run somewhere else: the level starts afresh.
    for (int ticks = 0; fading() && ticks < 300; ++ticks) host_.advanceTicks(1);
    if (!onLevel() && !ended()) {
        std::string error;
        if (!host_.startOn(std::to_string(options_.level), &error)) {
            std::fprintf(stderr, "solve: %s\n", error.c_str());
            return 2;
        }
    }
    const double start = now();
    double lastTime = start;
    int standing = 0;   // looks in a row without game time passing
    while (now() - start < options_.bound) {
        standing = now() == lastTime ? standing + 1 : 0;
        lastTime = now();
        if (standing > 1000) return fail("the game's clock stands still");
        if (ended()) {
            std::fprintf(stderr, "solve: level %u (%s) ended after %s s of game time and %d actions%s\n",
                         row_.number, row_.name.c_str(), fmt(now() - start).c_str(), done_,
                         options_.touchHelper ? ", taps and holds only" : "");
            return 0;
        }
        if (fading()) {
            host_.advanceTicks(1);
            continue;
        }
        if (!onLevel()) return fail("the level is gone (" + engine().director().screenClass() + " runs)");
        if (screenState().exitDialogShown) {
            host_.runLine("key back", 0, &message);   // the exit dialog closes again
            host_.advance(0.6);
            continue;
        }
        LevelLook look = lookAtLevel();
        Action a;
        if (!look.onLevel || !look.takesTouch || !choose(look, a)) {
            host_.advance(kSettle);
            continue;
        }
        // The level waits for the child: something must show the way.
        if (!hintShown()) {
            look = lookAtLevel();
            return fail(std::string(look.ownHandShown ? "the level's hand points at no enabled piece"
                                                      : "no hint hand, hint clip or stuck hand showed") +
                        " (the child could " + a.what() + ")");
        }
        look = lookAtLevel();
        if (!look.onLevel || !look.takesTouch || !choose(look, a)) continue;
        perform(a);
        host_.advance(kSettle);
    }
    return fail("the level did not end within " + fmt(options_.bound) + " s");
}

}  // namespace

bool readSolveOption(int argc, char** argv, int& i, SolveOptions& options, std::string* error) {
    const std::string a = argv[i];
    if (a != "--solve") return false;
    if (i + 1 >= argc) {
        *error = "--solve needs a level number";
        return true;
    }
    const std::string v = argv[++i];
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    LevelFacts facts;
    if (end == v.c_str() || *end != '\0' || n <= 0 || !levelFacts(static_cast<unsigned>(n), facts))
        *error = "--solve takes a level number, 1 to " + std::to_string(levelsInGame());
    else
        options.level = static_cast<unsigned>(n);
    return true;
}

int runSolver(HeadlessHost& host, const SolveOptions& options) { return Solver(host, options).run(); }

}  // namespace mg
