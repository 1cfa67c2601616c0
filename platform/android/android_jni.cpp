// The JNI exports of com.Brindlewox.MarigoldParade.MarigoldNative: thin calls into the one AndroidHost,
// each checked to come from the game's thread.
#include <jni.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "platform/android/android_bridge.h"
#include "platform/android/android_host.h"

namespace {

using mg::AndroidHost;
using mg::rawReport;

// The one running game and the thread that owns it (the one that called start, or the GL thread
// that made the latest surface). A plain pointer:
// a process that exits without stop must not tear the game down after the engine context.
AndroidHost* gHost = nullptr;
std::thread::id gOwner;
JavaVM* gVm = nullptr;
jclass gNativeClass = nullptr;  // global ref to MarigoldNative, for openUrl
jmethodID gOpenUrl = nullptr;
std::vector<uint32_t> gFrame;   // pixels on their way into the app's array

std::mutex gLanguageMutex;
std::string gLanguage;          // asked for before start (perhaps on another thread); start boots in it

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
                  " called from another thread than the game's; ignored (every call belongs on the thread that"
                  " called start, or on the GL thread that made the latest surface)");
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
    if (mg::engine().bridge().transport() != &mg::jniTransport()) {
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
    std::string language;
    {
        std::lock_guard lock(gLanguageMutex);
        language = gLanguage;
    }
    if (!gHost->start(resources, writable, w, h, language)) {
        delete gHost;
        gHost = nullptr;
        forgetJavaClass(env);
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_setLanguage(JNIEnv* env, jclass,
                                                                                     jstring tag) {
    std::string language = tag ? mg::jstringToUtf8(env, tag) : std::string{};
    {
        std::lock_guard lock(gLanguageMutex);
        gLanguage = language;
    }
    if (gHost && mayRun("setLanguage")) gHost->setLanguage(language);
}

// The play switches: set before start, or on the game's thread while it runs.
JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_setTouchHelper(JNIEnv*, jclass,
                                                                                        jboolean on) {
    if (!gHost || mayRun("setTouchHelper")) AndroidHost::setTouchHelper(on == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_setCalm(JNIEnv*, jclass, jboolean on) {
    if (!gHost || mayRun("setCalm")) AndroidHost::setCalm(on == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_resize(JNIEnv*, jclass, jint w, jint h) {
    if (mayRun("resize")) gHost->resize(w, h);
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_tick(JNIEnv*, jclass, jdouble elapsed) {
    if (mayRun("tick")) gHost->tick(elapsed);
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_touch(JNIEnv*, jclass, jint phase, jint id,
                                                                               jfloat x, jfloat y) {
    if (!mayRun("touch")) return;
    // The Java side's TOUCH_BEGAN, TOUCH_MOVED, TOUCH_ENDED and TOUCH_CANCELLED.
    using mg::TouchPhase;
    static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                             TouchPhase::Cancelled};
    if (phase < 0 || phase > 3) {
        mg::logf("android host: touch with unknown phase %d; ignored", static_cast<int>(phase));
        return;
    }
    gHost->touch(kPhases[phase], id, x, y);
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

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_surfaceCreated(JNIEnv*, jclass) {
    // The first surface comes before start: nothing to do yet, and nothing to report.
    if (!gHost) return;
    // A GLSurfaceView makes a new GL thread whenever it is attached again; the game moves to it.
    if (std::this_thread::get_id() != gOwner) {
        mg::log("android host: a new GL thread; the game's calls belong on it from now on");
        gOwner = std::this_thread::get_id();
    }
    gHost->surfaceCreated();
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_surfaceChanged(JNIEnv*, jclass, jint w,
                                                                                        jint h) {
    if (mayRun("surfaceChanged")) gHost->surfaceChanged(w, h);
}

JNIEXPORT jboolean JNICALL Java_com_Brindlewox_MarigoldParade_MarigoldNative_drawFrame(JNIEnv*, jclass,
                                                                                       jdouble elapsed) {
    return mayRun("drawFrame") && gHost->drawFrame(elapsed) ? JNI_TRUE : JNI_FALSE;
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
