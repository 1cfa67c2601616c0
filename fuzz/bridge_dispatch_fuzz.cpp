// libFuzzer target: messages from the app's Java side through the game's whole handling — the
// bridge's incoming queue, the reply registry's dispatch and the handlers the live screens
// registered (banner fitting, the interstitial overlay) — on the headless game with the simulated
// Java side, the director ticking between messages so deferred handlers and the Java side's answers
// run.
//
// An input is lines, each one message as the Java side sends it (a lone NUL stands for a null
// string at the native entry point); a tick follows every message and an empty line waits a sixth
// of a second. Building a screen costs a hundred times more than an input, so the game lives
// across inputs: each start of kStages is played for kInputsPerScreen inputs, then the game boots
// afresh on the next one. Inputs thus meet every moment of a screen's life, the overlay's and the banner's
// timings included. Every input is written to "dispatch-history-PID.txt" before it runs, so a crash
// leaves what led to it; MARIGOLD_DISPATCH_REPLAY=FILE replays such a file with the same checks.
//
// After every input: the game has not ended, the screen is squeezed no further than banner fitting
// allows and never sideways, the touch gate is not left closed without a dialog to explain it, the
// reply registry holds at most one entry per group, and the screen does not grow without bound.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/director.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/message_bridge.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/monkey.h"

extern "C" void __sanitizer_report_error_summary(const char* summary);

