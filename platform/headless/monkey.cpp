// Monkey: random events as script lines, written before they run, and the invariants after each.
#include "platform/headless/monkey.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "engine/action/action_manager.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/button.h"
#include "engine/services/store/store.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

// --- the script file: a pre-opened descriptor, plain write(2), so a dying process leaves it whole --

int gScriptFd = -1;
struct sigaction gOldActions[32];

void writeAll(int fd, const char* text, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

void writeLine(const std::string& line) {
    if (gScriptFd < 0) return;
    std::string l = line + "\n";
    writeAll(gScriptFd, l.data(), l.size());
}

// Notes the signal in the script, then lets the earlier handler (a sanitizer's, or the default) have it.
void onFatalSignal(int sig) {
    if (gScriptFd >= 0) {
        const char note[] = "# the game died of a signal here\n";
        writeAll(gScriptFd, note, sizeof note - 1);
    }
    if (sig > 0 && sig < 32) ::sigaction(sig, &gOldActions[sig], nullptr);
    ::raise(sig);
}

void catchFatalSignals() {
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction sa {};
        sa.sa_handler = onFatalSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_NODEFER;
        ::sigaction(sig, &sa, &gOldActions[sig]);
    }
}

void releaseFatalSignals() {
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::sigaction(sig, &gOldActions[sig], nullptr);
}

// --- what the monkey sees of the screen -----------------------------------------------------------

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Names of the things children are meant to touch: buttons, head-up buttons, grid cells, tools.
bool looksTouchable(const Node& n) {
    const std::string& name = n.getName();
    for (const char* p : {"btn", "home", "next", "replay", "camera", "capture", "cell", "play", "sound", "tool",
                          "item", "piece", "page", "arrow", "no", "rate"})
        if (startsWith(name, p)) return true;
    return dynamic_cast<const Button*>(&n) != nullptr;
}

struct Target {
    Vec2 centre;
    float weight;
};

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

class Monkey {
public:
    Monkey(HeadlessHost& host, const MonkeyOptions& options)
        : host_(host), options_(options), rng_(options.seed) {}

    int run();

private:
    // Rules, in game seconds.
    static constexpr double kGateLimit = 12;     // the touch gate closed this long without a reason fails
    static constexpr double kHomeLimit = 15;     // a level shows its home button within this
    static constexpr double kSettle = 5;         // growth is measured against the screen this long in
    static constexpr double kFadeLimit = 3;      // a switch still fading this long fails
    static constexpr double kBusyLimit = 10;     // a level's busy lock held this long fails
    static constexpr size_t kActionLeak = 24;    // actions more than after the first event of a kind

    std::string nextEvent();
    std::vector<Target> targets() const;
    void collect(Node* node, std::vector<Target>& out) const;
    void findYes();
    bool forbidden(Vec2 p) const;
    Vec2 randomPoint();
    Vec2 pickPoint();
    std::string point(Vec2 p) const { return fmt(p.x) + " " + fmt(p.y); }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Empty when the invariants hold, else what failed.
    std::string check(const std::string& event);

    HeadlessHost& host_;
    MonkeyOptions options_;
    std::mt19937 rng_;
    bool inBackground_ = false;

    // Invariant state.
    std::vector<std::weak_ptr<Node>> scenes_;
    std::weak_ptr<Node> lastRunning_;  // weak: a new scene may take the address of one destroyed
    std::weak_ptr<Node> leftScene_;
    bool haveYes_ = false;  // the exit dialog's "yes" is up, in yesBox_
    Rect yesBox_;
    bool switchChecked_ = true;
    double enteredAt_ = 0;
    bool homeSeen_ = false;
    double homeMissingSince_ = -1;
    double gateClosedSince_ = -1;
    double switchingSince_ = -1;
    double busySince_ = -1;
    std::map<std::string, size_t> afterKind_;  // actions after the first event of each kind
    bool haveBaseline_ = false;
    ScreenCounts baseline_;
};

void Monkey::collect(Node* node, std::vector<Target>& out) const {
    if (!node->isVisible()) return;
    for (const auto& c : node->getChildren()) collect(c.get(), out);
    if (node->getName().empty()) return;
    Size s = node->getContentSize();
    if (s.width < 4 || s.height < 4 || s.width > 600 || s.height > 500) return;
    Vec2 c = host_.nodeCentre(node);
    if (c.x < 0 || c.y < 0 || c.x > 960 || c.y > 640 || forbidden(c)) return;
    // Home and next lead off the screen: touched now and then, so most of a run plays the screen.
    const std::string& name = node->getName();
    float weight = startsWith(name, "home") || startsWith(name, "next") ? 0.4f : looksTouchable(*node) ? 5.0f : 1.0f;
    out.push_back({c, weight});
}

