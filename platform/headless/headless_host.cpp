// Headless host: virtual clock, script replay, screenshots and the JSON-lines trace.
#include "platform/headless/headless_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/game_entry.h"
#include "engine/action/action.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/renderer.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "platform/standin/host_session.h"
#include "platform/standin/java_standin.h"

#ifndef MARIGOLD_DEFAULT_DATA_DIR
#define MARIGOLD_DEFAULT_DATA_DIR "data"
#endif

namespace mg {

class HeadlessHost::Printer : public TraceObserver {
public:
    FILE* out = nullptr;
    Printer() { Trace::instance().addObserver(this); }
    ~Printer() override { Trace::instance().removeObserver(this); }
    void onTraceEvent(const TraceEvent& e) override {
        if (!out) return;
        std::string line = e.toJson();
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
    }
};

namespace {

bool isDirectory(const std::string& p) {
    struct stat st;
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
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Collects nodes in drawing order (global z after local order), as the renderer draws them.
void drawOrder(Node* node, std::vector<Node*>& out) {
    const auto& kids = node->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i].get(), out);
    out.push_back(node);
    for (; i < kids.size(); ++i) drawOrder(kids[i].get(), out);
}

}  // namespace

HeadlessHost::HeadlessHost() : printer_(std::make_unique<Printer>()) {}

HeadlessHost::~HeadlessHost() {
    shutDownGame(app_);
    if (ownsWritable_ && !writable_.empty()) {
        std::string cmd = "rm -rf '" + writable_ + "'";
        if (writable_.find('\'') == std::string::npos) (void)std::system(cmd.c_str());
    }
}

void HeadlessHost::setTraceOutput(FILE* out) { printer_->out = out; }

bool HeadlessHost::boot(const HeadlessOptions& options, std::string* error) {
    return boot(options, makeGameApplication({options.promotionServer, options.art, {}}), error);
}

bool HeadlessHost::boot(const HeadlessOptions& options, std::unique_ptr<Application> app, std::string* error) {
    options_ = options;
    std::string resources = options.resources.empty() ? MARIGOLD_DEFAULT_DATA_DIR : options.resources;
    if (!isDirectory(resources)) {
        if (error) *error = "resource folder not found: " + resources;
        return false;
    }
    if (options.writable.empty()) {
        char tmpl[] = "/tmp/marigold-XXXXXX";
        char* made = ::mkdtemp(tmpl);
        if (!made) {
            if (error) *error = "cannot make a temporary writable folder";
            return false;
        }
        writable_ = made;
        ownsWritable_ = true;
    } else {
        writable_ = options.writable;
        if (!isDirectory(writable_)) {
            if (error) *error = "writable folder not found: " + writable_;
            return false;
        }
    }
    std::srand(options.seed);

    openGameFolders(resources, writable_);
    AudioEngine::instance().reset();
    Application::setPlatform(this);
    JavaStandIn::Options java;
    java.mode = options.simulatedJava ? JavaStandIn::Mode::Simulated : JavaStandIn::Mode::Silent;
    java.noAds = options.noAds;
    java.albumFolder = joinPath(writable_, "album");
    JavaStandIn::install(java);

    Director& director = Director::instance();
    director.reset();
    PictureDecoder::instance().setThreads(options.decodeThreads < 0 ? PictureDecoder::suggestedThreads()
                                                                     : options.decodeThreads);
    director.setView(View::create("headless", {static_cast<float>(options.width),
                                                      static_cast<float>(options.height)}));
    app_ = std::move(app);
    if (!app_) {
        if (error) *error = "no application";
        return false;
    }
    app_->initSurfaceAttributes();
    app_->applicationDidFinishLaunching();
    return true;
}

// Recorded only: the stand-in traces the request ("link"), nothing leaves the machine.
void HeadlessHost::openURL(const std::string& url) {
    if (JavaStandIn* java = JavaStandIn::current()) java->openLink(url);
}

void HeadlessHost::endApplication() { ended_ = true; }

void HeadlessHost::advanceTicks(long long ticks) {
    Director& d = Director::instance();
    for (long long i = 0; i < ticks && !ended_; ++i) d.tick();
}

void HeadlessHost::advance(double seconds) {
    // Whole ticks; the tolerance absorbs the single-precision frame interval (1/30 s as a float).
    double interval = Director::instance().getAnimationInterval();
    advanceTicks(static_cast<long long>(std::floor(seconds / interval + 1e-3)));
}

void HeadlessHost::touch(int phase, Vec2 designPoint) {
    // Through device pixels and back, as a finger on the window would arrive.
    View* view = Director::instance().getView();
    Vec2 point = view ? view->deviceToDesign(view->designToDevice(designPoint)) : designPoint;
    if (phase == 0) activeTouch_ = nextTouchId_++;
    auto p = phase == 0 ? TouchPhase::Began : phase == 1 ? TouchPhase::Moved : TouchPhase::Ended;
    EventDispatcher::instance().dispatchTouch(p, activeTouch_, point);
}

