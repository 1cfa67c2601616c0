// Android frame-loop host and the JNI exports of com.Brindlewox.MarigoldParade.MarigoldNative.
#include "platform/android/android_host.h"

#include <SDL_mixer.h>
#include <jni.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "app/game_entry.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/renderer.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/audio/sdl_mixer_backend.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"
#include "platform/android/android_bridge.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace mg {
namespace {

constexpr const char* kLogTag = "marigold";

bool isDirectory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool usableSize(int w, int h) {
    return w > 0 && h > 0 && w <= AndroidHost::kMaxFrameSide && h <= AndroidHost::kMaxFrameSide;
}

// A line that must not touch the game's log (the trace is owned by the game thread).
void rawReport(const std::string& text) {
    std::fprintf(stderr, "android host: %s\n", text.c_str());
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_WARN, kLogTag, text.c_str());
#endif
}

#ifdef __ANDROID__
// The game logs to standard error and the trace; a phone only shows logcat.
class LogcatForwarder : public TraceObserver {
public:
    void onTraceEvent(const TraceEvent& e) override {
        if (e.name == "log") __android_log_write(ANDROID_LOG_INFO, kLogTag, e.fieldText("text").c_str());
    }
};
LogcatForwarder gLogcat;
#endif

}  // namespace

AndroidHost::AndroidHost() = default;

AndroidHost::~AndroidHost() {
    if (!started_) return;
    KeyValueStore::instance().flush();
    Director::instance().reset();
    EventDispatcher::instance().removeAllEventListeners();
    app_.reset();
    KeyValueStore::instance().close();
    if (Application::platform() == this) Application::setPlatform(nullptr);
    // Back to the recording backend: closes the mixer.
    AudioEngine::instance().setBackend(nullptr);
#ifdef __ANDROID__
    Trace::instance().removeObserver(&gLogcat);
#endif
}

bool AndroidHost::start(const std::string& resourceDir, const std::string& writableDir, int widthPx, int heightPx) {
    if (started_) {
        log("android host: already started");
        return true;
    }
    if (!usableSize(widthPx, heightPx)) {
        logf("android host: unusable frame size %dx%d; not started", widthPx, heightPx);
        return false;
    }
    if (!isDirectory(resourceDir)) {
        log("android host: resource folder not found: " + resourceDir);
        return false;
    }
    if (!isDirectory(writableDir)) {
        log("android host: writable folder not found: " + writableDir);
        return false;
    }
#ifdef __ANDROID__
    Trace::instance().addObserver(&gLogcat);
#endif
    width_ = widthPx;
    height_ = heightPx;
    FileUtils& files = FileUtils::instance();
    files.clearSearchPaths();
    files.setResourceRoot(resourceDir);
    files.setWritablePath(writableDir);
    KeyValueStore::instance().open(joinPath(writableDir, "settings.json"));
    // Pictures of the next screen decode on workers during the fade.
    PictureDecoder::instance().setThreads(PictureDecoder::suggestedThreads());
    AudioEngine::instance().reset();
    if (auto device = SdlMixerBackend::create()) {
        AudioEngine::instance().setBackend(std::move(device));
        mixer_ = true;
    } else {
        log("android host: no sound device; the game runs silent");
    }
    Application::setPlatform(this);

    Director& director = Director::instance();
    director.reset();
    director.setView(View::create("android", {static_cast<float>(widthPx), static_cast<float>(heightPx)}));
    started_ = true;
    ended_ = false;
    paused_ = false;
    pending_ = 0;
    app_ = makeGameApplication();
    app_->initSurfaceAttributes();
    app_->applicationDidFinishLaunching();
    return true;
}

void AndroidHost::resize(int widthPx, int heightPx) {
    if (!usableSize(widthPx, heightPx)) {
        logf("android host: unusable frame size %dx%d; kept %dx%d", widthPx, heightPx, width_, height_);
        return;
    }
    width_ = widthPx;
    height_ = heightPx;
    if (View* view = Director::instance().getView())
        view->setFrameSize({static_cast<float>(widthPx), static_cast<float>(heightPx)});
}