std::vector<Target> Monkey::targets() const {
    std::vector<Target> out;
    if (Scene* s = engine().director().sceneOnScreen()) collect(s, out);
    return out;
}

// The exit dialog's "yes" ends the game, which would end the run: the monkey keeps off it.
void Monkey::findYes() {
    Node* yes = host_.findNode("yes");
    haveYes_ = yes && yes->isVisibleInTree();
    if (!haveYes_) return;
    Size s = yes->getContentSize();
    yesBox_ = yes->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
    yesBox_.origin = yesBox_.origin - Vec2{8, 8};
    yesBox_.size.width += 16;
    yesBox_.size.height += 16;
}

bool Monkey::forbidden(Vec2 p) const { return haveYes_ && yesBox_.containsPoint(p); }

Vec2 Monkey::randomPoint() {
    for (int tries = 0; tries < 20; ++tries) {
        Vec2 p{static_cast<float>(uniform(0, 960)), static_cast<float>(uniform(0, 640))};
        if (!forbidden(p)) return p;
    }
    return {480, 40};
}

Vec2 Monkey::pickPoint() {
    if (below(10) < 3) return randomPoint();
    std::vector<Target> ts = targets();
    if (ts.empty()) return randomPoint();
    float total = 0;
    for (const auto& t : ts) total += t.weight;
    float r = static_cast<float>(uniform(0, total));
    for (const auto& t : ts) {
        if (r < t.weight) return t.centre + Vec2{static_cast<float>(uniform(-6, 6)), static_cast<float>(uniform(-6, 6))};
        r -= t.weight;
    }
    return ts.back().centre;
}

// The Java side's messages as the stand-in sends them, and a few it never would.
const char* const kMessages[] = {
    "send returnFromBanner {\"bundleid\":\"100\"}",
    "send returnFromBanner {\"bundleid\":\"0\"}",
    "send returnFromBanner {\"bundleid\":\"-5\"}",
    "send returnFromBanner {\"bundleid\":\"99999999999999999999\"}",
    "send returnFromAD",
    "send onCloseReturn",
    "send onCloseReturn {\"x\":\"y\"}",
    "send unknownMessage {\"a\":\"b\"}",
    "send returnFromBanner",
};

std::string Monkey::nextEvent() {
    findYes();
    if (inBackground_) {
        inBackground_ = false;
        return "foreground";
    }
    int r = below(100);
    if (r < 40) return "tap " + point(pickPoint());
    if (r < 55) return "wait " + fmt(uniform(0.1, 1.5));
    if (r < 65) {
        Vec2 a = pickPoint(), b = below(2) ? pickPoint() : randomPoint();
        return "drag " + point(a) + " " + point(b) + " " + std::to_string(3 + below(15));
    }
    if (r < 73) return "rub " + point(pickPoint()) + " " + point(pickPoint()) + " " + std::to_string(4 + below(30));
    if (r < 78) return "wait " + fmt(uniform(2, 6));
    if (r < 80) return "key back";
    if (r < 82) return "wait " + fmt(uniform(0.1, 0.5));
    if (r < 85) {
        inBackground_ = true;
        return "background";
    }
    if (r < 90) return kMessages[below(static_cast<int>(sizeof kMessages / sizeof kMessages[0]))];
    // A touch left half-done: pressed here, released elsewhere a moment later.
    if (r < 95) return "press " + point(pickPoint());
    return "release " + point(randomPoint());
}