void HeadlessHost::tap(Vec2 p) {
    touch(0, p);
    touch(2, p);
}

void HeadlessHost::drag(Vec2 from, Vec2 to, int moves) {
    touch(0, from);
    for (int i = 1; i <= moves; ++i) {
        advanceTicks(1);
        float t = static_cast<float>(i) / static_cast<float>(moves);
        touch(1, from + (to - from) * t);
    }
    advanceTicks(1);
    touch(2, to);
}

Node* HeadlessHost::findNode(const std::string& path) const {
    Scene* scene = Director::instance().sceneOnScreen();
    if (!scene) return nullptr;
    std::string first = path, rest;
    size_t slash = path.find('/');
    if (slash != std::string::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    std::vector<Node*> order;
    drawOrder(scene, order);
    std::stable_sort(order.begin(), order.end(),
                     [](Node* a, Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->getName() == first) {
            if (rest.empty()) return *it;
            return (*it)->getChildByPath(rest) == *it ? nullptr : (*it)->getChildByPath(rest);
        }
    return nullptr;
}

Vec2 HeadlessHost::nodeCentre(const Node* node) const {
    Size s = node->getContentSize();
    Rect box = node->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
    return {box.midX(), box.midY()};
}

bool HeadlessHost::writeShot(const std::string& name, std::string* error) {
    Director& d = Director::instance();
    d.renderFrame();
    const Canvas& c = d.renderer().screen();
    Image img;
    img.width = c.width();
    img.height = c.height();
    img.pixels.assign(c.pixels(), c.pixels() + static_cast<size_t>(c.width()) * c.height() * 4);
    std::string path = joinPath(options_.outDir, name + ".png");
    if (!encodePng(img, path, 1)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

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

int HeadlessHost::runScript(const std::string& text, const std::string& scriptName) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string message;
        ScriptStatus status = runLine(line, lineNo, &message);
        if (status != ScriptStatus::Ok) {
            std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), lineNo, message.c_str());
            return status == ScriptStatus::ExpectFailed ? 1 : 2;
        }
        if (ended_) break;
    }
    return 0;
}

