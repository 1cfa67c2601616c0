// JNI glue of the message bridge.
#include "platform/android/android_bridge.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "engine/services/log.h"

namespace mg {
namespace {

constexpr const char* kHelperClass = "com/Brindlewox/MarigoldParade/AndroidNDKHelper";
constexpr const char* kReceiveMethod = "RecieveCppMessage";
constexpr const char* kReceiveSignature = "(Ljava/lang/String;)V";

std::atomic<JavaVM*> gVm{nullptr};
std::mutex gClassMutex;
jclass gHelperClass = nullptr;  // global ref, under gClassMutex
jmethodID gReceiveMethod = nullptr;

// The bridge's log goes to the trace, which is main-thread only; the glue may run on any thread.
void report(const char* text) { std::fprintf(stderr, "bridge (jni): %s\n", text); }

void clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

// Looks the class up once and keeps a global ref: FindClass on a thread the native side started
// sees only the system class loader and misses the app's classes.
bool resolveHelper(JNIEnv* env) {
    std::lock_guard lock(gClassMutex);
    if (gHelperClass && gReceiveMethod) return true;
    jclass local = env->FindClass(kHelperClass);
    if (!local) {
        clearException(env);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(local, kReceiveMethod, kReceiveSignature);
    if (!method) {
        clearException(env);
        env->DeleteLocalRef(local);
        return false;
    }
    gHelperClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    gReceiveMethod = method;
    return gHelperClass != nullptr;
}

// The jni.h of the desktop JDK takes void** here, the NDK's JNIEnv**.
template <typename F>
struct FirstArg;
template <typename R, typename C, typename A, typename B>
struct FirstArg<R (C::*)(A, B)> {
    using type = A;
};
using AttachEnvArg = FirstArg<decltype(&JavaVM::AttachCurrentThread)>::type;

// Detaches, at thread exit, a thread that the transport attached to the VM.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

JNIEnv* currentEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<AttachEnvArg>(&attached), nullptr) != JNI_OK) return nullptr;
    tAttachment.vm = vm;
    return attached;
}

class JniTransport : public BridgeTransport {
public:
    void deliverToJava(const std::string& json) override {
        JNIEnv* env = currentEnv();
        if (!env) {
            warnOnce(noVmWarned_, "no Java VM to deliver to; message dropped");
            return;
        }
        if (!resolveHelper(env)) {
            warnOnce(noClassWarned_, "helper class or RecieveCppMessage not found; message dropped");
            return;
        }
        // The encoder writes ASCII only, so modified UTF-8 and UTF-8 coincide here.
        jstring text = env->NewStringUTF(json.c_str());
        if (!text) {
            clearException(env);
            report("could not make a Java string; message dropped");
            return;
        }
        env->CallStaticVoidMethod(gHelperClass, gReceiveMethod, text);
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();  // prints and clears: later JNI calls need a clear state
            report("RecieveCppMessage threw");
        }
        // Attached native threads never return to Java, so their local refs would pile up.
        env->DeleteLocalRef(text);
    }

private:
    static void warnOnce(std::atomic<bool>& flag, const char* text) {
        if (!flag.exchange(true)) report(text);
    }
    std::atomic<bool> noVmWarned_{false};
    std::atomic<bool> noClassWarned_{false};
};

}  // namespace

BridgeTransport& jniTransport() {
    static JniTransport transport;
    return transport;
}

bool installJniTransport(JavaVM* vm) {
    gVm.store(vm);
    bool found = false;
    void* env = nullptr;
    if (vm && vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) found = resolveHelper(static_cast<JNIEnv*>(env));
    engine().bridge().setTransport(&jniTransport());
    return found;
}

bool jstringToUtf8(JNIEnv* env, jstring text, size_t maxBytes, std::string& out) {
    out.clear();
    if (!text) return true;
    // GetStringUTFChars would give modified UTF-8 (surrogate pairs as two 3-byte sequences, U+0000
    // as C0 80), which no JSON parser accepts; take the UTF-16 and convert it properly. Each unit
    // gives at least one byte, so the length alone may settle it before anything is copied.
    const jsize length = env->GetStringLength(text);
    if (length < 0 || static_cast<size_t>(length) > maxBytes) return false;
    constexpr jsize kSlice = 1024;  // UTF-16 units read at a time
    jchar units[kSlice];
    for (jsize at = 0; at < length;) {
        jsize n = std::min(kSlice, length - at);
        env->GetStringRegion(text, at, n, units);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            out.clear();
            return false;
        }
        // A pair split by the slice's end is read whole with the next slice.
        if (n > 1 && at + n < length && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF) --n;
        out += utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(n)));
        if (out.size() > maxBytes) {
            out.clear();
            return false;
        }
        at += n;
    }
    return true;
}

std::string jstringToUtf8(JNIEnv* env, jstring text) {
    std::string out;
    jstringToUtf8(env, text, SIZE_MAX, out);
    return out;
}

}  // namespace mg

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    if (!mg::installJniTransport(vm)) mg::report("helper class not found at load; will look again on first use");
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    mg::engine().bridge().setTransport(nullptr);
    void* env = nullptr;
    std::lock_guard lock(mg::gClassMutex);
    if (mg::gHelperClass && vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
        static_cast<JNIEnv*>(env)->DeleteGlobalRef(mg::gHelperClass);
    mg::gHelperClass = nullptr;
    mg::gReceiveMethod = nullptr;
    mg::gVm.store(nullptr);
}

JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jclass,
                                                                                                jstring json) {
    if (!json) {
        mg::engine().bridge().rejectFromJava("CPPNativeCallHandler was given null");
        return;
    }
    std::string text;
    if (!mg::jstringToUtf8(env, json, mg::kMaxBridgeMessageBytes, text)) {
        mg::engine().bridge().rejectFromJava(mg::format("a text of %ld UTF-16 units is over the limit of %zu bytes",
                                                         static_cast<long>(env->GetStringLength(json)),
                                                         mg::kMaxBridgeMessageBytes));
        return;
    }
    mg::engine().bridge().receiveFromJava(text);
}

}  // extern "C"
