// Headless host: virtual clock, script replay, screenshots and the JSON-lines trace.
#include "platform/headless/headless_host.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "app/game_entry.h"
#include "engine/action/action.h"
#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "engine/app/tick_hooks.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/renderer.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/audio/recording_backend.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/bridge/bridge_message.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "platform/standin/host_session.h"
#include "platform/standin/java_standin.h"

namespace mg {

// Observes the trace from construction to destruction. As a member of the host it outlives the
// body of the host's destructor, so events emitted while the game shuts down can still be printed.
class HeadlessHost::Printer : public TraceObserver {
public:
    FILE* out = nullptr;
    Printer() { engine().trace().addObserver(this); }
    ~Printer() override { engine().trace().removeObserver(this); }
    void onTraceEvent(const TraceEvent& e) override {
        // Until setTraceOutput gives a file, events are dropped, not kept for later.
        if (!out) return;
        std::string line = e.toJson();
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
    }
};

namespace {

bool isDirectory(const std::string& p) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool parseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole word must be a finite number: "1.5" and "1e3" pass, while "5s", "nan" and "inf"
    // fail. On failure the caller's value stays untouched, which lets drag keep its default.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Collects nodes in drawing order (global z after local order), as the renderer draws them.
void drawOrder(Node* node, std::vector<Node*>& out) {
    const auto& kids = node->sortedChildren();
    size_t i = 0;
    // Relies on the children being sorted by local z: those below zero are drawn behind their
    // parent, the rest in front. Children at -1, 0 and 2 give the order -1, node, 0, 2, each with
    // its own subtree.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i].get(), out);
    out.push_back(node);
    for (; i < kids.size(); ++i) drawOrder(kids[i].get(), out);
}

}  // namespace

HeadlessHost::HeadlessHost() : printer_(std::make_unique<Printer>()) {}

HeadlessHost::~HeadlessHost() {
    // The game goes down first, while its log and writable folder still exist.
    shutDownGame(app_);
    // The file may be in a folder removed below; another host may have taken the log since.
    if (!logPath_.empty() && logFile() == logPath_) setLogFile("");
    // Only a temporary folder made by boot is removed; a folder named in the options stays with
    // its files.
    if (ownsWritable_ && !writable_.empty()) {
        std::string cmd = "rm -rf '" + writable_ + "'";
        // The path stands in single quotes for the shell. A quote inside it would end the quoting
        // early, so such a folder is left in place.
        if (writable_.find('\'') == std::string::npos) (void)std::system(cmd.c_str());
    }
}

void HeadlessHost::setTraceOutput(FILE* out) { printer_->out = out; }

bool HeadlessHost::boot(const HeadlessOptions& options, std::string* error) {
    // Boot only switches the helper on; a false option leaves the current setting as it is.
    if (options.touchHelper) setGameTouchHelper(true);
    GameOptions game;
    game.promotionServer = options.promotionServer;
    game.art = options.art;
    game.language = options.language;
    game.playTimeMinutes = options.playTimeMinutes;
    return boot(options, makeGameApplication(game), error);
}

bool HeadlessHost::boot(const HeadlessOptions& options, std::unique_ptr<Application> app, std::string* error) {
    options_ = options;
    std::string looked;
    // With no folder given, the default lookup also fills `looked`, which stands in for the path
    // in the error message.
    std::string resources = options.resources.empty() ? defaultResourceFolder(&looked) : options.resources;
    if (resources.empty() || !isDirectory(resources)) {
        if (error) *error = "resource folder not found: " + (resources.empty() ? looked : resources);
        return false;
    }
    if (options.writable.empty()) {
        // mkdtemp writes the chosen name over the X's, so this has to be a modifiable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/marigold-XXXXXX";
        char* made = ::mkdtemp(tmpl);
        if (!made) {
            if (error) *error = "cannot make a temporary writable folder";
            return false;
        }
        writable_ = made;
        ownsWritable_ = true;
    } else {
        // Made when missing, as the desktop game does; absolute, so its files are found by full path.
        writable_ = absolutePath(options.writable);
        if (!makeFolders(writable_)) {
            if (error) *error = "cannot make the writable folder " + options.writable;
            return false;
        }
    }
    // Every line goes to the log file and the trace; the terminal shows only warnings unless asked for
    // more, as the desktop game's does.
    setDebugLinesToStderr(options.verbose);
    logPath_ = joinPath(writable_, "marigold.log");
    // A log that cannot be written does not stop the boot. The emptied path tells the destructor
    // that there is no log of this host to detach.
    if (!setLogFile(logPath_)) {
        warn("cannot write the log file " + logPath_);
        logPath_.clear();
    }
    EngineStart start;
    start.resourceRoot = resources;
    start.writableFolder = writable_;
    start.seed = options.seed;
    start.decodeThreads = options.decodeThreads;
    engine().start(start);
    // Nothing is heard, but a sound the desktop could not decode is traced as failed here too.
    auto audio = std::make_unique<RecordingBackend>();
    audio->checkFileHeaders(true);
    engine().audio().setBackend(std::move(audio));
    Application::setPlatform(this);
    JavaStandIn::Options java;
    java.mode = options.simulatedJava ? JavaStandIn::Mode::Simulated : JavaStandIn::Mode::Silent;
    java.noAds = options.noAds;
    java.albumFolder = joinPath(writable_, "album");
    JavaStandIn::install(java);

    Director& director = engine().director();
    director.setView(View::create("headless", {static_cast<float>(options.width),
                                                      static_cast<float>(options.height)}));
    app_ = std::move(app);
    // By now the engine runs and app_ is null. The script commands that use the application test
    // for this themselves.
    if (!app_) {
        if (error) *error = "no application";
        return false;
    }
    app_->initSurfaceAttributes();
    app_->applicationDidFinishLaunching();
    return true;
}

bool HeadlessHost::startOn(const std::string& screen, std::string* error) {
    auto scene = makeGameScene(screen);
    if (!scene) {
        if (error) *error = "no screen " + screen;
        return false;
    }
    // The switch has no transition time. The tick that follows gives the director a frame on the
    // new scene before the caller looks at it.
    engine().director().replaceScene(std::move(scene), 0);
    advanceTicks(1);
    return true;
}

// Recorded only: the stand-in traces the request ("link"), nothing leaves the machine.
void HeadlessHost::openURL(const std::string& url) {
    if (JavaStandIn* java = JavaStandIn::current()) java->openLink(url);
}

// Only sets a flag, so the tick that asked for the end still completes. advanceTicks and runScript
// then stop, and nothing in the host clears the flag again.
void HeadlessHost::endApplication() { ended_ = true; }

void HeadlessHost::advanceTicks(long long ticks) {
    Director& d = engine().director();
    for (long long i = 0; i < ticks && !ended_; ++i) {
        // The virtual clock does not run ahead of captures and transfers: what they finish is seen
        // on the next tick, on every run alike.
        waitForOutsideWork();
        d.tick();
        if (afterTick_) afterTick_();
        // Counts only ticks run directly while recording. Ticks caused by a script line are
        // already covered by that line in the transcript, and counting them would make a replay
        // wait twice.
        if (transcript_ && scriptDepth_ == 0) ++unrecordedTicks_;
    }
}

void HeadlessHost::advance(double seconds) {
    // Whole ticks; the tolerance absorbs the single-precision frame interval (1/30 s as a float).
    double interval = engine().director().getAnimationInterval();
    // With 1/30 s held as a float, 1 second divides to about 29.999998, which would round down to
    // 29 ticks; the added 0.001 makes it 30. A real remainder is dropped: 0.05 s is 1.5 intervals
    // and runs 1 tick.
    advanceTicks(static_cast<long long>(std::floor(seconds / interval + 1e-3)));
}

void HeadlessHost::touch(TouchPhase phase, Vec2 designPoint) {
    // Through device pixels and back, as a finger on the window would arrive.
    View* view = engine().director().getView();
    Vec2 point = view ? view->deviceToDesign(view->designToDevice(designPoint)) : designPoint;
    // Touches made by a script are left out because runScript has recorded the line behind them.
    // The point is written as it was given, before the trip through device pixels, so a replay
    // makes the same trip once.
    if (transcript_ && scriptDepth_ == 0) {
        char line[96];
        const char* verb = phase == TouchPhase::Began ? "press" : phase == TouchPhase::Moved ? "move" : "release";
        std::snprintf(line, sizeof line, "%s %.3f %.3f", verb, designPoint.x, designPoint.y);
        record(line);
    }
    // A press takes a new id, and the moves and release after it reuse that id. The host thus
    // follows one finger at a time: a second press before a release would take over the later
    // moves.
    if (phase == TouchPhase::Began) activeTouch_ = nextTouchId_++;
    engine().events().dispatchTouch(phase, activeTouch_, point);
}

// Press and release fall between the same two ticks, so no game time passes during a tap.
void HeadlessHost::tap(Vec2 p) {
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
}

// Runs one tick before each move and one before the release, so 10 moves take 11 ticks. With 4
// moves from x 0 to 100 the finger reports 25, 50, 75 and 100. With 0 moves the loop and its
// division are skipped, and the release comes at the end point after one tick.
void HeadlessHost::drag(Vec2 from, Vec2 to, int moves) {
    touch(TouchPhase::Began, from);
    for (int i = 1; i <= moves; ++i) {
        advanceTicks(1);
        float t = static_cast<float>(i) / static_cast<float>(moves);
        touch(TouchPhase::Moved, from + (to - from) * t);
    }
    advanceTicks(1);
    touch(TouchPhase::Ended, to);
}

void HeadlessHost::rub(Vec2 tool, Vec2 target, int moves) {
    touch(TouchPhase::Began, tool);
    advanceTicks(1);
    touch(TouchPhase::Moved, target);
    for (int k = 0; k < moves; ++k) {
        advanceTicks(1);
        // Small strokes back and forth over the target, as a finger rubs.
        float dx = (k % 2 == 0) ? 8.0f : -8.0f;
        // Together the two signs visit the corners (8, 4), (-8, 4), (8, -4) and (-8, -4) in turn,
        // so successive strokes differ in position even when the target stands still.
        float dy = (k % 4 < 2) ? 4.0f : -4.0f;
        touch(TouchPhase::Moved, target + Vec2{dx, dy});
    }
    advanceTicks(1);
    touch(TouchPhase::Ended, target);
}

Node* HeadlessHost::findNode(const std::string& path) const {
    Scene* scene = engine().director().sceneOnScreen();
    if (!scene) return nullptr;
    std::string first = path, rest;
    size_t slash = path.find('/');
    // Only the first slash splits: "Panel/Row/Icon" looks for "Panel" anywhere in the scene and
    // for "Row/Icon" below it.
    if (slash != std::string::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    std::vector<Node*> order;
    drawOrder(scene, order);
    // The sort must be stable: nodes with equal global z keep the order drawOrder gave them. The
    // last entry is then the front-most, which is why the search runs backwards. Visibility plays
    // no part, so hidden nodes are found as well.
    std::stable_sort(order.begin(), order.end(),
                     [](Node* a, Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->getName() == first) {
            if (rest.empty()) return *it;
            // Only the front-most node of the first name is tried. If the rest of the path is
            // missing there, the result is null, even when a node of that name further back has
            // such a child. A lookup that gives back the starting node also counts as missing.
            return (*it)->getChildByPath(rest) == *it ? nullptr : (*it)->getChildByPath(rest);
        }
    return nullptr;
}

Vec2 HeadlessHost::nodeCentre(const Node* node) const {
    Size s = node->getContentSize();
    // The box starts in the node's own coordinates, so the world transform brings in the position
    // and scale of its ancestors too.
    Rect box = node->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
    return {box.midX(), box.midY()};
}

bool HeadlessHost::writeShot(const std::string& name, std::string* error) {
    Director& d = engine().director();
    // Draws the present state without a tick, so a shot does not move the game's clock.
    d.renderFrame();
    const Canvas& c = d.renderer().screen();
    Image img;
    img.width = c.width();
    img.height = c.height();
    // Four bytes a pixel; 960 by 640 makes 2,457,600 bytes. The cast comes first so that the
    // product is worked out in size_t, not int.
    img.pixels.assign(c.pixels(), c.pixels() + static_cast<size_t>(c.width()) * c.height() * 4);
    // The folder of the shots is made when the first one is written.
    std::error_code ec;
    // The error code keeps this call from throwing on a file system error. It is not looked at,
    // since a folder that could not be made shows up as a failed write below.
    std::filesystem::create_directories(options_.outDir.empty() ? "." : options_.outDir, ec);
    std::string path = joinPath(options_.outDir, name + ".png");
    if (!encodePng(img, path, 1)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

// All the fields must match, and an empty list matches every event. A bare name asks only that the
// field exists. With "=" the text must be equal, split at the first one, so "url=a=b" compares url
// with "a=b".
bool HeadlessHost::matchesFields(const TraceEvent& e, const std::vector<std::string>& fields) const {
    for (const auto& f : fields) {
        size_t eq = f.find('=');
        if (eq == std::string::npos) {
            if (!e.field(f)) return false;
            continue;
        }
        std::string key = f.substr(0, eq), value = f.substr(eq + 1);
        if (!e.field(key) || e.fieldText(key) != value) return false;
    }
    return true;
}

void HeadlessHost::recordScript(std::string* out) {
    // Keeps the caller's pointer, so the string must live until recording is stopped with null.
    // Ticks run before this call are forgotten.
    transcript_ = out;
    unrecordedTicks_ = 0;
}

void HeadlessHost::record(const std::string& line) {
    if (!transcript_) return;
    // Ticks that passed since the last entry go out as one wait ahead of the new line, which keeps
    // the replay in step.
    if (unrecordedTicks_ > 0) {
        // Enough digits that the wait runs exactly these ticks again.
        char wait[64];
        // At 1/30 s, 30 ticks become "wait 1.000000", which advance turns back into 30 ticks.
        std::snprintf(wait, sizeof wait, "wait %.6f\n",
                      static_cast<double>(unrecordedTicks_) * engine().director().getAnimationInterval());
        *transcript_ += wait;
        unrecordedTicks_ = 0;
    }
    *transcript_ += line;
    *transcript_ += '\n';
}

int HeadlessHost::runScript(const std::string& text, const std::string& scriptName) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Counts scripts in progress, so one started while another runs has depth 2 and is not
    // recorded. The guard below lowers the count on every way out, including the early return on a
    // failed line.
    ++scriptDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{scriptDepth_};
    while (std::getline(in, line)) {
        ++lineNo;
        // The line is recorded before it runs, so that pending ticks are written ahead of it.
        // Blank and comment-only lines are skipped; a command keeps its trailing comment.
        if (scriptDepth_ == 1) {
            const std::string code = line.substr(0, line.find('#'));
            if (code.find_first_not_of(" \t\r") != std::string::npos) record(line);
        }
        std::string message;
        ScriptStatus status = runLine(line, lineNo, &message);
        if (status != ScriptStatus::Ok) {
            std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), lineNo, message.c_str());
            return status == ScriptStatus::ExpectFailed ? 1 : 2;
        }
        // Once the game has ended, the remaining lines are not run, expectations included, and the
        // script counts as passed.
        if (ended_) break;
    }
    return 0;
}

// One script line being run: its words (the first is the command) and how it reports.
struct HeadlessHost::ScriptLine {
    HeadlessHost& host;
    std::string text;                // the line without its comment
    std::vector<std::string> words;
    // Borrowed from the caller of runLine and written through without a check, so it must not be
    // null.
    std::string* message;

    // Returns the status as well as setting the message, so a command can report and leave in one
    // statement. This kind ends a script with exit code 2.
    ScriptStatus error(const std::string& m) {
        *message = m;
        return ScriptStatus::ScriptError;
    }
    // For a well-formed line whose expectation does not hold; it ends a script with exit code 1.
    ScriptStatus failed(const std::string& m) {
        *message = m;
        return ScriptStatus::ExpectFailed;
    }
    // A point is "X Y" or "@PATH" at words[i]; advances i past it.
    bool readPoint(size_t& i, Vec2* out, std::string* err) const {
        // On success i moves by one word for "@PATH" and by two for "X Y", so calls can be chained
        // and the caller can compare i with the word count to spot leftovers. On failure i and the
        // point stay unchanged.
        if (i >= words.size()) {
            *err = "missing point";
            return false;
        }
        if (words[i][0] == '@') {
            Node* n = host.findNode(words[i].substr(1));
            if (!n) {
                *err = "no node " + words[i];
                return false;
            }
            *out = host.nodeCentre(n);
            ++i;
            return true;
        }
        double x, y;
        if (i + 1 >= words.size() || !parseNumber(words[i], &x) || !parseNumber(words[i + 1], &y)) {
            *err = "bad point";
            return false;
        }
        *out = {static_cast<float>(x), static_cast<float>(y)};
        i += 2;
        return true;
    }
    // "@PATH" at words[i] as a node, or null with the error set.
    Node* readNode(size_t i, const std::string& usage, ScriptStatus* status) {
        // The path must be the last word. The count is tested first, so words[i] is read only when
        // it exists. On success the status is left alone: callers start it at Ok and return it
        // when the node is null.
        if (words.size() != i + 1 || words[i][0] != '@') {
            *status = error(usage);
            return nullptr;
        }
        Node* n = host.findNode(words[i].substr(1));
        if (!n) *status = error("no node " + words[i]);
        return n;
    }
};

namespace {

using Line = HeadlessHost::ScriptLine;

// Shared by the four single-point commands. With `tap` set the phase is not used, as a tap sends
// both of its own.
ScriptStatus touchCommand(Line& l, TouchPhase phase, bool tap) {
    const std::string& cmd = l.words[0];
    size_t i = 1;
    Vec2 p;
    std::string err;
    if (!l.readPoint(i, &p, &err)) return l.error(cmd + ": " + err);
    if (i != l.words.size()) return l.error(cmd + ": unexpected words");
    if (tap) l.host.tap(p);
    else l.host.touch(phase, p);
    return ScriptStatus::Ok;
}

}  // namespace

const HeadlessHost::ScriptTable& HeadlessHost::scriptCommands() {
    // Built once, on the first call. The entries are plain function pointers, so a command cannot
    // capture anything and reaches the host only through its Line.
    static const ScriptTable table = {
        {"wait", [](Line& l) {
             double s;
             if (l.words.size() != 2 || !parseNumber(l.words[1], &s) || s < 0) return l.error("wait takes seconds");
             l.host.advance(s);
             return ScriptStatus::Ok;
         }},
        {"tap", [](Line& l) { return touchCommand(l, TouchPhase::Ended, true); }},
        {"press", [](Line& l) { return touchCommand(l, TouchPhase::Began, false); }},
        {"move", [](Line& l) { return touchCommand(l, TouchPhase::Moved, false); }},
        {"release", [](Line& l) { return touchCommand(l, TouchPhase::Ended, false); }},
        {"drag", [](Line& l) {
             size_t i = 1;
             Vec2 a, b;
             std::string err;
             if (!l.readPoint(i, &a, &err) || !l.readPoint(i, &b, &err)) return l.error("drag: " + err);
             double n = 10;
             // The count is optional and is consumed as it is tested. "drag 0 0 100 0 4" has i at
             // 5 after the points and at 6, the word count, after the number; any further word is
             // rejected below. A fraction is cut off, so 2.5 makes 2 moves.
             if (i < l.words.size() && (!parseNumber(l.words[i++], &n) || n < 1)) return l.error("drag: bad move count");
             if (i != l.words.size()) return l.error("drag: unexpected words");
             l.host.drag(a, b, static_cast<int>(n));
             return ScriptStatus::Ok;
         }},
        {"rub", [](Line& l) {
             size_t i = 1;
             Vec2 tool, target;
             double n;
             std::string err;
             if (!l.readPoint(i, &tool, &err) || !l.readPoint(i, &target, &err)) return l.error("rub: " + err);
             // Unlike drag, rub needs its count. Zero is allowed: the tool is carried to the
             // target and released without strokes.
             if (i + 1 != l.words.size() || !parseNumber(l.words[i], &n) || n < 0)
                 return l.error("rub: bad move count");
             l.host.rub(tool, target, static_cast<int>(n));
             return ScriptStatus::Ok;
         }},
        {"key", [](Line& l) {
             if (l.words.size() != 2 || l.words[1] != "back") return l.error("key takes: back");
             // Down and up are sent with no tick between them.
             engine().events().dispatchKey(KeyCode::Back, true);
             engine().events().dispatchKey(KeyCode::Back, false);
             return ScriptStatus::Ok;
         }},
        {"send", [](Line& l) {
             if (l.words.size() < 2) return l.error("send takes a name");
             const std::string& name = l.words[1];
             std::string params = l.text.substr(l.text.find(name) + name.size());
             // Blanks before the parameters are dropped. When nothing is left, the message goes
             // out without a parameter field.
             size_t first = params.find_first_not_of(" \t");
             params = first == std::string::npos ? "" : params.substr(first);
             // The name is quoted as JSON; the parameters are the script's own JSON object.
             BridgeMessage message;
             message.name = name;
             std::string json = encodeBridgeMessage(message);
             // Inserts just before the last character, which must be the closing brace of the
             // encoded message. Parameters {"a":1} thus end up as ,"calling_method_params":{"a":1}
             // inside the object. The text is not checked here, so the script has to supply valid
             // JSON.
             if (!params.empty()) json.insert(json.size() - 1, ",\"calling_method_params\":" + params);
             engine().bridge().receiveFromJava(json);
             return ScriptStatus::Ok;
         }},
        {"shot", [](Line& l) {
             if (l.words.size() != 2) return l.error("shot takes a name");
             std::string err;
             if (!l.host.writeShot(l.words[1], &err)) return l.error(err);
             return ScriptStatus::Ok;
         }},
        {"background", [](Line& l) {
             if (!l.host.app_) return l.error("no application");
             l.host.app_->applicationDidEnterBackground();
             // Flushed after the application's handler, so values stored while going to the
             // background are included.
             engine().store().flush();
             return ScriptStatus::Ok;
         }},
        {"foreground", [](Line& l) {
             if (!l.host.app_) return l.error("no application");
             l.host.app_->applicationWillEnterForeground();
             return ScriptStatus::Ok;
         }},
        {"gate", [](Line& l) {
             if (l.words.size() != 1) return l.error("gate takes nothing");
             if (!showParentalGate()) return l.error("gate: no screen to lay it over");
             return ScriptStatus::Ok;
         }},
        {"mark", [](Line& l) {
             // Moves the cursor past everything recorded so far, so later trace expectations look
             // only at newer events.
             l.host.cursor_ = l.host.recorder_.events().size();
             return ScriptStatus::Ok;
         }},
        {"inspect", [](Line& l) {
             ScriptStatus status = ScriptStatus::Ok;
             Node* n = l.readNode(1, "inspect takes @PATH", &status);
             if (!n) return status;
             Vec2 c = l.host.nodeCentre(n);
             // Reports through the trace, so the same script can go on to check these fields with
             // "expect trace node". The path is given without its "@".
             engine().trace().emit("node", {{"path", l.words[1].substr(1)},
                                             {"class", n->className()},
                                             {"visible", n->isVisibleInTree()},
                                             {"opacity", static_cast<long long>(n->getOpacity())},
                                             {"x", static_cast<double>(c.x)},
                                             {"y", static_cast<double>(c.y)},
                                             {"actions", static_cast<long long>(n->getNumberOfRunningActions())}});
             return ScriptStatus::Ok;
         }},
        {"expect", [](Line& l) {
             if (l.words.size() < 2) return l.error("expect what?");
             const auto& kinds = expectations();
             auto it = kinds.find(l.words[1]);
             if (it == kinds.end()) return l.error("unknown expectation: " + l.words[1]);
             // The handler gets the whole line, so its own arguments start at words[2].
             return it->second(l);
         }},
    };
    return table;
}

const HeadlessHost::ScriptTable& HeadlessHost::expectations() {
    // Serves both "visible" and "hidden" and reads words[1] to know which was asked, since a table
    // entry cannot carry an argument.
    auto visibility = [](Line& l) {
        const std::string& what = l.words[1];
        if (l.words.size() != 3 || l.words[2][0] != '@') return l.error("expect " + what + " @PATH");
        ScriptStatus status = ScriptStatus::Ok;
        Node* n = l.readNode(2, "expect " + what + " @PATH", &status);
        if (!n) return status;
        bool visible = n->isVisibleInTree();
        // The right side is true only for "visible". For "hidden" on a visible node this compares
        // true with false, and the expectation fails.
        if (visible != (what == "visible"))
            return l.failed("expected " + l.words[2] + " " + what + ", it is " + (visible ? "visible" : "hidden"));
        return ScriptStatus::Ok;
    };
    auto traced = [](Line& l) {
        const std::string& what = l.words[1];
        if (l.words.size() < 3) return l.error("expect " + what + " EVENT [FIELD=VALUE...]");
        HeadlessHost& host = l.host;
        std::vector<std::string> fields(l.words.begin() + 3, l.words.end());
        const auto& events = host.recorder_.events();
        // Searches from the cursor and, on a match, moves it just past the event, so successive
        // expectations must be met in order, with other events allowed between. For events A, B,
        // A, expecting B leaves the cursor at 2; expecting A then matches the last one, while a
        // second B would fail.
        for (size_t i = host.cursor_; i < events.size(); ++i)
            if (events[i].name == l.words[2] && host.matchesFields(events[i], fields)) {
                if (what == "no-trace") return l.failed("unexpected trace event " + events[i].toJson());
                host.cursor_ = i + 1;
                return ScriptStatus::Ok;
            }
        // A passed "no-trace" leaves the cursor where it was, so the same stretch can still be
        // searched for other events.
        if (what == "no-trace") return ScriptStatus::Ok;
        std::string last = "none";
        // The index is tested before it is lowered, which lets an unsigned counter stop at the
        // cursor without wrapping. With 5 events and the cursor at 3 it visits 4, then 3.
        for (size_t i = events.size(); i-- > host.cursor_;)
            if (events[i].name == l.words[2]) {
                last = events[i].toJson();
                break;
            }
        return l.failed("no trace event " + l.words[2] + " matching; last " + l.words[2] + " after the cursor: " + last);
    };
    static const ScriptTable table = {
        {"scene", [](Line& l) {
             if (l.words.size() != 3) return l.error("expect scene CLASS");
             std::string seen = engine().director().screenClass();
             if (seen != l.words[2]) return l.failed("expected scene " + l.words[2] + ", running scene is " + seen);
             return ScriptStatus::Ok;
         }},
        {"store", [](Line& l) {
             if (l.words.size() != 4) return l.error("expect store KEY VALUE");
             std::string seen = engine().store().valueText(l.words[2]);
             // Compared as text, and the expected value is a single word, so a stored value with a
             // space in it cannot be matched here.
             if (seen != l.words[3])
                 return l.failed("expected store " + l.words[2] + " = " + l.words[3] + ", it is '" + seen + "'");
             return ScriptStatus::Ok;
         }},
        {"visible", visibility},
        {"hidden", visibility},
        {"trace", traced},
        {"no-trace", traced},
    };
    return table;
}

ScriptStatus HeadlessHost::runLine(const std::string& rawLine, int, std::string* message) {
    std::string text = rawLine;
    // A "#" starts a comment wherever it stands, even within the parameters of send, so no
    // argument can contain one.
    if (size_t hash = text.find('#'); hash != std::string::npos) text = text.substr(0, hash);
    ScriptLine line{*this, text, splitWords(text), message};
    // A blank or comment-only line succeeds without doing anything; returning here also guarantees
    // that every command finds words[0].
    if (line.words.empty()) return ScriptStatus::Ok;
    const auto& commands = scriptCommands();
    auto it = commands.find(line.words[0]);
    if (it == commands.end()) return line.error("unknown command: " + line.words[0]);
    return it->second(line);
}

}  // namespace mg