ScriptStatus HeadlessHost::runLine(const std::string& rawLine, int lineNo, std::string* message) {
    std::string line = rawLine;
    if (size_t hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    std::vector<std::string> w = splitWords(line);
    if (w.empty()) return ScriptStatus::Ok;
    auto scriptError = [&](const std::string& m) {
        *message = m;
        return ScriptStatus::ScriptError;
    };
    auto expectFailed = [&](const std::string& m) {
        *message = m;
        return ScriptStatus::ExpectFailed;
    };
    // A point is "X Y" or "@PATH"; reads from w starting at i and advances i.
    auto readPoint = [&](size_t& i, Vec2* out, std::string* err) -> bool {
        if (i >= w.size()) {
            *err = "missing point";
            return false;
        }
        if (w[i][0] == '@') {
            Node* n = findNode(w[i].substr(1));
            if (!n) {
                *err = "no node " + w[i];
                return false;
            }
            *out = nodeCentre(n);
            ++i;
            return true;
        }
        double x, y;
        if (i + 1 >= w.size() || !parseNumber(w[i], &x) || !parseNumber(w[i + 1], &y)) {
            *err = "bad point";
            return false;
        }
        *out = {static_cast<float>(x), static_cast<float>(y)};
        i += 2;
        return true;
    };

    const std::string& cmd = w[0];
    std::string err;
    if (cmd == "wait") {
        double s;
        if (w.size() != 2 || !parseNumber(w[1], &s) || s < 0) return scriptError("wait takes seconds");
        advance(s);
        return ScriptStatus::Ok;
    }
    if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
        size_t i = 1;
        Vec2 p;
        if (!readPoint(i, &p, &err)) return scriptError(cmd + ": " + err);
        if (i != w.size()) return scriptError(cmd + ": unexpected words");
        if (cmd == "tap") tap(p);
        else touch(cmd == "press" ? 0 : cmd == "move" ? 1 : 2, p);
        return ScriptStatus::Ok;
    }
    if (cmd == "drag") {
        size_t i = 1;
        Vec2 a, b;
        if (!readPoint(i, &a, &err) || !readPoint(i, &b, &err)) return scriptError("drag: " + err);
        double n = 10;
        if (i < w.size() && (!parseNumber(w[i++], &n) || n < 1)) return scriptError("drag: bad move count");
        if (i != w.size()) return scriptError("drag: unexpected words");
        drag(a, b, static_cast<int>(n));
        return ScriptStatus::Ok;
    }
    if (cmd == "rub") {
        size_t i = 1;
        Vec2 tool, target;
        double n;
        if (!readPoint(i, &tool, &err) || !readPoint(i, &target, &err)) return scriptError("rub: " + err);
        if (i + 1 != w.size() || !parseNumber(w[i], &n) || n < 0) return scriptError("rub: bad move count");
        touch(0, tool);
        advanceTicks(1);
        touch(1, target);
        for (int k = 0; k < static_cast<int>(n); ++k) {
            advanceTicks(1);
            float dx = (k % 2 == 0) ? 8.0f : -8.0f;
            float dy = (k % 4 < 2) ? 4.0f : -4.0f;
            touch(1, target + Vec2{dx, dy});
        }
        advanceTicks(1);
        touch(2, target);
        return ScriptStatus::Ok;
    }
    if (cmd == "key") {
        if (w.size() != 2 || w[1] != "back") return scriptError("key takes: back");
        EventDispatcher::instance().dispatchKey(KeyCode::Back, true);
        EventDispatcher::instance().dispatchKey(KeyCode::Back, false);
        return ScriptStatus::Ok;
    }
    if (cmd == "send") {
        if (w.size() < 2) return scriptError("send takes a name");
        std::string params;
        size_t at = line.find(w[1]) + w[1].size();
        params = line.substr(at);
        size_t first = params.find_first_not_of(" \t");
        params = first == std::string::npos ? "" : params.substr(first);
        std::string json = "{\"calling_method_name\":\"" + w[1] + "\"";
        if (!params.empty()) json += ",\"calling_method_params\":" + params;
        json += "}";
        Bridge::instance().receiveFromJava(json);
        return ScriptStatus::Ok;
    }
    if (cmd == "shot") {
        if (w.size() != 2) return scriptError("shot takes a name");
        if (!writeShot(w[1], &err)) return scriptError(err);
        return ScriptStatus::Ok;
    }
    if (cmd == "background" || cmd == "foreground") {
        if (!app_) return scriptError("no application");
        if (cmd == "background") {
            app_->applicationDidEnterBackground();
            KeyValueStore::instance().flush();
        } else {
            app_->applicationWillEnterForeground();
        }
        return ScriptStatus::Ok;
    }
    if (cmd == "mark") {
        cursor_ = recorder_.events().size();
        return ScriptStatus::Ok;
    }
    if (cmd == "inspect") {
        if (w.size() != 2 || w[1][0] != '@') return scriptError("inspect takes @PATH");
        Node* n = findNode(w[1].substr(1));
        if (!n) return scriptError("no node " + w[1]);
        Vec2 c = nodeCentre(n);
        Trace::instance().emit("node", {{"path", w[1].substr(1)},
                                        {"class", n->className()},
                                        {"visible", n->isVisibleInTree()},
                                        {"opacity", static_cast<long long>(n->getOpacity())},
                                        {"x", static_cast<double>(c.x)},
                                        {"y", static_cast<double>(c.y)},
                                        {"actions", static_cast<long long>(n->getNumberOfRunningActions())}});
        return ScriptStatus::Ok;
    }
    if (cmd == "expect") {
        if (w.size() < 2) return scriptError("expect what?");
        const std::string& what = w[1];
        if (what == "scene") {
            if (w.size() != 3) return scriptError("expect scene CLASS");
            std::string seen = Director::instance().screenClass();
            if (seen != w[2]) return expectFailed("expected scene " + w[2] + ", running scene is " + seen);
            return ScriptStatus::Ok;
        }
        if (what == "store") {
            if (w.size() != 4) return scriptError("expect store KEY VALUE");
            std::string seen = KeyValueStore::instance().valueText(w[2]);
            if (seen != w[3]) return expectFailed("expected store " + w[2] + " = " + w[3] + ", it is '" + seen + "'");
            return ScriptStatus::Ok;
        }
        if (what == "visible" || what == "hidden") {
            if (w.size() != 3 || w[2][0] != '@') return scriptError("expect " + what + " @PATH");
            Node* n = findNode(w[2].substr(1));
            if (!n) return scriptError("no node " + w[2]);
            bool visible = n->isVisibleInTree();
            if (visible != (what == "visible"))
                return expectFailed("expected " + w[2] + " " + what + ", it is " + (visible ? "visible" : "hidden"));
            return ScriptStatus::Ok;
        }
        if (what == "trace" || what == "no-trace") {
            if (w.size() < 3) return scriptError("expect " + what + " EVENT [FIELD=VALUE...]");
            std::vector<std::string> fields(w.begin() + 3, w.end());
            const auto& events = recorder_.events();
            for (size_t i = cursor_; i < events.size(); ++i)
                if (events[i].name == w[2] && matchesFields(events[i], fields)) {
                    if (what == "no-trace") return expectFailed("unexpected trace event " + events[i].toJson());
                    cursor_ = i + 1;
                    return ScriptStatus::Ok;
                }
            if (what == "trace") {
                std::string last = "none";
                for (size_t i = events.size(); i-- > cursor_;)
                    if (events[i].name == w[2]) {
                        last = events[i].toJson();
                        break;
                    }
                return expectFailed("no trace event " + w[2] + " matching; last " + w[2] + " after the cursor: " + last);
            }
            return ScriptStatus::Ok;
        }
        return scriptError("unknown expectation: " + what);
    }
    (void)lineNo;
    return scriptError("unknown command: " + cmd);
}

}  // namespace mg