void AndroidHost::tick(double elapsedSeconds) {
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds < 0) {
        logf("android host: tick given %g seconds; ignored", elapsedSeconds);
        return;
    }
    // A stopped activity's clock must not come back as a burst of catch-up ticks.
    if (paused_ || hasEnded()) {
        pending_ = 0;
        return;
    }
    Director& director = Director::instance();
    const double interval = director.getAnimationInterval();
    pending_ = std::min(pending_ + elapsedSeconds, interval * kMaxTicksPerCall);
    // The tolerance absorbs the single-precision interval (1/30 s as a float), so 0.1 s is 3 ticks.
    long long ticks = static_cast<long long>(std::floor(pending_ / interval + 1e-3));
    pending_ = std::max(0.0, pending_ - static_cast<double>(ticks) * interval);
    for (long long i = 0; i < ticks && !hasEnded(); ++i) director.tick();
}

void AndroidHost::touch(int phase, int id, float xPx, float yPx) {
    if (phase < 0 || phase > 3) {
        logf("android host: touch with unknown phase %d; ignored", phase);
        return;
    }
    if (!std::isfinite(xPx) || !std::isfinite(yPx)) {
        log("android host: touch at a point that is not a number; ignored");
        return;
    }
    if (paused_ || hasEnded()) return;
    View* view = Director::instance().getView();
    Vec2 point = view ? view->deviceToDesign({xPx, yPx}) : Vec2{xPx, yPx};
    EventDispatcher& events = EventDispatcher::instance();
    if (phase == 0) {
        // A pointer id pressed again without its release: the old press is over.
        if (auto old = touches_.find(id); old != touches_.end()) {
            events.dispatchTouch(TouchPhase::Cancelled, old->second.gameId, old->second.last);
            touches_.erase(old);
        }
        // Game ids never repeat, since Android reuses pointer ids at once.
        int gameId = nextTouchId_++;
        touches_[id] = {gameId, point};
        events.dispatchTouch(TouchPhase::Began, gameId, point);
        return;
    }
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // its press was cancelled by a pause, or never seen
    int gameId = it->second.gameId;
    it->second.last = point;
    if (phase >= 2) touches_.erase(it);
    TouchPhase p = phase == 1 ? TouchPhase::Moved : phase == 2 ? TouchPhase::Ended : TouchPhase::Cancelled;
    events.dispatchTouch(p, gameId, point);
}

void AndroidHost::cancelTouches() {
    auto fingers = std::move(touches_);
    touches_.clear();
    for (auto& [id, finger] : fingers)
        EventDispatcher::instance().dispatchTouch(TouchPhase::Cancelled, finger.gameId, finger.last);
}

void AndroidHost::back() {
    if (paused_ || hasEnded()) return;
    EventDispatcher::instance().dispatchKey(KeyCode::Back, true);
    EventDispatcher::instance().dispatchKey(KeyCode::Back, false);
}

void AndroidHost::pause() {
    if (paused_) return;
    paused_ = true;
    // The fingers on the glass are gone when the activity comes back.
    cancelTouches();
    app_->applicationDidEnterBackground();
    // A phone keeps a stopped activity's audio running; the game has no pause of its own.
    if (mixer_) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    KeyValueStore::instance().flush();
}