namespace {

// The screens inputs are played on, and the host script lines that bring each to its first moment.
struct Stage {
    const char* screen;
    const char* lines;
};
const Stage kStages[] = {
    {"MainMenu", ""},                         // banner requested, its height awaited
    {"3", ""},                                // a level: the ad overlay up, then the interstitial
    {"MainMenu", "key back\nwait 0.7"},       // the exit dialog over the menu
    {"8", ""},                                // the nail-polish frame and its own overlay
    {"GamePlaySceneSelection", "wait 0.2"},   // the hub
    {"1", "wait 2.1"},                        // a level with the interstitial showing
    {"LevelUp", "wait 0.5"},                  // the reward popup over a level
    {"5", "key back\nwait 0.7"},              // the exit dialog over a level's overlay
    {"GamePlaySceneSnapShot", "wait 0.2"},    // the photo
    {"Splash", ""},                           // before the menu
};
constexpr size_t kStageCount = sizeof kStages / sizeof kStages[0];

constexpr long kInputsPerScreen = 3000;
constexpr int kMaxTicks = 45;  // per input (1.5 s), so a run of blank lines cannot stall the fuzzer
constexpr int kBlankLineTicks = 5;
constexpr double kGateLimit = 12;  // seconds the touch gate may stay closed without a dialog
constexpr long kGrowthEvery = 64;  // inputs between counts of the screen's nodes and actions

// --- failures -----------------------------------------------------------------------------------

[[noreturn]] void fail(const std::string& what) {
    // Through the sanitizer's report channel: the fuzzer closes the game's stderr (the bridge's
    // error lines would fill the logs).
    std::string line = "bridge_dispatch_fuzz: " + what;
    __sanitizer_report_error_summary(line.c_str());
    __builtin_trap();
}

// --- the history of the inputs on the current screen ----------------------------------------------

class History {
public:
    ~History() { close(); }
    // A new history for a fresh game on stage `stage`.
    void start(size_t stage) {
        if (path_.empty()) path_ = "dispatch-history-" + std::to_string(::getpid()) + ".txt";
        close();
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        write("stage " + std::to_string(stage) + "\n");
    }
    // One input as a line of hex digits, written before it runs.
    void add(const uint8_t* data, size_t size) {
        static const char digits[] = "0123456789abcdef";
        buffer_.clear();
        for (size_t i = 0; i < size; ++i) {
            buffer_ += digits[data[i] >> 4];
            buffer_ += digits[data[i] & 15];
        }
        buffer_ += '\n';
        write(buffer_);
    }
    // A clean end leaves nothing behind.
    void remove() {
        close();
        if (!path_.empty()) ::unlink(path_.c_str());
    }

private:
    void write(const std::string& text) {
        for (size_t done = 0; fd_ >= 0 && done < text.size();) {
            ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::string path_, buffer_;
    int fd_ = -1;
};

// --- the game -----------------------------------------------------------------------------------

void endSession();

class Session {
public:
    // Boots the game afresh on the next stage when the current one has had its share of inputs.
    mg::HeadlessHost& host() {
        if (!host_ || inputs_ >= kInputsPerScreen) boot(host_ ? (stage_ + 1) % kStageCount : firstStage());
        return *host_;
    }
    void boot(size_t stage);
    void play(const uint8_t* data, size_t size);
    void check();
    History& history() { return history_; }
    // At exit: the game and its files go (once; every boot asks for it).
    void end() {
        if (host_) host_.reset();
        history_.remove();
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }

private:
    // Workers of one run start on different screens.
    static size_t firstStage() { return static_cast<size_t>(::getpid()) % kStageCount; }
    void runStageLines(const char* lines);

    std::unique_ptr<mg::HeadlessHost> host_;
    History history_;
    std::string root_;
    size_t stage_ = 0;
    long inputs_ = 0;
    double gateClosedSince_ = -1;
    bool haveBaseline_ = false;
    mg::ScreenCounts baseline_;
};

void Session::boot(size_t stage) {
    if (root_.empty()) {
        // Memory-backed when the machine has it: every tick that writes a setting fsyncs the store.
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base) + "/marigold-dispatch-fuzz-XXXXXX";
        if (char* dir = ::mkdtemp(tmpl.data())) root_ = dir;
    }
    host_.reset();
    // Each game starts from the launch defaults: the store file of the last one goes.
    std::error_code ec;
    std::filesystem::remove(root_ + "/settings.json", ec);
    std::filesystem::remove(root_ + "/settings.json.journal", ec);
    stage_ = stage;
    inputs_ = 0;
    gateClosedSince_ = -1;
    haveBaseline_ = false;
    history_.start(stage);

    mg::HeadlessOptions options;
    options.writable = root_;
    options.simulatedJava = true;
    options.decodeThreads = 0;  // no threads of ours under the fuzzer
    host_ = std::make_unique<mg::HeadlessHost>();
    std::string error;
    if (!host_->boot(options, &error)) fail("cannot boot the game: " + error);
    if (!mg::startOnScreen(*host_, kStages[stage].screen, &error)) fail(error);
    runStageLines(kStages[stage].lines);
    // The game goes down before the services it reaches: exit handlers run in reverse order, so
    // this one, made after the services came up, runs before they go.
    std::atexit(endSession);
}

void Session::runStageLines(const char* lines) {
    std::istringstream in(lines);
    std::string line, message;
    while (std::getline(in, line))
        if (host_->runLine(line, 0, &message) != mg::ScriptStatus::Ok) fail("stage line '" + line + "': " + message);
}

void Session::play(const uint8_t* data, size_t size) {
    ++inputs_;
    host_->trace().clear();  // nobody reads it here; it would grow with every message
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    mg::Bridge& bridge = mg::engine().bridge();
    int ticks = 0;
    for (size_t at = 0; at <= rest.size() && ticks < kMaxTicks && !host_->ended();) {
        size_t end = rest.find('\n', at);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view line = rest.substr(at, end - at);
        at = end + 1;
        if (line.empty()) {
            if (at > rest.size()) break;  // the end of the input, not a blank line
            host_->advanceTicks(kBlankLineTicks);
            ticks += kBlankLineTicks;
            continue;
        }
        if (line == std::string_view("\0", 1)) bridge.rejectFromJava("CPPNativeCallHandler was given null");
        else bridge.receiveFromJava(std::string(line));
        host_->advanceTicks(1);
        ++ticks;
    }
    // The Java side's answers to what the last handlers sent arrive too.
    host_->advanceTicks(1);
}

void Session::check() {
    if (host_->ended()) fail("a message ended the game");
    mg::Director& d = mg::engine().director();
    const std::string screen = d.screenClass();

    // Banner fitting squeezes the screen's layer to between half and all of the height, never sideways.
    if (mg::Scene* running = d.getRunningScene(); running && !running->getChildren().empty()) {
        const mg::Node& layer = *running->getChildren().front();
        if (layer.getScaleY() < 0.5f || layer.getScaleY() > 1.0f || layer.getScaleX() != 1.0f)
            fail("the layer of " + screen + " is scaled " + std::to_string(layer.getScaleX()) + " x " +
                 std::to_string(layer.getScaleY()));
    }

    // Replies never close the touch gate for long; a dialog, the popup or a capture may.
    if (mg::engine().store().getBool("touchState", true) || d.getNextScene() ||
        mg::touchGateExplained(*host_)) {
        gateClosedSince_ = -1;
    } else if (gateClosedSince_ < 0) {
        gateClosedSince_ = d.time();
    } else if (d.time() - gateClosedSince_ > kGateLimit) {
        fail("the touch gate has stayed closed on " + screen);
    }

    // Every registration replaces its own entry (the loading overlay listens for both of the ad's
    // answers at once).
    mg::ReplyRegistry& registry = mg::game().replies();
    if (registry.count("returnFromBanner") > 1 || registry.count("returnFromAD") > 1 || registry.count("onCloseReturn") > 1)
        fail("the reply registry holds " + std::to_string(registry.size()) + " entries");

    if (inputs_ % kGrowthEvery != 0 || d.getNextScene()) return;
    mg::ScreenCounts c = mg::countScreen();
    if (!haveBaseline_) {
        baseline_ = c;
        haveBaseline_ = true;
    } else if (std::string grown = mg::screenGrowth(baseline_, c); !grown.empty()) {
        fail(grown);
    }
}

// Never destroyed by itself: end() takes the game down while the services it reaches are still up.
Session& session() {
    static Session* s = new Session;
    return *s;
}

void endSession() { session().end(); }

// Bytes of a history line, or empty when it is not hex.
std::vector<uint8_t> fromHex(const std::string& line) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < line.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Plays a history file again: the same stage, the same inputs, the same checks after each.
int replay(const char* path) {
    std::ifstream in(path);
    std::string line;
    size_t stage = 0;
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "stage %zu", &stage) != 1 || stage >= kStageCount) {
        std::fprintf(stderr, "bridge_dispatch_fuzz: %s is not a history file\n", path);
        return 2;
    }
    Session& s = session();
    s.boot(stage);
    long n = 0;
    while (std::getline(in, line)) {
        std::vector<uint8_t> input = fromHex(line);
        s.host();
        s.play(input.data(), input.size());
        s.check();
        ++n;
    }
    std::fprintf(stderr, "bridge_dispatch_fuzz: %ld inputs on stage %zu replayed, every check held\n", n, stage);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mg::setLogToStderr(false);
    if (const char* path = std::getenv("MARIGOLD_DISPATCH_REPLAY")) std::exit(replay(path));
    // The game lives across inputs, so what one input allocates for the next is no leak (leaks are
    // still looked for at exit); and the bridge writes every bad message's error line to stderr.
    static std::vector<char*> args(*argv, *argv + *argc);
    auto given = [&](const char* flag) {
        for (char* a : args)
            if (std::strncmp(a, flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    static char noLeaks[] = "-detect_leaks=0", quiet[] = "-close_fd_mask=2";
    if (!given("-detect_leaks=")) args.insert(args.begin() + 1, noLeaks);
    if (!given("-close_fd_mask=")) args.insert(args.begin() + 1, quiet);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session& s = session();
    s.host();
    s.history().add(data, size);
    s.play(data, size);
    s.check();
    return 0;
}