std::string Monkey::check(const std::string& event) {
    Director& d = engine().director();
    double now = d.time();
    Scene* running = d.getRunningScene();
    Scene* next = d.getNextScene();

    // Never two scenes entered at once: only the running one, and the next one during a fade.
    for (Scene* s : {running, next})
        if (s) {
            bool known = false;
            for (auto& w : scenes_)
                if (w.lock().get() == s) known = true;
            if (!known) scenes_.push_back(s->shared_from_this());
        }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [](auto& w) { return w.expired(); }),
                  scenes_.end());
    for (auto& w : scenes_) {
        auto s = w.lock();
        if (s && s.get() != running && s.get() != next && s->isRunning())
            return "two scenes entered at once: a scene that left still runs beside " + d.screenClass();
    }

    // A switch that ended: the old scene is gone, and with it the pictures only it held.
    if (lastRunning_.lock().get() != running) {
        leftScene_ = lastRunning_;
        lastRunning_ = running ? running->shared_from_this() : nullptr;
        switchChecked_ = false;
        enteredAt_ = now;
        homeSeen_ = false;
        homeMissingSince_ = now;
        haveBaseline_ = false;
        afterKind_.clear();
        gateClosedSince_ = -1;
        busySince_ = -1;
    } else if (!switchChecked_ && !next) {
        switchChecked_ = true;
        // The director keeps only what the running scene holds once the switch ends; a picture can
        // outlive its screen only through a scene that did not go.
        if (!leftScene_.expired()) return "the scene before " + d.screenClass() + " is still alive after the switch";
    }

    // A fade lasts its half second (a switch asked for during one waits for it); one that goes on
    // leaves the player on a dark, dead screen.
    if (!next) {
        switchingSince_ = -1;
    } else if (switchingSince_ < 0) {
        switchingSince_ = now;
    } else if (now - switchingSince_ > kFadeLimit) {
        const std::string to = next->getChildren().empty() ? "a scene" : next->getChildren().front()->className();
        return "the switch to " + to + " has been fading for " + fmt(now - switchingSince_) + " s";
    }
    // The rest is about the screen being played.
    if (next) return {};
    const ScreenState state = screenState();

    // The touch gate: closed only briefly, unless an open exit dialog or the reward popup says why.
    bool gateOpen = engine().store().getBool("touchState", true);
    if (gateOpen || touchGateExplained(host_)) {
        gateClosedSince_ = -1;
    } else if (gateClosedSince_ < 0) {
        gateClosedSince_ = now;
    } else if (now - gateClosedSince_ > kGateLimit) {
        return "the touch gate has been closed for " + fmt(now - gateClosedSince_) + " s on " + d.screenClass();
    }

    // A level's busy lock lasts while an item flies and the scene reacts, then the scene lets go.
    if (!state.frameBusy) {
        busySince_ = -1;
    } else if (busySince_ < 0) {
        busySince_ = now;
    } else if (now - busySince_ > kBusyLimit) {
        return "the busy lock of " + d.screenClass() + " has been held for " + fmt(now - busySince_) + " s";
    }

    // Every level shows its home button soon after it starts, and keeps it, but under the reward
    // popup (which has its own).
    if (isLevelScreen(d.screenClass())) {
        Node* home = host_.findNode("home");
        if ((home && home->isVisibleInTree()) || rewardPopupUp(host_)) {
            homeSeen_ = homeSeen_ || (home && home->isVisibleInTree());
            homeMissingSince_ = -1;
        } else if (homeMissingSince_ < 0) {
            homeMissingSince_ = now;
        } else if (now - homeMissingSince_ > kHomeLimit) {
            return homeSeen_ ? "the home button of " + d.screenClass() + " has been hidden for " +
                                   fmt(now - homeMissingSince_) + " s"
                             : "no home button on " + d.screenClass() + " " + fmt(now - enteredAt_) +
                                   " s after it started";
        }
    }

    // No unbounded growth once the screen has settled.
    if (now - enteredAt_ >= kSettle) {
        ScreenCounts c = countScreen();
        if (!haveBaseline_) {
            baseline_ = c;
            haveBaseline_ = true;
        } else if (std::string grown = screenGrowth(baseline_, c); !grown.empty()) {
            return grown;
        }
        // Actions end: after an event of one kind the screen runs about as many as after the first
        // event of that kind, so an action left behind by every touch shows within a few dozen.
        const std::string kind = event.substr(0, event.find(' '));
        if (!kind.empty()) {
            auto [first, added] = afterKind_.try_emplace(kind, c.actions);
            if (!added && c.actions > first->second + kActionLeak)
                return "actions pile up on " + d.screenClass() + ": " + std::to_string(c.actions) + " after a " +
                       kind + ", " + std::to_string(first->second) + " after the first " + kind;
        }
    }
    return {};
}