void AndroidHost::resume() {
    if (!paused_) return;
    paused_ = false;
    pending_ = 0;
    if (mixer_) {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
    app_->applicationWillEnterForeground();
}

bool AndroidHost::frame(uint32_t* argb, size_t count) {
    size_t need = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (!argb || count < need) {
        logf("android host: frame needs %zu pixels, was given room for %zu", need, count);
        return false;
    }
    Director& director = Director::instance();
    director.renderFrame();
    const Canvas& screen = director.renderer().screen();
    if (screen.width() != width_ || screen.height() != height_) {
        logf("android host: frame came out %dx%d, expected %dx%d", screen.width(), screen.height(), width_, height_);
        return false;
    }
    // Premultiplied colour over an opaque black back is the colour itself, so alpha just becomes 255.
    const uint8_t* px = screen.pixels();
    for (size_t i = 0; i < need; ++i, px += 4)
        argb[i] = 0xFF000000u | (uint32_t{px[0]} << 16) | (uint32_t{px[1]} << 8) | uint32_t{px[2]};
    return true;
}

bool AndroidHost::hasEnded() const { return ended_ || Director::instance().hasEnded(); }

bool AndroidHost::isOutsideLink(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "market" || scheme == "http" || scheme == "https";
}

void AndroidHost::openURL(const std::string& url) {
    // Other schemes (file:, intent:, javascript:) could reach into the phone rather than out to a page.
    if (!isOutsideLink(url)) {
        log("android host: link refused (only market, http and https leave the game): " + url);
        return;
    }
    if (!linkOpener_) {
        log("android host: no link opener; link not opened: " + url);
        return;
    }
    linkOpener_(url);
}

void AndroidHost::endApplication() { ended_ = true; }

}  // namespace mg

// --- JNI exports ------------------------------------------------------------------------------

namespace {

using mg::AndroidHost;
using mg::rawReport;

// The one running game and the thread that owns it (the one that called start). A plain pointer:
// a process that exits without stop must not tear the game down after the engine's singletons.
AndroidHost* gHost = nullptr;
std::thread::id gOwner;
JavaVM* gVm = nullptr;
jclass gNativeClass = nullptr;  // global ref to MarigoldNative, for openUrl
jmethodID gOpenUrl = nullptr;
std::vector<uint32_t> gFrame;   // pixels on their way into the app's array

std::mutex gToldMutex;
std::set<std::string> gToldNotRunning;  // calls already reported as coming without a game

// True when the call may touch the game; otherwise reports why (once per call name without a game).
bool mayRun(const char* call) {
    if (!gHost) {
        std::lock_guard lock(gToldMutex);
        if (gToldNotRunning.insert(call).second)
            rawReport(std::string("MarigoldNative.") + call + " called while no game runs; ignored");
        return false;
    }
    if (std::this_thread::get_id() != gOwner) {
        rawReport(std::string("MarigoldNative.") + call +
                  " called from another thread than start; ignored (every call belongs on one thread)");
        return false;
    }
    return true;
}

// Non-ASCII bytes and controls as %XX, the form a URI carries them in; also keeps the text valid
// for NewStringUTF, which must not see broken UTF-8.
std::string asciiUrl(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : url) {
        if (c < 0x21 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void callOpenUrl(const std::string& url) {
    void* raw = nullptr;
    if (!gVm || !gNativeClass || !gOpenUrl || gVm->GetEnv(&raw, JNI_VERSION_1_6) != JNI_OK) {
        mg::log("android host: MarigoldNative.openUrl is not available; link not opened: " + url);
        return;
    }
    JNIEnv* env = static_cast<JNIEnv*>(raw);
    jstring text = env->NewStringUTF(asciiUrl(url).c_str());
    if (!text) {
        env->ExceptionClear();
        mg::log("android host: could not make a Java string of a link");
        return;
    }
    env->CallStaticVoidMethod(gNativeClass, gOpenUrl, text);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();  // prints and clears, so the game's next JNI calls work
        mg::log("android host: MarigoldNative.openUrl threw");
    }
    env->DeleteLocalRef(text);
}

void forgetJavaClass(JNIEnv* env) {
    if (gNativeClass) env->DeleteGlobalRef(gNativeClass);
    gNativeClass = nullptr;
    gOpenUrl = nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_start(JNIEnv* env, jclass cls,
                                                                                   jstring resourceDir,
                                                                                   jstring writableDir, jint w,
                                                                                   jint h) {
    if (gHost) {
        if (!mayRun("start")) return JNI_FALSE;
        mg::log("android host: start called while the game runs; it keeps its state");
        gHost->resize(w, h);
        return JNI_TRUE;
    }
    if (!resourceDir || !writableDir) {
        rawReport("MarigoldNative.start needs a resource folder and a writable folder; not started");
        return JNI_FALSE;
    }
    std::string resources = mg::jstringToUtf8(env, resourceDir);
    std::string writable = mg::jstringToUtf8(env, writableDir);

    env->GetJavaVM(&gVm);
    forgetJavaClass(env);
    gNativeClass = static_cast<jclass>(env->NewGlobalRef(cls));
    gOpenUrl = env->GetStaticMethodID(cls, "openUrl", "(Ljava/lang/String;)V");
    if (!gOpenUrl) env->ExceptionClear();  // links are then logged instead of opened
    // JNI_OnLoad installs the transport; put it back if something took it away since.
    if (mg::Bridge::instance().transport() != &mg::jniTransport()) {
        rawReport("the bridge had no JNI transport; installed it again");
        mg::installJniTransport(gVm);
    }

    auto host = std::make_unique<AndroidHost>();
    host->setLinkOpener(callOpenUrl);
    gOwner = std::this_thread::get_id();
    gHost = host.release();
    {
        std::lock_guard lock(gToldMutex);
        gToldNotRunning.clear();
    }
    if (!gHost->start(resources, writable, w, h)) {
        delete gHost;
        gHost = nullptr;
        forgetJavaClass(env);
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_resize(JNIEnv*, jclass, jint w, jint h) {
    if (mayRun("resize")) gHost->resize(w, h);
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_tick(JNIEnv*, jclass, jdouble elapsed) {
    if (mayRun("tick")) gHost->tick(elapsed);
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_touch(JNIEnv*, jclass, jint phase, jint id,
                                                                               jfloat x, jfloat y) {
    if (mayRun("touch")) gHost->touch(phase, id, x, y);
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_back(JNIEnv*, jclass) {
    if (mayRun("back")) gHost->back();
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_pause(JNIEnv*, jclass) {
    if (mayRun("pause")) gHost->pause();
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_resume(JNIEnv*, jclass) {
    if (mayRun("resume")) gHost->resume();
}

JNIEXPORT jboolean JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_frame(JNIEnv* env, jclass,
                                                                                   jintArray argb) {
    if (!mayRun("frame")) return JNI_FALSE;
    if (!argb) {
        mg::log("android host: frame was given no array");
        return JNI_FALSE;
    }
    size_t length = static_cast<size_t>(env->GetArrayLength(argb));
    size_t need = static_cast<size_t>(gHost->frameWidth()) * static_cast<size_t>(gHost->frameHeight());
    if (length < need) {
        mg::logf("android host: frame needs an array of %zu ints (%dx%d), was given %zu", need, gHost->frameWidth(),
                 gHost->frameHeight(), length);
        return JNI_FALSE;
    }
    gFrame.resize(need);
    if (!gHost->frame(gFrame.data(), gFrame.size())) return JNI_FALSE;
    static_assert(sizeof(jint) == sizeof(uint32_t));
    env->SetIntArrayRegion(argb, 0, static_cast<jsize>(need), reinterpret_cast<const jint*>(gFrame.data()));
    return JNI_TRUE;
}

JNIEXPORT jint JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_frameWidth(JNIEnv*, jclass) {
    return mayRun("frameWidth") ? gHost->frameWidth() : 0;
}

JNIEXPORT jint JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_frameHeight(JNIEnv*, jclass) {
    return mayRun("frameHeight") ? gHost->frameHeight() : 0;
}

JNIEXPORT jboolean JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_hasEnded(JNIEnv*, jclass) {
    // Asking before start or after stop is normal for an activity: no report.
    if (!gHost || std::this_thread::get_id() != gOwner) return JNI_FALSE;
    return gHost->hasEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_stop(JNIEnv* env, jclass) {
    if (!mayRun("stop")) return;
    delete gHost;
    gHost = nullptr;
    gFrame = {};
    forgetJavaClass(env);
}

}  // extern "C"