int Monkey::run() {
    std::vector<std::string> replayed;
    for (size_t at = 0; at < options_.replay.size();) {
        size_t end = options_.replay.find('\n', at);
        if (end == std::string::npos) end = options_.replay.size();
        std::string line = options_.replay.substr(at, end - at);
        if (line.find_first_not_of(" \t") != std::string::npos && line[line.find_first_not_of(" \t")] != '#')
            replayed.push_back(line);
        at = end + 1;
    }
    const bool replaying = !options_.replay.empty();
    std::string path = options_.scriptPath.empty() ? "monkey-" + std::to_string(options_.seed) + ".script"
                                                   : options_.scriptPath;
    if (!replaying) {
        gScriptFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (gScriptFd < 0) {
            std::fprintf(stderr, "monkey: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            return 2;
        }
    }
    writeLine("# monkey of seed " + std::to_string(options_.seed) + "; replay with its checks:");
    writeLine("#   marigold-headless --seed " + std::to_string(options_.seed) +
              (options_.start.empty() ? "" : " --start " + options_.start) + " --monkey-replay " + path);
    catchFatalSignals();

    std::string failure = check("");
    long done = 0;
    const long events = replaying ? static_cast<long>(replayed.size()) : std::max(0L, options_.events);
    for (; done < events && failure.empty() && !host_.ended(); ++done) {
        std::string line = replaying ? replayed[static_cast<size_t>(done)] : nextEvent();
        writeLine(line);
        std::string message;
        if (host_.runLine(line, static_cast<int>(done + 1), &message) != ScriptStatus::Ok) {
            std::fprintf(stderr, "monkey: event %ld '%s' was refused: %s\n", done + 1, line.c_str(), message.c_str());
            releaseFatalSignals();
            if (gScriptFd >= 0) ::close(gScriptFd);
            gScriptFd = -1;
            return 2;
        }
        if (options_.afterEvent) options_.afterEvent(line);
        failure = check(line);
    }
    releaseFatalSignals();

    int code = 0;
    if (!failure.empty()) {
        writeLine("# invariant failed here: " + failure);
        std::fprintf(stderr, "monkey: seed %u, event %ld: %s (script: %s)\n", options_.seed, done, failure.c_str(),
                     replaying ? "replayed" : path.c_str());
        code = 1;
    } else {
        if (host_.ended()) writeLine("# the game ended");
        std::fprintf(stderr, "monkey: seed %u: %ld events on %s%s, every check held\n", options_.seed, done,
                     options_.start.empty() ? "the launch screen" : options_.start.c_str(),
                     host_.ended() ? " (the game ended)" : "");
    }
    if (gScriptFd >= 0) ::close(gScriptFd);
    gScriptFd = -1;
    if (code == 0 && !options_.keepScript && !replaying) ::unlink(path.c_str());
    return code;
}

}  // namespace

bool readMonkeyOption(int argc, char** argv, int& i, MonkeyOptions& options, std::string* error) {
    std::string a = argv[i];
    if (a != "--monkey" && a != "--monkey-replay") return false;
    if (i + 1 >= argc) {
        *error = a + " needs a value";
        return true;
    }
    std::string v = argv[++i];
    if (a == "--monkey") {
        char* end = nullptr;
        options.events = std::strtol(v.c_str(), &end, 10);
        if (end == v.c_str() || *end != '\0' || options.events < 0) *error = "--monkey takes a number of events";
    } else {
        std::ifstream in(v);
        std::stringstream text;
        text << in.rdbuf();
        options.replay = text.str();
        if (!in || options.replay.empty()) *error = "cannot read the monkey script " + v;
    }
    return true;
}

namespace {

void countNodes(const Node& n, size_t& count) {
    ++count;
    for (const auto& c : n.getChildren()) countNodes(*c, count);
}

// The one limit of growth: a screen may grow a lot while it is played (stickers, paint, food on a
// plate) but not without bound.
bool grewTooMuch(size_t now, size_t baseline, size_t margin) { return now > baseline * 4 + margin; }

}  // namespace

ScreenCounts countScreen() {
    ScreenCounts c;
    if (Scene* s = engine().director().getRunningScene()) countNodes(*s, c.nodes);
    if (Scene* s = engine().director().getNextScene()) countNodes(*s, c.nodes);
    c.actions = engine().actions().totalActions();
    c.listeners = engine().events().listenerCount();
    return c;
}

std::string screenGrowth(const ScreenCounts& baseline, const ScreenCounts& now) {
    if (!grewTooMuch(now.nodes, baseline.nodes, 1500) && !grewTooMuch(now.actions, baseline.actions, 400) &&
        !grewTooMuch(now.listeners, baseline.listeners, 60))
        return {};
    return "growth on " + engine().director().screenClass() + ": nodes " + std::to_string(baseline.nodes) + " -> " +
           std::to_string(now.nodes) + ", actions " + std::to_string(baseline.actions) + " -> " +
           std::to_string(now.actions) + ", listeners " + std::to_string(baseline.listeners) + " -> " +
           std::to_string(now.listeners);
}

bool rewardPopupUp(const HeadlessHost& host) {
    Node* popup = host.findNode("levelUpMenu");
    return popup && popup->isVisibleInTree();
}

bool touchGateExplained(const HeadlessHost& host) { return screenState().exitDialogShown || rewardPopupUp(host); }

std::vector<std::string> monkeyScreens() { return gameScreens(); }

bool startOnScreen(HeadlessHost& host, const std::string& screen, std::string* error) {
    return host.startOn(screen, error);
}

int runMonkey(HeadlessHost& host, const MonkeyOptions& options) { return Monkey(host, options).run(); }

}  // namespace mg
